/*
 * Plays a small two-track animation through a layer's playback calls and checks which action runs,
 * on which node, and what it does to the sprites. The layer's own timeline acts as a template: a
 * play call hands back a separate clone, which runs as an action on the layer or on a given target
 * and is found there by a shared tag. The fixture builds the layer and looks up its sprites first;
 * the tests then step the harness and read positions, running actions and the clone's tracks.
 */
#include "FormatTestSupport.h"
#include "document/VoActionTimeline.h"
#include "document/VoLayerJson2x.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionManager.h"
#include "engine/timeline/Timeline.h"
#include "framework/VoSprite.h"

namespace format_test {
namespace {

// A sprite moved from x 0 to 60 over frames 0..60 and a second one faded over frames 40..60, with
// a range over each half.
constexpr const char* kAnimated = R"({"Content": {"Content": {
  "ObjectData": {"ctype": "SingleNodeObjectData", "Children": [
    {"ctype": "SpriteObjectData", "Name": "mover", "ActionTag": 1},
    {"ctype": "SpriteObjectData", "Name": "fader", "ActionTag": 2}]},
  "Animation": {"Duration": 60, "Speed": 1.0, "Timelines": [
    {"ActionTag": 1, "Property": "Position", "Frames": [
      {"FrameIndex": 0, "X": 0, "Y": 0}, {"FrameIndex": 30, "X": 30, "Y": 0}, {"FrameIndex": 45, "X": 45, "Y": 0},
      {"FrameIndex": 60, "X": 60, "Y": 0}]},
    {"ActionTag": 2, "Property": "Alpha", "Frames": [{"FrameIndex": 40, "Value": 255}, {"FrameIndex": 60, "Value": 0}]}]},
  "AnimationList": [{"Name": "first", "StartIndex": 0, "EndIndex": 30}, {"Name": "second", "StartIndex": 40, "EndIndex": 60}]
}}})";

class Format2PlaybackTest : public FormatTest {
 protected:
  void SetUp() override {
    // The base must run first: it creates the scene that buildAs adds the layer to.
    FormatTest::SetUp();
    layer = buildAs<VoLayerJson2x>(kAnimated);
    ASSERT_NE(layer, nullptr);
    mover = layer->getSubSprite("mover");
    fader = layer->getSubSprite("fader");
    ASSERT_NE(mover, nullptr);
    ASSERT_NE(fader, nullptr);
  }
  engine::ActionManager* actions() { return engine::Director::getInstance()->getActionManager(); }

  VoLayerJson2x* layer = nullptr;
  VoSprite* mover = nullptr;
  VoSprite* fader = nullptr;
};

TEST_F(Format2PlaybackTest, EveryVariantReturnsTheRunningCloneTaggedForTimelines) {
  engine::Node* target = VoSprite::create();
  scene->addChild(target);
  using Play = VoActionTimeline* (*)(VoLayerJson2x*, engine::Node*, const VoActionTimelineCallback&);
  // Captureless lambdas convert to plain function pointers, which lets calls with different
  // argument orders share one table; onTarget records which node must hold the clone.
  const struct {
    const char* variant;
    Play play;
    bool onTarget;
  } cases[] = {
      {"all", [](VoLayerJson2x* l, engine::Node*, const VoActionTimelineCallback& f) {
         return l->playAllAnimation(false, false, nullptr, f); }, false},
      {"named", [](VoLayerJson2x* l, engine::Node*, const VoActionTimelineCallback& f) {
         return l->playAnimation("first", false, false, nullptr, f); }, false},
      {"named on target", [](VoLayerJson2x* l, engine::Node* t, const VoActionTimelineCallback& f) {
         return l->playAnimation("first", false, false, t, f); }, true},
      {"only", [](VoLayerJson2x* l, engine::Node*, const VoActionTimelineCallback& f) {
         return l->playAnimationOnly("first", false, false, nullptr, f); }, false},
      {"frames only", [](VoLayerJson2x* l, engine::Node*, const VoActionTimelineCallback& f) {
         return l->playAnimationFramesOnly("first", false, false, nullptr, f); }, false},
      {"relative", [](VoLayerJson2x* l, engine::Node* t, const VoActionTimelineCallback& f) {
         return l->playAnimationRelative(t, "first", false, false, f); }, true},
  };
  for (const auto& c : cases) {
    // Read straight after the call with no frame stepped, so the callback has to fire before the
    // play call returns.
    VoActionTimeline* seen = nullptr;
    VoActionTimeline* clone = c.play(layer, target, [&seen](VoActionTimeline* t) { seen = t; });
    ASSERT_NE(clone, nullptr) << c.variant;
    EXPECT_NE(clone, layer->getActionTimeline()) << c.variant;
    EXPECT_EQ(seen, clone) << c.variant << ": onStarted gets the clone";
    EXPECT_EQ(clone->getTag(), VoLayerJson::kActionTimelineTag) << c.variant;
    EXPECT_TRUE(clone->isPlaying()) << c.variant;
    engine::Node* runner = c.onTarget ? target : static_cast<engine::Node*>(layer);
    EXPECT_EQ(actions()->getActionByTag(VoLayerJson::kActionTimelineTag, runner), clone) << c.variant;
    // The next row may use the same node and tag, so this row's clone is removed to keep the tag
    // lookup unambiguous.
    runner->stopAllActions();
  }
}

