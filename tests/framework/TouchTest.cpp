/*
 * Drives touch nodes with simulated fingers and checks which callbacks are raised, in what order,
 * and how the node moves, scales, turns or changes its look. The typical test adds a VoLayer, lets
 * its callbacks write labels such as "a:click" into the fixture's journal, sends begin, move and
 * end through the harness, and compares the journal with the expected list. Time is advanced by
 * hand, because quick taps count as double clicks, and an early end is reported after a harness
 * step. The touch being handled is claimed in the static VoBase::globalMovingTouchId, shared by
 * the nodes and -1 when free.
 */
#include <cmath>

#include "engine/core/EventDispatcher.h"
#include "engine/core/TouchInput.h"
#include "framework/VoBase.h"
#include "framework/VoLayer.h"
#include "framework/VoTouchEvent.h"
#include "tests/framework/FrameworkTestSupport.h"

namespace framework_test {
namespace {

using Journal = std::vector<std::string>;

// ----- taps -----

struct TapCase {
  // Offset from the touch-down point (150, 150), used for both the move and the release.
  Vec2 move;
  bool click;
};

// The limit holds for x and y separately and excludes 15 itself: (14.9, 14.9) lies about 21 points
// away and still clicks, while (15, 0) does not. "a:ended" comes in both outcomes, so a missing
// click is no sign of a lost release.
TEST_F(FrameworkTest, TapStaysWithinFifteenPointsOnEachAxis) {
  const TapCase cases[] = {
      {{14.9f, 14.9f}, true}, {{-14.9f, -14.9f}, true}, {{15.f, 0.f}, false},
      {{0.f, 15.f}, false},   {{0.f, -15.f}, false},    {{0.f, 0.f}, true},
  };
  VoLayer* layer = addLayer();
  journalAll(layer, "a");
  const Vec2 start(150, 150);
  for (const TapCase& c : cases) {
    journal.clear();
    harness.touchBegin(0, start);
    harness.touchMove(0, start + c.move);
    harness.touchEnd(0, start + c.move);
    // A second is far longer than the double click window, so the tap of one case cannot pair with
    // the tap of the next.
    advanceMs(1000);
    const Journal expected = c.click ? Journal{"a:click", "a:ended"} : Journal{"a:ended"};
    EXPECT_EQ(journal, expected) << "move " << c.move.x << "," << c.move.y;
  }
}

// The window is inclusive: a gap of 250 ms gives a double click, 251 ms gives a plain click. A
// double click takes the place of the second click instead of following it, which is why the first
// journal holds three entries for three taps.
TEST_F(FrameworkTest, DoubleClickWithinTheDoubleClickSpeed) {
  VoLayer* layer = addLayer();
  layer->setOnClick([this](engine::Node*, VoTouchEvent*) { journal.push_back("click"); });
  layer->setOnDoubleClick([this](engine::Node*, VoTouchEvent*) { journal.push_back("double"); });
  auto tap = [this] {
    harness.touchBegin(0, Vec2(150, 150));
    harness.touchEnd(0, Vec2(150, 150));
  };
  tap();
  advanceMs(250);
  tap();
  advanceMs(250);
  tap();  // every click's time counts, so a third quick tap is another double click
  EXPECT_EQ(journal, (Journal{"click", "double", "double"}));

  journal.clear();
  // Without this long gap the next tap would still pair with the third tap above.
  advanceMs(5000);
  tap();
  advanceMs(251);
  tap();
  EXPECT_EQ(journal, (Journal{"click", "click"}));
}

// The first tap writes nothing, since no click callback is set, but its time must still be
// remembered for the second tap to count as double. Taking the callback away again leaves the node
// with no reason to be clickable.
TEST_F(FrameworkTest, OnlyADoubleClickCallbackStillMakesTheNodeClickAble) {
  VoLayer* layer = addLayer();
  layer->setOnDoubleClick([this](engine::Node*, VoTouchEvent*) { journal.push_back("double"); });
  EXPECT_TRUE(layer->isClickAble());
  harness.touchBegin(0, Vec2(150, 150));
  harness.touchEnd(0, Vec2(150, 150));
  advanceMs(100);
  harness.touchBegin(0, Vec2(150, 150));
  harness.touchEnd(0, Vec2(150, 150));
  EXPECT_EQ(journal, (Journal{"double"}));
  layer->setOnDoubleClick(nullptr);
  EXPECT_FALSE(layer->isClickAble());
}

// With both kinds of callback set, a release takes one of two routes: click for a tap, moveEnded
// after a real move. Here the finger travels 30 points to the right, twice the tap limit of 15, so
// the second touch takes the move route.
TEST_F(FrameworkTest, ClickRaisesNoMoveEndedAndMovesRaiseNoClick) {
  VoLayer* layer = addLayer();
  journalDrag(layer, "a");
  layer->setOnClick([this](engine::Node*, VoTouchEvent*) { journal.push_back("a:click"); });
  harness.touchBegin(0, Vec2(150, 150));
  harness.touchEnd(0, Vec2(150, 150));
  EXPECT_EQ(journal, (Journal{"a:click", "a:ended"}));

  journal.clear();
  harness.touchBegin(0, Vec2(150, 150));
  harness.touchMove(0, Vec2(180, 150));
  harness.touchEnd(0, Vec2(180, 150));
  EXPECT_EQ(journal, (Journal{"a:moving", "a:moveEnded", "a:ended"}));
}

// With no click callback on the node, the same motionless touch as in the test above ends in
// moveEnded instead of a click.
TEST_F(FrameworkTest, MoveAbleNodeReleasedWithoutMovingRaisesMoveEnded) {
  VoLayer* layer = addLayer();
  journalDrag(layer, "a");
  harness.touchBegin(0, Vec2(150, 150));
  harness.touchEnd(0, Vec2(150, 150));
  EXPECT_EQ(journal, (Journal{"a:moveEnded", "a:ended"}));
}

// The finger moves 2 points, well within the 15 point tap limit, so it would count as a click if
// the moving callback did not veto it through the event. The veto has to last until the release,
// where moveEnded then takes the place of the click.
TEST_F(FrameworkTest, SetIsClickFalseDuringAMoveSuppressesTheClick) {
  VoLayer* layer = addLayer();
  journalDrag(layer, "a");
  layer->setOnClick([this](engine::Node*, VoTouchEvent*) { journal.push_back("a:click"); });
  // With both axes locked the node stays put, yet the moving callback is still raised, and it is
  // where the veto is given.
  layer->setHorizontalMove(false);
  layer->setVerticalMove(false);
  layer->setOnMoving([this](engine::Node*, VoTouchEvent* e) {
    journal.push_back("a:moving");
    e->setIsClick(false);
  });
  harness.touchBegin(0, Vec2(150, 150));
  harness.touchMove(0, Vec2(152, 150));
  harness.touchEnd(0, Vec2(152, 150));
  EXPECT_EQ(journal, (Journal{"a:moving", "a:moveEnded", "a:ended"}));
}

// The enabled state is read again at the release: a touch already accepted still gets its ended
// callback, so that cleanup tied to it can run, but neither click nor moveEnded. A touch that
// begins after the node was disabled is not taken at all.
TEST_F(FrameworkTest, DisabledDuringTheTouchRaisesOnlyTouchEnded) {
  VoLayer* layer = addLayer();
  journalAll(layer, "a");
  layer->setOnMoveEnded([this](engine::Node*, VoTouchEvent*) { journal.push_back("a:moveEnded"); });
  harness.touchBegin(0, Vec2(150, 150));
  layer->setEnabled(false);
  harness.touchEnd(0, Vec2(150, 150));
  EXPECT_EQ(journal, (Journal{"a:ended"}));
  journal.clear();
  harness.touchBegin(0, Vec2(150, 150));
  harness.touchEnd(0, Vec2(150, 150));
  EXPECT_TRUE(journal.empty()) << "a disabled node takes no touch";
}

// The rectangles are in the node's own space, and the layer sits at (100, 100). World (110, 110)
// is thus (10, 10), inside the 50 by 50 hole; (180, 180) is (80, 80), past the hole but inside the
// 100 by 100 rectangle; (250, 250) is (150, 150), outside it.
TEST_F(FrameworkTest, HitTestUsesContentRectCustomRectAndHole) {
  VoLayer* layer = addLayer();
  journalAll(layer, "a");
  auto tapAt = [this](const Vec2& p) {
    journal.clear();
    harness.touchBegin(0, p);
    harness.touchEnd(0, p);
    advanceMs(1000);
    // A non-empty journal means that the node took the touch, whichever callbacks were raised.
    return !journal.empty();
  };
  EXPECT_TRUE(tapAt(Vec2(100, 100)));  // edges count as inside
  EXPECT_FALSE(tapAt(Vec2(99, 150)));
  layer->setCustomizeHollowTouchRect(engine::Rect(0, 0, 50, 50));
  EXPECT_TRUE(tapAt(Vec2(110, 110))) << "no hole without a custom rectangle";
  layer->setCustomizeTouchRect(engine::Rect(0, 0, 100, 100), true);
  EXPECT_FALSE(tapAt(Vec2(110, 110))) << "inside the hole";
  EXPECT_TRUE(tapAt(Vec2(180, 180)));
  EXPECT_FALSE(tapAt(Vec2(250, 250))) << "outside the custom rectangle";
  layer->cancelCustomizeTouchRect();
  EXPECT_TRUE(tapAt(Vec2(250, 250)));
}

// The layer itself stays visible throughout; hiding its parent is enough to stop its touches. The
// permission is given on the layer, not on the hidden parent.
TEST_F(FrameworkTest, InvisibleAncestorBlocksTouchesUnlessAllowed) {
  VoLayer* parent = addLayer(Vec2(0, 0));
  parent->setContentSize(engine::Size(1000, 700));
  VoLayer* layer = addLayer(Vec2(100, 100), parent);
  journalAll(layer, "a");
  parent->setVisible(false);
  harness.touchBegin(0, Vec2(150, 150));
  harness.touchEnd(0, Vec2(150, 150));
  EXPECT_TRUE(journal.empty());
  layer->setInvisibleTouchAble(true);
  harness.touchBegin(0, Vec2(150, 150));
  harness.touchEnd(0, Vec2(150, 150));
  EXPECT_EQ(journal, (Journal{"a:click", "a:ended"}));
}

// ----- drags -----

struct DragCase {
  const char* name;
  // Relative moves add each step of the finger to the current position; absolute ones add the
  // whole way since touch-down to the start position. With no clamp or refusal in between, both
  // end at the same place.
  bool relative;
  bool horizontal;
  bool vertical;
  // Bounds for the node's position, not for the finger. The default rectangle leaves the position
  // free.
  engine::Rect clamp;
  Vec2 expected;
};

// The finger travels (30, 80) in all, so an unhindered layer ends at (130, 180). A locked axis
// keeps its 100. The clamp rectangle (100, 100, 0, 50) has no width, which pins x to 100 and caps
// y at 150; the box caps x at 120 and lets y = 180 through.
TEST_F(FrameworkTest, DragsFollowTheFingerWithinTheMovableRectangle) {
  // The layer starts at (100, 100); the finger goes from (150, 150) to (180, 230) in two steps.
  const DragCase cases[] = {
      {"relative", true, true, true, engine::Rect(), Vec2(130, 180)},
      {"absolute", false, true, true, engine::Rect(), Vec2(130, 180)},
      {"vertical only", false, false, true, engine::Rect(), Vec2(100, 180)},
      {"horizontal only", true, true, false, engine::Rect(), Vec2(130, 100)},
      {"clamped to a line", true, true, true, engine::Rect(100, 100, 0, 50), Vec2(100, 150)},
      {"clamped in a box", false, true, true, engine::Rect(0, 0, 120, 500), Vec2(120, 180)},
  };
  for (const DragCase& c : cases) {
    VoLayer* layer = addLayer();
    layer->setOnMoving([](engine::Node*, VoTouchEvent*) {});
    layer->setRelativeMove(c.relative);
    layer->setHorizontalMove(c.horizontal);
    layer->setVerticalMove(c.vertical);
    layer->setMoveAbleRect(c.clamp);
    harness.touchBegin(0, Vec2(150, 150));
    harness.touchMove(0, Vec2(160, 190));
    harness.touchMove(0, Vec2(180, 230));
    harness.touchEnd(0, Vec2(180, 230));
    EXPECT_EQ(layer->getPosition(), c.expected) << c.name;
    // The next case starts its drag at the same point, so the used layer must not lie there any
    // more.
    layer->removeFromParent();
  }
}

// The callback gets the proposed position in e->point before the node is moved. Returning false
// drops the proposal and the moving callback with it; a changed point is applied in place of the
// proposed one, and moving then reports that value.
TEST_F(FrameworkTest, WillMoveToMayRefuseOrRewriteTheProposedPosition) {
  VoLayer* layer = addLayer();
  int step = 0;
  std::vector<Vec2> seen;
  layer->setOnWillMoveTo([&step](engine::Node*, VoTouchEvent* e) {
    ++step;
    if (step == 1) return false;  // refused: the node stays
    if (step == 2) e->point = Vec2(0, 0);
    return true;
  });
  layer->setOnMoving([&seen](engine::Node*, VoTouchEvent* e) { seen.push_back(e->point); });
  layer->setRelativeMove(false);
  harness.touchBegin(0, Vec2(150, 150));
  harness.touchMove(0, Vec2(170, 150));
  EXPECT_EQ(layer->getPosition(), Vec2(100, 100));
  EXPECT_TRUE(seen.empty()) << "no moving after a refusal";
  harness.touchMove(0, Vec2(180, 150));
  EXPECT_EQ(layer->getPosition(), Vec2(0, 0));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], Vec2(0, 0)) << "moving sees the rewritten position";
  // Absolute: the next proposal starts again from the start position.
  harness.touchMove(0, Vec2(190, 150));
  // The finger is 40 right of touch-down, so x is 100 + 40 = 140. Neither the refusal nor the
  // rewrite to (0, 0) shifts the base that absolute moves count from.
  EXPECT_EQ(layer->getPosition(), Vec2(140, 100));
  harness.touchEnd(0, Vec2(190, 150));
}

