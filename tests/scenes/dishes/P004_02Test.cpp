/*
 * Plays the sauté scene with simulated touches and checks what each stage accepts, refuses, scores
 * and leaves behind. The fixture's helpers each carry the play through one stage and mostly end by
 * waiting for the next, so they must run in the scene's own order: side foods, stirring, wings,
 * seasoning, lid, garnish. A test plays as far as the stage it is about and then takes over with
 * finer touches. All touches and waits go through one harness, while the score, the finished dish
 * and the recorded variants are read back from the save data.
 */
#include "scenes/dishes/P004_02.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/ProgressDefault.h"
#include "scenes/dishes/KitchenClock.h"
#include "scenes/dishes/PumpWare.h"
#include "shell/Common.h"
#include "shell/Food.h"
#include "shell/GameSaveData.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"
#include "FryingFingers.h"

using test_support::GameHarness;
using test_support::ScopedSceneRegistration;

namespace {

// The sauté step playing through the real switch, with the dish result standing in after it.
class P004_02Test : public ::testing::Test {
 public:
  // The finished dish is held by the save data's shared instance, not by the fixture, so it has to
  // be released here. A test that ends before a dish exists passes through: the cast of a null
  // pointer gives null and nothing is released.
  void TearDown() override {
    if (auto* food = dynamic_cast<Food*>(GameSaveData::getInstance()->getFood())) food->releaseFood();
  }

  // True only when the board can really be used: present, no action running, x exactly at its
  // saved place, and enabled. The exact float comparison works because a board that has arrived
  // stands on the saved value itself; one still on its way in gives false.
  static bool boardIsIn(VoLayer* board) {
    return board && board->getNumberOfRunningActions() == 0 && board->getPositionX() == board->getSavedPosition().x &&
           board->isEnabled();
  }

  // Gives null both when another scene came up and when the first board is not ready within 5
  // seconds, so callers must assert the result before using it. Tests that loop over cases call it
  // again for each case.
  P004_02* enterStep() {
    auto* scene = dynamic_cast<P004_02*>(game.enterScene(GAME_P004_02));
    if (!scene || !game.stepUntil([&] { return boardIsIn(scene->getFoodBoards()[0]); }, 5.f)) return nullptr;
    return scene;
  }

  // The point from which the tests measure reach: foods, wings, blade, shaker mouth and pump
  // nozzle are all placed at a distance from it.
  engine::Vec2 glowPoint(P004_02* scene) { return CookingStep::worldPositionOf(scene->getGlow()); }

  // The food of that tag (1 to 12) on its board.
  VoBase* food(P004_02* scene, int tag) {
    for (VoBase* item : scene->getFoodItems()) {
      if (item->nodeInstance()->getTag() == tag) return item;
    }
    // A null result lets chooseFood fail with an assertion instead of dragging nothing.
    return nullptr;
  }

  // Drops the food of the tag into the wok and waits for the next board (or the spatula).
  void chooseFood(P004_02* scene, int tag) {
    VoBase* item = food(scene, tag);
    ASSERT_NE(item, nullptr);
    game.drag({GameHarness::worldPoint(item->nodeInstance()), glowPoint(scene)}, 0.2f);
    // This wait covers the board's departure and the change of board number. chooseFoods picks the
    // board to wait for by that number directly afterwards, so a shorter wait could make it look
    // at the old board.
    game.stepSeconds(0.8f);
  }

  // The tags must be given in board order, since each food has to lie on the board then showing: a
  // from 1 to 4, b from 5 to 8, c from 9 to 12. After c no food board follows, so the last wait is
  // for the spatula task instead.
  void chooseFoods(P004_02* scene, int a, int b, int c) {
    for (int tag : {a, b, c}) {
      chooseFood(scene, tag);
      if (tag != c) { ASSERT_TRUE(game.stepUntil([&] { return boardIsIn(scene->getFoodBoards()[scene->getBoardNumber()]); }, 3.f)); }
    }
    ASSERT_TRUE(game.stepUntil([&] { return scene->getTask() == P004_02::kSpatulaTask; }, 3.f));
  }

  // Where the finger must be for the blade point to lie on the world point.
  engine::Vec2 fingerForBladeAt(P004_02* scene, const engine::Vec2& point) {
    // Takes the blade's present offset from the spatula away from the target. With the blade at
    // (-80, 30) from the spatula and a target of (500, 400), the finger goes to (580, 370). This
    // holds while the spatula follows the finger and the offset stays the same.
    return point - (scene->getBladePoint()->getPositionWorld() - scene->getSpatula()->getPositionWorld());
  }