TEST_F(Format2PlaybackTest, ANamedRangePlaysItsFramesAndCallsTheEndOnce) {
  VoActionTimeline* clone = layer->playAnimation("first", false, false, nullptr, nullptr);
  ASSERT_NE(clone, nullptr);
  int ends = 0;
  clone->setLastFrameCallFunc([&ends] { ++ends; });
  harness.step(15);
  EXPECT_NEAR(mover->getPositionX(), 15.f, 1.01f);
  // 15 + 20 = 35 steps overrun the 30-frame range, so x = 30 shows that the clone stops at the end
  // frame and doesn't go on toward keyframe 45.
  harness.step(20);
  EXPECT_FLOAT_EQ(mover->getPositionX(), 30.f) << "stops at the range's end";
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(actions()->getActionByTag(VoLayerJson::kActionTimelineTag, layer), nullptr) << "dropped once done";
  EXPECT_EQ(fader->getOpacity(), 255) << "the other range's track did not run";
}

TEST_F(Format2PlaybackTest, ALoopingCloneStaysAndStopAllAnimationStopsIt) {
  VoActionTimeline* clone = layer->playAllAnimation(false, true, nullptr, nullptr);
  ASSERT_NE(clone, nullptr);
  // 90 steps are one and a half passes over 60 frames; a clone that did not loop would have been
  // dropped by now.
  harness.step(90);
  EXPECT_EQ(actions()->getActionByTag(VoLayerJson::kActionTimelineTag, layer), clone);
  layer->stopAllAnimation();
  EXPECT_EQ(actions()->getActionByTag(VoLayerJson::kActionTimelineTag, layer), nullptr);
}

// An empty name falls back to the whole timeline, hence end frame 60 and not 30, and onStarted is
// skipped on that path. An unknown name still gives a non-null clone, so isPlaying, not the
// pointer, tells whether the range was found.
TEST_F(Format2PlaybackTest, AnEmptyNamePlaysAllWithoutCallingOnStarted) {
  bool called = false;
  VoActionTimeline* clone = layer->playAnimation("", false, false, nullptr, [&called](VoActionTimeline*) { called = true; });
  ASSERT_NE(clone, nullptr);
  EXPECT_FALSE(called);
  EXPECT_EQ(clone->getEndFrame(), 60);
  VoActionTimeline* unknown = layer->playAnimation("nothing", false, false, nullptr, nullptr);
  ASSERT_NE(unknown, nullptr) << "an unknown range still runs a clone";
  EXPECT_FALSE(unknown->isPlaying()) << "that plays nothing";
}

// With a target given, a track no longer moves the node its ActionTag names: the mover's position
// track carries the target to x = 30 while the mover stays at 0.
TEST_F(Format2PlaybackTest, OnATargetEveryTrackDrivesTheTargetAlone) {
  VoSprite* target = VoSprite::create();
  scene->addChild(target);
  layer->playAnimation("first", false, false, target, nullptr);
  harness.step(40);
  EXPECT_FLOAT_EQ(target->getPositionX(), 30.f);
  EXPECT_EQ(mover->getPositionX(), 0.f);
}

