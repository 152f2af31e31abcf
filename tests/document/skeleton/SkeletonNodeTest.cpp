/*
 * Runs skeleton nodes in a live scene and checks hit areas, playback, event lookup, bone and slot
 * positions, and cloning. The fixture builds one node through the shared cache, and tests move
 * time on by stepping the harness before they read the node back. Expected numbers follow from the
 * node standing at (400, 300) and from the poses and durations in the hero files. The later tests
 * count references on the shared data holder, so which nodes are alive at each check matters
 * there.
 */
#include <cmath>

#include "SkeletonTestSupport.h"
#include "document/VoSkeletonAnimation.h"
#include "document/VoSkeletonData.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Clock.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/testing/TestHarness.h"

namespace skeleton_test {
namespace {

using engine::Rect;
using engine::Size;
using engine::Vec2;

// A running scene with one cached skeleton node at (400, 300), posed by one frame.
class SkeletonNodeTest : public SkeletonCacheTest {
 protected:
  void SetUp() override {
    SkeletonCacheTest::SetUp();
    scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    harness.step();
    node = VoSkeletonAnimation::createWithFile(heroJson(), heroAtlas());
    ASSERT_TRUE(node);
    node->setPosition(Vec2(400, 300));
    scene->addChild(node);
    // Without this frame the node would not be posed yet, and tests that read its rectangle or
    // bones straight away depend on the pose.
    harness.step();
  }
  void TearDown() override {
    // The harness resets the director when it goes; the nodes and their holders go first.
    scene->removeAllChildren();
    SkeletonCacheTest::TearDown();
  }

