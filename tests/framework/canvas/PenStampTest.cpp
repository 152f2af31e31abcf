/*
 * Draws with pens onto small canvases, then reads the result back as a Picture and compares single
 * pixels, rows and columns. Most strokes use a dot pen whose stamp is 2 x 2 pixels, so a stamp
 * laid at the whole point (x, y) lights columns x - 1 and x and rows y - 1 and y; the expected
 * numbers follow from that and the draw step. A pen is set on a canvas first, drawing goes between
 * beginDraw and endDraw, and a Picture is taken afterwards. Queued or immediate drawing is a
 * static switch shared by the canvases, so a test that turns it off turns it back on.
 */
#include <cmath>

#include "engine/nodes/RenderTexture.h"
#include "engine/platform/Log.h"
#include "framework/VoPenSprite.h"
#include "tests/framework/canvas/CanvasTestSupport.h"

namespace canvas_test {
namespace {

using PenStampTest = CanvasTest;

// Copies the points to the heap because drawSmoothLine takes a vector of pointers. The caller owns
// the copies and must hand the list to freeList; between the two calls the tests use EXPECT
// checks, since a failing ASSERT would return early and leak the points.
std::vector<Vec2*> pointList(const std::vector<Vec2>& points) {
  std::vector<Vec2*> list;
  for (const Vec2& p : points) list.push_back(new Vec2(p));
  return list;
}

// Clears the list as well as deleting the points, so no dangling pointers stay behind in the
// caller's vector.
void freeList(std::vector<Vec2*>& list) {
  for (Vec2* p : list) delete p;
  list.clear();
}

// ----- spacing along lines -----

TEST_F(PenStampTest, SpacingRunsOnAcrossTheSegmentsOfOneStroke) {
  VoCanvas* canvas = addCanvas(100, 40);
  canvas->setPen(dotPen(10));
  // Two segments of 15 points: stamps 0, 10, 20 and 30 points along the path.
  stroke(canvas, {Vec2(10, 20), Vec2(25, 20), Vec2(40, 20)});
  Picture picture(canvas);
  // Centres at x = 10, 20, 30 and 40. The third lies 5 points into the second segment (25 + 5),
  // because the 5 points left over from the first segment carry on; a restart at the joint would
  // put a stamp at 25.
  EXPECT_EQ(picture.litColumns(20), (std::vector<int>{9, 10, 19, 20, 29, 30, 39, 40}));
  EXPECT_EQ(picture.litCount(), 4 * 4);
}

TEST_F(PenStampTest, OutsideAStrokeEveryLineStartsFromItsOwnStart) {
  VoCanvas* canvas = addCanvas(100, 40);
  canvas->setPen(dotPen(10));
  canvas->beginDraw();
  canvas->drawLine(Vec2(10, 20), Vec2(25, 20));
  canvas->drawLine(Vec2(55, 20), Vec2(70, 20));
  canvas->endDraw();
  Picture picture(canvas);
  // The first line lays stamps at 10 and 20 and leaves 5 points unused. The second starts afresh
  // at 55 and 65; had the remainder carried over, its first stamp would be at 60 and light columns
  // 59 and 60.
  EXPECT_EQ(picture.litColumns(20), (std::vector<int>{9, 10, 19, 20, 54, 55, 64, 65}));
}

TEST_F(PenStampTest, APenDrawsIntoAnyRenderTextureOpenedAroundIt) {
  engine::RenderTexture* target = engine::RenderTexture::create(40, 40);
  VoPen* pen = dotPen(5);
  target->begin();
  pen->drawLine(Vec2(10, 10), Vec2(20, 10));
  target->end();
  // The stamps may only be queued so far, so the queue is rendered before the pen's batch index is
  // reset and before the texture is read.
  engine::Renderer::getInstance()->render();
  pen->resetBatchIndex();
  engine::Image* image = target->newImage(false);  // GL order: row 0 is y 0
  ASSERT_NE(image, nullptr);
  // Four bytes per pixel with alpha last, in rows of 40 pixels. Pixel (9, 9) has its alpha at (9 *
  // 40 + 9) * 4 + 3 = 1479.
  auto alphaAt = [&](int x, int y) { return image->getData()[(static_cast<size_t>(y) * 40 + x) * 4 + 3]; };
  // A step of 5 from x = 10 to 20 puts centres at 10, 15 and 20. The columns between them must
  // stay empty, which rules out both a wrong step and blurred stamps.
  for (int x : {9, 10, 14, 15, 19, 20}) EXPECT_EQ(alphaAt(x, 9), 255) << x;
  for (int x : {8, 11, 13, 16, 21}) EXPECT_EQ(alphaAt(x, 9), 0) << x;
  image->release();
}

TEST_F(PenStampTest, APointAtTheStartOfAStrokeLaysExactlyOneStamp) {
  VoCanvas* canvas = addCanvas(40, 40);
  canvas->setPen(dotPen(10));
  stroke(canvas, {Vec2(20, 20)});
  Picture picture(canvas);
  EXPECT_EQ(picture.litPixels(), (std::set<std::pair<int, int>>{{19, 19}, {20, 19}, {19, 20}, {20, 20}}));
}

TEST_F(PenStampTest, AnAutoRotatingPenLaysNoPointUntilTheLineEndsThenOne) {
  VoCanvas* canvas = addCanvas(40, 40);
  VoPen* pen = dotPen(10);
  pen->setPenAutoRotate(true);
  canvas->setPen(pen);
  canvas->beginContinuousLine(true);
  canvas->beginDraw();
  canvas->drawPoint(Vec2(20, 20));
  canvas->endDraw();
  // A single point gives no direction to turn the stamp to, so nothing may be laid while the line
  // can still go on. Only endContinuousLine settles that there will be no second point.
  EXPECT_EQ(Picture(canvas).litCount(), 0);
  canvas->endContinuousLine(true);
  Picture picture(canvas);
  // One 2 x 2 stamp in some direction around (20, 20).
  EXPECT_GE(picture.litCount(), 3);
  // A turned 2 x 2 square can touch up to 3 x 3 pixels, and one of its corners may fall short of
  // covering a pixel, hence a range instead of exactly 4.
  EXPECT_LE(picture.litCount(), 9);
  for (const auto& [x, y] : picture.litPixels()) {
    EXPECT_NEAR(x, 19.5, 2.0);
    EXPECT_NEAR(y, 19.5, 2.0);
  }
}

TEST_F(PenStampTest, AnAutoRotatingPenTurnsItsStampsAlongTheWay) {
  VoCanvas* canvas = addCanvas(60, 60);
  VoPen* pen = VoPen::create(stampFile("bar8x2", 8, 2).c_str());
  pen->setDrawStep(20);
  pen->setPenAutoRotate(true);
  canvas->setPen(pen);
  // Straight up: each bar stands upright (2 wide, 8 high).
  stroke(canvas, {Vec2(30, 10), Vec2(30, 50)});
  Picture picture(canvas);
  EXPECT_EQ(picture.litColumns(30), (std::vector<int>{29, 30}));
  EXPECT_EQ(picture.litColumns(50), (std::vector<int>{29, 30}));
  // Stamps lie at y = 10, 30 and 50. Upright, the last covers rows 46 to 53, so (29, 53) is lit;
  // lying flat it would cover columns 26 to 33 of rows 49 and 50, so (26, 50) being empty shows
  // that it was turned.
  EXPECT_TRUE(picture.lit(29, 53));
  EXPECT_FALSE(picture.lit(26, 50));
}

// ----- curves -----

TEST_F(PenStampTest, ACubicShorterThanFourPointsIsOneWalkToItsEnd) {
  VoCanvas* canvas = addCanvas(40, 40);
  canvas->setPen(dotPen(10));
  canvas->beginContinuousLine(true);
  canvas->beginDraw();
  canvas->drawBezier(Vec2(10, 10), Vec2(11, 10), Vec2(12, 10), Vec2(13, 10));
  canvas->endDraw();
  canvas->endContinuousLine(true);
  // The walk from the start is shorter than a step: its one stamp lies at the end point.
  EXPECT_EQ(Picture(canvas).litPixels(), (std::set<std::pair<int, int>>{{12, 9}, {13, 9}, {12, 10}, {13, 10}}));
}

TEST_F(PenStampTest, ACubicCurveIsStampedAlongItsArch) {
  VoCanvas* canvas = addCanvas(100, 100);
  canvas->setPen(dotPen(1));
  canvas->beginDraw();
  canvas->drawBezier(Vec2(10, 10), Vec2(10, 90), Vec2(90, 90), Vec2(90, 10));
  canvas->endDraw();
  Picture picture(canvas);
  // Both ends and the apex B(1/2) = (50, 70); nothing above the apex or below the ends.
  EXPECT_TRUE(picture.lit(10, 10));
  EXPECT_TRUE(picture.lit(90, 10));
  EXPECT_TRUE(picture.lit(50, 70) || picture.lit(49, 69));
  for (const auto& [x, y] : picture.litPixels()) {
    // The apex has y = (10 + 3 * 90 + 3 * 90 + 10) / 8 = 70. Stamps reach one pixel past the
    // curve, and the bounds 71 and 8 leave a little room for rounding on top of that.
    EXPECT_LE(y, 71);
    EXPECT_GE(y, 8);
  }
  // Continuous: every column between the ends is touched.
  for (int x = 10; x <= 90; ++x) EXPECT_FALSE(picture.litRows(x).empty()) << x;
}

TEST_F(PenStampTest, AQuadraticCurveIsTheCubicOfItsDegreeElevation) {
  VoCanvas* quadratic = addCanvas(100, 100);
  VoCanvas* cubic = addCanvas(100, 100);
  quadratic->setPen(dotPen(3));
  cubic->setPen(dotPen(3));
  const Vec2 p0(10, 10), c(50, 90), p2(90, 10);
  quadratic->beginDraw();
  // Called on the pen itself and not on the canvas; it still lands on this canvas because it runs
  // between the canvas's beginDraw and endDraw.
  quadratic->getPen()->drawQuadraticBezier(p0, c, p2);
  quadratic->endDraw();
  // Degree elevation puts the cubic's controls two thirds of the way from each end to c. Here c1 =
  // (36.7, 63.3) and c2 = (63.3, 63.3); c2 is reached from c1 by a third of p2 - p0, which equals
  // p2 + (c - p2) * 2/3.
  const Vec2 c1 = p0 + (c - p0) * (2.f / 3.f);
  const Vec2 c2 = c1 + (p2 - p0) * (1.f / 3.f);
  cubic->beginDraw();
  cubic->drawBezier(p0, c1, c2, p2);
  cubic->endDraw();
  Picture a(quadratic), b(cubic);
  // Two blank pictures would also be equal, so this makes sure that something was drawn before the
  // comparison counts.
  EXPECT_GT(a.litCount(), 50);
  EXPECT_TRUE(a == b);
}

// ----- smoothed point lists -----

TEST_F(PenStampTest, AClosedSmoothLineLeavesTheCallersListAsItWas) {
  VoCanvas* canvas = addCanvas(100, 100);
  canvas->setPen(dotPen(2));
  std::vector<Vec2*> list = pointList({Vec2(20, 20), Vec2(80, 20), Vec2(80, 80), Vec2(20, 80), Vec2(20, 20)});
  const std::vector<Vec2*> before = list;
  canvas->beginDraw();
  canvas->drawSmoothLine(&list, 0.f);
  canvas->endDraw();
  // Compares the pointers, so an entry added, dropped or swapped would show; the two checks after
  // it look at the points behind them.
  EXPECT_EQ(list, before);
  EXPECT_EQ(*list[0], Vec2(20, 20));
  EXPECT_EQ(*list[2], Vec2(80, 80));
  // Closed: the curve runs through every vertex and its sides bow outward, the bottom one to
  // y = 13.8 half-way (controls 8.3 points out and down from each corner).
  Picture picture(canvas);
  EXPECT_TRUE(picture.lit(20, 20));
  EXPECT_TRUE(picture.lit(80, 80));
  // Half-way along the bottom side, y = (20 + 3 * 11.7 + 3 * 11.7 + 20) / 8 = 13.8, which lights
  // rows 13 and 14. The top side mirrors it at 86.2, giving rows 85 and 86.
  EXPECT_EQ(picture.litRows(50), (std::vector<int>{13, 14, 85, 86}));
  freeList(list);
}

TEST_F(PenStampTest, SmoothLinesOfFewPointsAreLines) {
  struct Case {
    std::vector<Vec2> points;
    std::vector<Vec2> line;  // the equivalent drawLine (empty: nothing)
  };
  const std::vector<Case> cases = {
      {{}, {}},
      {{Vec2(30, 30)}, {Vec2(30, 30), Vec2(30, 30)}},
      {{Vec2(10, 30), Vec2(70, 40)}, {Vec2(10, 30), Vec2(70, 40)}},
  };
  for (const Case& c : cases) {
    VoCanvas* smooth = addCanvas(80, 80);
    VoCanvas* plain = addCanvas(80, 80);
    smooth->setPen(dotPen(4));
    plain->setPen(dotPen(4));
    std::vector<Vec2*> list = pointList(c.points);
    smooth->beginDraw();
    smooth->drawSmoothLine(&list, 0.f);
    smooth->endDraw();
    // With no points the plain canvas is left untouched, so the smooth one must be blank as well.
    // A single point counts as a line from that point to itself.
    if (!c.line.empty()) {
      plain->beginDraw();
      plain->drawLine(c.line[0], c.line[1]);
      plain->endDraw();
    }
    EXPECT_TRUE(Picture(smooth) == Picture(plain)) << c.points.size() << " points";
    freeList(list);
  }
}

// Whether every lit pixel lies within a pixel of one of the segments.
bool onPolyline(const Picture& picture, const std::vector<Vec2>& vertices) {
  // Measures from pixel centres. A 2 x 2 stamp centred on a segment covers pixel centres at most 1
  // away on either axis, so at most about 1.42 in all, which the limit of 1.6 admits. An empty
  // picture passes, so callers check separately that something was drawn.
  for (const auto& [x, y] : picture.litPixels()) {
    const Vec2 p(x + 0.5f, y + 0.5f);
    float best = 1e9f;
    for (size_t i = 1; i < vertices.size(); ++i) {
      const Vec2 a = vertices[i - 1], b = vertices[i];
      const Vec2 ab = b - a;
      // Projects the pixel onto the segment and clamps to its ends. For p = (49.5, 49.5) and a
      // segment from (10, 50) to (90, 50), t = 39.5 / 80 = 0.49 and the distance is 0.5. For two
      // equal vertices the quotient is 0 / 0, and since fmin ignores a NaN operand, t becomes 1
      // and the distance to the vertex itself is used.
      float t = (p - a).dot(ab) / ab.lengthSquared();
      t = std::fmax(0.f, std::fmin(1.f, t));
      best = std::fmin(best, (a + ab * t).distance(p));
    }
    if (best > 1.6f) return false;
  }
  return true;
}

TEST_F(PenStampTest, CornersAreRoundedByTheirAngle) {
  struct Case {
    const char* name;
    std::vector<Vec2> vertices;
    bool rounded;
  };
  const std::vector<Case> cases = {
      // 10 degrees: sharp, no rounding: the curve is the two segments.
      {"hairpin", {Vec2(10, 50), Vec2(90, 50), Vec2(10, 50 + 80 * std::tan(10.f * 3.14159265f / 180.f))}, false},
      // A straight run keeps its controls on the line.
      {"straight", {Vec2(10, 50), Vec2(50, 50), Vec2(90, 50)}, false},
      // 90 degrees: rounded, the curve leaves the segments.
      {"right angle", {Vec2(10, 20), Vec2(70, 20), Vec2(70, 80)}, true},
  };
  for (const Case& c : cases) {
    VoCanvas* canvas = addCanvas(100, 100);
    canvas->setPen(dotPen(1));
    std::vector<Vec2*> list = pointList(c.vertices);
    canvas->beginContinuousLine(true);
    canvas->beginDraw();
    canvas->drawSmoothLine(&list, 0.f);
    canvas->endDraw();
    canvas->endContinuousLine(true);
    Picture picture(canvas);
    // onPolyline is true for a picture without lit pixels, so the unrounded cases would pass on a
    // blank canvas without this count.
    EXPECT_GT(picture.litCount(), 100) << c.name;
    EXPECT_EQ(!onPolyline(picture, c.vertices), c.rounded) << c.name;
    freeList(list);
  }
}

// ----- size, rotation, colour, blend -----

TEST_F(PenStampTest, PenSizeScalesEveryStamp) {
  VoCanvas* canvas = addCanvas(60, 60);
  VoPen* pen = dotPen(50);
  pen->setPenSize(3.f);
  canvas->setPen(pen);
  // The stamp image is 2 pixels wide, so size 3 makes it 6. Centred on 30 it covers columns 27 to
  // 32, and 6 * 6 gives the 36 lit pixels; the step of 50 plays no part in a one-point stroke.
  EXPECT_EQ(pen->getPenTextureSize(), 6);
  stroke(canvas, {Vec2(30, 30)});
  Picture picture(canvas);
  EXPECT_EQ(picture.litColumns(30), (std::vector<int>{27, 28, 29, 30, 31, 32}));
  EXPECT_EQ(picture.litCount(), 36);
}

TEST_F(PenStampTest, RandomSizesStayBetweenTheirBounds) {
  VoCanvas* canvas = addCanvas(200, 40);
  VoPen* pen = dotPen(20);
  pen->setRandomPenSize(1.f, 4.f);
  canvas->setPen(pen);
  stroke(canvas, {Vec2(20, 20), Vec2(180, 20)});
  Picture picture(canvas);
  std::set<int> widths;
  for (int cx = 20; cx <= 180; cx += 20) {
    int w = 0;
    // Stamps stand 20 apart and reach at most 4 points from their centre (2 pixels at size 4,
    // halved). A window of 6 to either side therefore holds a whole stamp and nothing of its
    // neighbours, the nearest of which begins 16 away.
    for (int x = cx - 6; x <= cx + 6; ++x) w += picture.lit(x, 20) ? 1 : 0;
    EXPECT_GE(w, 2) << cx;
    EXPECT_LE(w, 8) << cx;
    widths.insert(w);
  }
  EXPECT_GT(widths.size(), 1u);
  // Equal bounds fix the size.
  pen->setRandomPenSize(2.f, 2.f);
  // The size is fixed by the setter itself, without a stamp having been drawn since.
  EXPECT_FLOAT_EQ(pen->getPenSize(), 2.f);
}

TEST_F(PenStampTest, AFixedRotationTurnsEveryStamp) {
  VoCanvas* canvas = addCanvas(60, 60);
  VoPen* pen = VoPen::create(stampFile("bar8x2", 8, 2).c_str());
  pen->setPenRotate(90.f);
  canvas->setPen(pen);
  EXPECT_FLOAT_EQ(pen->getPenRotation(), 90.f);
  stroke(canvas, {Vec2(30, 30)});
  Picture picture(canvas);
  EXPECT_EQ(picture.litColumns(30), (std::vector<int>{29, 30}));
  // The 8 x 2 bar now stands 8 high, on rows 26 to 33. A quarter turn either way covers the same
  // pixels, so the direction of rotation is not pinned down here.
  EXPECT_EQ(picture.litRows(30), (std::vector<int>{26, 27, 28, 29, 30, 31, 32, 33}));
}

TEST_F(PenStampTest, RandomRotationWithoutARangeLaysStampsUnturned) {
  VoCanvas* canvas = addCanvas(60, 60);
  VoPen* pen = VoPen::create(stampFile("bar8x2", 8, 2).c_str());
  pen->setRandomPenRotate(true, 0);
  canvas->setPen(pen);
  stroke(canvas, {Vec2(30, 30)});
  // Lying flat, the bar is 2 high, so only rows 29 and 30 of its middle column are lit.
  EXPECT_EQ(Picture(canvas).litRows(30), (std::vector<int>{29, 30}));
}

TEST_F(PenStampTest, PenColourAndOpacityTintTheStamps) {
  VoCanvas* canvas = addCanvas(60, 40);
  VoPen* pen = dotPen(20);
  pen->setPenColor(Color3B(255, 0, 0));
  canvas->setPen(pen);
  stroke(canvas, {Vec2(10, 20), Vec2(30, 20)});
  pen->setPenColor(Color3B(0, 255, 0));
  pen->setPenOpacity(128);
  stroke(canvas, {Vec2(50, 20)});
  Picture picture(canvas);
  EXPECT_EQ(picture.at(10, 20), Color4B(255, 0, 0, 255));
  EXPECT_EQ(picture.at(30, 20), Color4B(255, 0, 0, 255));
  // Canvas pixels hold premultiplied colour: green 255 at opacity 128 is stored as 128 with alpha
  // 128. The red checks before it show that changing the pen's colour leaves the stamps of the
  // earlier stroke alone.
  EXPECT_TRUE(near(picture.at(50, 20), Color4B(0, 128, 0, 128))) << picture.at(50, 20);
}

TEST_F(PenStampTest, ASmoothColourCycleStepsThroughTheColours) {
  VoCanvas* canvas = addCanvas(200, 40);
  VoPen* pen = dotPen(10);
  pen->setPenColorArray({Color3B(255, 0, 0), Color3B(0, 0, 255)});
  pen->setSmoothPenColorEveryPoint(true, 2);
  pen->setSmoothPenColor(0, 0);
  canvas->setPen(pen);
  stroke(canvas, {Vec2(10, 20), Vec2(90, 20)});
  const Color4B half(127, 0, 127, 255), red(255, 0, 0, 255), blue(0, 0, 255, 255);
  // The pen advances before it lays a stamp, so from index 0, step 0 the first stamp is already at
  // step 1 of 2, half-way between red and blue. A full colour comes twice in a row, once as the
  // last step of one blend and once as step 0 of the next.
  const std::vector<Color4B> expected = {half, blue, blue, half, red, red, half, blue, blue};
  Picture picture(canvas);
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_TRUE(near(picture.at(10 + 10 * int(i), 20), expected[i], 1))
        << "stamp " << i << ": " << picture.at(10 + 10 * int(i), 20);
  }
}

TEST_F(PenStampTest, PlacingTheSmoothCycleCarriesStepsIntoTheIndex) {
  const std::vector<Color3B> colours = {Color3B(0, 0, 0), Color3B(200, 0, 0), Color3B(0, 200, 0)};
  struct Case {
    long long index, step;
    int wantIndex, wantStep;
    Color3B colour;
  };
  const std::vector<Case> cases = {
      {0, 0, 0, 0, Color3B(0, 0, 0)},
      {1, 2, 1, 2, Color3B(100, 100, 0)},   // half-way from the second colour to the third
      {0, 9, 2, 1, Color3B(0, 150, 0)},     // 9 steps of 4: two colours on, one step in
      {1, -5, 0, 3, Color3B(150, 0, 0)},    // back one colour, the step wrapped to 3
      {2, 4, 2, 4, Color3B(0, 0, 0)},       // a step of exactly the steps reaches the next colour
      {5, 1, 2, 1, Color3B(0, 150, 0)},     // an index past the list is its place in the cycle
  };
  VoPen* pen = dotPen(1);
  pen->setPenColorArray(colours);
  pen->setSmoothPenColorEveryPoint(true, 4);
  for (const Case& c : cases) {
    // The colour blends from the indexed entry towards the next one by step / 4, the last entry
    // blending back to the first. For (0, 9), 9 = 2 * 4 + 1 gives index 2, step 1, and green 200 *
    // 3/4 = 150. For (1, -5), the division truncates to -1, so the index drops by one only, while
    // the remainder -1 wraps to 3.
    pen->setSmoothPenColor(c.index, c.step);
    EXPECT_EQ(pen->getSmoothPenColorIndex(), c.wantIndex) << c.index << "," << c.step;
    EXPECT_EQ(pen->getSmoothPenColorStep(), c.wantStep) << c.index << "," << c.step;
    EXPECT_EQ(pen->getPenColor(), c.colour) << c.index << "," << c.step;
  }
}

TEST_F(PenStampTest, ColourModesWithoutColours) {
  VoPen* pen = dotPen(1);
  pen->setSmoothPenColorEveryPoint(true, 3);
  EXPECT_EQ(pen->getNextSmoothPenColor(), Color3B::WHITE);
  pen->setPenColor(Color3B(1, 2, 3));
  pen->setSmoothPenColor(1, 7);  // no cycle to place the pen in: nothing changes
  EXPECT_EQ(pen->getPenColor(), Color3B(1, 2, 3));
  // Random colours come from the list when there is one.
  pen->setPenColorArray({Color3B(10, 20, 30), Color3B(40, 50, 60)});
  for (int i = 0; i < 20; ++i) {
    const Color3B c = pen->getPenRandomColor();
    EXPECT_TRUE(c == Color3B(10, 20, 30) || c == Color3B(40, 50, 60));
  }
}

TEST_F(PenStampTest, RandomColourEveryPointPaintsEachStampFromTheList) {
  VoCanvas* canvas = addCanvas(200, 40);
  VoPen* pen = dotPen(10);
  pen->setPenColorArray({Color3B(255, 0, 0), Color3B(0, 255, 0)});
  pen->setRandomPenColorEveryPoint(true);
  canvas->setPen(pen);
  stroke(canvas, {Vec2(10, 20), Vec2(190, 20)});
  Picture picture(canvas);
  std::set<int> seen;
  for (int x = 10; x <= 190; x += 10) {
    const Color4B c = picture.at(x, 20);
    ASSERT_TRUE(c == Color4B(255, 0, 0, 255) || c == Color4B(0, 255, 0, 255)) << x << " " << c;
    // The two list colours differ in red, 255 against 0, so the red channel alone tells them
    // apart. With 19 stamps, both are expected to turn up.
    seen.insert(c.r);
  }
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(PenStampTest, BackupAndRestoreKeepColourAndCyclePlace) {
  VoPen* pen = dotPen(1);
  pen->setPenColorArray({Color3B(255, 0, 0), Color3B(0, 0, 255)});
  pen->setSmoothPenColorEveryPoint(true, 4);
  pen->setSmoothPenColor(1, 2);
  const Color3B colour = pen->getPenColor();
  pen->backupPenColor();
  // Moves the cycle on, so restoring the colour alone would not be enough: the index and the step
  // have to come back too, or the next stamp would go on from the wrong place.
  pen->getNextSmoothPenColor();
  pen->randomPenColor();
  pen->setPenColor(Color3B(9, 9, 9));
  pen->restorePenColor();
  EXPECT_EQ(pen->getPenColor(), colour);
  EXPECT_EQ(pen->getSmoothPenColorIndex(), 1);
  EXPECT_EQ(pen->getSmoothPenColorStep(), 2);
}

TEST_F(PenStampTest, AnEraserRemovesCoverageByItsAlphaAndAddsNoColour) {
  VoCanvas* canvas = addCanvas(60, 40);
  // Starts from opaque white, since erasing on an empty canvas would leave nothing to see.
  canvas->clear(1.f, 1.f, 1.f, 1.f);
  VoPen* solid = dotPen(20);
  solid->setPenEraserMode(true);
  EXPECT_EQ(solid->getPenBlendMode().src, engine::blend::ZERO);
  EXPECT_EQ(solid->getPenBlendMode().dst, engine::blend::ONE_MINUS_SRC_ALPHA);
  solid->setPenColor(Color3B(255, 0, 0));
  canvas->setPen(solid);
  stroke(canvas, {Vec2(10, 20)});
  VoPen* soft = VoPen::create(stampFile("half2", 2, 2, Color4B(255, 255, 255, 128)).c_str());
  soft->setPenEraserMode(true);
  canvas->setPen(soft);
  stroke(canvas, {Vec2(40, 20)});
  Picture picture(canvas);
  EXPECT_EQ(picture.at(10, 20), Color4B(0, 0, 0, 0));
  // With source factor ZERO and destination factor ONE_MINUS_SRC_ALPHA, what remains is 255 * (1 -
  // 128 / 255) = 127 in all four channels. The solid dot has alpha 255 and leaves zero, and its
  // red colour does not show.
  EXPECT_TRUE(near(picture.at(40, 20), Color4B(127, 127, 127, 127))) << picture.at(40, 20);
  EXPECT_EQ(picture.at(25, 20), Color4B(255, 255, 255, 255));
  solid->setPenEraserMode(false);
  EXPECT_EQ(solid->getPenBlendMode().src, engine::blend::ONE);
}

// ----- double pens -----

TEST_F(PenStampTest, TheSecondPensWholeStrokeLiesOverTheFirstPensWholeStroke) {
  VoCanvas* canvas = addCanvas(80, 40);
  VoPenDouble* pen = VoPenDouble::create(stampFile("wide6", 6, 6).c_str(), 255, dotFile().c_str());
  ASSERT_NE(pen, nullptr);
  pen->setPenColor(Color3B(255, 0, 0));
  pen->getSecondPen()->setPenColor(Color3B(0, 0, 255));
  pen->setDrawStep(2);
  EXPECT_EQ(pen->getSecondPen()->getDrawStep(), 2);
  canvas->setPen(pen);
  // Laid one after the other in one texture, each wide red stamp would cover the blue dot
  // before it; every dot stays blue, the red only shows around them.
  stroke(canvas, {Vec2(10, 20), Vec2(40, 20), Vec2(70, 20)});
  Picture picture(canvas);
  for (int x = 10; x <= 70; x += 2) EXPECT_EQ(picture.at(x, 20), Color4B(0, 0, 255, 255)) << x;
  // The red stamp covers rows 17 to 22 and the blue dot only rows 19 and 20, so row 22 shows the
  // first pen alone.
  EXPECT_EQ(picture.at(40, 22), Color4B(255, 0, 0, 255));
  // The stroke textures are only needed while a stroke is going on. If they stayed visible, the
  // finished stroke would be shown a second time over the canvas.
  EXPECT_FALSE(canvas->getPenRender(0)->isVisible());
  EXPECT_FALSE(canvas->getPenRender(1)->isVisible());
  EXPECT_FALSE(canvas->getTempRender()->isVisible());
  EXPECT_EQ(pen->getDrawContinuousLineRender(), nullptr);
  // Both pens reuse their stamp sprites pass after pass.
  const size_t first = pen->getPenSpriteCount(), second = pen->getSecondPen()->getPenSpriteCount();
  for (int i = 0; i < 3; ++i) stroke(canvas, {Vec2(10, 30), Vec2(40, 30)});
  EXPECT_EQ(pen->getPenSpriteCount(), first);
  EXPECT_EQ(pen->getSecondPen()->getPenSpriteCount(), second);
}

TEST_F(PenStampTest, StrokesOnStrokeTexturesLandPixelForPixelOnOddSizedCanvases) {
  for (const engine::Size size : {engine::Size(61, 41), engine::Size(60, 40)}) {
    VoCanvas* canvas = addCanvas(int(size.width), int(size.height));
    canvas->setPen(VoPenDouble::create(dotFile().c_str(), 255, dotFile().c_str()));
    stroke(canvas, {Vec2(20, 20)});
    Picture picture(canvas);
    // On a 61 x 41 canvas the centre falls on half a pixel. Copying the stroke texture over with a
    // half-pixel error would smear the dot across neighbouring pixels, so both the exact pixel set
    // and the full white are checked.
    EXPECT_EQ(picture.litPixels(), (std::set<std::pair<int, int>>{{19, 19}, {20, 19}, {19, 20}, {20, 20}}))
        << size.width;
    EXPECT_EQ(picture.at(20, 20), Color4B(255, 255, 255, 255)) << size.width;
  }
}

TEST_F(PenStampTest, ADoublePenPaintsInPlaceAfterTheCanvasGrows) {
  VoCanvas* canvas = addCanvas(40, 40);
  canvas->setPen(VoPenDouble::create(dotFile().c_str(), 255, dotFile().c_str()));
  stroke(canvas, {Vec2(10, 10)});
  canvas->setCanvasSize(80, 80);
  EXPECT_EQ(canvas->getPenRender(0)->getContentSize(), engine::Size(80, 80));
  stroke(canvas, {Vec2(70, 70)});
  Picture picture(canvas);
  // The picture moves by (80 - 40) / 2 = 20 on both axes, so the stamp laid at (10, 10) is now
  // found at (30, 30). The total of 8 below is two whole stamps, neither cut off nor doubled.
  EXPECT_TRUE(picture.lit(30, 30));  // the first stamp, centred in the larger picture
  EXPECT_TRUE(picture.lit(70, 70));
  EXPECT_EQ(picture.litCount(), 8);
}

TEST_F(PenStampTest, ASmoothLineOfOneRepeatedPointIsOneStamp) {
  VoCanvas* canvas = addCanvas(40, 40);
  canvas->setPen(dotPen(3));
  // The list counts as closed, as its first and last points are equal, yet its sides have no
  // length and give no direction to smooth along.
  std::vector<Vec2*> list = pointList({Vec2(20, 20), Vec2(20, 20), Vec2(20, 20)});
  canvas->beginDraw();
  canvas->drawSmoothLine(&list, 0.f);
  canvas->endDraw();
  EXPECT_EQ(Picture(canvas).litCount(), 4);
  freeList(list);
}

TEST_F(PenStampTest, DoublePenSizeAndOpacityGoToTheRightPens) {
  VoPenDouble* pen = VoPenDouble::create(dotFile().c_str(), 100, dotFile().c_str());
  ASSERT_NE(pen, nullptr);
  EXPECT_EQ(pen->getPenOpacity(), 100);
  // The opacity given to create belongs to the first pen only, whereas a later setPenSize on the
  // double pen reaches both. Sizing the second pen directly leaves the first as it was.
  EXPECT_EQ(pen->getSecondPen()->getPenOpacity(), 255);
  pen->setPenSize(2.f);
  EXPECT_FLOAT_EQ(pen->getSecondPen()->getPenSize(), 2.f);
  pen->getSecondPen()->setPenSize(5.f);
  EXPECT_FLOAT_EQ(pen->getPenSize(), 2.f);
  EXPECT_TRUE(pen->isDoublePen());
  EXPECT_FALSE(pen->getSecondPen()->isDoublePen());
  EXPECT_EQ(VoPenDouble::create(dotFile().c_str(), 100, "no/such/stamp.png"), nullptr);
}

// ----- queue-render mode, stamp sprites, copies and failures -----

TEST_F(PenStampTest, DrawingAtOnceGivesTheSamePictureAsQueuedDrawing) {
  auto paint = [this]() {
    VoCanvas* canvas = addCanvas(100, 100);
    VoPen* pen = dotPen(3);
    pen->setPenColor(Color3B(0, 128, 255));
    canvas->setPen(pen);
    stroke(canvas, {Vec2(10, 10), Vec2(90, 30), Vec2(50, 90)});
    canvas->beginDraw();
    canvas->drawBezier(Vec2(10, 90), Vec2(30, 10), Vec2(70, 10), Vec2(90, 90));
    canvas->endDraw();
    return canvas;
  };
  VoCanvas* queued = paint();
  Picture a(queued);
  // The mode is static and applies to canvases of later tests too, so it is switched back once the
  // second picture is taken. The first picture is read before the switch, so that its drawing and
  // its rendering both happen in queued mode.
  VoCanvas::setUseRenderQueueMode(false);
  VoCanvas* direct = paint();
  Picture b(direct);
  VoCanvas::setUseRenderQueueMode(true);
  EXPECT_GT(a.litCount(), 200);
  EXPECT_TRUE(a == b);
  // Drawn at once, the template is every stamp: the pen never needs more sprites.
  EXPECT_EQ(direct->getPen()->getPenSpriteCount(), 1u);
}

TEST_F(PenStampTest, ASmoothedDoublePenStrokeIsTheSameDrawnAtOnce) {
  auto paint = [this]() {
    VoCanvas* canvas = addCanvas(100, 100);
    VoPenDouble* pen = VoPenDouble::create(stampFile("wide6", 6, 6).c_str(), 128, dotFile().c_str());
    pen->setPenColor(Color3B(255, 0, 0));
    pen->getSecondPen()->setPenColor(Color3B(0, 0, 255));
    pen->setDrawStep(2);
    canvas->setPen(pen);
    canvas->setTouchDrawEnabled(true, false, true);
    finger({Vec2(10, 80), Vec2(10, 50), Vec2(10, 20), Vec2(40, 20), Vec2(80, 20)});
    return canvas;
  };
  VoCanvas* queued = paint();
  Picture a(queued);
  VoCanvas::setUseRenderQueueMode(false);
  Picture b(paint());
  VoCanvas::setUseRenderQueueMode(true);
  EXPECT_TRUE(a == b);
  // Both pens drew the redrawn curve: the second pen's blue over the first pen's half red.
  EXPECT_EQ(a.at(10, 80), Color4B(0, 0, 255, 255));
  EXPECT_EQ(a.at(80, 20), Color4B(0, 0, 255, 255));
  // The first red stamp covers rows 77 to 82 and the blue dot rows 79 and 80, so row 82 holds red
  // at half opacity and nothing over it.
  EXPECT_TRUE(near(a.at(10, 82), Color4B(128, 0, 0, 128))) << a.at(10, 82);
  scene->removeChild(queued);
}

TEST_F(PenStampTest, QueuedStampSpritesGrowToTheLargestBatchAndAreReused) {
  VoCanvas* canvas = addCanvas(100, 40);
  VoPen* pen = dotPen(10);
  canvas->setPen(pen);
  canvas->beginDraw();
  canvas->drawLine(Vec2(10, 20), Vec2(90, 20));  // 9 stamps in one batch
  canvas->endDraw();
  // Stamps of a queued batch wait to be rendered together, so each needs a sprite of its own. The
  // later strokes take 5 stamps over 40 points and get by with the 9 sprites already there.
  EXPECT_EQ(pen->getPenSpriteCount(), 9u);
  for (int i = 0; i < 3; ++i) stroke(canvas, {Vec2(10, 10), Vec2(50, 10)});
  EXPECT_EQ(pen->getPenSpriteCount(), 9u);
  // Setters reach the extra sprites too.
  pen->setPenColor(Color3B(0, 255, 0));
  canvas->beginDraw();
  canvas->drawLine(Vec2(10, 30), Vec2(90, 30));
  canvas->endDraw();
  // The ninth stamp of the line, so it is drawn with the last of the extra sprites and not with
  // the template.
  EXPECT_EQ(Picture(canvas).at(90, 30), Color4B(0, 255, 0, 255));
}

TEST_F(PenStampTest, AClonedPenIsAPlainPenWithTheSameLook) {
  VoPenDouble* pen = VoPenDouble::create(dotFile().c_str(), 77, dotFile().c_str());
  pen->setPenSize(3.f);
  pen->setRandomPenSize(2.f, 5.f);
  pen->setPenColor(Color3B(1, 2, 3));
  pen->setPenRotate(30.f);
  pen->setPenEraserMode(true);
  pen->setDrawStep(7);
  pen->setPenColorArray({Color3B(9, 9, 9)});
  pen->setRandomPenColorEveryPoint(true);
  pen->setPenAutoRotate(true);
  VoPen* copy = pen->clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->isDoublePen());
  EXPECT_EQ(copy->getPenImageFileName(), pen->getPenImageFileName());
  EXPECT_FLOAT_EQ(copy->getPenSize(), 3.f);
  EXPECT_FLOAT_EQ(copy->getPenMinSize(), 2.f);
  EXPECT_FLOAT_EQ(copy->getPenMaxSize(), 5.f);
  EXPECT_EQ(copy->getPenColor(), Color3B(1, 2, 3));
  EXPECT_EQ(copy->getPenOpacity(), 77);
  EXPECT_FLOAT_EQ(copy->getPenRotation(), 30.f);
  EXPECT_EQ(copy->getPenBlendMode(), pen->getPenBlendMode());
  EXPECT_EQ(copy->getDrawStep(), 7);
  // The clone takes over the look but not the colour list, the random colour per point or the
  // automatic rotation; a caller that wants those sets them again.
  EXPECT_TRUE(copy->getPenColorArray().empty());
  EXPECT_FALSE(copy->isRandomPenColorEveryPoint());
  EXPECT_FALSE(copy->isPenAutoRotate());
}

TEST_F(PenStampTest, DrawStepsOfZeroOrLessAreIgnored) {
  VoPen* pen = dotPen(6);
  // The pen walks along a line by this distance, and zero or less would not bring it forward, so
  // the last valid step stays in force.
  for (int bad : {0, -1, -100}) {
    pen->setDrawStep(bad);
    EXPECT_EQ(pen->getDrawStep(), 6) << bad;
  }
}

TEST_F(PenStampTest, APenWithoutItsStampImageIsNotMade) {
  std::vector<std::string> lines;
  engine::setLogSink([&](const engine::LogLine& line) { lines.push_back(line.text); });
  EXPECT_EQ(VoPen::create("no/such/stamp.png"), nullptr);
  EXPECT_EQ(VoPen::create(nullptr), nullptr);
  // The sink captures the local vector by reference and has to be taken out before the test
  // returns, or a later log line would write to a destroyed object.
  engine::setLogSink(nullptr);
  bool named = false;
  for (const std::string& line : lines) named |= line.find("no/such/stamp.png") != std::string::npos;
  EXPECT_TRUE(named);
}

}  // namespace
}  // namespace canvas_test
