/*
 * Checks ScrollBase on its own, first with no callbacks set and then as a bounded stack of placed
 * sprites. The sprites are children of the harness's running scene, so a sprite's parent tells
 * whether taking it off the stack also took it out of the scene. The last test joins both halves:
 * a cancel click either pops that stack or goes to the callback.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/nodes/Scene.h"
#include "framework/VoSprite.h"
#include "gameplay/ScrollBase.h"
#include "support/GameHarness.h"

namespace {

// The base on its own, as the panel and the items carry it.
struct Base : ScrollBase {};

class ScrollBaseTest : public ::testing::Test {
 protected:
  // Sprites placed in the scene, held by the test.
  std::vector<engine::RefPtr<VoSprite>> place(int n) {
    // The RefPtrs keep a sprite alive after the scene lets go of it, so a test can still read its
    // parent and visibility.
    std::vector<engine::RefPtr<VoSprite>> out;
    for (int i = 0; i < n; ++i) {
      out.emplace_back(VoSprite::create());
      game.runningScene()->addChild(out.back());
    }
    return out;
  }

  // Declared before the base so that it is destroyed after it: the base, with whatever is left on
  // its stack, goes while the harness still exists.
  test_support::GameHarness game;
  Base base;
};

TEST_F(ScrollBaseTest, EventsWithoutCallbacksAnswerTheirDefaults) {
  EXPECT_TRUE(base.doEventScrollItemTouchBegin(nullptr, nullptr));
  EXPECT_TRUE(base.doEventScrollItemTouchMove(nullptr, nullptr));
  EXPECT_EQ(base.doEventScrollDragOutInitNode(nullptr, nullptr), nullptr);
  base.doEventScrollItemTouchEnd(nullptr, nullptr);
  base.doEventScrollItemSelect(nullptr, nullptr);
  base.doEventScrollItemDragOut(nullptr, nullptr);
  base.doEventScrollItemClick(nullptr, nullptr);
  base.doEventClickCancelItem(nullptr, nullptr);
  base.doEventScrollLayerShowEnd(nullptr, nullptr);
  base.doEventScrollDragOutFailed(nullptr, nullptr);
  base._doDragOutFromScrollLayer(nullptr);
  EXPECT_EQ(base.getSelectIndex(), -1);
  EXPECT_EQ(base.getStackMaxNum(), 100);
  EXPECT_EQ(base.getDealCancelIndex(), 0);
  EXPECT_EQ(base.getItemChildCount(), 0);
  EXPECT_EQ(base.getItemFromIndex(0), nullptr);

  // A callback's answer replaces the default, and an empty callback brings the default true back.
  base.setScrollItemTouchBeginCallBack([](engine::Node*, VoTouchEvent*) { return false; });
  EXPECT_FALSE(base.doEventScrollItemTouchBegin(nullptr, nullptr));
  base.setScrollItemTouchBeginCallBack({});
  EXPECT_TRUE(base.doEventScrollItemTouchBegin(nullptr, nullptr));
}

TEST_F(ScrollBaseTest, TheStackHoldsUpToItsLimitLastInFirstOut) {
  auto sprites = place(3);
  // With a limit of 2 the third sprite is refused, not swapped in: the count stays 2 and the
  // second sprite stays on top.
  base.setStackMaxNum(2);
  EXPECT_FALSE(base.addNodeIntoStack(nullptr));
  EXPECT_TRUE(base.addNodeIntoStack(sprites[0]));
  EXPECT_TRUE(base.addNodeIntoStack(sprites[1]));
  EXPECT_FALSE(base.addNodeIntoStack(sprites[2]));
  EXPECT_EQ(base.getPutIntoStackNodeNumber(), 2);
  EXPECT_EQ(base.getStackTopSprite(), sprites[1].get());

  // True also hides the sprite and takes it out of the scene; false only forgets the entry and
  // leaves the sprite where it was placed.
  base.deleteNodeFromStackTop(true);
  EXPECT_EQ(sprites[1]->getParent(), nullptr);
  EXPECT_FALSE(sprites[1]->isVisible());
  EXPECT_EQ(base.getStackTopSprite(), sprites[0].get());
  base.deleteNodeFromStackTop(false);
  EXPECT_EQ(sprites[0]->getParent(), game.runningScene());
  EXPECT_EQ(base.getStackTopSprite(), nullptr);
  base.deleteNodeFromStackTop(true);  // empty: nothing
  // This sprite was refused above, so even with true it must stay in the scene.
  base.deleteNodeFromInStack(sprites[2], true);
  EXPECT_EQ(sprites[2]->getParent(), game.runningScene());
}

TEST_F(ScrollBaseTest, TakingOutAnInnerSpriteKeepsTheOthersInOrder) {
  auto sprites = place(4);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(base.addNodeIntoStack(sprites[i]));
  // The stack goes from 0, 1, 2 to 1, 2, so the top is still 2 and popping it uncovers 1.
  base.deleteNodeFromInStack(sprites[0], true);
  EXPECT_EQ(sprites[0]->getParent(), nullptr);
  EXPECT_EQ(base.getPutIntoStackNodeNumber(), 2);
  EXPECT_EQ(base.getStackTopSprite(), sprites[2].get());
  base.deleteNodeFromStackTop(false);
  EXPECT_EQ(base.getStackTopSprite(), sprites[1].get());
  // A sprite that is not on the stack leaves it as it is.
  base.deleteNodeFromInStack(sprites[3], false);
  EXPECT_EQ(base.getPutIntoStackNodeNumber(), 1);

  // Cleaning empties the stack without touching the scene, so the remaining sprite keeps its
  // parent.
  base.cleanWholeNodeFromStack();
  EXPECT_EQ(base.getPutIntoStackNodeNumber(), 0);
  EXPECT_EQ(sprites[1]->getParent(), game.runningScene());
}

TEST_F(ScrollBaseTest, APlacedSpriteTheSceneDroppedIsStillSafeToTakeBack) {
  {
    // The block ends before the pop, so by then neither the scene nor the test holds the sprite.
    auto sprites = place(1);
    ASSERT_TRUE(base.addNodeIntoStack(sprites[0]));
    sprites[0]->removeFromParent();
  }
  game.step();
  base.deleteNodeFromStackTop(true);
  EXPECT_EQ(base.getPutIntoStackNodeNumber(), 0);
}

TEST_F(ScrollBaseTest, ACancelClickTakesBackTheTopOrAsksTheScene) {
  auto sprites = place(1);
  int asked = 0;
  base.setClickCancelItemCallBack([&](engine::Node*, VoTouchEvent*) { ++asked; });
  ASSERT_TRUE(base.addNodeIntoStack(sprites[0]));
  // Dealing with a cancel is on by default: the top sprite is taken back and the callback is not
  // asked.
  base.doEventClickCancelItem(nullptr, nullptr);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(sprites[0]->getParent(), nullptr);
  base.setAutoDealCancel(false);
  base.doEventClickCancelItem(nullptr, nullptr);
  EXPECT_EQ(asked, 1);
}

}  // namespace
