/*
 * Puts a running scene on a freshly reset director for each event test and offers helpers that
 * build listeners and send touches. A test attaches listeners to nodes, feeds input through
 * TouchInput and then compares the journal with an expected list. The helper callbacks append one
 * string per call to that shared journal, so it shows both who was called and in which order
 * across listeners.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/GLView.h"
#include "engine/core/EventListenerTouchAllAtOnce.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/EventTouch.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchInput.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"

namespace events_test {

using namespace engine;

// A running scene on a fresh director, and a journal that listeners write to.
class EventsTest : public ::testing::Test {
 public:
  void SetUp() override {
    Director::getInstance()->reset();
    // Journal strings contain touch ids and the tests expect them to start at 0, so the touch
    // state is reset along with the director.
    TouchInput::reset();
    scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    // Runs one frame after handing over the scene, before a test adds nodes or sends input. Tests
    // that push or pop a scene step in the same way.
    step();
    // Read only after the reset, so the pointer comes from the director state the test will run
    // on. The listener helpers use it unchecked.
    dispatcher = Director::getInstance()->getEventDispatcher();
  }

  void TearDown() override {
    TouchInput::reset();
    Director::getInstance()->reset();
  }

  // Advances the director by one frame of a sixtieth of a second. Tests that check reference
  // counts also call it to let the autorelease of newly created objects pass.
  void step() { Director::getInstance()->mainLoop(1.f / 60.f); }

  Node* addNode(Node* parent, int z = 0) {
    Node* node = Node::create();
    parent->addChild(node, z);
    return node;
  }

  // A node with a listener that only writes down that it heard the touch.
  Node* addNodeFor(Node* parent, int z, const std::string& name) {
    Node* node = addNode(parent, z);
    addTouchListener(node, name);
    return node;
  }

  // A one-by-one listener that writes "name:phase" and claims when `claims` says so.
  EventListenerTouchOneByOne* addTouchListener(Node* node, const std::string& name,
                                               bool claims = false, bool swallows = false) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallows);
    // The name and the claim flag are captured by value because the callback runs long after this
    // helper has returned. Returning false refuses the touch, so the moved, ended and cancelled
    // callbacks below then stay silent for it.
    listener->onTouchBegan = [this, name, claims](Touch* touch, Event*) {
      journal.push_back(name + ":began" + std::to_string(touch->getID()));
      return claims;
    };
    listener->onTouchMoved = [this, name](Touch* touch, Event*) {
      journal.push_back(name + ":moved" + std::to_string(touch->getID()));
    };
    listener->onTouchEnded = [this, name](Touch* touch, Event*) {
      journal.push_back(name + ":ended" + std::to_string(touch->getID()));
    };
    listener->onTouchCancelled = [this, name](Touch* touch, Event*) {
      journal.push_back(name + ":cancelled" + std::to_string(touch->getID()));
    };
    // With a null node the listener is returned unregistered, so that the caller can register it
    // in another way, such as with a fixed priority.
    if (node) {
      dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
    }
    return listener;
  }

  // An all-at-once listener that writes "name:phase[ids]".
  EventListenerTouchAllAtOnce* addTouchesListener(Node* node, const std::string& name) {
    auto* listener = EventListenerTouchAllAtOnce::create();
    // Builds one callback per phase. The ids are joined without a separator, so touches 0 and 2 in
    // one event give "all:began[02]".
    auto record = [this, name](const char* phase) {
      return [this, name, phase](const std::vector<Touch*>& touches, Event*) {
        std::string ids;
        for (Touch* touch : touches) ids += std::to_string(touch->getID());
        journal.push_back(name + ":" + phase + "[" + ids + "]");
      };
    };
    listener->onTouchesBegan = record("began");
    listener->onTouchesMoved = record("moved");
    listener->onTouchesEnded = record("ended");
    listener->onTouchesCancelled = record("cancelled");
    dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
    return listener;
  }

  // The id here is the caller's finger number, not the one Touch::getID() returns: fingers 7 and 8
  // put down in turn are journaled as 0 and 1. The addresses of the parameters serve as arrays of
  // length one.
  static void down(intptr_t id, float x = 10.f, float y = 10.f) {
    TouchInput::touchesBeginDesign(1, &id, &x, &y);
  }
  static void move(intptr_t id, float x = 20.f, float y = 20.f) {
    TouchInput::touchesMoveDesign(1, &id, &x, &y);
  }
  static void up(intptr_t id, float x = 20.f, float y = 20.f) {
    TouchInput::touchesEndDesign(1, &id, &x, &y);
  }
  static void cancel(intptr_t id, float x = 20.f, float y = 20.f) {
    TouchInput::touchesCancelDesign(1, &id, &x, &y);
  }

  Scene* scene = nullptr;
  EventDispatcher* dispatcher = nullptr;
  std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

}  // namespace events_test
