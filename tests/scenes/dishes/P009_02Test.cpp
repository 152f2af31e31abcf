#include "scenes/dishes/P009_02.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SoupFingers.h"
#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/platform/Random.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/GameUtils.h"
#include "gameplay/ProgressDefault.h"
#include "scenes/dishes/SoupRules.h"
#include "scenes/dishes/WokWorld.h"
#include "shell/GameSaveData.h"
#include "support/GameHarness.h"

using engine::Vec2;
using Stage = P009_02::Stage;
using test_support::GameHarness;
using test_support::ScopedSceneRegistration;
using test_support::StandInScene;

namespace {

Vec2 world(engine::Node* node) { return CookingStep::worldPositionOf(node); }

TEST(P009_02RulesTest, FryingAndStirringAreGradedByTheirOwnBounds) {
  struct Case {
    float seconds;
    int fry, mix;
  };
  for (const Case& c : std::vector<Case>{{0.f, 0, 0},
                                         {2.999f, 0, 0},
                                         {3.f, 0, 1},
                                         {4.999f, 0, 1},
                                         {5.f, 0, 2},
                                         {6.f, 0, 2},
                                         {6.001f, 1, 2},
                                         {8.f, 1, 2},
                                         {8.001f, 2, 2}}) {
    EXPECT_EQ(SoupRules::fryGradeOf(c.seconds), c.fry) << c.seconds;
    EXPECT_EQ(SoupRules::mixGradeOf(c.seconds), c.mix) << c.seconds;
  }
}

TEST(P009_02RulesTest, TheStirringSharesAndThePourRadius) {
  EXPECT_EQ(SoupRules::stirShareOf(0.f), 0);
  EXPECT_EQ(SoupRules::stirShareOf(900.f), 127);
  EXPECT_EQ(SoupRules::stirShareOf(1799.f), 254);
  EXPECT_EQ(SoupRules::stirShareOf(1800.f), 255);
  EXPECT_EQ(SoupRules::stirShareOf(5000.f), 255);
  EXPECT_FLOAT_EQ(SoupRules::pourRadiusFor(300.f), 210.f);
  EXPECT_FLOAT_EQ(SoupRules::pourRadiusFor(420.f), 210.f);
  EXPECT_FLOAT_EQ(SoupRules::pourRadiusFor(500.f), 250.f);
}

class P009_02Test : public ::testing::Test {
 public:
  void TearDown() override { engine::Random::scriptRand({}); }

  P009_02* enter() {
    scene = dynamic_cast<P009_02*>(game.enterScene(GAME_P009_02));
    if (scene) game.stepSeconds(0.6f);
    return scene;
  }
  // The controller, line by line, up to the stage.
  void advanceTo(Stage stage) {
    while (scene->getStage() < stage) scene->nextStep();
  }
  bool waitEnabled(VoBase* node, float seconds = 4.f) {
    return game.stepUntil([&] { return node->isEnabled(); }, seconds);
  }
  Vec2 glow() { return world(scene->getGlow()); }
  bool onionBoardArrived(float seconds) {
    VoLayer* board = scene->getOnionBoard();
    return game.stepUntil([&] { return board->getPosition().distance(board->getSavedPosition()) < 1.f; }, seconds);
  }