  // Being a member, the harness is destroyed only after TearDown has returned, which is what lets
  // TearDown still empty the scene.
  engine::TestHarness harness;
  engine::Scene* scene = nullptr;
  VoSkeletonAnimation* node = nullptr;
};

TEST_F(SkeletonNodeTest, IsAFrameworkNodeOfTheSkeletonKind) {
  EXPECT_EQ(VoBase::nodeVoInstanceType(node), 3);
  EXPECT_EQ(VoBase::convertToVoBase(node), static_cast<VoBase*>(node));
  EXPECT_TRUE(node->isCascadeOpacityEnabled());
  EXPECT_TRUE(node->isCascadeColorEnabled());
}

TEST_F(SkeletonNodeTest, TapsOnTheDrawnSkeletonClick) {
  int clicks = 0;
  node->setOnClick([&](engine::Node*, VoTouchEvent*) { ++clicks; });
  // The drawn rectangle need not start at the node's origin, so the tap points are derived from
  // it: its middle for a hit, and 20 units beyond its lower left corner for a miss.
  const Rect inNode = node->getContentRectInNode();
  ASSERT_GT(inNode.size.width, 0.f);
  const Vec2 inside = node->convertToWorldSpace(Vec2(inNode.getMidX(), inNode.getMidY()));
  const Vec2 outside = node->convertToWorldSpace(Vec2(inNode.getMinX() - 20, inNode.getMinY() - 20));

  harness.tap(0, inside);
  EXPECT_EQ(clicks, 1);
  harness.tap(0, outside);
  EXPECT_EQ(clicks, 1);

  // A custom touch size around the anchor point takes over from the drawn rectangle.
  node->setTouchAbleSize(Size(100, 100));
  engine::Clock::advance(1.0);
  harness.tap(0, node->convertToWorldSpace(Vec2(inNode.getMinX() - 20, inNode.getMinY() - 20)));
  EXPECT_EQ(clicks, 1);  // left of and below the node: outside the rectangle from its origin
  engine::Clock::advance(1.0);
  // In node space the custom rectangle runs from 0 to 100 on both axes. A 100-unit square centred
  // on the origin would end at 50 and miss (90, 90), so this click tells the two apart.
  harness.tap(0, node->convertToWorldSpace(Vec2(90, 90)));
  EXPECT_EQ(clicks, 2);
}

TEST_F(SkeletonNodeTest, ContentRectangleTakesTheScaleOutEvenWhenMirrored) {
  const Rect plain = node->getContentRectInNode();
  const struct {
    float sx, sy;
  } scales[] = {{2.f, 2.f}, {-1.f, 1.f}, {-2.f, -0.5f}};
  // Each pass sets both scales afresh, so the cases do not build on each other. The rectangle in
  // node space has to stay the same for all of them, with a positive size even where a negative
  // scale mirrors the node.
  for (const auto& s : scales) {
    node->setScaleX(s.sx);
    node->setScaleY(s.sy);
    const Rect r = node->getContentRectInNode();
    EXPECT_NEAR(r.origin.x, plain.origin.x, 1e-3) << s.sx << "," << s.sy;
    EXPECT_NEAR(r.origin.y, plain.origin.y, 1e-3) << s.sx << "," << s.sy;
    EXPECT_NEAR(r.size.width, plain.size.width, 1e-3) << s.sx << "," << s.sy;
    EXPECT_NEAR(r.size.height, plain.size.height, 1e-3) << s.sx << "," << s.sy;
    // The scaled size keeps the magnitude and drops the sign: a scale of -2 gives twice the plain
    // width, not a negative one.
    EXPECT_NEAR(node->getContentScaleSize().width, plain.size.width * std::fabs(s.sx), 1e-3);
  }
}

// A clockwise quarter turn sends a node point (x, y) to (y, -x), so (10, 50) lands at (450, 290)
// in the parent. Width and height therefore swap, and the largest y decides the right edge.
TEST_F(SkeletonNodeTest, ATurnedNodesBoxIsItsRectangleTurnedIntoTheParent) {
  const Rect inNode = node->getContentRectInNode();
  node->setRotation(90.f);
  const Rect box = node->getBoundingBox();
  EXPECT_NEAR(box.size.width, inNode.size.height, 1e-3);
  EXPECT_NEAR(box.size.height, inNode.size.width, 1e-3);
  // Turned clockwise: the node's top edge becomes the box's right edge.
  EXPECT_NEAR(box.getMaxX(), 400.f + inNode.getMaxY(), 1e-3);
  EXPECT_NEAR(node->getContentRectInWorld().size.width, inNode.size.height, 1e-3);
}

// A track has two names: the one playing now, and the one that last started. Stopping clears the
// first and keeps the second, while tracks that were never used answer with empty strings and no
// loop.
TEST_F(SkeletonNodeTest, TracksRecordTheAnimationThatLastStarted) {
  EXPECT_TRUE(node->playAnimation("walk", true, 1));
  EXPECT_STREQ(node->getPlayingAnimationName(1), "walk");
  EXPECT_STREQ(node->getAnimationName(1), "walk");
  EXPECT_TRUE(node->isAnimationLoop(1));
  EXPECT_FALSE(node->isAnimationLoop(7));

  // An unknown name changes nothing on the track.
  EXPECT_EQ(node->playAnimation("fly", false, 1), nullptr);
  EXPECT_EQ(node->addAnimation("fly", false, 1), nullptr);
  EXPECT_STREQ(node->getPlayingAnimationName(1), "walk");

  node->stopAnimation(1);
  EXPECT_STREQ(node->getPlayingAnimationName(1), "");
  EXPECT_STREQ(node->getAnimationName(1), "walk");
  EXPECT_STREQ(node->getPlayingAnimationName(9), "");
  EXPECT_STREQ(node->getAnimationName(9), "");

  // Queued: the record changes only when the second one starts.
  ASSERT_TRUE(node->playAnimation("jump", false, 0));
  ASSERT_TRUE(node->addAnimation("idle", true, 0));
  // "jump" is still running after half a second, so the queued "idle" must not show in the record
  // yet. The next 0.6 s bring the total to 1.1 s, past the end of "jump".
  harness.stepSeconds(0.5f);
  EXPECT_STREQ(node->getAnimationName(0), "jump");
  harness.stepSeconds(0.6f);
  EXPECT_STREQ(node->getAnimationName(0), "idle");
  EXPECT_STREQ(node->getPlayingAnimationName(0), "idle");
}

TEST_F(SkeletonNodeTest, CompletionCountsTheFirstPassOfALoop) {
  // A track with nothing on it counts as completed, so code waiting for completion does not wait
  // for an animation that never began.
  EXPECT_TRUE(node->isSkeletonAniCompleted(3));  // never played
  ASSERT_TRUE(node->playAnimation("jump", true, 0));
  EXPECT_FALSE(node->isSkeletonAniCompleted(0));
  harness.stepSeconds(0.9f);
  EXPECT_FALSE(node->isSkeletonAniCompleted(0));
  // The total is now 1.1 s, just past the first pass. Completion turns true although the loop goes
  // on and the track still names "jump".
  harness.stepSeconds(0.2f);
  EXPECT_TRUE(node->isSkeletonAniCompleted(0));
  EXPECT_STREQ(node->getPlayingAnimationName(0), "jump");
}

TEST_F(SkeletonNodeTest, ReversePlaybackAndTimeScales) {
  {
    // Reverse playback works through the node's time scale, which becomes -1, with the entry
    // placed 0.01 s before the end. From 1.99 s, half a second of frames brings it down to about
    // 1.49 s.
    engine::skel::TrackEntry* entry = node->playAnimationReverse("walk", false);
    ASSERT_TRUE(entry);
    EXPECT_FLOAT_EQ(node->getTimeScale(), -1.f);
    EXPECT_NEAR(entry->time, 2.f - 0.01f, 1e-4);  // from the end of the 2 s animation
    harness.stepSeconds(0.5f);
    EXPECT_LT(entry->time, 1.6f);
  }
  // Forward playback makes the time scale positive again but keeps its size: -1 becomes 1 here,
  // and the -2 set below becomes 2.
  EXPECT_TRUE(node->playAnimation("walk", true, 0));
  EXPECT_FLOAT_EQ(node->getTimeScale(), 1.f);
  node->resumeAllAnimation(-2.f);
  EXPECT_TRUE(node->playAnimation("idle", true, 0));
  EXPECT_FLOAT_EQ(node->getTimeScale(), 2.f);
  node->pauseAllAnimation();
  EXPECT_FLOAT_EQ(node->getTimeScale(), 0.f);

  // The unknown name is turned down before the time scale is touched, so the paused node stays at
  // 0 instead of going to -1.
  EXPECT_EQ(node->playAnimationReverse("fly", true), nullptr);
  EXPECT_FLOAT_EQ(node->getTimeScale(), 0.f);  // nothing else happens

  engine::skel::TrackEntry* entry = node->getCurrent(0);
  // The node's own scale must be back at 1 first. Otherwise the entry would stand still because of
  // the node, and the check would say nothing about pausing a single entry.
  node->resumeAllAnimation(1.f);
  node->pauseAnimation(entry);
  // Seeking works on a paused entry, and the frames that follow must leave it at 0.25 s.
  node->seekAnimation(entry, 0.25f);
  harness.stepSeconds(0.5f);
  EXPECT_FLOAT_EQ(entry->time, 0.25f);
  node->resumeAnimation(entry, 2.f);
  // One frame of 0.25 s at the entry's speed of 2 adds 0.5 s, taking it from 0.25 to 0.75.
  harness.step(1, 0.25f);
  EXPECT_FLOAT_EQ(entry->time, 0.75f);
}

TEST_F(SkeletonNodeTest, MixesEveryOrderedPairOfTheList) {
  const char* names[] = {"walk", "jump", "idle"};
  node->setAnimationMix(names, 3, 0.3f);
  const engine::skel::AnimationStateData& mixes = node->getState()->getData();
  // The loops try all nine combinations, including each name with itself. Only the 3 x 2 pairs of
  // different names may carry the mix, hence six.
  int pairs = 0;
  for (const char* from : names)
    for (const char* to : names)
      if (mixes.getMix(node->getAnimation(from), node->getAnimation(to)) == 0.3f) ++pairs;
  EXPECT_EQ(pairs, 6);

  VoSkeletonAnimation* other = VoSkeletonAnimation::createWithFile(heroJson(), heroAtlas());
  // A list of one name has no pair to set, so even "walk" to itself keeps a mix of 0.
  other->setAnimationMix(names, 1, 0.3f);
  const engine::skel::AnimationStateData& none = other->getState()->getData();
  EXPECT_EQ(none.getMix(other->getAnimation("walk"), other->getAnimation("walk")), 0.f);
  other->setAnimationMix("walk", "idle", 0.2f);
  // The mix data was taken by reference, so it shows the pair set just above without being fetched
  // again.
  EXPECT_FLOAT_EQ(none.getMix(other->getAnimation("walk"), other->getAnimation("idle")), 0.2f);
}

TEST_F(SkeletonNodeTest, EventTimesByNameTextAndTimeline) {
  // One event keyed three times: with text "a", without text, with text "b".
  const std::string json = writeScratch("events.json", R"({
    "skeleton": { "spine": "3.1.08" },
    "bones": [ { "name": "root" } ],
    "slots": [ { "name": "s", "bone": "root", "attachment": "head" } ],
    "skins": { "default": { "s": { "head": { "width": 32, "height": 32 } } } },
    "events": { "hit": {}, "step": {} },
    "animations": { "knock": {
      "bones": { "root": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": 10 } ] } },
      "events": [ { "time": 0.2, "name": "hit", "string": "a" }, { "time": 0.4, "name": "hit" },
                  { "time": 0.6, "name": "hit", "string": "b" }, { "time": 0.8, "name": "step" } ] } }
  })");
  VoSkeletonAnimation* knock = VoSkeletonAnimation::createWithFile(json, heroAtlas());
  ASSERT_TRUE(knock);
  const auto& timelines = knock->getAnimation("knock")->getTimelines();
  int eventIndex = -1, otherIndex = -1;
  // Remembers one event timeline and one of another type, by position. The table needs both,
  // because naming a timeline of the wrong type must find nothing.
  for (size_t i = 0; i < timelines.size(); ++i)
    (timelines[i]->getType() == engine::skel::TimelineType::Event ? eventIndex : otherIndex) = static_cast<int>(i);
  ASSERT_GE(eventIndex, 0);
  ASSERT_GE(otherIndex, 0);

  // An index of -1 searches without naming a timeline, and a null text accepts the first key with
  // that event name, so "hit" gives 0.2. With the text "b" the search passes the keys at 0.2 and
  // 0.4 and gives 0.6. A result of -1 means not found, which also covers an index out of range and
  // an unknown animation.
  const struct {
    const char* animation;
    const char* event;
    const char* text;
    int index;
    float time;
  } cases[] = {
      {"knock", "hit", nullptr, -1, 0.2f},   {"knock", "hit", "b", -1, 0.6f},
      {"knock", "hit", "c", -1, -1.f},        {"knock", "step", nullptr, -1, 0.8f},
      {"knock", "hit", "b", eventIndex, 0.6f}, {"knock", "hit", nullptr, otherIndex, -1.f},
      {"knock", "hit", nullptr, 99, -1.f},    {"knock", "hit", nullptr, -2, -1.f},
      {"knock", "jump", nullptr, -1, -1.f},   {"none", "hit", nullptr, -1, -1.f},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(knock->getAnimationEventTime(c.animation, c.event, c.text, c.index), c.time)
        << c.animation << " " << c.event << " " << (c.text ? c.text : "-") << " " << c.index;
  }
  EXPECT_TRUE(knock->getEvent("hit"));
  EXPECT_EQ(knock->getEvent("miss"), nullptr);
  EXPECT_FLOAT_EQ(node->getAnimation("walk")->getDuration(), 2.f);
}

TEST_F(SkeletonNodeTest, BoneAndSlotPositionsInNodeAndWorld) {
  // Setup pose: body at (10, 20) turned 90 degrees, arm 30 along it.
  const Vec2 body = node->getBonePosition("body");
  EXPECT_NEAR(body.x, 10.f, 1e-3);
  EXPECT_NEAR(body.y, 20.f, 1e-3);
  // The arm lies 30 along a body turned by 90 degrees, so the distance goes into y: (10, 20 + 30).
  const Vec2 arm = node->getSlotPosition("armSlot");
  EXPECT_NEAR(arm.x, 10.f, 1e-3);
  EXPECT_NEAR(arm.y, 50.f, 1e-3);
  node->setScale(2.f);
  // World positions include the node's scale of 2: 400 + 2 x 10 and 300 + 2 x 50 for the arm, and
  // 300 + 2 x 20 for the body slot's height.
  const Vec2 world = node->getBoneWorldPosition("arm");
  EXPECT_NEAR(world.x, 420.f, 1e-3);
  EXPECT_NEAR(world.y, 400.f, 1e-3);
  EXPECT_NEAR(node->getSlotWorldPosition("bodySlot").y, 340.f, 1e-3);

  // The head is centred on its bone.
  const Vec2 anchor = node->getSlotAnchorPoint("bodySlot");
  EXPECT_NEAR(anchor.x, 0.5f, 1e-5);
  EXPECT_NEAR(anchor.y, 0.5f, 1e-5);
  Vec2 infoAnchor, position;
  Size size;
  float rotation = 0.f;
  // The position reported here leaves the node's scale out: 400 + 10 and 300 + 20, where the world
  // position of the same slot has a y of 340. The size is unscaled as well, and the rotation is
  // that of the body bone.
  ASSERT_TRUE(node->getSlotInfo("bodySlot", infoAnchor, position, size, rotation));
  EXPECT_EQ(size, Size(32, 32));
  EXPECT_NEAR(position.x, 410.f, 1e-3);
  EXPECT_NEAR(position.y, 320.f, 1e-3);
  EXPECT_FLOAT_EQ(rotation, 90.f);

  // Names the skeleton does not have: harmless zeros.
  EXPECT_EQ(node->getBonePosition("tail"), Vec2::ZERO);
  EXPECT_EQ(node->getSlotPosition("tailSlot"), Vec2::ZERO);
  EXPECT_EQ(node->getSlotAnchorPoint("tailSlot"), Vec2::ZERO);
  EXPECT_FALSE(node->getSlotInfo("tailSlot", infoAnchor, position, size, rotation));
  // The cast passes the null as a C string, so a null name is covered along with the unknown ones.
  EXPECT_EQ(node->getBonePosition(static_cast<const char*>(nullptr)), Vec2::ZERO);
}

TEST_F(SkeletonNodeTest, ClonesAndBareDataCopiesHoldTheSharedDataAlike) {
  VoSkeletonData* holder = node->getSkeletonDataHolder();
  node->setSkeletonDataFile("hero.json");
  node->setAtlasFile("hero.atlas");
  node->setOpacity(120);
  node->setTag(7);
  // The child draws from the same holder, so a clone that takes children along shows up as two new
  // references instead of one.
  node->addChild(VoSkeletonAnimation::createWithData(holder));
  const unsigned int before = holder->getReferenceCount();  // cache + node + child

  auto* copy = static_cast<VoSkeletonAnimation*>(node->clone(false, false));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->getSkeletonDataHolder(), holder);
  // The count goes from 3 to 5 here, and to 6 once the bare copy below exists.
  EXPECT_EQ(holder->getReferenceCount(), before + 2);  // the copy and its cloned child
  EXPECT_STREQ(copy->getSkeletonDataFile(), "hero.json");
  EXPECT_STREQ(copy->getAtlasFile(), "hero.atlas");
  EXPECT_EQ(copy->getOpacity(), 120);
  EXPECT_EQ(copy->getChildrenCount(), 1u);

