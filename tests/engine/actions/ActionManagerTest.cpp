#include <string>
#include <vector>

#include "ActionTestSupport.h"
#include "engine/actions/Action.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"

using namespace engine;
using actiontest::ActionTest;

namespace {

// Tells when it is destroyed, so tests can see who keeps a node alive.
class TrackedNode : public Node {
 public:
  static TrackedNode* create(bool* destroyed) {
    auto* node = createAutoreleased<TrackedNode>();
    node->destroyed_ = destroyed;
    *destroyed = false;
    return node;
  }
  ~TrackedNode() override {
    if (destroyed_) *destroyed_ = true;
  }

 private:
  bool* destroyed_ = nullptr;
};

FiniteTimeAction* tagged(FiniteTimeAction* action, int tag) {
  action->setTag(tag);
  return action;
}

}  // namespace

using ActionManagerRules = ActionTest;

TEST_F(ActionManagerRules, TagsFindAndStopActions) {
  Node* node = newNode();
  Node* other = newNode();
  FiniteTimeAction* first = tagged(MoveBy::create(1.f, Vec2(1, 0)), 7);
  FiniteTimeAction* second = tagged(MoveBy::create(1.f, Vec2(0, 1)), 7);
  run(first, node);
  run(second, node);
  run(tagged(DelayTime::create(1.f), 8), node);
  run(tagged(DelayTime::create(1.f), 7), other);
  EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(node), 3u);
  EXPECT_EQ(manager()->getNumberOfRunningActions(), 4u);

  EXPECT_EQ(node->getActionByTag(7), first);
  EXPECT_EQ(node->getActionByTag(9), nullptr);
  node->stopActionByTag(7);  // only the first with the tag
  EXPECT_EQ(node->getActionByTag(7), second);
  EXPECT_EQ(node->getNumberOfRunningActions(), 2u);

  run(tagged(DelayTime::create(1.f), 7), node);
  node->stopAllActionsByTag(7);
  EXPECT_EQ(node->getActionByTag(7), nullptr);
  EXPECT_NE(node->getActionByTag(8), nullptr);
  EXPECT_EQ(other->getNumberOfRunningActions(), 1u);  // other nodes keep theirs

  node->stopAllActions();
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
  manager()->removeAllActions();
  EXPECT_EQ(manager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerRules, TargetsAndActionsAreHeldWhileTheyRun) {
  bool destroyed = false;
  TrackedNode* node = TrackedNode::create(&destroyed);
  MoveBy* move = MoveBy::create(0.5f, Vec2(10, 0));
  run(move, node);
  engine::AutoreleasePool::getInstance()->clear();  // only the manager holds them now
  EXPECT_FALSE(destroyed);
  step(2, 0.25f);
  EXPECT_FLOAT_EQ(node->getPositionX(), 5.f);
  step(1, 0.25f);  // done: both are let go
  EXPECT_TRUE(destroyed);
}