  // ----- shakers -----
  VoLayer* shaker(const char* name) { return dynamic_cast<VoLayer*>(game.findNode(name, scene->getSeasoningBoard())); }
  engine::Node* collision(VoLayer* layer) {
    return game.findNode("collision_pos", layer->getChildByName(layer->getName() == "layer_salt" ? "bottle_salt"
                                                                                                 : "bottle_pepper"));
  }
  // Takes the shaker, lifts it on a first move and waits for it to settle in the hand.
  void takeShaker(VoLayer* layer) {
    finger = world(layer) + Vec2(40.f, 70.f);
    game.touchBegin(0, finger);
    game.step();
    finger += Vec2(-30.f, 0.f);
    game.touchMove(0, finger);
    game.stepSeconds(0.3f);
  }
  // Moves the finger so that the shaker's test point comes to the point (judged on the next move,
  // where the shaker stood before it), and moves once more by `then`.
  void shakeAt(VoLayer* layer, const Vec2& point, const Vec2& then = Vec2(0.f, 0.f)) {
    const Vec2 reach = world(collision(layer)) - world(layer);
    finger = point - reach;
    game.touchMove(0, finger);
    game.step();
    finger += then;
    game.touchMove(0, finger);
    game.step();
  }
  void letGo() {
    game.touchEnd(0, finger);
    game.step();
  }
  float amount() { return scene->getSeasoning().getProgress(); }
  bool nextShown() { return scene->nextButton && scene->nextButton->isVisible(); }
  void pressNext() {
    ASSERT_TRUE(game.stepUntil([&] { return scene->nextButton->isEnabled(); }, 3.f));
    game.tapAt(GameHarness::worldPoint(scene->nextButton));
    game.step();
  }
  P009_02* toSeasoning() {
    if (!enter()) return nullptr;
    advanceTo(Stage::Seasoning);
    return waitEnabled(scene->getSeasoningBoard()) ? scene : nullptr;
  }

  // ----- pots -----
  VoSkeletonAnimation* skeletonOf(int pot) {
    return dynamic_cast<VoSkeletonAnimation*>(scene->getPot(pot)->getChildByName("ani_ware"));
  }
  Vec2 testPoint(int pot) {
    VoSkeletonAnimation* skeleton = skeletonOf(pot);
    return skeleton->convertToWorldSpace(skeleton->getChildByName("touch")->getPosition());
  }
  void takePot(int pot) {
    finger = GameHarness::worldPoint(skeletonOf(pot));
    game.touchBegin(0, finger);
    game.step();
    finger += Vec2(-20.f, 0.f);
    game.touchMove(0, finger);
    game.stepSeconds(0.2f);
  }
  // Moves the held pot so that its test point comes `by` from the soup face's middle; a move is
  // judged where the pot stood before it, so the finger moves there twice.
  void potTo(int pot, const Vec2& by) {
    finger += world(scene->getSoupFace()) + by - testPoint(pot);
    game.touchMove(0, finger);
    game.step();
    game.touchMove(0, finger);
    game.step();
  }
  P009_02* toPots() {
    if (!enter()) return nullptr;
    advanceTo(Stage::Pot);
    return waitEnabled(scene->getPotBoard()) ? scene : nullptr;
  }

  // ----- the spoon -----
  Vec2 aroundSoup(float degrees, float radius = 150.f) {
    const float r = degrees * 3.14159265f / 180.f;
    return world(scene->getSoupFace()) + Vec2(radius * std::cos(r), radius * std::sin(r));
  }

