/*
 * Checks how a VoActionTimeline is made from a document, bound to nodes, cloned, trimmed, edited
 * and played. SetUp parses one fixture file and puts an empty scene on the director, and the tests
 * create their own timelines from that shared document. Tracks find their nodes by action tag when
 * startWithTarget runs, so tagged nodes have to be in the tree before that. Playback is driven by
 * stepping the harness, with step counts chosen against the frame ranges of the fixture.
 */
#include <nlohmann/json.hpp>

#include "LayerJsonTestSupport.h"
#include "document/VoActionTimeline.h"
#include "document/VoInnerActionFrame.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Node.h"
#include "engine/testing/TestHarness.h"
#include "engine/timeline/Frame.h"
#include "engine/timeline/Timeline.h"
#include "framework/VoSprite.h"

namespace layer_json_test {
namespace {

// A nested document that owns a timeline, as the format reader would give it.
class TimedLayerJson : public PlainLayerJson {
 public:
  static TimedLayerJson* create() { return engine::createAutoreleased<TimedLayerJson>(); }
  ~TimedLayerJson() override {
    // Gives back the reference taken by whoever set the field.
    if (timeline) timeline->release();
  }
  VoActionTimeline* getActionTimeline() override { return timeline; }
  // An owned reference: retain a timeline before storing it here. Null stands for a nested
  // document without animation.
  VoActionTimeline* timeline = nullptr;
};

class ActionTimelineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = VoLayerJson::readJsonFromFile(fixture("timeline.json").c_str(), nullptr);
    ASSERT_NE(doc, nullptr);
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    // A frame is stepped between handing over the scene and asking for the running one, and the
    // result is checked because the tests hang their nodes on it.
    harness.step(1);
    scene = harness.runningScene();
    ASSERT_NE(scene, nullptr);
  }
  // GoogleTest calls this even when SetUp failed, so doc may still be null here. Clearing the pool
  // keeps autoreleased objects from living on into the next test.
  void TearDown() override {
    VoLayerJson::disposeJson(doc, false);
    engine::AutoreleasePool::getInstance()->clear();
  }
  // Adds a sprite that a track with the same tag can find. The parent keeps it alive; the returned
  // pointer is borrowed.
  VoSprite* sprite(engine::Node* parent, int tag) {
    VoSprite* node = VoSprite::create();
    node->setAnimationActionTag(tag);
    parent->addChild(node);
    return node;
  }

  engine::TestHarness harness;
  // Borrowed, not retained.
  engine::Node* scene = nullptr;
  JsonItem* doc = nullptr;
};

TEST_F(ActionTimelineTest, ReadsTracksRangesAndKeyframes) {
  VoActionTimeline* timeline = VoActionTimeline::createActionTimeline(doc);
  ASSERT_NE(timeline, nullptr);
  EXPECT_EQ(timeline->getDuration(), 60);
  // The order of the tracks matters to the other tests, which address them by index: 0 position, 1
  // scale, 2 alpha, 3 the unknown property, 4 the inner action.
  ASSERT_EQ(timeline->getTimelines().size(), 5u);
  EXPECT_TRUE(timeline->getTimelines()[3]->getFrames().empty()) << "unknown property: a track without keyframes";

  auto* last = dynamic_cast<engine::PositionFrame*>(timeline->getTimelines()[0]->getFrames()[1]);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->getFrameIndex(), 30u);
  EXPECT_FLOAT_EQ(last->getPosition().x, 10.56f);
  EXPECT_FLOAT_EQ(last->getPosition().y, -10.56f);
  auto* scale = dynamic_cast<engine::ScaleFrame*>(timeline->getTimelines()[1]->getFrames()[0]);
  ASSERT_NE(scale, nullptr);
  EXPECT_EQ(scale->getScaleX(), 0.f) << "a scale keyframe without X scales x to 0";
  auto* alpha = timeline->getTimelines()[2]->getFrames()[0];
  EXPECT_EQ(alpha->getTweenType(), -1);
  EXPECT_EQ(alpha->getEasingParams(), (std::vector<float>{0.f, 0.1f, 1.f, 0.9f}));
  auto* inner = dynamic_cast<VoInnerActionFrame*>(timeline->getTimelines()[4]->getFrames()[0]);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->getAnimationName(), engine::ActionTimeline::kAllAnimationName);
  EXPECT_TRUE(inner->isEnterWithName());

  // An absent Animation, a duration of 0 and an Animation without a duration are treated alike:
  // there is no timeline to make.
  for (const char* text : {R"({})", R"({"Animation": {"Duration": 0}})", R"({"Animation": {"Speed": 2}})"}) {
    JsonItem empty = JsonItem::parse(text);
    EXPECT_EQ(VoActionTimeline::createActionTimeline(&empty), nullptr) << text;
  }
}

TEST_F(ActionTimelineTest, DurationsFollowTheSpeed) {
  VoActionTimeline* timeline = VoActionTimeline::createActionTimeline(doc);
  ASSERT_NE(timeline, nullptr);
  EXPECT_FLOAT_EQ(timeline->getAnimationDuration("intro"), 0.5f);
  EXPECT_FLOAT_EQ(timeline->getAnimationDuration(""), 1.f);
  EXPECT_FLOAT_EQ(timeline->getAnimationDuration(nullptr), 1.f);
  EXPECT_FLOAT_EQ(timeline->getAnimationDuration("missing"), 0.f);
  timeline->setTimeSpeed(0.5f);
  timeline->addAnimationInfo({"long", 10, 70});
  EXPECT_FLOAT_EQ(timeline->getAnimationDuration("long"), 2.f);
}

TEST_F(ActionTimelineTest, TheLastNodeWithATagDrivesItsTracksAndNestedDocumentsAreLeftAlone) {
  engine::Node* branchA = engine::Node::create();
  engine::Node* branchB = engine::Node::create();
  scene->addChild(branchA);
  scene->addChild(branchB);
  VoSprite* first = sprite(branchA, 5);
  VoSprite* second = sprite(branchB, 5);
  // This nested layer has no timeline of its own, yet the search for tags must not go into it.
  // Otherwise its sprite could take the track with tag 6 from the plain node.
  TimedLayerJson* nested = TimedLayerJson::create();
  scene->addChild(nested);
  VoSprite* inside = sprite(nested, 6);
  engine::Node* plain = engine::Node::create();
  // The tag is stored as the pointer value itself; nothing may dereference it.
  plain->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(6)));
  branchA->addChild(plain);

  VoActionTimeline* timeline = VoActionTimeline::createActionTimeline(doc);
  timeline->startWithTarget(scene);
  EXPECT_EQ(timeline->getTimelines()[0]->getNode(), second);
  EXPECT_EQ(timeline->getTimelines()[2]->getNode(), plain) << "plain nodes carry the tag in user data";
  EXPECT_NE(timeline->getTimelines()[2]->getNode(), inside);
  (void)first;

  // An explicit target overrides the tags for all five tracks, once startWithTarget has bound them
  // again.
  timeline->setAnimationTarget(first);
  timeline->startWithTarget(scene);
  for (engine::Timeline* track : timeline->getTimelines()) EXPECT_EQ(track->getNode(), first);
}

TEST_F(ActionTimelineTest, ACloneThatPlayedToItsEndIsDroppedWhileALoopingOneStays) {
  sprite(scene, 5);
  VoActionTimeline* timeline = VoActionTimeline::createActionTimeline(doc);
  // The original is not run as an action, so without this reference it could be freed with the
  // autorelease pool while frames are stepped. The release at the end of the test pairs with it.
  timeline->retain();
  int ends = 0;
  // Set before cloning, so a callback copied into a clone would raise this count.
  timeline->setLastFrameCallFunc([&ends] { ++ends; });
  VoActionTimeline* once = timeline->clone();
  VoActionTimeline* looping = timeline->clone();
  EXPECT_EQ(once->getAnimationTarget(), nullptr);
  EXPECT_EQ(once->getAnimationInfos().size(), 2u);
  for (VoActionTimeline* clone : {once, looping}) {
    // Both clones carry the same tag, so the lookup below can tell that the looping one is left
    // only by comparing pointers.
    clone->setTag(VoLayerJson::kActionTimelineTag);
    scene->runAction(clone);
  }
  int onceEnds = 0;
  once->setLastFrameCallFunc([&onceEnds] { ++onceEnds; });
  once->play("intro", false);
  looping->play("intro", true);
  // "intro" lasts 0.5 s, or 30 frames. After 40 steps the single run has ended and been dropped,
  // so its pointer is not used again, while the loop is in its second round.
  harness.step(40);
  EXPECT_EQ(ends, 0) << "callbacks are not cloned";
  EXPECT_EQ(onceEnds, 1);
  engine::ActionManager* actions = engine::Director::getInstance()->getActionManager();
  EXPECT_EQ(actions->getNumberOfRunningActionsInTarget(scene), 1u);
  EXPECT_EQ(actions->getActionByTag(VoLayerJson::kActionTimelineTag, scene), looping);
  EXPECT_FALSE(looping->isDone());
  timeline->release();
}

TEST_F(ActionTimelineTest, OtherRangesTracksAreRemovedAndKeptOnesTrimmed) {
  VoActionTimeline* timeline = VoActionTimeline::createActionTimeline(doc);
  // An unknown range must leave the timeline whole instead of removing the tracks as belonging to
  // others.
  timeline->removeOtherAnimationTimeline("missing", true);
  EXPECT_EQ(timeline->getTimelines().size(), 5u);
  timeline->removeOtherAnimationTimeline("outro", true);
  // Position (0..30) and scale (0) end before the range; alpha and the inner action overlap it.
  ASSERT_EQ(timeline->getTimelines().size(), 3u);
  // Position and scale are gone, so the remaining tracks have moved up and index 1 is the former
  // track 3.
  EXPECT_TRUE(timeline->getTimelines()[1]->getFrames().empty()) << "a track without keyframes stays";

  // A new timeline, because the trimming above changed the first one for good.
  VoActionTimeline* trimmed = VoActionTimeline::createActionTimeline(doc);
  trimmed->removeOtherAnimationTimeline("intro", true);
  ASSERT_EQ(trimmed->getTimelines().size(), 3u);
  // Both position keyframes, at 0 and 30, fall within the range, whose end counts as inside.
  EXPECT_EQ(trimmed->getTimelines()[0]->getFrames().size(), 2u);
}

TEST_F(ActionTimelineTest, PositionEditorsMoveThePositionKeyframes) {
  VoActionTimeline* timeline = VoActionTimeline::createActionTimeline(doc);
  // Reads the keyframe anew on each call, so the checks see the current state after every edit.
  auto position = [&](int i) {
    return dynamic_cast<engine::PositionFrame*>(timeline->getTimelines()[0]->getFrames()[i])->getPosition();
  };
  timeline->setPositionFrameOffset(engine::Vec2(1.f, 2.f));
  EXPECT_EQ(position(0), engine::Vec2(1.f, 2.f));
  timeline->setKeyframePosition(1, engine::Vec2(5.f, 5.f));
  EXPECT_EQ(position(1), engine::Vec2(5.f, 5.f));
  // The track has two keyframes, so the last one is index 1 again and the value just set is
  // overwritten.
  timeline->setLastKeyframePosition(engine::Vec2(7.f, 7.f));
  EXPECT_EQ(position(1), engine::Vec2(7.f, 7.f));
  VoSprite* node = sprite(scene, 5);
  node->setPosition(engine::Vec2(3.f, 4.f));
  // Binds track 0 to the sprite with tag 5. setFirstKeyframePosition takes the position from that
  // node, so it has to come afterwards.
  timeline->startWithTarget(scene);
  timeline->setFirstKeyframePosition();
  EXPECT_EQ(position(0), engine::Vec2(3.f, 4.f));
}

TEST_F(ActionTimelineTest, ANestedRangeIsCutToWhatIsLeftOfTheOuterTimeline) {
  TimedLayerJson* nested = TimedLayerJson::create();
  nested->setAnimationActionTag(8);
  scene->addChild(nested);
  JsonItem inner = JsonItem::parse(R"({"Animation": {"Duration": 30}})");
  nested->timeline = VoActionTimeline::createActionTimeline(&inner);
  // Pairs with the release in the destructor of TimedLayerJson.
  nested->timeline->retain();

  VoActionTimeline* outer = VoActionTimeline::createActionTimeline(doc)->clone();
  scene->runAction(outer);
  outer->gotoFrameAndPlay(0, 60, false);
  // The nested run ends at 10 although its own timeline has 30 frames, because 10 frames of the
  // outer 60 were left when it was entered at frame 50. Step 52 lies between that entry and the
  // end of the outer range.
  harness.step(52);
  // The test does not start the nested timeline itself. Whatever runs on this target was started
  // by the inner action keyframe of the outer one.
  auto* running = dynamic_cast<VoActionTimeline*>(
      engine::Director::getInstance()->getActionManager()->getActionByTag(VoLayerJson::kActionTimelineTag, nested));
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(running->getStartFrame(), 0);
  EXPECT_EQ(running->getEndFrame(), 10);
  EXPECT_FALSE(running->isLoop());
}

}  // namespace
}  // namespace layer_json_test
