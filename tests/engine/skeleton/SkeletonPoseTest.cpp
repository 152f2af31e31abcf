#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "SkeletonTestData.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Attachment.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonBounds.h"

using namespace engine::skel;

namespace {
constexpr float kDeg = 3.14159265f / 180.f;
}

TEST(SkeletonPose, SetupPoseWorldTransformsAreReadyAtCreation) {
  HeroData hero;
  ASSERT_TRUE(hero.data) << hero.error;
  Skeleton skeleton(*hero.data);
  Bone* arm = skeleton.findBone("arm");
  ASSERT_TRUE(arm);
  // body at (10, 20) turned 90 degrees; arm 30 along body's x.
  EXPECT_NEAR(arm->worldX, 10.f, 1e-4f);
  EXPECT_NEAR(arm->worldY, 50.f, 1e-4f);
  EXPECT_NEAR(arm->getWorldRotation(), 90.f, 1e-4f);
  engine::Vec2 p = arm->localToWorld({10.f, 0.f});
  EXPECT_NEAR(p.x, 10.f, 1e-4f);
  EXPECT_NEAR(p.y, 60.f, 1e-4f);
  engine::Vec2 back = arm->worldToLocal(p);
  EXPECT_NEAR(back.x, 10.f, 1e-4f);
  EXPECT_NEAR(back.y, 0.f, 1e-4f);
}

TEST(SkeletonPose, BoneWorldTransformsAfterSteps) {
  HeroData hero;
  ASSERT_TRUE(hero.data);
  Skeleton skeleton(*hero.data);
  AnimationStateData stateData(*hero.data);
  AnimationState state(stateData);
  state.setAnimation(0, "walk", true);
  for (int i = 0; i < 3; ++i) {
    state.update(0.25f);
    state.apply(skeleton);
    skeleton.updateWorldTransform();
  }
  // t = 0.75: root moved 7.5 along x, body turned 90 + 67.5 (linear first segment).
  Bone* body = skeleton.findBone("body");
  Bone* arm = skeleton.findBone("arm");
  EXPECT_NEAR(skeleton.getRootBone()->x, 7.5f, 1e-4f);
  EXPECT_NEAR(body->rotation, 157.5f, 1e-3f);
  EXPECT_NEAR(body->worldX, 17.5f, 1e-4f);
  EXPECT_NEAR(arm->worldX, 17.5f + 30.f * std::cos(157.5f * kDeg), 1e-3f);
  EXPECT_NEAR(arm->worldY, 20.f + 30.f * std::sin(157.5f * kDeg), 1e-3f);
  EXPECT_NEAR(arm->getWorldRotation(), 157.5f, 1e-3f);
}

TEST(SkeletonPose, CurvesShapeTheSegmentOfTheirKey) {
  HeroData hero;
  ASSERT_TRUE(hero.data);
  Skeleton skeleton(*hero.data);
  const Animation* walk = hero.data->findAnimation("walk");
  auto* rotate = static_cast<const RotateTimeline*>(walk->getTimelines()[1].get());
  walk->apply(skeleton, -1.f, 1.2f, true, nullptr);
  // Key 1 (angle 90) eases toward key 2 (angle 0) along its Bezier curve.
  EXPECT_NEAR(skeleton.findBone("body")->rotation, 90.f + 90.f - 90.f * rotate->getCurvePercent(1, 0.2f), 1e-3f);
  EXPECT_LT(rotate->getCurvePercent(1, 0.2f), 0.2f);

  // Stepped: the earlier key holds until the next.
  const Animation* jump = hero.data->findAnimation("jump");
  jump->apply(skeleton, -1.f, 0.9f, false, nullptr);
  EXPECT_NEAR(skeleton.findBone("arm")->rotation, 45.f, 1e-4f);
  jump->apply(skeleton, -1.f, 1.f, false, nullptr);
  EXPECT_NEAR(skeleton.findBone("arm")->rotation, 90.f, 1e-4f);
}

