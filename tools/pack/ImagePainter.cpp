/*
 * Paints pictures as flat coloured boxes, with their names where a label fits, into an RGBA buffer
 * of four bytes per pixel, top row first. Boxes and labels are drawn by the engine when GL is
 * there, or else filled in directly without labels. Borders and shapes are then applied to the
 * buffer itself, so both ways end with the same outlines. The GL harness is made once and kept for
 * later pictures.
 */
#include "tools/pack/ImagePainter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/renderer/Image.h"
#include "engine/testing/GraphicsHarness.h"

namespace pack {

namespace {

// Few label sizes, so the engine keeps a handful of glyph atlases for the whole pack.
constexpr float kFontSizes[] = {8.f, 12.f, 16.f, 24.f, 32.f, 48.f};

// Picks the largest listed size that fits both ways, or 0 when even the smallest does not, and
// then no label is drawn. A box of 100 by 50 with a six-letter label allows 20 by height and about
// 23.7 by width, so it gets 16.
float fontSizeFor(const PaintBox& box) {
  const float byHeight = box.height * 0.4f;
  const float byWidth = box.label.empty() ? byHeight : box.width / (0.62f * static_cast<float>(box.label.size()) + 0.5f);
  const float wanted = std::min(byHeight, byWidth);
  float chosen = 0.f;
  for (float size : kFontSizes) {
    // Relies on the sizes being listed in rising order.
    if (size <= wanted) chosen = size;
  }
  return chosen;
}

// Takes three fifths of each channel, so 200 becomes 120.
Rgb darker(Rgb c) {
  auto part = [&](int shift) { return static_cast<Rgb>(((c >> shift) & 0xff) * 3 / 5) << shift; };
  return part(16) | part(8) | part(0);
}

// Decides between dark and light label text; the weights follow how bright each channel looks to
// the eye.
bool isLight(Rgb c) {
  const double luma = 0.299 * ((c >> 16) & 0xff) + 0.587 * ((c >> 8) & 0xff) + 0.114 * (c & 0xff);
  return luma > 140;
}

// How much of a pixel (its centre) belongs to a box's shape, 0 to 1.
double coverage(const PaintBox& box, int px, int py) {
  switch (box.shape) {
    case ImageEntry::Shape::CLEAR:
      return 0;
    case ImageEntry::Shape::DISC: {
      const double rx = box.width / 2.0;
      const double ry = box.height / 2.0;
      // Scales the distance from the centre so that the rim lies at 1 on both axes, which turns a
      // non-square box into an ellipse.
      const double dx = (px + 0.5 - rx) / rx;
      const double dy = (py + 0.5 - ry) / ry;
      const double d = std::sqrt(dx * dx + dy * dy);
      // One pixel of soft edge keeps the disc round without making its inside less than opaque.
      const double edge = 1.0 / std::min(rx, ry);
      // In a 100 by 100 disc the edge is 0.02: a distance of 1 gives 0.5, half a pixel further in
      // gives 1 and half a pixel further out gives 0.
      return std::clamp((1.0 - d) / edge + 0.5, 0.0, 1.0);
    }
    case ImageEntry::Shape::RING: {
      // The distance to the nearest side. With a ringWidth of 2 the pixels at 0 and 1 stay, so the
      // ring is a rectangular frame.
      const int inset = std::min({px, py, box.width - 1 - px, box.height - 1 - py});
      return inset < box.ringWidth ? 1 : 0;
    }
    case ImageEntry::Shape::FILL:
      break;
  }
  return 1;
}

// Fills whole rectangles whatever the shape; applyShapes cuts them later. Boxes must lie inside
// the picture, since the index is not clipped.
void fillBoxes(int width, const std::vector<PaintBox>& boxes, std::vector<uint8_t>& pixels) {
  for (const PaintBox& box : boxes) {
    for (int y = 0; y < box.height; ++y) {
      for (int x = 0; x < box.width; ++x) {
        uint8_t* p = &pixels[(static_cast<size_t>(box.y + y) * width + box.x + x) * 4];
        p[0] = (box.tint >> 16) & 0xff;
        p[1] = (box.tint >> 8) & 0xff;
        p[2] = box.tint & 0xff;
        p[3] = 255;
      }
    }
  }
}

// A darker frame shows where a filled picture ends when it lies on one of the same colour.
void drawBorders(int width, const std::vector<PaintBox>& boxes, std::vector<uint8_t>& pixels) {
  for (const PaintBox& box : boxes) {
    if (box.shape != ImageEntry::Shape::FILL) continue;
    const Rgb edge = darker(box.tint);
    for (int y = 0; y < box.height; ++y) {
      for (int x = 0; x < box.width; ++x) {
        if (x != 0 && y != 0 && x != box.width - 1 && y != box.height - 1) continue;
        uint8_t* p = &pixels[(static_cast<size_t>(box.y + y) * width + box.x + x) * 4];
        p[0] = (edge >> 16) & 0xff;
        p[1] = (edge >> 8) & 0xff;
        p[2] = edge & 0xff;
        p[3] = 255;
      }
    }
  }
}

// Has to come last, as it cuts into what is already drawn, labels included. Filled boxes need no
// cut.
void applyShapes(int width, const std::vector<PaintBox>& boxes, std::vector<uint8_t>& pixels) {
  for (const PaintBox& box : boxes) {
    if (box.shape == ImageEntry::Shape::FILL) continue;
    for (int y = 0; y < box.height; ++y) {
      for (int x = 0; x < box.width; ++x) {
        uint8_t* p = &pixels[(static_cast<size_t>(box.y + y) * width + box.x + x) * 4];
        const double c = coverage(box, x, y);
        if (c <= 0) {
          // Clears the colour as well as the alpha, so nothing of the tint remains outside the
          // shape.
          p[0] = p[1] = p[2] = p[3] = 0;
        } else {
          // Scales only the alpha and leaves the colour as it is: 255 at half coverage becomes
          // 128.
          p[3] = static_cast<uint8_t>(std::lround(p[3] * c));
        }
      }
    }
  }
}

}  // namespace

ImagePainter::ImagePainter() = default;

ImagePainter::~ImagePainter() = default;

bool ImagePainter::hasGL() {
  // GL comes up with the first picture, so a generation that draws nothing never waits for it.
  if (!graphics_) {
    engine::TestHarness::Options options;
    options.frameSize = engine::Size(64, 64);
    options.designSize = engine::Size(64, 64);
    graphics_ = std::make_unique<engine::GraphicsHarness>(options);
    if (!graphics_->ok()) std::fprintf(stderr, "pack: no GL here; pictures are made without their names\n");
  }
  // A failed harness is kept too, so the attempt and its message happen once and later calls just
  // return false.
  return graphics_->ok();
}

std::vector<uint8_t> ImagePainter::paint(int width, int height, const std::vector<PaintBox>& boxes) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0);
  // drawWithEngine leaves the buffer untouched when it returns false, so the plain fill starts
  // from transparent pixels.
  if (!hasGL() || !drawWithEngine(width, height, boxes, pixels)) fillBoxes(width, boxes, pixels);
  drawBorders(width, boxes, pixels);
  applyShapes(width, boxes, pixels);
  return pixels;
}

