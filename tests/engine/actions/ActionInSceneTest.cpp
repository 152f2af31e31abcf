#include <gtest/gtest.h>

#include "engine/actions/Action.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/testing/TestHarness.h"

using namespace engine;

// The same rules through the director's frames: actions are stepped by the scheduler once a frame,
// follow the node's pause and resume, and end with the node's clean-up.
TEST(ActionsInScene, FramesStepActionsOfRunningNodes) {
  TestHarness harness(Size(1363, 768), Size(1363, 768), ResolutionPolicy::EXACT_FIT);
  Scene* scene = Scene::create();
  Director::getInstance()->runWithScene(scene);
  harness.step(1);
  Node* node = Node::create();
  scene->addChild(node);
  node->runAction(MoveBy::create(1.f, Vec2(120, 0)));
  harness.step(31);  // the first frame starts it, thirty more are half a second
  EXPECT_NEAR(node->getPositionX(), 60.f, 1e-3f);

  node->pause();
  harness.step(30);
  EXPECT_NEAR(node->getPositionX(), 60.f, 1e-3f);
  node->resume();
  harness.step(30);
  EXPECT_NEAR(node->getPositionX(), 120.f, 1e-3f);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

  node->runAction(RepeatForever::create(RotateBy::create(1.f, 90.f)));
  node->retain();
  node->removeFromParent();  // clean-up stops it
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
  node->release();
}

TEST(ActionsInScene, FollowKeepsTheNodeInTheMiddleOfTheViewInsideTheWorld) {
  TestHarness harness(Size(1363, 768), Size(1363, 768), ResolutionPolicy::EXACT_FIT);
  Scene* scene = Scene::create();
  Director::getInstance()->runWithScene(scene);
  harness.step(1);
  Layer* world = Layer::create();
  scene->addChild(world);
  Node* hero = Node::create();
  world->addChild(hero);
  hero->setPosition(1000, 500);
  world->runAction(Follow::create(hero));
  harness.step(1);
  EXPECT_NEAR(world->getPositionX(), 681.5f - 1000.f, 1e-3f);
  EXPECT_NEAR(world->getPositionY(), 384.f - 500.f, 1e-3f);

  // Bounded by a world of 2000 x 1000: the view never shows past its edges.
  world->stopAllActions();
  world->runAction(Follow::create(hero, Rect(0, 0, 2000, 1000)));
  hero->setPosition(100, 100);
  harness.step(1);
  EXPECT_EQ(world->getPosition(), Vec2(0, 0));
  hero->setPosition(1990, 990);
  harness.step(1);
  EXPECT_NEAR(world->getPositionX(), 1363.f - 2000.f, 1e-3f);
  EXPECT_NEAR(world->getPositionY(), 768.f - 1000.f, 1e-3f);

  // Its clone and its reverse (a clone: following has no opposite) follow the same node the same way.
  Follow* follow = Follow::create(hero, Rect(0, 0, 2000, 1000));
  follow->retain();
  for (bool reversed : {false, true}) {
    Follow* copy = reversed ? follow->reverse() : follow->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getFollowedNode(), hero);
    Layer* other = Layer::create();
    scene->addChild(other);
    other->runAction(copy);
    harness.step(1);
    EXPECT_EQ(other->getPosition(), world->getPosition());
  }
  follow->release();
}
