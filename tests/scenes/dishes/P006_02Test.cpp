#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "PastryFingers.h"
#include "document/VoLayerJson.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "framework/VoSprite.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/Oven.h"
#include "scenes/dishes/P006_02.h"
#include "shell/GameSaveData.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

using engine::Vec2;
using test_support::GameHarness;
using test_support::ScopedSceneRegistration;
using test_support::StandInScene;

namespace {

// ----- the oven's rules -----

TEST(OvenRulesTest, TheDialIsClampedBeforeTheTurnIsAdded) {
  struct Case {
    float rotation, turn, after;
  };
  // The old rotation is brought into 0 to 360 and the turn is added afterwards, so a result can
  // lie outside that range by one turn. 365 + 10 starts from 360 and gives 370; 365 - 10 gives
  // 350, not 355.
  for (const Case& c : std::vector<Case>{{0.f, 10.f, 10.f},
                                         {0.f, -10.f, -10.f},
                                         // One move below 0 is clamped back before the next turn.
                                         {-10.f, 5.f, 5.f},
                                         {-10.f, -5.f, -5.f},
                                         {355.f, 10.f, 365.f},
                                         {365.f, 10.f, 370.f},
                                         {365.f, -10.f, 350.f}}) {
    EXPECT_FLOAT_EQ(Oven::turnedDial(c.rotation, c.turn), c.after) << c.rotation << " + " << c.turn;
  }
}

TEST(OvenRulesTest, TheSwitchWantsMoreThan195DegreesAndTheBandFrom210To240IsPerfect) {
  struct Case {
    float rotation;
    bool usable;
    int grade;
  };
  // The switch limit is strict, so 195 itself is not enough, while both ends of the perfect band
  // belong to it. The grade ignores usability: 195 has grade 1 although the switch cannot be
  // pressed there.
  for (const Case& c : std::vector<Case>{{195.f, false, 1},
                                         {195.5f, true, 1},
                                         {205.f, true, 1},
                                         {209.9f, true, 1},
                                         {210.f, true, 0},
                                         {225.f, true, 0},
                                         {240.f, true, 0},
                                         {240.1f, true, 1},
                                         {360.f, true, 1}}) {
    EXPECT_EQ(Oven::isSwitchUsable(c.rotation), c.usable) << c.rotation;
    EXPECT_EQ(Oven::gradeOf(c.rotation), c.grade) << c.rotation;
  }
}

TEST(OvenRulesTest, TheClockShowsTheWholeSecondsLeftPlusOne) {
  struct Case {
    float elapsed;
    int shown;
    uint8_t share;
  };
  // At 1.01 seconds 3.99 are left, 3 whole ones, so 4 is shown; at exactly 1 second 4 are left and
  // 5 still shows. At the full 5 seconds the rule gives 1, so the final 00:00 does not come from
  // it. The share is elapsed / 5 of 255 with the fraction dropped: 3.5 gives 178.5, so 178.
  for (const Case& c : std::vector<Case>{{0.02f, 5, 1},
                                         {0.99f, 5, 50},
                                         {1.f, 5, 51},
                                         {1.01f, 4, 51},
                                         {2.01f, 3, 102},
                                         {3.5f, 2, 178},
                                         {4.99f, 1, 254},
                                         {5.f, 1, 255}}) {
    EXPECT_EQ(Oven::countdownOf(c.elapsed, 5), c.shown) << c.elapsed;
    EXPECT_EQ(Oven::shareOf(c.elapsed, 5), c.share) << c.elapsed;
  }
}

TEST(OvenRulesTest, ATurnIsClockwisePositiveAndTakesTheShortWayAcrossTheSeam) {
  const Vec2 centre(100.f, 100.f);
  // Angles grow anticlockwise from +x with y upwards, the opposite sense to the turn being tested,
  // so going from 90 to 80 is a turn of +10.
  auto at = [&](float degrees) {
    const float r = degrees * 3.14159265f / 180.f;
    return centre + Vec2(50.f * std::cos(r), 50.f * std::sin(r));
  };
  struct Case {
    float from, to, turn;
  };
  // From 5 to 355 the plain difference is 5 - 355 = -350; a whole circle added makes it the short
  // turn of 10.
  for (const Case& c : std::vector<Case>{{90.f, 80.f, 10.f},
                                         {80.f, 90.f, -10.f},
                                         // Clockwise over +x: from just above to just below.
                                         {5.f, 355.f, 10.f},
                                         {355.f, 5.f, -10.f},
                                         {0.f, 350.f, 10.f},
                                         {180.f, 90.f, 90.f}}) {
    EXPECT_NEAR(CookingStep::turnDegrees(centre, at(c.from), at(c.to)), c.turn, 0.01f) << c.from << " to " << c.to;
  }
}

// ----- the oven step, through the switch -----

class P006_02Test : public ::testing::Test {
 public:
  // Ticks left by a bake would otherwise still be set when the next test starts.
  void TearDown() override { P006_02::g_bP006PlayTimeSound.fill(false); }

