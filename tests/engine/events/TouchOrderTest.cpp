/*
 * Checks the order in which one touch reaches listeners spread over a node tree. A table pairs
 * each rule with a function that builds a tree and the names expected to answer, and a
 * parameterised test builds one tree per rule, presses a finger and compares the journal. The
 * listeners do not claim the touch, so a single press passes through them all and records the
 * whole order. The last test changes the tree between touches to show that the order follows it.
 */
#include <functional>

#include "EventTestSupport.h"

namespace events_test {
namespace {

// Builds a tree under the scene and registers non-claiming listeners named after the nodes.
struct OrderCase {
  // Also becomes part of the test's name, so it may hold only letters, digits and underscores, and
  // must be unique.
  const char* rule;
  std::function<void(EventsTest&, Node* root)> build;
  Journal expected;
};

// The parameter is an index into orderCases(); the test body and the name generator both look the
// case up from it.
class TouchOrderTest : public EventsTest, public ::testing::WithParamInterface<size_t> {};

std::vector<OrderCase> orderCases() {
  return {
      {"ChildBeforeParent",
       [](EventsTest& t, Node* root) {
         Node* parent = t.addNodeFor(root, 0, "parent");
         t.addNodeFor(parent, 0, "child");
       },
       {"child", "parent"}},
      {"ParentBeforeChildOfNegativeZ",
       [](EventsTest& t, Node* root) {
         Node* parent = t.addNodeFor(root, 0, "parent");
         // A negative z puts the child behind its parent, so it hears the touch after the parent
         // does.
         t.addNodeFor(parent, -1, "back");
         t.addNodeFor(parent, 0, "front");
       },
       {"front", "parent", "back"}},
      {"HigherZSiblingFirst",
       [](EventsTest& t, Node* root) {
         t.addNodeFor(root, 5, "high");
         t.addNodeFor(root, 0, "low");
         t.addNodeFor(root, -3, "lowest");
       },
       {"high", "low", "lowest"}},
      {"LaterArrivalFirstAmongEqualZ",
       [](EventsTest& t, Node* root) {
         t.addNodeFor(root, 0, "first");
         t.addNodeFor(root, 0, "second");
         t.addNodeFor(root, 0, "third");
       },
       {"third", "second", "first"}},
      {"WholeSubtreeOfFrontSiblingFirst",
       [](EventsTest& t, Node* root) {
         // Drawing runs a, a.child, b.back, b, b.child; touches go through that list backwards.
         Node* a = t.addNodeFor(root, 0, "a");
         t.addNodeFor(a, 0, "a.child");
         Node* b = t.addNodeFor(root, 0, "b");
         t.addNodeFor(b, 0, "b.child");
         t.addNodeFor(b, -1, "b.back");
       },
       {"b.child", "b", "b.back", "a.child", "a"}},
      {"DeepChildOfBackSiblingStaysBehindFrontSibling",
       [](EventsTest& t, Node* root) {
         Node* back = t.addNodeFor(root, 0, "back");
         // This node has no listener. Its z of 100, like its child's, counts only among siblings,
         // so neither can lift "back" (z 0) over "front" (z 1).
         Node* mid = t.addNode(back, 100);
         t.addNodeFor(mid, 100, "back.deep");
         t.addNodeFor(root, 1, "front");
       },
       {"front", "back.deep", "back"}},
      {"ReorderMovesNodeToFront",
       [](EventsTest& t, Node* root) {
         Node* a = t.addNodeFor(root, 0, "a");
         t.addNodeFor(root, 0, "b");
         // Without the new z, b would answer first as the later arrival.
         root->reorderChild(a, 1);
       },
       {"a", "b"}},
      {"GlobalZOrderBeatsTreeOrder",
       [](EventsTest& t, Node* root) {
         Node* a = t.addNodeFor(root, 0, "a");
         t.addNodeFor(root, 0, "b");
         // The siblings share a local z, so only the global order, 1 against the default 0, puts a
         // in front.
         a->setGlobalZOrder(1.f);
       },
       {"a", "b"}},
  };
}

TEST_P(TouchOrderTest, BeganReachesListenersFrontMostFirst) {
  const OrderCase c = orderCases()[GetParam()];
  SCOPED_TRACE(c.rule);
  Node* root = addNode(scene);
  c.build(*this, root);
  down(0);
  Journal expected;
  // The single finger takes slot 0, hence the same suffix on each name.
  for (const std::string& name : c.expected) expected.push_back(name + ":began0");
  EXPECT_EQ(journal, expected);
}

// The range is taken from the table's size, so a new row becomes a test without a change here.
INSTANTIATE_TEST_SUITE_P(Rules, TouchOrderTest, ::testing::Range<size_t>(0, orderCases().size()),
                         [](const auto& info) { return std::string(orderCases()[info.param].rule); });

TEST_F(EventsTest, OrderFollowsTreeChangesBetweenTouches) {
  Node* a = addNode(scene);
  Node* b = addNode(scene);
  addTouchListener(a, "a");
  addTouchListener(b, "b");
  down(0);
  up(0);
  // b led as the later of two equals; z 3 now puts a ahead of it.
  scene->reorderChild(a, 3);
  down(1);
  up(1);
  // Removing without cleanup keeps b's listener, so once b is back it answers again, and z 5
  // places it before a.
  b->removeFromParentAndCleanup(false);
  scene->addChild(b, 5);
  down(2);
  EXPECT_EQ(journal, (Journal{"b:began0", "a:began0", "a:began0", "b:began0", "b:began0",
                              "a:began0"}));
}

}  // namespace
}  // namespace events_test
