#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Log.h"
#include "engine/testing/TestHarness.h"
#include "shell/GameManager.h"

namespace {

int destroyedNodes = 0;

// A node that counts its destruction, so a test sees exactly when the last reference went.
class TrackedNode : public engine::Node {
 public:
  static TrackedNode* create() { return engine::createAutoreleased<TrackedNode>(); }
  ~TrackedNode() override { ++destroyedNodes; }
};

// Collects the lines of the carrier's release log.
class ReleaseLog {
 public:
  ReleaseLog() {
    engine::setLogToStderr(false);
    engine::setLogSink([this](const engine::LogLine& line) {
      if (line.text.find("releaseReplace") == std::string::npos) return;
      std::lock_guard<std::mutex> lock(mutex_);
      lines_.push_back(line.text);
    });
  }
  ~ReleaseLog() {
    engine::setLogSink(nullptr);
    engine::setLogToStderr(true);
  }
  std::vector<std::string> lines() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

class CarriedNodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameManager::destroy();
    destroyedNodes = 0;
  }
  void TearDown() override {
    carrier()->releaseReplace();
    GameManager::destroy();
  }
  GameManager* carrier() { return GameManager::getInstance(); }
  // A node held only by the caller, as a scene's child is held only by its parent.
  static TrackedNode* ownedNode() {
    TrackedNode* node = new TrackedNode();
    node->init();
    return node;
  }
};

}  // namespace

TEST_F(CarriedNodeTest, ANewCarrierHoldsNothing) {
  EXPECT_EQ(carrier()->getReplaceNode(), nullptr);
  EXPECT_TRUE(carrier()->getReplaceNodeNames().empty());
  EXPECT_TRUE(carrier()->getReplaceNodeOpacitys().empty());
}

TEST_F(CarriedNodeTest, CarryingAnotherNodeReleasesTheFirstAndRetainsTheSecond) {
  TrackedNode* a = ownedNode();
  TrackedNode* b = ownedNode();
  carrier()->setReplaceNode(a, 20160718);
  EXPECT_EQ(a->getReferenceCount(), 2u);
  EXPECT_EQ(a->getTag(), 20160718);
  carrier()->setReplaceNode(b, 20160901);
  EXPECT_EQ(a->getReferenceCount(), 1u);
  EXPECT_EQ(b->getReferenceCount(), 2u);
  EXPECT_EQ(b->getTag(), 20160901);
  EXPECT_EQ(carrier()->getReplaceNode(), b);
  EXPECT_EQ(b->getReferenceCount(), 2u);  // handing it out takes no reference
  carrier()->setReplaceNode(nullptr, 7);
  EXPECT_EQ(carrier()->getReplaceNode(), nullptr);
  EXPECT_EQ(b->getReferenceCount(), 1u);
  EXPECT_EQ(b->getTag(), 20160901);
  a->release();
  b->release();
  EXPECT_EQ(destroyedNodes, 2);
}

// A step may hand over again the node it already handed over, after its own scene let go of it.
TEST_F(CarriedNodeTest, CarryingTheSameNodeAgainKeepsItAlive) {
  TrackedNode* node = ownedNode();
  carrier()->setReplaceNode(node, 1);
  node->release();  // only the carrier holds it now
  carrier()->setReplaceNode(node, 2);
  EXPECT_EQ(destroyedNodes, 0);
  ASSERT_EQ(carrier()->getReplaceNode(), node);
  EXPECT_EQ(node->getReferenceCount(), 1u);
  EXPECT_EQ(node->getTag(), 2);
  carrier()->releaseReplace();
  EXPECT_EQ(destroyedNodes, 1);
}

TEST_F(CarriedNodeTest, ReleasingLogsTheCountBeforeTheReleaseAndEmptiesEverything) {
  ReleaseLog log;
  carrier()->releaseReplace();
  EXPECT_TRUE(log.lines().empty());  // nothing carried: nothing to say

  TrackedNode* node = ownedNode();
  carrier()->setReplaceNode(node, 3);
  carrier()->setReplaceNodeOpacitys({0.5f});
  carrier()->releaseReplace();
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0], "!!!!!!!!!!!!!!!!!!!GameSaveData::releaseReplace count = 2");
  EXPECT_EQ(node->getReferenceCount(), 1u);
  EXPECT_EQ(carrier()->getReplaceNode(), nullptr);
  EXPECT_TRUE(carrier()->getReplaceNodeOpacitys().empty());
  node->release();
}

TEST_F(CarriedNodeTest, NamesGoFirstBecauseSettingThemDropsTheOpacities) {
  const std::vector<std::string> names{"game/p003_cod/fish01.png", "game/p003_cod/fish02.png"};
  const std::vector<float> opacities{255.f, 120.f};
  carrier()->setReplaceNodeNames(names);
  carrier()->setReplaceNodeOpacitys(opacities);
  EXPECT_EQ(carrier()->getReplaceNodeNames(), names);
  EXPECT_EQ(carrier()->getReplaceNodeOpacitys(), opacities);
  // Reading leaves them in the carrier.
  EXPECT_EQ(carrier()->getReplaceNodeNames(), names);

  carrier()->releaseReplace();
  carrier()->setReplaceNodeOpacitys(opacities);
  carrier()->setReplaceNodeNames(names);
  EXPECT_EQ(carrier()->getReplaceNodeNames(), names);
  EXPECT_TRUE(carrier()->getReplaceNodeOpacitys().empty());
}

TEST_F(CarriedNodeTest, SettingNamesDropsTheCarriedNodeAndANodeDropsTheNames) {
  TrackedNode* node = ownedNode();
  carrier()->setReplaceNode(node, 5);
  carrier()->setReplaceNodeNames({"a.png"});
  EXPECT_EQ(carrier()->getReplaceNode(), nullptr);
  EXPECT_EQ(node->getReferenceCount(), 1u);
  carrier()->setReplaceNode(node, 6);
  EXPECT_TRUE(carrier()->getReplaceNodeNames().empty());
  carrier()->releaseReplace();
  node->release();
}

// The giving step's scene dies at the switch; the prepared node outlives it in the carrier until
// the receiving step has taken it over.
TEST_F(CarriedNodeTest, ACarriedNodeOutlivesItsSceneUntilReleased) {
  engine::TestHarness harness;
  engine::Director* director = engine::Director::getInstance();

  engine::Scene* giving = engine::Scene::create();
  TrackedNode* steak = TrackedNode::create();
  giving->addChild(steak);
  TrackedNode* leftBehind = TrackedNode::create();
  giving->addChild(leftBehind);
  director->runWithScene(giving);
  harness.step(2);

  carrier()->setReplaceNode(steak, 20160718);
  director->replaceScene(engine::Scene::create());
  harness.step(3);
  ASSERT_NE(harness.runningScene(), giving);
  EXPECT_EQ(destroyedNodes, 1);  // the scene and its other child are gone
  ASSERT_EQ(carrier()->getReplaceNode(), steak);
  EXPECT_EQ(steak->getParent(), nullptr);
  EXPECT_EQ(steak->getReferenceCount(), 1u);
  EXPECT_EQ(steak->getTag(), 20160718);

  // The receiving step builds its own copy and lets the carrier drop the original.
  TrackedNode* copy = TrackedNode::create();
  harness.runningScene()->addChild(copy);
  carrier()->releaseReplace();
  EXPECT_EQ(destroyedNodes, 2);
  EXPECT_EQ(carrier()->getReplaceNode(), nullptr);
  harness.step(2);
  EXPECT_EQ(destroyedNodes, 2);
}