  P006_02* enter() {
    scene = dynamic_cast<P006_02*>(game.enterScene(GAME_P006_02));
    if (!scene) return nullptr;
    VoSprite* dial = scene->getOven().getDial();
    if (!dial || !game.stepUntil([&] { return dial->isEnabled(); }, 10.f)) return nullptr;
    return scene;
  }
  VoSprite* dial() { return scene->getOven().getDial(); }
  void grab() {
    // Each grab makes a new finger for the current scene's dial. turn and letGo use it without a
    // check, so grab has to come first.
    finger = std::make_unique<pastry_fingers::DialFinger>(game, dial());
    finger->grab();
  }
  void turn(float degrees) { finger->turn(degrees); }
  void letGo() { finger->letGo(); }
  bool shown(const char* name) { return pastry_fingers::isShown(game, name); }
  std::string clock() { return pastry_fingers::ovenClock(game); }
  int sounds(const std::string& key) { return pastry_fingers::timesAsked(game, key); }
  int particlesIn(const char* name) {
    int n = 0;
    for (engine::Node* child : game.findNode(name)->getChildren())
      n += dynamic_cast<engine::ParticleSystemQuad*>(child) != nullptr;
    return n;
  }
  // Turns the dial to the degrees, lets go and presses the switch.
  void bakeAt(float degrees) {
    grab();
    turn(degrees);
    letGo();
    game.tapNode("switch_off");
  }

