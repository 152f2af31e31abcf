/*
 * Runs a cooking step inside the game harness to check what it leaves behind: points and recipe
 * variants in the save, the finished food, and the request for the result scene. The save is a
 * single shared object, so scores and books are compared with their state just before the call.
 * Sounds and scene switches are read from the harness's record of what was asked, which is cleared
 * first so that entering the step does not count.
 */
#include "scenes/dishes/CookingStep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StepFrame.h"
#include "document/VoLayerJson.h"
#include "framework/VoSprite.h"
#include "shell/Food.h"
#include "shell/GameSaveData.h"
#include "support/GameHarness.h"

namespace {

using FrameStep = step_frame::FrameStep<CookingStep>;

// Gives the suite its name; enterStep and the game harness come from the base fixture.
class CookingStepTest : public step_frame::StepFrameTest<CookingStep> {};

// Grades outside 0 to 2 earn nothing. The unmeasured stage adds 100 after the 60 for Good, hence
// 160 over the starting score.
TEST_F(CookingStepTest, MeasuredGradesGiveTheirPointsAndAnUnmeasuredStageShowsGreatWithTheFullHundred) {
  struct Case {
    int grade;
    int points;
  };
  for (const Case& c : std::vector<Case>{{0, 100}, {1, 80}, {2, 60}, {3, 0}, {-1, 0}, {4, 0}}) {
    EXPECT_EQ(CookingStep::pointsForGrade(static_cast<SCORE_TYPE>(c.grade)), c.points) << "grade " << c.grade;
  }
  FrameStep* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  GameSaveData* save = GameSaveData::getInstance();
  const int before = save->getScore();
  game.clearAsked();
  scene->gradeStage(ScoreKind::Good, {600.f, 400.f});
  EXPECT_EQ(save->getScore(), before + 60);
  scene->gradeUnmeasuredStage({600.f, 400.f});
  EXPECT_EQ(save->getScore(), before + 160);
  game.stepSeconds(1.5f);
  EXPECT_TRUE(game.wasSoundAsked("Dazer:praise"));
}

TEST_F(CookingStepTest, OnlyVariantsOneToFiveAreRecorded) {
  GameSaveData* save = GameSaveData::getInstance();
  for (int variant : {-1, 0, 6}) {
    const auto before = save->getPokedexByFoodIdx(FOOD_SALAD);
    CookingStep::recordVariant(FOOD_SALAD, variant);
    EXPECT_EQ(save->getPokedexByFoodIdx(FOOD_SALAD), before) << "variant " << variant;
  }
  for (int variant = 1; variant <= 5; ++variant) {
    CookingStep::recordVariant(FOOD_STEAK, variant);
    const auto book = save->getPokedexByFoodIdx(FOOD_STEAK);
    // Stops before the lookup below if the book is too short, since variant n is kept at index n -
    // 1.
    ASSERT_GE(static_cast<int>(book.size()), variant);
    EXPECT_EQ(book[variant - 1], 1) << "variant " << variant;
  }
}

// The food, the variant and the disabled touches are checked before any time is stepped, so they
// must be in place as soon as endDish returns. Only the scene switch waits.
TEST_F(CookingStepTest, TheEndOfADishStoresOneFoodStopsTouchesAndGoesToTheResultAfterFourSeconds) {
  FrameStep* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  game.clearAsked();
  scene->endDish(scene->sceneJson, FOOD_SALAD, 3);
  auto* food = dynamic_cast<Food*>(GameSaveData::getInstance()->getFood());
  ASSERT_NE(food, nullptr);
  EXPECT_EQ(food->getFoodTag(), FOOD_SALAD);
  EXPECT_FALSE(scene->sceneJson->isEnabled());
  if (scene->backButton) {
    EXPECT_FALSE(scene->backButton->isVisible());
    EXPECT_FALSE(scene->backButton->isEnabled());
  }
  EXPECT_EQ(GameSaveData::getInstance()->getPokedexByFoodIdx(FOOD_SALAD)[2], 1);

  // A second end (a late touch) stores nothing more and asks for no second switch.
  scene->endDish(scene->sceneJson, FOOD_SALAD, 3);
  // The same pointer shows that the second call did not replace the stored food.
  EXPECT_EQ(GameSaveData::getInstance()->getFood(), food);
  // At 3.8 seconds nothing may have been asked yet; the wait that follows then leaves room for the
  // switch. The single entry afterwards proves that the second end queued no switch of its own.
  game.stepSeconds(3.8f);
  EXPECT_EQ(game.lastSceneAsked(), GAME_NONE);
  ASSERT_NE(game.waitForScene(GAME_P021, 10.f), nullptr);
  ASSERT_EQ(game.scenesAsked().size(), 1u);
  EXPECT_EQ(game.scenesAsked()[0].number, GAME_P021);
  // The held dish keeps itself until the restaurant lets go of it; here the test does.
  food->releaseFood();
}

}  // namespace
