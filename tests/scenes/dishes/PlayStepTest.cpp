/*
 * Puts a bare step through the game's scene switch and checks how it handles its document, its
 * node lookups, and the tools and list items that get picked up. The tests on tools and items hang
 * their own nodes under sceneJson and call the step's methods directly, with no touch involved. A
 * picked-up node is tied to its dragged clone by its user reference, which must be null again once
 * the clone is gone. Flights need frames, so the game is stepped before their end state is read.
 */
#include "scenes/dishes/PlayStep.h"

#include <gtest/gtest.h>

#include <string>

#include "StepFrame.h"
#include "document/VoLayerJson.h"
#include "engine/base/RefPtr.h"
#include "framework/VoSprite.h"
#include "framework/VoVScrollLayer.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

using test_support::LogCapture;

namespace {

using FrameStep = step_frame::FrameStep<PlayStep>;

class PlayStepTest : public step_frame::StepFrameTest<PlayStep> {};

TEST_F(PlayStepTest, AStepReachedThroughTheSwitchIsBuiltFromItsRegistrationAndSetUpOnce) {
  FrameStep* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  EXPECT_NE(scene->sceneJson, nullptr);
  EXPECT_EQ(FrameStep::setUps, 1);
  // A second load of the document neither adds it again nor sets the step up again.
  scene->initSceneJson(FrameStep::document.c_str());
  EXPECT_EQ(FrameStep::setUps, 1);
}

TEST_F(PlayStepTest, AStepWithoutItsDocumentIsNotBuiltAndTheSwitchShowsItsStandIn) {
  LogCapture log;
  // The path has to be changed before the scene is entered, since the step needs its document
  // while it is being built.
  FrameStep::document = "game/json/no_such_step.json";
  engine::Node* root = game.enterScene(GAME_P001);
  // The cast gives null for a scene of another type as well as for no scene at all, so this check
  // says only that the step itself is not there.
  EXPECT_EQ(dynamic_cast<FrameStep*>(root), nullptr);
  EXPECT_EQ(FrameStep::setUps, 0);
  EXPECT_GE(log.count("no_such_step.json"), 1);
}

TEST_F(PlayStepTest, AMissingNodeIsLoggedByNameAndGivesNull) {
  FrameStep* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  // Capturing starts once the step is in, so whatever its entry logs stays out of the two exact
  // counts below.
  LogCapture log;
  EXPECT_EQ(scene->findSprite("no_such_leaf"), nullptr);
  EXPECT_EQ(scene->findChild(nullptr, "no_such_child"), nullptr);
  EXPECT_EQ(log.count("\"no_such_leaf\""), 1);
  EXPECT_EQ(log.count("\"no_such_child\""), 1);
}

TEST_F(PlayStepTest, ABoardToolFlownBackLeavesNoCloneAndIsOnAgainAtItsSavedPlace) {
  FrameStep* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  VoSprite* tool = VoSprite::create();
  ASSERT_NE(tool, nullptr);
  scene->sceneJson->addChild(tool);
  tool->setPosition(300.f, 200.f);
  tool->setSavedPosition({300.f, 200.f});
  // Counted with the tool already added, so one more means the clone, and the same number again
  // means the clone has been removed.
  const size_t children = scene->sceneJson->getChildrenCount();

  PlayStep::holdBoardTool(tool);
  EXPECT_FALSE(tool->isEnabled());
  scene->pickUpBoardTool(tool, 1.2f);
  engine::Node* clone = static_cast<engine::Node*>(tool->getUserRef());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->getParent(), scene->sceneJson);
  EXPECT_EQ(clone->getLocalZOrder(), PlayStep::kDraggedToolZOrder);
  EXPECT_FALSE(tool->isVisible());
  // Later moves take no second clone.
  scene->pickUpBoardTool(tool, 1.2f);
  EXPECT_EQ(scene->sceneJson->getChildrenCount(), children + 1);

  // Moved well away from the saved place, so that ending at 300, 200 shows a real return. The 1 s
  // stepped afterwards outlasts the 0.2 s flight.
  tool->setPosition(900.f, 500.f);
  scene->flyBoardToolBack(tool, 0.2f);
  game.stepSeconds(1.f);
  EXPECT_EQ(scene->sceneJson->getChildrenCount(), children);
  EXPECT_EQ(tool->getUserRef(), nullptr);
  EXPECT_TRUE(tool->isVisible());
  EXPECT_TRUE(tool->isEnabled());
  EXPECT_FLOAT_EQ(tool->getPositionX(), 300.f);
  EXPECT_FLOAT_EQ(tool->getPositionY(), 200.f);
}

TEST_F(PlayStepTest, AListItemOutPausesItsListUntilItIsBackAndLeavesNoClone) {
  FrameStep* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  VoScrollLayer* list = VoVScrollLayer::create();
  VoSprite* item = VoSprite::create();
  ASSERT_NE(list, nullptr);
  list->addChild(item);
  scene->sceneJson->addChild(list);
  engine::Node* bowl = engine::Node::create();
  scene->sceneJson->addChild(bowl);

  VoBase* clone = scene->takeListItem(item, list, bowl, 959);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->nodeInstance()->getParent(), bowl);
  EXPECT_EQ(clone->nodeInstance()->getLocalZOrder(), 959);
  EXPECT_TRUE(list->isScrollPaused());
  EXPECT_FALSE(item->isVisible());
  // A second take while it is out makes no second clone.
  EXPECT_EQ(scene->takeListItem(item, list, bowl, 959), nullptr);
  EXPECT_EQ(bowl->getChildrenCount(), 1u);

  // A finished stage keeps its list still.
  scene->releaseListItem(item, list, false);
  EXPECT_EQ(bowl->getChildrenCount(), 0u);
  EXPECT_EQ(item->getUserRef(), nullptr);
  EXPECT_TRUE(item->isVisible());
  EXPECT_TRUE(list->isScrollPaused());

  // A released item can be taken again, and a null parent is accepted too. This time the list is
  // to scroll again, and 0.2 s of frames pass before that is checked, so it need not happen within
  // the call.
  ASSERT_NE(scene->takeListItem(item, list, nullptr, 1), nullptr);
  scene->releaseListItem(item, list, true);
  game.stepSeconds(0.2f);
  EXPECT_FALSE(list->isScrollPaused());
}

TEST_F(PlayStepTest, AToolStillOutWhenTheStepIsLeftIsLetGoWithItsClone) {
  FrameStep* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  // The test keeps its own counted pointer because the tool is read after the scene that held it
  // has been left.
  engine::RefPtr<VoSprite> tool(VoSprite::create());
  scene->sceneJson->addChild(tool.get());
  scene->pickUpBoardTool(tool.get(), 1.2f);
  ASSERT_NE(tool->getUserRef(), nullptr);
  ASSERT_NE(game.enterScene(GAME_P021), nullptr);
  EXPECT_EQ(tool->getUserRef(), nullptr);
  EXPECT_EQ(tool->getReferenceCount(), 1u);
}

}  // namespace
