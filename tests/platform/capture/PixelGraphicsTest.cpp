/*
 * Checks the pixel routines of VoGraphics on small images built in memory: multiplying colours by
 * alpha and back, reading and writing single pixels, and a flood fill bounded by border colours.
 * Expected results are exact, since the arithmetic cuts to whole numbers and the fill follows
 * fixed rules at the edge of the image. Fill tests draw a picture, fill it from a seed point and
 * compare the result as rows of letters or pixel by pixel. Images are autoreleased, so the fixture
 * drains the pool after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Types.h"
#include "engine/renderer/Image.h"
#include "platform/VoGraphics.h"

using engine::Color4B;
using engine::Image;
using engine::Vec2;

namespace {

// White is open ground in these pictures, black is the border and red is the fill colour.
const Color4B kWhite(255, 255, 255, 255);
const Color4B kBlack(0, 0, 0, 255);
const Color4B kRed(255, 0, 0, 255);

// An image of one colour.
Image* solidImage(int width, int height, const Color4B& color) {
  std::vector<uint8_t> bytes;
  // Four bytes per pixel in the order red, green, blue, alpha, row after row.
  for (int i = 0; i < width * height; ++i) bytes.insert(bytes.end(), {color.r, color.g, color.b, color.a});
  Image* image = Image::create();
  image->initWithRawData(bytes.data(), bytes.size(), width, height);
  return image;
}

// A 10 x 10 white image with a black square outline through (2, 2) and (7, 7).
Image* outlinedSquare() {
  Image* image = solidImage(10, 10, kWhite);
  // Both ends are included, so the corners are closed and the open inside is the 4 x 4 block from
  // (3, 3) to (6, 6).
  for (int i = 2; i <= 7; ++i) {
    VoGraphics::setImagePointColor(image, i, 2, kBlack);
    VoGraphics::setImagePointColor(image, i, 7, kBlack);
    VoGraphics::setImagePointColor(image, 2, i, kBlack);
    VoGraphics::setImagePointColor(image, 7, i, kBlack);
  }
  return image;
}

// The image as rows of letters, row 0 first: R red, W white, B black, ? anything else.
std::vector<std::string> picture(Image* image) {
  std::vector<std::string> rows;
  for (int y = 0; y < image->getHeight(); ++y) {
    std::string row;
    for (int x = 0; x < image->getWidth(); ++x) {
      const Color4B c = VoGraphics::getImagePointColor(image, x, y);
      // The question mark makes a colour that should not occur visible in a failed comparison.
      row += c == kRed ? 'R' : c == kWhite ? 'W' : c == kBlack ? 'B' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

// The images of a test are autoreleased; each test drains them.
class PixelGraphics : public ::testing::Test {
 protected:
  void TearDown() override { engine::AutoreleasePool::getInstance()->clear(); }
};

}  // namespace

TEST_F(PixelGraphics, AlphaIsPremultipliedAndUndoneWithTruncation) {
  struct Case {
    Color4B in;
    Color4B blended;
    Color4B unblended;
  };
  // Blending is c * alpha / 255, so 200 at alpha 128 gives 100.39, cut to 100. Unblending is c *
  // 255 / alpha, so 100 gives 199.2, cut to 199. A colour larger than its alpha overflows: 200 at
  // alpha 128 gives 398, whose low 8 bits are 142.
  const Case cases[] = {
      {{200, 100, 50, 128}, {100, 50, 25, 128}, {398 & 255, 199, 99, 128}},
      {{100, 50, 25, 128}, {50, 25, 12, 128}, {199, 99, 49, 128}},
      {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
      {{30, 60, 90, 0}, {0, 0, 0, 0}, {30, 60, 90, 0}},     // alpha 0 keeps its colour unblended
      {{200, 0, 0, 100}, {78, 0, 0, 100}, {254, 0, 0, 100}},  // 510 keeps its low 8 bits
      {{255, 128, 1, 255}, {255, 128, 1, 255}, {255, 128, 1, 255}},
  };
  for (const Case& c : cases) {
    Image* blended = solidImage(2, 1, c.in);
    VoGraphics::blendAlpha(blended);
    // Reading the second pixel, here in a row and below in a column, shows that the work goes on
    // past the first one.
    EXPECT_EQ(VoGraphics::getImagePointColor(blended, 1, 0), c.blended);
    Image* unblended = solidImage(1, 2, c.in);
    VoGraphics::unblendAlpha(unblended);
    EXPECT_EQ(VoGraphics::getImagePointColor(unblended, 0, 1), c.unblended);
  }
}

TEST_F(PixelGraphics, PremultipliedPixelsComeBackWithinRange) {
  for (int alpha = 1; alpha <= 255; alpha += 7) {
    // A premultiplied colour is at most its alpha, so c * 255 / alpha stays between c and 255 and
    // cannot wrap. With colour 5 and alpha 8 the result is 159.
    for (int channel = 0; channel <= alpha; channel += 5) {
      Image* image = solidImage(1, 1, Color4B(channel, channel, channel, alpha));
      VoGraphics::unblendAlpha(image);
      const Color4B c = VoGraphics::getImagePointColor(image, 0, 0);
      EXPECT_GE(c.r, channel) << channel << "/" << alpha;
      EXPECT_EQ(c.a, alpha);
    }
  }
}

TEST_F(PixelGraphics, ImagesWithoutPixelsAreLeftAlone) {
  // An image that was created but not initialised has no pixel data; the null pointer below must
  // be tolerated as well.
  Image* empty = Image::create();
  VoGraphics::blendAlpha(empty);
  VoGraphics::unblendAlpha(empty);
  VoGraphics::fillColor(empty, Vec2(1, 1), kRed, kBlack, 0);
  VoGraphics::blendAlpha(nullptr);
  EXPECT_EQ(empty->getDataLen(), 0u);
}

TEST_F(PixelGraphics, PixelsAreReadAndWrittenInRowOrder) {
  Image* image = solidImage(3, 2, kWhite);
  VoGraphics::setImagePointColor(image, 2, 1, Color4B(1, 2, 3, 4));
  // Pixel (2, 1) of a 3 x 2 image has index 5 and starts at byte 20, the last four of 24.
  const uint8_t* last = image->getData() + (2 + 1 * 3) * 4;
  EXPECT_EQ(last[0], 1);
  EXPECT_EQ(last[3], 4);
  Color4B read;
  VoGraphics::getImagePointColor(image, 2, 1, &read);
  EXPECT_EQ(read, Color4B(1, 2, 3, 4));
  EXPECT_EQ(VoGraphics::getImagePointColor(image, 1, 1), kWhite);
  // Outside the image nothing is touched and nothing is read.
  VoGraphics::setImagePointColor(image, 3, 0, kRed);
  VoGraphics::setImagePointColor(image, -1, 0, kRed);
  EXPECT_EQ(VoGraphics::getImagePointColor(image, 0, 2), Color4B(0, 0, 0, 0));
  // Without a check on x, writing to (3, 0) would land on index 3, which is this pixel. Its white
  // shows that the write was refused and did not wrap to the next row.
  EXPECT_EQ(VoGraphics::getImagePointColor(image, 0, 1), kWhite);
}

TEST_F(PixelGraphics, FloodFillStopsAtBordersAndSparesTheImageEdge) {
  struct Case {
    const char* name;
    Vec2 seed;
    bool outlined;
    std::vector<std::string> expected;
  };
  // The outermost pixels are spared except where the seed itself leads: a seed in column 0 paints
  // that one pixel, and a seed in row 0 paints columns 1 to 8 of its row. Column 9 stays white
  // even when the seed is clamped onto it. Inside the outline the fill stays within the 4 x 4
  // block.
  const Case cases[] = {
      {"inside the outline", Vec2(4, 4), true,
       {"WWWWWWWWWW", "WWWWWWWWWW", "WWBBBBBBWW", "WWBRRRRBWW", "WWBRRRRBWW",
        "WWBRRRRBWW", "WWBRRRRBWW", "WWBBBBBBWW", "WWWWWWWWWW", "WWWWWWWWWW"}},
      {"from the left edge: only the seed of column 0", Vec2(0, 5), true,
       {"WWWWWWWWWW", "WRRRRRRRRW", "WRBBBBBBRW", "WRBWWWWBRW", "WRBWWWWBRW",
        "RRBWWWWBRW", "WRBWWWWBRW", "WRBBBBBBRW", "WRRRRRRRRW", "WWWWWWWWWW"}},
      {"from the top row: the seed's row is scanned", Vec2(5, 0), true,
       {"WRRRRRRRRW", "WRRRRRRRRW", "WRBBBBBBRW", "WRBWWWWBRW", "WRBWWWWBRW",
        "WRBWWWWBRW", "WRBWWWWBRW", "WRBBBBBBRW", "WRRRRRRRRW", "WWWWWWWWWW"}},
      {"a point outside is clamped to (9, 0), whose own pixel is not painted", Vec2(40.7f, -3), true,
       {"WRRRRRRRRW", "WRRRRRRRRW", "WRBBBBBBRW", "WRBWWWWBRW", "WRBWWWWBRW",
        "WRBWWWWBRW", "WRBWWWWBRW", "WRBBBBBBRW", "WRRRRRRRRW", "WWWWWWWWWW"}},
  };
  for (const Case& c : cases) {
    Image* image = outlinedSquare();
    VoGraphics::fillColor(image, c.seed, kRed, kBlack, 0);
    EXPECT_EQ(picture(image), c.expected) << c.name;
  }
}

TEST_F(PixelGraphics, FloodFillWithoutBordersFillsAllButTheEdge) {
  Image* image = solidImage(10, 10, kWhite);
  // With no border colours the fill is limited by the image edge alone, which leaves rows and
  // columns 1 to 8 red.
  VoGraphics::fillColor(image, Vec2(4, 4), kRed, std::vector<Color4B>{}, 0);
  std::vector<std::string> expected(10, "WRRRRRRRRW");
  expected.front() = expected.back() = "WWWWWWWWWW";
  EXPECT_EQ(picture(image), expected);
}

TEST_F(PixelGraphics, BorderToleranceCountsAllFourChannels) {
  // A grey wall 30 away from black (10 on each colour channel) stops a fill of tolerance 30 only.
  for (int tolerance : {29, 30}) {
    Image* image = solidImage(10, 5, kWhite);
    // The wall spans the full height, so the fill can't go round it. Its distance from black is 10
    // + 10 + 10 + 0 = 30, which counts as border when the tolerance is 30 but not at 29.
    for (int y = 0; y < 5; ++y) VoGraphics::setImagePointColor(image, 5, y, Color4B(10, 10, 10, 255));
    VoGraphics::fillColor(image, Vec2(2, 2), kRed, kBlack, tolerance);
    const Color4B beyond = VoGraphics::getImagePointColor(image, 7, 2);
    EXPECT_EQ(beyond, tolerance == 30 ? kWhite : kRed) << tolerance;
  }
}

TEST_F(PixelGraphics, SeedSearchPushesTheRightEndOfEveryOpenRun) {
  Image* image = solidImage(10, 3, kWhite);
  VoGraphics::setImagePointColor(image, 3, 1, kBlack);
  VoGraphics::setImagePointColor(image, 4, 1, kRed);  // the fill colour is not open either
  VoGraphics::setImagePointColor(image, 7, 1, kBlack);
  std::vector<Vec2> seeds;
  // Between columns 1 and 8 the open runs are 1 to 2, 5 to 6 and 8 alone, separated by black at 3,
  // red at 4 and black at 7. One seed per run, at its right end, gives columns 2, 6 and 8.
  VoGraphics::searchNewSeed(image, seeds, 1, 8, 1, kRed, {kBlack}, 0);
  ASSERT_EQ(seeds.size(), 3u);
  EXPECT_EQ(seeds[0], Vec2(2, 1));
  EXPECT_EQ(seeds[1], Vec2(6, 1));
  EXPECT_EQ(seeds[2], Vec2(8, 1));  // the walk reached `right`
  // The first and the last rows are never searched.
  VoGraphics::searchNewSeed(image, seeds, 0, 9, 0, kRed, {kBlack}, 0);
  VoGraphics::searchNewSeed(image, seeds, 0, 9, 2, kRed, {kBlack}, 0);
  // The count is still three, so the two calls on rows 0 and 2 added nothing.
  EXPECT_EQ(seeds.size(), 3u);
}

TEST_F(PixelGraphics, FloodFillOfANoisyPictureEnds) {
  // Scattered borders make many short runs: every seed must still be used up.
  const int size = 64;
  Image* image = solidImage(size, size, kWhite);
  // The fixed start value produces the same picture in each run, so a failure can be repeated.
  // Unsigned overflow wraps by definition, which the generator relies on.
  unsigned state = 12345;
  for (int i = 0; i < size * size / 3; ++i) {
    state = state * 1103515245u + 12345u;
    // The lowest bits of such a generator repeat after few steps, so they are shifted out before
    // the position is taken.
    const int p = static_cast<int>((state >> 8) % (size * size));
    VoGraphics::setImagePointColor(image, p % size, p / size, kBlack);
  }
  // The scattering may have put a border on the seed, so it is painted white again to give the
  // fill an open start.
  VoGraphics::setImagePointColor(image, 30, 30, kWhite);
  VoGraphics::fillColor(image, Vec2(30, 30), kRed, kBlack, 0);
  EXPECT_EQ(VoGraphics::getImagePointColor(image, 30, 30), kRed);
  // No white pixel inside the edge touches a red one across a row or column.
  for (int y = 1; y < size - 1; ++y) {
    for (int x = 1; x < size - 1; ++x) {
      if (VoGraphics::getImagePointColor(image, x, y) != kWhite) continue;
      const bool nearRed = VoGraphics::getImagePointColor(image, x - 1, y) == kRed ||
                           VoGraphics::getImagePointColor(image, x + 1, y) == kRed ||
                           VoGraphics::getImagePointColor(image, x, y - 1) == kRed ||
                           VoGraphics::getImagePointColor(image, x, y + 1) == kRed;
      // Diagonal contact is allowed, since the fill spreads along rows and columns. Columns 1 and
      // 62, next to the spared edge, are left out of the check.
      EXPECT_FALSE(nearRed && x > 1 && x < size - 2) << x << "," << y;
    }
  }
}
