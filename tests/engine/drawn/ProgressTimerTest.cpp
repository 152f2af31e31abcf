/*
 * Checks which part of a sprite a ProgressTimer shows, as a bar and as a radial sweep, and how
 * actions, colour and opacity act on it. The drawing tests take a timer from timerOf(), set its
 * direction and percentage, show it and probe pixels on both sides of the expected edge. Each call
 * of show() brings a new scene, so one harness serves several timers.
 */
#include <gtest/gtest.h>

#include "DrawnPixels.h"
#include "engine/actions/ActionProgress.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"

using namespace engine;
using namespace drawntest;

namespace {

// A 100 x 80 green timer centred in the 200 x 100 frame: it covers x 50..150, y 10..90.
ProgressTimer* timerOf(ProgressTimer::Type type) {
  // The texture is pure green on a black frame, so a probe is either green or not covered.
  ProgressTimer* timer = ProgressTimer::create(Sprite::createWithTexture(solid("progress-green", 100, 80, kGreen)));
  timer->setType(type);
  timer->setPosition(Vec2(100, 50));
  return timer;
}

bool shown(GraphicsHarness& gfx, int x, int y) { return near(gfx.pixelAt(x, y), kGreen, 3); }

}  // namespace

TEST(ProgressTimer, BarFromTheLeftCoversItsPercentageOfTheWidth) {
  GraphicsHarness gfx(smallFrame());
  ASSERT_TRUE(gfx.ok());
  struct Case {
    float percentage;
    int lastShownX;  // -1: nothing shown
  };
  // With a width of 100, one percent is one pixel: 37 % covers x 50..87, whose last whole pixel is
  // 86.
  const Case cases[] = {{0.f, -1}, {37.f, 50 + 36}, {100.f, 149}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percentage);
    ProgressTimer* bar = timerOf(ProgressTimer::Type::BAR);
    // Growth along x only, starting from the left edge given by the midpoint's x of 0.
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setMidpoint(Vec2(0, 0));
    bar->setPercentage(c.percentage);
    show(gfx, bar);
    if (c.lastShownX < 0) {
      EXPECT_FALSE(shown(gfx, 51, 50));
      EXPECT_FALSE(shown(gfx, 100, 50));
      continue;
    }
    EXPECT_TRUE(shown(gfx, 50, 50));
    EXPECT_TRUE(shown(gfx, c.lastShownX, 50));
    EXPECT_TRUE(shown(gfx, c.lastShownX, 11));  // the whole height: y does not change
    EXPECT_TRUE(shown(gfx, c.lastShownX, 88));
    // Two pixels further on rather than one, which leaves the pixel at the edge itself untested.
    EXPECT_FALSE(shown(gfx, c.lastShownX + 2, 50));
  }
}

TEST(ProgressTimer, BarMidpointAndReverseDirection) {
  GraphicsHarness gfx(smallFrame());
  ASSERT_TRUE(gfx.ok());
  // A vertical bar growing both ways from the middle: 50 % covers y 30..70.
  ProgressTimer* bar = timerOf(ProgressTimer::Type::BAR);
  bar->setBarChangeRate(Vec2(0, 1));
  bar->setMidpoint(Vec2(0.5f, 0.5f));
  bar->setPercentage(50.f);
  show(gfx, bar);
  // Half of the height of 80 is 40, split evenly around y 50. The probes near both sides also show
  // that the full width is kept.
  EXPECT_TRUE(shown(gfx, 60, 31));
  EXPECT_TRUE(shown(gfx, 140, 68));
  EXPECT_FALSE(shown(gfx, 100, 27));
  EXPECT_FALSE(shown(gfx, 100, 73));
  // Reversed, a bar from the left grows from the right.
  ProgressTimer* reversed = timerOf(ProgressTimer::Type::BAR);
  reversed->setBarChangeRate(Vec2(1, 0));
  reversed->setMidpoint(Vec2(0, 0));
  reversed->setReverseDirection(true);
  reversed->setPercentage(37.f);
  show(gfx, reversed);
  // 37 % from the right covers x 113..150, so 114 is shown and 111 is not.
  EXPECT_TRUE(shown(gfx, 149, 50));
  EXPECT_TRUE(shown(gfx, 150 - 36, 50));
  EXPECT_FALSE(shown(gfx, 150 - 39, 50));
}

