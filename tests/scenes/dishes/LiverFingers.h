#pragma once

#include <gtest/gtest.h>

#include <string>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/ProgressPointer.h"
#include "platform/NumberedText.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/P007_01.h"
#include "scenes/dishes/P007_02.h"
#include "scenes/dishes/P007_03.h"
#include "scenes/dishes/P007_04.h"
#include "support/GameHarness.h"
#include "support/HeldFinger.h"

// A child's fingers through the goose liver's four steps, for the tests that play a step (or the
// whole dish) to its end. Each plays quickly and well; call it under ASSERT_NO_FATAL_FAILURE.
namespace liver_fingers {

using engine::Vec2;
using test_support::GameHarness;

inline Vec2 knifePoint(P007_01* scene) { return GameHarness::worldPoint(scene->getKnife()); }

inline bool knifeReadyOn(GameHarness& game, P007_01* scene, VoLayer* food) {
  return game.stepUntil([&] { return scene->getCurrentFood() == food && scene->getKnife()->isEnabled(); }, 10.f);
}

// Taps the knife as soon as it may be tapped again, `count` times.
inline void tapKnife(GameHarness& game, P007_01* scene, int count) {
  for (int n = 0; n < count; ++n) {
    ASSERT_TRUE(game.stepUntil([&] { return scene->getKnife()->isEnabled(); }, 5.f)) << "tap " << n;
    game.tapAt(knifePoint(scene));
    game.step();
  }
}

// Puts the finger on the knife and draws it down by `by` points in small moves, then lifts it.
inline void drawKnifeDown(GameHarness& game, P007_01* scene, float by) {
  ASSERT_TRUE(game.stepUntil([&] { return scene->getKnife()->isEnabled(); }, 5.f));
  test_support::HeldFinger finger(game);
  finger.down(knifePoint(scene));
  for (float gone = 0.f; gone < by; gone += 5.f) finger.moveBy(Vec2(0.f, -5.f));
  finger.up();
}

// The carrot and the lemon tapped through, the onion's head and two lines drawn, its three slices
// tapped.
inline void cutEverything(GameHarness& game, P007_01* scene) {
  ASSERT_TRUE(knifeReadyOn(game, scene, scene->getCarrot()));
  tapKnife(game, scene, 4);
  ASSERT_TRUE(knifeReadyOn(game, scene, scene->getLemon()));
  tapKnife(game, scene, 3);
  ASSERT_TRUE(knifeReadyOn(game, scene, scene->getOnion()));
  drawKnifeDown(game, scene, 80.f);
  for (int line = 0; line < 2; ++line) {
    ASSERT_TRUE(game.stepUntil([&] { return scene->getOnionState() >= P007_01::kOnionStanding; }, 3.f));
    ASSERT_TRUE(knifeReadyOn(game, scene, scene->getOnion()));
    drawKnifeDown(game, scene, 210.f);
  }
  ASSERT_TRUE(game.stepUntil([&] { return scene->getOnionState() == P007_01::kOnionSlicing; }, 3.f));
  ASSERT_TRUE(knifeReadyOn(game, scene, scene->getOnion()));
  tapKnife(game, scene, 3);
  ASSERT_TRUE(game.stepUntil([&] { return scene->isFinished(); }, 3.f));
}

// The chips poured, the salt shaken over the bowl until the bar is full, Next, the lid on, and
// the clock's round waited out.
inline void cookInThePot(GameHarness& game, P007_02* scene) {
  ASSERT_TRUE(game.stepUntil([&] { return scene->getTask() == P007_02::kChipTask; }, 5.f));
  const Vec2 bowl = CookingStep::worldPositionOf(scene->getBowlCenter());
  game.drag({GameHarness::worldPoint(scene->getChipPanel()), bowl}, 0.3f);
  ASSERT_TRUE(game.stepUntil([&] { return scene->getPhase() == P007_02::Phase::Seasoning; }, 5.f));
  engine::Node* salt = scene->getSeasoningBoard()->getChildByName("layer_salt");
  engine::Node* mouth = salt->getChildByName("bottle_salt")->getChildByName("collision_pos");
  test_support::HeldFinger finger(game);
  finger.lift(GameHarness::worldPoint(salt), Vec2(-40.f, 0.f));
  for (int n = 0; n < 40 && !scene->getSeasoning().isFull(); ++n) {
    for (int twice = 0; twice < 2; ++twice) {
      finger.moveBy(bowl + Vec2(n % 2 ? 30.f : -30.f, 0.f) - CookingStep::worldPositionOf(mouth));
    }
    game.stepSeconds(0.5f);
  }
  finger.up(0);
  ASSERT_TRUE(game.stepUntil([&] { return scene->nextButton->isVisible() && scene->nextButton->isEnabled(); }, 5.f));
  game.tapAt(GameHarness::worldPoint(scene->nextButton));
  ASSERT_TRUE(game.stepUntil([&] { return scene->getTask() == P007_02::kLidTask; }, 3.f));
  game.drag({GameHarness::worldPoint(scene->getLid()), bowl}, 0.2f);
  ASSERT_TRUE(game.stepUntil([&] { return scene->getPhase() == P007_02::Phase::Finished; }, 10.f));
}

inline Vec2 glowPoint(P007_03* scene) { return CookingStep::worldPositionOf(scene->getGlow()); }

inline void fireOn(GameHarness& game, P007_03* scene) {
  game.tapAt(GameHarness::worldPoint(scene->getSwitch()));
  ASSERT_TRUE(game.stepUntil([&] { return scene->getTask() == P007_03::kBottleTask; }, 3.f));
}

// The bottle taken and brought within 220 points of the glow, where its touch ends and it pours.
inline void pour(GameHarness& game, P007_03* scene) {
  test_support::HeldFinger finger(game);
  finger.down(GameHarness::worldPoint(scene->getBottleLayer()));
  finger.moveTo(glowPoint(scene) + Vec2(210.f, 0.f));
  finger.upAt(glowPoint(scene) + Vec2(210.f, 0.f), 0);
  ASSERT_TRUE(game.stepUntil([&] { return scene->getTask() == P007_03::kLiverTask; }, 6.f));
}

inline void layLiver(GameHarness& game, P007_03* scene) {
  game.drag({GameHarness::worldPoint(scene->getLiver()), glowPoint(scene)}, 0.2f);
  game.step();
  ASSERT_EQ(scene->getPhase(), P007_03::Phase::Frying);
}

// The fire on, the oil poured, the liver laid in, flipped at the pause and the fire switched off
// in the first scoring area.
inline void fryWell(GameHarness& game, P007_03* scene) {
  ASSERT_TRUE(game.stepUntil([&] { return scene->getPhase() == P007_03::Phase::Fire; }, 5.f));
  ASSERT_NO_FATAL_FAILURE(fireOn(game, scene));
  ASSERT_NO_FATAL_FAILURE(pour(game, scene));
  ASSERT_NO_FATAL_FAILURE(layLiver(game, scene));
  ASSERT_TRUE(game.stepUntil([&] { return scene->getPhase() == P007_03::Phase::Flip; }, 8.f));
  game.drag({glowPoint(scene), glowPoint(scene) + Vec2(130.f, 0.f)}, 0.2f);
  ASSERT_TRUE(game.stepUntil([&] { return scene->getSwitch()->isEnabled(); }, 10.f));
  game.tapAt(GameHarness::worldPoint(scene->getSwitch()));
  game.step();
  ASSERT_EQ(scene->getFinishCount(), 1);
}

inline bool boardIsIn(VoLayer* board) {
  return board && board->getNumberOfRunningActions() == 0 && board->getPositionX() == board->getSavedPosition().x &&
         board->isEnabled();
}

// Pulls the named board item out to the left and lays it on the plate.
inline void layOnPlate(GameHarness& game, P007_04* scene, const std::string& name) {
  const Vec2 from = GameHarness::worldPoint(scene->sceneJson->getSubNode(name.c_str()));
  game.drag({from, from + Vec2(-40.f, 0.f), GameHarness::worldPoint(scene->getPlate())}, 0.5f);
  game.stepSeconds(0.5f);
}

inline void tapNext(GameHarness& game, P007_04* scene) {
  ASSERT_TRUE(game.stepUntil([&] { return scene->nextButton->isVisible() && scene->nextButton->isEnabled(); }, 5.f));
  game.tapAt(GameHarness::worldPoint(scene->nextButton));
  game.step();
}

// The ware of the number pumped over the liver until the seasoning is done, then the side dish and
// the ornament laid and each fixed with Next.
inline void seasonAndPlate(GameHarness& game, P007_04* scene, int ware, const std::string& dish,
                           const std::string& ornament) {
  ASSERT_TRUE(game.stepUntil([&] { return boardIsIn(scene->getWareBoard()); }, 6.f));
  engine::Node* layer = scene->sceneJson->getSubLayer(NumberedText::of("layer_seasoning%02d", ware).c_str());
  test_support::HeldFinger finger(game);
  finger.lift(GameHarness::worldPoint(layer->getChildByName(NumberedText::of("seasoning%02d", ware))), Vec2(-40.f, 0.f));
  finger.moveBy(GameHarness::worldPoint(scene->getLiver()) -
                    CookingStep::worldPositionOf(layer->getChildByName("collision_pos")),
                0);
  ASSERT_TRUE(game.stepUntil([&] { return scene->isDone(); }, 15.f));
  finger.up(0);
  ASSERT_TRUE(game.stepUntil([&] { return scene->getStage() == P007_04::Stage::Dish && boardIsIn(scene->getDishBoard()); }, 6.f));
  layOnPlate(game, scene, dish);
  ASSERT_NO_FATAL_FAILURE(tapNext(game, scene));
  ASSERT_TRUE(game.stepUntil([&] { return scene->getStage() == P007_04::Stage::Ornament && boardIsIn(scene->getOrnamentBoard()); }, 6.f));
  layOnPlate(game, scene, ornament);
  ASSERT_NO_FATAL_FAILURE(tapNext(game, scene));
  ASSERT_TRUE(scene->isFinished());
}

}  // namespace liver_fingers