TEST(SkeletonPose, WorldScaleIsTheLengthOfTheBonesAxis) {
  HeroData hero;
  ASSERT_TRUE(hero.data);
  Skeleton skeleton(*hero.data);
  Bone* arm = skeleton.findBone("arm");
  arm->scaleX = 2.f;
  skeleton.updateWorldTransform();
  // Turned 90 degrees with a non-uniform scale: the x axis is twice as long, the y axis not.
  EXPECT_NEAR(arm->getWorldScaleX(), 2.f, 1e-5f);
  EXPECT_NEAR(arm->getWorldScaleY(), 1.f, 1e-5f);
  arm->scaleX = -1.f;
  skeleton.updateWorldTransform();
  EXPECT_NEAR(arm->getWorldScaleX(), -1.f, 1e-5f);
}

TEST(SkeletonPose, SkinsAttachmentsAndSetupPose) {
  HeroData hero;
  ASSERT_TRUE(hero.data);
  Skeleton skeleton(*hero.data);
  Slot* body = skeleton.findSlot("bodySlot");
  Slot* arm = skeleton.findSlot("armSlot");
  const Attachment* defaultHead = body->getAttachment();
  ASSERT_TRUE(defaultHead);

  // First skin: slots with a setup attachment name take the new skin's attachment of that name.
  EXPECT_TRUE(skeleton.setSkinByName("red"));
  const Attachment* redHead = body->getAttachment();
  EXPECT_NE(redHead, defaultHead);
  EXPECT_EQ(redHead, hero.data->findSkin("red")->getAttachment(0, "head"));
  EXPECT_FALSE(skeleton.setSkinByName("blue"));
  EXPECT_EQ(skeleton.getSkin(), hero.data->findSkin("red"));

  // Clearing the skin changes nothing shown; default attachments are found through it.
  skeleton.setSkin(nullptr);
  EXPECT_EQ(body->getAttachment(), redHead);
  EXPECT_TRUE(skeleton.setSkinByName("default"));

  // An unknown name keeps what the slot showed; null hides it.
  EXPECT_FALSE(skeleton.setAttachment("armSlot", "sleeve"));
  EXPECT_EQ(arm->getAttachment()->getName(), "arm");
  EXPECT_FALSE(skeleton.setAttachment("noSlot", "arm"));
  EXPECT_TRUE(skeleton.setAttachment("armSlot", "armMesh"));
  EXPECT_EQ(arm->getAttachment()->getType(), AttachmentType::Mesh);
  arm->deform.assign(8, 1.f);
  EXPECT_TRUE(skeleton.setAttachment("armSlot", nullptr));
  EXPECT_EQ(arm->getAttachment(), nullptr);
  EXPECT_TRUE(arm->deform.empty());

  arm->color.a = 0.1f;
  skeleton.findBone("body")->rotation = 5.f;
  skeleton.setToSetupPose();
  EXPECT_EQ(arm->getAttachment()->getName(), "arm");
  EXPECT_FLOAT_EQ(arm->color.a, 128.f / 255.f);
  EXPECT_FLOAT_EQ(skeleton.findBone("body")->rotation, 90.f);
}

