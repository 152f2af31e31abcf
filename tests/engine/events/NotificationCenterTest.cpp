/*
 * Checks that notifications reach observers by name and optional sender, and that adding or
 * removing observers during a post behaves predictably. Observers are identified by their target
 * object, whether the callback is a member selector or a lambda. Each test obtains the center
 * through the fixture and destroys it afterwards, so observers do not carry over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/NotificationCenter.h"

namespace {

using engine::NotificationCenter;
using engine::Ref;

class Item : public Ref {
 public:
  // Keeps each object it is handed, null included, so a test can check both the number of posts
  // and their payload.
  void onSelect(Ref* object) { received.push_back(object); }
  std::vector<Ref*> received;
};

class NotificationCenterTest : public ::testing::Test {
 protected:
  void TearDown() override { NotificationCenter::destroyInstance(); }
  // The test framework builds a new fixture for each test, so this asks for the instance again
  // after the previous TearDown destroyed it.
  NotificationCenter* center = NotificationCenter::getInstance();
};

TEST_F(NotificationCenterTest, PostReachesObserversOfThatNameWithTheObject) {
  Item a, b, index;
  center->addObserver(&a, callfuncO_selector(Item::onSelect), "selectItem");
  center->addObserver(&b, [&](Ref* object) { b.received.push_back(object); }, "other");
  center->postNotification("selectItem", &index);
  center->postNotification("selectItem");
  EXPECT_EQ(a.received, (std::vector<Ref*>{&index, nullptr}));
  EXPECT_TRUE(b.received.empty());
}

TEST_F(NotificationCenterTest, SenderLimitsAnObserverToPostsOfThatObject) {
  Item observer, sender, stranger;
  // The last argument is the sender filter: the post with stranger is dropped and only the one
  // with sender arrives.
  center->addObserver(&observer, callfuncO_selector(Item::onSelect), "n", &sender);
  center->postNotification("n", &stranger);
  center->postNotification("n", &sender);
  EXPECT_EQ(observer.received, (std::vector<Ref*>{&sender}));
}

TEST_F(NotificationCenterTest, SecondObservationOfTheSameNameIsIgnored) {
  Item item;
  center->addObserver(&item, callfuncO_selector(Item::onSelect), "n");
  // Same target and same name as the line before, so a single post is received once and not twice.
  center->addObserver(&item, callfuncO_selector(Item::onSelect), "n");
  center->postNotification("n");
  EXPECT_EQ(item.received.size(), 1u);
}

TEST_F(NotificationCenterTest, ObserversRemovedDuringAPostAreNotCalled) {
  Item first, second, third;
  std::vector<std::string> calls;
  center->addObserver(&first, [&](Ref*) {
    calls.push_back("first");
    center->removeObserver(&first, "n");  // itself
    center->removeAllObservers(&second);  // one still waiting
  }, "n");
  center->addObserver(&second, [&](Ref*) { calls.push_back("second"); }, "n");
  // In the first post this observer still runs although two entries before it were removed. It
  // adds "late", which has to wait for the second post. There it tries to add it again, which is
  // ignored because that target already observes the name, so the order is first, third, third,
  // late.
  center->addObserver(&third, [&](Ref*) {
    calls.push_back("third");
    center->addObserver(&second, [&](Ref*) { calls.push_back("late"); }, "n");
  }, "n");
  center->postNotification("n");
  center->postNotification("n");
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "third", "late"}));
}

TEST_F(NotificationCenterTest, RemoveAllObserversCountsWhatItDropped) {
  Item item, other;
  center->addObserver(&item, callfuncO_selector(Item::onSelect), "a");
  center->addObserver(&item, callfuncO_selector(Item::onSelect), "b");
  center->addObserver(&other, callfuncO_selector(Item::onSelect), "a");
  // Counts the observations under "a" and "b". The repeated call finds none left and returns 0,
  // and the other item's observation of "a" is untouched.
  EXPECT_EQ(center->removeAllObservers(&item), 2);
  EXPECT_EQ(center->removeAllObservers(&item), 0);
  center->removeObserver(&item, "missing");
  center->postNotification("a");
  EXPECT_TRUE(item.received.empty());
  EXPECT_EQ(other.received.size(), 1u);
}

}  // namespace