// The finger goes (150, 150), (150, 210), (200, 150). The total delta compares the last point with
// the first, the maximum keeps the largest distance reached on each axis, and the delta from last
// covers the final step, hence three different y values: 0, 60 and -60.
TEST_F(FrameworkTest, EventDeltasAndTurnPoint) {
  VoLayer* layer = addLayer();
  VoTouchEvent last;
  layer->setHorizontalMove(false);
  layer->setVerticalMove(false);
  // The event is copied out, so that its values can be checked after the callback has returned.
  layer->setOnMoving([&last](engine::Node*, VoTouchEvent* e) { last = *e; });
  harness.touchBegin(0, Vec2(150, 150));
  harness.touchMove(0, Vec2(150, 210));  // 60 up
  harness.touchMove(0, Vec2(200, 150));  // back down and 50 right: a turn at (150, 210)
  EXPECT_EQ(last.deltaInWorld, Vec2(50, 0));
  EXPECT_EQ(last.maxDeltaInWorld, Vec2(50, 60));
  EXPECT_EQ(last.deltaFromLast, Vec2(50, -60));
  // The record is built before the turn is noted: it still measures from the start.
  EXPECT_EQ(last.deltaFromTurn, Vec2(50, 0));
  EXPECT_EQ(last.point, Vec2(200, 150)) << "the parent (the scene) sees the world point";
  // The finger went 60 up and came back: no sideways swipe for the rest of this touch.
  EXPECT_FALSE(last.isDragOutRight(20, 50, 10));
  harness.touchEnd(0, Vec2(200, 150));
}

