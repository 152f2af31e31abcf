/*
 * Checks how timed actions change a node's properties over time, with the fixture stepping the
 * action manager by hand so elapsed time depends only on the steps a test asks for. Most tests put
 * a fresh node under an action with run(), advance it with step() and read one property. For a
 * non-zero duration the first step only starts the action at progress 0, so after n steps of dt it
 * stands at (n - 1) * dt; the step counts below include that extra one. The last test bypasses the
 * manager and hands progress values straight to the actions.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ActionTestSupport.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionProgress.h"
#include "engine/actions/TweenFunction.h"
#include "engine/base/RefPtr.h"

using namespace engine;
using actiontest::ActionTest;

namespace {

// A node with a percentage, standing in for the progress timer.
class PercentNode : public Node, public ProgressTarget {
 public:
  // The node belongs to the autorelease pool, which the fixture clears in TearDown, so a test can
  // keep using the raw pointer after the manager has let its target go.
  static PercentNode* create() { return createAutoreleased<PercentNode>(); }
  void setPercentage(float p) override { percentage = p; }
  float getPercentage() const override { return percentage; }
  // Public so a test can place the bar at a starting value and read the result without going
  // through the interface the action uses.
  float percentage = 0.f;
};

}  // namespace

using ActionTiming = ActionTest;

// At dt = 0.25 a one-second action shows its start on the first step (the time before it was
// started does not count), then a quarter more on each step, and is gone after the fifth.
TEST_F(ActionTiming, IntervalActionsAtFixedStep) {
  struct Case {
    const char* name;
    // A factory rather than a ready action, so each action is created in the loop next to the node
    // it runs on.
    std::function<FiniteTimeAction*()> make;
    // Gives the one property under test as a float, which lets byte-sized opacity and colour share
    // the table with positions and angles.
    std::function<float(Node*)> read;
    float start;
    std::vector<float> expected;  // after steps 1..5
  };
  // Each row lists the values at progress 0, 0.25, 0.5, 0.75 and 1. Fade to 55 from 255 covers
  // 200, so it drops 50 a step; tint by -100 takes 25 off red each time. The jump is a parabola 10
  // high, 4 * 10 * p * (1 - p), hence 7.5 at both quarters and 10 at the middle.
  const std::vector<Case> cases = {
      {"move by", [] { return MoveBy::create(1.f, Vec2(100, 0)); }, [](Node* n) { return n->getPositionX(); },
       0.f, {0, 25, 50, 75, 100}},
      {"move to", [] { return MoveTo::create(1.f, Vec2(0, 40)); }, [](Node* n) { return n->getPositionY(); },
       0.f, {0, 10, 20, 30, 40}},
      {"scale to", [] { return ScaleTo::create(1.f, 3.f); }, [](Node* n) { return n->getScaleY(); },
       1.f, {1, 1.5f, 2, 2.5f, 3}},
      {"scale by", [] { return ScaleBy::create(1.f, 1.f, 5.f); }, [](Node* n) { return n->getScaleY(); },
       1.f, {1, 2, 3, 4, 5}},
      {"rotate by", [] { return RotateBy::create(1.f, 360.f); }, [](Node* n) { return n->getRotation(); },
       0.f, {0, 90, 180, 270, 360}},
      {"skew by", [] { return SkewBy::create(1.f, 20.f, 0.f); }, [](Node* n) { return n->getSkewX(); },
       0.f, {0, 5, 10, 15, 20}},
      {"jump by", [] { return JumpBy::create(1.f, Vec2(0, 0), 10.f, 1); },
       [](Node* n) { return n->getPositionY(); }, 0.f, {0, 7.5f, 10, 7.5f, 0}},
      {"fade to", [] { return FadeTo::create(1.f, 55); }, [](Node* n) { return float(n->getOpacity()); },
       255.f, {255, 205, 155, 105, 55}},
      {"tint by", [] { return TintBy::create(1.f, -100, 0, 0); },
       [](Node* n) { return float(n->getColor().r); }, 255.f, {255, 230, 205, 180, 155}},
      {"delay", [] { return DelayTime::create(1.f); }, [](Node* n) { return n->getPositionX(); },
       0.f, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* node = newNode();
    run(c.make(), node);
    // Read before any step: adding an action must not touch the node, which changes only once the
    // manager updates.
    EXPECT_FLOAT_EQ(c.read(node), c.start);
    for (size_t i = 0; i < c.expected.size(); ++i) {
      // Asked before every step, so an action that ends early is caught at the step where it
      // vanished, even for the delay, whose position never changes.
      EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(node), 1u) << "before step " << i + 1;
      step(1, 0.25f);
      EXPECT_NEAR(c.read(node), c.expected[i], 1e-4f) << "after step " << i + 1;
    }
    EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(node), 0u);
  }
}

// Summed float frame times fall a little short of the whole (60 x 1/60 or 3 x 0.1 vs 0.3);
// the action still ends on the frame its duration names, not one later.
TEST_F(ActionTiming, EndsOnTheStepItsDurationNames) {
  // steps is the duration divided by dt, such as 0.6 s at 1/60 s giving 36; the starting step is
  // not counted in it.
  struct Case { float duration, dt; int steps; };
  const Case cases[] = {{1.f, 1.f / 60.f, 60}, {0.3f, 0.1f, 3}, {2.f, 1.f / 30.f, 60}, {0.6f, 1.f / 60.f, 36}};
  for (const Case& c : cases) {
    Node* node = newNode();
    run(MoveBy::create(c.duration, Vec2(60, 0)), node);
    // Stops one step short of the end. For 0.3 at 0.1 this makes three steps, the start plus two
    // of progress, so about 0.2 has elapsed and the action must still run; the single step below
    // brings it to 0.3 and must finish it.
    step(1 + c.steps - 1, c.dt);  // the first step only starts it
    EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(node), 1u) << c.duration << "/" << c.dt;
    step(1, c.dt);
    EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(node), 0u) << c.duration << "/" << c.dt;
    // Ending on time is not enough: the last step must also deliver the whole move, although the
    // summed time may be a little under the duration. The manager no longer holds the node here,
    // but the pool still does.
    EXPECT_FLOAT_EQ(node->getPositionX(), 60.f);
  }
}

// With no duration there is no separate starting step: one update, even with dt = 0, applies the
// whole move and removes the action. Progress computed as elapsed over duration would be 0 / 0
// here.
TEST_F(ActionTiming, ZeroDurationFinishesInOneStep) {
  Node* node = newNode();
  run(MoveBy::create(0.f, Vec2(7, 8)), node);
  step(1, 0.f);
  EXPECT_EQ(node->getPosition(), Vec2(7, 8));
  EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(node), 0u);
}

// The turn is the difference between the angles brought within half a circle, and the end is the
// start plus that turn, not the angle asked for. From 10 to 350 the difference of 340 becomes -20,
// so the node passes 0 and ends at -10; from 350 to 10 it becomes +20 and ends at 370. The 720 in
// the last row is two full circles, so nothing turns.
TEST_F(ActionTiming, RotateToTakesTheShortWayRound) {
  struct Case { float from, to, half, end; };
  const Case cases[] = {{10, 350, 0, -10}, {350, 10, 360, 370}, {0, 90, 45, 90}, {0, -170, -85, -170},
                        {30, 30 + 720, 30, 30}};
  for (const Case& c : cases) {
    Node* node = newNode();
    node->setRotation(c.from);
    run(RotateTo::create(1.f, c.to), node);
    // Three steps reach progress 0.5: one to start, two of a quarter each.
    step(3, 0.25f);
    EXPECT_NEAR(node->getRotation(), c.half, 1e-4f) << c.from << " -> " << c.to;
    step(2, 0.25f);
    EXPECT_NEAR(node->getRotation(), c.end, 1e-4f) << c.from << " -> " << c.to;
  }
}

TEST_F(ActionTiming, BezierAndJumpEndOnTheirTargets) {
  Node* node = newNode();
  node->setPosition(10, 10);
  // The first point is where the curve ends, the other two are its control points. All are
  // absolute for BezierTo; relative to the start at (10, 10) they are (100, 0), (0, 100) and (100,
  // 100).
  BezierConfig path{Vec2(110, 10), Vec2(10, 110), Vec2(110, 110)};
  run(BezierTo::create(1.f, path), node);
  step(3, 0.25f);
  // Halfway along the curve: x = 0.5 * 100 + 10, y = 0.75 * 100 + 10.
  EXPECT_NEAR(node->getPositionX(), 60.f, 1e-4f);
  // At the midpoint the control points weigh 3/8 each and the end 1/8, so y is 0.375 * 100 + 0.375
  // * 100 = 75 above the start.
  EXPECT_NEAR(node->getPositionY(), 85.f, 1e-4f);
  step(2, 0.25f);
  EXPECT_EQ(node->getPosition(), Vec2(110, 10));

  Node* jumper = newNode();
  // Two jumps of height 20 share the second, so each takes half of it while x moves evenly towards
  // 40.
  run(JumpTo::create(1.f, Vec2(40, 0), 20.f, 2), jumper);
  step(2, 0.25f);  // a quarter of the way: top of the first jump
  EXPECT_NEAR(jumper->getPositionX(), 10.f, 1e-4f);
  EXPECT_NEAR(jumper->getPositionY(), 20.f, 1e-4f);
  step(3, 0.25f);
  EXPECT_NEAR(jumper->getPositionX(), 40.f, 1e-4f);
  EXPECT_NEAR(jumper->getPositionY(), 0.f, 1e-4f);
}

// Two blinks in one second give slices of 0.5 s, each hidden for its first half and shown for the
// second. The samples fall at 0, 0.125, 0.25 and so on; 0.25 lies exactly on the border and still
// counts as hidden, which leaves one visible sample in four.
TEST_F(ActionTiming, BlinkGivesBackTheVisibilityItFound) {
  Node* node = newNode();
  std::vector<bool> seen;
  run(Blink::create(1.f, 2), node);
  for (int i = 0; i < 8; ++i) {
    step(1, 0.125f);
    seen.push_back(node->isVisible());
  }
  EXPECT_EQ(seen, (std::vector<bool>{false, false, false, true, false, false, false, true}));
  // This step reaches the full duration, where the blink pattern would begin a new hidden half;
  // the node is visible because the action puts back the state it found at its start.
  step(1, 0.125f);
  EXPECT_TRUE(node->isVisible());
  EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(node), 0u);
}

// Progress goes from wherever the bar stands, also from a full bar downwards.
TEST_F(ActionTiming, ProgressMovesThePercentageBothWays) {
  PercentNode* bar = PercentNode::create();
  bar->percentage = 100.f;
  run(ProgressTo::create(1.f, 50.f), bar);
  // Halfway from 100 down to 50.
  step(3, 0.25f);
  EXPECT_FLOAT_EQ(bar->percentage, 75.f);
  step(2, 0.25f);
  EXPECT_FLOAT_EQ(bar->percentage, 50.f);

  // The bar stands at 50 from the run before, yet the first step must show 20: this action sets
  // its own starting value instead of taking the current one.
  run(ProgressFromTo::create(1.f, 20.f, 60.f), bar);
  step(1, 0.25f);
  EXPECT_FLOAT_EQ(bar->percentage, 20.f);
  step(4, 0.25f);
  EXPECT_FLOAT_EQ(bar->percentage, 60.f);

  // A plain node has no percentage: nothing happens, nothing breaks.
  Node* plain = newNode();
  run(ProgressTo::create(1.f, 50.f), plain);
  // One step more than a one-second action needs, so it must have run its time and been removed
  // like any other, though it had nothing to change.
  step(6, 0.25f);
  EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(plain), 0u);
}

// Each eased action hands its inner action f(t): a move of 100 shows 100 f(0.5) at the midpoint
// and 100 f(1) at the end (99.9 for exponential in).
TEST_F(ActionTiming, EveryEaseDrivesItsActionByItsCurve) {
  namespace tf = tweenfunc;
  using Make = std::function<ActionInterval*(ActionInterval*)>;
  // make wraps the given move in an ease; curve is the function that ease is expected to follow,
  // with its parameters filled in.
  struct Case { const char* name; Make make; std::function<float(float)> curve; };
  // An exponent of 1 must leave time unchanged, so that row uses the identity, not the library's
  // own function, and expects 50 at the midpoint. The elastic eases created without a period are
  // compared with a period of 0.3, which pins down their default.
  const std::vector<Case> cases = {
      {"ease in 2", [](ActionInterval* a) { return EaseIn::create(a, 2.f); }, [](float t) { return tf::easeIn(t, 2.f); }},
      {"ease in 0.5", [](ActionInterval* a) { return EaseIn::create(a, 0.5f); }, [](float t) { return tf::easeIn(t, 0.5f); }},
      {"ease out 2", [](ActionInterval* a) { return EaseOut::create(a, 2.f); }, [](float t) { return tf::easeOut(t, 2.f); }},
      {"ease in-out 3", [](ActionInterval* a) { return EaseInOut::create(a, 3.f); }, [](float t) { return tf::easeInOut(t, 3.f); }},
      {"ease in 1", [](ActionInterval* a) { return EaseIn::create(a, 1.f); }, [](float t) { return t; }},
      {"sine in", [](ActionInterval* a) { return EaseSineIn::create(a); }, tf::sineEaseIn},
      {"sine out", [](ActionInterval* a) { return EaseSineOut::create(a); }, tf::sineEaseOut},
      {"sine in-out", [](ActionInterval* a) { return EaseSineInOut::create(a); }, tf::sineEaseInOut},
      {"quadratic in", [](ActionInterval* a) { return EaseQuadraticActionIn::create(a); }, tf::quadEaseIn},
      {"quadratic out", [](ActionInterval* a) { return EaseQuadraticActionOut::create(a); }, tf::quadEaseOut},
      {"quadratic in-out", [](ActionInterval* a) { return EaseQuadraticActionInOut::create(a); }, tf::quadEaseInOut},
      {"cubic in", [](ActionInterval* a) { return EaseCubicActionIn::create(a); }, tf::cubicEaseIn},
      {"cubic out", [](ActionInterval* a) { return EaseCubicActionOut::create(a); }, tf::cubicEaseOut},
      {"cubic in-out", [](ActionInterval* a) { return EaseCubicActionInOut::create(a); }, tf::cubicEaseInOut},
      {"quartic in", [](ActionInterval* a) { return EaseQuarticActionIn::create(a); }, tf::quartEaseIn},
      {"quartic out", [](ActionInterval* a) { return EaseQuarticActionOut::create(a); }, tf::quartEaseOut},
      {"quartic in-out", [](ActionInterval* a) { return EaseQuarticActionInOut::create(a); }, tf::quartEaseInOut},
      {"quintic in", [](ActionInterval* a) { return EaseQuinticActionIn::create(a); }, tf::quintEaseIn},
      {"quintic out", [](ActionInterval* a) { return EaseQuinticActionOut::create(a); }, tf::quintEaseOut},
      {"quintic in-out", [](ActionInterval* a) { return EaseQuinticActionInOut::create(a); }, tf::quintEaseInOut},
      {"exponential in", [](ActionInterval* a) { return EaseExponentialIn::create(a); }, tf::expoEaseIn},
      {"exponential out", [](ActionInterval* a) { return EaseExponentialOut::create(a); }, tf::expoEaseOut},
      {"exponential in-out", [](ActionInterval* a) { return EaseExponentialInOut::create(a); }, tf::expoEaseInOut},
      {"circle in", [](ActionInterval* a) { return EaseCircleActionIn::create(a); }, tf::circEaseIn},
      {"circle out", [](ActionInterval* a) { return EaseCircleActionOut::create(a); }, tf::circEaseOut},
      {"circle in-out", [](ActionInterval* a) { return EaseCircleActionInOut::create(a); }, tf::circEaseInOut},
      {"elastic in", [](ActionInterval* a) { return EaseElasticIn::create(a); }, [](float t) { return tf::elasticEaseIn(t, 0.3f); }},
      {"elastic out", [](ActionInterval* a) { return EaseElasticOut::create(a); }, [](float t) { return tf::elasticEaseOut(t, 0.3f); }},
      {"elastic out 0.6", [](ActionInterval* a) { return EaseElasticOut::create(a, 0.6f); }, [](float t) { return tf::elasticEaseOut(t, 0.6f); }},
      {"elastic in-out", [](ActionInterval* a) { return EaseElasticInOut::create(a); }, [](float t) { return tf::elasticEaseInOut(t, 0.3f); }},
      {"back in", [](ActionInterval* a) { return EaseBackIn::create(a); }, tf::backEaseIn},
      {"back out", [](ActionInterval* a) { return EaseBackOut::create(a); }, tf::backEaseOut},
      {"back in-out", [](ActionInterval* a) { return EaseBackInOut::create(a); }, tf::backEaseInOut},
      {"bounce in", [](ActionInterval* a) { return EaseBounceIn::create(a); }, tf::bounceEaseIn},
      {"bounce out", [](ActionInterval* a) { return EaseBounceOut::create(a); }, tf::bounceEaseOut},
      {"bounce in-out", [](ActionInterval* a) { return EaseBounceInOut::create(a); }, tf::bounceEaseInOut},
      {"bezier", [](ActionInterval* a) { auto* e = EaseBezierAction::create(a); e->setBezierParameters(0.f, 0.5f, 0.9f, 1.f); return e; },
       [](float t) { return tf::bezieratFunction(0.f, 0.5f, 0.9f, 1.f, t); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* node = newNode();
    run(c.make(MoveBy::create(1.f, Vec2(100, 0))), node);
    step(1, 0.25f);
    // The expected value comes from the curve at the ends too, rather than a fixed 0 and 100,
    // because a curve need not meet them exactly.
    EXPECT_NEAR(node->getPositionX(), 100.f * c.curve(0.f), 1e-3f);
    step(2, 0.25f);
    EXPECT_NEAR(node->getPositionX(), 100.f * c.curve(0.5f), 1e-3f);
    step(2, 0.25f);
    EXPECT_NEAR(node->getPositionX(), 100.f * c.curve(1.f), 1e-3f);
    // The ease takes its duration from the move inside it, so it ends after the same five steps,
    // whatever value its curve ends on.
    EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(node), 0u);
  }
}

// An overshooting ease pushes opacity and colour past 0..255; they are clamped, never wrapped.
TEST_F(ActionTiming, OvershootingEaseKeepsOpacityAndColourInRange) {
  // Opacity starts at its lowest value, so any negative progress leads below 0. Wrapped into a
  // byte, a small negative number would come out near 255 and flash the node fully opaque.
  Node* node = newNode();
  node->setOpacity(0);
  run(EaseBackIn::create(FadeTo::create(1.f, 255)), node);
  step(2, 0.25f);  // back in at 0.25 is below zero
  EXPECT_EQ(node->getOpacity(), 0);

  Node* tinted = newNode();
  tinted->setColor(Color3B(0, 255, 255));
  // Red rises while green and blue fall, so one overshoot tests both limits: red would go past 255
  // and the other two below 0.
  run(EaseBackOut::create(TintTo::create(1.f, 255, 0, 0)), tinted);
  step(3, 0.25f);  // back out at 0.5 is above one
  EXPECT_EQ(tinted->getColor(), Color3B(255, 0, 0));
}

// A broken duration or ease hands the fade and the tint any real, NaN and infinities included:
// every channel saturates at 0 or 255 (NaN counts as 0) and is never converted out of range.
TEST_F(ActionTiming, OpacityAndColourSaturateWhateverTheProgressIs) {
  const float inf = std::numeric_limits<float>::infinity();
  // Fading from 0 to 255 makes the channel 255 * t before clamping. For 0.5 that is 127.5, and the
  // expected 127 shows the fraction is cut off, not rounded; 2 gives 510 and saturates at 255.
  const struct {
    float t;
    uint8_t byte;
  } cases[] = {{std::nanf(""), 0}, {inf, 255}, {-inf, 0}, {1e30f, 255}, {-1e30f, 0},
               {2.f, 255},         {-0.5f, 0}, {0.5f, 127}, {1.f, 255}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    Node* node = newNode();
    node->setOpacity(0);
    // No manager holds this action, so the RefPtr keeps it for the length of the pass.
    engine::RefPtr<FadeTo> fade(FadeTo::create(1.f, 255));
    // Must follow setOpacity(0): the fade runs from the opacity it finds at its start, and the
    // expected bytes assume 0.
    fade->startWithTarget(node);
    // Takes progress, not a frame time, so values that stepping would not normally produce can be
    // fed in directly.
    fade->update(c.t);
    EXPECT_EQ(node->getOpacity(), c.byte);

    // Blue stays 0: nought times an infinity is NaN, and that too gives 0.
    node->setColor(Color3B(0, 0, 0));
    engine::RefPtr<TintTo> tint(TintTo::create(1.f, 255, 255, 0));
    tint->startWithTarget(node);
    tint->update(c.t);
    // Red and green both run from 0 to 255 as the fade did, so they must give the same byte.
    EXPECT_EQ(node->getColor(), Color3B(c.byte, c.byte, 0));
  }
}
