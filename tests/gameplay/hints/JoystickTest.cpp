/*
 * Sends touches through the graphics harness to a Joystick in a running scene and checks its
 * target, velocity, direction and callbacks. The callbacks wired up in addStick append to one
 * journal, so a test can read the order of a whole drag as a single list. A touch goes begin,
 * move, end under one id. Target and velocity are read straight after a touch, while the thumb
 * image follows over frames and needs gfx.step before it is checked.
 */
#include <string>
#include <vector>

#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/Joystick.h"
#include "tests/gameplay/hints/HintsTestSupport.h"

namespace hints_test {
namespace {

class JoystickTest : public HintsTest {
 public:
  // A stick of radius 50 around (200, 200) with callbacks that write to the journal.
  Joystick* addStick(bool freeMode) {
    VoSprite* thumb = VoSprite::create("game/common/finger.png", true);
    VoSprite* base = VoSprite::create("game/common/arrowSmall.png", true);
    Joystick* stick = Joystick::create(Vec2(200, 200), 50.f, thumb, base, freeMode);
    EXPECT_NE(stick, nullptr);
    // This callback answers true so that drags inside the circle go ahead; the other two only
    // report.
    stick->setJoyTouchAbleFunc([this](VoTouchEvent*) {
      journal.push_back("began");
      return true;
    });
    stick->setJoyMoveFunc([this](VoTouchEvent*) { journal.push_back("moved"); });
    stick->setJoyTouchEndFunc([this](VoTouchEvent*) { journal.push_back("ended"); });
    scene->addChild(stick);
    // One frame runs first, so the stick is already part of the running scene when a test sends
    // its first touch.
    gfx.step();
    return stick;
  }

  // Allows 0.01 for float rounding and prints the actual point, which a bare EXPECT_TRUE would not
  // show.
  static void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_TRUE(actual.fuzzyEquals(expected, 0.01f)) << actual.x << "," << actual.y;
  }