bool ImagePainter::drawWithEngine(int width, int height, const std::vector<PaintBox>& boxes,
                                  std::vector<uint8_t>& pixels) {
  using namespace engine;
  RenderTexture* target = RenderTexture::create(width, height);
  if (!target) return false;
  // Held until the release calls at the end; a new early return after this point would have to
  // release both the target and the canvas.
  target->retain();
  target->setQueueRenderMode(false);
  Node* canvas = Node::create();
  canvas->retain();
  for (const PaintBox& box : boxes) {
    auto c = [&](int shift) { return static_cast<uint8_t>((box.tint >> shift) & 0xff); };
    LayerColor* rect = LayerColor::create(Color4B(c(16), c(8), c(0), 255), static_cast<float>(box.width),
                                          static_cast<float>(box.height));
    // The canvas's y runs up from its bottom edge.
    rect->setPosition(Vec2(static_cast<float>(box.x), static_cast<float>(height - box.y - box.height)));
    canvas->addChild(rect);
    const float size = fontSizeFor(box);
    // The rectangle is already on the canvas here, so a box too small for its name still shows its
    // colour.
    if (box.label.empty() || size <= 0.f) continue;
    Label* label = Label::createWithSystemFont(box.label, "", size);
    label->setTextColor(isLight(box.tint) ? Color4B(30, 30, 30, 255) : Color4B(250, 250, 250, 255));
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Flips y as for the rectangle: in a picture 100 high, a box at 10 with height 20 has its
    // label centred at 80.
    label->setPosition(Vec2(box.x + box.width / 2.f, static_cast<float>(height) - (box.y + box.height / 2.f)));
    canvas->addChild(label);
  }
  target->beginWithClear(0, 0, 0, 0);
  target->visitNode(canvas);
  target->end();
  bool drawn = false;
  if (Image* image = target->newImage(true)) {
    // A read-back of another length counts as not drawn, which keeps the copy within the buffer
    // and sends paint() to the plain fill.
    if (image->getDataLen() == pixels.size()) {
      std::copy(image->getData(), image->getData() + pixels.size(), pixels.begin());
      drawn = true;
    }
    image->release();
  }
  canvas->release();
  target->release();
  return drawn;
}

bool ImagePainter::save(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels) {
  // With an error code the call does not throw; a folder that could not be made is left for
  // saveToFile to run into.
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  engine::Image image;
  if (!image.initWithRawData(pixels.data(), pixels.size(), width, height, 8, false)) return false;
  return image.saveToFile(path, false);
}

// Derives the colour from the name alone, so a name keeps its tint in every run and wherever it is
// used.
Rgb ImagePainter::tintFor(const std::string& name) {
  uint32_t hash = 2166136261u;
  // The unsigned product wraps at 32 bits by design of the language, so the result is the same on
  // all platforms.
  for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
  // A hue of its own at a fixed, friendly saturation and brightness.
  const double h = (hash % 360) / 60.0;
  const double s = 0.45;
  const double v = 0.85;
  const double c = v * s;
  const double x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1));
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(h)) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
  }
  // Lifts all channels so that the strongest reaches v. For hue 0, r is 0.3825 and m is 0.4675,
  // which gives 217, 119, 119.
  const double m = v - c;
  auto to = [&](double part) { return static_cast<Rgb>(std::lround((part + m) * 255)); };
  return (to(r) << 16) | (to(g) << 8) | to(b);
}

}  // namespace pack