// Removal from inside a step, in every form a call-function can reach.
TEST_F(ActionManagerRules, RemovalFromInsideACallFunction) {
  struct Case {
    const char* name;
    // Builds the actions on the node; returns what the log must read after three frames.
    std::function<std::string(Node* node, Node* other, std::string& log)> build;
  };
  const std::vector<Case> cases = {
      {"sequence stops itself",
       [](Node* node, Node*, std::string& log) {
         Sequence* sequence = Sequence::create(CallFunc::create([&log, node] {
                                                 log += 'a';
                                                 node->stopActionByTag(3);
                                               }),
                                               CallFunc::create([&log] { log += 'b'; }), DelayTime::create(1.f),
                                               CallFunc::create([&log] { log += 'c'; }), nullptr);
         sequence->setTag(3);
         // The call stops the sequence mid-step; the call after it in the same step still runs,
         // like the rest of that step, and nothing runs afterwards.
         ActionTest::manager()->addAction(sequence, node, false);
         return std::string("ab");
       }},
      {"call stops every action of its node",
       [](Node* node, Node*, std::string& log) {
         ActionTest::manager()->addAction(CallFunc::create([&log, node] { log += 'x'; node->stopAllActions(); }), node, false);
         ActionTest::manager()->addAction(CallFunc::create([&log] { log += 'y'; }), node, false);
         return std::string("x");
       }},
      {"call stops an action already stepped and one still to come",
       [](Node* node, Node*, std::string& log) {
         auto* before = tagged(RepeatForever::create(Sequence::create(DelayTime::create(0.1f),
                                                                     CallFunc::create([&log] { log += 'p'; }), nullptr)), 1);
         ActionTest::manager()->addAction(before, node, false);
         ActionTest::manager()->addAction(CallFunc::create([&log, node] {
                                            log += 'k';
                                            node->stopActionByTag(1);
                                            node->stopActionByTag(2);
                                          }),
                                          node, false);
         ActionTest::manager()->addAction(tagged(CallFunc::create([&log] { log += 'q'; }), 2), node, false);
         return std::string("k");
       }},
      {"call stops the actions of a node stepped later",
       [](Node* node, Node* other, std::string& log) {
         ActionTest::manager()->addAction(CallFunc::create([&log, other] { log += 'm'; other->stopAllActions(); }), node, false);
         ActionTest::manager()->addAction(CallFunc::create([&log] { log += 'n'; }), other, false);
         return std::string("m");
       }},
      {"call stops everything and starts something new",
       [](Node* node, Node* other, std::string& log) {
         ActionTest::manager()->addAction(CallFunc::create([&log, node] {
                                            log += 's';
                                            ActionTest::manager()->removeAllActions();
                                            ActionTest::manager()->addAction(CallFunc::create([&log] { log += 't'; }), node, false);
                                          }),
                                          node, false);
         ActionTest::manager()->addAction(CallFunc::create([&log] { log += 'u'; }), other, false);
         return std::string("st");
       }},
  };
  // Each case also runs with the manager holding the only references to the nodes and actions,
  // so that what a step removes is freed unless the manager keeps it to the end of the update.
  for (const bool onlyManagerHolds : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (onlyManagerHolds ? ", held by the manager alone" : ""));
      std::string log;
      Node* node = newNode();
      Node* other = newNode();
      std::string expected = c.build(node, other, log);
      bool otherRetained = false;
      if (onlyManagerHolds) {
        // A node without actions would be freed now, yet the calls may still reach it.
        if (!other->getNumberOfRunningActions()) {
          other->retain();
          otherRetained = true;
        }
        engine::AutoreleasePool::getInstance()->clear();
      }
      step(3, 0.f);
      EXPECT_EQ(log, expected);
      EXPECT_EQ(manager()->getNumberOfRunningActions(), 0u);
      manager()->removeAllActions();
      if (otherRetained) other->release();
    }
  }
}

// A node that removes itself (with clean-up) while only its parent held it stays alive to the
// end of the step and is freed afterwards.
TEST_F(ActionManagerRules, RemoveSelfMidSequence) {
  bool destroyed = false;
  Node* parent = newNode();
  parent->retain();
  TrackedNode* node = TrackedNode::create(&destroyed);
  parent->addChild(node);
  std::string log;
  run(Sequence::create(MoveBy::create(0.5f, Vec2(5, 0)), RemoveSelf::create(),
                       CallFunc::create([&log] { log += 'z'; }), DelayTime::create(1.f),
                       CallFunc::create([&log] { log += 'w'; }), nullptr),
      node);
  run(RepeatForever::create(RotateBy::create(1.f, 10.f)), node);
  engine::AutoreleasePool::getInstance()->clear();
  step(1, 0.25f);
  step(3, 0.25f);
  EXPECT_EQ(parent->getChildrenCount(), 0u);
  EXPECT_EQ(log, "z");
  EXPECT_TRUE(destroyed);
  step(8, 0.25f);
  EXPECT_EQ(log, "z");
  EXPECT_EQ(manager()->getNumberOfRunningActions(), 0u);
  parent->release();
}

TEST_F(ActionManagerRules, PausedTargetKeepsItsStateUntilResumed) {
  Node* node = newNode();
  Node* other = newNode();
  run(MoveBy::create(1.f, Vec2(100, 0)), node);
  run(MoveBy::create(1.f, Vec2(100, 0)), other);
  step(3, 0.25f);
  manager()->pauseTarget(node);
  EXPECT_TRUE(manager()->isTargetPaused(node));
  step(4, 0.25f);
  EXPECT_FLOAT_EQ(node->getPositionX(), 50.f);
  EXPECT_FLOAT_EQ(other->getPositionX(), 100.f);
  EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(node), 1u);
  manager()->resumeTarget(node);
  step(1, 0.25f);
  EXPECT_FLOAT_EQ(node->getPositionX(), 75.f);

  // A node that is not in a running scene starts its actions paused until it enters.
  Node* offstage = newNode();
  offstage->runAction(MoveBy::create(1.f, Vec2(10, 0)));
  step(5, 0.25f);
  EXPECT_FLOAT_EQ(offstage->getPositionX(), 0.f);
  offstage->onEnter();
  step(5, 0.25f);
  EXPECT_FLOAT_EQ(offstage->getPositionX(), 10.f);
  offstage->onExit();
}

