/*
 * These tests cover the oven of the baking steps at three levels: the static countdown and recipe
 * rules on plain numbers, the snail scene driven through its dial and switch, and a small scene
 * that runs the same oven in the tart's style. A scene test enters the scene, waits for the dial
 * to be enabled, turns it, presses the switch, then steps time in fixed frames and reads clock,
 * sounds, score and dish. Score, recipe book and finished food live in the GameSaveData singleton,
 * so they carry over between scenes and loop passes, and tests reset what they compare. The checks
 * lean on a bake of 5 s, with the door opening 1 s after its end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PastryFingers.h"
#include "document/VoLayerJson.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/Oven.h"
#include "scenes/dishes/P008_04.h"
#include "scenes/dishes/SnailRules.h"
#include "shell/Common.h"
#include "shell/Food.h"
#include "shell/GameSaveData.h"
#include "support/GameHarness.h"

using engine::Vec2;
using test_support::GameHarness;
using test_support::ScopedSceneRegistration;
using test_support::StandInScene;

namespace {

// Frames of 1/32 s: the oven's 0.02 s tick runs once a frame and the times add up exactly.
constexpr float kFrame = 1.f / 32.f;

// ----- the rules -----

TEST(OvenCountdownTest, ACountdownDropsOnceAWholeSecondHasGatheredAndDropsTheRest) {
  // One call of the countdown: its state before, the frame time, whether a drop is reported, and
  // the state after. A drop takes exactly one off the counter and zeroes the gathered time, so {3,
  // 0, 2.5} ends at 2 and 0, not at 1 with half a second kept. A counter at 0 reports no drop and
  // goes on gathering: 0.9 + 0.5 = 1.4.
  struct Case {
    int counter;
    float gathered, dt;
    bool dropped;
    int after;
    float gatheredAfter;
  };
  for (const Case& c : std::vector<Case>{{5, 0.f, 0.02f, false, 5, 0.02f},
                                         {5, 0.99f, 0.02f, true, 4, 0.f},
                                         {5, 0.5f, 0.5f, true, 4, 0.f},
                                         // A long frame drops once; what is over a second is gone.
                                         {3, 0.f, 2.5f, true, 2, 0.f},
                                         {1, 0.9f, 0.1f, true, 0, 0.f},
                                         {0, 0.9f, 0.5f, false, 0, 1.4f}}) {
    int counter = c.counter;
    float gathered = c.gathered;
    EXPECT_EQ(Oven::dropCountdown(counter, gathered, c.dt), c.dropped) << c.counter << " " << c.gathered;
    EXPECT_EQ(counter, c.after);
    EXPECT_NEAR(gathered, c.gatheredAfter, 1e-5f);
  }
}

TEST(P008_04RulesTest, TheRecipeIsTheFirstRowOfTheGarnishesAndSeasoningThatHolds) {
  struct Case {
    int garnish1, garnish2, seasoning, variant;
  };
  // Variants 1 to 5 are recipes and 0 means that no row holds. The seasoning can decide alone:
  // garnishes 0 and 3 give recipe 1 with seasoning 2 but nothing with seasoning 0.
  for (const Case& c : std::vector<Case>{{0, 3, 2, 1},
                                         {2, 4, 0, 2},
                                         {1, 3, 1, 3},
                                         {0, 5, 1, 4},
                                         {1, 5, 3, 5},
                                         {0, 3, 0, 0},
                                         {2, 5, 2, 0},
                                         {1, 4, 2, 0}}) {
    EXPECT_EQ(SnailRules::variantOf(c.garnish1, c.garnish2, c.seasoning), c.variant)
        << c.garnish1 << " " << c.garnish2 << " " << c.seasoning;
  }
}

// ----- the oven of the snails, through the dial and the switch -----

class P008_04Test : public ::testing::Test {
 public:
  // The tick flags are static and the food is held by the save singleton, so both would reach the
  // next test if they were not cleared here.
  void TearDown() override {
    P008_04::g_bP008PlayTimeSound.fill(false);
    if (auto* food = dynamic_cast<Food*>(GameSaveData::getInstance()->getFood())) food->releaseFood();
  }

  // Stores the four choices before the scene is entered, then waits up to 10 s for the dial, which
  // a finger cannot turn until it is enabled. Returns null if the scene is of another type or the
  // dial stays disabled. The filling comes third and the seasoning fourth; the defaults 0, 3 and
  // seasoning 0 match no recipe.
  P008_04* enter(int garnish1 = 0, int garnish2 = 3, int filling = 2, int seasoning = 0) {
    GameSaveData* save = GameSaveData::getInstance();
    save->setP008FoodKind1(garnish1);
    save->setP008FoodKind2(garnish2);
    save->setP008FoodKind3(filling);
    save->setP008FoodKind4(seasoning);
    scene = dynamic_cast<P008_04*>(game.enterScene(GAME_P008_04));
    if (!scene) return nullptr;
    VoSprite* dial = scene->getOven().getDial();
    if (!dial || !game.stepUntil([&] { return dial->isEnabled(); }, 10.f)) return nullptr;
    finger = std::make_unique<pastry_fingers::DialFinger>(game, dial);
    return scene;
  }
  VoSprite* dial() { return scene->getOven().getDial(); }
  bool shown(const char* name) { return pastry_fingers::isShown(game, name); }
  std::string clock() { return pastry_fingers::ovenClock(game); }
  int sounds(const std::string& key) { return pastry_fingers::timesAsked(game, key); }
  // Looks at the direct children of "thing" only; a particle system nested deeper is not counted.
  int particlesInThing() {
    int n = 0;
    for (engine::Node* child : game.findNode("thing")->getChildren())
      n += dynamic_cast<engine::ParticleSystemQuad*>(child) != nullptr;
    return n;
  }
  // Steps frame by frame for the seconds, counting the frames in which a particle (the smoke,
  // before the bake ends) rises in "thing".
  void bakeFor(float seconds, float frame = kFrame) {
    // Half a frame is added before the cut to int, so the count rounds to the nearest frame: 1.8 s
    // is 57.6 frames and runs as 58, or 1.8125 s.
    const int frames = static_cast<int>(seconds / frame + 0.5f);
    for (int i = 0; i < frames; ++i) {
      const int before = particlesInThing();
      game.step(1, frame);
      // Adds one for a frame in which the number grew, however many appeared in it. The total is
      // kept across calls, so a test can compare it over the whole bake.
      smokes += particlesInThing() > before;
    }
  }
  // The dial set above the switch's mark and then stood at the degrees; the switch pressed.
  void pressAt(float degrees) {
    // The drag is what brings the switch out; the rotation set afterwards gives the exact degrees
    // that a drag reaches only roughly.
    finger->grab();
    finger->turn(225.f);
    finger->letGo();
    dial()->setRotation(degrees);
    // Cleared just before the press, so the sound counts start with the bake.
    game.clearAsked();
    // A failed ASSERT here leaves only pressAt, not the test that called it.
    ASSERT_TRUE(game.tapNode("switch_off"));
    ASSERT_TRUE(scene->getOven().isBaking());
  }
  // Gives an empty string for a null node or one that is not a sprite, so a missing node fails the
  // comparison instead of crashing the test.
  std::string picture(engine::Node* node) {
    auto* sprite = dynamic_cast<VoSprite*>(node);
    return sprite ? sprite->getSpriteFileName() : "";
  }

  // Declared before the finger, which is built with it, and so destroyed after it.
  GameHarness game;
  ScopedSceneRegistration result{GAME_P021, &StandInScene<GAME_P021>::create, &StandInScene<GAME_P021>::preload};
  P008_04* scene = nullptr;
  std::unique_ptr<pastry_fingers::DialFinger> finger;
  int smokes = 0;
};

TEST_F(P008_04Test, TheShellsOfTheFillingGoInAndTheSwitchFollowsTheDialAcrossTheSeam) {
  ASSERT_NE(enter(0, 3, 2), nullptr);
  engine::Node* raw = game.findNode("rawFood");
  engine::Node* plate = game.findNode("plate", game.findNode("p008_layer"));
  // Both holders have nodes of the same names, so each search is kept to its own holder. Filling 2
  // selects the snail_02 pictures in both.
  for (engine::Node* holder : {raw, plate}) {
    EXPECT_EQ(picture(game.findNode("snail03_back", holder)), "game/p008_snail/snail/snail_02_back.png");
    EXPECT_EQ(picture(game.findNode("snail03_cover", holder)), "game/p008_snail/snail/snail_02.png");
  }
  // Before the bake the baked picture is fully transparent over the opaque raw one; the bake fades
  // between the two.
  EXPECT_EQ(game.findNode("snail02_good", raw)->getOpacity(), 0);
  EXPECT_EQ(game.findNode("snail02", raw)->getOpacity(), 255);
  // By the time the dial is enabled the tray has reached its saved place.
  EXPECT_EQ(scene->getOven().getTray()->getPosition(),
            dynamic_cast<VoBase*>(scene->getOven().getTray())->getSavedPosition());

  // Anticlockwise from 0 the dial dips below 0 for one move, then is clamped back before the next.
  finger->grab();
  finger->turn(-5.f);
  EXPECT_LT(dial()->getRotation(), 0.f);
  finger->turn(5.f);
  EXPECT_NEAR(dial()->getRotation(), 5.f, 0.1f);
  finger->turn(190.f);
  EXPECT_NEAR(dial()->getRotation(), 195.f, 0.1f);
  EXPECT_FALSE(shown("switch_off")) << "195 degrees is not enough";
  // 195 + 5 brings the dial to about 200, so the mark lies between the two. The next moves go to
  // 190, under it, and to 210, over it again.
  finger->turn(5.f);
  EXPECT_TRUE(shown("switch_off"));
  finger->turn(-10.f);
  EXPECT_FALSE(shown("switch_off")) << "back under the mark within the same drag";
  EXPECT_TRUE(shown("switch_disable"));
  finger->turn(20.f);
  finger->letGo();
  EXPECT_TRUE(shown("switch_off"));
  EXPECT_FALSE(shown("oven_tip"));
}

TEST_F(P008_04Test, TheClockCountsFromTheTimeBakedTickingAtThreeTwoAndOneWithTheSmoke) {
  ASSERT_NE(enter(), nullptr);
  pressAt(225.f);
  engine::Node* raw = game.findNode("rawFood");
  struct Mark {
    float at;
    const char* shown;
    int ticks;
    int smoke;
  };
  float elapsed = 0.f;
  // Each mark falls in the middle of a second, half a second away from the changes of the clock on
  // either side. The ticks add up from 3 downwards, while the smoke stays at the one that came
  // with 3.
  for (const Mark& m : std::vector<Mark>{{0.5f, "00:05", 0, 0},
                                         {1.5f, "00:04", 0, 0},
                                         {2.5f, "00:03", 1, 1},
                                         {3.5f, "00:02", 2, 1},
                                         {4.5f, "00:01", 3, 1}}) {
    // The marks are times since the press, so only the difference to the last one is baked.
    bakeFor(m.at - elapsed);
    elapsed = m.at;
    EXPECT_EQ(clock(), m.shown) << m.at;
    EXPECT_EQ(sounds("P008:sfx_14"), m.ticks) << m.at;
    EXPECT_EQ(smokes, m.smoke) << m.at;
  }
  // At 4.5 s of 5 the fade is nearly over but not complete, hence limits instead of exact values;
  // 200 and 55 mirror each other around 255.
  EXPECT_GT(game.findNode("snail01_good", raw)->getOpacity(), 200);
  EXPECT_LT(game.findNode("snail01", raw)->getOpacity(), 55);
  EXPECT_EQ(game.findNode("snail01_back", raw)->getOpacity(), 255) << "the filling stays as it is";
  EXPECT_FALSE(game.wasSoundAsked("P008:sfx_15"));
  EXPECT_TRUE(scene->backButton->isEnabled());
  // 4.5 s and 0.6 s more pass the 5 s of the bake but stay well short of the door's opening at 6
  // s.
  bakeFor(0.6f);
  EXPECT_EQ(clock(), "00:00");
  EXPECT_TRUE(scene->getOven().isBaked());
  EXPECT_EQ(smokes, 1) << "the smoke rose once";
  EXPECT_TRUE(game.wasSoundAsked("P008:sfx_15"));
  EXPECT_EQ(sounds("P008:sfx_14"), 3);
  EXPECT_FALSE(scene->backButton->isEnabled()) << "from the bake's end there is no way back";
}

TEST_F(P008_04Test, AValueALongFrameSkipsNeverTicksAndTheSmokeComesOnlyWithThree) {
  ASSERT_NE(enter(), nullptr);
  pressAt(225.f);
  bakeFor(1.8f);
  EXPECT_EQ(clock(), "00:04");
  // A single frame of 1.5 s. It takes the bake from about 1.8 s to 3.3 s, so the clock jumps from
  // 4 to 2 without showing 3.
  bakeFor(1.5f, 1.5f);
  EXPECT_EQ(clock(), "00:02");
  bakeFor(2.f);
  EXPECT_TRUE(scene->getOven().isBaked());
  EXPECT_EQ(sounds("P008:sfx_14"), 2) << "2 and 1 tick, 3 never showed";
  // The flags are indexed by the second shown, so the one for 3 stays false when 3 is passed over.
  EXPECT_FALSE(P008_04::g_bP008PlayTimeSound[3]);
  EXPECT_EQ(smokes, 0) << "the smoke comes with 3 only";
}

TEST_F(P008_04Test, TheDialAtThePressGradesOnEitherSideOfEachBoundary) {
  struct Case {
    float degrees;
    int points;
  };
  // Both ends of the full grade are inclusive: 210 and 240 give 100, while 209.9 and 240.1 give
  // 80.
  for (const Case& c : std::vector<Case>{{205.f, 80}, {209.9f, 80}, {210.f, 100}, {240.f, 100}, {240.1f, 80}}) {
    // The score outlasts the scene, so without this a case could be judged on the points of the
    // one before.
    GameSaveData::getInstance()->setScore(0);
    ASSERT_NE(enter(), nullptr) << c.degrees;
    pressAt(c.degrees);
    // 5.2 s lies between the end of the bake and the door; the 1.1 s below lead to 6.3 s, just
    // past the door's opening at 6 s, where the grade is due.
    game.stepSeconds(5.2f, kFrame);
    ASSERT_TRUE(scene->getOven().isBaked());
    EXPECT_EQ(GameSaveData::getInstance()->getScore(), 0) << "the grade waits for the door";
    game.stepSeconds(1.1f, kFrame);
    EXPECT_TRUE(game.wasSoundAsked("P008:sfx_10")) << "the door opens a second after the ding";
    EXPECT_EQ(GameSaveData::getInstance()->getScore(), c.points) << c.degrees;
  }
}

TEST_F(P008_04Test, TheFinishedPlateWithItsRecipesDecorationGoesOnAsTheDish) {
  struct Case {
    int garnish1, garnish2, seasoning, variant;
  };
  for (const Case& c : std::vector<Case>{{0, 4, 2, 1}, {0, 3, 0, 0}}) {
    GameSaveData* save = GameSaveData::getInstance();
    // Read again in each pass: the first case enters recipe 1 in the book, so the second must
    // compare with the book as it stands by then.
    const auto bookBefore = save->getPokedexByFoodIdx(FOOD_SNAILS);
    // The third argument is the filling, for which the variant's number serves here. It has no say
    // in the recipe, which comes from the garnishes and the seasoning.
    ASSERT_NE(enter(c.garnish1, c.garnish2, c.variant, c.seasoning), nullptr);
    pressAt(225.f);
    game.stepSeconds(6.3f, kFrame);
    EXPECT_EQ(scene->getVariant(), c.variant);
    EXPECT_FALSE(scene->sceneJson->isEnabled());
    EXPECT_FALSE(scene->backButton->isVisible());
    auto* food = dynamic_cast<Food*>(save->getFood());
    ASSERT_NE(food, nullptr);
    EXPECT_EQ(food->getFoodTag(), FOOD_SNAILS);
    engine::Node* dish = food->getFoodNode();
    ASSERT_NE(dish, nullptr);
    EXPECT_NE(dish, game.findNode("p008_layer")) << "the dish is a copy of the plate";
    // Variant 1 gives deco01.png and variant 0 gives deco00.png, so a plate without a recipe has a
    // decoration too.
    EXPECT_EQ(picture(game.findNode("deco", dish)), "game/p008_snail/deco/deco0" + std::to_string(c.variant) + ".png");
    EXPECT_EQ(game.lastSceneAsked(), GAME_NONE) << "the result waits for the end particle";
    ASSERT_NE(game.waitForScene(GAME_P021, 10.f), nullptr);
    const auto book = save->getPokedexByFoodIdx(FOOD_SNAILS);
    if (c.variant > 0) {
      // Recipes count from 1 and the book from 0, so recipe 1 is entry 0. A newly found recipe is
      // entered as 1.
      EXPECT_EQ(book[static_cast<size_t>(c.variant - 1)], 1);
    } else {
      EXPECT_EQ(book, bookBefore) << "no recipe matched: the book is as it was";
    }
    // The dish outlives the scene it came from.
    EXPECT_EQ(picture(game.findNode("deco", food->getFoodNode())),
              "game/p008_snail/deco/deco0" + std::to_string(c.variant) + ".png");
  }
}

TEST_F(P008_04Test, AFinishDiesWithItsScene) {
  ScopedSceneRegistration restaurant{GAME_P051, &StandInScene<GAME_P051>::create, &StandInScene<GAME_P051>::preload};
  GameSaveData::getInstance()->setScore(0);
  ASSERT_NE(enter(), nullptr);
  pressAt(225.f);
  game.stepSeconds(5.2f, kFrame);
  ASSERT_TRUE(scene->getOven().isBaked());
  // Left before the door opens: no grade, no dish and no result afterwards.
  ASSERT_NE(game.enterScene(GAME_P051), nullptr);
  // Cleared after the change of scene, so that only a scene asked for from here on would show up
  // below.
  game.clearAsked();
  // Long enough for the door, the grade and the dish, all of which would have been due within
  // about a second of leaving.
  game.stepSeconds(6.f);
  EXPECT_EQ(game.lastSceneAsked(), GAME_NONE);
  EXPECT_EQ(GameSaveData::getInstance()->getScore(), 0);
  EXPECT_EQ(GameSaveData::getInstance()->getFood(), nullptr);
}

TEST_F(P008_04Test, ARecipeTheBookHoldsAlreadyIsLeftAsItIs) {
  GameSaveData* save = GameSaveData::getInstance();
  // Recipe 3 is set to 2, a value that a new find, entered as 1, would overwrite visibly. The
  // setter counts recipes from 1, while the read below uses entry 2 for the same recipe.
  save->setPokedexByFoodIdxAndPokedexIdx(FOOD_SNAILS, 3, 2);
  // Garnishes 1 and 3 with seasoning 1 make recipe 3; the filling, also 3, does not matter for
  // that.
  ASSERT_NE(enter(1, 3, 3, 1), nullptr);
  pressAt(225.f);
  ASSERT_NE(game.waitForScene(GAME_P021, 15.f), nullptr);
  EXPECT_EQ(save->getPokedexByFoodIdx(FOOD_SNAILS)[2], 2);
  EXPECT_NE(save->getFood(), nullptr) << "the dish is stored all the same";
}

// ----- the countdown oven, as the tart's step bakes -----

class CountdownOven : public CookingStep {
 public:
  static engine::Node* create(void* data) { return PBase::createSceneNode<CountdownOven>(data); }
  static void preload() {}
  GameNumber getGameNumber() override { return GAME_P010_03; }
  // The oven is started only after the transition has ended and the base class has done its part.
  void onEnterTransitionDidFinish() override {
    CookingStep::onEnterTransitionDidFinish();
    oven.startGame();
  }
  Oven oven;
  int finished = 0;

 protected:
  const char* getLayoutDocument() const override { return "game/json/p008_snail_04.json"; }
  void setUpStep() override {
    Oven::Settings settings;
    settings.tray = "plate_snail";
    settings.style = OvenStyle::tartOven();
    // One node serves both as the place of the grade and as the place of the smoke.
    settings.scoreAnchor = findNode("smoke_pos");
    settings.smokePlace = settings.scoreAnchor;
    // Grading is left to this callback: the oven does not set the score by itself at the door, and
    // the count shows whether the finish ran more than once.
    settings.ovenFinish = [this] {
      ++finished;
      oven.setScore();
    };
    oven.setUp(this, std::move(settings));
    // A text of the document's own, to see when the countdown first writes.
    if (auto* label = dynamic_cast<engine::Label*>(findNode("time"))) label->setString("--:--");
  }
};

class CountdownOvenTest : public ::testing::Test {
 public:
  // Enters, waits for the dial, then turns it to 225 and presses. The sounds are cleared before
  // the turn, so ticks are counted from there. Returns null if any of these steps fails.
  CountdownOven* enter() {
    scene = dynamic_cast<CountdownOven*>(game.enterScene(GAME_P010_03));
    if (!scene || !game.stepUntil([&] { return scene->oven.getDial()->isEnabled(); }, 10.f)) return nullptr;
    game.clearAsked();
    return pastry_fingers::turnDialAndPress(game, scene->oven.getDial(), 225.f) ? scene : nullptr;
  }
  std::string clock() { return pastry_fingers::ovenClock(game); }
  int ticks() { return pastry_fingers::timesAsked(game, "P008:sfx_14"); }

  GameHarness game;
  ScopedSceneRegistration tart{GAME_P010_03, &CountdownOven::create, &CountdownOven::preload};
  CountdownOven* scene = nullptr;
};

TEST_F(CountdownOvenTest, TheTrayWaitsFarBelowAtItsOwnDepth) {
  // Entered without the helper, which waits for the dial and would return with the tray already in
  // its place.
  scene = dynamic_cast<CountdownOven*>(game.enterScene(GAME_P010_03));
  ASSERT_NE(scene, nullptr);
  engine::Node* tray = scene->oven.getTray();
  ASSERT_NE(tray, nullptr);
  EXPECT_FLOAT_EQ(tray->getPositionY(), -1500.f);
  EXPECT_EQ(tray->getLocalZOrder(), dynamic_cast<VoBase*>(tray)->getSavedZOrder()) << "not moved in front of the door";
  ASSERT_TRUE(game.stepUntil([&] { return scene->oven.getDial()->isEnabled(); }, 10.f));
  EXPECT_EQ(tray->getPosition(), dynamic_cast<VoBase*>(tray)->getSavedPosition());
}

TEST_F(CountdownOvenTest, TheLabelWaitsForTheFirstDropAndEachDropBelowFourTicks) {
  ASSERT_NE(enter(), nullptr);
  // Half a second gathers no full second, so the counter is still 5 and the label keeps its own
  // text. At 1.5 s one drop has been made, from 5 to 4.
  game.stepSeconds(0.5f, kFrame);
  EXPECT_EQ(clock(), "--:--") << "nothing is written before the first drop";
  EXPECT_EQ(scene->oven.getCountdown(), 5);
  game.stepSeconds(1.f, kFrame);
  EXPECT_EQ(clock(), "00:04");
  EXPECT_EQ(ticks(), 0) << "4 does not tick";
  // A drop ticks unless the tick still sounds; each is let end before the next drop here.
  for (const char* shown : {"00:03", "00:02", "00:01"}) {
    Common::sound.stop("P008:sfx_14");
    game.stepSeconds(1.f, kFrame);
    EXPECT_EQ(clock(), shown);
  }
  EXPECT_EQ(ticks(), 3);
  // 4.5 s baked: half a second gathered. One long frame gathers past the second and past the
  // bake: the countdown still drops to 0 and ticks before the bake ends.
  Common::sound.stop("P008:sfx_14");
  game.step(1, 0.6f);
  EXPECT_TRUE(scene->oven.isBaked());
  EXPECT_EQ(scene->oven.getCountdown(), 0);
  // The drops to 3, 2, 1 and 0 each tick, one more than in the snails' oven, where 0 is silent.
  EXPECT_EQ(ticks(), 4);
  EXPECT_EQ(clock(), "00:00");
}

TEST_F(CountdownOvenTest, TheFinishWaitsForTheOpenDoorAndGradesAtTheAnchor) {
  GameSaveData::getInstance()->setScore(0);
  ASSERT_NE(enter(), nullptr);
  // The times since the press are 5.2 s with the bake over, 6.3 s with the door just moving and
  // 7.9 s with the finish done, which is due at 5 + 1 + 0.5 + 1 = 7.5 s.
  game.stepSeconds(5.2f, kFrame);
  ASSERT_TRUE(scene->oven.isBaked());
  game.stepSeconds(1.1f, kFrame);
  EXPECT_TRUE(game.wasSoundAsked("P008:sfx_10")) << "the door opens a second after the ding";
  EXPECT_EQ(scene->finished, 0);
  EXPECT_EQ(GameSaveData::getInstance()->getScore(), 0) << "not graded with the door";
  // The door opens in 0.5 s; a second after that the finish runs, once.
  game.stepSeconds(1.6f, kFrame);
  EXPECT_EQ(scene->finished, 1);
  // The dial was pressed at 225, inside the range of 210 to 240 that earns the full 100.
  EXPECT_EQ(GameSaveData::getInstance()->getScore(), 100);
  // Two more seconds show that the finish does not run again.
  game.stepSeconds(2.f, kFrame);
  EXPECT_EQ(scene->finished, 1);
}

}  // namespace
