/*
 * Plays the arrow hints on a TipArrowSprite and samples visibility, opacity, position, rotation
 * and scale at chosen moments. The arrow keeps a saved rest position, rotation and scale, and
 * stopping a hint puts these back and hides it. Tests therefore set the rest state first, start a
 * hint, step time, and compare with a point in mid-motion or with the rest state. Delays and
 * pauses run as part of the hint, so a stop or a new start must cancel them too.
 */
#include <cmath>
#include <memory>
#include <string>

#include "gameplay/TipArrowSprite.h"
#include "gameplay/UnionData.h"
#include "tests/gameplay/hints/HintsTestSupport.h"

namespace hints_test {
namespace {

constexpr const char* kArrow = "game/common/arrowSmall.png";

class TipArrowTest : public HintsTest {
 public:
  // An arrow in the scene resting at (300, 200), turned `rotation` degrees, scale 1.
  TipArrowSprite* addArrow(float rotation = 0.f) {
    TipArrowSprite* arrow = TipArrowSprite::create(kArrow, Vec2(300, 200), 0.f, 1.f);
    EXPECT_NE(arrow, nullptr);
    scene->addChild(arrow);
    // updateRotation changes the saved rest rotation as well, so a stop returns to this angle and
    // not to the 0 passed to create.
    arrow->updateRotation(rotation);
    return arrow;
  }

