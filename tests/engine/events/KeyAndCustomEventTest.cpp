/*
 * Checks how key events and named custom events find their listeners, and in what order. Keys
 * enter through TouchInput::dispatchKey and are journaled by number, while custom events go
 * straight to the dispatcher and are matched by name. The key tests use a fixture that adds a
 * journaling key listener; the custom event tests use the plain one and mostly record into locals
 * that their callbacks capture by reference.
 */
#include "EventTestSupport.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventKeyboard.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/EventListenerKeyboard.h"

namespace events_test {
namespace {

using KeyCode = EventKeyboard::KeyCode;

class KeyTest : public EventsTest {
 public:
  EventListenerKeyboard* addKeyListener(Node* node, const std::string& name) {
    auto* listener = EventListenerKeyboard::create();
    // The key is written as its number, so a press of KEY_BACK by a listener named "scene" reads
    // "scene:down6".
    listener->onKeyPressed = [this, name](KeyCode key, Event*) {
      journal.push_back(name + ":down" + std::to_string(static_cast<int>(key)));
    };
    listener->onKeyReleased = [this, name](KeyCode key, Event*) {
      journal.push_back(name + ":up" + std::to_string(static_cast<int>(key)));
    };
    dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
    return listener;
  }

  // Sends a full keystroke: true is the press and false the release, so each listener that hears
  // it writes a down entry and then an up entry.
  static void press(KeyCode key) {
    TouchInput::dispatchKey(key, true);
    TouchInput::dispatchKey(key, false);
  }
};

TEST_F(KeyTest, BackAndMenuKeysKeepTheDeviceNumbers) {
  EXPECT_EQ(static_cast<int>(KeyCode::KEY_BACK), 6);
  EXPECT_EQ(static_cast<int>(KeyCode::KEY_MENU), 18);
  // Both names have the same value, so a switch cannot list them as separate cases.
  EXPECT_EQ(KeyCode::KEY_ESCAPE, KeyCode::KEY_BACK);
}

TEST_F(KeyTest, BackKeyReachesOnlyNodesOfTheRunningScene) {
  Node* inScene = addNode(scene);
  addKeyListener(inScene, "scene");
  // This scene is never run. Its node has a registered listener, yet the key must not reach it.
  Scene* other = Scene::create();
  Node* elsewhere = addNode(other);
  addKeyListener(elsewhere, "other");
  press(KeyCode::KEY_BACK);
  EXPECT_EQ(journal, (Journal{"scene:down6", "scene:up6"}));
}

TEST_F(KeyTest, PushedSceneTakesTheBackKeyUntilPopped) {
  addKeyListener(addNode(scene), "first");
  Scene* second = Scene::create();
  addKeyListener(addNode(second), "second");
  Director::getInstance()->pushScene(second);
  // The pushed scene gets a frame before the key is sent, and so does the first scene after the
  // pop. Only releases are sent, which leaves one journal entry per key.
  step();
  TouchInput::dispatchKey(KeyCode::KEY_BACK, false);
  Director::getInstance()->popScene();
  step();
  TouchInput::dispatchKey(KeyCode::KEY_BACK, false);
  EXPECT_EQ(journal, (Journal{"second:up6", "first:up6"}));
}

TEST_F(KeyTest, FrontMostToolbarHearsFirstAndMayStopTheKey) {
  Node* sceneBar = addNode(scene, 0);
  // The dialog's z of 10 puts its whole subtree in front of sceneBar, so dialogBar is heard first
  // although its own z is 0.
  Node* dialog = addNode(scene, 10);
  Node* dialogBar = addNode(dialog);
  addKeyListener(sceneBar, "sceneBar");
  auto* dialogListener = addKeyListener(dialogBar, "dialogBar");
  press(KeyCode::KEY_MENU);
  // Replaces the callback on a listener that is already registered; the next dispatch uses the new
  // one. Stopping propagation here keeps the release from sceneBar, so no second "sceneBar:up"
  // follows.
  dialogListener->onKeyReleased = [this](KeyCode, Event* event) {
    journal.push_back("dialogBar:took");
    event->stopPropagation();
  };
  TouchInput::dispatchKey(KeyCode::KEY_BACK, false);
  EXPECT_EQ(journal, (Journal{"dialogBar:down18", "sceneBar:down18", "dialogBar:up18",
                              "sceneBar:up18", "dialogBar:took"}));
}

TEST_F(KeyTest, FixedKeyListenerHearsWithoutANode) {
  auto* listener = EventListenerKeyboard::create();
  listener->onKeyReleased = [this](KeyCode key, Event*) {
    journal.push_back("fixed:up" + std::to_string(static_cast<int>(key)));
  };
  // A negative priority places the listener ahead of those attached to nodes, hence "fixed" before
  // "node" in the journal.
  dispatcher->addEventListenerWithFixedPriority(listener, -1);
  addKeyListener(addNode(scene), "node");
  TouchInput::dispatchKey(KeyCode::KEY_A, false);
  EXPECT_EQ(journal, (Journal{"fixed:up65", "node:up65"}));
}

TEST_F(EventsTest, CustomEventCarriesItsUserDataToListenersOfThatName) {
  int payload = 42;
  std::vector<std::pair<std::string, void*>> heard;
  dispatcher->addCustomEventListener("kuAdStartedTouchEnd", [&](EventCustom* event) {
    heard.emplace_back(event->getEventName(), event->getUserData());
  });
  dispatcher->addCustomEventListener("other", [&](EventCustom* event) {
    heard.emplace_back(event->getEventName(), event->getUserData());
  });
  // The event carries the address itself, so the listener sees the same pointer that is passed
  // here. The following dispatch has no listener for its name and must add nothing to the heard
  // list.
  dispatcher->dispatchCustomEvent("kuAdStartedTouchEnd", &payload);
  dispatcher->dispatchCustomEvent("nobody");
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].first, "kuAdStartedTouchEnd");
  EXPECT_EQ(heard[0].second, &payload);
}

