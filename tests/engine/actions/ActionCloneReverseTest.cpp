/*
 * Runs a table of action recipes through two properties: a clone must behave like its original at
 * each step, and a reverse must undo the action, repeat it or end in a named state. The table
 * pairs each recipe with the outcome expected of its reverse, and a node type that flattens its
 * properties to floats lets one comparison serve them all. Both table tests rebuild the table and
 * ask it for fresh actions and nodes, so no run inherits state from another. Two smaller tests
 * cover what the table can't show: function calls being counted, and flips sent to a node that has
 * no flip.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ActionTestSupport.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionProgress.h"
#include "engine/actions/Flippable.h"

using namespace engine;
using actiontest::ActionTest;

namespace {

// A node with every property an action can drive, sprites' flips and bars' percentage included.
class PropsNode : public Node, public Flippable, public ProgressTarget {
 public:
  // The starting values are off the usual defaults, so an action that ignores the node's present
  // state shows up. They also leave room for the deltas in the table: the tint by of 50, -100, 40
  // takes the color from 100, 150, 200 to 150, 50, 240, inside 0 to 255, so nothing is clamped and
  // the way back is exact.
  static PropsNode* create() {
    auto* node = createAutoreleased<PropsNode>();
    node->setPosition(10, 20);
    node->setScale(1.5f);
    node->setRotation(30);
    node->setOpacity(100);
    node->setColor(Color3B(100, 150, 200));
    return node;
  }
  void setFlippedX(bool f) override { flipX = f; }
  void setFlippedY(bool f) override { flipY = f; }
  bool isFlippedX() const override { return flipX; }
  bool isFlippedY() const override { return flipY; }
  void setPercentage(float p) override { percentage = p; }
  float getPercentage() const override { return percentage; }

  // Everything becomes a float so that one tolerance loop can compare it all, flags included as 0
  // or 1. The order matters to whoever reads a failure, which names just an index: property 0 is
  // the x position, 8 the opacity and 16 the user int. Append new properties at the end to keep
  // those numbers.
  std::vector<float> state() const {
    return {getPositionX(), getPositionY(), getScaleX(), getScaleY(), getRotationSkewX(),
            getRotationSkewY(), getSkewX(), getSkewY(), float(getOpacity()), float(getColor().r),
            float(getColor().g), float(getColor().b), float(isVisible()), float(flipX), float(flipY),
            percentage, float(getUserInt())};
  }

  // Public because the tests and the table's checks read these fields directly. The flips must
  // start false: the reverse of a flip to true is expected to end at the initial state.
  bool flipX = false, flipY = false;
  float percentage = 0.f;
};

// Selects how a reverse is judged. Undoes runs action and reverse on one node and expects the
// initial state; SameAsClone runs them on two nodes and expects equal ends; Custom runs the
// reverse by itself and hands the node to the entry's own check.
enum class ReverseKind { Undoes, SameAsClone, Custom };

// One row of the table. A Custom row must supply checkReverse, since the test calls it without
// looking and an empty std::function throws when called.
struct Kind {
  const char* name;
  // A factory rather than an action, so each test gets an unstarted one of its own.
  std::function<Action*()> make;
  ReverseKind reverse;
  // For Custom: checks a fresh node after only the reverse has run.
  std::function<void(PropsNode*)> checkReverse = nullptr;
  // Used for Undoes rows alone; the clone comparisons keep a fixed 1e-5.
  float tolerance = 1e-3f;
};

// The shared inner action of the eases, speed and composites. From the starting position (10, 20)
// it ends at (40, -20).
MoveBy* move() { return MoveBy::create(1.f, Vec2(30, -40)); }

// Finite entries must last no longer than the 1.5 s that runAlone gives them. The longest now is
// the sequence with the hide, at 1 + 0.25 + 0 = 1.25 s.
std::vector<Kind> kinds() {
  // Turns a wrapper into a factory. The wrapper is captured by value because the parameter is gone
  // by the time the factory is called, and move() sits inside so that each call wraps a new inner
  // action.
  auto ease = [](std::function<ActionInterval*(ActionInterval*)> wrap) {
    return [wrap] { return wrap(move()); };
  };
  std::vector<Kind> list = {
      {"delay", [] { return DelayTime::create(1.f); }, ReverseKind::Undoes},
      {"move by", [] { return move(); }, ReverseKind::Undoes},
      {"move to", [] { return MoveTo::create(1.f, Vec2(-5, 5)); }, ReverseKind::SameAsClone},
      {"scale to", [] { return ScaleTo::create(1.f, 3.f); }, ReverseKind::SameAsClone},
      {"scale to xy", [] { return ScaleTo::create(1.f, 2.f, 0.5f); }, ReverseKind::SameAsClone},
      {"scale by", [] { return ScaleBy::create(1.f, 2.f); }, ReverseKind::Undoes},
      {"scale by xy", [] { return ScaleBy::create(1.f, 4.f, 0.5f); }, ReverseKind::Undoes},
      {"rotate to", [] { return RotateTo::create(1.f, 200.f); }, ReverseKind::SameAsClone},
      {"rotate to xy", [] { return RotateTo::create(1.f, 10.f, 80.f); }, ReverseKind::SameAsClone},
      {"rotate by", [] { return RotateBy::create(1.f, 270.f); }, ReverseKind::Undoes},
      {"rotate by xy", [] { return RotateBy::create(1.f, 90.f, -45.f); }, ReverseKind::Undoes},
      {"skew to", [] { return SkewTo::create(1.f, 20.f, -10.f); }, ReverseKind::SameAsClone},
      {"skew by", [] { return SkewBy::create(1.f, 15.f, 5.f); }, ReverseKind::Undoes},
      {"jump by", [] { return JumpBy::create(1.f, Vec2(50, 10), 30.f, 3); }, ReverseKind::Undoes},
      {"jump to", [] { return JumpTo::create(1.f, Vec2(0, 0), 30.f, 2); }, ReverseKind::SameAsClone},
      {"bezier by", [] { return BezierBy::create(1.f, {Vec2(40, 0), Vec2(0, 30), Vec2(40, 30)}); },
       ReverseKind::Undoes},
      {"bezier to", [] { return BezierTo::create(1.f, {Vec2(0, 0), Vec2(50, 50), Vec2(-50, 50)}); },
       ReverseKind::SameAsClone},
      {"fade in", [] { return FadeIn::create(1.f); }, ReverseKind::Custom,
       [](PropsNode* n) { EXPECT_EQ(n->getOpacity(), 0); }},
      {"fade out", [] { return FadeOut::create(1.f); }, ReverseKind::Custom,
       [](PropsNode* n) { EXPECT_EQ(n->getOpacity(), 255); }},
      {"fade to", [] { return FadeTo::create(1.f, 200); }, ReverseKind::SameAsClone},
      {"tint to", [] { return TintTo::create(1.f, 0, 10, 20); }, ReverseKind::SameAsClone},
      {"tint by", [] { return TintBy::create(1.f, 50, -100, 40); }, ReverseKind::Undoes},
      {"blink", [] { return Blink::create(1.f, 3); }, ReverseKind::SameAsClone},
      {"progress to", [] { return ProgressTo::create(1.f, 80.f); }, ReverseKind::SameAsClone},
      {"progress from to", [] { return ProgressFromTo::create(1.f, 20.f, 60.f); }, ReverseKind::Custom,
       [](PropsNode* n) { EXPECT_FLOAT_EQ(n->percentage, 20.f); }},
      {"show", [] { return Show::create(); }, ReverseKind::Custom, [](PropsNode* n) { EXPECT_FALSE(n->isVisible()); }},
      {"hide", [] { return Hide::create(); }, ReverseKind::Custom, [](PropsNode* n) { EXPECT_TRUE(n->isVisible()); }},
      {"toggle visibility", [] { return ToggleVisibility::create(); }, ReverseKind::Undoes},
      {"place", [] { return Place::create(Vec2(7, 7)); }, ReverseKind::SameAsClone},
      {"flip x", [] { return FlipX::create(true); }, ReverseKind::Undoes},
      {"flip y", [] { return FlipY::create(true); }, ReverseKind::Undoes},
      {"call function with node", [] { return CallFuncN::create([](Node* n) { n->setUserInt(n->getUserInt() + 1); }); },
       ReverseKind::SameAsClone},
      {"remove self", [] { return RemoveSelf::create(); }, ReverseKind::SameAsClone},
      {"sequence", [] { return Sequence::create(move(), ScaleBy::create(0.25f, 2.f), Hide::create(), nullptr); },
       ReverseKind::Custom,
       [](PropsNode* n) {
         EXPECT_TRUE(n->isVisible());  // the hide reverses to a show, first
         // The move's reverse takes 30 off the starting x of 10, giving -20, and the scale by 2
         // reverses to a half, so 1.5 becomes 0.75.
         EXPECT_NEAR(n->getPositionX(), 10.f - 30.f, 1e-3f);
         EXPECT_NEAR(n->getScale(), 0.75f, 1e-3f);
       }},
      {"sequence of relative moves", [] { return Sequence::create(move(), RotateBy::create(0.2f, 40.f), nullptr); },
       ReverseKind::Undoes},
      {"spawn", [] { return Spawn::create(move(), RotateBy::create(0.5f, 90.f), TintBy::create(0.75f, -20, 0, 0), nullptr); },
       ReverseKind::Undoes},
      {"repeat", [] { return Repeat::create(MoveBy::create(0.3f, Vec2(5, 1)), 3); }, ReverseKind::Undoes},
      {"repeat forever", [] { return RepeatForever::create(MoveBy::create(0.4f, Vec2(5, 1))); }, ReverseKind::Undoes},
      {"speed", [] { return Speed::create(move(), 1.5f); }, ReverseKind::Undoes},
      {"ease in", ease([](ActionInterval* a) { return EaseIn::create(a, 2.f); }), ReverseKind::Undoes},
      {"ease out", ease([](ActionInterval* a) { return EaseOut::create(a, 3.f); }), ReverseKind::Undoes},
      {"ease in-out", ease([](ActionInterval* a) { return EaseInOut::create(a, 2.f); }), ReverseKind::Undoes},
      {"bezier ease", ease([](ActionInterval* a) {
         // The curve is set after creation, so this entry also covers state that a copy can't get
         // from the arguments of create.
         auto* e = EaseBezierAction::create(a);
         e->setBezierParameters(0.f, 0.2f, 0.9f, 1.f);
         return e;
       }), ReverseKind::Undoes},
  };
  using Wrap = ActionInterval* (*)(ActionInterval*);
  // Plain function pointers suffice, as none of these lambdas captures anything. The spelled-out
  // return type is required: a lambda returning, say, EaseSineIn* would not convert to a pointer
  // to a function returning ActionInterval*.
  const std::pair<const char*, Wrap> fixed[] = {
      {"sine in", [](ActionInterval* a) -> ActionInterval* { return EaseSineIn::create(a); }},
      {"sine out", [](ActionInterval* a) -> ActionInterval* { return EaseSineOut::create(a); }},
      {"sine in-out", [](ActionInterval* a) -> ActionInterval* { return EaseSineInOut::create(a); }},
      {"quadratic in", [](ActionInterval* a) -> ActionInterval* { return EaseQuadraticActionIn::create(a); }},
      {"quadratic out", [](ActionInterval* a) -> ActionInterval* { return EaseQuadraticActionOut::create(a); }},
      {"quadratic in-out", [](ActionInterval* a) -> ActionInterval* { return EaseQuadraticActionInOut::create(a); }},
      {"cubic in", [](ActionInterval* a) -> ActionInterval* { return EaseCubicActionIn::create(a); }},
      {"cubic out", [](ActionInterval* a) -> ActionInterval* { return EaseCubicActionOut::create(a); }},
      {"cubic in-out", [](ActionInterval* a) -> ActionInterval* { return EaseCubicActionInOut::create(a); }},
      {"quartic in", [](ActionInterval* a) -> ActionInterval* { return EaseQuarticActionIn::create(a); }},
      {"quartic out", [](ActionInterval* a) -> ActionInterval* { return EaseQuarticActionOut::create(a); }},
      {"quartic in-out", [](ActionInterval* a) -> ActionInterval* { return EaseQuarticActionInOut::create(a); }},
      {"quintic in", [](ActionInterval* a) -> ActionInterval* { return EaseQuinticActionIn::create(a); }},
      {"quintic out", [](ActionInterval* a) -> ActionInterval* { return EaseQuinticActionOut::create(a); }},
      {"quintic in-out", [](ActionInterval* a) -> ActionInterval* { return EaseQuinticActionInOut::create(a); }},
      {"exponential in", [](ActionInterval* a) -> ActionInterval* { return EaseExponentialIn::create(a); }},
      {"exponential out", [](ActionInterval* a) -> ActionInterval* { return EaseExponentialOut::create(a); }},
      {"exponential in-out", [](ActionInterval* a) -> ActionInterval* { return EaseExponentialInOut::create(a); }},
      {"circle in", [](ActionInterval* a) -> ActionInterval* { return EaseCircleActionIn::create(a); }},
      {"circle out", [](ActionInterval* a) -> ActionInterval* { return EaseCircleActionOut::create(a); }},
      {"circle in-out", [](ActionInterval* a) -> ActionInterval* { return EaseCircleActionInOut::create(a); }},
      {"elastic in", [](ActionInterval* a) -> ActionInterval* { return EaseElasticIn::create(a); }},
      {"elastic out", [](ActionInterval* a) -> ActionInterval* { return EaseElasticOut::create(a, 0.4f); }},
      {"elastic in-out", [](ActionInterval* a) -> ActionInterval* { return EaseElasticInOut::create(a); }},
      {"back in", [](ActionInterval* a) -> ActionInterval* { return EaseBackIn::create(a); }},
      {"back out", [](ActionInterval* a) -> ActionInterval* { return EaseBackOut::create(a); }},
      {"back in-out", [](ActionInterval* a) -> ActionInterval* { return EaseBackInOut::create(a); }},
      {"bounce in", [](ActionInterval* a) -> ActionInterval* { return EaseBounceIn::create(a); }},
      {"bounce out", [](ActionInterval* a) -> ActionInterval* { return EaseBounceOut::create(a); }},
      {"bounce in-out", [](ActionInterval* a) -> ActionInterval* { return EaseBounceInOut::create(a); }},
  };
  // The wider tolerance follows from move(): 0.1 % of its 40 units in y is 0.04, just under the
  // 0.06 allowed. The factory copies the function pointer, so it doesn't depend on the local array
  // after this function returns.
  for (const auto& [name, wrap] : fixed) {
    // Exponential in stops 0.1 % short of its end, so its round trip is off by that much.
    list.push_back({name, [wrap] { return wrap(move()); }, ReverseKind::Undoes, nullptr, 0.06f});
  }
  return list;
}

using CloneReverse = ActionTest;

// The first update starts the action without using up time, and the other six give it 6 x 0.25 =
// 1.5 s. The removal at the end matters for the endless repeat, which would otherwise keep moving
// the node while its reverse runs. Both directions get the same time, so even that one comes back
// to its start.
void runAlone(Action* action, Node* node) {
  ActionTest::manager()->addAction(action, node, false);
  for (int i = 0; i < 7; ++i) ActionTest::manager()->update(0.25f);
  ActionTest::manager()->removeAllActionsFromTarget(node);
}

// The size check guards the indexing below. A failed ASSERT leaves just this helper, and the
// calling test goes on.
void expectStatesNear(const std::vector<float>& a, const std::vector<float>& b, float tolerance) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], tolerance) << "property " << i;
}

}  // namespace

// A clone is a fresh, unstarted copy that does exactly what the original does.
TEST_F(CloneReverse, EveryCloneRunsTheSame) {
  // The trace adds the row's name to a failure, which would otherwise show a property index and no
  // action.
  for (const Kind& kind : kinds()) {
    SCOPED_TRACE(kind.name);
    Action* original = kind.make();
    ASSERT_NE(original, nullptr);
    original->setTag(5);
    // Cloned before the original is started, and the clone must have no target of its own yet.
    Action* clone = original->clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, original);
    EXPECT_EQ(clone->getTarget(), nullptr);
    // Two nodes with equal starting values, one per action, driven by the same updates.
    PropsNode* a = PropsNode::create();
    PropsNode* b = PropsNode::create();
    manager()->addAction(original, a, false);
    manager()->addAction(clone, b, false);
    for (int i = 0; i < 7; ++i) {
      manager()->update(0.25f);
      // Compared after each update and not just at the end, so a clone that lost its easing curve
      // or jump count fails midway even if both reach the same end point.
      expectStatesNear(a->state(), b->state(), 1e-5f);
    }
    // Clears the endless repeat too, which would otherwise go on being updated during the rows
    // that follow.
    manager()->removeAllActions();
  }
}

// The reverse is never null: relative actions undo themselves, absolute ones (with no opposite)
// are clones, and the pairs (show and hide, fade in and out) swap.
TEST_F(CloneReverse, EveryReverseGoesBackOrIsAClone) {
  for (const Kind& kind : kinds()) {
    SCOPED_TRACE(kind.name);
    Action* action = kind.make();
    // Taken before the action has run, so the reverse can rely on nothing but what the action was
    // created with.
    Action* reverse = action->reverse();
    ASSERT_NE(reverse, nullptr);
    PropsNode* node = PropsNode::create();
    const std::vector<float> initial = node->state();
    switch (kind.reverse) {
      case ReverseKind::Undoes:
        runAlone(action, node);
        // The reverse starts from wherever the action left the node, hence the order and the
        // shared node.
        runAlone(reverse, node);
        expectStatesNear(node->state(), initial, kind.tolerance);
        break;
      case ReverseKind::SameAsClone: {
        // Needs a second fresh node: the function call that adds 1 to the user int should leave 1
        // on each, whereas on a shared node the two runs would add up to 2.
        PropsNode* other = PropsNode::create();
        runAlone(action, node);
        runAlone(reverse, other);
        expectStatesNear(node->state(), other->state(), 1e-5f);
        break;
      }
      case ReverseKind::Custom:
        // The forward action is left out so that the end state comes from the reverse alone: a
        // fade in reversed takes the opacity from 100 to 0.
        runAlone(reverse, node);
        kind.checkReverse(node);
        break;
    }
  }
}

// The original call is never run itself; the clone and the reverse each add 1 to the captured
// counter, which gives 2. A step of zero length is enough, because instant actions finish on their
// first update.
TEST_F(CloneReverse, CallFunctionClonesAndReversesCallTheSameFunction) {
  int calls = 0;
  CallFunc* call = CallFunc::create([&calls] { ++calls; });
  Node* node = newNode();
  run(call->clone(), node);
  run(call->reverse(), node);
  step(1, 0.f);
  EXPECT_EQ(calls, 2);

  // An empty function makes a call that does nothing, so a sequence keeps its shape.
  std::string log;
  // A null in the argument list ends a sequence. If the first create returned null for its empty
  // function, the list would stop there, the place would never run and the node would not reach
  // (4, 4).
  run(Sequence::create(CallFunc::create(nullptr), CallFuncN::create(nullptr), Place::create(Vec2(4, 4)),
                       CallFunc::create(nullptr)->clone(), nullptr),
      node);
  step(1, 0.f);
  EXPECT_EQ(node->getPosition(), Vec2(4, 4));
}

TEST_F(CloneReverse, FlipsOnlyReachFlippableNodes) {
  PropsNode* sprite = PropsNode::create();
  Node* plain = newNode();
  run(Sequence::create(FlipX::create(true), FlipY::create(true), nullptr), sprite);
  run(Sequence::create(FlipX::create(true), FlipY::create(true), nullptr), plain);
  step(1, 0.f);
  EXPECT_TRUE(sprite->flipX);
  EXPECT_TRUE(sprite->flipY);
  // The plain node has no flip to read back, so what is checked for it is that its sequence ran to
  // the end like the other one.
  EXPECT_EQ(manager()->getNumberOfRunningActions(), 0u);
}