TEST(SkeletonPose, AttachmentVerticesAndBounds) {
  HeroData hero;
  ASSERT_TRUE(hero.data);
  Skeleton skeleton(*hero.data);
  Slot* body = skeleton.findSlot("bodySlot");
  auto* head = static_cast<const RegionAttachment*>(body->getAttachment());
  float corners[8];
  head->computeWorldVertices(0.f, 0.f, body->bone, corners);
  // The 32 x 32 head around (10, 20), turned 90 degrees: bottom-left (-16, -16) goes to (26, 4).
  EXPECT_NEAR(corners[0], 26.f, 1e-4f);
  EXPECT_NEAR(corners[1], 4.f, 1e-4f);
  head->computeWorldVertices(100.f, 0.f, body->bone, corners);
  EXPECT_NEAR(corners[0], 126.f, 1e-4f);

  Slot* arm = skeleton.findSlot("armSlot");
  ASSERT_TRUE(skeleton.setAttachment("armSlot", "armWeighted"));
  auto* weighted = static_cast<const MeshAttachment*>(arm->getAttachment());
  float vertices[6];
  weighted->computeWorldVertices(0.f, 0.f, *arm, vertices);
  // Vertex 0: (0, 0) in body space = body's origin.
  EXPECT_NEAR(vertices[0], 10.f, 1e-4f);
  EXPECT_NEAR(vertices[1], 20.f, 1e-4f);
  // Vertex 1: half (10, 0) in body space, half (10, 0) in arm space.
  EXPECT_NEAR(vertices[2], 0.5f * 10.f + 0.5f * 10.f, 1e-4f);
  EXPECT_NEAR(vertices[3], 0.5f * 30.f + 0.5f * 60.f, 1e-4f);
  arm->deform.assign(8, 0.f);
  arm->deform[0] = 1.f;  // the only influence of vertex 0 moves 1 along body's x
  weighted->computeWorldVertices(0.f, 0.f, *arm, vertices);
  EXPECT_NEAR(vertices[1], 21.f, 1e-4f);

  ASSERT_TRUE(skeleton.setAttachment("armSlot", "armBox"));
  SkeletonBounds bounds;
  bounds.update(skeleton);
  ASSERT_EQ(bounds.getPolygonCount(), 1u);
  // The box runs 0..20 along the arm (upward from (10, 50)) and -5..5 across it.
  EXPECT_TRUE(bounds.containsPoint(10.f, 60.f));
  EXPECT_FALSE(bounds.containsPoint(10.f, 75.f));
  EXPECT_FALSE(bounds.containsPoint(16.f, 60.f));
  EXPECT_NEAR(bounds.getAabb().getMinX(), 5.f, 1e-4f);
  EXPECT_NEAR(bounds.getAabb().getMaxY(), 70.f, 1e-4f);
  EXPECT_TRUE(bounds.getPolygon(static_cast<const BoundingBoxAttachment*>(arm->getAttachment())));
}

TEST(SkeletonPose, IkBendsTheChainTowardTheTarget) {
  HeroData hero;
  SkeletonJson json(*hero.atlas);
  auto data = json.readSkeletonData(R"({"bones":[{"name":"root"},{"name":"target","parent":"root","x":10,"y":10},
     {"name":"upper","parent":"root","length":10},{"name":"lower","parent":"upper","length":10,"x":10},
     {"name":"aim","parent":"root"}],
     "ik":[{"name":"leg","bones":["upper","lower"],"target":"target"},
           {"name":"look","bones":["aim"],"target":"target","mix":0.5}]})");
  ASSERT_TRUE(data) << json.getError();
  Skeleton skeleton(*data);
  // A 10 + 10 chain reaching (10, 10): the joint goes to (0, 10) or (10, 0); the tip meets the target.
  Bone* lower = skeleton.findBone("lower");
  engine::Vec2 tip = lower->localToWorld({10.f, 0.f});
  EXPECT_NEAR(tip.x, 10.f, 1e-3f);
  EXPECT_NEAR(tip.y, 10.f, 1e-3f);
  // One-bone IK at half mix turns halfway to the target's 45 degrees.
  EXPECT_NEAR(skeleton.findBone("aim")->getWorldRotation(), 22.5f, 1e-3f);
}

