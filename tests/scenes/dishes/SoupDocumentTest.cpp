/*
 * Checks that the soup scenes cope with layouts that are absent or lack named nodes. Shared
 * helpers enter a scene on such a layout. The tests then move it on with nextStep or by letting
 * time pass, since the nodes a finger would use are gone.
 */
#include <gtest/gtest.h>

#include "StepOnDocument.h"
#include "scenes/dishes/P009_01.h"
#include "scenes/dishes/P009_02.h"
#include "scenes/dishes/P009_03.h"
#include "scenes/dishes/P009_04.h"
#include "shell/GameManager.h"
#include "support/GameHarness.h"

using test_support::GameHarness;

namespace {

// Each step of the soup on a document it cannot read is not built; on one without its nodes it
// names them, and enters and runs on without them.
TEST(SoupDocumentTest, WithoutItsDocumentNoStepIsBuilt) {
  GameHarness game;
  expectNoStepWithoutItsDocument<P009_01>(game, GAME_P009_01, "game/json/missing_soup_01.json");
  expectNoStepWithoutItsDocument<P009_02>(game, GAME_P009_02, "game/json/missing_soup_02.json");
  expectNoStepWithoutItsDocument<P009_03>(game, GAME_P009_03, "game/json/missing_soup_03.json");
  expectNoStepWithoutItsDocument<P009_04>(game, GAME_P009_04, "game/json/missing_soup_04.json");
}

TEST(SoupDocumentTest, TheKnifeStepWithoutItsNodesNamesThem) {
  GameHarness game;
  auto* scene = enterOnDocumentWithoutItsNodes<P009_01>(game, GAME_P009_01, {"layer_onion", "knife", "finger"});
  ASSERT_NE(scene, nullptr);
  // Timed work gets three seconds to run without the knife, and no cut may be counted.
  game.stepSeconds(3.f);
  EXPECT_EQ(scene->getCutCount(), 0);
}

TEST(SoupDocumentTest, TheWokStepWithoutItsNodesRunsItsControllerToTheEnd) {
  GameHarness game;
  auto* scene = enterOnDocumentWithoutItsNodes<P009_02>(
      game, GAME_P009_02, {"wok_layer", "layer_onion", "layer_sidebar01", "layer_sidebar02", "arrowBend"});
  ASSERT_NE(scene, nullptr);
  game.step();
  // Each call replaces a finished gesture, and the 0.6 seconds let whatever the new stage starts
  // run before the next call.
  for (int k = 0; k < 8; ++k) {
    scene->nextStep();
    game.stepSeconds(0.6f);
  }
  EXPECT_EQ(scene->getStage(), P009_02::Stage::Done);
}

TEST(SoupDocumentTest, TheToppingStepWithoutItsNodesRunsItsStagesAndCarriesNoBowl) {
  GameHarness game;
  auto* scene = enterOnDocumentWithoutItsNodes<P009_03>(
      game, GAME_P009_03, {"layer_soup", "layer_bread", "layer_sidebar", "layer_chesse"});
  ASSERT_NE(scene, nullptr);
  for (int k = 0; k < 4; ++k) {
    scene->nextStep();
    game.stepSeconds(0.6f);
  }
  EXPECT_EQ(scene->getStage(), P009_03::Stage::Finished);
  // The finished step gets time for its ending, which must leave nothing in the carry slot.
  game.stepSeconds(3.5f);
  EXPECT_EQ(GameManager::getInstance()->getReplaceNode(), nullptr);
}

TEST(SoupDocumentTest, TheOvenStepWithoutItsNodesNamesThemAndLetsGoOfWhatWasCarried) {
  GameHarness game;
  // Filling the slot first gives the null check below its meaning, as an empty slot would pass it
  // anyway.
  GameManager::getInstance()->setReplaceNode(engine::Node::create(), 20160901);
  auto* scene = enterOnDocumentWithoutItsNodes<P009_04>(game, GAME_P009_04, {"thing"});
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(GameManager::getInstance()->getReplaceNode(), nullptr);
  // Later frames must run with both the layout node and the carried node gone.
  game.stepSeconds(3.f);
}

}  // namespace