// playAnimationOnly drops a track with no keyframe in 0..30 but keeps a surviving track's frames,
// so the position track still has 0, 30, 45 and 60. playAnimationFramesOnly also trims the frames,
// leaving 0 and 30; the end frame counts as inside.
TEST_F(Format2PlaybackTest, OnlyAndFramesOnlyReduceTheCloneToTheRange) {
  VoActionTimeline* only = layer->playAnimationOnly("first", false, false, nullptr, nullptr);
  ASSERT_NE(only, nullptr);
  ASSERT_EQ(only->getTimelines().size(), 1u) << "the fader's keyframes lie outside 0..30";
  EXPECT_EQ(only->getTimelines()[0]->getFrames().size(), 4u) << "kept whole";
  VoActionTimeline* frames = layer->playAnimationFramesOnly("first", false, false, nullptr, nullptr);
  ASSERT_EQ(frames->getTimelines().size(), 1u);
  EXPECT_EQ(frames->getTimelines()[0]->getFrames().size(), 2u) << "keyframes 45 and 60 trimmed";
  EXPECT_EQ(layer->getActionTimeline()->getTimelines().size(), 2u) << "the document timeline is untouched";

  // A null name gives no range to cut to: both tracks stay, and the clone comes back without
  // playing.
  VoActionTimeline* unnamed = layer->playAnimationFramesOnly(nullptr, false, false, nullptr, nullptr, true);
  ASSERT_NE(unnamed, nullptr);
  EXPECT_EQ(unnamed->getTimelines().size(), 2u);
  EXPECT_FALSE(unnamed->isPlaying());
}

TEST_F(Format2PlaybackTest, RelativePlaybackMovesThePositionsByTheTargets) {
  VoSprite* target = VoSprite::create();
  target->setPosition(engine::Vec2(100.f, 50.f));
  scene->addChild(target);
  target->runAction(engine::DelayTime::create(10.f));
  VoActionTimeline* clone = layer->playAnimationRelative(target, "first", true, false, nullptr);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(target->getNumberOfRunningActions(), 1u) << "its other actions were stopped";
  harness.step(40);
  // The track's value is added to the target's own position: 100 + 30 = 130 in x, 50 + 0 = 50 in
  // y.
  EXPECT_FLOAT_EQ(target->getPositionX(), 130.f);
  EXPECT_FLOAT_EQ(target->getPositionY(), 50.f);
  // A null target yields null here, unlike the other play calls, which then run on the layer.
  EXPECT_EQ(layer->playAnimationRelative(nullptr, "first", false, false, nullptr), nullptr);
}

TEST_F(Format2PlaybackTest, StopOthersStopsTheLayersClonesAndTheBoundNodes) {
  layer->playAllAnimation(false, true, nullptr, nullptr);
  // This action sits on a node the timeline animates, not on the layer, so it shows that stopping
  // reaches past the layer's own clones.
  mover->runAction(engine::DelayTime::create(10.f));
  VoActionTimeline* second = layer->playAnimation("second", true, false, nullptr, nullptr);
  EXPECT_EQ(mover->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(layer->getNumberOfRunningActions(), 1u);
  EXPECT_EQ(actions()->getActionByTag(VoLayerJson::kActionTimelineTag, layer), second);
}

TEST_F(Format2PlaybackTest, DurationsAndADocumentWithoutATimeline) {
  // Durations are in seconds at 60 frames per second: 30 frames give 0.5, the full 60 give 1, and
  // an unknown range gives 0.
  EXPECT_FLOAT_EQ(layer->getAnimationDuration("first"), 0.5f);
  EXPECT_FLOAT_EQ(layer->getAnimationDuration(""), 1.f);
  EXPECT_FLOAT_EQ(layer->getAnimationDuration("nothing"), 0.f);

  // A missing Animation and one with zero duration and no tracks both leave the layer without a
  // timeline.
  for (const char* animation : {"", R"(, "Animation": {"Duration": 0})"}) {
    VoLayerJson2x* still = buildAs<VoLayerJson2x>(
        std::string(R"({"Content": {"Content": {"ObjectData": {"ctype": "SingleNodeObjectData"})") + animation + "}}}");
    EXPECT_EQ(still->getActionTimeline(), nullptr);
    EXPECT_EQ(still->playAllAnimation(false, false, nullptr, nullptr), nullptr);
    EXPECT_EQ(still->playAnimation("first", false, false, nullptr, nullptr), nullptr);
    EXPECT_EQ(still->playAnimationOnly("first", false, false, nullptr, nullptr), nullptr);
    EXPECT_EQ(still->playAnimationFramesOnly("first", false, false, nullptr, nullptr), nullptr);
    // Passing the fixture's mover as a real target means the null result stems from the missing
    // timeline, not from a null target.
    EXPECT_EQ(still->playAnimationRelative(mover, "first", false, false, nullptr), nullptr);
    EXPECT_EQ(still->getAnimationDuration(nullptr), 0.f);
    still->stopAllAnimation();
  }
}

}  // namespace
}  // namespace format_test