TEST(SkeletonPose, DeformDrawOrderColourAndIkTimelines) {
  HeroData hero;
  SkeletonJson json(*hero.atlas);
  auto data = json.readSkeletonData(R"({"bones":[{"name":"root"},{"name":"tip","parent":"root","x":5}],
    "ik":[{"name":"reach","bones":["tip"],"target":"root","mix":0}],
    "slots":[{"name":"a","bone":"root","attachment":"m"},{"name":"b","bone":"root"},{"name":"c","bone":"root"}],
    "skins":{"default":{"a":{
       "m":{"type":"mesh","path":"head","uvs":[0,0,1,0,1,1],"vertices":[0,0,10,0,10,10],"triangles":[0,1,2]},
       "follow":{"type":"linkedmesh","parent":"m","path":"arm"},
       "own":{"type":"linkedmesh","parent":"m","path":"arm","ffd":false}}}},
    "animations":{"bend":{
       "slots":{"b":{"color":[{"time":0,"color":"ffffffff"},{"time":1,"color":"00000000"}]}},
       "ik":{"reach":[{"time":0,"mix":0},{"time":1,"mix":1,"bendPositive":false}]},
       "ffd":{"default":{"a":{"m":[{"time":0},{"time":1,"offset":2,"vertices":[4,2]}]}}},
       "drawOrder":[{"time":0.5,"offsets":[{"slot":"a","offset":2}]}]}}})");
  ASSERT_TRUE(data) << json.getError();
  Skeleton skeleton(*data);
  const Animation* bend = data->findAnimation("bend");
  bend->apply(skeleton, -1.f, 0.5f, false, nullptr);
  Slot& a = skeleton.getSlots()[0];
  // Half way: vertex 1 moved by (2, 1) from its setup place; the others stay.
  ASSERT_EQ(a.deform.size(), 6u);
  EXPECT_FLOAT_EQ(a.deform[2], 12.f);
  EXPECT_FLOAT_EQ(a.deform[3], 1.f);
  EXPECT_FLOAT_EQ(a.deform[4], 10.f);
  float world[6];
  static_cast<const MeshAttachment*>(a.getAttachment())->computeWorldVertices(0.f, 0.f, a, world);
  EXPECT_FLOAT_EQ(world[2], 12.f);
  // Colour is absolute, IK mix interpolates, the draw order key at 0.5 moves slot a to the end.
  EXPECT_FLOAT_EQ(skeleton.getSlots()[1].color.a, 0.5f);
  EXPECT_FLOAT_EQ(skeleton.ikConstraints[0].mix, 0.5f);
  EXPECT_EQ(skeleton.ikConstraints[0].bendDirection, 1);
  EXPECT_EQ(skeleton.drawOrder[2], &a);
  EXPECT_EQ(skeleton.drawOrder[0], &skeleton.getSlots()[1]);

  // A linked mesh follows its parent's deform keys unless its ffd flag is off.
  ASSERT_TRUE(skeleton.setAttachment("a", "follow"));
  bend->apply(skeleton, -1.f, 1.f, false, nullptr);
  ASSERT_EQ(a.deform.size(), 6u);
  EXPECT_FLOAT_EQ(a.deform[2], 14.f);
  EXPECT_EQ(skeleton.ikConstraints[0].bendDirection, -1);
  ASSERT_TRUE(skeleton.setAttachment("a", "own"));
  bend->apply(skeleton, -1.f, 1.f, false, nullptr);
  EXPECT_TRUE(a.deform.empty());

  // Before its first key the draw order is left alone; the setup pose puts it back.
  skeleton.setSlotsToSetupPose();
  bend->apply(skeleton, -1.f, 0.2f, false, nullptr);
  EXPECT_EQ(skeleton.drawOrder[0], &a);
}

namespace {

// Every value an animation writes, compared bit for bit.
struct PoseValues {
  std::vector<uint32_t> bits;
  std::vector<const Attachment*> attachments;
  std::vector<int> drawOrder;  // slot indices: the two skeletons have slots of their own
  std::vector<const Event*> events;

  PoseValues(const Skeleton& skeleton, std::vector<const Event*> fired) : events(std::move(fired)) {
    auto add = [this](float v) { bits.push_back(std::bit_cast<uint32_t>(v)); };
    for (const Bone& bone : skeleton.getBones()) {
      for (float v : {bone.x, bone.y, bone.rotation, bone.scaleX, bone.scaleY}) add(v);
    }
    for (const Slot& slot : skeleton.getSlots()) {
      for (float v : {slot.color.r, slot.color.g, slot.color.b, slot.color.a}) add(v);
      for (float v : slot.deform) add(v);
      attachments.push_back(slot.getAttachment());
    }
    for (const Slot* slot : skeleton.drawOrder) drawOrder.push_back(slot->data.index);
    for (const IkConstraint& ik : skeleton.ikConstraints) {
      add(ik.mix);
      bits.push_back(static_cast<uint32_t>(ik.bendDirection));
    }
  }
  bool operator==(const PoseValues&) const = default;
};

}  // namespace