  // The bare copy takes over the file names and the opacity but not the child, so it adds a single
  // reference.
  VoSkeletonAnimation* bare = node->cloneWithSkeletonData(true, false);
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->getSkeletonDataHolder(), holder) << "the bare copy holds the data like any node";
  EXPECT_EQ(bare->getSkeletonData(), node->getSkeletonData());
  EXPECT_FALSE(bare->isOwnsSkeletonData());
  EXPECT_EQ(holder->getReferenceCount(), before + 3);
  EXPECT_STREQ(bare->getSkeletonDataFile(), "hero.json");
  EXPECT_EQ(bare->getOpacity(), 120);
  EXPECT_EQ(bare->getChildrenCount(), 0u);
}

TEST_F(SkeletonNodeTest, RemovingUnusedDataSparesWhatALivingBareCopyDraws) {
  VoSkeletonAnimation* bare = node->cloneWithSkeletonData(false, false);
  ASSERT_TRUE(bare);
  node->removeFromParent();  // the original goes; only the copy uses the data now
  // Nothing here keeps the original alive once it has left the scene, so the pointer is cleared
  // rather than left dangling.
  node = nullptr;
  scene->addChild(bare);
  harness.step();
  cache->removeUnusedSkeletonData();
  ASSERT_NE(cache->getSkeletonData(heroJson().c_str()), nullptr);
  // Playing and stepping makes the copy read the shared data after the sweep, which would fail if
  // the holder had been dropped under it.
  bare->playAnimation("walk", true, 0);
  harness.step(3);
  // Once the copy goes too, the data is unused and goes with the next sweep.
  bare->removeFromParent();
  harness.step();
  cache->removeUnusedSkeletonData();
  EXPECT_EQ(cache->getSkeletonData(heroJson().c_str()), nullptr);
}

TEST_F(SkeletonNodeTest, ANodeThatOwnsItsDataClonesThroughTheCache) {
  auto* owner = new VoSkeletonAnimation();
  // Loading from files directly bypasses the cache: this node owns its data and records both file
  // names, which its clone needs later.
  ASSERT_TRUE(owner->initWithFiles(heroJson(), heroAtlas(), 1.f));
  owner->autorelease();
  EXPECT_TRUE(owner->isOwnsSkeletonData());
  EXPECT_STREQ(owner->getSkeletonDataFile(), heroJson().c_str());
  // The fixture's node has already cached this file. Emptying the cache first means the holder
  // found below can only come from a load made by the clone.
  cache->removeAllSkeletonData();

  auto* copy = static_cast<VoSkeletonAnimation*>(owner->clone(false, false));
  ASSERT_TRUE(copy);
  EXPECT_FALSE(copy->isOwnsSkeletonData());
  EXPECT_EQ(copy->getSkeletonDataHolder(), cache->getSkeletonData(heroJson().c_str()));
  // The copy was made through the cache, so unlike its source it records no file name.
  EXPECT_STREQ(copy->getSkeletonDataFile(), "");
}

}  // namespace
}  // namespace skeleton_test
