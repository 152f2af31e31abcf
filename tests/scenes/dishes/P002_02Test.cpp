#include "scenes/dishes/P002_02.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "document/VoLayerJson.h"
#include "engine/base/RefPtr.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/ProgressPointer.h"
#include "shell/GameManager.h"
#include "shell/GameSaveData.h"
#include "support/GameHarness.h"

using test_support::GameHarness;
using test_support::ScopedSceneRegistration;

namespace {

// The frying step playing through the real switch, with the sauce step standing in after it.
class P002_02Test : public ::testing::Test {
 public:
  // Enters the step for a steak kind and waits until its stove can be switched on.
  P002_02* enterStep(int kind = 0) {
    GameSaveData::getInstance()->setP002FoodKind1(kind);
    auto* scene = dynamic_cast<P002_02*>(game.enterScene(GAME_P002_02));
    if (!scene) return nullptr;
    offButton = dynamic_cast<VoSprite*>(game.findNode("button_off"));
    onButton = dynamic_cast<VoSprite*>(game.findNode("button_on"));
    if (!offButton || !onButton || !game.stepUntil([&] { return offButton->isEnabled(); }, 5.f)) return nullptr;
    return scene;
  }

  // Switches the stove on and waits for the turner to arrive.
  void switchOn(P002_02* scene) {
    game.tapAt(GameHarness::worldPoint(offButton));
    game.stepUntil([&] { return scene->getTurner()->getNumberOfRunningActions() == 0 ||
                                !scene->getTurner()->isEnabled(); }, 2.f);
    game.stepSeconds(0.6f);
  }

  // A finger picks the turner up where it rests.
  void grabTurner(P002_02* scene) {
    game.touchBegin(0, GameHarness::worldPoint(scene->getTurner()));
    game.step();
  }

  // The blade is judged where the turner stood before each move, so the finger comes to rest
  // at the point with a second, still move.
  void rubTo(const engine::Vec2& point) {
    game.touchMove(0, point);
    game.step();
    game.touchMove(0, point);
    game.step();
  }

  void release(const engine::Vec2& point) {
    game.touchEnd(0, point);
    game.step();
  }

  engine::Vec2 steakPoint(P002_02* scene, const engine::Vec2& offset = engine::Vec2::ZERO) {
    return GameHarness::worldPoint(scene->getSteak()) + offset;
  }

  // Holds the turner still on the steak until the pointer has run that far, then lets go.
  void fryUntil(P002_02* scene, float percent) {
    grabTurner(scene);
    rubTo(steakPoint(scene));
    ASSERT_TRUE(scene->getPointer()->isUpdating());
    ASSERT_TRUE(game.stepUntil([&] { return scene->getPointer()->getCurPercent() >= percent; }, 25.f));
    release(steakPoint(scene));
  }

  GameHarness game;
  // Reset to hand over to the real sauce step.
  std::optional<ScopedSceneRegistration> sauceStep{std::in_place, GAME_P002_03,
                                                   &test_support::StandInScene<GAME_P002_03>::create,
                                                   &test_support::StandInScene<GAME_P002_03>::preload};
  VoSprite* offButton = nullptr;
  VoSprite* onButton = nullptr;
};

TEST_F(P002_02Test, TheStoveSwitchedOffInTheFirstAreaIsPerfectAndTheBrowningGoesOnToTheSauceStep) {
  P002_02* scene = enterStep(1);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->getCarriedSeasoning(), nullptr);
  EXPECT_NE(game.findNode("steak02"), nullptr);
  EXPECT_TRUE(game.findNode("steak02")->isVisible());
  EXPECT_FALSE(game.findNode("steak01")->isVisible());
  EXPECT_FALSE(onButton->isVisible());

  game.clearAsked();
  switchOn(scene);
  EXPECT_TRUE(game.wasSoundAsked("Common:switch"));
  EXPECT_TRUE(game.wasSoundAsked("P008:sfx_04"));
  EXPECT_TRUE(onButton->isVisible());
  EXPECT_FALSE(onButton->isEnabled()) << "the stove goes off only once the steak is done enough";
  game.tapAt(GameHarness::worldPoint(onButton));
  EXPECT_FALSE(scene->isCompleted());

