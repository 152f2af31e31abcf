/*
 * Checks the last step of the liver dish, in which a sauce is pumped onto the liver and a side
 * dish and an ornament are laid on its plate. After a table test of the recipe rule, the scene is
 * played stage by stage: wares, dish board, ornament board, hand-over. The ware used most gives
 * the first choice and the ornament the second, and together they select the recipe that is
 * recorded. The ware helpers share one finger position, so a touch begun by takeWare must be
 * steered with nozzleTo and ended with release.
 */
#include "scenes/dishes/P007_04.h"
#include "scenes/dishes/LiverRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "platform/NumberedText.h"
#include "scenes/dishes/PumpWare.h"
#include "shell/Common.h"
#include "shell/Food.h"
#include "shell/GameSaveData.h"
#include "support/GameHarness.h"
#include "LiverFingers.h"

using engine::Vec2;
using test_support::GameHarness;
using test_support::ScopedSceneRegistration;
using test_support::StandInScene;

namespace {

// Five pairs make the recipes 1 to 5 and the other pairs tried give 0. A choice of -1 means that
// nothing was chosen yet and must also give 0.
TEST(LiverVariantTest, TheDominantSeasoningAndTheOrnamentMakeTheRecipe) {
  struct Case {
    int choiceA, choiceB, variant;
  };
  for (const Case& c : std::vector<Case>{{1, 4, 1}, {5, 1, 2}, {2, 2, 3}, {3, 5, 4}, {4, 3, 5},
                                         // Any other pair is no recipe.
                                         {1, 1, 0}, {5, 4, 0}, {2, 3, 0}, {-1, 4, 0}, {1, -1, 0}}) {
    EXPECT_EQ(LiverRules::madeDishIdx(c.choiceA, c.choiceB), c.variant) << c.choiceA << " " << c.choiceB;
  }
}

// The last step through the real switch, with the dish result standing in after it.
class P007_04Test : public ::testing::Test {
 public:
  // The restaurant would let go of the finished dish; here the test does.
  void TearDown() override {
    // Only a test that finishes the dish leaves food behind; in the others the cast gives null and
    // nothing is released. This runs before the fixture's members are destroyed, so the harness is
    // still there.
    if (auto* food = dynamic_cast<Food*>(GameSaveData::getInstance()->getFood())) food->releaseFood();
  }
  static bool boardIsIn(VoLayer* board) { return liver_fingers::boardIsIn(board); }
  // Being in the scene is not enough, since the ware board still has to slide in. Null stands for
  // a wrong scene as well as for a board that is not in after six seconds.
  P007_04* enter() {
    scene = dynamic_cast<P007_04*>(game.enterScene(GAME_P007_04));
    if (!scene || !game.stepUntil([&] { return boardIsIn(scene->getWareBoard()); }, 6.f)) return nullptr;
    return scene;
  }
  // The board's ware itself, not a dragged copy of it (which carries the same name).
  VoLayer* ware(int number) {
    // The number is padded to two digits, so 5 looks up layer_seasoning05.
    return scene->sceneJson->getSubLayer(NumberedText::of("layer_seasoning%02d", number).c_str());
  }
  Vec2 liver() { return GameHarness::worldPoint(scene->getLiver()); }
  // Takes the ware on its picture and, unless told not to, pulls it out to the left.
  void takeWare(int number, bool pullOut = true) {
    VoLayer* layer = ware(number);
    finger = GameHarness::worldPoint(layer->getChildByName(NumberedText::of("seasoning%02d", number)));
    game.touchBegin(0, finger);
    game.step();
    // Without the pull the method returns with the finger still down, so the caller has to release
    // it in either case.
    if (!pullOut) return;
    finger += Vec2(-40.f, 0.f);
    game.touchMove(0, finger);
    game.stepSeconds(0.3f);
  }
  void nozzleTo(int number, const Vec2& to) {
    // Moves the finger by the distance the nozzle still has to go, which keeps the grip point on
    // the ware out of the sum.
    finger += to - CookingStep::worldPositionOf(ware(number)->getChildByName("collision_pos"));
    game.touchMove(0, finger);
    game.step();
  }
  void release() {
    game.touchEnd(0, finger);
    game.step();
    game.stepSeconds(0.3f);
  }
  // Wares are numbered from kFirstWareNumber, while the counts start at index 0: ware 5 is entry 0
  // and ware 9 is entry 4. A lower number would turn into a huge index.
  int count(int number) { return scene->getWareCounts()[static_cast<size_t>(number - P007_04::kFirstWareNumber)]; }
  // Pumps the ware over the liver until it has made `pumps` in all, then takes it away and home.
  void pump(int number, int pumps) {
    takeWare(number);
    nozzleTo(number, liver());
    // The target is the ware's total and not a number of further pumps. The wait also ends when
    // the scene takes the ware out of the hand, as it does once the seasoning is full.
    ASSERT_TRUE(game.stepUntil([&] { return count(number) >= pumps || !ware(number)->isTouching(); }, 20.f));
    // Leaves the liver before letting go so that no further pump is made there. If the scene has
    // already ended the touch, there is nothing left to move.
    if (ware(number)->isTouching()) nozzleTo(number, liver() + Vec2(0.f, 400.f));
    release();
  }
  engine::Node* boardItem(const std::string& name) { return scene->sceneJson->getSubNode(name.c_str()); }
  void dragItemTo(const std::string& name, const Vec2& to) {
    const Vec2 from = GameHarness::worldPoint(boardItem(name));
    // The first leg pulls the item 40 points to the left, and only then does the drag head for its
    // target.
    game.drag({from, from + Vec2(-40.f, 0.f), to}, 0.5f);
    game.stepSeconds(0.5f);
  }
  Vec2 plate() { return GameHarness::worldPoint(scene->getPlate()); }
  void tapNext() { liver_fingers::tapNext(game, scene); }
  // Seasons to the end with one ware and brings the dish board in.
  void seasonWith(int number) {
    // A pump adds 3, so from 96 the first gives 99 and the second 102, which fills the bar. As
    // only this ware has pumped, it is also certain to be the dominant one.
    scene->getSeasoning().setProgress(96.f);
    pump(number, 2);
    ASSERT_TRUE(game.stepUntil([&] { return scene->getStage() == P007_04::Stage::Dish && boardIsIn(scene->getDishBoard()); }, 6.f));
  }