  GameHarness game;
  ScopedSceneRegistration thirdStep{GAME_P009_03, &StandInScene<GAME_P009_03>::create,
                                    &StandInScene<GAME_P009_03>::preload};
  P009_02* scene = nullptr;
  Vec2 finger;
};

TEST_F(P009_02Test, EachCallOfTheControllerDoesOneLineOfItsTable) {
  ASSERT_NE(enter(), nullptr);
  EXPECT_EQ(scene->getStage(), Stage::Oil) << "the entrance did the first line";
  EXPECT_TRUE(game.findNode("wok_layer")->isVisible());
  EXPECT_TRUE(scene->isUpdating());

  // The onion board waits 1.5 s, slides in, and only then takes touches.
  const float parkedY = scene->getOnionBoard()->getPositionY();
  scene->nextStep();
  EXPECT_EQ(scene->getStage(), Stage::Onion);
  game.stepSeconds(1.4f);
  EXPECT_FLOAT_EQ(scene->getOnionBoard()->getPositionY(), parkedY);
  EXPECT_TRUE(onionBoardArrived(2.f));
  EXPECT_TRUE(scene->getOnionBoard()->isEnabled());

  scene->nextStep();
  EXPECT_EQ(scene->getStage(), Stage::Frying);
  EXPECT_TRUE(scene->isTimingArmed());

  const int before = GameSaveData::getInstance()->getScore();
  scene->nextStep();
  EXPECT_EQ(scene->getStage(), Stage::Seasoning);
  EXPECT_EQ(GameSaveData::getInstance()->getScore() - before, 100) << "the frying is graded";
  ASSERT_TRUE(waitEnabled(scene->getSeasoningBoard()));
  EXPECT_TRUE(scene->getBar()->isVisible());

  scene->nextStep();
  EXPECT_EQ(scene->getStage(), Stage::Pot);
  EXPECT_FALSE(scene->isUpdating()) << "the physics stops when the seasoning board leaves";
  EXPECT_FALSE(scene->getSeasoningBoard()->isEnabled());
  ASSERT_TRUE(waitEnabled(scene->getPotBoard()));

  scene->nextStep();
  EXPECT_EQ(scene->getStage(), Stage::Stirring);
  EXPECT_TRUE(scene->isTimingArmed());
  EXPECT_TRUE(scene->getSpoon()->isVisible());
  EXPECT_TRUE(waitEnabled(scene->getSpoon(), 1.f));

  game.clearAsked();
  scene->nextStep();
  EXPECT_EQ(scene->getStage(), Stage::Done) << "the grading runs on into the end at once";
  EXPECT_EQ(GameSaveData::getInstance()->getScore() - before, 200);
  EXPECT_FALSE(scene->sceneJson->isEnabled());
  const int64_t end = game.now();
  scene->nextStep();
  EXPECT_EQ(scene->getStage(), Stage::Done);
  ASSERT_NE(game.waitForScene(GAME_P009_03, 10.f), nullptr);
  ASSERT_EQ(game.scenesAsked().size(), 1u);
  EXPECT_NEAR(static_cast<double>(game.scenesAsked().back().atMilliseconds - end), 3000.0, 50.0);
}

TEST_F(P009_02Test, TheOnionFallsApartOnlyWhenTheFingerLetsGoWithinTheWok) {
  ASSERT_NE(enter(), nullptr);
  advanceTo(Stage::Onion);
  ASSERT_TRUE(onionBoardArrived(3.f));
  VoLayer* onion = scene->getOnion();
  const Vec2 home = onion->getPosition();

  // Out of the circle by ten points the onion flies back to its board, whatever its picture covers.
  finger = GameHarness::worldPoint(onion);
  game.touchBegin(0, finger);
  game.step();
  game.touchMove(0, finger + Vec2(10.f, 10.f));
  game.step();
  game.touchMove(0, glow() + Vec2(0.f, -200.f));
  game.step();
  game.touchEnd(0, glow() + Vec2(0.f, -200.f));
  game.stepSeconds(0.3f);
  EXPECT_EQ(scene->getStage(), Stage::Onion);
  EXPECT_LT(onion->getPosition().distance(home), 1.f);
  EXPECT_TRUE(onion->isVisible());
  EXPECT_TRUE(onion->isEnabled());

  game.clearAsked();
  game.touchBegin(0, GameHarness::worldPoint(onion));
  game.step();
  game.touchMove(0, GameHarness::worldPoint(onion) + Vec2(10.f, 10.f));
  game.step();
  game.touchMove(0, glow() + Vec2(0.f, -180.f));
  game.step();
  game.touchEnd(0, glow() + Vec2(0.f, -180.f));
  game.step();
  EXPECT_EQ(scene->getStage(), Stage::Frying);
  int pieces = 0;
  for (engine::Node* child : scene->getOnionPieces()->getChildren()) {
    if (child->getTag() != P009_02::kOnionPieceTag) continue;
    ++pieces;
    auto* body = static_cast<b2Body*>(child->getUserData());
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetFixtureList()->GetFilterData().categoryBits, WokWorld::kPieceFilter);
    EXPECT_NE(dynamic_cast<VoBase*>(child)->getUserRef(), nullptr) << "its cooked look waits on it";
  }
  EXPECT_EQ(pieces, P009_02::kOnionPieces);
  int drops = 0;
  for (const auto& asked : game.soundsAsked()) drops += asked.key == "P008:sfx_05";
  EXPECT_EQ(drops, 2) << "once on the release and once after the pieces";
  EXPECT_FALSE(scene->getOnionBoard()->isEnabled());
  // The pieces stay in the ring's walls.
  game.stepSeconds(2.f);
  for (engine::Node* child : scene->getOnionPieces()->getChildren()) {
    if (child->getTag() == P009_02::kOnionPieceTag) {
      EXPECT_LT(world(child).distance(glow()), 195.f);
    }
  }
}