  fryUntil(scene, 55.f);
  EXPECT_TRUE(game.wasSoundAsked("Common:grab_item"));
  EXPECT_TRUE(game.wasSoundAsked("P002:005"));
  EXPECT_FALSE(scene->getPointer()->isUpdating()) << "letting go of the turner stops the pointer";
  EXPECT_TRUE(scene->getPointer()->isInGreatArea());
  EXPECT_TRUE(onButton->isEnabled());

  GameSaveData* save = GameSaveData::getInstance();
  const int before = save->getScore();
  game.clearAsked();
  // The stove goes off as the finger comes down on the button, in the frame after this.
  const int64_t pressedAt = game.now();
  game.tapAt(GameHarness::worldPoint(onButton));
  EXPECT_TRUE(scene->isCompleted());
  EXPECT_EQ(save->getScore(), before + 100);
  EXPECT_TRUE(game.wasSoundAsked("Common:button"));
  EXPECT_FLOAT_EQ(save->getP002FoodOpacity1(), 255.f);
  EXPECT_FLOAT_EQ(save->getP002FoodOpacity2(), 0.f) << "the second overlay browns only in the second area";
  EXPECT_FALSE(scene->sceneJson->isEnabled());

  // A back press during the hand-over does nothing; the sauce step follows 3 s after the end.
  game.stepSeconds(1.f);
  game.pressBack();
  game.stepSeconds(0.5f);
  EXPECT_EQ(game.lastSceneAsked(), GAME_NONE);
  ASSERT_TRUE(game.stepUntil([&] { return game.lastSceneAsked() != GAME_NONE; }, 5.f));
  ASSERT_EQ(game.scenesAsked().size(), 1u);
  EXPECT_EQ(game.scenesAsked()[0].number, GAME_P002_03);
  EXPECT_GE(game.scenesAsked()[0].atMilliseconds - pressedAt, 3000);
  EXPECT_LE(game.scenesAsked()[0].atMilliseconds - pressedAt, 3100);
  EXPECT_EQ(save->getScore(), before + 100) << "the step adds its points once";
}

TEST_F(P002_02Test, WhereThePointerStandsDecidesTheGradeAndWhatIsStored) {
  struct Case {
    const char* name;
    float fryPercent;  // where the pointer is let go; 0: held on to the end
    int points;
    float minSecondOpacity;
    float maxSecondOpacity;
  };
  for (const Case& c : std::vector<Case>{{"first area", 60.f, 100, 0.f, 0.f},
                                         {"second area", 85.f, 80, 153.f, 255.f},
                                         {"end", 0.f, 60, 240.f, 255.f}}) {
    SCOPED_TRACE(c.name);
    P002_02* scene = enterStep(0);
    ASSERT_NE(scene, nullptr);
    switchOn(scene);
    GameSaveData* save = GameSaveData::getInstance();
    const int before = save->getScore();
    if (c.fryPercent > 0.f) {
      fryUntil(scene, c.fryPercent);
      ASSERT_FALSE(scene->isCompleted());
      game.tapAt(GameHarness::worldPoint(onButton));
    } else {
      // Held on to the end: reaching it ends the drag and the step by itself.
      grabTurner(scene);
      rubTo(steakPoint(scene));
      ASSERT_TRUE(game.stepUntil([&] { return scene->isCompleted(); }, 25.f));
      game.step(2);
      EXPECT_FALSE(scene->getTurner()->isTouching()) << "the drag in progress ended with the step";
      EXPECT_EQ(scene->getTurner()->getUserData(), nullptr);
      // The finger that lifts later changes nothing.
      release(steakPoint(scene));
    }
    ASSERT_TRUE(scene->isCompleted());
    EXPECT_EQ(save->getScore(), before + c.points);
    EXPECT_FLOAT_EQ(save->getP002FoodOpacity1(), 255.f);
    EXPECT_GE(save->getP002FoodOpacity2(), c.minSecondOpacity);
    EXPECT_LE(save->getP002FoodOpacity2(), c.maxSecondOpacity);
    game.stepSeconds(1.f);
    EXPECT_FALSE(scene->getTurner()->isEnabled()) << "nothing takes a touch once the step is over";
    ASSERT_NE(game.waitForScene(GAME_P002_03, 10.f), nullptr);
    EXPECT_EQ(save->getScore(), before + c.points);
  }
}