  // Holds the spatula and rubs the blade about the glow until the stirring is done.
  void stir(P004_02* scene, float rubsPerFrame = 1.f) {
    const engine::Vec2 glow = glowPoint(scene);
    game.touchBegin(0, GameHarness::worldPoint(scene->getSpatula()));
    game.step();
    // The limit of 400 moves ends the loop even if the stirring never completes, so a test that
    // depends on it should check isStirringDone() itself.
    for (int move = 0; move < 400 && !scene->isStirringDone(); ++move) {
      // The blade swings between 60 left and 60 right of the glow, so each move after the first
      // carries it 120 across, well inside the reach of 190.
      game.touchMove(0, fingerForBladeAt(scene, glow + engine::Vec2(move % 2 ? 60.f : -60.f, 0.f)));
      // A larger rubsPerFrame makes a slower stir: 1 advances the clock 1/60 s per move, 12
      // advances it 0.2 s and 30 half a second, while the path of the blade stays the same.
      game.step(1, rubsPerFrame / 60.f);
    }
    game.touchEnd(0, glow);
    game.step();
  }

  void dropWings(P004_02* scene) {
    ASSERT_TRUE(game.stepUntil([&] { return scene->getLegLayer()->isEnabled(); }, 5.f));
    // A wing dropped on the glow leaves the list, so the front one is always the next to take. The
    // loop therefore works for whatever number remains: four after the stirring, three when a test
    // has already put one in.
    while (!scene->getWings().empty()) {
      game.drag({GameHarness::worldPoint(scene->getWings().front()), glowPoint(scene)}, 0.2f);
      // Only one wing may be out at a time; the pause gives the gate time to open before the next
      // is touched.
      game.stepSeconds(0.2f);
    }
    ASSERT_TRUE(game.stepUntil([&] { return boardIsIn(scene->getSeasoningBoard()); }, 5.f));
  }

  // The side foods chosen, the stirring done and the wings in: the seasoning board has come.
  void playToSeasoning(P004_02* scene, int a, int b, int c) {
    // A fatal assertion inside a helper returns from that helper only, so the later calls still
    // run after a failure. The first failure reported is the one to read.
    chooseFoods(scene, a, b, c);
    stir(scene);
    dropWings(scene);
  }

  // The board's item itself, not a dragged copy of it (which carries the same name).
  VoLayer* seasoningItem(P004_02* scene, const char* name) {
    return dynamic_cast<VoLayer*>(scene->getSeasoningBoard()->getChildByName("ScrollView")->getChildByName(name));
  }

  // Takes the item, pulls it left by `pull`, lets it settle and brings its working point over the
  // world point, twice (the second move strokes there).
  void takeTo(VoLayer* item, engine::Node* workingPoint, const engine::Vec2& to) {
    finger_ = GameHarness::worldPoint(item);
    game.touchBegin(0, finger_);
    game.step();
    // The pull is fixed at 60 to the left. A pump ware leaves its board only on a leftward drag,
    // so going straight to the target could leave it behind; the shakers take the same path.
    finger_ += engine::Vec2(-60.f, 0.f);
    game.touchMove(0, finger_);
    game.stepSeconds(0.3f);
    moveWorkingPointTo(workingPoint, to);
  }
  void moveWorkingPointTo(engine::Node* workingPoint, const engine::Vec2& to) {
    // Shifts the finger by the distance the working point still lacks. With the point at (400,
    // 300) and a target of (460, 280), the finger moves by (60, -20) from wherever it is. finger_
    // must therefore hold the last touched position, which takeTo sets up.
    finger_ += to - CookingStep::worldPositionOf(workingPoint);
    game.touchMove(0, finger_);
    game.step();
  }
  void release() {
    // Lets go exactly where the finger last was, so the release itself moves nothing.
    game.touchEnd(0, finger_);
    game.step();
  }

  // The salt shakes about the glow until the bar is full; then it flies home.
  void seasonWithSalt(P004_02* scene) {
    VoLayer* salt = seasoningItem(scene, "layer_salt");
    engine::Node* mouth = salt->getChildByName("bottle_salt")->getChildByName("collision_pos");
    takeTo(salt, mouth, glowPoint(scene));
    // The scene ends the touch when the bar is full, and that ends the loop; 200 is only a limit
    // against a bar that never fills. At 6 a pour, an empty bar needs 17 pours: 16 make 96, the
    // next 102.
    for (int shake = 0; shake < 200 && salt->isTouching(); ++shake) {
      moveWorkingPointTo(mouth, glowPoint(scene) + engine::Vec2(shake % 2 ? 40.f : -40.f, 0.f));
      // A shake during a running pour adds nothing, so each shake leaves time for the pour before
      // it to finish.
      game.stepSeconds(0.3f);
    }
    release();
    ASSERT_TRUE(game.stepUntil([&] { return scene->getTask() == P004_02::kLidTask; }, 3.f));
  }