  GameHarness game;
  ScopedSceneRegistration assembly{GAME_P006_03, &StandInScene<GAME_P006_03>::create,
                                   &StandInScene<GAME_P006_03>::preload};
  P006_02* scene = nullptr;
  std::unique_ptr<pastry_fingers::DialFinger> finger;
};

TEST_F(P006_02Test, ThePastryGoesIntoTheOvenAndOnlyThenTheDialTurns) {
  // The scene is entered directly because enter() waits until the dial is enabled, and by then the
  // tray's starting state is gone.
  scene = dynamic_cast<P006_02*>(game.enterScene(GAME_P006_02));
  ASSERT_NE(scene, nullptr);
  Oven& oven = scene->getOven();
  ASSERT_NE(oven.getTray(), nullptr);
  // The saved position is where the tray belongs, read while the tray itself still waits below;
  // the slide has to end exactly there.
  const Vec2 place = dynamic_cast<VoBase*>(oven.getTray())->getSavedPosition();
  EXPECT_LT(oven.getTray()->getPositionY(), 0.f) << "the tray waits below the oven";
  EXPECT_FALSE(dial()->isEnabled());
  EXPECT_TRUE(shown("switch_disable"));
  EXPECT_FALSE(shown("switch_off"));
  EXPECT_EQ(game.findNode("Sprite_02")->getOpacity(), 0);
  ASSERT_TRUE(game.stepUntil([&] { return dial()->isEnabled(); }, 10.f));
  EXPECT_EQ(oven.getTray()->getPosition(), place);
  EXPECT_TRUE(game.wasSoundAsked("P008:sfx_10"));
  EXPECT_TRUE(game.wasSoundAsked("P008:sfx_11"));
  EXPECT_EQ(oven.getTray()->getLocalZOrder(), game.findNode("ovenlight_back")->getLocalZOrder())
      << "once in, the tray sits behind the door";
  EXPECT_NE(dial()->getParent()->getChildByTag(Oven::kTurnTipTag), nullptr) << "the dial's hint swings";
}

TEST_F(P006_02Test, TheSwitchShowsAbove195DegreesAndHidesAtOrBelowWhileDraggingAndAtRelease) {
  ASSERT_NE(enter(), nullptr);
  grab();
  EXPECT_TRUE(shown("oven_tip")) << "held, the dial shows its mark";
  // The first move already crosses the 0/360 seam clockwise: the short way, not a jump.
  turn(5.f);
  EXPECT_NEAR(dial()->getRotation(), 5.f, 0.1f);
  turn(185.f);
  EXPECT_NEAR(dial()->getRotation(), 190.f, 0.1f);
  EXPECT_FALSE(shown("switch_off")) << "below 195 degrees the switch is not usable";
  turn(10.f);
  EXPECT_TRUE(shown("switch_off"));
  EXPECT_FALSE(shown("switch_disable"));
  EXPECT_TRUE(game.wasSoundAsked("P008:sfx_12"));
  turn(-10.f);
  EXPECT_FALSE(shown("switch_off")) << "turned back in the same touch";
  EXPECT_TRUE(shown("switch_disable"));
  letGo();
  EXPECT_FALSE(shown("oven_tip"));
  EXPECT_FALSE(shown("switch_off"));

  // Anticlockwise from 0 the dial goes below 0 for one move only.
  grab();
  // Every move starts from the clamped rotation, so going further back does not add up: the dial
  // stays within one small move below 0, here at most about 5 degrees. The next turn of 10 then
  // ends at 10, with nothing left to make up.
  turn(-200.f);
  EXPECT_GE(dial()->getRotation(), -5.1f);
  EXPECT_LT(dial()->getRotation(), 0.f);
  turn(10.f);
  EXPECT_NEAR(dial()->getRotation(), 10.f, 0.1f) << "clamped to 0, then the turn";
  turn(200.f);
  EXPECT_TRUE(shown("switch_off"));
  letGo();
  EXPECT_TRUE(shown("switch_off")) << "released above 195 the switch stays usable";
  EXPECT_FALSE(scene->getOven().isBaking()) << "waiting with the dial set costs nothing";
}

TEST_F(P006_02Test, TheCountdownTicksAtThreeTwoAndOneWithTheSmokeAndEndsAtZero) {
  ASSERT_NE(enter(), nullptr);
  grab();
  turn(225.f);
  letGo();
  game.clearAsked();
  ASSERT_TRUE(game.tapNode("switch_off"));
  Oven& oven = scene->getOven();
  ASSERT_TRUE(oven.isBaking());
  EXPECT_FLOAT_EQ(oven.getPressRotation(), dial()->getRotation());
  EXPECT_TRUE(shown("switch_on"));
  EXPECT_FALSE(dial()->isMoveAble()) << "the dial no longer turns";
  EXPECT_TRUE(game.wasSoundAsked("P008:sfx_18"));
  EXPECT_TRUE(game.wasSoundAsked("P008:sfx_13"));
  const int smokesBefore = particlesIn("thing");

  // The steps add up to 0.1, 1.95, 2.15, 4.15 and 5.15 seconds after the press. They fall just
  // inside the values 5, 4, 3 and 1 and just after the end, so the first tick is caught between
  // 1.95 and 2.15.
  game.stepSeconds(0.1f);
  EXPECT_EQ(clock(), "00:05");
  EXPECT_EQ(sounds("P008:sfx_14"), 0);
  game.stepSeconds(1.85f);
  EXPECT_EQ(clock(), "00:04");
  EXPECT_EQ(particlesIn("thing"), smokesBefore);
  game.stepSeconds(0.2f);
  EXPECT_EQ(clock(), "00:03");
  EXPECT_EQ(sounds("P008:sfx_14"), 1);
  EXPECT_EQ(particlesIn("thing"), smokesBefore + 1) << "the smoke comes with the first tick";
  EXPECT_TRUE(P006_02::g_bP006PlayTimeSound[3]);
  // The share at 2.15 seconds is 109 of 255. The bounds of 100 and 155 check that one picture
  // fades in while the other fades out, with some room for frame timing.
  EXPECT_GT(game.findNode("Sprite_02")->getOpacity(), 100);
  EXPECT_LT(game.findNode("Sprite_01")->getOpacity(), 155);
  game.stepSeconds(2.f);
  EXPECT_EQ(clock(), "00:01");
  EXPECT_EQ(sounds("P008:sfx_14"), 3);
  EXPECT_FALSE(game.wasSoundAsked("P008:sfx_15"));
  game.stepSeconds(1.f);
  EXPECT_EQ(clock(), "00:00");
  EXPECT_TRUE(oven.isBaked());
  EXPECT_TRUE(game.wasSoundAsked("P008:sfx_15"));
  EXPECT_EQ(sounds("P008:sfx_14"), 3) << "each value ticks once";
  EXPECT_EQ(game.findNode("ovenlight_back")->getOpacity(), 0);
  EXPECT_TRUE(shown("switch_off"));
  EXPECT_FALSE(dynamic_cast<VoBase*>(game.findNode("switch_off"))->isEnabled());
}

TEST_F(P006_02Test, TheDialAtThePressGradesAndThePastryGoesOnToBeAssembled) {
  struct Case {
    float degrees;
    int points;
  };
  // 225 lies in the perfect band and pays 100; 205 can be baked but has grade 1 and pays 80. The
  // score is set to 0 for each case because both run in one test.
  for (const Case& c : std::vector<Case>{{225.f, 100}, {205.f, 80}}) {
    GameSaveData::getInstance()->setScore(0);
    ASSERT_NE(enter(), nullptr) << c.degrees;
    bakeAt(c.degrees);
    ASSERT_TRUE(scene->getOven().isBaking());
    game.stepSeconds(5.2f);
    ASSERT_TRUE(scene->getOven().isBaked());
    EXPECT_EQ(GameSaveData::getInstance()->getScore(), 0) << "the grade waits for the door";
    game.clearAsked();
    game.stepSeconds(1.1f);
    EXPECT_TRUE(game.wasSoundAsked("P008:sfx_10")) << "the door opens a second after the ding";
    EXPECT_EQ(GameSaveData::getInstance()->getScore(), c.points) << c.degrees;
    game.stepSeconds(1.6f);
    EXPECT_FALSE(scene->sceneJson->isEnabled());
    EXPECT_FALSE(scene->backButton->isEnabled()) << "no way back once the hand-over began";
    EXPECT_EQ(game.lastSceneAsked(), GAME_NONE);
    ASSERT_NE(game.waitForScene(GAME_P006_03, 5.f), nullptr) << c.degrees;
    EXPECT_GE(game.now() - game.scenesAsked().back().atMilliseconds, 0);
  }
  // Each new oven scene clears its ticks.
  ASSERT_NE(enter(), nullptr);
  // The bakes above set these flags and TearDown has not run yet, so only entering the new scene
  // can have cleared them.
  for (bool ticked : P006_02::g_bP006PlayTimeSound) EXPECT_FALSE(ticked);
}

}  // namespace
