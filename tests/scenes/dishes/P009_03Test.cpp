/*
 * Plays the soup-assembly step by dragging two bread slices, five toppings and then the cheese
 * into the bowl, and checks the rules that name the soup and release a topping. Each stage opens
 * the next, so a test that needs the cheese must first lay the bread and the toppings. The soup
 * kind saved before entry and the per-plate counters together give the soup type, which is saved
 * once the cheese is down. The bowl is then handed to the game manager for the next scene, but
 * only when the step itself makes the change.
 */
#include "scenes/dishes/P009_03.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "framework/VoLayer.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/ProgressDefault.h"
#include "scenes/dishes/SoupRules.h"
#include "shell/GameManager.h"
#include "shell/GameSaveData.h"
#include "shell/Loading.h"
#include "support/GameHarness.h"
#include "SoupFingers.h"

using engine::Vec2;
using Stage = P009_03::Stage;
using test_support::GameHarness;
using test_support::ScopedSceneRegistration;
using test_support::StandInScene;

namespace {

Vec2 world(engine::Node* node) { return CookingStep::worldPositionOf(node); }

TEST(P009_03RulesTest, TheFirstRowOfTheSoupKindWhosePlatesGaveMoreThanTwoPiecesIsTheType) {
  struct Case {
    int kind;
    // One count per plate, indexed from 0; plates left out of a shorter list are zero.
    std::array<int, 12> counters;
    int type;
  };
  // For kind 2, plates 6 and 8 count together: 2 + 1 makes three and gives type 5, while 1 + 1 is
  // too few. The two pieces from plate 2 belong to the other row and do not reach its limit
  // either.
  for (const Case& c : std::vector<Case>{
           {1, {5, 0, 0, 0}, 1},
           {1, {2, 0, 0, 3}, 1},
           {1, {2, 0, 0, 0, 0, 3}, 0},
           {2, {0, 0, 2, 0, 0, 0, 2, 0, 1}, 5},
           {2, {0, 0, 2, 0, 0, 0, 1, 0, 1}, 0},
           // Both rows of the kind hold: the first decides.
           {2, {0, 0, 3, 0, 0, 0, 3, 0, 0}, 2},
           {0, {0, 2, 0, 0, 0, 0, 0, 1}, 3},
           {3, {0, 0, 0, 0, 0, 1, 0, 0, 0, 2}, 4},
           // Another kind's row counts nothing, nor do the last two plates.
           {3, {5, 0, 0, 0}, 0},
           {0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 2}, 0},
       }) {
    EXPECT_EQ(SoupRules::soupTypeOf(c.kind, c.counters), c.type) << "kind " << c.kind;
  }
}

TEST(P009_03RulesTest, AToppingComesOutOnlyByASidewaysDragOfAListThatStayedStill) {
  struct Case {
    Vec2 drag;
    bool scrolled;
    bool out;
  };
  // With 10 points sideways, 29 upwards still releases the piece and 30 does not. A drag with no
  // sideways part never does, and once the list has scrolled even 60 points sideways are refused.
  for (const Case& c : std::vector<Case>{{{-10.f, 0.f}, false, true},
                                         {{10.f, 0.f}, false, true},
                                         {{-10.f, 29.f}, false, true},
                                         {{-10.f, 30.f}, false, false},
                                         {{0.f, 5.f}, false, false},
                                         {{0.f, 0.f}, false, false},
                                         {{-60.f, 0.f}, true, false}}) {
    EXPECT_EQ(SoupRules::isSidewaysDrag(c.drag, c.scrolled), c.out) << c.drag.x << "," << c.drag.y;
  }
}

class P009_03Test : public ::testing::Test {
 public:
  // The game manager is a singleton that may still hold a carried bowl; without this release the
  // next test would find it and its check for null would fail.
  void TearDown() override { GameManager::getInstance()->releaseReplace(); }

  P009_03* enter(int soupKind) {
    // Must be saved before the scene is entered, because the bowl's picture depends on it.
    GameSaveData::getInstance()->setP009FoodKind1(soupKind);
    scene = dynamic_cast<P009_03*>(game.enterScene(GAME_P009_03));
    if (!scene || !game.stepUntil([&] { return scene->getBreadLayer()->isEnabled(); }, 3.f)) return nullptr;
    return scene;
  }
  void dragTo(engine::Node* node, const Vec2& to) { fingers.dragTo(node, to); }
  // Plates are numbered from 0, like the counters, while the pieces on a plate are numbered from
  // 1.
  VoLayer* piece(int plate, int n) { return fingers.piece(scene, plate, n); }

