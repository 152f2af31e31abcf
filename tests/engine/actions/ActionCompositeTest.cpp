/*
 * Drives sequences, spawns, repeats, speeds and eases in chosen time steps and checks where the
 * node ends up, which calls ran and whether the action has finished. Calls are observed through
 * marks appended to a string, movement through the node's own properties. The first step after an
 * action is added starts it and uses up no time, which is why many tests take one step before
 * those they count. The later tests put subclasses defined here inside the built-in composites, to
 * pin down which overrides and duration changes a composite has to respect.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "ActionTestSupport.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"

using namespace engine;
using actiontest::ActionTest;

using CompositeActions = ActionTest;

namespace {

// The log is captured by reference and must outlive the action; the mark is copied. Order and
// repetition can both be read from the string, so "aab" would mean that the first call ran twice.
CallFunc* record(std::string& log, char mark) {
  return CallFunc::create([&log, mark] { log += mark; });
}

}  // namespace

// One huge step jumps over every seam: each instant action still runs, exactly once, in order,
// and every move reaches its end.
TEST_F(CompositeActions, InstantActionsAtSeamsRunOnceUnderOneBigStep) {
  // The sequence lasts 1 + 1 + 2 = 4 s, so the steps overshoot it, match it exactly or cut it into
  // about 240 frames.
  struct Case { const char* name; float bigStep; };
  for (const Case& c : {Case{"one big step", 100.f}, Case{"exact", 4.f}, Case{"frames", 1.f / 60.f}}) {
    SCOPED_TRACE(c.name);
    std::string log;
    Node* node = newNode();
    run(Sequence::create(record(log, 'a'), MoveBy::create(1.f, Vec2(10, 0)), record(log, 'b'),
                         Place::create(Vec2(0, 50)), MoveBy::create(1.f, Vec2(0, 10)), record(log, 'c'),
                         Sequence::create(record(log, 'd'), DelayTime::create(2.f), record(log, 'e'), nullptr),
                         record(log, 'f'), nullptr),
        node);
    // The limit of 400 leaves room for those frames and still ends the loop if the sequence never
    // finishes.
    for (int i = 0; i < 400 && manager()->getNumberOfRunningActionsInTarget(node) > 0; ++i) step(1, c.bigStep);
    EXPECT_EQ(log, "abcdef");
    // The place discards the first move's x of 10, and the second move adds 10 to its y of 50. Run
    // out of order, the parts would end somewhere else.
    EXPECT_EQ(node->getPosition(), Vec2(0, 60));
  }
}

TEST_F(CompositeActions, SequenceOfInstantsAlone) {
  std::string log;
  Node* node = newNode();
  // The total length is zero, so no progress can be worked out by dividing by it; one step of zero
  // length must still run all the parts.
  run(Sequence::create(record(log, '1'), Hide::create(), record(log, '2'), nullptr), node);
  step(1, 0.f);
  EXPECT_EQ(log, "12");
  EXPECT_FALSE(node->isVisible());
  EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(node), 0u);
  // Further time must not run the finished sequence again.
  step(3, 1.f);
  EXPECT_EQ(log, "12");
}

TEST_F(CompositeActions, SequenceCreationForms) {
  Node* a = newNode();
  Node* b = newNode();
  Node* c = newNode();
  // The same two moves through the null-terminated, braced and vector forms. One step starts them
  // and three more cover the 1 + 2 s, ending at x = 3.
  run(Sequence::create(MoveBy::create(1.f, Vec2(1, 0)), MoveBy::create(2.f, Vec2(2, 0)), nullptr), a);
  run(Sequence::create({MoveBy::create(1.f, Vec2(1, 0)), MoveBy::create(2.f, Vec2(2, 0))}), b);
  std::vector<FiniteTimeAction*> list{MoveBy::create(1.f, Vec2(1, 0)), MoveBy::create(2.f, Vec2(2, 0))};
  run(Sequence::create(list), c);
  step(4, 1.f);
  EXPECT_EQ(a->getPosition(), Vec2(3, 0));
  EXPECT_EQ(b->getPosition(), Vec2(3, 0));
  EXPECT_EQ(c->getPosition(), Vec2(3, 0));

  // One action alone, a null in the list (a failed create) ending it, and nothing at all.
  Sequence* single = Sequence::create(MoveBy::create(2.f, Vec2(5, 0)), nullptr);
  ASSERT_NE(single, nullptr);
  EXPECT_FLOAT_EQ(single->getDuration(), 2.f);
  Sequence* cut = Sequence::create(DelayTime::create(1.f), nullptr, DelayTime::create(5.f));
  ASSERT_NE(cut, nullptr);
  // The length is 1 and not 6, because the delay after the null is never read.
  EXPECT_FLOAT_EQ(cut->getDuration(), 1.f);
  EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{}), nullptr);
  EXPECT_EQ(Sequence::createWithTwoActions(DelayTime::create(1.f), nullptr), nullptr);
}

// A spawn lasts as long as its longest part, here 2 s. After 1 s the short move is done at x = 10
// and the long one is halfway at y = 10; after that x must hold still while y goes on to 20. The
// instant part is padded as well, yet must run once, at the start.
TEST_F(CompositeActions, SpawnRunsTogetherAndPadsTheShorter) {
  std::string log;
  Node* node = newNode();
  Spawn* spawn = Spawn::create(MoveBy::create(1.f, Vec2(10, 0)), MoveBy::create(2.f, Vec2(0, 20)),
                               record(log, 's'), nullptr);
  ASSERT_NE(spawn, nullptr);
  EXPECT_FLOAT_EQ(spawn->getDuration(), 2.f);
  run(spawn, node);
  step(1, 0.5f);
  EXPECT_EQ(log, "s");
  step(2, 0.5f);
  EXPECT_EQ(node->getPosition(), Vec2(10, 10));
  step(2, 0.5f);
  EXPECT_EQ(node->getPosition(), Vec2(10, 20));
  EXPECT_EQ(log, "s");
  EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(node), 0u);
}

TEST_F(CompositeActions, RepeatRunsItsActionNTimes) {
  Node* node = newNode();
  // Three runs of 0.5 s. After 0.75 s one and a half runs are done, so x is 15, and the remaining
  // 0.75 s bring it to 30.
  run(Repeat::create(MoveBy::create(0.5f, Vec2(10, 0)), 3), node);
  step(1, 0.25f);
  step(3, 0.25f);
  EXPECT_FLOAT_EQ(node->getPositionX(), 15.f);
  step(3, 0.25f);
  EXPECT_FLOAT_EQ(node->getPositionX(), 30.f);
  EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(node), 0u);

  // Instant inner actions and runs jumped over by one step each still count once per run.
  std::string log;
  Node* other = newNode();
  // With no length to wait for, all three runs fit in the one step of zero length.
  run(Repeat::create(record(log, 'x'), 3), other);
  step(1, 0.f);
  EXPECT_EQ(log, "xxx");
  log.clear();
  run(Repeat::create(Sequence::create(DelayTime::create(0.25f), record(log, 'y'), nullptr), 4), other);
  step(1, 0.f);
  // The four runs need 1 s together, so this single step passes all of them and must still make
  // four separate calls.
  step(1, 5.f);
  EXPECT_EQ(log, "yyyy");
  EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(other), 0u);
  EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
}

TEST_F(CompositeActions, RepeatForeverCarriesLeftoverTime) {
  Node* node = newNode();
  // Used as the first half and as the source of the second: 0.5 s out to x = 10, then 0.5 s back,
  // a round of 1 s.
  MoveBy* out = MoveBy::create(0.5f, Vec2(10, 0));
  run(RepeatForever::create(Sequence::create(out, out->reverse(), nullptr)), node);
  step(1, 0.25f);
  step(4, 0.25f);  // one whole round trip
  EXPECT_NEAR(node->getPositionX(), 0.f, 1e-4f);
  step(1, 0.75f);  // out and halfway back
  EXPECT_NEAR(node->getPositionX(), 5.f, 1e-4f);
  step(1, 1.75f);  // the rest of this round, one whole round, and out again
  EXPECT_NEAR(node->getPositionX(), 10.f, 1e-4f);
  // 3.5 s have passed so far and these frames add about 3.33 s, which lands on a way back at
  // roughly x = 3.3. The range check allows for rounding but not for a start that drifts from
  // round to round.
  step(200, 1.f / 60.f);
  EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(node), 1u);
  EXPECT_GE(node->getPositionX(), -1e-3f);
  EXPECT_LE(node->getPositionX(), 10.f + 1e-3f);
}

TEST_F(CompositeActions, SpeedScalesTime) {
  Node* fast = newNode();
  Node* slow = newNode();
  // Each step is multiplied by the speed before the inner action sees it: 0.25 s counts as 0.5 s
  // here, so x is 50, and as 0.125 s for the slow one, so x is 12.5.
  run(Speed::create(MoveBy::create(1.f, Vec2(100, 0)), 2.f), fast);
  Speed* slower = Speed::create(MoveBy::create(1.f, Vec2(100, 0)), 0.5f);
  run(slower, slow);
  step(1, 0.25f);
  step(1, 0.25f);
  EXPECT_FLOAT_EQ(fast->getPositionX(), 50.f);
  EXPECT_FLOAT_EQ(slow->getPositionX(), 12.5f);
  step(1, 0.25f);
  EXPECT_FLOAT_EQ(fast->getPositionX(), 100.f);
  EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(fast), 0u);
  EXPECT_FLOAT_EQ(slow->getPositionX(), 25.f);
  // A new speed applies to later steps and keeps the progress made. The inner move stands at 0.25
  // s, and 0.25 x 4 adds 1 s, which takes it past its end.
  slower->setSpeed(4.f);
  step(1, 0.25f);
  EXPECT_FLOAT_EQ(slow->getPositionX(), 100.f);
  EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(slow), 0u);
}

// Relative actions running together on one node add up rather than overwrite each other.
TEST_F(CompositeActions, RelativeActionsOnOneNodeAddUp) {
  Node* node = newNode();
  run(MoveBy::create(1.f, Vec2(100, 0)), node);
  run(MoveBy::create(1.f, Vec2(0, 50)), node);
  run(MoveTo::create(0.5f, Vec2(-20, 0)), node);  // an absolute move joins in with its offset
  run(ScaleBy::create(1.f, 2.f), node);
  run(ScaleBy::create(1.f, 3.f), node);
  run(RotateBy::create(1.f, 90.f), node);
  run(RotateBy::create(1.f, 45.f), node);
  // Starts all seven while the node is still at the origin, so the absolute move works out its
  // offset as (-20, 0).
  step(1, 0.25f);
  step(2, 0.25f);
  // Halfway through the 1 s moves, 50 from the first and the full -20 of the shorter one make 30.
  // At the end it is 100 - 20 = 80.
  EXPECT_NEAR(node->getPositionX(), 30.f, 1e-4f);
  EXPECT_NEAR(node->getPositionY(), 25.f, 1e-4f);
  step(2, 0.25f);
  EXPECT_NEAR(node->getPositionX(), 80.f, 1e-4f);
  EXPECT_NEAR(node->getPositionY(), 50.f, 1e-4f);
  EXPECT_NEAR(node->getScale(), 4.f, 1e-4f);  // 1 + (2 - 1) + (3 - 1)
  EXPECT_NEAR(node->getRotation(), 135.f, 1e-4f);
  EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(node), 0u);
}

namespace {

// The kind of action a game writes for itself.
class CountingInterval : public ActionInterval {
 public:
  // The vector is borrowed and must outlive the action. Autorelease hands the creation reference
  // to the pool, so the caller has to add the action to something before the pool is drained.
  static CountingInterval* create(float duration, std::vector<float>* seen) {
    auto* action = new CountingInterval();
    action->initWithDuration(duration);
    action->seen_ = seen;
    action->autorelease();
    return action;
  }
  // A clone writes to the same vector as its original, so running both would mix their times.
  CountingInterval* clone() const override { return create(duration_, seen_); }
  CountingInterval* reverse() const override { return clone(); }
  void update(float t) override { seen_->push_back(t); }

 private:
  std::vector<float>* seen_ = nullptr;
};

class Stamp : public ActionInstant {
 public:
  static Stamp* create() {
    auto* action = new Stamp();
    action->autorelease();
    return action;
  }
  Stamp* clone() const override { return create(); }
  Stamp* reverse() const override { return create(); }
  // Counts its runs on the target itself, so the total survives the action and can be read from
  // the node.
  void update(float) override {
    if (target_) target_->setUserInt(target_->getUserInt() + 1);
  }
};

}  // namespace

TEST_F(CompositeActions, UserSubclassesRunLikeBuiltIns) {
  std::vector<float> seen;
  Node* node = newNode();
  // The ease wraps the counting action, so the vector holds times that are already eased: halfway
  // through, 0.5 arrives as 0.5 x 0.5 = 0.25. Both values are exact in binary, which lets the
  // search below compare floats for equality.
  run(Sequence::create(Stamp::create(), EaseQuadraticActionIn::create(CountingInterval::create(1.f, &seen)),
                       Stamp::create(), nullptr),
      node);
  step(6, 0.5f);
  EXPECT_EQ(node->getUserInt(), 2);
  ASSERT_FALSE(seen.empty());
  EXPECT_FLOAT_EQ(seen.front(), 0.f);
  EXPECT_FLOAT_EQ(seen.back(), 1.f);
  EXPECT_NE(std::find(seen.begin(), seen.end(), 0.25f), seen.end());  // 0.5 eased in
}

namespace {

// Written the other way round: only step is overridden.
class StepStamp : public ActionInstant {
 public:
  static StepStamp* create() {
    auto* action = new StepStamp();
    action->autorelease();
    return action;
  }
  StepStamp* clone() const override { return create(); }
  StepStamp* reverse() const override { return create(); }
  // Counts calls of step, where Stamp counts calls of update, so between them the two classes
  // cover both ways of writing an instant action.
  void step(float) override {
    if (target_) target_->setUserInt(target_->getUserInt() + 1);
  }
};

// A delay that takes a new length, from a list, each time it starts.
class ChangingDelay : public DelayTime {
 public:
  // The list must not be empty, since its first entry is read here and its size is a divisor
  // later. The length is taken from the member because the parameter has already been moved from.
  static ChangingDelay* create(std::vector<float> lengths) {
    auto* action = new ChangingDelay();
    action->lengths_ = std::move(lengths);
    action->initWithDuration(action->lengths_[0]);
    action->autorelease();
    return action;
  }
  void startWithTarget(Node* target) override {
    // The index advances before it is used, so the first entry serves just as the length at
    // creation. With 0.5, 1, 0.25 the starts take 1, 0.25, 0.5 and then 1 again.
    setDuration(lengths_[++next_ % lengths_.size()]);
    DelayTime::startWithTarget(target);
  }

 private:
  std::vector<float> lengths_;
  size_t next_ = 0;
};

}  // namespace

TEST_F(CompositeActions, InstantSubclassOverridingOnlyStepRunsInEveryComposite) {
  Node* node = newNode();
  run(Sequence::create(StepStamp::create(), DelayTime::create(0.5f), StepStamp::create(), nullptr), node);
  run(Spawn::create(StepStamp::create(), StepStamp::create(), nullptr), node);
  run(Repeat::create(StepStamp::create(), 3), node);
  step(1, 0.f);
  step(2, 0.5f);
  // Two from the sequence, whose second stamp waits for the 0.5 s delay, two from the spawn and
  // three from the repeat.
  EXPECT_EQ(node->getUserInt(), 2 + 2 + 3);
  EXPECT_EQ(manager()->getNumberOfRunningActions(), 0u);
}

// A part that changes its length when it starts (a random delay) sets the length of the next run
// of a looping sequence, so each run waits as long as its delay says.
TEST_F(CompositeActions, LoopingSequenceFollowsAPartThatChangesItsLength) {
  Node* node = newNode();
  std::vector<int> callSteps;
  int stepIndex = 0;
  run(RepeatForever::create(Sequence::create(
          CallFunc::create([&] { callSteps.push_back(stepIndex); }),
          ChangingDelay::create({0.5f, 1.f, 0.25f}), nullptr)),
      node);
  // The loop counter is the variable that the call captured by reference, so each call records the
  // step it ran in.
  for (stepIndex = 0; stepIndex < 20; ++stepIndex) step(1, 0.25f);
  // A run of 0.5 s (the length at creation), then runs as long as the delay was when it last
  // started: 1, 0.25, 0.5, 1 ... (in steps of 0.25 s: 4, 1, 2, 4).
  ASSERT_GE(callSteps.size(), 6u);
  std::vector<int> gaps;
  // Six calls give five gaps, and the size check above keeps the index 5 valid. Counted from the
  // first call, the calls fall on steps 0, 2, 6, 7, 9 and 13, well within the 20 taken.
  for (size_t i = 1; i < 6; ++i) gaps.push_back(callSteps[i] - callSteps[i - 1]);
  EXPECT_EQ(gaps, (std::vector<int>{2, 4, 1, 2, 4}));
}

// Overshooting eases swing a sequence back and forth over its seams; the calls there still run
// once per run.
TEST_F(CompositeActions, InstantsAtSeamsRunOnceUnderOvershootingEases) {
  struct Case { const char* name; std::function<ActionInterval*(ActionInterval*)> ease; };
  const std::vector<Case> cases = {
      {"elastic out", [](ActionInterval* a) { return EaseElasticOut::create(a, 0.3f); }},
      {"elastic in", [](ActionInterval* a) { return EaseElasticIn::create(a, 0.3f); }},
      {"back in", [](ActionInterval* a) { return EaseBackIn::create(a); }},
      {"back in-out", [](ActionInterval* a) { return EaseBackInOut::create(a); }},
  };
  // An ease that dips below 0 crosses the first call's seam again, and one that shoots past 1
  // crosses the last one's, so a composite that just watched for crossings would repeat a mark.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string log;
    Node* node = newNode();
    run(c.ease(Sequence::create(record(log, 'a'), MoveBy::create(1.f, Vec2(100, 0)), record(log, 'b'),
                                nullptr)),
        node);
    step(1, 0.f);
    // 70 frames are about 1.17 s, enough to finish the 1 s sequence after the starting step.
    for (int i = 0; i < 70; ++i) step(1, 1.f / 60.f);
    EXPECT_EQ(log, "ab");
    EXPECT_NEAR(node->getPositionX(), 100.f, 1e-3f);
  }
}