TEST_F(ActionManagerRules, ActionsAddedDuringAStepRunInThatStep) {
  Node* node = newNode();
  Node* other = newNode();
  run(CallFunc::create([other] { ActionTest::manager()->addAction(Place::create(Vec2(3, 3)), other, false); }), node);
  step(1, 0.f);
  EXPECT_EQ(other->getPosition(), Vec2(3, 3));
  EXPECT_EQ(manager()->getNumberOfRunningActions(), 0u);
}

// Many targets ending their actions in one frame: the others keep their actions, their order
// and their own state, and a target that starts again runs after those already running.
TEST_F(ActionManagerRules, TargetsThatEndLeaveTheOthersAsTheyWere) {
  constexpr int kNodes = 150;
  std::vector<Node*> nodes;
  std::vector<int> log;
  for (int i = 0; i < kNodes; ++i) {
    Node* node = newNode();
    nodes.push_back(node);
    if (i % 2 == 0) {
      run(DelayTime::create(0.1f), node);
    } else {
      run(Sequence::create(DelayTime::create(0.3f), CallFunc::create([&log, i] { log.push_back(i); }),
                           nullptr),
          node);
    }
  }
  step(2, 0.1f);  // the even ones end
  EXPECT_EQ(manager()->getNumberOfRunningActions(), static_cast<size_t>(kNodes / 2));
  for (int i = 0; i < kNodes; ++i) {
    EXPECT_EQ(nodes[i]->getNumberOfRunningActions(), i % 2 == 0 ? 0u : 1u) << "node " << i;
  }
  // Pausing one that runs on reaches that one only.
  manager()->pauseTarget(nodes[3]);
  EXPECT_TRUE(manager()->isTargetPaused(nodes[3]));
  EXPECT_FALSE(manager()->isTargetPaused(nodes[5]));
  run(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&log] { log.push_back(0); }), nullptr),
      nodes[0]);
  step(2, 0.1f);
  std::vector<int> expected;
  for (int i = 1; i < kNodes; i += 2) {
    if (i != 3) expected.push_back(i);
  }
  expected.push_back(0);
  EXPECT_EQ(log, expected);
  manager()->resumeTarget(nodes[3]);
  step(2, 0.1f);
  EXPECT_EQ(log.back(), 3);
  EXPECT_EQ(manager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerRules, BadArgumentsAreIgnored) {
  Node* node = newNode();
  manager()->addAction(nullptr, node, false);
  manager()->addAction(DelayTime::create(1.f), nullptr, false);
  DelayTime* delay = DelayTime::create(1.f);
  manager()->addAction(delay, node, false);
  manager()->addAction(delay, node, false);            // already running there
  manager()->addAction(delay, newNode(), false);       // or anywhere
  EXPECT_EQ(manager()->getNumberOfRunningActions(), 1u);
  manager()->removeAction(DelayTime::create(1.f));  // never started
  manager()->removeActionByTag(Action::INVALID_TAG, node);
  EXPECT_EQ(manager()->getNumberOfRunningActions(), 1u);
  EXPECT_EQ(Speed::create(nullptr, 2.f), nullptr);
  EXPECT_EQ(Follow::create(nullptr), nullptr);
}

// The followed node is held by the action: when it leaves the scene the follow ends, and when
// nothing else holds it, it lives exactly as long as the follow.
TEST_F(ActionManagerRules, FollowNeverPointsAtAFreedNode) {
  bool destroyed = false;
  Node* world = newNode();
  world->retain();
  Node* layer = newNode();
  TrackedNode* hero = TrackedNode::create(&destroyed);
  world->addChild(layer);
  layer->addChild(hero);
  world->onEnter();
  hero->setPosition(150, 50);
  run(Follow::create(hero, Rect(0, 0, 100, 100)), layer);
  step(1, 0.f);
  // Without a view the middle of the view is the origin; the layer stays inside the world.
  EXPECT_EQ(layer->getPosition(), Vec2(-100, -50));

  hero->removeFromParent();
  engine::AutoreleasePool::getInstance()->clear();
  EXPECT_FALSE(destroyed);  // the follow holds it
  step(1, 0.f);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(layer), 0u);
  world->onExit();
  world->release();
}