struct DragOutCase {
  Vec2 delta;
  // Largest distance from the start on each axis, without sign: a delta of -30 goes with a maximum
  // of 30.
  Vec2 max;
  bool left, right, up, down, any;
};

// The swipe checks need no node and no finger: an event with these two deltas filled in is enough.
// The third case differs from the second in nothing but its maximum, so a finger that strayed far
// across and came back is refused although its final delta looks like a clean swipe.
TEST(VoTouchEventTest, DragOutNeedsDistanceAlongTheAxisAndLittleAcrossIt) {
  const DragOutCase cases[] = {
      {{-30, 0}, {30, 0}, true, false, false, false, true},   // exactly along x: ratio infinite
      {{30, 5}, {30, 5}, false, true, false, false, true},
      {{30, 5}, {30, 60}, false, false, false, false, false},  // wandered 60 across
      {{0, 0}, {0, 0}, false, false, false, false, false},
      {{0, 40}, {0, 40}, false, false, true, false, true},
      {{2, -40}, {2, 40}, false, false, false, true, true},
      {{10, 0}, {10, 0}, false, false, false, false, false},   // not more than the distance
      {{-12, 40}, {12, 40}, false, false, true, false, true},  // too steep for a sideways swipe
  };
  for (const DragOutCase& c : cases) {
    VoTouchEvent e;
    e.deltaInWorld = c.delta;
    e.maxDeltaInWorld = c.max;
    EXPECT_EQ(e.isDragOutLeft(20, 50, 10), c.left) << c.delta.x << "," << c.delta.y;
    EXPECT_EQ(e.isDragOutRight(20, 50, 10), c.right) << c.delta.x << "," << c.delta.y;
    EXPECT_EQ(e.isDragOutUp(30, 50, 10), c.up) << c.delta.x << "," << c.delta.y;
    EXPECT_EQ(e.isDragOutDown(30, 50, 10), c.down) << c.delta.x << "," << c.delta.y;
    EXPECT_EQ(e.isDragOut(30, 50, 10), c.any) << c.delta.x << "," << c.delta.y;
  }
}

