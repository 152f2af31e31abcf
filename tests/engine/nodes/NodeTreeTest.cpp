/*
 * Checks how a tree of nodes sorts, draws, transforms, enters, leaves and cleans up its members.
 * The fixture's harness plays frames by hand: harness.step(n) is where scene switches, scheduled
 * callbacks, actions and the draining of the autorelease pool take place, so each expectation
 * depends on the steps before it. Recorder nodes append their calls to the shared g_log, which
 * tests compare as one whole sequence. Nodes come from create() without a reference the test owns,
 * so a test retains a node that must outlive a drain or a removal while no parent holds it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/Scheduler.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/testing/TestHarness.h"

using namespace engine;

namespace {

// Shared by the Recorders of a test, in call order. The fixture clears it on both sides of a test,
// because nodes from one test must not leave entries for the next.
std::vector<std::string> g_log;

// A node that writes its life-cycle and draw calls to the log.
class Recorder : public Node {
 public:
  // The returned pointer carries no reference for the caller: unless a parent or a retain() holds
  // the node, it dies when the pool drains.
  static Recorder* create(const std::string& name) {
    auto* node = createAutoreleased<Recorder>();
    node->setName(name);
    return node;
  }
  // The entry is written before the base call, which passes the event on to the children. That is
  // why a parent's line precedes its children's in the expected logs; logging afterwards would
  // reverse them.
  void onEnter() override {
    g_log.push_back(getName() + ".enter");
    Node::onEnter();
  }
  void onEnterTransitionDidFinish() override {
    g_log.push_back(getName() + ".enterDone");
    Node::onEnterTransitionDidFinish();
  }
  void onExitTransitionDidStart() override {
    g_log.push_back(getName() + ".exitStart");
    Node::onExitTransitionDidStart();
  }
  void onExit() override {
    g_log.push_back(getName() + ".exit");
    Node::onExit();
  }
  void cleanup() override {
    g_log.push_back(getName() + ".cleanup");
    Node::cleanup();
  }
  // Logs the bare name, so a draw can be told from the suffixed life-cycle entries. The renderer
  // is not touched, which lets tests visit with a null one.
  void draw(Renderer*, const Mat4&, uint32_t) override { g_log.push_back(getName()); }
};

// Reads the children in their stored order, so call sortAllChildren() first when z orders have
// changed.
std::vector<std::string> childNames(const Node* node) {
  std::vector<std::string> names;
  for (const Node* child : node->getChildren()) names.push_back(child->getName());
  return names;
}

class NodeTreeTest : public ::testing::Test {
 protected:
  // The harness member is built before SetUp and destroyed after TearDown, so this clear also
  // drops anything logged while an earlier harness was shutting down.
  void SetUp() override { g_log.clear(); }
  void TearDown() override { g_log.clear(); }
  TestHarness harness;
};

TEST_F(NodeTreeTest, EqualZOrdersKeepTheOrderOfArrival) {
  Node* parent = Node::create();
  for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
    Node* child = Node::create();
    child->setName(name);
    parent->addChild(child, 0);
  }
  parent->addChild(Node::create(), -1, "neg");
  parent->addChild(Node::create(), 1, "pos");
  // The sort must be stable: the six children at z 0 keep the order a to f, between neg at -1 and
  // pos at 1.
  parent->sortAllChildren();
  EXPECT_EQ(childNames(parent), (std::vector<std::string>{"neg", "a", "b", "c", "d", "e", "f", "pos"}));

  // Reordering to the same z again moves the child behind its equals: it arrives anew.
  parent->reorderChild(parent->getChildByName("a"), 0);
  // A changed z also counts as a new arrival, so pos lands behind neg, which was at -1 already.
  parent->getChildByName("pos")->setLocalZOrder(-1);
  parent->sortAllChildren();
  EXPECT_EQ(childNames(parent), (std::vector<std::string>{"neg", "pos", "b", "c", "d", "e", "f", "a"}));

  // setLocalZOrder to the current value changes nothing.
  parent->getChildByName("b")->setLocalZOrder(0);
  parent->sortAllChildren();
  // Index 2 follows neg and pos. Had the call counted as an arrival, b would now stand behind a
  // and c would be here.
  EXPECT_EQ(parent->getChildren()[2]->getName(), "b");
}

TEST_F(NodeTreeTest, VisitDrawsNegativeChildrenFirstAndSkipsInvisibleBranches) {
  Recorder* root = Recorder::create("root");
  root->addChild(Recorder::create("front"), 2);
  root->addChild(Recorder::create("back"), -2);
  root->addChild(Recorder::create("middle"), 0);
  Recorder* hidden = Recorder::create("hidden");
  hidden->addChild(Recorder::create("hiddenChild"));
  // Only the parent is hidden. hiddenChild stays visible itself, so its absence from the log shows
  // that the whole branch is skipped.
  hidden->setVisible(false);
  root->addChild(hidden, 1);
  // A negative z is relative to the direct parent: backChild at -1 is drawn before back, and back
  // at -2 before root.
  root->getChildByName("back")->addChild(Recorder::create("backChild"), -1);

  // Without the hidden branch at z 1, the order is backChild, back, root, then middle at 0 and
  // front at 2.
  root->visit(nullptr, Mat4::IDENTITY, 0);
  EXPECT_EQ(g_log, (std::vector<std::string>{"backChild", "back", "root", "middle", "front"}));
}

TEST_F(NodeTreeTest, VisitComposesTheModelViewFromTheParent) {
  Node* root = Node::create();
  root->setPosition(100, 0);
  Node* child = Node::create();
  child->setPosition(0, 50);
  child->setScale(2.f);
  root->addChild(child);
  root->visit(nullptr, Mat4::createTranslation(1, 2, 0), 0);
  // Traced from the inside out: (1, 1) scaled by 2 is (2, 2), the child's position makes it (2,
  // 52), the root's (102, 52), and the matrix given to visit (103, 54).
  const Vec2 origin = child->getModelViewTransform().transformPoint(Vec2(1, 1));
  EXPECT_NEAR(origin.x, 103.f, 1e-4f);
  EXPECT_NEAR(origin.y, 54.f, 1e-4f);
  // A later move of the parent reaches the child at the next visit.
  root->setPosition(0, 0);
  // The model view is brought up to date by visiting, so the test must visit again before reading
  // it. With both x positions at 0 and an identity matrix, the child's origin maps to x 0.
  root->visit(nullptr, Mat4::IDENTITY, 0);
  EXPECT_NEAR(child->getModelViewTransform().transformPoint(Vec2(0, 0)).x, 0.f, 1e-4f);
}

TEST_F(NodeTreeTest, ChildrenByTagAndNameAndRemoval) {
  Node* parent = Node::create();
  Node* tagged = Node::create();
  // The third argument is the z order and the fourth the tag; a string in fourth place sets the
  // name instead.
  parent->addChild(tagged, 3, 42);
  parent->addChild(Node::create(), 0, "named");
  EXPECT_EQ(parent->getChildByTag(42), tagged);
  EXPECT_EQ(tagged->getLocalZOrder(), 3);
  EXPECT_EQ(tagged->getParent(), parent);
  EXPECT_NE(parent->getChildByName("named"), nullptr);
  EXPECT_EQ(parent->getChildByName("missing"), nullptr);

  // A node with a parent is refused by another parent.
  Node* other = Node::create();
  other->addChild(tagged);
  EXPECT_EQ(other->getChildrenCount(), 0u);
  EXPECT_EQ(tagged->getParent(), parent);

  // Removal gives up the parent's reference, but no frame has been stepped, so the pool still
  // keeps tagged alive for the checks below.
  parent->removeChildByTag(42);
  EXPECT_EQ(parent->getChildByTag(42), nullptr);
  EXPECT_EQ(tagged->getParent(), nullptr);
  parent->removeChildByName("named");
  EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(NodeTreeTest, ParentHoldsAReferenceToEachChild) {
  Node* parent = Node::create();
  // Without this reference the drain in step(1) would destroy the parent, and its hold on the
  // child would go with it.
  parent->retain();
  Node* child = Node::create();
  child->retain();
  // The count is now 3: the pool's, ours and the parent's. The drain takes it to 2 and removeChild
  // to 1.
  parent->addChild(child);
  harness.step(1);  // drains the pool: the parent's reference is now the only one besides ours
  EXPECT_EQ(child->getReferenceCount(), 2u);
  parent->removeChild(child);
  EXPECT_EQ(child->getReferenceCount(), 1u);
  child->release();
  parent->release();
}

TEST_F(NodeTreeTest, CascadeOpacityReachesChildrenOnlyThroughCascadingParents) {
  Node* parent = Node::create();
  Node* child = Node::create();
  Node* grandChild = Node::create();
  parent->addChild(child);
  child->addChild(grandChild);

  // The flag sits on the node that passes its opacity down, not on the one receiving it. A child's
  // own opacity stays 255 while its displayed value becomes 128.
  parent->setCascadeOpacityEnabled(true);
  parent->setOpacity(128);
  EXPECT_EQ(parent->getDisplayedOpacity(), 128);
  EXPECT_EQ(child->getOpacity(), 255);
  EXPECT_EQ(child->getDisplayedOpacity(), 128);
  EXPECT_EQ(grandChild->getDisplayedOpacity(), 255);  // the child does not cascade

  child->setCascadeOpacityEnabled(true);
  child->setOpacity(128);
  // Displayed opacity is the product over 255: 128 * 128 / 255 is 64.25, stored as 64. The
  // grandchild's own 255 leaves that 64 unchanged.
  EXPECT_EQ(child->getDisplayedOpacity(), 64);
  EXPECT_EQ(grandChild->getDisplayedOpacity(), 64);

  // A child added later takes the parent's displayed opacity at once.
  Node* late = Node::create();
  late->setOpacity(200);
  parent->addChild(late);
  // 200 * 128 / 255 is about 100.4, stored as 100.
  EXPECT_EQ(late->getDisplayedOpacity(), 100);

  // Switching the cascade off gives the direct children their own opacity back. The child still
  // cascades, so the grandchild follows it to 128 instead of returning to 255.
  parent->setCascadeOpacityEnabled(false);
  EXPECT_EQ(child->getDisplayedOpacity(), 128);
  EXPECT_EQ(grandChild->getDisplayedOpacity(), 128);
  EXPECT_EQ(late->getDisplayedOpacity(), 200);
}

TEST_F(NodeTreeTest, CascadeColorMultipliesDisplayedColours) {
  Node* parent = Node::create();
  Node* child = Node::create();
  parent->addChild(child);
  parent->setCascadeColorEnabled(true);
  parent->setColor(Color3B(255, 0, 128));
  child->setColor(Color3B(128, 255, 255));
  // Each channel is multiplied on its own and divided by 255: 255 * 128 gives 128, 0 * 255 gives 0
  // and 128 * 255 gives 128. The child's own colour is kept apart, so it can be restored once the
  // cascade ends.
  EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 0, 128));
  EXPECT_EQ(child->getColor(), Color3B(128, 255, 255));
  parent->setCascadeColorEnabled(false);
  EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 255, 255));
}

TEST_F(NodeTreeTest, EnterAndExitReachTheWholeTree) {
  Scene* scene = Scene::create();
  Recorder* a = Recorder::create("a");
  a->addChild(Recorder::create("b"));
  scene->addChild(a);
  Director::getInstance()->runWithScene(scene);
  EXPECT_TRUE(g_log.empty());  // the switch waits for the frame
  harness.step(1);
  // One frame performs the switch and then draws. Each phase covers the whole tree before the next
  // starts, and the two bare names at the end are the draw calls.
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.enter", "b.enter", "a.enterDone", "b.enterDone", "a",
                                             "b"}));
  EXPECT_TRUE(a->isRunning());
  EXPECT_TRUE(a->getChildByName("b")->isRunning());
  EXPECT_EQ(a->getScene(), scene);

  // A child added to a running node enters at once, with the finished transition too.
  g_log.clear();
  a->addChild(Recorder::create("c"));
  EXPECT_EQ(g_log, (std::vector<std::string>{"c.enter", "c.enterDone"}));

  g_log.clear();
  // The pool was drained by the step above, so the scene holds the last reference to a; without
  // this retain the node would be gone before isRunning() is read.
  a->retain();
  a->removeFromParentAndCleanup(true);
  // Leaving also goes phase by phase: all nodes start their exit, then all exit, then all are
  // cleaned up, parents first in each phase.
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.exitStart", "b.exitStart", "c.exitStart", "a.exit",
                                             "b.exit", "c.exit", "a.cleanup", "b.cleanup",
                                             "c.cleanup"}));
  EXPECT_FALSE(a->isRunning());
  a->release();
}

TEST_F(NodeTreeTest, CleanupDropsActionsCallbacksAndListenersOfTheSubtree) {
  Scene* scene = Scene::create();
  Node* parent = Node::create();
  Node* child = Node::create();
  parent->addChild(child);
  scene->addChild(parent);
  Director::getInstance()->runWithScene(scene);
  harness.step(1);

  int ticks = 0;
  int heard = 0;
  child->schedule([&](float) { ++ticks; }, "tick");
  // Ten seconds is long enough for the action to be still running after the two frames below, so
  // its disappearance can be put down to the cleanup.
  child->runAction(RotateBy::create(10.f, 360.f));
  auto* listener = EventListenerCustom::create("poke", [&](EventCustom*) { ++heard; });
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, child);
  harness.step(2);
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("poke");
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(child->getNumberOfRunningActions(), 1u);

  // Keeps the subtree alive between its removal and its return to the scene.
  parent->retain();
  parent->removeFromParentAndCleanup(true);
  EXPECT_FALSE(child->isScheduled("tick"));
  EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
  // Adding the subtree again would resume anything merely paused. Counters still at 2 and 1 after
  // two more frames and another dispatch show that everything was dropped.
  scene->addChild(parent);  // back in the running scene, but the callbacks are gone
  parent->release();
  harness.step(2);
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("poke");
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(heard, 1);
}

TEST_F(NodeTreeTest, RemovalWithoutCleanupPausesAndReaddingResumes) {
  Scene* scene = Scene::create();
  Node* node = Node::create();
  scene->addChild(node);
  Director::getInstance()->runWithScene(scene);
  harness.step(1);

  int ticks = 0;
  node->schedule([&](float) { ++ticks; }, "tick");
  node->runAction(MoveBy::create(1.f, Vec2(60, 0)));
  harness.step(3);
  EXPECT_EQ(ticks, 3);
  // Taken in mid-move: the action must not have finished yet, or the last expectation could not
  // see it go on.
  const float x = node->getPositionX();

  node->retain();
  // Passing false keeps the timer and the action but pauses them: ticks stays at 3 and x stands
  // still, while the key remains scheduled.
  node->removeFromParentAndCleanup(false);
  harness.step(3);
  EXPECT_EQ(ticks, 3);
  EXPECT_FLOAT_EQ(node->getPositionX(), x);
  EXPECT_TRUE(node->isScheduled("tick"));

  scene->addChild(node);
  node->release();
  harness.step(3);
  // Three ticks before the removal and three after the return; the three frames outside the tree
  // are not made up for.
  EXPECT_EQ(ticks, 6);
  EXPECT_GT(node->getPositionX(), x);
}

TEST_F(NodeTreeTest, CallbacksScheduledBeforeEnteringWaitForTheEntry) {
  Node* node = Node::create();
  // The node has no parent during the next two frames, so the pool would destroy it without this
  // reference.
  node->retain();
  int ticks = 0;
  node->schedule([&](float) { ++ticks; }, "tick");
  harness.step(2);
  EXPECT_EQ(ticks, 0);
  Scene* scene = Scene::create();
  scene->addChild(node);
  node->release();
  Director::getInstance()->runWithScene(scene);
  harness.step(2);
  // Both frames count, so the switch and the node's entry come before the callbacks of the same
  // frame.
  EXPECT_EQ(ticks, 2);
}

TEST_F(NodeTreeTest, ExplicitPauseHoldsCallbacksScheduledWhilePaused) {
  Scene* scene = Scene::create();
  Node* node = Node::create();
  scene->addChild(node);
  Director::getInstance()->runWithScene(scene);
  harness.step(1);
  node->pause();
  int ticks = 0;
  // A callback added to a paused node starts out paused too, although the node is in the running
  // scene.
  node->schedule([&](float) { ++ticks; }, "tick");
  harness.step(2);
  EXPECT_EQ(ticks, 0);
  node->resume();
  harness.step(2);
  EXPECT_EQ(ticks, 2);
}

TEST_F(NodeTreeTest, ANodeDestroyedWhileScheduledLeavesNothingBehind) {
  int ticks = 0;
  {
    Node* node = Node::create();
    // The pool alone keeps the node alive once this block ends. As it never enters a scene, its
    // callback stays paused until then.
    node->schedule([&](float) { ++ticks; }, 0.f, "tick");
  }
  harness.step(3);  // the pool drains after the first frame and the node dies unscheduled
  EXPECT_EQ(ticks, 0);
  EXPECT_FALSE(Director::getInstance()->getScheduler()->isScheduled("tick", nullptr));
}

// Removes itself from the tree (and so dies) in its own per-frame update.
class SelfRemover : public Node {
 public:
  static SelfRemover* create() { return createAutoreleased<SelfRemover>(); }
  ~SelfRemover() override { ++destroyed; }
  // Counts before removing itself, since the removal may destroy the node; no member is touched
  // afterwards.
  void update(float) override {
    ++updates;
    removeFromParent();
  }
  // Static, because the test reads the counts after the node is gone.
  static inline int destroyed = 0;
  static inline int updates = 0;
};

TEST_F(NodeTreeTest, NodesMayDestroyThemselvesFromTheirOwnCallbacks) {
  Scene* scene = Scene::create();
  Director::getInstance()->runWithScene(scene);
  harness.step(1);
  // The counts outlive a single run of the test, so they start from zero here.
  SelfRemover::destroyed = SelfRemover::updates = 0;
  SelfRemover* updater = SelfRemover::create();
  updater->scheduleUpdate();
  scene->addChild(updater);
  Node* timed = Node::create();
  int timedRuns = 0;
  timed->schedule([&, timed](float) {
    ++timedRuns;
    timed->removeFromParent();
  }, "bye");
  scene->addChild(timed);
  // The first frame runs both callbacks. The other two would expose a second run, and give the
  // pool time to drop its reference to the updater.
  harness.step(3);
  EXPECT_EQ(SelfRemover::updates, 1);
  EXPECT_EQ(SelfRemover::destroyed, 1);
  EXPECT_EQ(timedRuns, 1);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace
