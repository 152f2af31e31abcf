/*
 * Runs the framework's instant actions, and a delay of random length, on nodes of the test scene
 * and checks the state they leave behind. An action given to runAction does its work as the
 * harness steps, so the tests run it, let frames pass and only then read the node. Sequences add
 * the harder cases: an action that has to keep its node alive, steps that are cloned or reversed
 * together, and a delay that is repeated.
 */
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/platform/Random.h"
#include "framework/VoActionDelayTimeRandom.h"
#include "framework/VoActionHide.h"
#include "framework/VoActionSetEnabled.h"
#include "framework/VoActionSetUserTag.h"
#include "framework/VoActionSetZOrder.h"
#include "framework/VoActionShow.h"
#include "framework/VoActionStopEffect.h"
#include "tests/framework/FrameworkTestSupport.h"

namespace framework_test {
namespace {

using Journal = std::vector<std::string>;

TEST_F(FrameworkTest, SetEnabledSequenceRefusesTouchesExactlyWhileMoving) {
  VoLayer* layer = addLayer(Vec2(100, 100));
  journalAll(layer, "a");
  // The null pointer at the end marks the end of the argument list.
  layer->runAction(engine::Sequence::create(VoActionSetEnabled::create(false),
                                            engine::MoveBy::create(0.5f, Vec2(1, 0)),
                                            VoActionSetEnabled::create(true), nullptr));
  // Two frames are enough for the disabling to run and far too few for the half-second move to
  // finish, so the touch falls in between.
  harness.step(2);
  // The point is inside the layer, which spans 100 to 300 on both axes, so only the disabled state
  // can explain the empty journal.
  harness.touchBegin(0, Vec2(150, 150));
  harness.touchEnd(0, Vec2(150, 150));
  EXPECT_TRUE(journal.empty());
  // 0.6 s outlasts the 0.5 s move, so the enabling has run. The layer has shifted by a single
  // point and the same touch still hits it.
  harness.stepSeconds(0.6f);
  harness.touchBegin(0, Vec2(150, 150));
  harness.touchEnd(0, Vec2(150, 150));
  EXPECT_EQ(journal, (Journal{"a:click", "a:ended"}));
}

TEST_F(FrameworkTest, InstantActionsActOnFrameworkNodesOnly) {
  VoLayer* layer = addLayer();
  VoLayer* child = addLayer(Vec2(0, 0), layer);
  engine::Node* plain = engine::Node::create();
  layer->addChild(plain);
  // The second argument extends the disabling to child layers, which the check on the child below
  // relies on.
  layer->runAction(VoActionSetEnabled::create(false, true));
  layer->runAction(VoActionSetUserTag::create(4.5f));
  layer->runAction(VoActionSetZOrder::create(6));
  plain->runAction(VoActionSetUserTag::create(1.f));  // nothing to set on a plain node
  harness.step(2);
  EXPECT_FALSE(layer->isEnabled());
  EXPECT_FALSE(child->isEnabled());
  EXPECT_FLOAT_EQ(layer->getUserTag(), 4.5f);
  EXPECT_EQ(layer->getLocalZOrder(), 6);
}

TEST_F(FrameworkTest, ShowAndHideActOnTheNodeGivenAtCreation) {
  VoLayer* runner = addLayer();
  VoLayer* other = addLayer();
  other->setVisible(false);
  // The runner only drives the action; the node passed to create() is the one that changes, and
  // the runner's own visibility must stay as it was.
  runner->runAction(VoActionShow::create(other));
  harness.step(2);
  EXPECT_TRUE(other->isVisible());
  EXPECT_TRUE(runner->isVisible());
  runner->runAction(VoActionHide::create(other));
  harness.step(2);
  EXPECT_FALSE(other->isVisible());
  EXPECT_TRUE(runner->isVisible());
  // Without a node there is nothing to show, and create() gives null instead of an action.
  EXPECT_EQ(VoActionShow::create(nullptr), nullptr);
}

TEST_F(FrameworkTest, ShowKeepsItsNodeAliveAfterTheNodeIsRemoved) {
  VoLayer* runner = addLayer();
  VoLayer* other = addLayer();
  auto* show = VoActionShow::create(other);
  // Counted while both the parent and the action hold the node, so the removal has to lower it by
  // exactly one.
  const unsigned int held = other->getReferenceCount();
  other->removeFromParent();
  EXPECT_EQ(other->getReferenceCount(), held - 1) << "the action still holds it";
  other->setVisible(false);
  bool shown = false;
  // The sequence is the last holder: the node lives until the sequence is done with it.
  runner->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f), show,
                                             engine::CallFunc::create([&] { shown = other->isVisible(); }),
                                             nullptr));
  // By now the sequence has ended and may have freed the node, so the check reads only the flag
  // that the callback stored while the node was still held.
  harness.stepSeconds(0.2f);
  EXPECT_TRUE(shown);
}

// Cloning or reversing a sequence clones or reverses every step in it: each step must give a
// real copy.
TEST_F(FrameworkTest, InstantActionsCloneAndReverseInsideSequences) {
  VoLayer* layer = addLayer();
  VoLayer* other = addLayer();
  auto* sequence = engine::Sequence::create(
      VoActionSetEnabled::create(false), VoActionSetZOrder::create(3),
      VoActionSetUserTag::create(2.f), VoActionShow::create(other), VoActionHide::create(other),
      VoActionStopEffect::create(12345), VoActionDelayTimeRandom::create(0.1f, 0.2f), nullptr);
  ASSERT_NE(sequence, nullptr);
  engine::Sequence* copy = sequence->clone();
  ASSERT_NE(copy, nullptr);
  sequence->retain();  // kept over the frames below, to be reversed afterwards
  layer->runAction(copy);
  // 0.3 s covers the longest delay the last step can draw, 0.2 s, so the whole copy has run.
  harness.stepSeconds(0.3f);
  EXPECT_FALSE(layer->isEnabled());
  EXPECT_EQ(layer->getLocalZOrder(), 3);
  EXPECT_FLOAT_EQ(layer->getUserTag(), 2.f);
  EXPECT_FALSE(other->isVisible()) << "shown, then hidden";
  // Reversed: the steps run backwards, the disabling (now last) becoming an enabling.
  engine::Sequence* back = sequence->reverse();
  // Pairs with the retain above, once the reversed sequence has been built and the original is no
  // longer needed.
  sequence->release();
  ASSERT_NE(back, nullptr);
  layer->runAction(back);
  // The random delay now comes first and the enabling last, so the wait has to exceed 0.2 s before
  // the layer is enabled again.
  harness.stepSeconds(0.3f);
  EXPECT_TRUE(layer->isEnabled());
  // Reversing a hide gives a show for the same node, and the other way round.
  auto* showBack = dynamic_cast<VoActionShow*>(VoActionHide::create(other)->reverse());
  ASSERT_NE(showBack, nullptr);
  EXPECT_EQ(showBack->getNode(), other);
  EXPECT_NE(dynamic_cast<VoActionHide*>(VoActionShow::create(other)->reverse()), nullptr);

  auto* enable = VoActionSetEnabled::create(true, true);
  VoActionSetEnabled* enableCopy = enable->clone();
  ASSERT_NE(enableCopy, nullptr);
  EXPECT_NE(enableCopy, enable);
  EXPECT_NE(VoActionSetZOrder::create(1)->reverse(), nullptr);
  EXPECT_NE(VoActionSetUserTag::create(1)->clone(), nullptr);
  EXPECT_NE(VoActionStopEffect::create(1)->reverse(), nullptr);
}

TEST_F(FrameworkTest, RandomDelayDrawsEachPass) {
  // A fixed seed makes the drawn lengths repeat from run to run.
  engine::Random::seed(3);
  // Equal bounds leave a single possible length, both at creation and on a new draw.
  auto* fixed = VoActionDelayTimeRandom::create(1.f, 1.f);
  EXPECT_FLOAT_EQ(fixed->getDuration(), 1.f);
  EXPECT_FLOAT_EQ(fixed->getNewDuration(), 1.f);

  auto* random = VoActionDelayTimeRandom::create(0.5f, 1.5f);
  // The lower bound may be drawn, the upper one may not.
  for (int i = 0; i < 50; ++i) {
    const float d = random->getNewDuration();
    EXPECT_GE(d, 0.5f);
    EXPECT_LT(d, 1.5f);
  }
  engine::DelayTime* copy = random->clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_FLOAT_EQ(copy->getDuration(), random->getDuration()) << "a plain delay of the last length";

  // Repeated in a sequence: each pass waits its own length.
  VoLayer* layer = addLayer();
  std::vector<int64_t> times;
  layer->runAction(engine::RepeatForever::create(engine::Sequence::create(
      VoActionDelayTimeRandom::create(0.5f, 1.5f),
      engine::CallFunc::create([&times] { times.push_back(engine::Clock::milliseconds()); }),
      nullptr)));
  harness.stepSeconds(8.f);
  // The longest pass is just under 1.5 s, so 8 s leave room for at least five.
  ASSERT_GE(times.size(), 5u);
  std::vector<int64_t> gaps;
  for (size_t i = 1; i < times.size(); ++i) {
    gaps.push_back(times[i] - times[i - 1]);
    // The callback runs on a frame and not at the exact end of the delay, hence 20 ms of slack
    // around the 500 to 1500 ms range.
    EXPECT_GE(gaps.back(), 480);
    EXPECT_LE(gaps.back(), 1520);
  }
  bool differ = false;
  // With 20 ms of slack on either gap, equal delays could look up to 40 ms apart; only a larger
  // difference proves a new draw.
  for (int64_t g : gaps) differ = differ || std::llabs(g - gaps[0]) > 40;
  EXPECT_TRUE(differ) << "a new length on each pass";
  // The callback holds a reference to the local vector, so the endless action has to stop before
  // the vector goes out of scope.
  layer->stopAllActions();

}

}  // namespace
}  // namespace framework_test
