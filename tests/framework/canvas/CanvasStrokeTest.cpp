/*
 * Draws on a VoCanvas with simulated fingers and reads the pixels back. A touch is turned into a
 * canvas point through offset and flip, the pen lays dots along the way, and they go either
 * straight into the picture or, with preview or smoothing, onto a separate stroke texture first. A
 * smoothed stroke is reduced to key points at its end and redrawn into the picture, while a
 * preview leaves the picture as it was. Further tests paint sprites and visited nodes, clear the
 * canvas, and erase from touches that belong to another node.
 */
#include <string>

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Touch.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Log.h"
#include "platform/VoUtils.h"
#include "tests/framework/canvas/CanvasTestSupport.h"

namespace canvas_test {
namespace {

using CanvasStrokeTest = CanvasTest;


// ----- finger strokes -----

TEST_F(CanvasStrokeTest, AFingerStrokeBecomesOneContinuousLineInThePicture) {
  VoCanvas* canvas = addCanvas(100, 100, Vec2(50, 50));
  VoPen* pen = dotPen(5);
  pen->setPenColor(Color3B(255, 0, 0));
  canvas->setPen(pen);
  canvas->setTouchDrawEnabled(true);
  std::vector<std::string> journal;
  canvas->setOnTouchDrawBegan([&](VoCanvas*, engine::Touch*) { journal.push_back("began"); });
  canvas->setOnTouchDrawBeganAfter([&](VoCanvas*, engine::Touch*) { journal.push_back("after"); });
  canvas->setOnTouchDrawing([&](VoCanvas*, engine::Touch*) { journal.push_back("drawing"); });
  canvas->setOnTouchDrawEnd([&](VoCanvas* c, engine::Touch*) {
    journal.push_back(c->isTouchDrawing() ? "end while drawing" : "end");
  });
  // World (60, 70) .. (120, 70) is canvas (10, 20) .. (70, 20).
  finger({Vec2(60, 70), Vec2(90, 70), Vec2(120, 70)});
  EXPECT_EQ(journal, (std::vector<std::string>{"began", "after", "drawing", "drawing", "end while drawing"}));
  EXPECT_FALSE(canvas->isTouchDrawing());
  Picture picture(canvas);
  std::vector<int> expected;
  // A dot is 2 by 2 pixels around its point, so the one at x = 10 lights columns 9 and 10. The 13
  // dots from 10 to 70 give 26 columns.
  for (int x = 10; x <= 70; x += 5) {
    expected.push_back(x - 1);
    expected.push_back(x);
  }
  EXPECT_EQ(picture.litColumns(20), expected);
  EXPECT_EQ(picture.at(40, 20), Color4B(255, 0, 0, 255));
  // And the scene shows it where the finger went.
  gfx.step();
  // Design x 90.5 is canvas column 40, which has a dot; 92.5 is column 42, between the dots at 40
  // and 45, so the black scene shows through.
  EXPECT_EQ(gfx.pixelAtDesign(Vec2(90.5f, 70.5f)), Color4B(255, 0, 0, 255));
  EXPECT_EQ(gfx.pixelAtDesign(Vec2(92.5f, 70.5f)), Color4B(0, 0, 0, 255));
}

// Touch down and release at the same point must not lay two dots or store two undo images. The
// four pixels are the single dot around (30, 40).
TEST_F(CanvasStrokeTest, ATapLaysOnePointAndPushesOneUndoImage) {
  VoCanvas* canvas = addCanvas(100, 100);
  canvas->setPen(dotPen(5));
  canvas->setTouchDrawEnabled(true);
  canvas->setEnableUndo(true, 5);
  gfx.tap(1, Vec2(30, 40));
  Picture picture(canvas);
  EXPECT_EQ(picture.litPixels(), (std::set<std::pair<int, int>>{{29, 39}, {30, 39}, {29, 40}, {30, 40}}));
  EXPECT_EQ(canvas->getUndoSize(), 1);
}

TEST_F(CanvasStrokeTest, PointsOnlyDrawsTheTouchDownAlone) {
  VoCanvas* canvas = addCanvas(100, 100);
  canvas->setPen(dotPen(5));
  // After the first flag come preview, smoothing and points only. With the last one set the
  // finger's way to (60, 20) leaves no trace, so the count stays at the 4 pixels of one dot.
  canvas->setTouchDrawEnabled(true, false, false, true);
  finger({Vec2(20, 20), Vec2(60, 20)});
  EXPECT_EQ(Picture(canvas).litCount(), 4);
}

// The offset is added first and the flip is applied to the result: y = 20 becomes 30 and then 100
// - 30 = 70. The other way round it would be 90. On this unscaled canvas an offset means the same
// in world and node space; the next test tells the two apart.
TEST_F(CanvasStrokeTest, TouchPointsFollowTheOffsetAndTheFlip) {
  struct Case {
    const char* name;
    Vec2 offset;
    bool inNode;
    bool flip;
    Vec2 expected;  // canvas point of a touch at world (60, 70) on a canvas at (50, 50)
  };
  const std::vector<Case> cases = {
      {"plain", Vec2(0, 0), true, false, Vec2(10, 20)},
      {"offset in node space", Vec2(5, -5), true, false, Vec2(15, 15)},
      {"offset in world space", Vec2(5, -5), false, false, Vec2(15, 15)},
      {"flipped", Vec2(0, 0), true, true, Vec2(10, 80)},
      {"offset then flipped", Vec2(0, 10), true, true, Vec2(10, 70)},
  };
  for (const Case& c : cases) {
    VoCanvas* canvas = addCanvas(100, 100, Vec2(50, 50));
    canvas->setPen(dotPen(5));
    canvas->setTouchDrawEnabled(true);
    canvas->setTouchDrawOffset(c.offset, c.inNode);
    canvas->setTouchDrawFlipY(c.flip);
    gfx.tap(1, Vec2(60, 70));
    Picture picture(canvas);
    EXPECT_TRUE(picture.lit(int(c.expected.x), int(c.expected.y))) << c.name;
    EXPECT_EQ(picture.litCount(), 4) << c.name;
    // The next canvas takes its place at the same spot, so the old one must not stay there and
    // receive the tap too.
    scene->removeChild(canvas);
  }
}

TEST_F(CanvasStrokeTest, AnOffsetInWorldSpaceIsTurnedWithTheCanvas) {
  VoCanvas* canvas = addCanvas(100, 100, Vec2(50, 50));
  canvas->setScale(2.f);
  canvas->setPen(dotPen(5));
  canvas->setTouchDrawEnabled(true);
  // Scaled about its centre (100, 100): world (120, 140) is canvas (60, 70); a world offset of
  // (-20, 0) is 10 canvas points, a node-space offset of (-20, 0) is 20.
  canvas->setTouchDrawOffset(Vec2(-20, 0), false);
  gfx.tap(1, Vec2(120, 140));
  canvas->setTouchDrawOffset(Vec2(-20, 0), true);
  // World (120, 100) is canvas (60, 50), and the node-space offset takes off the full 20, which
  // gives (40, 50). The two taps together leave 8 pixels, so neither drew anywhere else.
  gfx.tap(2, Vec2(120, 100));
  Picture picture(canvas);
  EXPECT_TRUE(picture.lit(50, 70));
  EXPECT_TRUE(picture.lit(40, 50));
  EXPECT_EQ(picture.litCount(), 8);
}

// The touch rectangle is in canvas points and covers the lower left quarter. It decides about the
// start of a stroke and is tested against the point after the flip. Drawing outside lifts the
// limit without changing the rectangle.
TEST_F(CanvasStrokeTest, AStrokeMustStartInsideTheTouchRectangleUnlessDrawOutsideIsSet) {
  VoCanvas* canvas = addCanvas(100, 100, Vec2(50, 50));
  canvas->setPen(dotPen(5));
  canvas->setTouchDrawEnabled(true);
  canvas->setCustomizeTouchRect(engine::Rect(0, 0, 50, 50));
  gfx.tap(1, Vec2(120, 120));  // canvas (70, 70): outside
  EXPECT_EQ(Picture(canvas).litCount(), 0);
  // The test uses the flipped point: canvas (70, 70) flips to (70, 30), still outside; (30, 70)
  // flips to (30, 30), inside.
  canvas->setTouchDrawFlipY(true);
  gfx.tap(1, Vec2(120, 120));
  EXPECT_EQ(Picture(canvas).litCount(), 0);
  gfx.tap(1, Vec2(80, 120));
  EXPECT_TRUE(Picture(canvas).lit(30, 30));
  canvas->setTouchDrawFlipY(false);
  canvas->setTouchDrawOutside(true);
  gfx.tap(1, Vec2(120, 120));
  EXPECT_TRUE(Picture(canvas).lit(70, 70));
  // Resizing puts the rectangle back to the whole canvas.
  canvas->setCanvasSize(120, 120);
  EXPECT_EQ(canvas->getTouchDrawRect().size, engine::Size(120, 120));
}

// Each case takes away one of the three conditions, an enabled canvas, touch drawing and a pen,
// and leaves the other two in place. A refusal comes before the began callback, so the caller
// hears nothing of the touch.
TEST_F(CanvasStrokeTest, RefusedTouchesDrawNothing) {
  struct Case {
    const char* name;
    bool enabled, touchDraw, pen;
  };
  const std::vector<Case> cases = {
      {"touch drawing off", true, false, true},
      {"canvas disabled", false, true, true},
      {"no pen", true, true, false},
  };
  for (const Case& c : cases) {
    VoCanvas* canvas = addCanvas(100, 100);
    if (c.pen) canvas->setPen(dotPen(5));
    canvas->setTouchDrawEnabled(c.touchDraw);
    canvas->setEnabled(c.enabled);
    bool called = false;
    canvas->setOnTouchDrawBegan([&](VoCanvas*, engine::Touch*) { called = true; });
    finger({Vec2(20, 20), Vec2(60, 20)});
    EXPECT_EQ(Picture(canvas).litCount(), 0) << c.name;
    EXPECT_FALSE(called) << c.name;
    EXPECT_FALSE(canvas->isTouchDrawing()) << c.name;
    scene->removeChild(canvas);
  }
}

// The canvas follows one finger at a time. The second one is turned away at touch-down, so it
// leaves no dot and raises no began callback, even though it lies well inside the canvas.
TEST_F(CanvasStrokeTest, ASecondFingerIsRefusedWhileAStrokeIsUnderWay) {
  VoCanvas* canvas = addCanvas(100, 100);
  canvas->setPen(dotPen(5));
  canvas->setTouchDrawEnabled(true);
  int began = 0;
  canvas->setOnTouchDrawBegan([&](VoCanvas*, engine::Touch*) { ++began; });
  gfx.touchBegin(1, Vec2(20, 20));
  gfx.touchBegin(2, Vec2(80, 80));
  gfx.touchEnd(2, Vec2(80, 80));
  gfx.touchEnd(1, Vec2(20, 20));
  EXPECT_EQ(began, 1);
  EXPECT_FALSE(Picture(canvas).lit(80, 80));
}

// Smoothing is on, so the stroke lives on the temporary render until it ends. The cancel has to
// hide that render and still bring the line into the picture: (40, 20) lies halfway between the
// two touched points and is lit by the redraw.
TEST_F(CanvasStrokeTest, ACancelledTouchEndsTheStrokeLikeALiftedFinger) {
  VoCanvas* canvas = addCanvas(100, 100);
  canvas->setPen(dotPen(5));
  canvas->setTouchDrawEnabled(true, false, true);
  int ended = 0;
  canvas->setOnTouchDrawEnd([&](VoCanvas*, engine::Touch*) { ++ended; });
  gfx.touchBegin(1, Vec2(20, 20));
  gfx.touchMove(1, Vec2(60, 20));
  EXPECT_TRUE(canvas->isTouchDrawing());
  EXPECT_TRUE(canvas->getTempRender()->isVisible());
  gfx.touchCancel(1, Vec2(60, 20));
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(canvas->isTouchDrawing());
  EXPECT_FALSE(canvas->getTempRender()->isVisible());
  EXPECT_TRUE(Picture(canvas).lit(40, 20));
  // A new stroke is taken again.
  gfx.tap(1, Vec2(80, 80));
  EXPECT_TRUE(Picture(canvas).lit(80, 80));
}

// ----- preview, smoothing -----

TEST_F(CanvasStrokeTest, APreviewShowsTheStrokeWhileDrawnAndLeavesThePictureUnchanged) {
  struct Case {
    const char* name;
    bool smoothing;
  };
  for (const Case& c : {Case{"preview", false}, Case{"preview and smoothing", true}}) {
    VoCanvas* canvas = addCanvas(100, 100, Vec2(50, 50));
    VoPen* pen = dotPen(5);
    pen->setPenColor(Color3B(0, 255, 0));
    canvas->setPen(pen);
    canvas->setTouchDrawEnabled(true, true, c.smoothing);
    gfx.touchBegin(1, Vec2(60, 70));
    // Reading the screen needs a rendered frame, hence a step after each change of the touch.
    gfx.step();
    gfx.touchMove(1, Vec2(120, 70));
    gfx.step();
    // Shown on screen through the stroke texture, not in the picture.
    EXPECT_EQ(gfx.pixelAtDesign(Vec2(90.5f, 70.5f)), Color4B(0, 255, 0, 255)) << c.name;
    EXPECT_EQ(Picture(canvas).litCount(), 0) << c.name;
    gfx.touchEnd(1, Vec2(120, 70));
    gfx.step();
    EXPECT_EQ(Picture(canvas).litCount(), 0) << c.name;
    EXPECT_FALSE(canvas->getTempRender()->isVisible()) << c.name;
    EXPECT_EQ(gfx.pixelAtDesign(Vec2(90.5f, 70.5f)), Color4B(0, 0, 0, 255)) << c.name;
    scene->removeChild(canvas);
  }
}

// The distance is measured from the last accepted point, not from the last event. From x = 20 the
// moves to 22, 24 and 24.9 are too short; 25 is accepted although it is 0.1 from the event before;
// 28 is 3 from 25 and dropped; 40 is accepted. That leaves the points 20, 25 and 40, and the
// release at 40 adds no fourth.
TEST_F(CanvasStrokeTest, SmoothingIgnoresMovesOfLessThanFivePoints) {
  VoCanvas* canvas = addCanvas(100, 100);
  canvas->setPen(dotPen(1));
  canvas->setTouchDrawEnabled(true, false, true);
  int drawing = 0;
  canvas->setOnTouchDrawing([&](VoCanvas*, engine::Touch*) { ++drawing; });
  gfx.touchBegin(1, Vec2(20, 20));
  for (float x : {22.f, 24.f, 24.9f}) gfx.touchMove(1, Vec2(x, 20));
  EXPECT_EQ(drawing, 0);
  EXPECT_EQ(Picture(canvas).litCount(), 0);  // drawn on the stroke texture only
  EXPECT_EQ(canvas->getTouchDrawPoints()->size(), 1u);
  gfx.touchMove(1, Vec2(25, 20));  // 5 points from the last accepted one
  EXPECT_EQ(drawing, 1);
  gfx.touchMove(1, Vec2(28, 20));
  EXPECT_EQ(drawing, 1);
  gfx.touchMove(1, Vec2(40, 20));
  gfx.touchEnd(1, Vec2(40, 20));
  EXPECT_EQ(drawing, 2);
  ASSERT_EQ(canvas->getTouchDrawPoints()->size(), 3u);
  EXPECT_EQ(*canvas->getTouchDrawPoints()->at(1), Vec2(25, 20));
}

TEST_F(CanvasStrokeTest, ASmoothedStrokeIsRedrawnFromItsCornersIntoThePicture) {
  VoCanvas* canvas = addCanvas(100, 100);
  canvas->setPen(dotPen(1));
  canvas->setTouchDrawEnabled(true, false, true);
  // A wobbly L: the redrawn curve goes through the first point, the corner and the end, and the
  // wobble (x = 11 at y = 60, a turn of under 5 degrees) is smoothed away.
  finger({Vec2(10, 80), Vec2(10, 70), Vec2(11, 60), Vec2(10, 50), Vec2(10, 40), Vec2(10, 30), Vec2(10, 20),
          Vec2(20, 20), Vec2(30, 20), Vec2(40, 20), Vec2(50, 20), Vec2(60, 20), Vec2(70, 20)});
  // The key points can still be read after the stroke has ended: thirteen touched points come down
  // to the start, the corner and the end.
  const std::vector<Vec2*>* keys = canvas->getTouchDrawSmoothPoints();
  ASSERT_EQ(keys->size(), 3u);
  EXPECT_EQ(*keys->at(0), Vec2(10, 80));
  EXPECT_EQ(*keys->at(1), Vec2(10, 20));
  EXPECT_EQ(*keys->at(2), Vec2(70, 20));
  Picture picture(canvas);
  EXPECT_TRUE(picture.lit(10, 80));
  EXPECT_TRUE(picture.lit(70, 20));
  // A dot around x = 11 would light columns 10 and 11, one around x = 10 lights 9 and 10. Column
  // 11 therefore shows whether the raw points or the smoothed line reached the picture.
  EXPECT_FALSE(picture.lit(11, 60));
  EXPECT_FALSE(canvas->getTempRender()->isVisible());
}

// With two steps from red to blue, the first dot is halfway, (127, 0, 127), and the second is
// blue. The pen's position in that cycle is state that the recorded stroke uses up, so without the
// restart the redraw would begin with whatever colour the recording had reached.
TEST_F(CanvasStrokeTest, SmoothingRestoresThePenColoursBeforeTheRedraw) {
  VoCanvas* canvas = addCanvas(100, 40);
  VoPen* pen = dotPen(10);
  pen->setPenColorArray({Color3B(255, 0, 0), Color3B(0, 0, 255)});
  pen->setSmoothPenColorEveryPoint(true, 2);
  pen->setSmoothPenColor(0, 0);
  canvas->setPen(pen);
  canvas->setTouchDrawEnabled(true, false, true);
  // The recorded stroke steps the cycle; the redraw starts it again from where the touch began.
  finger({Vec2(10, 20), Vec2(30, 20), Vec2(50, 20)});
  Picture picture(canvas);
  EXPECT_TRUE(near(picture.at(10, 20), Color4B(127, 0, 127, 255), 1)) << picture.at(10, 20);
  EXPECT_TRUE(near(picture.at(20, 20), Color4B(0, 0, 255, 255), 1)) << picture.at(20, 20);
}

// Key points are the two ends plus the places where a long enough run changes direction. Lists of
// up to two points come back unchanged, a straight line shrinks to its ends, and an empty list
// gives an empty result.
TEST_F(CanvasStrokeTest, KeyPointsKeepTheCornersOfARecordedStroke) {
  struct Case {
    const char* name;
    std::vector<Vec2> points;
    std::vector<Vec2> keys;
  };
  std::vector<Vec2> straight, ell, shortRun;
  for (int i = 0; i <= 10; ++i) straight.push_back(Vec2(10.f * i, 5.f));
  for (int i = 0; i <= 5; ++i) ell.push_back(Vec2(10.f * i, 0));
  // The loop starts at 1 so that the corner (50, 0) is not in the list twice.
  for (int i = 1; i <= 5; ++i) ell.push_back(Vec2(50, 10.f * i));
  // Turns within runs of 10 points or less are not corners.
  shortRun = {Vec2(0, 0), Vec2(3, 0), Vec2(6, 0), Vec2(6, 2), Vec2(6, 4)};
  const std::vector<Case> cases = {
      {"none", {}, {}},
      {"one", {Vec2(1, 2)}, {Vec2(1, 2)}},
      {"two", {Vec2(1, 2), Vec2(3, 4)}, {Vec2(1, 2), Vec2(3, 4)}},
      {"straight", straight, {Vec2(0, 5), Vec2(100, 5)}},
      {"L", ell, {Vec2(0, 0), Vec2(50, 0), Vec2(50, 50)}},
      {"short run", shortRun, {Vec2(0, 0), Vec2(6, 4)}},
      // A run of 12 points is long enough.
      {"long enough", {Vec2(0, 0), Vec2(4, 0), Vec2(8, 0), Vec2(8, 4), Vec2(8, 8)},
       {Vec2(0, 0), Vec2(8, 0), Vec2(8, 8)}},
  };
  for (const Case& c : cases) {
    std::vector<Vec2*> points, keys;
    for (const Vec2& p : c.points) points.push_back(new Vec2(p));
    // The output list starts with a stale entry, so a function that merely appends would return
    // one point too many.
    keys.push_back(new Vec2(99, 99));  // emptied first
    VoCanvas::computeBezierCurveKeyPoint(&points, &keys);
    std::vector<Vec2> got;
    for (Vec2* k : keys) got.push_back(*k);
    EXPECT_EQ(got.size(), c.keys.size()) << c.name;
    // EXPECT_EQ on the sizes does not stop the test, so the loop stays within the shorter list.
    for (size_t i = 0; i < std::min(got.size(), c.keys.size()); ++i) EXPECT_EQ(got[i], c.keys[i]) << c.name << " " << i;
    for (Vec2* p : points) delete p;
    // Both lists are deleted separately, which requires the key points to be allocations of their
    // own and not pointers taken from the input.
    for (Vec2* k : keys) delete k;
  }
}

// ----- auto-rotating pens on stroke textures -----

TEST_F(CanvasStrokeTest, AnAutoRotatingTapKeepsItsStampOnEveryRoute) {
  struct Case {
    const char* name;
    bool smoothing;
    bool doublePen;
  };
  const std::vector<Case> cases = {
      {"straight into the picture", false, false},
      {"smoothing", true, false},
      {"double pen", false, true},
  };
  for (const Case& c : cases) {
    VoCanvas* canvas = addCanvas(60, 60);
    VoPen* pen = c.doublePen ? VoPenDouble::create(dotFile().c_str(), 255, dotFile().c_str()) : dotPen(5);
    pen->setPenAutoRotate(true);
    // The second pen carries its own rotation flag, so it is set on both. The cast is valid
    // because the doublePen case created a VoPenDouble above.
    if (c.doublePen) static_cast<VoPenDouble*>(pen)->getSecondPen()->setPenAutoRotate(true);
    canvas->setPen(pen);
    canvas->setTouchDrawEnabled(true, false, c.smoothing);
    gfx.tap(1, Vec2(30, 30));
    Picture picture(canvas);
    EXPECT_GE(picture.litCount(), 3) << c.name;
    EXPECT_LE(picture.litCount(), 9) << c.name;
    scene->removeChild(canvas);
  }
}

// ----- drawing helpers -----

TEST_F(CanvasStrokeTest, SpritesAndVisitedNodesPaintIntoThePicture) {
  VoCanvas* canvas = addCanvas(60, 60);
  engine::Sprite* block = engine::Sprite::create(stampFile("block10", 10, 10, Color4B(0, 0, 255, 255)));
  ASSERT_NE(block, nullptr);
  canvas->drawSprite(block, Vec2(15, 15));
  EXPECT_EQ(block->getPosition(), Vec2(15, 15));
  Picture after(canvas);
  EXPECT_EQ(after.at(10, 10), Color4B(0, 0, 255, 255));
  EXPECT_EQ(after.at(19, 19), Color4B(0, 0, 255, 255));
  EXPECT_EQ(after.litCount(), 100);
  // Visited nodes reach the picture when the renderer renders.
  engine::Sprite* other = engine::Sprite::create(stampFile("block10", 10, 10, Color4B(0, 0, 255, 255)));
  other->setPosition(Vec2(45, 45));
  canvas->beginRenderVisit();
  canvas->getRender()->visitNode(other);
  canvas->endRenderVisit(true);
  // The visit has merely queued render commands; without this call the picture would be read
  // before the block is in it.
  engine::Renderer::getInstance()->render();
  EXPECT_EQ(Picture(canvas).at(45, 45), Color4B(0, 0, 255, 255));
}

TEST_F(CanvasStrokeTest, ClearsAndRandomCanvasColours) {
  VoCanvas* canvas = addCanvas(20, 20);
  canvas->clear(1.f, 0.f, 0.f, 1.f);
  EXPECT_EQ(Picture(canvas).at(5, 5), Color4B(255, 0, 0, 255));
  canvas->setRandomCanvasColorArray({Color3B(10, 20, 30), Color3B(40, 50, 60)});
  // The choice is random, so either colour is accepted in each round, and the test does not ask
  // for both to turn up.
  for (int i = 0; i < 6; ++i) {
    canvas->clearWithRandomColor();
    const Color4B c = Picture(canvas).at(3, 17);
    EXPECT_TRUE(c == Color4B(10, 20, 30, 255) || c == Color4B(40, 50, 60, 255)) << c;
  }
  canvas->setRandomCanvasColorArray({});
  canvas->clearWithRandomColor();
  // With an empty colour list the colour itself is left open; the canvas just has to come out
  // opaque.
  EXPECT_EQ(Picture(canvas).at(3, 17).a, 255);
  // Drawing with a clear first starts a fresh picture.
  VoPen* pen = dotPen(5);
  canvas->setPen(pen);
  canvas->beginDrawWithClear(0.f, 0.f, 0.f, 0.f);
  canvas->drawPoint(Vec2(10, 10));
  canvas->endDraw();
  // Four pixels are the single new dot, so the opaque fill from the clears before is gone.
  EXPECT_EQ(Picture(canvas).litCount(), 4);
  // Cleared at once, too, after queued drawing.
  VoCanvas::setUseRenderQueueMode(false);
  canvas->clear(0.f, 1.f, 0.f, 1.f);
  VoCanvas::setUseRenderQueueMode(true);
  EXPECT_EQ(Picture(canvas).at(10, 10), Color4B(0, 255, 0, 255));
}

TEST_F(CanvasStrokeTest, AScratchOffLayerIsErasedFromAnotherNodesTouches) {
  // The cleaning game's way: the dirt painted once, an eraser driven by its own listener with an
  // offset set before each call, and the rest measured from the picture.
  VoCanvas* canvas = addCanvas(40, 40, Vec2(80, 80));
  engine::Sprite* dirt = engine::Sprite::create(stampFile("dirt40", 40, 40, Color4B(120, 80, 40, 255)));
  dirt->setPosition(Vec2(20, 20));
  canvas->beginRenderVisit();
  canvas->getRender()->visitNode(dirt);
  canvas->endRenderVisit(false);
  engine::Renderer::getInstance()->render();
  VoPen* eraser = VoPen::create(stampFile("brush8", 8, 8).c_str());
  eraser->setPenEraserMode(true);
  eraser->setDrawStep(2);
  canvas->setPen(eraser);
  auto remaining = [&]() {
    engine::Image image;
    EXPECT_TRUE(canvas->readCanvasImage(&image));
    int n = 0;
    // Counts the pixels that still have some alpha: with four bytes per pixel, alpha is at index
    // 3, 7, 11 and so on. The untouched 40 by 40 picture gives 1600.
    for (size_t i = 3; i < image.getDataLen(); i += 4) n += image.getData()[i] > 0 ? 1 : 0;
    return n;
  };
  EXPECT_EQ(remaining(), 1600);
  // The scene's own listener drives the stroke; the sponge is held 10 points left of the finger.
  auto* listener = engine::EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [&](engine::Touch* t, engine::Event*) {
    canvas->setTouchDrawOffset(Vec2(-10, 0), false);
    // Touch drawing is not switched on for this canvas; the scene's listener calls the do methods
    // itself, and the offset must be in place before the touch is turned into a canvas point.
    canvas->doTouchBegan(t);
    return true;
  };
  listener->onTouchMoved = [&](engine::Touch* t, engine::Event*) {
    canvas->setTouchDrawOffset(Vec2(-10, 0), false);
    canvas->doTouchMoved(t);
  };
  listener->onTouchEnded = [&](engine::Touch* t, engine::Event*) { canvas->doTouchEnded(t); };
  engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
  finger({Vec2(94, 100), Vec2(110, 100), Vec2(126, 100)});
  // Canvas x 4 .. 36 wiped along y = 20, 8 points high.
  const int left = remaining();
  // The finger's 94 to 126 less the offset of 10 is canvas x 4 to 36, and the 8 wide brush reaches
  // 4 further on both sides: about 40 * 8 = 320 pixels go and 1280 stay. The limits 1264 and 1360
  // leave room for the rounding of the brush edges.
  EXPECT_LT(left, 1600 - 8 * 30);
  EXPECT_GT(left, 1600 - 8 * 42);
  Picture picture(canvas);
  EXPECT_EQ(picture.at(20, 20).a, 0);
  // The wiped band runs from about y = 16 to 24, so at y = 30 the dirt must keep its full colour.
  EXPECT_EQ(picture.at(20, 30), Color4B(120, 80, 40, 255));
}

}  // namespace
}  // namespace canvas_test