  void coverThePot(P004_02* scene) {
    game.drag({GameHarness::worldPoint(scene->getLid()), GameHarness::worldPoint(scene->getPotRect())}, 0.2f);
  }

  GameHarness game;
  // Declared after the harness and so destroyed before it: the registration is undone while the
  // harness still exists.
  ScopedSceneRegistration resultScene{GAME_P021, &test_support::StandInScene<GAME_P021>::create,
                                      &test_support::StandInScene<GAME_P021>::preload};
  // The last position of finger 0 as set by takeTo and moveWorkingPointTo. Touches sent directly
  // through the harness do not update it.
  engine::Vec2 finger_;
};

TEST_F(P004_02Test, TheThreeSideFoodsMakeTheDishTypeByTheFirstPairChosen) {
  struct Case {
    int first, second, third;
    int dishType;
  };
  // Five combinations that are recipes and one, 2, 6, 10, that is none and gives type 0. The last
  // test in the file chooses 1, 7, 12 and gets type 1 as 1, 7, 9 does here, so the third food does
  // not change that pair's result.
  for (const Case& c : std::vector<Case>{{1, 7, 9, 1}, {3, 8, 9, 2}, {4, 5, 10, 3}, {1, 6, 12, 4}, {3, 5, 11, 5},
                                         {2, 6, 10, 0}}) {
    SCOPED_TRACE(testing::Message() << c.first << "," << c.second << "," << c.third);
    P004_02* scene = enterStep();
    ASSERT_NE(scene, nullptr);
    // Capturing begins after the scene is entered, so only messages logged while the foods are
    // chosen count.
    test_support::LogCapture log;
    chooseFoods(scene, c.first, c.second, c.third);
    EXPECT_EQ(log.count("not found"), 0) << "every food finds its own shapes";
    EXPECT_EQ(scene->getDishType(), c.dishType);
    for (int tag = 1; tag <= 12; ++tag) {
      // Tags start at 1 and the flags at index 0, so food 7 is found at index 6. Checking all
      // twelve also proves that no food was marked which nobody chose.
      EXPECT_EQ(scene->getChosenFoods()[static_cast<size_t>(tag - 1)], tag == c.first || tag == c.second || tag == c.third);
    }
    // Ten pieces of each food lie in the wok, each with its cooked look still hidden.
    EXPECT_EQ(scene->getWokPieces().size(), 30u);
    for (VoSprite* piece : scene->getWokPieces()) {
      ASSERT_EQ(piece->getParent(), scene->getAttachNode());
      // Each piece carries its cooked look as its user reference. It starts at opacity 0 here and
      // is expected at 255 once the stirring is done.
      auto* look = dynamic_cast<VoSprite*>(piece->getUserRef());
      ASSERT_NE(look, nullptr);
      EXPECT_NE(std::string(look->getSpriteFileName()).find("_cook"), std::string::npos);
      EXPECT_EQ(look->getOpacity(), 0);
    }
    // Flung about on landing, the pieces stay inside the wok's rim, where the player sees them.
    game.stepSeconds(3.f);
    const engine::Vec2 glow = glowPoint(scene);
    for (VoSprite* piece : scene->getWokPieces()) {
      ASSERT_NE(piece->getUserData(), nullptr) << piece->getName() << " tumbles in the wok world";
      EXPECT_LE(piece->getPositionWorld().distance(glow), P004_02::kWokRadius) << piece->getName();
    }
  }
}

TEST_F(P004_02Test, AFoodDroppedAwayFromTheWokFliesBackAndItsBoardStaysUntilOneGoesIn) {
  P004_02* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  VoBase* first = food(scene, 2);
  VoLayer* board = scene->getFoodBoards()[0];
  const engine::Vec2 home = first->getSavedPosition();
  // 195 to the side of the glow is already outside the wok's reach, so this drop must be refused.
  game.drag({GameHarness::worldPoint(first->nodeInstance()), glowPoint(scene) + engine::Vec2(195.f, 0.f)}, 0.2f);
  EXPECT_FALSE(board->isEnabled()) << "its board is off while a food is out";
  game.stepSeconds(0.4f);
  EXPECT_LT(first->nodeInstance()->getPosition().distance(home), 1.f);
  EXPECT_EQ(first->getUserRef(), nullptr);
  EXPECT_TRUE(board->isEnabled());
  EXPECT_EQ(scene->getBoardNumber(), 0);
  EXPECT_TRUE(scene->getWokPieces().empty());

  // Choosing the same food again shows that a refused drop leaves it usable, and that the board
  // moves on only for a food that goes in.
  chooseFood(scene, 2);
  EXPECT_EQ(scene->getWokPieces().size(), 10u);
  EXPECT_GT(board->getPositionX(), 1363.f) << "the board left";
  EXPECT_EQ(scene->getBoardNumber(), 1);
}

TEST_F(P004_02Test, StrokesCountOnlyWithTheBladeOverTheWokAndTheStirringIsGradedInWholeSeconds) {
  struct Case {
    const char* name;
    float rubsPerFrame;  // how slowly the finger rubs: seconds of clock per move, times 60
    int points;
  };
  // The three cases make the same movements and differ only in the clock time per move, so the
  // points can differ only through the time the stirring took.
  for (const Case& c : std::vector<Case>{{"quick", 1.f, 100}, {"slow", 12.f, 80}, {"slower", 30.f, 60}}) {
    SCOPED_TRACE(c.name);
    P004_02* scene = enterStep();
    ASSERT_NE(scene, nullptr);
    chooseFoods(scene, 1, 5, 9);
    const int before = GameSaveData::getInstance()->getScore();
    const engine::Vec2 glow = glowPoint(scene);

    // Rubbing with the blade beyond 190 adds nothing.
    game.touchBegin(0, GameHarness::worldPoint(scene->getSpatula()));
    game.step();
    for (int move = 0; move < 20; ++move) {
      // Both ends of this rub, 195 and 230, lie beyond the reach, so the blade moves 35 each time
      // without ever being over the wok.
      game.touchMove(0, fingerForBladeAt(scene, glow + engine::Vec2(move % 2 ? 195.f : 230.f, 0.f)));
      game.step();
    }
    EXPECT_EQ(scene->getStrokeCount(), 0);
    EXPECT_FLOAT_EQ(scene->getStrokeLength(), 0.f);
    game.touchEnd(0, glow);
    game.step();
    // stir() takes hold of the spatula where it then lies, so it is given time to come to rest
    // after the release.
    game.stepSeconds(0.3f);

    // Forgets the sounds asked so far, so that the smoke sound checked below must come from this
    // stirring.
    game.clearAsked();
    stir(scene, c.rubsPerFrame);
    ASSERT_TRUE(scene->isStirringDone());
    EXPECT_EQ(scene->getStrokeCount(), 12);
    EXPECT_TRUE(game.wasSoundAsked("P008:sfx_05")) << "every third stroke smokes";
    EXPECT_EQ(scene->getTask(), TouchTaskDispatch::kNoTask);
    EXPECT_EQ(scene->getPhase(), P004_02::Phase::Wings);
    // The cooked looks need a moment to reach full opacity after the last stroke.
    game.stepSeconds(0.5f);
    for (VoSprite* piece : scene->getWokPieces()) {
      EXPECT_EQ(dynamic_cast<engine::Node*>(piece->getUserRef())->getOpacity(), 255);
    }
    EXPECT_EQ(scene->getStepPoints(), c.points);
    EXPECT_EQ(GameSaveData::getInstance()->getScore(), before) << "the points wait for the finished dish";
  }
}

TEST_F(P004_02Test, OneWingAtATimeGoesInWithinItsCircleAndTheLastBringsTheSeasoningBoard) {
  P004_02* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  chooseFoods(scene, 1, 5, 9);
  stir(scene);
  ASSERT_TRUE(game.stepUntil([&] { return scene->getLegLayer()->isEnabled(); }, 5.f));
  const size_t wings = scene->getWings().size();
  ASSERT_EQ(wings, 4u);
  const engine::Vec2 glow = glowPoint(scene);

  // While one wing is held another cannot be taken.
  VoSprite* first = scene->getWings()[0];
  VoSprite* second = scene->getWings()[1];
  game.touchBegin(0, GameHarness::worldPoint(first));
  game.step();
  EXPECT_FALSE(scene->isWingGateOpen());
  // The gate is asked directly because the first wing is still held by the finger.
  EXPECT_FALSE(scene->onChickenWingTouchAble(second, nullptr));
  // Let go at 155 it goes back, and the gate opens again a little later.
  game.touchMove(0, glow + engine::Vec2(155.f, 0.f));
  game.step();
  game.touchEnd(0, glow + engine::Vec2(155.f, 0.f));
  game.step();
  game.stepSeconds(0.3f);
  EXPECT_TRUE(scene->isWingGateOpen());
  EXPECT_EQ(scene->getWings().size(), wings);
  EXPECT_LT(first->getPosition().distance(first->getSavedPosition()), 1.f);

  game.clearAsked();
  // A drop at 140 is accepted where one at 155 was refused, so the two together enclose the edge
  // of the wing's circle.
  game.drag({GameHarness::worldPoint(first), glow + engine::Vec2(140.f, 0.f)}, 0.2f);
  EXPECT_TRUE(game.wasSoundAsked("P004:002"));
  EXPECT_EQ(scene->getWings().size(), wings - 1);
  EXPECT_EQ(first->getParent(), scene->getAttachNode());
  EXPECT_FALSE(first->isEnabled());
  EXPECT_EQ(scene->getPhase(), P004_02::Phase::Wings);
  dropWings(scene);
  EXPECT_EQ(scene->getPhase(), P004_02::Phase::Seasoning);
  EXPECT_LT(scene->getPlate()->getPositionY(), -500.f);
}

TEST_F(P004_02Test, AShakerSeasonsOnlyNearTheGlowAndAddsSixOnlyBelowAFullBar) {
  P004_02* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  playToSeasoning(scene, 1, 5, 9);
  SeasoningStage& stage = scene->getSeasoning();
  VoLayer* pepper = seasoningItem(scene, "layer_pepper");
  engine::Node* mouth = pepper->getChildByName("bottle_pepper")->getChildByName("collision_pos");
  const engine::Vec2 glow = glowPoint(scene);

  // Beyond 160 the shaker pours nothing however it moves.
  takeTo(pepper, mouth, glow + engine::Vec2(165.f, 0.f));
  for (int shake = 0; shake < 6; ++shake) {
    // Shaking up and down keeps the mouth outside all the time: at 165 across and 30 up or down it
    // is about 168 from the glow, still more than 160.
    moveWorkingPointTo(mouth, glow + engine::Vec2(165.f, shake % 2 ? 30.f : -30.f));
    game.stepSeconds(0.3f);
  }
  EXPECT_FLOAT_EQ(stage.getProgress(), 0.f);
  // Within it each new pour adds 6.
  moveWorkingPointTo(mouth, glow + engine::Vec2(100.f, 0.f));
  game.stepSeconds(0.3f);
  moveWorkingPointTo(mouth, glow + engine::Vec2(60.f, 0.f));
  EXPECT_FLOAT_EQ(stage.getProgress(), 6.f);
  // A second shake while the pour still runs adds nothing.
  moveWorkingPointTo(mouth, glow + engine::Vec2(20.f, 0.f));
  // moveWorkingPointTo advances a single step, so this shake follows the counted one almost at
  // once, without the 0.3 s that the other shakes leave.
  EXPECT_FLOAT_EQ(stage.getProgress(), 6.f);
  release();
  game.stepSeconds(0.5f);
  EXPECT_TRUE(pepper->isEnabled()) << "released below full it can be used again";
  EXPECT_EQ(scene->getTask(), TouchTaskDispatch::kNoTask);

  // Near the top a shake still adds its whole 6, once: the bar may end above 100.
  stage.setProgress(98.f);
  seasonWithSalt(scene);
  EXPECT_FLOAT_EQ(stage.getProgress(), 104.f);
  EXPECT_EQ(scene->getPhase(), P004_02::Phase::Lid);
  EXPECT_FALSE(scene->getSeasoningBoard()->isEnabled());
}

TEST_F(P004_02Test, APumpLeavesItsBoardOnlyLeftwardsPressesFirstAndPumpsThreeAWhileOverTheWok) {
  P004_02* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  playToSeasoning(scene, 1, 5, 9);
  SeasoningStage& stage = scene->getSeasoning();
  ASSERT_EQ(scene->getPumpWares().size(), 2u);
  PumpWare* ware = scene->getPumpWares()[0].get();
  VoLayer* layer = ware->getLayer();
  engine::Node* nozzle = layer->getChildByName("collision_pos");
  const engine::Vec2 glow = glowPoint(scene);

  // A drag upwards leaves it on its board: no copy, no pumping, and it flies home.
  const engine::Vec2 at = GameHarness::worldPoint(layer);
  game.touchBegin(0, at);
  game.step();
  game.touchMove(0, at + engine::Vec2(0.f, -80.f));
  game.step();
  game.stepSeconds(0.5f);
  EXPECT_EQ(layer->getUserRef(), nullptr);
  EXPECT_FLOAT_EQ(stage.getProgress(), 0.f);
  game.touchEnd(0, at + engine::Vec2(0.f, -80.f));
  game.step();
  game.stepSeconds(0.3f);
  EXPECT_LT(layer->getPosition().distance(layer->getSavedPosition()), 1.f);

  // Out to the left and over the wok: first the press, then +3 a tick.
  game.clearAsked();
  takeTo(layer, nozzle, glow);
  ASSERT_NE(ware->copySkeleton(), nullptr);
  // Short enough to fall within the press: the pump is already busy, but nothing has been added
  // yet.
  game.stepSeconds(0.25f);
  EXPECT_STREQ(ware->copySkeleton()->getAnimationName(0), "aniUse");
  EXPECT_TRUE(ware->isPumpBusy());
  EXPECT_FLOAT_EQ(stage.getProgress(), 0.f);
  ASSERT_TRUE(game.stepUntil([&] { return stage.getProgress() > 0.f; }, 2.f));
  EXPECT_STREQ(ware->copySkeleton()->getAnimationName(0), "aniUseidle");
  EXPECT_TRUE(game.wasSoundAsked("P002:010"));
  const float first = stage.getProgress();
  game.stepSeconds(1.f);
  // One second holds five ticks of 0.2 s, and 5 times 3 is 15. The tolerance of 3.1 allows one
  // tick more or less, depending on where in a tick the measuring began.
  EXPECT_NEAR(stage.getProgress() - first, 15.f, 3.1f) << "3 every 0.2 s";

  // Away from the wok it lets go and the pouring sounds stop.
  moveWorkingPointTo(nozzle, glow + engine::Vec2(170.f, 0.f));
  game.stepSeconds(0.25f);
  EXPECT_STREQ(ware->copySkeleton()->getAnimationName(0), "aniUseback");
  EXPECT_FALSE(Common::sound.isPlaying("P002:010"));
  const float away = stage.getProgress();
  game.stepSeconds(0.5f);
  EXPECT_FLOAT_EQ(stage.getProgress(), away);

  // Back over it the press comes again, and pumping past 100 has no cap; the touch ends at 100.
  stage.setProgress(98.5f);
  moveWorkingPointTo(nozzle, glow);
  // No release is sent here; the scene itself must end the touch once the bar is full.
  ASSERT_TRUE(game.stepUntil([&] { return !layer->isTouching(); }, 3.f));
  EXPECT_FLOAT_EQ(stage.getProgress(), 101.5f);
  EXPECT_EQ(scene->getPhase(), P004_02::Phase::Seasoning) << "the stage ends when the ware is home";
  ASSERT_TRUE(game.stepUntil([&] { return scene->getTask() == P004_02::kLidTask; }, 3.f));
  EXPECT_EQ(layer->getUserRef(), nullptr);
}

TEST_F(P004_02Test, TheLidTheClockAndTheGarnishFinishTheDishWithItsVariantAndOneScore) {
  P004_02* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  playToSeasoning(scene, 1, 7, 9);
  GameSaveData* save = GameSaveData::getInstance();
  const int before = save->getScore();
  seasonWithSalt(scene);
  EXPECT_EQ(save->getScore(), before) << "the seasoning's great carries no points";

  // A lid released beside the wok flies back; the task stays.
  VoSprite* lid = scene->getLid();
  game.drag({GameHarness::worldPoint(lid), {200.f, 650.f}}, 0.2f);
  game.stepSeconds(0.3f);
  EXPECT_LT(lid->getPosition().distance(lid->getSavedPosition()), 1.f);
  EXPECT_EQ(scene->getTask(), P004_02::kLidTask);

  game.clearAsked();
  coverThePot(scene);
  EXPECT_TRUE(game.wasSoundAsked("P004:003"));
  EXPECT_EQ(scene->getTask(), TouchTaskDispatch::kNoTask);
  ASSERT_TRUE(game.stepUntil([&] { return game.wasSoundAsked(KitchenClock::kTickSound); }, 3.f));
  // The harness clock counts milliseconds, hence the division by 1000 before comparing with the
  // clock's run time in seconds.
  const int64_t tickAt = game.now();
  EXPECT_STREQ(scene->getClockSkeleton()->getAnimationName(0), "aniRun");
  // The picture follows the dish type: 1, 7, 9 is type 1 and shows chicken01, while a dish without
  // a recipe shows chicken00.
  EXPECT_EQ(std::string(scene->getFinishedFood()->getSpriteFileName()), "game/p004_chicken/chicken/chicken01.png");
  ASSERT_TRUE(game.stepUntil([&] { return game.wasSoundAsked(KitchenClock::kRingSound); }, 5.f));
  EXPECT_NEAR(static_cast<float>(game.now() - tickAt) / 1000.f, scene->getClock()->runSeconds(), 0.2f)
      << "the clock rings after its first run";
  EXPECT_FALSE(Common::sound.isPlaying(KitchenClock::kTickSound));
  EXPECT_STREQ(scene->getClockSkeleton()->getAnimationName(0), "aniFinish");
  EXPECT_EQ(scene->getFinishedFood()->getOpacity(), 255);
  EXPECT_EQ(scene->getAttachNode()->getOpacity(), 0);

  ASSERT_TRUE(game.stepUntil([&] { return scene->getTask() == P004_02::kGarnishTask; }, 5.f));
  EXPECT_TRUE(game.wasSoundAsked("P003:005"));
  VoSprite* garnish = scene->getGarnish();
  // Released far from the wok the garnish flies back.
  game.drag({GameHarness::worldPoint(garnish), {200.f, 650.f}}, 0.2f);
  game.stepSeconds(0.3f);
  EXPECT_LT(garnish->getPosition().distance(garnish->getSavedPosition()), 1.f);
  EXPECT_EQ(scene->getTask(), P004_02::kGarnishTask);

  game.clearAsked();
  game.drag({GameHarness::worldPoint(garnish), glowPoint(scene)}, 0.2f);
  EXPECT_TRUE(game.wasSoundAsked("P004:004"));
  EXPECT_TRUE(scene->getSpices()->isVisible());
  EXPECT_STREQ(scene->getSpices()->getAnimationName(0), "aniPut");
  // Waits for the phase and for the saved dish together, since the checks below read both the
  // scene and the save data.
  ASSERT_TRUE(game.stepUntil([&] { return scene->getPhase() == P004_02::Phase::Done && save->getFood(); }, 3.f));
  const int64_t finishedAt = game.now();

  // The dish: the dish picture with only the spices on it, at their end pose, held as chicken.
  auto* dish = dynamic_cast<Food*>(save->getFood());
  ASSERT_NE(dish, nullptr);
  EXPECT_EQ(dish->getFoodTag(), FOOD_CHICKEN);
  engine::Node* node = dish->getFoodNode();
  ASSERT_EQ(node->getChildrenCount(), 1u);
  auto* spices = dynamic_cast<VoSkeletonAnimation*>(node->getChildren().front());
  ASSERT_NE(spices, nullptr);
  EXPECT_STREQ(spices->getAnimationName(0), "aniPut");
  // 100 for the quick stirring plus 200 for the dish. Nothing was added before this point, as the
  // check after the seasoning shows.
  EXPECT_EQ(save->getScore(), before + 100 + 200) << "the stirring's points and the dish's, in one call";
  // Variants are stored from index 0, so type 1 is recorded at 0 and type 3, in the full
  // playthrough, at 2.
  EXPECT_EQ(save->getPokedexByFoodIdx(FOOD_CHICKEN).at(0), 1);
  EXPECT_FALSE(scene->backButton->isEnabled() && scene->backButton->isVisible());

  game.clearAsked();
  // Pressing back now must not lead elsewhere: the next scene asked for is still the dish result,
  // and no sooner than 3.9 s after the dish was finished.
  game.pressBack();
  ASSERT_TRUE(game.stepUntil([&] { return game.lastSceneAsked() != GAME_NONE; }, 6.f));
  EXPECT_EQ(game.lastSceneAsked(), GAME_P021);
  EXPECT_GE(game.scenesAsked().back().atMilliseconds - finishedAt, 3900);
  EXPECT_NE(game.waitForScene(GAME_P021, 10.f), nullptr);
}

TEST_F(P004_02Test, ADishOfNoRecipeRecordsNoVariantButStillEnds) {
  P004_02* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  playToSeasoning(scene, 2, 6, 10);
  seasonWithSalt(scene);
  coverThePot(scene);
  ASSERT_TRUE(game.stepUntil([&] { return scene->getTask() == P004_02::kGarnishTask; }, 8.f));
  EXPECT_EQ(std::string(scene->getFinishedFood()->getSpriteFileName()), "game/p004_chicken/chicken/chicken00.png");
  game.drag({GameHarness::worldPoint(scene->getGarnish()), glowPoint(scene)}, 0.2f);
  ASSERT_TRUE(game.stepUntil([&] { return GameSaveData::getInstance()->getFood() != nullptr; }, 3.f));
  // Type 0 has no place among the variants, so every entry must still be 0, while the dish itself
  // is saved and the result scene follows as usual.
  for (int state : GameSaveData::getInstance()->getPokedexByFoodIdx(FOOD_CHICKEN)) EXPECT_EQ(state, 0);
  ASSERT_TRUE(game.stepUntil([&] { return game.lastSceneAsked() == GAME_P021; }, 6.f));
}

TEST_F(P004_02Test, TheChickenPlaysFromTheWokToTheDishResult) {
  FryingFingers frying{game};
  P004_01* first = frying.enterStep();
  ASSERT_NE(first, nullptr);
  frying.fireOn(first);
  frying.pour(first);
  frying.dropEveryPiece(first);
  ASSERT_TRUE(frying.fryEveryPiece(first));
  // The frying ends with the finger still down; it is lifted so that the next scene's touches
  // start afresh.
  game.touchEnd(0, frying.glowPoint(first));
  game.step();

  // The scene is awaited rather than entered through enterStep, because the handover from the
  // frying is what is tested. The wait for the first board therefore has to be repeated here.
  auto* scene = dynamic_cast<P004_02*>(game.waitForScene(GAME_P004_02, 10.f));
  ASSERT_NE(scene, nullptr) << "the frying hands over to the sauté";
  ASSERT_TRUE(game.stepUntil([&] { return boardIsIn(scene->getFoodBoards()[0]); }, 5.f));
  playToSeasoning(scene, 4, 5, 10);
  seasonWithSalt(scene);
  coverThePot(scene);
  ASSERT_TRUE(game.stepUntil([&] { return scene->getTask() == P004_02::kGarnishTask; }, 8.f));
  game.drag({GameHarness::worldPoint(scene->getGarnish()), glowPoint(scene)}, 0.2f);
  ASSERT_NE(game.waitForScene(GAME_P021, 10.f), nullptr);
  // An absolute total, unlike the other score checks, so it relies on the score being 0 when the
  // frying begins.
  EXPECT_EQ(GameSaveData::getInstance()->getScore(), 100 + 100 + 200) << "a quick frying, a quick stirring, the dish";
  EXPECT_EQ(GameSaveData::getInstance()->getPokedexByFoodIdx(FOOD_CHICKEN).at(2), 1) << "the third recipe";
}

TEST_F(P004_02Test, AFoodTagPastTwelveIsLoggedAndLeftOut) {
  // A fifth plate on the third board: its food would be the thirteenth.
  ASSERT_TRUE(game.useEditedDocument(P004_02::kLayoutDocument, [](nlohmann::json& document) {
    std::vector<nlohmann::json*> lists;
    // A std::function, because the lambda has to call itself by name to go down through nested
    // objects and arrays.
    std::function<void(nlohmann::json&)> visit = [&](nlohmann::json& node) {
      // The type check must come first: value() throws when the node is not an object.
      if (node.is_object() && node.value("Name", "") == "ScrollView") lists.push_back(&node);
      if (node.is_object() || node.is_array()) {
        for (auto& child : node) visit(child);
      }
    };
    visit(document);
    ASSERT_GE(lists.size(), 3u);
    // The third list holds tags 9 to 12, so its food4 is the twelfth food and a plate after it
    // would count as 13.
    nlohmann::json* plate = GameHarness::documentNode(*lists[2], "food4");
    ASSERT_NE(plate, nullptr);
    // Copying the plate as text renames food4 in every nested name at once. The new name has the
    // same length and cannot match again, so searching on from the same position ends after the
    // last occurrence.
    std::string text = plate->dump();
    for (size_t at = text.find("food4"); at != std::string::npos; at = text.find("food4", at)) text.replace(at, 5, "food5");
    (*lists[2])["Children"].push_back(nlohmann::json::parse(text));
  }));
  // The capture must exist before the scene is entered, since the message is expected by the time
  // enterStep returns.
  test_support::LogCapture log;
  P004_02* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  EXPECT_GE(log.count("food tag 13"), 1);
  EXPECT_EQ(scene->getFoodItems().size(), 12u);
  EXPECT_FALSE(game.findNode("layer_food5")->isVisible());
  // Choosing 12, the plate that was copied, shows that the extra one has not disturbed the foods
  // before it.
  chooseFoods(scene, 1, 7, 12);
  EXPECT_EQ(scene->getDishType(), 1);
}

}  // namespace