TEST_F(P009_02Test, AShakeCountsPastTheTimeAndDistanceGatesOnlyWhenItStartsACloud) {
  ASSERT_NE(toSeasoning(), nullptr);
  EXPECT_FLOAT_EQ(amount(), 0.f);
  VoLayer* pepper = shaker("layer_pepper");
  takeShaker(pepper);

  // Outside the wok nothing pours.
  shakeAt(pepper, glow() + Vec2(0.f, 200.f), Vec2(30.f, 0.f));
  EXPECT_FLOAT_EQ(amount(), 0.f);

  game.clearAsked();
  shakeAt(pepper, glow() + Vec2(-50.f, 0.f), Vec2(30.f, 0.f));
  EXPECT_FLOAT_EQ(amount(), 25.f);
  EXPECT_TRUE(game.wasSoundAsked("Common:salt"));
  auto* clone = dynamic_cast<engine::Node*>(pepper->getUserRef());
  ASSERT_NE(clone, nullptr);
  engine::Node* cloudPlace = game.findNode("particle_pos", clone);
  ASSERT_NE(cloudPlace, nullptr);
  EXPECT_NE(cloudPlace->getChildByName("pepper"), nullptr);
  const int64_t firstTime = scene->getSeasoning().getLastTime();

  // Within 100 ms nothing counts and nothing is renewed.
  shakeAt(pepper, glow() + Vec2(50.f, 0.f), Vec2(30.f, 0.f));
  EXPECT_EQ(scene->getSeasoning().getLastTime(), firstTime);

  // Late enough while the cloud lives: no count, but the gates are renewed.
  game.stepSeconds(0.12f);
  ASSERT_NE(cloudPlace->getChildByName("pepper"), nullptr) << "the cloud still lives";
  const Vec2 stillThere = world(collision(pepper));
  shakeAt(pepper, stillThere, Vec2(30.f, 0.f));
  EXPECT_FLOAT_EQ(amount(), 25.f);
  EXPECT_GT(scene->getSeasoning().getLastTime(), firstTime);
  EXPECT_LT(scene->getSeasoning().getLastPoint().distance(stillThere), 1.f);

  // Back to where it was noted (too soon to count), then held still while the cloud ends: moves
  // of less than 10 points from the last shake add nothing.
  finger += Vec2(-30.f, 0.f);
  game.touchMove(0, finger);
  game.step();
  game.stepSeconds(0.8f);
  ASSERT_EQ(cloudPlace->getChildByName("pepper"), nullptr);
  const Vec2 last = scene->getSeasoning().getLastPoint();
  for (int k = 0; k < 3; ++k) {
    finger += Vec2(3.f, 0.f);
    game.touchMove(0, finger);
    game.step();
  }
  EXPECT_FLOAT_EQ(amount(), 25.f);
  shakeAt(pepper, last + Vec2(0.f, -40.f), Vec2(30.f, 0.f));
  EXPECT_FLOAT_EQ(amount(), 50.f);
  letGo();

  // The salt adds to the same amount; at 100 the next button comes, and past it no cap.
  game.stepSeconds(0.5f);
  VoLayer* salt = shaker("layer_salt");
  takeShaker(salt);
  for (int k = 0; k < 3; ++k) {
    shakeAt(salt, glow() + Vec2(-60.f + 60.f * static_cast<float>(k), 20.f), Vec2(30.f, 0.f));
    game.stepSeconds(0.8f);
  }
  EXPECT_FLOAT_EQ(amount(), 125.f);
  EXPECT_TRUE(nextShown());
  letGo();
  game.stepSeconds(5.f);
  // Full, the board's finger hint no longer comes back.
  if (VoSprite* hint = scene->fingerTip) {
    EXPECT_EQ(hint->getActionByTag(GameUtils::kFingerTipTag), nullptr);
    EXPECT_EQ(hint->getActionByTag(GameUtils::kFingerTipDelayTag), nullptr);
  }
}