// ----- one node at a time -----

// A first finger held on node a, a second finger tapping node b, then the first lifting.
TEST_F(FrameworkTest, ASecondFingerReachesAnotherNodeOnlyWhenTheFirstClaimedNone) {
  struct Case {
    const char* name;
    bool bTakesOtherFingers;  // b leaves the one-node-at-a-time rule
    bool aRefusesTheTouch;    // a's touch-able callback says no
    // Journal while the first finger is still down; atTheEnd holds the same entries plus whatever
    // the first finger's release adds.
    Journal afterSecondFinger;
    Journal atTheEnd;
  };
  const Case cases[] = {
      {"b refuses the second finger", false, false, {}, {"a:click", "a:ended"}},
      {"b out of the rule takes it", true, false, {"b:click", "b:ended"},
       {"b:click", "b:ended", "a:click", "a:ended"}},
      {"a refusing frees the rule", false, true, {"b:click", "b:ended"}, {"b:click", "b:ended"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    VoLayer* a = addLayer(Vec2(0, 0));
    VoLayer* b = addLayer(Vec2(400, 0));
    journalAll(a, "a");
    journalAll(b, "b");
    if (c.bTakesOtherFingers) b->setTouchOneNodeOnce(false);
    if (c.aRefusesTheTouch) a->setOnTouchAble([](engine::Node*, VoTouchEvent*) { return false; });
    harness.touchBegin(0, Vec2(50, 50));
    if (c.aRefusesTheTouch) {
      // The refusal must free the id at once, before the second finger comes down, or b would stay
      // blocked by a touch that nobody handles.
      EXPECT_EQ(VoBase::globalMovingTouchId, -1);
    }
    harness.touchBegin(1, Vec2(450, 50));
    harness.touchEnd(1, Vec2(450, 50));
    EXPECT_EQ(journal, c.afterSecondFinger);
    harness.touchEnd(0, Vec2(50, 50));
    EXPECT_EQ(journal, c.atTheEnd);
    a->removeFromParent();
    b->removeFromParent();
  }
}

// Both layers lie at the same place, and the one added later is on top and hears the touch first.
// The one-node rule does not stop the lower layer, because it is the same finger. On release the
// upper node finishes both its callbacks before the lower one starts.
TEST_F(FrameworkTest, TheSameTouchReachesTwoOverlappingNodesThatDoNotSwallow) {
  VoLayer* below = addLayer();
  VoLayer* above = addLayer();
  journalAll(below, "below");
  journalAll(above, "above");
  above->setTouchSwallowsTouches(false);
  harness.touchBegin(0, Vec2(150, 150));
  harness.touchEnd(0, Vec2(150, 150));
  EXPECT_EQ(journal, (Journal{"above:click", "above:ended", "below:click", "below:ended"}));

  journal.clear();
  above->setTouchSwallowsTouches(true);
  harness.touchBegin(0, Vec2(150, 150));
  harness.touchEnd(0, Vec2(150, 150));
  EXPECT_EQ(journal, (Journal{"above:click", "above:ended"}));
}

// ----- two fingers -----

TEST_F(FrameworkTest, PinchScalesByTwiceTheChangeOverTheWindowWidth) {
  VoLayer* layer = addLayer(Vec2(0, 0));
  // The layer is wide enough for both fingers to come down on it.
  layer->setContentSize(engine::Size(1363, 768));
  layer->setZoomAble(true);
  layer->setZoomMaxScale(4.f);
  journalAll(layer, "a");
  harness.touchBegin(0, Vec2(150, 150));
  harness.touchBegin(1, Vec2(240, 150));
  harness.touchMove(1, Vec2(250, 150));  // measures 100
  EXPECT_FLOAT_EQ(layer->getScale(), 1.f);
  harness.touchMove(1, Vec2(250 + 1363 / 2.f, 150));  // wider by half the window width
  EXPECT_FLOAT_EQ(layer->getScaleX(), 2.f);
  EXPECT_FLOAT_EQ(layer->getScaleY(), 2.f);
  harness.touchMove(1, Vec2(250 + 1363.f, 150));  // and again: clamped at 4
  EXPECT_FLOAT_EQ(layer->getScale(), 4.f);
  harness.touchEnd(1, Vec2(250 + 1363.f, 150));
  EXPECT_FALSE(layer->isPinching());
  harness.touchEnd(0, Vec2(150, 150));
  EXPECT_EQ(journal, (Journal{"a:ended"})) << "a second finger makes the touch no tap";
}

// The factor is 1 - 2 * 600 / 1363, about 0.12. The lower bound of 0.5 applies without being set
// here, and it is compared with the size of the scale, so x becomes -0.5 and the node stays
// mirrored instead of flipping over.
TEST_F(FrameworkTest, PinchKeepsTheSignOfAMirroredNodeAndClampsBelow) {
  VoLayer* layer = addLayer(Vec2(0, 0));
  layer->setContentSize(engine::Size(1363, 768));
  layer->setScaleX(-1.f);
  layer->setCustomizeTouchRect(engine::Rect(0, 0, 1363, 768), false);
  layer->setZoomAble(true);
  harness.touchBegin(0, Vec2(150, 150));
  harness.touchBegin(1, Vec2(1100, 150));
  harness.touchMove(1, Vec2(1250, 150));  // measures 1100
  harness.touchMove(1, Vec2(650, 150));   // 600 narrower: f is 0.12, clamped to 0.5 in size
  EXPECT_FLOAT_EQ(layer->getScaleX(), -0.5f);
  EXPECT_FLOAT_EQ(layer->getScaleY(), 0.5f);
  harness.touchEnd(1, Vec2(650, 150));
  harness.touchEnd(0, Vec2(150, 150));
}

// Rotation needs two moves of preparation, one for the distance and one for the angle, before the
// third can turn the node. The engine counts clockwise as positive, so 45 degrees
// counter-clockwise from 0 is stored as 360 - 45 = 315.
TEST_F(FrameworkTest, PinchRotatesByTheTurnOfTheFingers) {
  VoLayer* layer = addLayer(Vec2(0, 0));
  layer->setContentSize(engine::Size(1363, 768));
  layer->setRotateAble(true);
  harness.touchBegin(0, Vec2(300, 300));
  harness.touchBegin(1, Vec2(400, 300));
  harness.touchMove(1, Vec2(400, 310));  // measures the distance
  harness.touchMove(1, Vec2(400, 400));  // 45 degrees: the angle is only measured
  EXPECT_FLOAT_EQ(layer->getRotation(), 0.f);
  harness.touchMove(1, Vec2(300, 400));  // 90 degrees: turned 45 counter-clockwise
  EXPECT_NEAR(layer->getRotation(), 315.f, 1e-3f);
  harness.touchMove(1, Vec2(300, 300));  // both fingers on one point: no direction, no turn
  EXPECT_NEAR(layer->getRotation(), 315.f, 1e-3f);
  harness.touchEnd(1, Vec2(300, 300));
  harness.touchEnd(0, Vec2(300, 300));
}

// ----- early end -----

TEST_F(FrameworkTest, EndThisTouchFinishesOnTheNextTickExactlyOnce) {
  VoLayer* layer = addLayer();
  journalDrag(layer, "a");
  layer->setOnMoving([this](engine::Node*, VoTouchEvent* e) {
    journal.push_back("a:moving");
    e->base->endThisTouch(e->touch);
  });
  harness.touchBegin(0, Vec2(150, 150));
  harness.touchMove(0, Vec2(180, 150));
  harness.touchMove(0, Vec2(200, 150));
  EXPECT_EQ(journal, (Journal{"a:moving"}));
  harness.step();
  EXPECT_EQ(journal, (Journal{"a:moving", "a:moveEnded", "a:ended"}));
  EXPECT_EQ(VoBase::globalMovingTouchId, -1);
  harness.touchEnd(0, Vec2(200, 150));
  harness.step(3);
  EXPECT_EQ(journal, (Journal{"a:moving", "a:moveEnded", "a:ended"}));
  // The next touch begins afresh.
  harness.touchBegin(0, Vec2(150, 150));
  harness.touchEnd(0, Vec2(150, 150));
  EXPECT_EQ(journal.back(), "a:ended");
}

// The requested end runs through the same decision as a lifted finger: the touch has not moved, so
// it counts as a click. The callbacks are there after one step, while the finger is still down.
TEST_F(FrameworkTest, EndThisTouchOfATapStillClicks) {
  VoLayer* layer = addLayer();
  journalAll(layer, "a");
  layer->setOnTouchAble([this](engine::Node*, VoTouchEvent*) { return true; });
  harness.touchBegin(0, Vec2(150, 150));
  auto touches = engine::TouchInput::getAllTouches();
  ASSERT_FALSE(touches.empty());
  layer->endThisTouch(touches.front());
  harness.step();
  EXPECT_EQ(journal, (Journal{"a:click", "a:ended"}));
  harness.touchEnd(0, Vec2(150, 150));
}

// Removing the node drops the end that was waiting for the next tick. The steps would run it if it
// were still scheduled, and it would then reach a node that has left the scene.
TEST_F(FrameworkTest, PendingEndDiesWithItsNode) {
  VoLayer* layer = addLayer();
  journalDrag(layer, "a");
  harness.touchBegin(0, Vec2(150, 150));
  layer->endThisTouch(engine::TouchInput::getAllTouches().front());
  layer->removeFromParent();
  harness.step(2);
  EXPECT_TRUE(journal.empty());
  harness.touchEnd(0, Vec2(150, 150));
}

// The custom event acts like endThisTouch for a node with a touch under way: the move to x = 200
// is no longer reported, and the step raises the closing callbacks. With no touch in progress the
// event leaves nothing behind that could fire later.
TEST_F(FrameworkTest, AdvertisementEventEndsADrag) {
  VoLayer* layer = addLayer();
  journalDrag(layer, "a");
  engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
  events->dispatchCustomEvent("kuAdStartedTouchEnd");
  harness.step();
  EXPECT_TRUE(journal.empty()) << "nothing without a touch";
  harness.touchBegin(0, Vec2(150, 150));
  harness.touchMove(0, Vec2(180, 150));
  events->dispatchCustomEvent("kuAdStartedTouchEnd");
  harness.touchMove(0, Vec2(200, 150));
  harness.step();
  EXPECT_EQ(journal, (Journal{"a:moving", "a:moveEnded", "a:ended"}));
  harness.touchEnd(0, Vec2(200, 150));
  EXPECT_EQ(journal.size(), 3u);
}

// Unlike an early end, a cancel takes effect at once and silently: the shared id is free before
// any step, the pressed look is gone, and the finger's later move and release find no touch to
// continue.
TEST_F(FrameworkTest, CancelThisTouchRaisesNothing) {
  VoLayer* layer = addLayer();
  journalDrag(layer, "a");
  harness.touchBegin(0, Vec2(150, 150));
  layer->cancelThisTouch(nullptr);
  EXPECT_EQ(VoBase::globalMovingTouchId, -1);
  harness.touchMove(0, Vec2(180, 150));
  harness.touchEnd(0, Vec2(180, 150));
  harness.step();
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(layer->getOpacity(), 255);
}

// A system cancel first raises its own callback and then goes through the normal release. As the
// finger never moved, that release is still a click, so code that must not act on a cancelled
// touch has to notice the cancelled callback that comes before it.
TEST_F(FrameworkTest, SystemCancelRaisesCancelledThenTheRelease) {
  VoLayer* layer = addLayer();
  journalAll(layer, "a");
  harness.touchBegin(0, Vec2(150, 150));
  harness.touchCancel(0, Vec2(150, 150));
  EXPECT_EQ(journal, (Journal{"a:cancelled", "a:click", "a:ended"}));
}

// ----- pressed look -----

TEST_F(FrameworkTest, PressedLookWhileTouchedAndWhileSelected) {
  VoLayer* layer = addLayer();
  journalAll(layer, "a");
  harness.touchBegin(0, Vec2(150, 150));
  EXPECT_EQ(layer->getOpacity(), 200);
  EXPECT_EQ(layer->getColor(), engine::Color3B(166, 166, 166));
  harness.touchEnd(0, Vec2(150, 150));
  EXPECT_EQ(layer->getOpacity(), 255);
  EXPECT_EQ(layer->getColor(), engine::Color3B::WHITE);

  layer->defaultClickMoveEffect();
  layer->setIsSelected(true);
  EXPECT_EQ(layer->getOpacity(), 180);
  advanceMs(1000);
  harness.touchBegin(0, Vec2(150, 150));
  harness.touchEnd(0, Vec2(150, 150));
  EXPECT_EQ(layer->getOpacity(), 180) << "a selected node keeps the look after release";

  // Deselecting comes before setOpacity, so that leaving the selected look cannot overwrite the 90
  // that is checked below.
  layer->setIsSelected(false);
  layer->noClickMoveEffect();
  layer->setOpacity(90);
  advanceMs(1000);
  harness.touchBegin(0, Vec2(150, 150));
  EXPECT_EQ(layer->getOpacity(), 90);
  harness.touchEnd(0, Vec2(150, 150));
  EXPECT_EQ(layer->getOpacity(), 90);
}

// Listening follows the scene: entering registers the listeners, leaving removes them, and
// entering again restores them without setting the callbacks anew. Two journal entries stand for
// one complete tap, click and ended.
TEST_F(FrameworkTest, ListenersComeAndGoWithTheScene) {
  VoLayer* layer = VoLayer::create();
  layer->setContentSize(engine::Size(200, 200));
  layer->setPosition(Vec2(100, 100));
  journalAll(layer, "a");
  // The extra reference keeps the layer alive between removeFromParent and the second addChild;
  // the release at the end balances it.
  layer->retain();
  scene->addChild(layer);
  harness.touchBegin(0, Vec2(150, 150));
  harness.touchEnd(0, Vec2(150, 150));
  EXPECT_EQ(journal.size(), 2u);
  layer->removeFromParent();
  journal.clear();
  harness.touchBegin(0, Vec2(150, 150));
  harness.touchEnd(0, Vec2(150, 150));
  EXPECT_TRUE(journal.empty());
  scene->addChild(layer);
  advanceMs(1000);
  harness.touchBegin(0, Vec2(150, 150));
  harness.touchEnd(0, Vec2(150, 150));
  EXPECT_EQ(journal.size(), 2u) << "listeners registered again on re-entry";
  layer->release();
}

}  // namespace
}  // namespace framework_test