TEST_F(P002_02Test, ARubRunsThePointerOnlyPastItsGateAndLeavingTheSteakMakesTheNextRubAFirstOne) {
  P002_02* scene = enterStep(2);
  ASSERT_NE(scene, nullptr);
  switchOn(scene);
  ProgressPointer* pointer = scene->getPointer();
  const engine::Vec2 off = steakPoint(scene, {0.f, 250.f});

  grabTurner(scene);
  // The very first touch of the steak runs the pointer at once.
  rubTo(steakPoint(scene));
  EXPECT_TRUE(pointer->isUpdating());
  // Off the steak it stops.
  rubTo(off);
  EXPECT_FALSE(pointer->isUpdating());

  // Back on: a first rub, but neither 50 points away nor a second after the last advance.
  rubTo(steakPoint(scene, {30.f, 0.f}));
  EXPECT_FALSE(pointer->isUpdating());
  // Half a second on and 60 points away would do for a first rub, but this one is a later one.
  game.stepSeconds(0.5f);
  rubTo(steakPoint(scene, {60.f, 0.f}));
  EXPECT_FALSE(pointer->isUpdating());
  // A later rub needs 100 points and a second.
  game.stepSeconds(0.5f);
  rubTo(steakPoint(scene, {110.f, 0.f}));
  EXPECT_TRUE(pointer->isUpdating());
  const float runningAt = pointer->getCurPercent();

  // Leaving and coming back: the next rub is a first one again (50 points and half a second).
  rubTo(off);
  EXPECT_FALSE(pointer->isUpdating());
  game.stepSeconds(0.5f);
  rubTo(steakPoint(scene, {10.f, 0.f}));
  EXPECT_TRUE(pointer->isUpdating());

  // Letting go stops it; only a new qualifying rub runs it again.
  release(steakPoint(scene, {10.f, 0.f}));
  EXPECT_FALSE(pointer->isUpdating());
  const float stoppedAt = pointer->getCurPercent();
  EXPECT_GT(stoppedAt, runningAt);
  game.stepSeconds(1.f);
  EXPECT_FLOAT_EQ(pointer->getCurPercent(), stoppedAt);
  grabTurner(scene);
  rubTo(steakPoint(scene, {10.f, 0.f}));
  EXPECT_TRUE(pointer->isUpdating()) << "a second after the last advance is enough for a first rub";
  release(steakPoint(scene));
}

TEST_F(P002_02Test, TheOverlaysBrownWithThePointerAndTheGravyStartsAtTenPercent) {
  P002_02* scene = enterStep(0);
  ASSERT_NE(scene, nullptr);
  engine::Node* first = game.findNode("pos_steak01_02");
  engine::Node* second = game.findNode("pos_steak01_03");
  engine::Node* gravy = game.findNode("pos_gravy01");
  ASSERT_TRUE(first && second && gravy);
  EXPECT_EQ(first->getOpacity(), 0);
  EXPECT_FLOAT_EQ(gravy->getScaleX(), 0.f);
  switchOn(scene);
  game.clearAsked();
  fryUntil(scene, 30.f);
  const float percent = scene->getPointer()->getCurPercent();
  game.stepSeconds(0.2f);
  EXPECT_NEAR(first->getOpacity(), percent * 255.f / 50.f, 3.f);
  EXPECT_EQ(second->getOpacity(), 0);
  EXPECT_GT(gravy->getScaleX(), 0.5f);
}