  // The position is compared exactly, since a stop writes the saved one back instead of relying on
  // moves that cancel out.
  static void expectAtRest(TipArrowSprite* arrow, float rotation) {
    EXPECT_FALSE(arrow->isVisible());
    EXPECT_EQ(arrow->getOpacity(), 0);
    EXPECT_EQ(arrow->getPosition(), Vec2(300, 200));
    EXPECT_FLOAT_EQ(arrow->getRotation(), rotation);
    EXPECT_FLOAT_EQ(arrow->getScaleX(), 1.f);
  }
};

TEST_F(TipArrowTest, CreateRestsHiddenAndTransparentAtTheGivenPlace) {
  TipArrowSprite* arrow = TipArrowSprite::create(kArrow, Vec2(40, 50), 30.f, 2.f);
  ASSERT_NE(arrow, nullptr);
  EXPECT_FALSE(arrow->isVisible());
  EXPECT_EQ(arrow->getOpacity(), 0);
  EXPECT_EQ(arrow->getSavedPosition(), Vec2(40, 50));
  EXPECT_FLOAT_EQ(arrow->getSavedRotation(), 30.f);
  EXPECT_FLOAT_EQ(arrow->getSavedScale(), 2.f);
  // The slide distance is signed: negative goes towards the arrow's back, which is left at
  // rotation 0.
  EXPECT_FLOAT_EQ(arrow->getmoveDistance(), -50.f);
  EXPECT_STREQ(arrow->getSpriteFileName(), kArrow);

  // A null file name is allowed and selects the default image.
  TipArrowSprite* fallback = TipArrowSprite::create(nullptr, Vec2::ZERO, 0.f, 1.f);
  ASSERT_NE(fallback, nullptr);
  EXPECT_STREQ(fallback->getSpriteFileName(), TipArrowSprite::kDefaultImage);
}

TEST_F(TipArrowTest, AnImageThatDoesNotLoadGivesNoArrowAndALogLine) {
  const std::string corrupt = std::string(POMEL_FIXTURES_DIR) + "/renderer/corrupt.png";
  // One file is missing and the other exists but cannot be decoded. Both must give null, with the
  // file named in the log.
  for (const std::string& file : {std::string("game/common/absent.png"), corrupt}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(TipArrowSprite::create(file.c_str(), Vec2::ZERO, 0.f, 1.f), nullptr);
    EXPECT_TRUE(logged(file));
  }
  // The cast picks the overload that takes a placeholder sprite; a null placeholder gives null.
  EXPECT_EQ(TipArrowSprite::create(static_cast<VoSprite*>(nullptr)), nullptr);
}

TEST_F(TipArrowTest, APlaceholderIsReplacedByAnArrowWithItsLook) {
  engine::Node* parent = engine::Node::create();
  scene->addChild(parent);
  VoSprite* placeholder = VoSprite::create(kArrow, true);
  ASSERT_NE(placeholder, nullptr);
  placeholder->setPosition(Vec2(120, 80));
  placeholder->setRotation(-45.f);
  placeholder->setScale(1.5f);
  placeholder->setName("arrow_tip");
  parent->addChild(placeholder, 7);

  TipArrowSprite* arrow = TipArrowSprite::create(placeholder);
  ASSERT_NE(arrow, nullptr);
  // The placeholder has left its parent, but the arrow has not taken its place: adding it is up to
  // the caller. The placeholder is not used after this, as the parent may have held its last
  // reference.
  EXPECT_EQ(parent->getChildrenCount(), 0u);
  EXPECT_STREQ(arrow->getSpriteFileName(), kArrow);
  EXPECT_EQ(arrow->getPosition(), Vec2(120, 80));
  EXPECT_FLOAT_EQ(arrow->getSavedRotation(), -45.f);
  EXPECT_FLOAT_EQ(arrow->getSavedScale(), 1.5f);
  EXPECT_EQ(arrow->getName(), "arrow_tip");
  EXPECT_EQ(arrow->getLocalZOrder(), 7);
  EXPECT_FALSE(arrow->isVisible());
  EXPECT_EQ(arrow->getOpacity(), 0);

  // A placeholder whose image is gone stays where it is.
  VoSprite* broken = VoSprite::create(kArrow, true);
  // Only the stored name changes; the sprite still shows its old image. That is enough to make
  // create fail, because it loads the arrow's image by this name.
  broken->setSpriteFileName("game/common/absent.png");
  parent->addChild(broken);
  EXPECT_EQ(TipArrowSprite::create(broken), nullptr);
  // The placeholder is removed only once the arrow exists, so a failed create leaves the parent's
  // children as they were.
  EXPECT_EQ(broken->getParent(), parent);
}

TEST_F(TipArrowTest, NudgeGoesTenPointsAlongTheArrowsBackThreeTimes) {
  struct Case {
    float rotation;
    Vec2 nudge;
  };
  // Node rotations turn clockwise: at 90 degrees the arrow's back points up.
  for (const Case& c : {Case{0.f, Vec2(-10, 0)}, Case{90.f, Vec2(0, 10)}, Case{180.f, Vec2(10, 0)}}) {
    SCOPED_TRACE(c.rotation);
    TipArrowSprite* arrow = addArrow(c.rotation);
    arrow->playTipAni(KuAniTypeArrowNudge, false, 0.f, 3.f, 1.f);
    gfx.stepSeconds(0.35f);  // fade in 0.15 s, then the first 0.2 s out
    EXPECT_TRUE(arrow->isVisible());
    EXPECT_EQ(arrow->getOpacity(), 255);
    EXPECT_TRUE(arrow->getPosition().fuzzyEquals(Vec2(300, 200) + c.nudge, 1.2f)) << arrow->getPosition().x
                                                                                     << "," << arrow->getPosition().y;
    // 1.6 s in all, just past the round. Without repeat, no action may be left on the arrow.
    gfx.stepSeconds(1.25f);  // the whole round is 1.5 s
    EXPECT_FALSE(arrow->isVisible());
    EXPECT_TRUE(arrow->getPosition().fuzzyEquals(Vec2(300, 200), 0.01f));
    EXPECT_EQ(arrow->getNumberOfRunningActions(), 0u);
    arrow->removeFromParent();
  }
}

TEST_F(TipArrowTest, RepeatWaitsThePauseBetweenRounds) {
  TipArrowSprite* arrow = addArrow();
  arrow->playTipAni(KuAniTypeArrowNudge, true, 0.f, 3.f, 1.f);
  gfx.stepSeconds(1.6f);
  EXPECT_FALSE(arrow->isVisible());  // round over, pausing
  // A round of 1.5 s and a pause of 3 s make a period of 4.5 s. The samples at 1.6 s and 4.4 s lie
  // inside the pause, and the one at 4.7 s in the second round.
  gfx.stepSeconds(2.8f);
  EXPECT_FALSE(arrow->isVisible());
  gfx.stepSeconds(0.3f);  // past 4.5 s: the second round
  EXPECT_TRUE(arrow->isVisible());
  arrow->stopTipAni();
  expectAtRest(arrow, 0.f);
  EXPECT_EQ(arrow->getNumberOfRunningActions(), 0u);
}

TEST_F(TipArrowTest, PulseStandsUprightUntilStopped) {
  TipArrowSprite* arrow = addArrow(-45.f);
  arrow->playTipAni(KuAniTypeArrowPulse, true, 2.f, 3.f, 1.f);
  // The pulse drops the rest rotation of -45 as soon as it is asked for, not when the 2 s delay
  // ends.
  EXPECT_FLOAT_EQ(arrow->getRotation(), 0.f);  // before the start delay
  // 0.35 s after the delay, when the scale has grown by a tenth.
  gfx.stepSeconds(2.35f);
  EXPECT_FLOAT_EQ(arrow->getRotation(), 0.f);
  EXPECT_NEAR(arrow->getScaleX(), 1.1f, 0.01f);
  // Both the turn to upright and the larger scale are undone, back to -45 degrees and scale 1.
  arrow->stopTipAni();
  expectAtRest(arrow, -45.f);
}

TEST_F(TipArrowTest, SlideFollowsTheSignedMoveDistance) {
  struct Case {
    const char* what;
    float distance;
    bool reset;
    float expectedX;
  };
  // setmoveDistance keeps the sign, so 30 slides forward to 330. resetMoveDistance always slides
  // back by the size of its argument, so 30 and -30 both end at 270.
  const Case cases[] = {
      {"default", -50.f, false, 250.f},
      {"set positive goes forward", 30.f, false, 330.f},
      {"reset positive", 30.f, true, 270.f},
      {"reset negative", -30.f, true, 270.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TipArrowSprite* arrow = addArrow();
    if (c.reset) arrow->resetMoveDistance(c.distance);
    else arrow->setmoveDistance(c.distance);
    arrow->playTipAni(KuAniTypeArrowSlide, false, 0.f, 3.f, 1.f);
    // Sampled just before the slide ends, so the arrow is within 2.5 points of its furthest place
    // and still visible.
    gfx.stepSeconds(0.99f);
    EXPECT_TRUE(arrow->isVisible());
    EXPECT_NEAR(arrow->getPositionX(), c.expectedX, 2.5f);
    gfx.stepSeconds(0.1f);  // back at once, hidden for the round's wait
    EXPECT_FALSE(arrow->isVisible());
    EXPECT_NEAR(arrow->getPositionX(), 300.f, 0.01f);
    arrow->removeFromParent();
  }
}

TEST_F(TipArrowTest, SwingTurnsTheOtherWayWhenFlipped) {
  for (bool flipped : {false, true}) {
    SCOPED_TRACE(flipped);
    TipArrowSprite* arrow = addArrow(10.f);
    arrow->setFlippedX(flipped);
    arrow->playTipAni(KuAniTypeArrowSwing, false, 0.f, 3.f, 2.f);
    gfx.stepSeconds(1.f);  // half of the 2 s turn
    // The full turn is 45 degrees, so half of it is 22.5. From 10 that gives 32.5, or -12.5 when
    // flipped.
    EXPECT_NEAR(arrow->getRotation(), flipped ? -12.5f : 32.5f, 0.5f);
    gfx.stepSeconds(1.05f);  // turned back at once and hidden
    EXPECT_FALSE(arrow->isVisible());
    EXPECT_NEAR(arrow->getRotation(), 10.f, 0.01f);
    arrow->removeFromParent();
  }
}

TEST_F(TipArrowTest, NudgeAndSlideTurnToTheRestRotationPlusTheCorrection) {
  TipArrowSprite* arrow = addArrow(-45.f);
  arrow->correctArrowRotation(20.f);
  arrow->playTipAni(KuAniTypeArrowNudge, false, 0.f, 3.f, 1.f);
  gfx.step(2);
  // The rest rotation of -45 plus the correction of 20.
  EXPECT_FLOAT_EQ(arrow->getRotation(), -25.f);
  arrow->stopTipAni();
  // The correction applies only while a hint plays; it is not added to the saved rotation, so a
  // stop gives -45 again.
  expectAtRest(arrow, -45.f);
}

TEST_F(TipArrowTest, JumpGoesThreeHundredPointsRightAndBack) {
  TipArrowSprite* arrow = addArrow();
  arrow->playTipAni(KuAniTypeArrowJump, false, 0.f, 3.f, 1.f);
  gfx.step();
  EXPECT_EQ(arrow->getOpacity(), 255);  // faded in at once
  // The way out takes about 2 s and the way back as long: x goes from 300 to 600 and is at 300
  // again after about 4 s.
  gfx.stepSeconds(2.05f);
  EXPECT_NEAR(arrow->getPositionX(), 600.f, 3.f);
  gfx.stepSeconds(2.f);
  EXPECT_NEAR(arrow->getPositionX(), 300.f, 3.f);
  gfx.stepSeconds(0.6f);
  EXPECT_FALSE(arrow->isVisible());
  EXPECT_EQ(arrow->getOpacity(), 0);
}

TEST_F(TipArrowTest, AnUnknownTypeLeavesTheArrowStopped) {
  TipArrowSprite* arrow = addArrow(-45.f);
  // One value on each side of the known types. Even with repeat on, such a type must start no
  // action and leave the arrow hidden at rest.
  for (int type : {-1, 5}) {
    arrow->playTipAni(static_cast<KuAniTypeArrow>(type), true, 0.f, 3.f, 1.f);
    gfx.step(3);
    EXPECT_EQ(arrow->getNumberOfRunningActions(), 0u);
    expectAtRest(arrow, -45.f);
  }
}

TEST_F(TipArrowTest, AStartDelayStoppedOrRemovedBeforeItEndsShowsNothing) {
  TipArrowSprite* arrow = addArrow();
  arrow->playTipAniDelay(KuAniTypeArrowNudge, 1.f);
  gfx.stepSeconds(0.5f);
  EXPECT_FALSE(arrow->isVisible());
  arrow->stopTipAni();
  // Checked in every frame, as a single later sample would miss an arrow that flashed up briefly
  // when the old delay ended.
  for (int i = 0; i < 120; ++i) {
    gfx.step();
    ASSERT_FALSE(arrow->isVisible()) << "frame " << i;
  }

  // A delayed start that is replaced by another start, then removed with its node mid-wait.
  arrow->playTipAniDelay(KuAniTypeArrowSwing, 1.f);
  // The second start must cancel the first one's wait. Otherwise both would begin after 1 s and
  // the swing would turn the arrow.
  arrow->playTipAniDelay(KuAniTypeArrowNudge, 1.f);
  gfx.stepSeconds(1.2f);
  EXPECT_TRUE(arrow->isVisible());
  EXPECT_FLOAT_EQ(arrow->getRotation(), 0.f);  // the nudge, not the swing
  arrow->playTipAniDelay(KuAniTypeArrowNudge, 1.f);
  arrow->removeFromParent();
  // Steps past the 1 s delay, so a start still waiting would fire on the removed arrow, which is
  // not used again here.
  gfx.stepSeconds(1.5f);
}

TEST_F(TipArrowTest, TaggedOptionsFallBackToTheirDefaults) {
  struct Case {
    const char* what;
    // The case owns the options and playTipAniDefault gets plain pointers. A null option or one of
    // the wrong kind counts as not given.
    std::unique_ptr<UnionData> repeat, delay, pause;
    bool shownAt0_3, shownAt2_7;
  };
  Case cases[] = {
      // forever, no delay, 3 s pause: round 1 then pausing until 4.5 s
      {"all null", nullptr, nullptr, nullptr, true, false},
      // no repeat and wrong kinds for the rest
      {"once", std::unique_ptr<UnionData>(UnionData::create(false)), std::unique_ptr<UnionData>(UnionData::create(1)),
       std::unique_ptr<UnionData>(UnionData::create("x")), true, false},
      // a 1 s delay is taken; the int repeat is not a bool, so forever; a 0 s pause
      {"delay and pause", std::unique_ptr<UnionData>(UnionData::create(1)),
       std::unique_ptr<UnionData>(UnionData::create(1.f)), std::unique_ptr<UnionData>(UnionData::create(0.f)), false,
       true},
  };
  // Taken by reference, because the unique_ptr members cannot be copied.
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    TipArrowSprite* arrow = addArrow();
    arrow->playTipAniDefault(KuAniTypeArrowNudge, c.repeat.get(), c.delay.get(), c.pause.get());
    gfx.stepSeconds(0.3f);
    EXPECT_EQ(arrow->isVisible(), c.shownAt0_3);
    // At 2.7 s the first case is pausing and the second is finished. The third began at 1 s, ended
    // its round at 2.5 s and, with no pause, is 0.2 s into the next.
    gfx.stepSeconds(2.4f);
    EXPECT_EQ(arrow->isVisible(), c.shownAt2_7);
    EXPECT_EQ(arrow->getNumberOfRunningActions() > 0, std::string(c.what) != "once");
    arrow->removeFromParent();
  }
}

TEST_F(TipArrowTest, EnteringTheSceneSavesTheRestState) {
  TipArrowSprite* arrow = TipArrowSprite::create(kArrow, Vec2(1, 2), 0.f, 1.f);
  ASSERT_NE(arrow, nullptr);
  arrow->setPosition(Vec2(70, 90));
  arrow->setRotation(15.f);
  // Entering the scene replaces the rest state given to create, so changes made to the node before
  // this point count.
  scene->addChild(arrow);
  EXPECT_EQ(arrow->getSavedPosition(), Vec2(70, 90));
  EXPECT_FLOAT_EQ(arrow->getSavedRotation(), 15.f);
  // Once the arrow is in the scene, the rest state is changed through the update calls; the stop
  // below returns to these values.
  arrow->updatePosition(Vec2(5, 6));
  arrow->updateScale(0.5f);
  arrow->playTipAniNotRapeat(KuAniTypeArrowPulse);
  gfx.stepSeconds(0.5f);
  arrow->stopTipAni();
  EXPECT_EQ(arrow->getPosition(), Vec2(5, 6));
  EXPECT_FLOAT_EQ(arrow->getScaleX(), 0.5f);
  EXPECT_FLOAT_EQ(arrow->getRotation(), 15.f);
}

}  // namespace
}  // namespace hints_test
