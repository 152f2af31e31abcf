#pragma once

#include <gtest/gtest.h>

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/nodes/Node.h"

namespace actiontest {

// Steps the director's action manager by hand (the manager a node's own calls reach), with no
// scheduler and no scene, so timing is counted in steps.
class ActionTest : public ::testing::Test {
 protected:
  void SetUp() override { manager()->removeAllActions(); }
  void TearDown() override {
    manager()->removeAllActions();
    engine::AutoreleasePool::getInstance()->clear();
  }

 public:
  static engine::ActionManager* manager() {
    return engine::Director::getInstance()->getActionManager();
  }
  static engine::Node* newNode() { return engine::Node::create(); }
  static void run(engine::Action* action, engine::Node* node) {
    ASSERT_NE(action, nullptr);
    manager()->addAction(action, node, false);
  }
  static void step(int steps, float dt) {
    for (int i = 0; i < steps; ++i) manager()->update(dt);
  }
};

}  // namespace actiontest