namespace framework_test {
namespace {

// The fingers' midpoint (105, 105) lies 30 points from the sprite's lower left corner, and 30 / 50
// makes the anchor 0.6. The position has to move to 105 together with the anchor: 105 - 0.6 * 50 =
// 75 keeps the corner in place. This happens when the second finger lands, before any move.
TEST_F(FrameworkTest, PinchAtCenterReanchorsBetweenTheFingersWithoutMoving) {
  TestSprite* sprite = TestSprite::create();
  sprite->setPosition(Vec2(100, 100));  // 50 x 50, anchored in the middle: (75, 75) to (125, 125)
  sprite->setZoomAble(true, true);
  scene->addChild(sprite);
  harness.touchBegin(0, Vec2(90, 90));
  harness.touchBegin(1, Vec2(120, 120));
  EXPECT_TRUE(sprite->isPinching());
  EXPECT_NEAR(sprite->getAnchorPoint().x, 0.6f, 1e-5f);
  EXPECT_NEAR(sprite->getAnchorPoint().y, 0.6f, 1e-5f);
  EXPECT_NEAR(sprite->getPositionX(), 105.f, 1e-4f);
  const Vec2 corner = sprite->convertToWorldSpace(Vec2(0, 0));
  EXPECT_NEAR(corner.x, 75.f, 1e-4f);
  EXPECT_NEAR(corner.y, 75.f, 1e-4f);
  harness.touchEnd(1, Vec2(120, 120));
  harness.touchEnd(0, Vec2(90, 90));
}

// The listeners are added by hand here, with a fixed priority instead of the place in the scene
// tree. Leaving a scene can't remove them, as the layer was never in one, so its destruction has
// to.
TEST_F(FrameworkTest, FixedPriorityListenersLeaveWithTheirNode) {
  VoLayer* layer = VoLayer::create();
  layer->retain();
  layer->setContentSize(engine::Size(200, 200));
  layer->setAutoRegisterTouchEventListener(false);
  // The priority is set before the listeners are added; the next test shows that a node already
  // listening in tree order keeps 0.
  layer->setTouchPriority(-5);
  int clicks = 0;
  layer->setOnClick([&clicks](engine::Node*, VoTouchEvent*) { ++clicks; });
  layer->addTouchEventListener(true, false);
  harness.touchBegin(0, Vec2(50, 50));
  harness.touchEnd(0, Vec2(50, 50));
  EXPECT_EQ(clicks, 1) << "a fixed priority hears without the node being in a scene";
  layer->release();
  harness.step();  // the pool lets go too: the layer dies, and its mixin takes the listeners along
  harness.touchBegin(0, Vec2(50, 50));
  harness.touchEnd(0, Vec2(50, 50));
  EXPECT_EQ(clicks, 1);
}

// The first layer has listeners in tree order, so the new priority is ignored and stays 0. The
// second is in no scene and has no listeners yet, so its priority can be set and changed freely.
TEST_F(FrameworkTest, TouchPriorityOfANodeAlreadyListeningInTreeOrderStays) {
  VoLayer* layer = addLayer();
  layer->setOnClick([](engine::Node*, VoTouchEvent*) {});
  layer->setTouchPriority(-3);
  EXPECT_EQ(layer->getTouchPriority(), 0);
  VoLayer* other = VoLayer::create();
  other->setTouchPriority(-3);
  EXPECT_EQ(other->getTouchPriority(), -3);
  other->setTouchPriority(-7);
  EXPECT_EQ(other->getTouchPriority(), -7);
}

TEST_F(FrameworkTest, WithoutAutomaticRegistrationNothingListens) {
  VoLayer* parent = VoLayer::create();
  VoLayer* layer = addLayer(Vec2(100, 100), parent);
  journalAll(layer, "a");
  // The call is made on the parent, yet the child must fall silent too, so the setting has to
  // reach children that were added before. It comes ahead of addChild because entering the scene
  // is what registers listeners.
  parent->setAutoRegisterTouchEventListener(false, true);
  scene->addChild(parent);
  harness.touchBegin(0, Vec2(150, 150));
  harness.touchEnd(0, Vec2(150, 150));
  EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace framework_test

namespace framework_test {
namespace {

// The sprite logs its changes of look: one entry for the press and one for the release, so a look
// that is applied twice or not taken back would show up as a different list.
TEST_F(FrameworkTest, SelectedFileShowsWhilePressedAndGoesBackOnRelease) {
  TestSprite* sprite = TestSprite::create();
  sprite->setPosition(Vec2(100, 100));
  sprite->setOnClick([](engine::Node*, VoTouchEvent*) {});
  sprite->setSelectedFileName("btn_on.png");
  scene->addChild(sprite);
  EXPECT_EQ(sprite->getSelectedFileName(), "btn_on.png");
  harness.touchBegin(0, Vec2(100, 100));
  EXPECT_EQ(sprite->looks, (std::vector<std::string>{"+|"}));
  EXPECT_EQ(sprite->getColor(), engine::Color3B(166, 166, 166));
  harness.touchEnd(0, Vec2(100, 100));
  EXPECT_EQ(sprite->looks, (std::vector<std::string>{"+|", "-|"}));
  EXPECT_EQ(sprite->getColor(), engine::Color3B::WHITE);

  // With both effects off the suffix alone still brings the pressed look.
  sprite->noClickMoveEffect();
  sprite->looks.clear();
  advanceMs(1000);
  harness.touchBegin(0, Vec2(100, 100));
  harness.touchEnd(0, Vec2(100, 100));
  EXPECT_EQ(sprite->looks, (std::vector<std::string>{"+|", "-|"}));
  EXPECT_EQ(sprite->getOpacity(), 255);
}

}  // namespace
}  // namespace framework_test
