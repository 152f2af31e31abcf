/*
 * Drives the result scene P021 from a handed-over dish to its departure, inside a GameHarness that
 * steps time and records the sounds, scenes and settings asked for. A test first seeds the dish,
 * the chef and sometimes a held Food, because the scene reads them while it is built, and then
 * enters the scene. From there it steps time or taps nodes and polls the scene's document until a
 * state appears. The timed run goes through run-in, stars, seal, notice, level panel and buttons,
 * and OK then leaves for the next scene. The last test arrives through LastStep, a small cooking
 * step, instead of entering directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/platform/UserDefault.h"
#include "framework/VoButton.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "platform/JavaBridge.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/records/P021.h"
#include "shell/Common.h"
#include "shell/Food.h"
#include "shell/GameSaveData.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"
#include "support/SceneOnDocument.h"

using test_support::GameHarness;
using test_support::LogCapture;
using test_support::ScopedSceneRegistration;

namespace {

// Marks the bridge requests that carry analytics; analytics() drops requests with a different
// action, so tests compare event strings alone.
constexpr int kAnalyticsAction = 43;
const char* const kStarPicture = "game/p021_finish/star.png";

GameSaveData* save() { return GameSaveData::getInstance(); }
engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

// A step on the cooking frame alone, to hand a dish over to the result scene as every last step does.
class LastStep : public CookingStep {
 public:
  // Must load the same document that getLayoutDocument names, since the step is built from that
  // one.
  static void preload() { preloadDocument("game/json/progressDefault.json"); }
  GameNumber getGameNumber() override { return GAME_P001; }

 protected:
  const char* getLayoutDocument() const override { return "game/json/progressDefault.json"; }
  void setUpStep() override {}
};

// Fixture with the seeding helpers, null-tolerant lookups into the running result scene, and
// counters over what the harness recorded. The seeding helpers must run before enterResult, as the
// grade, the seal and the level-up are decided while the scene is built.
class P021Test : public ::testing::Test {
 protected:
  void TearDown() override {
    // The held dish keeps itself until the restaurant lets go of it; here the test does.
    if (auto* food = dynamic_cast<Food*>(save()->getFood())) food->releaseFood();
  }

  // The dish the last step hands over: a 200 x 100 layer named "dish".
  static engine::Node* holdDish(FoodType type) {
    VoLayer* dish = VoLayer::create();
    dish->setContentSize(engine::Size(200.f, 100.f));
    dish->setName("dish");
    save()->setFood(Food::create(dish, type));
    return dish;
  }

  // A finished salad (dish index 0, thresholds 330, 380, 400) of the chef in front.
  static void seedDish(int score, int seat = -1) {
    // Index 0 is the salad's score row. The seat defaults to -1, which means no seat, so plate
    // changes are then not stored. The name becomes the last part of the analytics events, such as
    // "gameFinish_dish,salad".
    save()->setFoodIdxIntoGame(0);
    save()->setScore(score);
    save()->setEatIdxIntoGame(seat);
    save()->setGameUmengName("salad");
  }

  static void seedChef(int level, int exp) {
    // Selection 1 is the boy, so the tests here read their results back from boyLevel and boyExp.
    settings()->setIntegerForKey("npcSelected", 1);
    settings()->setIntegerForKey("boyLevel", level);
    settings()->setIntegerForKey("boyExp", exp);
  }

  P021* enterResult() { return dynamic_cast<P021*>(game.enterScene(GAME_P021)); }

  // Looks the scene up anew on each call. The helpers below pass a null on, so a predicate polled
  // while a different scene runs answers false instead of crashing.
  P021* result() const { return game.sceneAs<P021>(); }
  VoLayerJson* document() const { return result() ? result()->sceneJson : nullptr; }
  engine::Node* named(const char* name) const { return document() ? document()->getSubNode(name) : nullptr; }
  bool shown(const char* name) const {
    engine::Node* node = named(name);
    return node && node->isVisible();
  }

  int visibleStars() const {
    engine::Node* panel = named("uiLayer");
    if (!panel) return 0;
    int count = 0;
    for (engine::Node* child : panel->getChildren()) {
      // Counts only direct children of the panel, and tells stars from its other sprites by
      // picture file, not by name. A bool adds 0 or 1.
      auto* sprite = dynamic_cast<VoSprite*>(child);
      count += sprite && sprite->isVisible() && std::string(sprite->getSpriteFileName()) == kStarPicture;
    }
    return count;
  }

  static std::vector<std::string> analytics() {
    std::vector<std::string> events;
    for (const JavaBridge::Request& request : JavaBridge::requests()) {
      if (request.action == kAnalyticsAction) events.push_back(request.data);
    }
    return events;
  }
  static bool sent(const std::string& event) {
    for (const std::string& e : analytics()) {
      if (e == event) return true;
    }
    return false;
  }

  int soundCount(const std::string& key) const {
    // Counts requests since the last clearAsked, which lets a test prove that a sound was asked
    // for once and not again.
    int n = 0;
    for (const auto& sound : game.soundsAsked()) n += sound.key == key;
    return n;
  }

  bool runUntilButtons() {
    // Visible is not enough: the button must also have grown past 0.99 of its size, so that a tap
    // that follows meets a button that has finished appearing.
    return game.stepUntil([this] { return shown("ok") && named("ok")->getScale() > 0.99f; }, 20.f);
  }

  // Each test gets a new harness, but the rounds of a table inside one test share it and its
  // settings, so every round seeds its own values again. TearDown runs before this member is
  // destroyed, so the held dish is let go while the harness still stands.
  GameHarness game;
};

TEST_F(P021Test, TheHandedOverDishIsShownOnItsPlateByKindAndStaysHeldWhenTheSceneIsLeft) {
  struct Case {
    const char* label;
    bool held;
    FoodType type;
    bool plateShown;
    float plateScaleX, plateScaleY;
  };
  // The case without a dish comes first, while nothing is held yet. A drink hides the plate, and a
  // tart flattens it to 0.6 of its height.
  const Case cases[] = {
      {"no dish", false, FOOD_SALAD, true, 1.f, 1.f},
      {"plain", true, FOOD_STEAK, true, 1.f, 1.f},
      {"drink", true, FOOD_DRINK, false, 1.f, 1.f},
      {"tart", true, FOOD_TART, true, 1.f, 0.6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    seedDish(350);
    engine::Node* dish = c.held ? holdDish(c.type) : nullptr;
    ASSERT_NE(enterResult(), nullptr);
    engine::Node* plate = named("plate");
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->isVisible(), c.plateShown);
    EXPECT_FLOAT_EQ(plate->getScaleX(), c.plateScaleX);
    EXPECT_FLOAT_EQ(plate->getScaleY(), c.plateScaleY);
    if (dish) {
      char marker[8];
      // The dish type picks the marker node: a salad, type 1, gives "p001". The scene copies that
      // node's position and draw order to the dish.
      std::snprintf(marker, sizeof marker, "p%03d", static_cast<int>(c.type));
      engine::Node* place = named(marker);
      ASSERT_NE(place, nullptr);
      EXPECT_EQ(dish->getParent(), named("showLayer"));
      EXPECT_TRUE(dish->isVisible());
      EXPECT_EQ(dish->getPosition(), place->getPosition());
      EXPECT_EQ(dish->getLocalZOrder(), place->getLocalZOrder());
    }
    // Leaving takes the dish off the scene; the restaurant serves the same Food.
    ASSERT_NE(game.enterScene(GAME_P051), nullptr);
    // Having no parent while still being the Food's node shows that the scene detached the dish
    // without giving it up. Each round releases its own dish, because the next one replaces it in
    // the save data and TearDown reaches only the one held last.
    if (dish) {
      EXPECT_EQ(dish->getParent(), nullptr);
      auto* food = dynamic_cast<Food*>(save()->getFood());
      ASSERT_NE(food, nullptr);
      EXPECT_EQ(food->getFoodNode(), dish);
      food->releaseFood();
    }
  }
}

TEST_F(P021Test, ThePanelComesAfterThreeSecondsWithStarsSealNoticeLevelBarAndButtonsInTurnAndOkLeaves) {
  seedDish(400);  // grade 3: seal 4, 100 experience
  seedChef(1, 0);
  save()->setGotNewPokedex(2);
  holdDish(FOOD_SALAD);
  ASSERT_NE(enterResult(), nullptr);
  EXPECT_TRUE(game.wasSoundAsked("P021:applause"));
  EXPECT_TRUE(game.wasSoundAsked("P021:win"));
  EXPECT_TRUE(sent("gameFinish_dish,salad"));
  VoLayer* panel = dynamic_cast<VoLayer*>(named("uiLayer"));
  ASSERT_NE(panel, nullptr);
  const float panelIn = panel->getSavedPosition().x;
  // The panel starts 441 to the right of its saved position, and the run-in brings it back there.
  EXPECT_FLOAT_EQ(panel->getPositionX(), panelIn + 441.f);

  // 2.8 seconds lies just short of the three-second delay, and the further second allowed below
  // reaches past it.
  game.stepSeconds(2.8f);
  EXPECT_FALSE(result()->isRunInDone());
  EXPECT_FALSE(game.wasSoundAsked("Common:uiIn"));
  ASSERT_TRUE(game.stepUntil([this] { return result()->isRunInDone(); }, 1.f));
  EXPECT_EQ(soundCount("Common:uiIn"), 1);

  ASSERT_TRUE(game.stepUntil([this] { return visibleStars() >= 1; }, 3.f));
  EXPECT_FLOAT_EQ(panel->getPositionX(), panelIn);
  // The dish layer slides left as the panel comes in, so both must have settled by the first star.
  EXPECT_FLOAT_EQ(named("showLayer")->getPositionX(), -173.f);
  EXPECT_FALSE(shown("seal"));
  ASSERT_TRUE(game.stepUntil([this] { return visibleStars() == 3; }, 2.f));
  EXPECT_TRUE(sent("gameWin_dish,salad"));
  // The third star and the win event come before the seal; a seal visible here would mean that the
  // steps overlap.
  EXPECT_FALSE(shown("seal"));

  ASSERT_TRUE(game.stepUntil([this] { return shown("seal"); }, 2.f));
  EXPECT_EQ(std::string(dynamic_cast<VoSprite*>(named("seal"))->getSpriteFileName()), "game/p021_finish/seal04.png");
  EXPECT_FALSE(shown("new_sk"));
  // The new variant is still pending while the seal shows. It is taken, and set back to -1, only
  // when the notice appears, so leaving the value alone until then keeps the notice possible.
  EXPECT_EQ(save()->getGotNewPokedex(), 2);

  ASSERT_TRUE(game.stepUntil([this] { return shown("new_sk"); }, 2.f));
  EXPECT_TRUE(game.wasSoundAsked("P021:seal"));
  EXPECT_TRUE(game.wasSoundAsked("P021:new"));
  // The event joins the dish name and the variant number: "salad" and 2 give "salad2".
  EXPECT_TRUE(sent("recipe_dish,salad2"));
  EXPECT_EQ(save()->getGotNewPokedex(), -1);
  EXPECT_STREQ(dynamic_cast<VoSkeletonAnimation*>(named("new_sk"))->getAnimationName(0), "aniCome");
  // Level and experience wait for the level panel.
  EXPECT_EQ(game.savedInt("boyExp"), 0);
  // The whole gain is stored when the level panel starts, before the bar has filled, and therefore
  // before the buttons can be used to leave.
  ASSERT_TRUE(game.stepUntil([this] { return game.savedInt("boyExp") == 100; }, 1.f));
  EXPECT_EQ(game.savedInt("boyLevel", 1), 1);
  EXPECT_FALSE(shown("ok"));
  EXPECT_FALSE(shown("camera"));

  ASSERT_TRUE(runUntilButtons());
  EXPECT_TRUE(shown("camera"));
  // 100 experience against the first level's need of 150 leaves the bar at about 66.67 percent.
  EXPECT_NEAR(result()->getLevelBar()->getPercentage(), 100.f / 150.f * 100.f, 0.01f);
  EXPECT_TRUE(game.wasSoundAsked("P021:progress"));
  EXPECT_FALSE(Common::sound.isPlaying("P021:progress"));
  EXPECT_FALSE(shown("arrow"));

  // The counter and the departure belong to OK alone.
  EXPECT_EQ(game.savedInt("playGameCount"), 0);
  // Empties the recorded sounds and scenes, so the checks below see only what OK causes.
  game.clearAsked();
  ASSERT_TRUE(game.tapNode("ok"));
  game.step();
  EXPECT_TRUE(game.wasSoundAsked("Common:button"));
  EXPECT_EQ(game.savedInt("playGameCount"), 1);
  // The document is disabled at once, so no second tap can count the game again or ask for a
  // further scene during the delay before departure.
  EXPECT_FALSE(document()->isEnabled());
  game.stepSeconds(0.2f);
  EXPECT_EQ(game.lastSceneAsked(), GAME_NONE);
  ASSERT_NE(game.waitForScene(GAME_P051, 10.f), nullptr);
  // One request in total: the departure is asked for once, even though many frames pass while
  // waiting.
  ASSERT_EQ(game.scenesAsked().size(), 1u);
}

TEST_F(P021Test, TheGradeGivesOneTwoOrThreeStarsAndOnlyThreeSendTheWin) {
  struct Case {
    int score;
    int stars;
    int seal;
  };
  // Stars follow the grade plus one but stop at three. Scores 380 and 400 therefore both show
  // three stars and send the win, and only the seal, 3 or 4, tells them apart.
  const Case cases[] = {{329, 1, 1}, {330, 2, 2}, {380, 3, 3}, {400, 3, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    // Without this, the win sent for 380 would still be listed in the round for 400 and that check
    // would pass on the old event.
    JavaBridge::reset();
    seedDish(c.score);
    ASSERT_NE(enterResult(), nullptr);
    ASSERT_TRUE(game.stepUntil([this] { return shown("seal"); }, 10.f));
    EXPECT_EQ(visibleStars(), c.stars);
    char seal[64];
    std::snprintf(seal, sizeof seal, "game/p021_finish/seal%02d.png", c.seal);
    EXPECT_EQ(std::string(dynamic_cast<VoSprite*>(named("seal"))->getSpriteFileName()), seal);
    EXPECT_EQ(sent("gameWin_dish,salad"), c.stars == 3);
    // Without a new variant there is no notice and the value stays.
    EXPECT_FALSE(shown("new_sk"));
    EXPECT_FALSE(game.wasSoundAsked("P021:new"));
    EXPECT_EQ(save()->getGotNewPokedex(), -1);
  }
}

TEST_F(P021Test, AFirstTouchStartsTheRunInAtOnceAndNothingStartsItAgain) {
  seedDish(350);
  ASSERT_NE(enterResult(), nullptr);
  // One second is well inside the three-second delay, so only the touch can have started the
  // run-in.
  game.stepSeconds(1.f);
  game.tapAt({300.f, 650.f});
  game.step();
  EXPECT_TRUE(result()->isRunInDone());
  EXPECT_EQ(soundCount("Common:uiIn"), 1);
  game.tapAt({300.f, 650.f});
  // Brings the total to about four seconds, past the moment when the delayed start would have
  // fired, so the sound count also proves that the delay does not start a second run-in.
  game.stepSeconds(3.f);
  EXPECT_EQ(soundCount("Common:uiIn"), 1);
}

TEST_F(P021Test, TheLevelBarFillsAtFourSecondsAWholeBarThroughALevelUpAndStandsFullAtTheTop) {
  struct Case {
    const char* label;
    int level, exp;
    bool reachesFull, dropsToZero, arrow;
    float finalPercent;
    int storedLevel, storedExp;
    std::string levelText;
  };
  // For the level-up, 100 + 100 passes the need of 150 and carries 50, which is 25 percent of the
  // next need of 200. From level 14, 950 + 100 passes 1000 and carries 50, yet the bar stays full
  // because the top level has no further need. A chef already at the top gains nothing and gets no
  // arrow.
  const Case cases[] = {
      {"no level-up", 1, 0, false, false, false, 100.f / 150.f * 100.f, 1, 100, "1"},
      {"level-up", 1, 100, true, true, true, 50.f / 200.f * 100.f, 2, 50, "2"},
      {"to the top", 14, 950, true, false, true, 100.f, 15, 50, "15"},
      {"at the top", 15, 0, true, false, false, 100.f, 15, 0, "15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    seedDish(400);  // 100 experience
    seedChef(c.level, c.exp);
    ASSERT_NE(enterResult(), nullptr);
    engine::ProgressTimer* bar = result()->getLevelBar();
    ASSERT_NE(bar, nullptr);
    const float start = bar->getPercentage();
    // A fill that reaches the full bar drops to 0 in the same frame, so the full bar is seen as
    // the peak just before the drop.
    float previous = start, peak = start, lowest = start;
    bool dropped = false;
    const bool done = game.stepUntil(
        [&] {
          const float p = bar->getPercentage();
          // The fill only climbs, so a fall of more than 50 points within one step can only be the
          // reset to 0. From then on the peak is frozen, which keeps the second fill out of it.
          if (p < previous - 50.f) dropped = true;
          if (!dropped) peak = std::max(peak, p);
          lowest = std::min(lowest, p);
          previous = p;
          return shown("ok");
        },
        20.f);
    ASSERT_TRUE(done);
    // Compared with 99 and not 100, since the last value seen before the drop can lie just short
    // of full.
    EXPECT_EQ(peak >= 99.f, c.reachesFull);
    EXPECT_EQ(dropped, c.dropsToZero);
    if (!c.dropsToZero) {
      EXPECT_GE(lowest, start - 0.01f) << "the bar only falls at a level-up";
    }
    EXPECT_NEAR(bar->getPercentage(), c.finalPercent, 0.01f);
    EXPECT_EQ(shown("arrow"), c.arrow);
    game.stepSeconds(0.5f);
    EXPECT_EQ(game.savedInt("boyLevel", 1), c.storedLevel);
    EXPECT_EQ(game.savedInt("boyExp"), c.storedExp);
    auto* level = dynamic_cast<engine::Label*>(named("level"));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getString(), c.levelText);
  }
}

// The order matters: the decision reads the stored level and experience. Were the new values
// stored first, it would see level 2 with 50, and 50 + 100 stays below the need of 200, so no
// level-up would be found.
TEST_F(P021Test, TheLevelUpDecisionIsStoredWhenTheSceneIsBuiltAndTheLevelWhenThePanelStarts) {
  seedDish(400);
  seedChef(1, 100);  // 100 + 100 leaves level 1 (150): level 2 brings clothes 7, 8 and tool 2
  ASSERT_NE(enterResult(), nullptr);
  EXPECT_TRUE(game.savedBool("isRoleUpdate"));
  EXPECT_EQ(save()->getGotCloths(), (GameSaveData::IntList{6, 7}));
  EXPECT_EQ(save()->getGotCookTools(), (GameSaveData::IntList{1}));
  EXPECT_EQ(save()->getRankByFoodIdx(FOOD_SALAD), 4);
  EXPECT_EQ(game.savedInt("boyLevel", 1), 1);
  EXPECT_EQ(game.savedInt("boyExp"), 100);
  ASSERT_TRUE(game.stepUntil([this] { return game.savedInt("boyLevel", 1) == 2; }, 15.f));
  EXPECT_EQ(game.savedInt("boyExp"), 50);
  // The new level is already stored while OK is still hidden, and the game count still waits for
  // OK.
  EXPECT_FALSE(shown("ok"));
  EXPECT_EQ(game.savedInt("playGameCount"), 0);
}

TEST_F(P021Test, PlateTapsCycleSixPlatesAtMostTwiceASecondAndAreStoredOnlyForASeat) {
  struct Case {
    int seat;
    const char* usedPlate;
    int first;
    const char* storedAfter;
  };
  // The seat is a 0-based position in the stored list, so seat 2 changes the third entry. Plate 6
  // wraps round to 1. Without a seat the plate on screen still changes, but the list keeps its
  // value.
  const Case cases[] = {
      {2, "1:1:1:1", 1, "1:1:2:1"},
      {0, "6:1:1:1", 6, "1:1:1:1"},
      {-1, "1:1:1:1", 1, "1:1:1:1"},
      {1, "1:0:1:1", 1, "1:2:1:1"},  // a damaged entry shows plate 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seat);
    settings()->setStringForKey("usedPlate", c.usedPlate);
    seedDish(350, c.seat);
    ASSERT_NE(enterResult(), nullptr);
    auto* plate = dynamic_cast<VoSprite*>(named("plate"));
    ASSERT_NE(plate, nullptr);
    // The tag packs seat and plate as seat + 10 * plate: seat 2 with plate 1 gives 12, and no seat
    // with plate 1 gives 9.
    EXPECT_EQ(plate->getTag(), c.seat + 10 * c.first);

    // Before the run-in a tap only starts it.
    game.clearAsked();
    ASSERT_TRUE(game.tapNode("plate"));
    game.step();
    EXPECT_TRUE(result()->isRunInDone());
    EXPECT_EQ(result()->getPlateNumber(), c.first);
    // Lets more than half a second pass, so the next tap cannot be refused for following the first
    // too closely.
    game.stepSeconds(0.6f);

    ASSERT_TRUE(game.tapNode("plate"));
    game.step();
    // Steps through 1 to 6 and back: 1 % 6 + 1 is 2, and 6 % 6 + 1 is 1.
    const int next = c.first % 6 + 1;
    EXPECT_EQ(result()->getPlateNumber(), next);
    char picture[64];
    std::snprintf(picture, sizeof picture, "game/common/plate/plate_show%02d.png", next);
    EXPECT_EQ(std::string(plate->getSpriteFileName()), picture);
    EXPECT_EQ(plate->getTag(), c.seat + 10 * next);
    EXPECT_EQ(game.savedString("usedPlate", "1:1:1:1"), c.storedAfter);

    // A second tap within half a second is ignored; a later one takes the next plate.
    game.stepSeconds(0.2f);
    ASSERT_TRUE(game.tapNode("plate"));
    game.step();
    EXPECT_EQ(result()->getPlateNumber(), next);
    // Together with the 0.2 seconds above, this puts the tap about 0.7 seconds after the last one
    // that counted.
    game.stepSeconds(0.5f);
    ASSERT_TRUE(game.tapNode("plate"));
    game.step();
    EXPECT_EQ(result()->getPlateNumber(), next % 6 + 1);
  }
}

TEST_F(P021Test, TheCameraTakesOneSnapshotASecondWithThePanelAsideAndPutsTheDishBack) {
  seedDish(350);
  holdDish(FOOD_SALAD);
  ASSERT_NE(enterResult(), nullptr);
  ASSERT_TRUE(runUntilButtons());
  engine::Node* show = named("showLayer");
  // Taken once the buttons stand, when the run-in has finished moving the dish layer, so it is the
  // place the layer must return to.
  const engine::Vec2 target = show->getPosition();
  game.clearAsked();
  ASSERT_TRUE(game.tapNode("camera"));
  game.step();
  EXPECT_EQ(soundCount("Common:camera"), 1);
  // One step after the tap the panel is visible and the dish layer is at its place, so the picture
  // leaves no lasting change on screen.
  EXPECT_TRUE(shown("uiLayer"));
  EXPECT_EQ(show->getPosition(), target);
  // The second tap comes about 0.3 seconds after the first, inside the one-second limit, and must
  // add no camera sound.
  game.stepSeconds(0.3f);
  game.tapAt(GameHarness::worldPoint(named("camera")));
  game.step();
  EXPECT_EQ(soundCount("Common:camera"), 1);
}

TEST_F(P021Test, TheBackKeyDoesNothingAndADishFromTheBookReturnsToTheBook) {
  seedDish(350);
  // A page of 1 or more marks a dish started from the book, which sends OK to GAME_P053 instead of
  // the restaurant's GAME_P051.
  save()->setPokedexPageIdx(3);
  ASSERT_NE(enterResult(), nullptr);
  game.clearAsked();
  game.pressBack();
  game.stepSeconds(1.f);
  EXPECT_EQ(game.lastSceneAsked(), GAME_NONE);
  EXPECT_EQ(result()->backButton, nullptr);
  ASSERT_TRUE(runUntilButtons());
  // Pressed again now that OK is on screen, because the key must not act as a shortcut for it
  // either.
  game.pressBack();
  game.stepSeconds(1.f);
  EXPECT_EQ(game.lastSceneAsked(), GAME_NONE);
  ASSERT_TRUE(game.tapNode("ok"));
  ASSERT_NE(game.waitForScene(GAME_P053, 10.f), nullptr);
}

TEST_F(P021Test, TheRunInDelayAndTheDepartureAreTheScenesOwn) {
  seedDish(350);
  P021* scene = enterResult();
  ASSERT_NE(scene, nullptr);
  game.clearAsked();
  // A paused scene runs none of its delayed work.
  scene->pause();
  // Four seconds would be enough for the three-second delay if paused time counted.
  game.stepSeconds(4.f);
  EXPECT_FALSE(scene->isRunInDone());
  scene->resume();
  // Two seconds of running time are still too few, and the third falls within the 1.5 seconds
  // allowed next. The delay thus counts only the time the scene runs.
  game.stepSeconds(2.f);
  EXPECT_FALSE(scene->isRunInDone());
  ASSERT_TRUE(game.stepUntil([scene] { return scene->isRunInDone(); }, 1.5f));
  ASSERT_TRUE(runUntilButtons());
  ASSERT_TRUE(game.tapNode("ok"));
  game.step();
  scene->pause();
  // The departure after OK is also delayed work of the scene, so a pause holds it back until
  // resume.
  game.stepSeconds(1.f);
  EXPECT_EQ(game.lastSceneAsked(), GAME_NONE);
  scene->resume();
  ASSERT_NE(game.waitForScene(GAME_P051, 10.f), nullptr);
}

TEST_F(P021Test, AResultSceneWithoutItsNodesRunsOnSkippingThem) {
  // Puts P021 on the cooking frame's document, which has none of the nodes looked for below.
  test_support::ScopedSceneOnDocument bare(GAME_P021, test_support::onOtherDocument<P021>,
                                           "game/json/progressDefault.json");
  LogCapture log;
  seedDish(400);
  seedChef(1, 0);
  holdDish(FOOD_SALAD);
  P021* scene = dynamic_cast<P021*>(game.enterScene(GAME_P021));
  ASSERT_NE(scene, nullptr);
  // The quotes are part of the search text, so a longer name that merely contains one of these
  // does not match.
  for (const char* name : {"\"plate\"", "\"uiLayer\"", "\"seal\"", "\"ok\"", "\"p001\"", "\"portraitLayer\""}) {
    EXPECT_GE(log.count(name), 1) << name;
  }
  // The run goes on to the level panel, which still stores the chef's experience.
  ASSERT_TRUE(game.stepUntil([this] { return game.savedInt("boyExp") == 100; }, 15.f));
  EXPECT_TRUE(scene->isRunInDone());
}

TEST_F(P021Test, ADishEndedByTheLastCookingStepArrivesAndIsShown) {
  // Registers LastStep under GAME_P001, so that entering that number builds this step.
  ScopedSceneRegistration step(GAME_P001, &PBase::createSceneNode<LastStep>, &LastStep::preload);
  seedDish(400);
  auto* scene = dynamic_cast<LastStep*>(game.enterScene(GAME_P001));
  ASSERT_NE(scene, nullptr);
  VoLayer* dish = VoLayer::create();
  dish->setContentSize(engine::Size(120.f, 80.f));
  dish->setName("finished_salad");
  // The dish starts as a child of the cooking step's document. Finding it under showLayer later
  // proves that it outlived that scene and changed its parent.
  scene->sceneJson->addChild(dish);
  scene->endDish(dish, FOOD_SALAD, 4);
  ASSERT_NE(game.waitForScene(GAME_P021, 15.f), nullptr);
  engine::Node* shownDish = game.findNode("finished_salad");
  ASSERT_NE(shownDish, nullptr);
  EXPECT_EQ(shownDish->getParent(), named("showLayer"));
  EXPECT_EQ(shownDish->getPosition(), named("p001")->getPosition());
  EXPECT_TRUE(shownDish->isVisible());
  // The test sets no new variant itself, so the notice can only come from what endDish handed
  // over, and -1 afterwards shows that the result scene used it up.
  ASSERT_TRUE(game.stepUntil([this] { return shown("new_sk"); }, 10.f));
  EXPECT_EQ(save()->getGotNewPokedex(), -1);
}

}  // namespace