TEST_F(P009_02Test, ThePressEndsTheSeasoningAndShakesDuringTheBoardsExitAskForNothing) {
  ASSERT_NE(toSeasoning(), nullptr);
  VoLayer* salt = shaker("layer_salt");
  takeShaker(salt);
  for (int k = 0; k < 4; ++k) {
    shakeAt(salt, glow() + Vec2(-90.f + 60.f * static_cast<float>(k), 0.f), Vec2(30.f, 0.f));
    game.stepSeconds(0.8f);
  }
  ASSERT_FLOAT_EQ(amount(), 100.f);
  ASSERT_TRUE(nextShown());
  // The shaker is still in hand when the button is pressed (by another finger on a phone; the
  // framework here lets one finger hold a node at a time, so the press runs the button's handler).
  ASSERT_TRUE(game.stepUntil([&] { return scene->nextButton->isEnabled(); }, 3.f));
  scene->onNextButtonClick();
  game.step();
  EXPECT_EQ(scene->getStage(), Stage::Pot);
  for (int k = 0; k < 3; ++k) {
    shakeAt(salt, glow() + Vec2(60.f * static_cast<float>(k), -60.f), Vec2(30.f, 0.f));
    game.stepSeconds(0.8f);
  }
  EXPECT_FLOAT_EQ(amount(), 100.f) << "the stage is closed";
  letGo();
  game.stepSeconds(0.5f);
  EXPECT_FALSE(nextShown());
  // A press now, had the button come back, would start no spoon without a pot.
  scene->onNextButtonClick();
  EXPECT_EQ(scene->getStage(), Stage::Pot);
  EXPECT_TRUE(waitEnabled(scene->getPotBoard()));
}

TEST_F(P009_02Test, APotTakenAwayDuringItsTipCancelsItsPourAndTheFirstPourDecidesTheSoup) {
  ASSERT_NE(toPots(), nullptr);
  GameSaveData::getInstance()->setP009FoodKind1(3);
  takePot(1);
  potTo(1, Vec2(0.f, 100.f));
  ASSERT_TRUE(scene->isPotOverWok(1));
  EXPECT_STREQ(skeletonOf(1)->getAnimationName(0), "aniUse");
  game.stepSeconds(0.3f);
  // The test point decides: away by 250 points it leaves, whatever the finger.
  potTo(1, Vec2(0.f, 250.f));
  EXPECT_FALSE(scene->isPotOverWok(1));
  EXPECT_STREQ(skeletonOf(1)->getAnimationName(0), "aniUseback");
  EXPECT_FLOAT_EQ(skeletonOf(1)->getTimeScale(), 5.f);
  game.stepSeconds(1.f);
  EXPECT_FALSE(scene->isPotStarted());
  EXPECT_EQ(GameSaveData::getInstance()->getP009FoodKind1(), 3);
  EXPECT_TRUE(scene->getPotBoard()->isVisible());

  // Held over the wok through the tip, it pours: the soup is pot 2's.
  potTo(1, Vec2(30.f, 0.f));
  game.stepSeconds(0.6f);
  EXPECT_TRUE(scene->isPotStarted());
  EXPECT_EQ(GameSaveData::getInstance()->getP009FoodKind1(), 1);
  EXPECT_STREQ(scene->getSoupFace()->getSpriteFileName(), "game/p009_soup/face/plateface02.png");
  EXPECT_STREQ(scene->getPotFace()->getSpriteFileName(), "game/p009_soup/face/wareface02.png");

  // Taken out of the circle it pauses the settling; let go elsewhere it stays where it is.
  potTo(1, Vec2(0.f, 300.f));
  const float opacity = scene->getSoupFace()->getOpacity();
  game.stepSeconds(0.5f);
  EXPECT_FLOAT_EQ(scene->getSoupFace()->getOpacity(), opacity);
  letGo();
  game.stepSeconds(0.3f);
  const Vec2 parked = world(scene->getPot(1));
  EXPECT_NEAR(scene->getPot(1)->getScale(), 0.9f, 1e-3f);
  EXPECT_TRUE(scene->getPot(1)->isEnabled());

  // Brought back and let go over the wok, it pours on by itself.
  game.touchBegin(0, GameHarness::worldPoint(skeletonOf(1)));
  finger = GameHarness::worldPoint(skeletonOf(1));
  game.step();
  potTo(1, Vec2(0.f, 50.f));
  potTo(1, Vec2(0.f, 40.f));
  EXPECT_NE(world(scene->getPot(1)), parked);
  letGo();
  ASSERT_TRUE(game.stepUntil([&] { return scene->isPotDone(); }, 5.f));
  EXPECT_EQ(scene->getStage(), Stage::Stirring);
  EXPECT_EQ(GameSaveData::getInstance()->getP009FoodKind1(), 1);
}