  GameHarness game;
  ScopedSceneRegistration result{GAME_P021, &StandInScene<GAME_P021>::create, &StandInScene<GAME_P021>::preload};
  P007_04* scene = nullptr;
  Vec2 finger;
};

// Follows one ware through its states: on the board, pressing, pumping, silent away from the
// liver, pressing again, and home. A set user reference tells that it has been pulled out.
TEST_F(P007_04Test, AWarePumpsOnlyPulledOutAndOverTheLiverAndFallsSilentAwayFromIt) {
  ASSERT_NE(enter(), nullptr);
  ASSERT_EQ(scene->getWares().size(), 5u);
  // Touched but never pulled out to the left it stays on its board and never pumps.
  takeWare(5, false);
  game.stepSeconds(1.f);
  EXPECT_EQ(ware(5)->getUserRef(), nullptr);
  EXPECT_EQ(count(5), 0);
  release();

  takeWare(6);
  ASSERT_NE(ware(6)->getUserRef(), nullptr);
  // Ware 6 is the second in the list, which starts with ware 5.
  const PumpWare* held = scene->getWares()[1].get();
  nozzleTo(6, liver());
  game.stepSeconds(0.25f);
  EXPECT_TRUE(held->isPumpBusy()) << "it presses first";
  EXPECT_EQ(count(6), 0);
  ASSERT_TRUE(game.stepUntil([&] { return count(6) == 3; }, 3.f));
  EXPECT_TRUE(Common::sound.isPlaying("P002:010"));
  // Three pumps at 3 each.
  EXPECT_FLOAT_EQ(scene->getSeasoning().getProgress(), 9.f);
  EXPECT_GT(scene->getFlakesOnLiver()->getChildrenCount(), 0u);
  EXPECT_GT(scene->getFlakesUnderLiver()->getChildrenCount(), 0u);
  // Away from the liver it lets go: no more pumps, and its pour, just started, falls silent at the
  // next tick rather than playing on to its end.
  Common::sound.stop("P002:010");
  game.clearAsked();
  ASSERT_TRUE(game.stepUntil([&] { return game.wasSoundAsked("P002:010"); }, 3.f));
  EXPECT_TRUE(Common::sound.isPlaying("P002:010"));
  nozzleTo(6, liver() + Vec2(0.f, 400.f));
  game.stepSeconds(0.21f);
  EXPECT_FALSE(Common::sound.isPlaying("P002:010"));
  // The count is taken only after the ware has let go, so a full second later it must be the same.
  const int away = count(6);
  game.stepSeconds(1.f);
  EXPECT_EQ(count(6), away);
  // Back over it, it presses again before it pumps on.
  nozzleTo(6, liver());
  game.stepSeconds(0.25f);
  EXPECT_TRUE(held->isPumpBusy());
  ASSERT_TRUE(game.stepUntil([&] { return count(6) > away; }, 3.f));
  release();
  EXPECT_EQ(ware(6)->getUserRef(), nullptr) << "home again";
  EXPECT_TRUE(ware(6)->isEnabled());
}

TEST_F(P007_04Test, ThirtyFourPumpsEndTheSeasoningAndATieGoesToTheLowerWare) {
  ASSERT_NE(enter(), nullptr);
  // Ware 9 is pumped first and reaches 17 first. When ware 6 later wins the tie, that is due to
  // its lower number and not to the order of use.
  pump(9, 17);
  EXPECT_EQ(count(9), 17);
  pump(6, 16);
  // 17 + 16 pumps at 3 each give 99, one pump short of full.
  EXPECT_FLOAT_EQ(scene->getSeasoning().getProgress(), 99.f) << "33 pumps";
  EXPECT_FALSE(scene->isDone());
  takeWare(6);
  nozzleTo(6, liver());
  ASSERT_TRUE(game.stepUntil([&] { return scene->isDone(); }, 3.f));
  EXPECT_FALSE(ware(6)->isTouching()) << "the 34th pump ends the ware's touch";
  EXPECT_EQ(count(6), 17);
  // Being done and having a choice are separate moments: the bar is full, but the dominant ware is
  // settled only when the one in hand is back.
  EXPECT_EQ(scene->getChoiceA(), -1) << "the stage ends when the ware is home";
  game.touchEnd(0, finger);
  ASSERT_TRUE(game.stepUntil([&] { return scene->getChoiceA() != -1; }, 2.f));
  EXPECT_EQ(scene->getChoiceA(), 2) << "seasoning06 wins a 17/17 tie against seasoning09";
  EXPECT_STREQ(scene->getFace()->getSpriteFileName(), "game/p007_liver/face/seasoning06.png");
  EXPECT_TRUE(scene->getFace()->isVisible());
  ASSERT_TRUE(game.stepUntil([&] { return scene->getStage() == P007_04::Stage::Dish && boardIsIn(scene->getDishBoard()); }, 6.f));
  EXPECT_FALSE(scene->getWareBoard()->isEnabled());
  EXPECT_EQ(scene->getDish()->getChildrenCount(), 2u) << "the liver and its seasoned top";
}

// A board item and its copy on the plate take turns: while the copy lies on the plate the item is
// hidden, and it shows again when the copy is removed or replaced.
TEST_F(P007_04Test, ThePlateHoldsOneItemASecondSendsTheFirstBackAndACopyDraggedOffHidesNext) {
  ASSERT_NE(enter(), nullptr);
  seasonWith(5);
  dragItemTo("dishes01", Vec2(150.f, 650.f));
  EXPECT_TRUE(scene->getPlaced().empty()) << "away from the plate it comes back";
  EXPECT_TRUE(boardItem("dishes01")->isVisible());
  dragItemTo("dishes01", plate() + Vec2(0.f, 100.f));
  ASSERT_EQ(scene->getPlaced().size(), 1u);
  EXPECT_FALSE(boardItem("dishes01")->isVisible());
  EXPECT_FLOAT_EQ(VoBase::convertToVoBase(boardItem("dishes01"))->getUserTag(), 1.f);
  dragItemTo("dishes02", plate() + Vec2(0.f, -100.f));
  ASSERT_EQ(scene->getPlaced().size(), 1u);
  // The tag counts from 0, so 1 stands for dishes02.
  EXPECT_EQ(scene->getPlaced()[0]->nodeInstance()->getTag(), 1);
  EXPECT_TRUE(boardItem("dishes01")->isVisible()) << "the first went back to its board";
  ASSERT_TRUE(game.stepUntil([&] { return scene->nextButton->isVisible(); }, 2.f));

  // The copy dragged off the plate gives its board item back and hides Next.
  const Vec2 at = GameHarness::worldPoint(scene->getPlaced()[0]->nodeInstance());
  // Takes the copy off the plate and lets it go far away, which must empty the plate again.
  game.drag({at, at + Vec2(0.f, -150.f), Vec2(150.f, 60.f)}, 0.4f);
  game.stepSeconds(0.3f);
  EXPECT_TRUE(scene->getPlaced().empty());
  EXPECT_TRUE(boardItem("dishes02")->isVisible());
  // The Next button does not have to vanish at once, so it gets a little time.
  game.stepSeconds(1.2f);
  EXPECT_FALSE(scene->nextButton->isVisible());

  // Laid again and fixed by Next: it stays on the plate in the dish, and the ornaments come.
  dragItemTo("dishes03", plate());
  tapNext();
  // The liver, its seasoned top and now the side dish.
  EXPECT_EQ(scene->getDish()->getChildrenCount(), 3u);
  ASSERT_TRUE(game.stepUntil([&] { return scene->getStage() == P007_04::Stage::Ornament && boardIsIn(scene->getOrnamentBoard()); }, 6.f));
  // The list holds just the copies that can still be moved. Once fixed, the side dish belongs to
  // the dish and the list starts empty for the ornaments.
  EXPECT_TRUE(scene->getPlaced().empty());
  EXPECT_FALSE(scene->getDishBoard()->isEnabled());
}

// Plays the whole step to a valid recipe: ware 5 gives choice 1 and ornament 4 gives choice 4,
// which the table maps to recipe 1. The finished dish must then leave the scene as food that
// survives the change of scene.
TEST_F(P007_04Test, TheDishIsHandedOverWithItsRecipeAndAHundredPoints) {
  ASSERT_NE(enter(), nullptr);
  seasonWith(5);
  EXPECT_EQ(scene->getChoiceA(), 1);
  dragItemTo("dishes02", plate());
  tapNext();
  ASSERT_TRUE(game.stepUntil([&] { return scene->getStage() == P007_04::Stage::Ornament && boardIsIn(scene->getOrnamentBoard()); }, 6.f));
  dragItemTo("orna04", plate());
  GameSaveData* save = GameSaveData::getInstance();
  const int before = save->getScore();
  game.clearAsked();
  const int64_t pressedAt = game.now();
  tapNext();
  ASSERT_TRUE(scene->isFinished());
  EXPECT_EQ(scene->getChoiceB(), 4);
  EXPECT_EQ(save->getScore(), before + 100);
  // Recipes count from 1 and the record from 0, so recipe 1 marks entry 0.
  EXPECT_EQ(save->getPokedexByFoodIdx(FOOD_GOOSE_LIVER)[0], 1) << "seasoning 05 with ornament 04 is the first recipe";
  auto* food = dynamic_cast<Food*>(save->getFood());
  ASSERT_NE(food, nullptr);
  EXPECT_EQ(food->getFoodTag(), FOOD_GOOSE_LIVER);
  ASSERT_NE(food->getFoodNode(), nullptr);
  // Without a parent the node no longer depends on the layout it was built in.
  EXPECT_EQ(food->getFoodNode()->getParent(), nullptr) << "the dish left the layout with the food";
  EXPECT_EQ(food->getFoodNode()->getChildrenCount(), 4u) << "liver, top, side dish and ornament";
  EXPECT_TRUE(food->getFoodNode()->isVisible());
  EXPECT_FALSE(scene->backButton->isVisible());
  // Pressed while the scene is already waiting to change; the single request checked below shows
  // that it has no effect.
  game.pressBack();
  ASSERT_TRUE(game.stepUntil([&] { return game.lastSceneAsked() != GAME_NONE; }, 6.f));
  ASSERT_EQ(game.scenesAsked().size(), 1u);
  EXPECT_EQ(game.scenesAsked()[0].number, GAME_P021);
  EXPECT_GE(game.scenesAsked()[0].atMilliseconds - pressedAt, 3900);
  EXPECT_NE(game.waitForScene(GAME_P021, 5.f), nullptr);
}

// Ware 5 with ornament 1 is the pair (1, 1), which is no recipe. The step still finishes, but the
// record must stay unmarked.
TEST_F(P007_04Test, SeasoningFiveWithOrnamentOneIsNoRecipeAndMarksNothing) {
  ASSERT_NE(enter(), nullptr);
  seasonWith(5);
  dragItemTo("dishes01", plate());
  tapNext();
  ASSERT_TRUE(game.stepUntil([&] { return scene->getStage() == P007_04::Stage::Ornament && boardIsIn(scene->getOrnamentBoard()); }, 6.f));
  dragItemTo("orna01", plate());
  tapNext();
  ASSERT_TRUE(scene->isFinished());
  EXPECT_EQ(scene->madeDishIdx(), 0);
  // The second argument is the value used when nothing is stored, so the check holds whether the
  // record was never written or was written with zeros.
  EXPECT_EQ(game.savedString("pokedex_007", "0:0:0:0:0"), "0:0:0:0:0");
}

}  // namespace
