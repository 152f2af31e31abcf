/*
 * Checks which listeners hear a touch as they are registered, reordered, paused, removed, cloned
 * or released, including from inside a running dispatch. The tests read the outcome from the
 * shared journal, and from isRegistered() and reference counts where lifetime matters. Siblings
 * with equal z are heard with the last added first, so many tests add "back" before "front" to let
 * the front callback act while the back listener is still waiting.
 */
#include "EventTestSupport.h"
#include "engine/platform/Log.h"

namespace events_test {
namespace {

// Makes a journaling listener that belongs to no node. Passing a null node matters: it leaves the
// listener unregistered, and one that is already registered would be refused a fixed priority.
EventListenerTouchOneByOne* fixedListener(EventsTest& t, const std::string& name, int priority) {
  EventListenerTouchOneByOne* listener = t.addTouchListener(nullptr, name);
  t.dispatcher->addEventListenerWithFixedPriority(listener, priority);
  return listener;
}

TEST_F(EventsTest, FixedNegativeBeforeNodesAndPositiveAfter) {
  Node* node = addNode(scene);
  fixedListener(*this, "plus3", 3);
  fixedListener(*this, "minus1", -1);
  addTouchListener(node, "node");
  fixedListener(*this, "plus1", 1);
  fixedListener(*this, "minus5", -5);
  // Has the same priority as "plus1" and is registered later, so it is heard after it. Node
  // listeners take their place between the negative and the positive priorities.
  fixedListener(*this, "plus1again", 1);
  down(0);
  EXPECT_EQ(journal, (Journal{"minus5:began0", "minus1:began0", "node:began0", "plus1:began0",
                              "plus1again:began0", "plus3:began0"}));
}

TEST_F(EventsTest, SetPriorityMovesAFixedListenerOnly) {
  Node* node = addNode(scene);
  auto* early = fixedListener(*this, "early", -1);
  auto* nodeListener = addTouchListener(node, "node");
  // Moving from -1 to 2 carries the listener from before the node to after it.
  dispatcher->setPriority(early, 2);
  dispatcher->setPriority(nodeListener, -10);  // ignored: a node's listener keeps the tree order
  down(0);
  EXPECT_EQ(journal, (Journal{"node:began0", "early:began0"}));
  EXPECT_EQ(early->getFixedPriority(), 2);
  EXPECT_EQ(nodeListener->getAssociatedNode(), node);
}

TEST_F(EventsTest, OnlyRunningUnpausedNodesHearButInvisibleOnesDo) {
  Node* hidden = addNode(scene);
  hidden->setVisible(false);
  Node* parent = addNode(scene);
  Node* pausedChild = addNode(parent);
  // Never added to a parent, so its listener is registered but must stay silent throughout.
  Node* detached = Node::create();
  Node* disabledNode = addNode(scene);
  addTouchListener(hidden, "hidden");
  addTouchListener(pausedChild, "pausedChild");
  addTouchListener(detached, "detached");
  addTouchListener(disabledNode, "disabled")->setEnabled(false);
  // The second argument extends the pause to descendants: the listener sits on pausedChild while
  // the pause is asked for on its parent.
  dispatcher->pauseEventListenersForTarget(parent, true);
  down(0);
  up(0);
  dispatcher->resumeEventListenersForTarget(parent, true);
  down(0);
  EXPECT_EQ(journal, (Journal{"hidden:began0", "pausedChild:began0", "hidden:began0"}));
}

TEST_F(EventsTest, NodePauseAndResumeSilenceItsListeners) {
  Node* node = addNode(scene);
  addTouchListener(node, "node");
  node->pause();
  down(0);
  // Ends the unheard touch so that the next down starts a new one, which again gets id 0.
  up(0);
  node->resume();
  down(0);
  EXPECT_EQ(journal, (Journal{"node:began0"}));
}

TEST_F(EventsTest, NodeOutOfTheSceneIsSilentUntilItComesBack) {
  Node* node = addNode(scene);
  // Keeps the node alive while it has no parent.
  node->retain();
  auto* listener = addTouchListener(node, "node");
  // Passing false skips the cleanup, so the listener stays registered and works again once the
  // node is back in the scene. With true it would be unregistered.
  node->removeFromParentAndCleanup(false);
  down(0);
  up(0);
  scene->addChild(node);
  down(0);
  EXPECT_EQ(journal, (Journal{"node:began0"}));
  EXPECT_TRUE(listener->isRegistered());
  node->release();
}

TEST_F(EventsTest, CleanupRemovesTheListenersOfTheWholeSubtree) {
  Node* parent = addNode(scene);
  Node* child = addNode(parent);
  auto* parentListener = addTouchListener(parent, "parent");
  auto* childListener = addTouchListener(child, "child");
  // The extra references let the test read both listeners after the dispatcher has dropped them.
  // Once the frame below has passed and the parent is removed, the count of 1 is this reference
  // alone.
  parentListener->retain();
  childListener->retain();
  step();  // the creation's autorelease is over
  parent->removeFromParentAndCleanup(true);
  EXPECT_FALSE(parentListener->isRegistered());
  EXPECT_FALSE(childListener->isRegistered());
  EXPECT_EQ(parentListener->getReferenceCount(), 1u);
  parentListener->release();
  childListener->release();
}

TEST_F(EventsTest, ListenerRemovedDuringDispatchIsNotCalledAndFreedAfterwards) {
  Node* back = addNode(scene);
  Node* front = addNode(scene);
  auto* victim = addTouchListener(back, "back");
  victim->retain();  // to watch it: the dispatcher's own reference is the second one
  auto* remover = addTouchListener(front, "front");
  step();  // the creation's autorelease is over
  unsigned int countDuring = 0;
  // The front node is heard first, so the victim is removed while it still waits for this same
  // touch. It must be skipped, yet its count stays at 2 until the dispatch is over and only then
  // falls to 1.
  remover->onTouchBegan = [&](Touch*, Event*) {
    journal.push_back("front:remove");
    dispatcher->removeEventListener(victim);
    countDuring = victim->getReferenceCount();
    return false;
  };
  down(0);
  EXPECT_EQ(journal, (Journal{"front:remove"}));
  EXPECT_EQ(countDuring, 2u);  // still held while the dispatch runs
  EXPECT_EQ(victim->getReferenceCount(), 1u);
  victim->release();
}

TEST_F(EventsTest, ListenerCanRemoveItselfAndItsNodeWhileCalled) {
  Node* back = addNode(scene);
  Node* front = addNode(scene);
  addTouchListener(back, "back");
  auto* self = addTouchListener(front, "front", true, false);
  self->onTouchBegan = [&](Touch*, Event*) {
    journal.push_back("front:gone");
    front->removeFromParentAndCleanup(true);  // frees the node and, later, this listener
    // Claims the touch for a listener that has just been removed. The claim must come to nothing,
    // so the move below adds no entry. Since the listener does not swallow, the back node still
    // hears the beginning.
    return true;
  };
  down(0);
  move(0);
  EXPECT_EQ(journal, (Journal{"front:gone", "back:began0"}));
}

TEST_F(EventsTest, ListenerOfANodeRemovedDuringDispatchIsNotCalled) {
  Node* back = addNode(scene);
  Node* front = addNode(scene);
  addTouchListener(back, "back");
  auto* killer = addTouchListener(front, "front");
  killer->onTouchBegan = [&](Touch*, Event*) {
    journal.push_back("front:kill");
    // The listener goes indirectly here, through the cleanup of its node, while its turn in the
    // same dispatch is still to come.
    back->removeFromParentAndCleanup(true);
    return false;
  };
  down(0);
  EXPECT_EQ(journal, (Journal{"front:kill"}));
}

TEST_F(EventsTest, ListenerAddedDuringDispatchHearsFromTheNextEvent) {
  Node* front = addNode(scene);
  // With z -1 this node comes after the front one, so a listener added to it during the callback
  // could still have had its turn in the same dispatch. The journal shows that it waits for the
  // second touch.
  Node* back = addNode(scene, -1);
  auto* adder = addTouchListener(front, "front");
  bool added = false;
  adder->onTouchBegan = [&](Touch*, Event*) {
    journal.push_back("front:began");
    // Makes sure the late listener is registered once, although this callback runs for both
    // touches.
    if (!added) {
      added = true;
      addTouchListener(back, "late");
    }
    return false;
  };
  down(0);
  up(0);
  down(0);
  EXPECT_EQ(journal, (Journal{"front:began", "front:began", "late:began0"}));
}

TEST_F(EventsTest, RemovedClaimingListenerHearsNothingMoreOfItsTouch) {
  Node* node = addNode(scene);
  auto* listener = addTouchListener(node, "node", true, true);
  down(0);
  // The listener has claimed the touch by now. Removing it has to drop that claim as well, or the
  // move and the end would still be sent to it.
  dispatcher->removeEventListener(listener);
  move(0);
  up(0);
  EXPECT_EQ(journal, (Journal{"node:began0"}));
}

TEST_F(EventsTest, BadRegistrationsAreRefusedWithALogLine) {
  int warnings = 0;
  setLogSink([&](const LogLine& line) { warnings += line.priority == LogPriority::WARN; });
  Node* node = addNode(scene);
  // Has no onTouchBegan callback, which is reason enough for the dispatcher to refuse it.
  auto* noBegan = EventListenerTouchOneByOne::create();
  dispatcher->addEventListenerWithSceneGraphPriority(noBegan, node);
  EXPECT_FALSE(noBegan->isRegistered());
  auto* listener = addTouchListener(node, "node");
  dispatcher->addEventListenerWithFixedPriority(listener, -1);  // registered already
  EXPECT_EQ(listener->getAssociatedNode(), node);
  dispatcher->addEventListenerWithSceneGraphPriority(nullptr, node);
  dispatcher->addEventListenerWithSceneGraphPriority(addTouchListener(nullptr, "x"), nullptr);
  // The sink refers to the local counter, so it is cleared before the test ends.
  setLogSink(nullptr);
  // One warning each for the listener without a began callback, the second registration, the null
  // listener and the null node.
  EXPECT_EQ(warnings, 4);
  down(0);
  EXPECT_EQ(journal, (Journal{"node:began0"}));
}

TEST_F(EventsTest, CloneCopiesCallbacksAndSwallowButNotRegistration) {
  Node* back = addNode(scene);
  Node* front = addNode(scene);
  auto* original = addTouchListener(back, "listener", true, true);
  // The copy takes over the callbacks and so writes under the same name as the original. A single
  // "listener:began0" therefore shows that just one of the two ran; had the swallow flag been
  // lost, there would be two entries.
  auto* copy = static_cast<EventListenerTouchOneByOne*>(original->clone());
  EXPECT_FALSE(copy->isRegistered());
  EXPECT_TRUE(copy->isSwallowTouches());
  dispatcher->addEventListenerWithSceneGraphPriority(copy, front);
  down(0);
  EXPECT_EQ(journal, (Journal{"listener:began0"}));  // the copy swallowed it
}

TEST_F(EventsTest, DisabledDispatcherDeliversNothing) {
  Node* node = addNode(scene);
  addTouchListener(node, "node");
  // The switch belongs to the dispatcher and not to the listener, which stays registered and hears
  // the touch sent after the dispatcher is enabled again.
  dispatcher->setEnabled(false);
  down(0);
  up(0);
  dispatcher->setEnabled(true);
  down(0);
  EXPECT_EQ(journal, (Journal{"node:began0"}));
}

}  // namespace
}  // namespace events_test