TEST_F(P009_02Test, ASecondPotBroughtAndTakenWhileTheFirstPoursNeitherCancelsNorStallsIt) {
  ASSERT_NE(toPots(), nullptr);
  // The first pot is let go over the wok; its pour starts when its tip has played.
  takePot(0);
  potTo(0, Vec2(0.f, 60.f));
  potTo(0, Vec2(0.f, 50.f));
  letGo();
  ASSERT_TRUE(scene->isPotOverWok(0));
  // The second is brought over and taken away again before the first has started.
  takePot(2);
  potTo(2, Vec2(-40.f, 0.f));
  ASSERT_TRUE(scene->isPotOverWok(2));
  potTo(2, Vec2(-300.f, 0.f));
  EXPECT_FALSE(scene->isPotOverWok(2));
  ASSERT_TRUE(game.stepUntil([&] { return scene->isPotStarted(); }, 1.f)) << "the first pot's own start stands";
  EXPECT_EQ(GameSaveData::getInstance()->getP009FoodKind1(), 0);

  // Brought over while the first pours, then away: the soup stays the first pot's and settles on.
  potTo(2, Vec2(-40.f, 0.f));
  game.stepSeconds(0.6f);
  EXPECT_EQ(GameSaveData::getInstance()->getP009FoodKind1(), 0);
  EXPECT_STREQ(scene->getSoupFace()->getSpriteFileName(), "game/p009_soup/face/plateface01.png");
  potTo(2, Vec2(-300.f, 0.f));
  letGo();
  ASSERT_TRUE(game.stepUntil([&] { return scene->isPotDone(); }, 3.f));
  EXPECT_EQ(GameSaveData::getInstance()->getP009FoodKind1(), 0);
  EXPECT_EQ(scene->getStage(), Stage::Stirring);
}

