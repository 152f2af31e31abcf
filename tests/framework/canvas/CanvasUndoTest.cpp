/*
 * Checks how a VoCanvas keeps its picture through undo, resizing, cloning, pen changes and stroke
 * passes, by drawing with the 2 x 2 dot and counting or probing the pixels it lights. The undo
 * tests draw with touch strokes: the canvas pushes its picture before a stroke goes into it and
 * reports the push through a callback, whose codes gather in the fixture. The later tests mostly
 * call the draw methods directly. Results are read through Picture, which renders the queued
 * drawing before copying the pixels, so a copy taken between strokes stays as it was while drawing
 * goes on.
 */
#include <string>

#include "engine/platform/Log.h"
#include "engine/renderer/Image.h"
#include "tests/framework/canvas/CanvasTestSupport.h"

namespace canvas_test {
namespace {

// Starts each test with an empty code list, since gtest builds a new fixture per test.
class CanvasUndoTest : public CanvasTest {
 public:
  // The canvas sits at the scene origin and design space equals frame pixels, so touch points are
  // also canvas points. The callback is set after undo is switched on, so the codes cover what
  // happens from the first stroke on.
  VoCanvas* undoCanvas(long depth) {
    VoCanvas* canvas = addCanvas(100, 100);
    canvas->setPen(dotPen(5));
    canvas->setTouchDrawEnabled(true);
    canvas->setEnableUndo(true, depth);
    canvas->setOnUndoChanged([this](VoCanvas*, CanvasUndoType type) { codes.push_back(type); });
    return canvas;
  }
  // Stroke k is a line along y = 10 k.
  void strokeNumber(int k) { finger({Vec2(10, 10.f * k), Vec2(60, 10.f * k)}); }