  GameHarness game;
  ScopedSceneRegistration fourthStep{GAME_P009_04, &StandInScene<GAME_P009_04>::create,
                                     &StandInScene<GAME_P009_04>::preload};
  P009_03* scene = nullptr;
  // Declared after the harness because it is built from a reference to it, and members are
  // initialized in order of declaration.
  SoupFingers fingers{game};
};

TEST_F(P009_03Test, ASliceIsJudgedWhereItStoodAtItsLastMove) {
  ASSERT_NE(enter(1), nullptr);
  EXPECT_STREQ(scene->getBowl()->getSpriteFileName(), "game/p009_soup/face/wareface02.png");
  const Vec2 target = world(scene->getTarget());
  VoSprite* first = scene->getBread(0);
  // Just outside the 80-point radius, so the slice must fly home and stay usable; the next drag
  // ends at 79.9, just inside, and is laid.
  dragTo(first, target + Vec2(80.1f, 0.f));
  game.stepSeconds(0.3f);
  EXPECT_EQ(scene->getBreadCount(), 0);
  EXPECT_EQ(first->getParent(), scene->getBreadLayer());
  EXPECT_LT(first->getPosition().distance(first->getSavedPosition()), 1.f);
  EXPECT_TRUE(first->isEnabled());

  dragTo(first, target + Vec2(0.f, -79.9f));
  EXPECT_EQ(scene->getBreadCount(), 1);
  EXPECT_EQ(first->getParent(), scene->getBowl());
  EXPECT_FALSE(first->isEnabled()) << "a laid slice stays put";
  EXPECT_TRUE(scene->getBread(1)->isEnabled());
  // The count is read only after a short wait, so that anything holding the slice while it was
  // being laid can let go first.
  game.stepSeconds(0.2f);
  EXPECT_EQ(first->getReferenceCount(), 1) << "the slice is held by the bowl alone";
  dragTo(scene->getBread(1), target);
  EXPECT_EQ(scene->getStage(), Stage::Toppings);
}

TEST_F(P009_03Test, DragsThatScrollTheListNeverTakeAToppingAndSidewaysOnesDo) {
  ASSERT_NE(enter(1), nullptr);
  fingers.layBread(scene);
  VoScrollLayer* list = scene->getList();
  VoLayer* topping = piece(0, 1);
  ASSERT_NE(topping, nullptr);

  // Up and down: the list scrolls, and a sideways turn after that takes nothing either.
  const float listY = list->getPositionY();
  Vec2 at = GameHarness::worldPoint(topping);
  game.touchBegin(0, at);
  game.step();
  // Six moves of 20 points carry the finger 120 upwards, which makes this a scroll before any
  // sideways motion begins.
  for (int k = 0; k < 6; ++k) {
    at += Vec2(0.f, 20.f);
    game.touchMove(0, at);
    game.step();
  }
  EXPECT_GT(std::fabs(list->getPositionY() - listY), 3.f);
  at += Vec2(-120.f, 0.f);
  game.touchMove(0, at);
  game.step();
  // An empty user reference shows that no piece has been taken out of the list by this touch.
  EXPECT_EQ(topping->getUserRef(), nullptr);
  EXPECT_TRUE(topping->isVisible());
  game.touchEnd(0, at);
  // Gives the list time to come to rest, so the next drag starts on a still list and can take the
  // topping out.
  game.stepSeconds(1.f);

  // Out sideways and let go away from the bowl: back on its plate, counting nothing.
  dragTo(topping, world(scene->getTarget()) + Vec2(0.f, 150.f));
  game.stepSeconds(0.5f);
  EXPECT_EQ(scene->getToppingCount(), 0);
  EXPECT_TRUE(topping->isVisible());
  EXPECT_EQ(topping->getUserRef(), nullptr);

  // Let go within 100 of the target: laid in the bowl, counted by its plate, used up.
  dragTo(topping, world(scene->getTarget()) + Vec2(99.f, 0.f));
  EXPECT_EQ(scene->getToppingCount(), 1);
  EXPECT_EQ(scene->getCounters()[0], 1);
  EXPECT_FALSE(topping->isVisible());
  EXPECT_EQ(topping->getUserRef(), nullptr);
  game.stepSeconds(0.5f);
  // The piece is hidden by now, so dragging from its place must leave the count at 1.
  dragTo(topping, world(scene->getTarget()));
  EXPECT_EQ(scene->getToppingCount(), 1) << "a used piece never comes back";
}