// The animation applies its bone kinds in loops of their own; the pose, the slots and the events
// must be those of its timelines applied one by one in file order: kinds interleaved, keys of
// equal time, angles beyond a turn, a mesh deformed around changes of its attachment, partial
// weights, times past the end and wrapped loops.
TEST(SkeletonPose, AnimationPosesAsItsTimelinesInFileOrder) {
  HeroData hero;
  ASSERT_TRUE(hero.atlas);
  SkeletonJson json(*hero.atlas);
  auto data = json.readSkeletonData(R"({
    "bones": [ { "name": "root" }, { "name": "a", "parent": "root", "length": 10, "rotation": 20 },
               { "name": "b", "parent": "a", "x": 5, "scaleX": 2 }, { "name": "c", "parent": "b" } ],
    "slots": [ { "name": "s1", "bone": "a", "attachment": "quad" }, { "name": "s2", "bone": "b", "attachment": "m" } ],
    "ik": [ { "name": "reach", "bones": [ "b" ], "target": "c", "mix": 0.5 } ],
    "skins": { "default": {
      "s1": { "quad": { "path": "head" } },
      "s2": { "m": { "type": "mesh", "path": "arm", "uvs": [0,0,1,0,1,1], "vertices": [0,0,4,0,4,4], "triangles": [0,1,2] },
              "m2": { "type": "mesh", "path": "arm", "uvs": [0,0,1,0,1,1], "vertices": [1,1,3,1,3,3], "triangles": [0,1,2] } } } },
    "events": { "tick": {} },
    "animations": { "mixed": {
      "slots": { "s2": { "attachment": [ { "time": 0.2, "name": "m2" }, { "time": 0.6, "name": "m" } ],
                         "color": [ { "time": 0, "color": "ff000080" }, { "time": 1, "color": "00ff00ff", "curve": [0.3, 0, 0.6, 1] } ] } },
      "bones": {
        "a": { "rotate": [ { "time": 0, "angle": 350, "curve": [0.25, 0, 0.75, 1] }, { "time": 0.5, "angle": -170 }, { "time": 1, "angle": 30 } ],
               "scale": [ { "time": 0, "x": 1, "y": 1 }, { "time": 1, "x": 1.5, "y": 0.5, "curve": "stepped" } ],
               "translate": [ { "time": 0.1, "x": 3, "y": -2 }, { "time": 0.8, "x": -7, "y": 9 } ] },
        "b": { "translate": [ { "time": 0, "x": 0, "y": 0, "curve": "stepped" }, { "time": 0.4, "x": 2, "y": 2 } ],
               "rotate": [ { "time": 0.3, "angle": 90 }, { "time": 0.3, "angle": 10 }, { "time": 0.9, "angle": 400 } ] },
        "c": { "rotate": [ { "time": 0, "angle": 5 }, { "time": 1, "angle": 95 } ] } },
      "ik": { "reach": [ { "time": 0, "mix": 1 }, { "time": 1, "mix": 0, "bendPositive": false } ] },
      "deform": { "default": { "s2": { "m": [ { "time": 0, "vertices": [1, 2] }, { "time": 1, "offset": 2, "vertices": [3, 4, 5] } ] } } },
      "drawOrder": [ { "time": 0.5, "offsets": [ { "slot": "s1", "offset": 1 } ] } ],
      "events": [ { "time": 0.25, "name": "tick" }, { "time": 0.75, "name": "tick" } ]
    } }
  })");
  ASSERT_TRUE(data) << json.getError();
  const Animation* animation = data->findAnimation("mixed");
  ASSERT_TRUE(animation);

  Skeleton grouped(*data), inOrder(*data);
  const struct {
    float lastTime, time, alpha;
    bool loop;
  } steps[] = {{-1.f, 0.f, 1.f, false},  {0.f, 0.15f, 1.f, false}, {0.15f, 0.3f, 0.4f, false},
               {0.3f, 0.45f, 1.f, false}, {0.45f, 0.7f, 0.7f, false}, {0.7f, 1.f, 1.f, false},
               {1.f, 1.6f, 1.f, false},  {1.6f, 2.3f, 0.5f, true},  {2.3f, 3.05f, 1.f, true}};
  for (const auto& step : steps) {
    std::vector<const Event*> groupedEvents, inOrderEvents;
    animation->apply(grouped, step.lastTime, step.time, step.loop, &groupedEvents, step.alpha);
    float lastTime = step.lastTime, time = step.time;
    if (step.loop) {
      time = std::fmod(time, animation->getDuration());
      if (lastTime > 0.f) lastTime = std::fmod(lastTime, animation->getDuration());
    }
    for (const auto& timeline : animation->getTimelines())
      timeline->apply(inOrder, lastTime, time, &inOrderEvents, step.alpha);
    EXPECT_TRUE(PoseValues(grouped, groupedEvents) == PoseValues(inOrder, inOrderEvents)) << "at " << step.time;
    grouped.updateWorldTransform();
    inOrder.updateWorldTransform();
  }
}