  // Undo events in order of arrival, as plain numbers: 1 for a push, 2 for an undo, 3 for a push
  // that had to drop the oldest image, 0 for a clear that reports itself.
  std::vector<int> codes;
};

TEST_F(CanvasUndoTest, AFullStackDropsItsOldestAndUndoWalksBackStrokeByStroke) {
  VoCanvas* canvas = undoCanvas(3);
  std::vector<Picture> after;
  // after[k - 1] holds the picture as it was once stroke k was finished.
  for (int k = 1; k <= 4; ++k) {
    strokeNumber(k);
    after.emplace_back(canvas);
  }
  // The pushes hold the pictures before strokes 1 to 4. At depth 3 the fourth drops the blank one,
  // leaving those after strokes 1, 2 and 3.
  EXPECT_EQ(codes, (std::vector<int>{1, 1, 1, 3}));
  EXPECT_EQ(canvas->getUndoSize(), 3);
  EXPECT_TRUE(canvas->isUndoAble());
  codes.clear();
  for (int k = 3; k >= 1; --k) {
    ASSERT_TRUE(canvas->undo());
    EXPECT_TRUE(Picture(canvas) == after[size_t(k) - 1]) << "back to after stroke " << k;
  }
  EXPECT_EQ(codes, (std::vector<int>{2, 2, 2}));
  // The state before the first stroke was dropped: nothing more to undo.
  EXPECT_FALSE(canvas->isUndoAble());
  // An undo on an empty stack returns false, fires no callback and leaves the picture alone.
  EXPECT_FALSE(canvas->undo());
  EXPECT_TRUE(Picture(canvas) == after[0]);
  EXPECT_EQ(codes.size(), 3u);
  // Drawing goes on into the restored picture.
  strokeNumber(8);
  EXPECT_TRUE(Picture(canvas).lit(30, 80));
  EXPECT_TRUE(Picture(canvas).lit(30, 10));
  EXPECT_FALSE(Picture(canvas).lit(30, 20));
}

TEST_F(CanvasUndoTest, UndoLogsWhatItDoes) {
  std::vector<std::string> lines;
  // The sink writes into a local vector by reference, so it has to be removed before this test
  // returns.
  engine::setLogSink([&](const engine::LogLine& line) {
    if (line.tag == "VoUtils" && line.priority == engine::LogPriority::DEBUG) lines.push_back(line.text);
  });
  VoCanvas* canvas = undoCanvas(1);
  strokeNumber(1);
  strokeNumber(2);
  canvas->undo();
  engine::setLogSink(nullptr);
  // At depth 1 the second stroke first empties the stack (size 0) and then pushes, bringing it
  // back to 1.
  const std::vector<std::string> expected = {"pushUndo: push undo: 1", "pushUndo: pop first: 0",
                                             "pushUndo: push undo: 1", "undo: undo: 1"};
  std::vector<std::string> undoLines;
  for (const std::string& line : lines)
    if (line.rfind("pushUndo", 0) == 0 || line.rfind("undo", 0) == 0) undoLines.push_back(line);
  EXPECT_EQ(undoLines, expected);
}

TEST_F(CanvasUndoTest, SwitchingUndoOnAndOff) {
  VoCanvas* canvas = undoCanvas(4);
  strokeNumber(1);
  strokeNumber(2);
  EXPECT_EQ(canvas->getUndoSize(), 2);
  // On again without a list: the stack is emptied silently, the new depth kept.
  canvas->setEnableUndo(true, 2);
  EXPECT_EQ(canvas->getUndoSize(), 0);
  EXPECT_EQ(canvas->getUndoDepth(), 2);
  EXPECT_EQ(codes, (std::vector<int>{1, 1}));
  strokeNumber(3);
  // The flag decides whether the callback hears of it: false empties the stack without a code,
  // true adds a 0.
  canvas->clearUndo(false);
  EXPECT_EQ(codes, (std::vector<int>{1, 1, 1}));
  strokeNumber(4);
  canvas->clearUndo(true);
  EXPECT_EQ(codes, (std::vector<int>{1, 1, 1, 1, 0}));
  EXPECT_TRUE(canvas->isEnableUndo());
  // Off: no stack, no pushes, the depth unchanged.
  canvas->setEnableUndo(false, 9);
  EXPECT_FALSE(canvas->isEnableUndo());
  EXPECT_EQ(canvas->getUndoDepth(), 2);
  strokeNumber(5);
  EXPECT_EQ(canvas->getUndoSize(), 0);
  EXPECT_FALSE(canvas->undo());
  // With undo off even a reporting clear stays silent, so the count remains 5.
  canvas->clearUndo(true);
  EXPECT_EQ(codes.size(), 5u);
  // An adopted list becomes the stack, images included.
  auto* list = new std::vector<engine::Image*>();
  // Picture releases the image it gets from this call; here the reference is kept and goes to the
  // canvas with the list.
  list->push_back(canvas->getCanvasImageNew());
  canvas->setEnableUndo(true, 3, list);
  EXPECT_EQ(canvas->getUndoSize(), 1);
  // Besides dropping the images this switches undo off, again without an event.
  canvas->releaseUndoTextures();
  EXPECT_FALSE(canvas->isEnableUndo());
  EXPECT_EQ(codes.size(), 5u);
}

// With depth 0 a stroke neither stores an image nor fires the callback, yet it is still drawn.
TEST_F(CanvasUndoTest, ADepthBelowOneKeepsNoImage) {
  VoCanvas* canvas = undoCanvas(0);
  strokeNumber(1);
  EXPECT_EQ(canvas->getUndoSize(), 0);
  EXPECT_TRUE(codes.empty());
  EXPECT_TRUE(Picture(canvas).lit(30, 10));
}

TEST_F(CanvasUndoTest, AnImageKeptBeforeAResizeComesBackCentredInTheNewSize) {
  VoCanvas* canvas = undoCanvas(3);
  strokeNumber(5);  // along y = 50 from x = 10 to 60
  strokeNumber(9);  // pushes the picture with stroke 5 only
  canvas->setCanvasSize(140, 120);
  // Undo keeps the current size instead of returning to 100 x 100. The old image is centred: (140
  // - 100) / 2 = 20 and (120 - 100) / 2 = 10, so stroke 5 now runs along y = 60 from x = 30 to 80.
  ASSERT_TRUE(canvas->undo());
  Picture picture(canvas);
  EXPECT_EQ(picture.width(), 140);
  EXPECT_EQ(picture.height(), 120);
  EXPECT_EQ(canvas->getRender()->getContentSize(), engine::Size(140, 120));
  // Moved by (20, 10), stroke 9 gone.
  EXPECT_TRUE(picture.lit(30, 60));
  EXPECT_TRUE(picture.lit(80, 60));
  EXPECT_FALSE(picture.lit(30, 100));
}

// ----- size -----

TEST_F(CanvasUndoTest, ResizingKeepsThePictureUprightAndCentred) {
  VoCanvas* canvas = addCanvas(100, 60);
  canvas->setPen(dotPen(5));
  // An upright mark: a bar along the bottom and a dot at the top left.
  stroke(canvas, {Vec2(10, 10), Vec2(90, 10)});
  // A single point gives just one dot, as stroke() has no segment to add.
  stroke(canvas, {Vec2(10, 50)});
  engine::RenderTexture* before = canvas->getRender();
  canvas->setCanvasSize(100, 60);
  EXPECT_EQ(canvas->getRender(), before);  // the same size changes nothing
  canvas->setCanvasSize(140, 100);
  EXPECT_NE(canvas->getRender(), before);
  EXPECT_EQ(canvas->getCanvasSize(), engine::Size(140, 100));
  EXPECT_EQ(canvas->getContentSize(), engine::Size(140, 100));
  Picture bigger(canvas);
  ASSERT_EQ(bigger.width(), 140);
  EXPECT_TRUE(bigger.lit(30, 30));   // the bar, moved by (20, 20)
  EXPECT_TRUE(bigger.lit(110, 30));
  EXPECT_TRUE(bigger.lit(30, 70));   // the dot stays at the top
  EXPECT_FALSE(bigger.lit(30, 10));
  // The bar from x = 10 to 90 at step 5 has 17 stamps of 4 pixels that do not overlap; the dot
  // adds 4 more.
  EXPECT_EQ(bigger.litCount(), 17 * 4 + 4);
  // Shrinking crops around the centre.
  canvas->setCanvasSize(60, 60);
  // Going from 140 x 100 to 60 x 60 cuts 40 columns from each side and 20 rows from top and
  // bottom. The bar falls from y = 30 to 10 and spans the full width, while the dot lands at x =
  // -10 and is lost.
  Picture smaller(canvas);
  EXPECT_TRUE(smaller.lit(0, 10));
  EXPECT_TRUE(smaller.lit(59, 10));
  EXPECT_FALSE(smaller.lit(30, 50));
  // The stroke texture follows the size.
  EXPECT_EQ(canvas->getTempRender()->getContentSize(), engine::Size(60, 60));
}

TEST_F(CanvasUndoTest, TheCanvasShowsItsPictureOnScreen) {
  VoCanvas* canvas = addCanvas(60, 60, Vec2(70, 30));
  VoPen* pen = dotPen(5);
  pen->setPenColor(Color3B(0, 0, 255));
  canvas->setPen(pen);
  stroke(canvas, {Vec2(10, 50)});
  gfx.step();
  // The dot at (10, 50) on a canvas placed at (70, 30) covers frame pixels 79 and 80 both ways;
  // 79.5 is the centre of pixel 79.
  EXPECT_EQ(gfx.pixelAtDesign(Vec2(79.5f, 79.5f)), Color4B(0, 0, 255, 255));
  EXPECT_EQ(gfx.pixelAtDesign(Vec2(79.5f, 39.5f)), Color4B(0, 0, 0, 255));
  EXPECT_EQ(canvas->getCanvasSprite(), canvas->getRender()->getSprite());
}

// ----- copies -----

TEST_F(CanvasUndoTest, AClonedCanvasCarriesThePictureAndTheSettings) {
  VoCanvas* canvas = addCanvas(80, 60);
  VoPen* pen = dotPen(5);
  pen->setPenColor(Color3B(255, 0, 0));
  canvas->setPen(pen);
  stroke(canvas, {Vec2(10, 10), Vec2(70, 10)});
  stroke(canvas, {Vec2(10, 50)});
  canvas->setTouchDrawEnabled(true, true, true, false);
  canvas->setTouchDrawOffset(Vec2(3, 4), false);
  canvas->setTouchDrawFlipY(true);
  canvas->setTouchDrawOutside(true);
  canvas->setCustomizeTouchRect(engine::Rect(5, 5, 20, 20));
  canvas->setEnableUndo(true, 6);
  // Pushed before the callback is set, so undoEvents starts at 0 while the source holds an image
  // that the copy must not inherit.
  canvas->pushUndo();
  int undoEvents = 0;
  canvas->setOnUndoChanged([&](VoCanvas*, CanvasUndoType) { ++undoEvents; });
  auto* copy = static_cast<VoCanvas*>(canvas->clone(true, false)->nodeInstance());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getCanvasSize(), engine::Size(80, 60));
  EXPECT_TRUE(Picture(copy) == Picture(canvas));
  ASSERT_NE(copy->getPen(), nullptr);
  EXPECT_NE(copy->getPen(), pen);
  EXPECT_EQ(copy->getPen()->getPenColor(), Color3B(255, 0, 0));
  EXPECT_TRUE(copy->isTouchDrawEnabled());
  EXPECT_TRUE(copy->isTouchDrawPreviewOnly());
  EXPECT_TRUE(copy->isTouchDrawSmoothing());
  EXPECT_FALSE(copy->isTouchDrawPointsOnly());
  EXPECT_EQ(copy->getTouchDrawOffset(), Vec2(3, 4));
  EXPECT_TRUE(copy->isTouchDrawOffsetInNodeSpace());
  EXPECT_TRUE(copy->isTouchDrawFlipY());
  EXPECT_TRUE(copy->isTouchDrawOutside());
  EXPECT_EQ(copy->getTouchDrawRect(), engine::Rect(5, 5, 20, 20));
  EXPECT_TRUE(copy->isEnableUndo());
  EXPECT_EQ(copy->getUndoDepth(), 6);
  EXPECT_EQ(copy->getUndoSize(), 0);
  copy->pushUndo();
  // The copied callback refers to the same local counter, so a push on the copy is counted here.
  EXPECT_EQ(undoEvents, 1);
  // Without events the callbacks stay behind.
  auto* bare = static_cast<VoCanvas*>(canvas->clone(false, false)->nodeInstance());
  bare->pushUndo();
  EXPECT_EQ(undoEvents, 1);
}

TEST_F(CanvasUndoTest, CloningIntoAnotherCanvasReplacesItsPictureAndPen) {
  VoCanvas* source = addCanvas(60, 60);
  source->setPen(dotPen(5));
  stroke(source, {Vec2(10, 50)});
  VoCanvas* target = addCanvas(80, 80);
  // Filling the target with opaque green lights all its pixels, so a count of 4 afterwards shows
  // the old picture was replaced and not drawn over.
  target->clear(0.f, 1.f, 0.f, 1.f);
  source->cloneTo(target);
  Picture picture(target);
  EXPECT_TRUE(picture.lit(20, 60));  // centred in the larger canvas, upright
  EXPECT_EQ(picture.litCount(), 4);
  ASSERT_NE(target->getPen(), nullptr);
  // No pen to give: the target's pen goes.
  VoCanvas* empty = addCanvas(10, 10);
  empty->cloneTo(target);
  EXPECT_EQ(target->getPen(), nullptr);
}

// ----- pens and passes -----

TEST_F(CanvasUndoTest, ChangingThePenRemovesTheOldOne) {
  VoCanvas* canvas = addCanvas(40, 40);
  VoPen* first = dotPen(5);
  VoPen* second = dotPen(5);
  canvas->setPen(first);
  EXPECT_EQ(first->getParent(), canvas);
  EXPECT_EQ(first->getLocalZOrder(), 100);
  canvas->setPen(first);
  EXPECT_EQ(first->getParent(), canvas);
  // Both pens get an extra reference, because a pen taken off the canvas could otherwise be
  // destroyed before its parent is checked.
  second->retain();
  first->retain();
  canvas->setPen(second);
  EXPECT_EQ(first->getParent(), nullptr);
  EXPECT_EQ(canvas->getPen(), second);
  canvas->setPen(nullptr);
  EXPECT_EQ(second->getParent(), nullptr);
  first->release();
  second->release();
  // Without a pen the passes and strokes do nothing.
  canvas->beginDraw();
  canvas->drawPoint(Vec2(10, 10));
  canvas->endDraw();
  canvas->beginContinuousLine(true);
  canvas->endContinuousLine(true);
  EXPECT_EQ(Picture(canvas).litCount(), 0);
}

TEST_F(CanvasUndoTest, AStrokeBegunByCodeOnAPreviewCanvasIsDrawnApartAndKept) {
  VoCanvas* canvas = addCanvas(60, 60);
  canvas->setPen(dotPen(5));
  canvas->setTouchDrawEnabled(true, true);
  canvas->beginContinuousLine(false);
  EXPECT_TRUE(canvas->getTempRender()->isVisible());
  canvas->beginDraw();
  canvas->drawLine(Vec2(10, 30), Vec2(50, 30));
  canvas->endDraw();
  // The unfinished stroke is in the temporary texture, so the canvas picture is still blank.
  // Ending the line moves it over: x = 10 to 50 at step 5 makes 9 stamps of 4 pixels.
  EXPECT_EQ(Picture(canvas).litCount(), 0);
  canvas->endContinuousLine(false);
  EXPECT_FALSE(canvas->getTempRender()->isVisible());
  EXPECT_EQ(Picture(canvas).litCount(), 9 * 4);
}

// A zero size yields a canvas without a render texture; drawing, pushing and reading must cope
// with that. Giving it a size later creates the texture.
TEST_F(CanvasUndoTest, ACanvasWithoutASizeHasNothingToDrawOn) {
  VoCanvas* canvas = VoCanvas::create(0.f, 0.f);
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->getRender(), nullptr);
  canvas->setPen(dotPen(5));
  canvas->setEnableUndo(true, 2);
  canvas->beginDraw();
  canvas->drawPoint(Vec2(1, 1));
  canvas->endDraw();
  canvas->pushUndo();
  EXPECT_EQ(canvas->getUndoSize(), 0);
  EXPECT_EQ(canvas->getCanvasImageNew(), nullptr);
  engine::Image image;
  EXPECT_FALSE(canvas->readCanvasImage(&image));
  canvas->setCanvasSize(20, 20);
  ASSERT_NE(canvas->getRender(), nullptr);
}

}  // namespace
}  // namespace canvas_test