TEST_F(P009_03Test, FiveToppingsThenTheCheeseDecideTheSoupAndTheBowlIsCarriedAsTheSceneLeaves) {
  ASSERT_NE(enter(1), nullptr);
  fingers.layBread(scene);
  const int before = GameSaveData::getInstance()->getScore();
  // Pairs are plate and piece: two from plate 0 and three from plate 3, which for soup kind 1
  // gives type 1.
  fingers.layToppings(scene, {{0, 1}, {0, 2}, {3, 1}, {3, 2}, {3, 3}});
  EXPECT_EQ(scene->getToppingCount(), 5);
  EXPECT_EQ(scene->getPutFoodCount(), 5);
  EXPECT_EQ(scene->getStage(), Stage::Cheese);
  int laid = 0;
  // Searching backwards from position 0 can match only at the start, so this tests for the prefix
  // "food" and adds 1 for each match.
  for (engine::Node* child : scene->getBowl()->getChildren()) laid += child->getName().rfind("food", 0) == 0;
  EXPECT_EQ(laid, 5) << "the fifth is laid too as the board leaves";

  // The cheese is judged by the finger at its last move: at 101 it flies back.
  VoSkeletonAnimation* cheese = scene->getCheese();
  // The cheese takes touches only once it is enabled, so a drag begun earlier would prove nothing
  // about the distance.
  ASSERT_TRUE(game.stepUntil([&] { return cheese->isEnabled(); }, 3.f));
  dragTo(cheese, world(scene->getTarget()) + Vec2(101.f, 0.f));
  game.stepSeconds(0.3f);
  EXPECT_EQ(scene->getStage(), Stage::Cheese);
  ASSERT_TRUE(cheese->isEnabled());
  game.clearAsked();
  dragTo(cheese, world(scene->getTarget()) + Vec2(0.f, 99.f));
  EXPECT_EQ(scene->getStage(), Stage::Finished);
  EXPECT_EQ(cheese->getParent(), scene->getBowl());
  EXPECT_STREQ(cheese->getAnimationName(0), "aniPut");
  EXPECT_EQ(GameSaveData::getInstance()->getScore() - before, 100);
  EXPECT_EQ(GameSaveData::getInstance()->getP009FoodType(), 1);
  EXPECT_FALSE(scene->sceneJson->isEnabled());
  EXPECT_FALSE(scene->backButton->isEnabled());
  EXPECT_EQ(GameManager::getInstance()->getReplaceNode(), nullptr) << "carried only as the scene leaves";

  // Fetched while the scene is still running, because the scene pointer must not be used after the
  // change; the bowl itself lives on in the game manager.
  VoSprite* bowl = scene->getBowl();
  ASSERT_NE(game.waitForScene(GAME_P009_04, 10.f), nullptr);
  EXPECT_EQ(GameManager::getInstance()->getReplaceNode(), bowl);
  EXPECT_EQ(bowl->getTag(), P009_03::kBowlTag);
}

TEST_F(P009_03Test, ASceneLeftBeforeTheHandOverCarriesNothing) {
  ASSERT_NE(enter(2), nullptr);
  fingers.layBread(scene);
  // Plate 6 alone gives three pieces, enough for type 5, while the two from plate 2 stay below the
  // limit of the row that would otherwise come first.
  fingers.layToppings(scene, {{6, 1}, {6, 2}, {6, 3}, {2, 4}, {2, 5}});
  fingers.layCheese(scene);
  EXPECT_EQ(GameSaveData::getInstance()->getP009FoodType(), 5) << "three from plate 6 and two from plate 2";
  // Leaves by another route before the step's own hand-over is due, so the finished bowl must not
  // be carried along.
  Loading::gotoScene(GAME_P009_04, nullptr);
  ASSERT_NE(game.waitForScene(GAME_P009_04, 5.f), nullptr);
  // Runs on well past the change, so that a hand-over still pending from the old scene would show
  // itself.
  game.stepSeconds(4.f);
  EXPECT_EQ(GameManager::getInstance()->getReplaceNode(), nullptr);
}

}  // namespace