TEST_F(EventsTest, CustomListenersGoByListenerOrNameAndFollowTheirNode) {
  int calls = 0;
  // The three listeners add 1, 10 and 100, so the sum tells which of them ran: 111 means each ran
  // once.
  auto* byListener = dispatcher->addCustomEventListener("e", [&](EventCustom*) { calls += 1; });
  dispatcher->addCustomEventListener("e", [&](EventCustom*) { calls += 10; });
  Node* node = addNode(scene);
  dispatcher->addEventListenerWithSceneGraphPriority(
      EventListenerCustom::create("e", [&](EventCustom*) { calls += 100; }), node);
  dispatcher->dispatchCustomEvent("e");
  EXPECT_EQ(calls, 111);
  // Pausing the node silences the listener worth 100, and the next line removes the one worth 1.
  // Only 10 is added, giving 121.
  node->pause();
  dispatcher->removeEventListener(byListener);
  dispatcher->dispatchCustomEvent("e");
  EXPECT_EQ(calls, 121);
  dispatcher->removeCustomEventListeners("e");
  // The node is resumed before the last dispatch so that an unchanged count proves its listener
  // was removed and not merely paused.
  node->resume();
  dispatcher->dispatchCustomEvent("e");
  EXPECT_EQ(calls, 121);  // the node's listener of that name went too
}

TEST_F(EventsTest, CustomEventDispatchedFromATouchCallbackIsDeliveredAtOnce) {
  Node* node = addNode(scene);
  auto* listener = addTouchListener(node, "node");
  listener->onTouchBegan = [this](Touch*, Event*) {
    journal.push_back("node:began");
    // The listener is added and served while the touch dispatch is still running. The nested
    // dispatch returns only after its callback, which is why "inner" stands between the two node
    // entries.
    dispatcher->addCustomEventListener("inner", [this](EventCustom*) { journal.push_back("inner"); });
    dispatcher->dispatchCustomEvent("inner");
    journal.push_back("node:after");
    return false;
  };
  down(0);
  EXPECT_EQ(journal, (Journal{"node:began", "inner", "node:after"}));
}

}  // namespace
}  // namespace events_test
