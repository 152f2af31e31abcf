/*
 * Checks the finger hint by stepping time and sampling the finger's opacity, its world position
 * and whether its tagged action still runs. A hint is an action on the layer's one finger sprite,
 * so single, counted, delayed and endless starts are all watched through the same two helpers. The
 * expected times follow from a glide speed of 500 points a second, a 0.1 s fade and the pauses
 * passed to the start call. Samples are taken a little before or after each change.
 */
#include <string>

#include "engine/actions/Action.h"
#include "framework/VoSprite.h"
#include "gameplay/NoviceFinger.h"
#include "tests/gameplay/hints/HintsTestSupport.h"

namespace hints_test {
namespace {

class NoviceFingerTest : public HintsTest {
 public:
  // A finger layer placed off the origin, so that every point really is converted.
  NoviceFinger* addFinger() {
    NoviceFinger* layer = NoviceFinger::create();
    EXPECT_NE(layer, nullptr);
    layer->setPosition(Vec2(500, 300));
    scene->addChild(layer);
    return layer;
  }

  // The sprite's position is in layer space, while the start calls take world points; converting
  // makes the two comparable.
  static Vec2 fingerWorld(NoviceFinger* layer) {
    return layer->convertToWorldSpace(layer->getFingerSprite()->getPosition());
  }
  // True through a glide and the pause after it, but false while a start delay runs, since the
  // finger has no tagged action until the delay ends.
  static bool hinting(NoviceFinger* layer) {
    return layer->getFingerSprite()->getActionByTag(NoviceFinger::kFingerActionTag) != nullptr;
  }
};

TEST_F(NoviceFingerTest, CreateMakesAWindowSizedLayerWithAnIdleFinger) {
  NoviceFinger* layer = NoviceFinger::create();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getContentSize(), engine::Size(1363, 768));
  EXPECT_EQ(layer->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_FALSE(layer->isIgnoreAnchorPointForPosition());
  VoSprite* finger = layer->getFingerSprite();
  ASSERT_NE(finger, nullptr);
  EXPECT_EQ(finger->getParent(), layer);
  EXPECT_EQ(finger->getLocalZOrder(), 10);
  // An idle finger is transparent and carries the idle user tag.
  EXPECT_EQ(finger->getOpacity(), 0);
  EXPECT_FLOAT_EQ(finger->getUserTag(), NoviceFinger::kIdleUserTag);
  EXPECT_STREQ(finger->getSpriteFileName(), NoviceFinger::kFingerImage);
}

TEST_F(NoviceFingerTest, WithoutTheFingerImageThereIsNoLayerAndALogLine) {
  // This drops the hint fixtures, and with them the finger image, but keeps the shared placeholder
  // image reachable. Creation must fail all the same. TearDown puts the saved paths back.
  engine::FileUtils::getInstance()->setSearchPaths({POMEL_RESOURCES_DIR});
  EXPECT_EQ(NoviceFinger::create(), nullptr);
  EXPECT_TRUE(logged("game/common/finger.png"));
}

TEST_F(NoviceFingerTest, AGlideCrossesAtFiveHundredPointsASecondAndFades) {
  NoviceFinger* layer = addFinger();
  const Vec2 from(100, 100), to(600, 100);  // 500 points: a 1 s glide
  layer->startMoveFingerTips(from, to, 1, 0.5f);
  EXPECT_EQ(layer->getFromPointWorld(), from);
  EXPECT_EQ(layer->getToPointWorld(), to);
  EXPECT_TRUE(hinting(layer));
  gfx.stepSeconds(0.5f);
  VoSprite* finger = layer->getFingerSprite();
  EXPECT_EQ(finger->getOpacity(), 255);
  EXPECT_FLOAT_EQ(finger->getUserTag(), NoviceFinger::kShownUserTag);
  // After 0.5 s the finger has gone 250 points from x 100. The tolerance of 10 points equals 0.02
  // s of travel.
  EXPECT_TRUE(fingerWorld(layer).fuzzyEquals(Vec2(350, 100), 10.f));
  gfx.stepSeconds(0.65f);  // arrived and faded over 0.1 s
  EXPECT_TRUE(fingerWorld(layer).fuzzyEquals(to, 0.01f));
  EXPECT_EQ(finger->getOpacity(), 0);
  EXPECT_TRUE(hinting(layer));  // the pause after the glide
  // Now at 1.7 s, past the 1 s glide, the 0.1 s fade and the 0.5 s pause, which end at 1.6 s.
  gfx.stepSeconds(0.55f);
  EXPECT_FALSE(hinting(layer));
}

TEST_F(NoviceFingerTest, TheCountSaysHowOftenTheFingerGlides) {
  // A negative count starts nothing, a positive one gives the number of glides, and 0 repeats
  // without end.
  struct Case {
    int count;
    bool runningAfterThreeGlides;
    bool startsAtAll;
  };
  // Each glide with its pause lasts 1 + 0.1 + 0.4 = 1.5 s.
  for (const Case& c : {Case{-1, false, false}, Case{2, false, true}, Case{0, true, true}}) {
    SCOPED_TRACE(c.count);
    NoviceFinger* layer = addFinger();
    layer->startMoveFingerTips(Vec2(100, 100), Vec2(600, 100), c.count, 0.4f);
    EXPECT_EQ(hinting(layer), c.startsAtAll);
    gfx.stepSeconds(0.5f);
    EXPECT_EQ(layer->getFingerSprite()->getOpacity(), c.startsAtAll ? 255 : 0);
    // At 4.7 s three rounds of 1.5 s have passed. A count of 2 was finished at 3 s, so only the
    // endless hint still runs.
    gfx.stepSeconds(4.2f);
    EXPECT_EQ(hinting(layer), c.runningAfterThreeGlides);
    layer->removeFromParent();
  }
}

TEST_F(NoviceFingerTest, ADelayedStartCanBeStoppedBeforeItBegins) {
  NoviceFinger* layer = addFinger();
  layer->delayStartMoveFingerTips(Vec2(100, 100), Vec2(600, 100), 1, 0.f, 1.f);
  gfx.stepSeconds(0.5f);
  EXPECT_FALSE(hinting(layer));
  // 1.1 s in all, just past the 1 s delay.
  gfx.stepSeconds(0.6f);
  EXPECT_TRUE(hinting(layer));

  layer->delayStartMoveFingerTips(Vec2(100, 100), Vec2(600, 100), 1, 0.f, 1.f);
  EXPECT_FALSE(hinting(layer));  // a new start stops the running hint first
  gfx.stepSeconds(0.5f);
  layer->stopMoveFingerTips();
  gfx.stepSeconds(2.f);
  EXPECT_FALSE(hinting(layer));
  EXPECT_EQ(layer->getFingerSprite()->getOpacity(), 0);
  // Stopping cancels the wait and also resets the stored from point to zero.
  EXPECT_EQ(layer->getFromPointWorld(), Vec2::ZERO);
}

TEST_F(NoviceFingerTest, TheForeverHintRestartsItsDoubleGlide) {
  NoviceFinger* layer = addFinger();
  // Glides of 1 s; the restart period is 1 s × 2 + 3 s.
  layer->delayStartMoveFingerTipsForever(Vec2(100, 100), Vec2(600, 100), 0.5f, 3.f);
  // The 3 s also count as a delay before the first glide, so the samples at 2.9 s and 3.1 s stand
  // on either side of the start.
  gfx.stepSeconds(2.9f);
  EXPECT_FALSE(hinting(layer));
  gfx.stepSeconds(0.2f);
  EXPECT_TRUE(hinting(layer));
  gfx.stepSeconds(3.5f);  // two glides with their pauses: 3.2 s
  EXPECT_FALSE(hinting(layer));
  // The 5 s period counts from the start of a double glide, not from its end, so the finger idles
  // for 5 - 3.2 = 1.8 s. At 8.1 s the next glide is 0.1 s old and near x 150.
  gfx.stepSeconds(1.5f);  // 5 s after the first start
  EXPECT_TRUE(hinting(layer));
  EXPECT_TRUE(fingerWorld(layer).x < 300.f);
}

TEST_F(NoviceFingerTest, PlayAndDelayGlidesTwiceThenWaits) {
  NoviceFinger* layer = addFinger();
  layer->startPlayFingerAndDelayForever(Vec2(100, 100), Vec2(350, 100), 1.f);  // glides of 0.5 s
  gfx.stepSeconds(1.3f);  // two glides and fades: 1.2 s
  EXPECT_FALSE(hinting(layer));
  EXPECT_EQ(layer->getFingerSprite()->getOpacity(), 0);
  // At 2.3 s the 1.2 s of gliding and the 1 s wait are over, and the next pair has begun.
  gfx.stepSeconds(1.f);
  EXPECT_TRUE(hinting(layer));
  EXPECT_EQ(layer->getFingerSprite()->getOpacity(), 255);
  layer->stopMoveFingerTips();
  gfx.stepSeconds(3.f);
  EXPECT_FALSE(hinting(layer));
}

TEST_F(NoviceFingerTest, BlinkHangsTheFingerFromThePointAndALaterGlideShowsIt) {
  NoviceFinger* layer = addFinger();
  VoSprite* finger = layer->getFingerSprite();
  layer->delayStartBlinkFingerTipsForever(Vec2(200, 150), 0.5f);
  // With the anchor at the top middle, the point given is where the fingertip end of the image
  // sits and the rest hangs below it.
  EXPECT_EQ(finger->getAnchorPoint(), Vec2(0.5f, 1.f));
  EXPECT_TRUE(fingerWorld(layer).fuzzyEquals(Vec2(200, 150), 0.01f));
  EXPECT_EQ(finger->getOpacity(), 255);
  EXPECT_TRUE(hinting(layer));
  // Here the finger is hidden through its visibility, not its opacity. A glide that follows must
  // therefore make it visible again as well as opaque, and must bring the anchor back to the
  // centre.
  gfx.stepSeconds(2.2f);  // blinked, hidden, waiting
  EXPECT_FALSE(finger->isVisible());

  layer->delayStartMoveFingerTipsForever(Vec2(100, 100), Vec2(600, 100), 0.5f, 0.1f);
  EXPECT_EQ(finger->getAnchorPoint(), Vec2(0.5f, 0.5f));
  gfx.stepSeconds(0.5f);
  EXPECT_TRUE(finger->isVisible());
  EXPECT_EQ(finger->getOpacity(), 255);
}

TEST_F(NoviceFingerTest, HideLeavesTheFingerAsItIsAndStopResetsIt) {
  NoviceFinger* layer = addFinger();
  VoSprite* finger = layer->getFingerSprite();
  layer->showFingerSprite();
  // Turned by hand so that stopping has a rotation to reset.
  finger->setRotation(30.f);
  layer->hideFingerSprite();
  EXPECT_EQ(finger->getOpacity(), 255);
  EXPECT_FLOAT_EQ(finger->getUserTag(), NoviceFinger::kShownUserTag);
  layer->stopMoveFingerTips();
  EXPECT_EQ(finger->getOpacity(), 0);
  EXPECT_FLOAT_EQ(finger->getRotation(), 0.f);
  EXPECT_FLOAT_EQ(finger->getUserTag(), NoviceFinger::kIdleUserTag);
}

TEST_F(NoviceFingerTest, RemovingTheLayerDuringAHintIsSafe) {
  for (int which = 0; which < 3; ++which) {
    SCOPED_TRACE(which);
    NoviceFinger* layer = addFinger();
    if (which == 0) layer->delayStartMoveFingerTipsForever(Vec2(100, 100), Vec2(600, 100), 0.5f, 0.5f);
    if (which == 1) layer->startPlayFingerAndDelayForever(Vec2(100, 100), Vec2(150, 100), 0.2f);
    if (which == 2) layer->delayStartBlinkFingerTipsForever(Vec2(100, 100), 0.2f);
    // By now the first case is 0.2 s into its glide, after a 0.5 s delay. The layer is thus
    // removed with its actions and timers still pending.
    gfx.stepSeconds(0.7f);
    layer->removeFromParent();
    // Runs past the delays and periods used above, so a callback left behind would fire on the
    // removed layer.
    gfx.stepSeconds(2.f);
  }
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace
}  // namespace hints_test