  std::vector<std::string> journal;
};

TEST_F(JoystickTest, CreateGivesAnActiveWindowSizedStickWithHiddenImages) {
  Joystick* stick = addStick(false);
  EXPECT_TRUE(stick->isActive());
  EXPECT_EQ(stick->getContentSize(), engine::Director::getInstance()->getWinSize());
  EXPECT_EQ(stick->getPosition(), engine::Director::getInstance()->getVisibleOrigin());
  EXPECT_EQ(stick->getBaseSprite()->getLocalZOrder(), 1);
  EXPECT_EQ(stick->getThumbSprite()->getLocalZOrder(), 2);
  EXPECT_EQ(stick->getThumbSprite()->getPosition(), Vec2(200, 200));
  EXPECT_FALSE(stick->getThumbSprite()->isVisible());
  EXPECT_FALSE(stick->getBaseSprite()->isVisible());
  EXPECT_FLOAT_EQ(stick->getVelocity(), 0.f);
  EXPECT_EQ(stick->getDirection(), Vec2::ZERO);  // at rest there is no direction
  EXPECT_FALSE(stick->isTouchSwallowsTouches());

  // Missing images make create return null and log a line with its own name, so no half-built
  // stick comes back.
  EXPECT_EQ(Joystick::create(Vec2::ZERO, 50.f, nullptr, nullptr, false), nullptr);
  EXPECT_TRUE(logged("Joystick::create"));
}

// Velocity is the distance in points from the centre to the target, so it runs from 0 to the
// radius of 50 and has nothing to do with time. Direction is the unit vector from the target back
// to the centre.
TEST_F(JoystickTest, FixedModeClampsTheDragToTheCircleAndReleaseRecentres) {
  Joystick* stick = addStick(false);
  // Outside the circle: refused, and the images are hidden all the same.
  stick->getThumbSprite()->setVisible(true);
  // The touch lies 100 points from the centre, twice the radius. Its move and end must stay out of
  // the journal too.
  gfx.touchBegin(1, Vec2(300, 200));
  gfx.touchMove(1, Vec2(320, 200));
  gfx.touchEnd(1, Vec2(320, 200));
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(stick->getThumbSprite()->isVisible());

  gfx.touchBegin(2, Vec2(210, 200));
  expectNear(stick->getTarget(), Vec2(210, 200));
  // Dragging right by 20: deflection 30.
  gfx.touchMove(2, Vec2(230, 200));
  expectNear(stick->getTarget(), Vec2(230, 200));
  EXPECT_NEAR(stick->getVelocity(), 30.f, 0.01f);
  expectNear(stick->getDirection(), Vec2(-1, 0));  // pointing back, left
  // Far beyond the circle: the target stays on it.
  gfx.touchMove(2, Vec2(400, 200));
  expectNear(stick->getTarget(), Vec2(250, 200));
  EXPECT_NEAR(stick->getVelocity(), 50.f, 0.01f);
  // Back by 30: from the clamped point by the finger's movement, not to the finger.
  gfx.touchMove(2, Vec2(370, 200));
  // The finger went from x 400 to 370, so -30 is added to the clamped 250 and gives 220. Following
  // the finger itself would clamp 370 and leave the target at 250.
  expectNear(stick->getTarget(), Vec2(220, 200));
  // Only the target moves in a drag; the window-sized node keeps its place.
  EXPECT_EQ(stick->getPosition(), engine::Director::getInstance()->getVisibleOrigin());
  gfx.touchEnd(2, Vec2(370, 200));
  expectNear(stick->getCenter(), Vec2(200, 200));
  EXPECT_FLOAT_EQ(stick->getVelocity(), 0.f);
  EXPECT_EQ(journal, (std::vector<std::string>{"began", "moved", "moved", "moved", "ended"}));
}

TEST_F(JoystickTest, FreeModeCentresOnTheFirstTouchAndGoesBackOnRelease) {
  Joystick* stick = addStick(true);
  gfx.touchBegin(1, Vec2(400, 300));
  expectNear(stick->getCenter(), Vec2(400, 300));
  EXPECT_FLOAT_EQ(stick->getVelocity(), 0.f);
  expectNear(stick->getBaseSprite()->getPosition(), Vec2(400, 300));
  gfx.touchMove(1, Vec2(430, 340));
  // The offset (30, 40) is exactly 50 long, so it fits the circle unclamped. Reversed and divided
  // by 50 it gives the direction (-0.6, -0.8).
  EXPECT_NEAR(stick->getVelocity(), 50.f, 0.01f);
  expectNear(stick->getDirection(), Vec2(-0.6f, -0.8f));
  gfx.touchMove(1, Vec2(490, 420));  // 150 points away: clamped along the same line
  EXPECT_NEAR(stick->getVelocity(), 50.f, 0.01f);
  // The offset (90, 120) scaled by 50 / 150 is (30, 40) again, hence the same target as before.
  expectNear(stick->getTarget(), Vec2(430, 340));
  gfx.touchEnd(1, Vec2(490, 420));
  expectNear(stick->getCenter(), Vec2(200, 200));
  EXPECT_FLOAT_EQ(stick->getVelocity(), 0.f);
  expectNear(stick->getBaseSprite()->getPosition(), Vec2(200, 200));
  expectNear(stick->getThumbSprite()->getPosition(), Vec2(200, 200));
}

TEST_F(JoystickTest, TheThumbEasesHalfWayToTheTargetEachFrame) {
  Joystick* stick = addStick(false);
  gfx.touchBegin(1, Vec2(200, 200));
  gfx.touchMove(1, Vec2(240, 200));
  // Read instead of assumed to be 200, so the formula below holds wherever the thumb is by now.
  const float before = stick->getThumbSprite()->getPositionX();
  gfx.step();
  EXPECT_NEAR(stick->getThumbSprite()->getPositionX(), before + (240.f - before) / 2.f, 0.01f);
  // The gap halves each frame: 40, 20, 10 and so on. After 30 more frames it is far below the 0.01
  // tolerance.
  gfx.step(30);
  EXPECT_NEAR(stick->getThumbSprite()->getPositionX(), 240.f, 0.01f);
  gfx.touchEnd(1, Vec2(240, 200));
}

TEST_F(JoystickTest, InactiveDropsTheDragWithoutCallbacksUntilActiveAgain) {
  Joystick* stick = addStick(false);
  gfx.touchBegin(1, Vec2(200, 200));
  gfx.touchMove(1, Vec2(230, 200));
  // The thumb settles on the target first, so a later change could only come from the dropped drag
  // or from a return to the centre.
  gfx.step(40);
  const Vec2 thumb = stick->getThumbSprite()->getPosition();
  stick->Inactive();
  EXPECT_FALSE(stick->isActive());
  EXPECT_FLOAT_EQ(stick->getVelocity(), 0.f);
  gfx.touchMove(1, Vec2(260, 200));
  gfx.touchEnd(1, Vec2(260, 200));
  gfx.step(5);
  EXPECT_EQ(stick->getThumbSprite()->getPosition(), thumb);
  EXPECT_FLOAT_EQ(stick->getVelocity(), 0.f);
  // A drag cut off by Inactive gets no "ended", so code that relies on that callback to clean up
  // must not expect it here.
  EXPECT_EQ(journal, (std::vector<std::string>{"began", "moved"}));

  gfx.touchBegin(2, Vec2(210, 200));  // refused while inactive
  gfx.touchEnd(2, Vec2(210, 200));
  EXPECT_EQ(journal.size(), 2u);
  stick->Active();
  stick->Active();  // twice is once
  gfx.touchBegin(3, Vec2(210, 200));
  gfx.touchEnd(3, Vec2(210, 200));
  // Touch 3 adds one "began" and one "ended"; a second Active that registered again would show up
  // as doubled entries.
  EXPECT_EQ(journal, (std::vector<std::string>{"began", "moved", "began", "ended"}));
}

TEST_F(JoystickTest, NodesBelowStillReceiveTheTouch) {
  // The layer is added before the stick, so the stick lies over it. One tap must reach both,
  // because the stick does not swallow touches.
  VoLayer* below = VoLayer::create();
  below->setContentSize(engine::Size(400, 400));
  bool clicked = false;
  below->setOnClick([&clicked](engine::Node*, VoTouchEvent*) { clicked = true; });
  scene->addChild(below);
  addStick(false);
  gfx.tap(1, Vec2(200, 200));
  EXPECT_EQ(journal, (std::vector<std::string>{"began", "ended"}));
  EXPECT_TRUE(clicked);
}

TEST_F(JoystickTest, RemovingTheStickDuringADragIsSafe) {
  Joystick* stick = addStick(true);
  gfx.touchBegin(1, Vec2(500, 500));
  gfx.touchMove(1, Vec2(520, 500));
  // The scene may hold the last reference, so the stick is not used after this. The rest of the
  // drag is still sent, to show that no touch or frame update reaches the removed node.
  stick->removeFromParent();
  gfx.step(3);
  gfx.touchMove(1, Vec2(540, 500));
  gfx.touchEnd(1, Vec2(540, 500));
  gfx.step(3);
  EXPECT_EQ(journal, (std::vector<std::string>{"began", "moved"}));
}

}  // namespace
}  // namespace hints_test