TEST_F(P002_02Test, TheCarriedSeasoningLayerIsClonedIntoTheSteakReleasedAndFadesWhenTheStoveIsOn) {
  // As the step before leaves it: the layer of meat pieces and seasoning marks under its tag.
  engine::RefPtr<VoLayer> seasoning(VoLayer::create());
  for (int i = 0; i < 3; ++i) {
    VoSprite* mark = VoSprite::create("game/common/arrowSmall.png", true);
    ASSERT_NE(mark, nullptr);
    mark->setPosition(20.f * i, 10.f);
    seasoning->addChild(mark);
  }
  GameManager::getInstance()->setReplaceNode(seasoning.get(), P002_02::kCarriedSeasoningTag);
  EXPECT_EQ(seasoning->getTag(), P002_02::kCarriedSeasoningTag);

  P002_02* scene = enterStep(1);
  ASSERT_NE(scene, nullptr);
  VoBase* clone = scene->getCarriedSeasoning();
  ASSERT_NE(clone, nullptr);
  engine::Node* cloneNode = clone->nodeInstance();
  EXPECT_NE(cloneNode, seasoning.get());
  EXPECT_EQ(cloneNode->getChildrenCount(), 3u);
  EXPECT_EQ(cloneNode->getPosition(), engine::Vec2::ZERO);
  ASSERT_NE(cloneNode->getParent(), nullptr);
  ASSERT_NE(cloneNode->getParent()->getParent(), nullptr);
  EXPECT_EQ(cloneNode->getParent()->getParent()->getParent(), game.findNode("steak02"))
      << "inside the clipping node beside the chosen steak";
  EXPECT_EQ(GameManager::getInstance()->getReplaceNode(), nullptr);
  EXPECT_EQ(seasoning->getReferenceCount(), 1u) << "the carried layer is let go of";

  switchOn(scene);
  game.stepSeconds(3.5f);
  EXPECT_EQ(cloneNode->getOpacity(), 0);
}

TEST_F(P002_02Test, TheSauceStepShowsTheSteakAsBrownAsTheStoveLeftIt) {
  sauceStep.reset();
  P002_02* scene = enterStep(2);
  ASSERT_NE(scene, nullptr);
  switchOn(scene);
  fryUntil(scene, 85.f);
  game.tapAt(GameHarness::worldPoint(onButton));
  ASSERT_TRUE(scene->isCompleted());
  const uint8_t browned = game.findNode("pos_steak03_03")->getOpacity();
  EXPECT_GE(browned, 153);
  ASSERT_NE(game.waitForScene(GAME_P002_03, 10.f), nullptr);
  EXPECT_TRUE(game.findNode("steak03")->isVisible());
  EXPECT_EQ(game.findNode("pos_steak03_01")->getOpacity(), 255);
  EXPECT_EQ(game.findNode("pos_steak03_02")->getOpacity(), browned);
}

TEST_F(P002_02Test, ACarriedNodeThatIsNoLayerIsNeitherClonedNorDropped) {
  engine::RefPtr<VoSprite> stray(VoSprite::create("game/common/arrowSmall.png", true));
  GameManager::getInstance()->setReplaceNode(stray.get(), P002_02::kCarriedSeasoningTag);
  P002_02* scene = enterStep(0);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->getCarriedSeasoning(), nullptr);
  EXPECT_EQ(GameManager::getInstance()->getReplaceNode(), stray.get());
  switchOn(scene);
  EXPECT_TRUE(scene->getTurner()->isVisible());
  GameManager::getInstance()->releaseReplace();
}

TEST_F(P002_02Test, AHandOverWhoseSceneIsGoneNeverAsksForTheNextStep) {
  P002_02* scene = enterStep(0);
  ASSERT_NE(scene, nullptr);
  switchOn(scene);
  fryUntil(scene, 52.f);
  game.tapAt(GameHarness::worldPoint(onButton));
  ASSERT_TRUE(scene->isCompleted());
  game.clearAsked();
  // The scene is left before its hand-over is due.
  ASSERT_NE(game.enterScene(GAME_P051), nullptr);
  game.stepSeconds(5.f);
  for (const auto& asked : game.scenesAsked()) EXPECT_NE(asked.number, GAME_P002_03);
}

}  // namespace