TEST_F(P009_02Test, StirringBackAndForthAcrossTheSeamSumsTheTurnsAndEndsAt1800Degrees) {
  ASSERT_NE(enter(), nullptr);
  advanceTo(Stage::Stirring);
  VoSprite* spoon = scene->getSpoon();
  ASSERT_TRUE(waitEnabled(spoon, 1.f));
  EXPECT_TRUE(scene->isTimingArmed());
  const int before = GameSaveData::getInstance()->getScore();

  // Taken and held a while: the clock starts at the first move only.
  game.touchBegin(0, GameHarness::worldPoint(spoon));
  game.stepSeconds(1.f);
  EXPECT_TRUE(scene->isTimingArmed());
  game.touchMove(0, aroundSoup(350.f));
  game.step();
  const int64_t started = scene->getStartTime();
  EXPECT_FALSE(scene->isTimingArmed());
  const float firstTurn = scene->getStirredAngle();
  const float faceTurn = scene->getSoupFace()->getRotation();

  // Counter-clockwise across the seam (350 to 10 degrees) is 20 degrees the short way, negative.
  game.touchMove(0, aroundSoup(10.f));
  game.step();
  EXPECT_NEAR(scene->getStirredAngle() - firstTurn, 20.f, 0.01f);
  EXPECT_NEAR(scene->getSoupFace()->getRotation() - faceTurn, -20.f, 0.01f);
  game.touchMove(0, aroundSoup(350.f));
  game.step();
  EXPECT_NEAR(scene->getStirredAngle() - firstTurn, 40.f, 0.01f);
  EXPECT_NEAR(scene->getSoupFace()->getRotation() - faceTurn, 0.f, 0.01f);
  const int share = SoupRules::stirShareOf(scene->getStirredAngle());
  EXPECT_EQ(scene->getSoupFace()->getOpacity(), 255 - share);
  EXPECT_EQ(scene->getPotFace()->getOpacity(), share);

  // Let go and taken again: the clock runs on.
  game.touchEnd(0, aroundSoup(350.f));
  game.step();
  game.touchBegin(0, GameHarness::worldPoint(spoon));
  game.step();
  bool right = true;
  for (int k = 0; k < 200 && scene->getStage() == Stage::Stirring; ++k) {
    game.touchMove(0, aroundSoup(right ? 10.f : 350.f));
    game.step();
    right = !right;
  }
  EXPECT_EQ(scene->getStartTime(), started);
  EXPECT_EQ(scene->getStage(), Stage::Done);
  EXPECT_FALSE(spoon->isTouching());
  EXPECT_EQ(scene->getSoupFace()->getOpacity(), 0);
  EXPECT_EQ(scene->getPotFace()->getOpacity(), 255);
  EXPECT_NEAR(scene->getStirredAngle(), 1800.f, 20.f);
  // The fry's perfect 100 (no strokes, no time) and the stirring's, within 3 s of its first move.
  EXPECT_EQ(GameSaveData::getInstance()->getScore() - before, 100);
  ASSERT_NE(game.waitForScene(GAME_P009_03, 10.f), nullptr);
}

}  // namespace

namespace {

class P009_02PlayTest : public ::testing::Test {
 public:
  GameHarness game;
  ScopedSceneRegistration thirdStep{GAME_P009_03, &StandInScene<GAME_P009_03>::create,
                                    &StandInScene<GAME_P009_03>::preload};
  SoupFingers fingers{game};
};

TEST_F(P009_02PlayTest, TheWholeStepFromTheBurnerToTheSpoonGradesTheFryingAndTheStirring) {
  auto* scene = fingers.waitForBurner(dynamic_cast<P009_02*>(game.enterScene(GAME_P009_02)));
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->getStage(), Stage::Oil);
  GameSaveData::getInstance()->setScore(0);
  fingers.burnerAndOil(scene);
  EXPECT_EQ(scene->getStage(), Stage::Onion) << "the pour moves on at once";
  fingers.dropOnion(scene, world(scene->getGlow()) + Vec2(100.f, 0.f));
  ASSERT_EQ(scene->getStage(), Stage::Frying);
  ASSERT_TRUE(fingers.fry(scene));
  EXPECT_EQ(scene->getWok().getStrokeCount(), 11);
  EXPECT_EQ(GameSaveData::getInstance()->getScore(), 100) << "eleven quick strokes";
  EXPECT_FALSE(scene->getWok().getSpatula()->isEnabled());
  fingers.seasonAndGoOn(scene);
  EXPECT_FALSE(scene->isUpdating());
  fingers.pourPot(scene, 3);
  EXPECT_EQ(GameSaveData::getInstance()->getP009FoodKind1(), 3);
  // A slow stir: 45 moves of 40 degrees, eight frames each.
  fingers.stir(scene, 8);
  EXPECT_EQ(GameSaveData::getInstance()->getScore(), 160) << "the stirring took more than 5 s";
  ASSERT_NE(game.waitForScene(GAME_P009_03, 10.f), nullptr);
}

}  // namespace