TEST(ProgressTimer, RadialSweepsClockwiseFromTwelveOClock) {
  GraphicsHarness gfx(smallFrame());
  ASSERT_TRUE(gfx.ok());
  // Probes 30 points from the centre (100, 50), by clock angle in degrees.
  struct Probe {
    int x, y;
    float angle;
  };
  // Angles run clockwise from straight up. (130, 60) is 30 right of and 10 above the centre, which
  // gives about 72 degrees. No probe lies near the 133.2 degrees reached at 37 %: the closest are
  // 108 and 160.
  const Probe probes[] = {{103, 80, 6}, {130, 60, 72}, {130, 40, 108}, {110, 22, 160}, {90, 22, 200},
                          {70, 40, 252}, {70, 60, 288}, {97, 80, 354}};
  for (float percentage : {0.f, 37.f, 100.f}) {
    for (bool ccw : {false, true}) {
      SCOPED_TRACE(testing::Message() << percentage << (ccw ? " counter-clockwise" : " clockwise"));
      ProgressTimer* radial = timerOf(ProgressTimer::Type::RADIAL);
      radial->setReverseDirection(ccw);
      radial->setPercentage(percentage);
      show(gfx, radial);
      const float sweep = percentage * 3.6f;  // 37 % = 133.2 degrees
      for (const Probe& p : probes) {
        // Counter-clockwise is the mirror image about the centre line x = 100, so 130 becomes 70
        // and the angles still hold.
        const int x = ccw ? 200 - p.x : p.x;
        // Compares both ways, so parts that should be hidden are checked too. At 0 % no angle is
        // below the sweep, and at 100 % all are below 360.
        EXPECT_EQ(shown(gfx, x, p.y), p.angle < sweep) << "at " << x << "," << p.y;
      }
    }
  }
}

TEST(ProgressTimer, ProgressActionsDriveThePercentage) {
  TestHarness harness;
  ProgressTimer* timer = ProgressTimer::create(Sprite::create());
  ASSERT_NE(timer, nullptr);
  Scene* scene = Scene::create();
  scene->addChild(timer);
  Director::getInstance()->runWithScene(scene);
  timer->runAction(ProgressFromTo::create(1.f, 20.f, 60.f));
  harness.stepSeconds(0.5f);
  // Half-way from 20 to 60. The tolerance of 1.5 covers about 0.04 s at 40 points a second.
  EXPECT_NEAR(timer->getPercentage(), 40.f, 1.5f);
  harness.stepSeconds(0.6f);
  // 1.1 s have passed for an action of 1 s, so it must have ended exactly on its target without
  // running past it.
  EXPECT_FLOAT_EQ(timer->getPercentage(), 60.f);
  // Given only a target, this starts from the 60 reached above.
  timer->runAction(ProgressTo::create(0.5f, 0.f));
  harness.stepSeconds(0.6f);
  EXPECT_FLOAT_EQ(timer->getPercentage(), 0.f);
  timer->setPercentage(150.f);
  EXPECT_FLOAT_EQ(timer->getPercentage(), 100.f);
  EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
}

TEST(ProgressTimer, KeepsTheSpritesLookAndFadesWithACascadingParent) {
  GraphicsHarness gfx(smallFrame());
  ASSERT_TRUE(gfx.ok());
  Sprite* sprite = Sprite::createWithTexture(solid("progress-white", 100, 80, kWhite));
  sprite->setColor(Color3B(255, 0, 0));
  ProgressTimer* bar = ProgressTimer::create(sprite);
  bar->setType(ProgressTimer::Type::BAR);
  bar->setPercentage(100.f);
  bar->setPosition(Vec2(100, 50));
  // The timer takes over the colour its sprite had at creation.
  EXPECT_EQ(bar->getColor(), Color3B(255, 0, 0));
  Node* panel = Node::create();
  panel->setCascadeOpacityEnabled(true);
  panel->addChild(bar);
  show(gfx, panel);
  EXPECT_PRED3(near, gfx.pixelAt(100, 50), kRed, 3) << gfx.pixelAt(100, 50);
  panel->setOpacity(128);
  gfx.step(1);
  // The parent's opacity reaches the bar through the cascade: red at 128 / 255 over black.
  EXPECT_PRED3(near, gfx.pixelAt(100, 50), Color4B(128, 0, 0, 255), 3) << gfx.pixelAt(100, 50);
  bar->setColor(Color3B(0, 255, 0));
  gfx.step(1);
  // A new colour must reach a bar that has already been drawn, with the parent's fade still
  // applied.
  EXPECT_PRED3(near, gfx.pixelAt(100, 50), Color4B(0, 128, 0, 255), 3) << gfx.pixelAt(100, 50);
}