// A player remembers the keys its rotations, translations and scales found the frame before and
// starts there; the pose must be the one the search alone gives, frame after frame, whichever way
// time moves: forwards key by key, across several keys, backwards, onto a key, around a loop, and
// for keys of equal time and keys out of order.
TEST(SkeletonPose, RememberedKeysPoseAsTheSearchAlone) {
  HeroData hero;
  ASSERT_TRUE(hero.atlas);
  SkeletonJson json(*hero.atlas);
  auto data = json.readSkeletonData(R"({
    "bones": [ { "name": "root" }, { "name": "a", "parent": "root", "length": 10 }, { "name": "b", "parent": "a" } ],
    "animations": { "keys": { "bones": {
      "a": { "rotate": [ { "time": 0, "angle": 10, "curve": [0.25, 0, 0.75, 1] }, { "time": 0.2, "angle": 40 },
                         { "time": 0.2, "angle": -30 }, { "time": 0.5, "angle": 90 }, { "time": 0.7, "angle": 0 },
                         { "time": 1, "angle": 200 } ],
             "translate": [ { "time": 0, "x": 0, "y": 0 }, { "time": 0.3, "x": 5, "y": -5 }, { "time": 0.6, "x": 1, "y": 2 },
                            { "time": 1, "x": -4, "y": 8 } ],
             "scale": [ { "time": 0, "x": 1, "y": 1 }, { "time": 0.4, "x": 2, "y": 0.5, "curve": "stepped" },
                        { "time": 1, "x": 3, "y": 3 } ] },
      "b": { "rotate": [ { "time": 0, "angle": 30 }, { "time": 0.7, "angle": 80 }, { "time": 0.3, "angle": -60 },
                         { "time": 0.5, "angle": 5 }, { "time": 1, "angle": 45 } ],
             "translate": [ { "time": 0, "x": 1, "y": 1 }, { "time": 0.8, "x": 9, "y": 9 }, { "time": 0.2, "x": 3, "y": 0 },
                            { "time": 1, "x": 2, "y": 4 } ] }
    } } }
  })");
  ASSERT_TRUE(data) << json.getError();
  const Animation* animation = data->findAnimation("keys");
  ASSERT_TRUE(animation);

  Skeleton remembered(*data), searched(*data);
  std::vector<int> keyHints;
  const float times[] = {0.f,  0.05f, 0.1f,  0.15f, 0.2f, 0.25f, 0.4f, 0.55f, 0.95f, 0.35f, 0.3f,
                         0.7f, 0.71f, 1.f,   1.3f,  0.2f, 0.19f, 0.1f, 2.45f, 0.6f,  0.61f, 0.45f};
  float lastTime = -1.f;
  for (float time : times) {
    for (bool loop : {false, true}) {
      animation->apply(remembered, lastTime, time, loop, nullptr, 0.8f, keyHints);
      animation->apply(searched, lastTime, time, loop, nullptr, 0.8f);
      EXPECT_TRUE(PoseValues(remembered, {}) == PoseValues(searched, {})) << "at " << time << (loop ? ", looped" : "");
    }
    lastTime = time;
  }
}
