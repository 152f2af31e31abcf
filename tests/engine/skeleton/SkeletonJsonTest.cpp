/*
 * Feeds the skeleton JSON reader a fixture and small inline documents, then checks the data it
 * returns or the error text it leaves. The tests take their atlas from HeroData, because
 * attachments are resolved to regions by name. Timelines are fetched by index and cast to their
 * concrete type without a runtime check, so these tests also fix the order in which the reader
 * stores them.
 */
#include <gtest/gtest.h>

#include "SkeletonTestData.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Attachment.h"
#include "engine/skeleton/AttachmentLoader.h"

using namespace engine::skel;

TEST(SkeletonJson, ReadsTheHeroFixture) {
  HeroData hero;
  ASSERT_TRUE(hero.data) << hero.error;
  const SkeletonData& data = *hero.data;
  EXPECT_EQ(data.version, "3.1.08");
  ASSERT_EQ(data.bones.size(), 3u);
  EXPECT_EQ(data.bones[2]->parent, data.bones[1].get());
  EXPECT_FLOAT_EQ(data.bones[2]->length, 20.f);
  ASSERT_EQ(data.slots.size(), 2u);
  const SlotData& arm = *data.slots[1];
  EXPECT_EQ(arm.blendMode, BlendMode::Additive);
  EXPECT_FLOAT_EQ(arm.color.r, 1.f);
  // Colour channels are bytes divided by 255, so 128 gives about 0.502.
  EXPECT_FLOAT_EQ(arm.color.a, 128.f / 255.f);
  EXPECT_EQ(arm.attachmentName, "arm");

  ASSERT_EQ(data.skins.size(), 2u);
  EXPECT_EQ(data.defaultSkin, data.findSkin("default"));
  ASSERT_TRUE(data.findSkin("red"));

  // Weighted vertices split into per-vertex bone lists and (x, y, weight) influences.
  auto* weighted = static_cast<const MeshAttachment*>(data.defaultSkin->getAttachment(1, "armWeighted"));
  // The cast leaves null as null, so a missing attachment stops the test here before it is
  // dereferenced.
  ASSERT_TRUE(weighted);
  EXPECT_EQ(weighted->getType(), AttachmentType::WeightedMesh);
  // Each vertex stores its bone count followed by that many bone indices: 1,1 then 2,1,2 then 1,2.
  // That makes 1 + 2 + 1 = 4 influences, hence 12 weight numbers below, and a deform length of 8
  // because each influence deforms in x and y separately.
  EXPECT_EQ(weighted->bones, (std::vector<int>{1, 1, 2, 1, 2, 1, 2}));
  EXPECT_EQ(weighted->weights.size(), 4u * 3u);
  EXPECT_EQ(weighted->getDeformLength(), 8);
  auto* box = data.defaultSkin->getAttachment(1, "armBox");
  ASSERT_TRUE(box);
  EXPECT_EQ(box->getType(), AttachmentType::BoundingBox);

  const EventData* hit = data.findEvent("hit");
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->intValue, 3);
  EXPECT_FLOAT_EQ(hit->floatValue, 0.5f);
  EXPECT_EQ(hit->stringValue, "pow");
  EXPECT_FALSE(data.findEvent("step")->hasString);

  const Animation* walk = data.findAnimation("walk");
  ASSERT_TRUE(walk);
  EXPECT_FLOAT_EQ(walk->getDuration(), 2.f);
  // Bone timelines in file order, the event timeline last.
  ASSERT_EQ(walk->getTimelines().size(), 3u);
  EXPECT_EQ(walk->getTimelines()[0]->getType(), TimelineType::Translate);
  EXPECT_EQ(walk->getTimelines()[2]->getType(), TimelineType::Event);
  auto* events = static_cast<const EventTimeline*>(walk->getTimelines()[2].get());
  EXPECT_STREQ(events->events[1].getString(), "bam");  // the key overrides the default text
  // An event can have no text, and getString then returns null rather than an empty string, so
  // callers must check it.
  EXPECT_EQ(events->events[0].getString(), nullptr);
  // Slot timelines come before bone timelines.
  const Animation* jump = data.findAnimation("jump");
  EXPECT_EQ(jump->getTimelines()[0]->getType(), TimelineType::Attachment);
  EXPECT_EQ(jump->getTimelines()[1]->getType(), TimelineType::Color);
  EXPECT_FLOAT_EQ(jump->getDuration(), 1.f);
}

TEST(SkeletonJson, KeysIgnoreLetterCaseAndScaleAppliesToLengthsOnly) {
  HeroData hero;
  // Only the atlas is needed, so this test does not depend on the fixture skeleton having been
  // read.
  ASSERT_TRUE(hero.atlas);
  SkeletonJson json(*hero.atlas);
  // The scale has to be set before reading, since it is applied to the values as they are parsed.
  json.setScale(2.f);
  auto data = json.readSkeletonData(R"({"BONES":[{"Name":"root","X":3,"ROTATION":10,"scaleX":0.5}],
    "slots":[{"name":"s","bone":"root","attachment":"head"}],
    "skins":{"default":{"s":{"head":{"TYPE":"region","x":1,"width":4}}}}})");
  ASSERT_TRUE(data) << json.getError();
  // The bone's x of 3 doubles to 6, while its rotation and scaleX stay as written. Attachment
  // positions and sizes double too: x goes from 1 to 2 and width from 4 to 8.
  EXPECT_FLOAT_EQ(data->bones[0]->x, 6.f);
  EXPECT_FLOAT_EQ(data->bones[0]->rotation, 10.f);
  EXPECT_FLOAT_EQ(data->bones[0]->scaleX, 0.5f);
  auto* region = static_cast<const RegionAttachment*>(data->defaultSkin->getAttachment(0, "head"));
  EXPECT_FLOAT_EQ(region->x, 2.f);
  EXPECT_FLOAT_EQ(region->width, 8.f);
  EXPECT_FLOAT_EQ(region->height, 64.f);  // default 32, scaled
}

TEST(SkeletonJson, NeighbouringGenerationSpellingsAreAccepted) {
  HeroData hero;
  SkeletonJson json(*hero.atlas);
  // The document mixes alternative spellings: skins as an array of named objects, a boolean
  // "additive" for the blend mode, a "transform" word for the inherit flags, "skinnedmesh" for a
  // weighted mesh, "draworder" in lower case, and a curve spread over "curve", "c2", "c3" and
  // "c4".
  auto data = json.readSkeletonData(R"({"bones":[{"name":"root"},{"name":"b","parent":"root","transform":"noScale"}],
    "slots":[{"name":"s","bone":"b","additive":true}],
    "skins":[{"name":"default","attachments":{"s":{
       "m":{"type":"skinnedmesh","path":"head","uvs":[0,0,1,0,1,1],"vertices":[1,0,0,0,1, 1,0,1,0,1, 1,1,1,1,1],"triangles":[0,1,2]},
       "n":{"type":"mesh","path":"head","uvs":[0,0,1,0,1,1],"vertices":[1,0,0,0,1, 1,0,1,0,1, 1,1,1,1,1],"triangles":[0,1,2]}}}}],
    "animations":{"a":{"draworder":[{"time":1}],
       "bones":{"b":{"flipX":[{"time":0}],"rotate":[{"time":0,"angle":0,"curve":0.5,"c2":0,"c3":1,"c4":1},{"time":1,"angle":10}]}}}}})");
  ASSERT_TRUE(data) << json.getError();
  // noScale turns off the inheritance of scale alone; rotation is still inherited.
  EXPECT_FALSE(data->bones[1]->inheritScale);
  EXPECT_TRUE(data->bones[1]->inheritRotation);
  EXPECT_EQ(data->slots[0]->blendMode, BlendMode::Additive);
  EXPECT_EQ(data->defaultSkin->getAttachment(0, "m")->getType(), AttachmentType::WeightedMesh);
  // Attachment n is declared as a plain mesh, but its three uv pairs would need 6 vertex numbers
  // and it has 15. It must come out weighted, with five numbers per vertex: bone count, bone
  // index, x, y and weight.
  EXPECT_EQ(data->defaultSkin->getAttachment(0, "n")->getType(), AttachmentType::WeightedMesh);
  const Animation* a = data->findAnimation("a");
  ASSERT_EQ(a->getTimelines().size(), 2u);  // rotate, draw order; the flip timeline is skipped
  auto* rotate = static_cast<const RotateTimeline*>(a->getTimelines()[0].get());
  // With control points (0.5, 0) and (1, 1) the curve passes x = 0.5 at a height of about 0.28. A
  // reader that ignored c2 to c4 and fell back to linear would give 0.5 and fail.
  EXPECT_LT(rotate->getCurvePercent(0, 0.5f), 0.45f);  // eased in
}

TEST(SkeletonJson, ColourTextsOfTheWrongShapeGiveMinusOne) {
  HeroData hero;
  SkeletonJson json(*hero.atlas);
  auto data = json.readSkeletonData(R"({"bones":[{"name":"root"}],
    "slots":[{"name":"a","bone":"root","color":"fff"},{"name":"b","bone":"root","color":"ffzz00ff"}]})");
  ASSERT_TRUE(data) << json.getError();
  // "fff" has the wrong length, so the whole colour is rejected. "ffzz00ff" has the right length,
  // so only its unreadable green pair becomes -1 and the other channels keep their values. Neither
  // text makes the read fail.
  EXPECT_FLOAT_EQ(data->slots[0]->color.r, -1.f);
  EXPECT_FLOAT_EQ(data->slots[0]->color.a, -1.f);
  EXPECT_FLOAT_EQ(data->slots[1]->color.r, 1.f);
  EXPECT_FLOAT_EQ(data->slots[1]->color.g, -1.f);
  EXPECT_FLOAT_EQ(data->slots[1]->color.a, 1.f);
}

TEST(SkeletonJson, BezierCurveSamplesMatchTheCurve) {
  HeroData hero;
  ASSERT_TRUE(hero.data);
  auto* rotate = static_cast<const RotateTimeline*>(hero.data->findAnimation("walk")->getTimelines()[1].get());
  // Independent reference: the cubic at k/10, then the same linear lookup between samples.
  const float cx1 = 0.25f, cy1 = 0.f, cx2 = 0.75f, cy2 = 1.f;
  // One coordinate of a cubic Bezier whose ends are fixed at 0 and 1: the first end's term
  // vanishes and the last one leaves t cubed.
  auto point = [&](float t, float p0, float p1) {
    float u = 1 - t;
    return 3 * u * u * t * p0 + 3 * u * t * t * p1 + t * t * t;
  };
  for (float p : {0.05f, 0.25f, 0.5f, 0.8f, 0.97f}) {
    float px = 0, py = 0, expected = 0;
    // x grows with k, so the first sample at or beyond p closes the segment that holds it; before
    // k = 1 the segment starts at (0, 0). For p = 0.25 the samples are (0.176, 0.104) at k = 2 and
    // (0.279, 0.216) at k = 3, which gives about 0.184. At k = 10 x reaches 1, so each p in the
    // list finds a segment.
    for (int k = 1; k <= 10; ++k) {
      float x = point(k / 10.f, cx1, cx2), y = point(k / 10.f, cy1, cy2);
      if (x >= p) {
        expected = py + (y - py) * (p - px) / (x - px);
        break;
      }
      px = x;
      py = y;
    }
    EXPECT_NEAR(rotate->getCurvePercent(1, p), expected, 1e-4f) << p;
  }
  EXPECT_FLOAT_EQ(rotate->getCurvePercent(0, 0.3f), 0.3f);  // the first key has no curve
  EXPECT_FLOAT_EQ(rotate->getCurvePercent(2, 0.3f), 0.3f);  // a curve on the last key is ignored
}

TEST(SkeletonJson, MalformedSkeletonsGiveNullAndAnErrorText) {
  HeroData hero;
  ASSERT_TRUE(hero.atlas);
  // Pairs a broken document with the start of the error it must give. In the index cases, triangle
  // index 7 exceeds three vertices, three numbers cannot fill three x, y pairs, a weighted vertex
  // announces 3 influences (12 numbers) with only 2 numbers left, bone 9 is named where one bone
  // exists, and an offset of 5 leaves a list of one slot.
  struct Case {
    const char* json;
    const char* error;
  } cases[] = {
      {"{\"bones\": [", "Invalid skeleton JSON"},
      {"[1, 2]", "Invalid skeleton JSON"},
      {"{}", "Skeleton has no bones"},
      {R"({"bones":[{"name":"a","parent":"nobody"}]})", "Parent bone not found: nobody"},
      {R"({"bones":[{"name":"root"}],"ik":[{"name":"i","bones":["x"],"target":"root"}]})", "IK bone not found: x"},
      {R"({"bones":[{"name":"root"}],"ik":[{"name":"i","bones":["root"],"target":"x"}]})", "Target bone not found: x"},
      {R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"x"}]})", "Slot bone not found: x"},
      {R"({"bones":[{"name":"root"}],"skins":{"default":{"x":{}}}})", "Slot not found: x"},
      {R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root"}],"skins":{"default":{"s":{"a":{"type":"clipping"}}}}})",
       "Unknown attachment type: clipping"},
      {R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root"}],"skins":{"default":{"s":{"a":{"path":"nothere"}}}}})",
       "Region not found: nothere"},
      {R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root"}],"skins":{"default":{"s":{"a":{"type":"linkedmesh","path":"head","parent":"p"}}}}})",
       "Parent mesh not found: p"},
      {R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root"}],"skins":{"default":{"s":{"a":{"type":"linkedmesh","path":"head","parent":"p","skin":"k"}}}}})",
       "Skin not found: k"},
      {R"({"bones":[{"name":"root"}],"animations":{"a":{"bones":{"x":{}}}}})", "Bone not found: x"},
      {R"({"bones":[{"name":"root"}],"animations":{"a":{"bones":{"root":{"wobble":[]}}}}})",
       "Invalid timeline type for a bone: wobble"},
      {R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root"}],"animations":{"a":{"slots":{"s":{"glow":[]}}}}})",
       "Invalid timeline type for a slot: glow"},
      {R"({"bones":[{"name":"root"}],"animations":{"a":{"events":[{"time":0,"name":"e"}]}}})", "Event not found: e"},
      {R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root"}],"skins":{"default":{}},"animations":{"a":{"ffd":{"default":{"s":{"m":[{"time":0}]}}}}}})",
       "Attachment not found: m"},
      // Indices that would reach past the vertex or bone lists.
      {R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root"}],"skins":{"default":{"s":{"m":{"type":"mesh","path":"head","uvs":[0,0,1,0,1,1],"vertices":[0,0,1,0,1,1],"triangles":[0,1,7]}}}}})",
       "Invalid mesh triangles: m"},
      {R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root"}],"skins":{"default":{"s":{"m":{"type":"mesh","path":"head","uvs":[0,0,1,0,1,1],"vertices":[0,0,1],"triangles":[0,1,2]}}}}})",
       "Invalid mesh vertices: m"},
      {R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root"}],"skins":{"default":{"s":{"m":{"type":"weightedmesh","path":"head","uvs":[0,0,1,0],"vertices":[1,0,0,0,1, 3,0,0]}}}}})",
       "Invalid weighted mesh vertices: m"},
      {R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root"}],"skins":{"default":{"s":{"m":{"type":"weightedmesh","path":"head","uvs":[0,0],"vertices":[1,9,0,0,1]}}}}})",
       "Invalid weighted mesh bone: m"},
      {R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root"}],"animations":{"a":{"drawOrder":[{"time":0,"offsets":[{"slot":"s","offset":5}]}]}}})",
       "Invalid draw order: a"},
  };
  for (const Case& c : cases) {
    // A new reader per case keeps an error left by one document from satisfying the check for the
    // next.
    SkeletonJson json(*hero.atlas);
    EXPECT_FALSE(json.readSkeletonData(c.json)) << c.json;
    // rfind with position 0 tests for a prefix, so a message may carry further detail after the
    // expected text. An empty message fails.
    EXPECT_EQ(json.getError().rfind(c.error, 0), 0u) << json.getError() << " | " << c.json;
  }
  SkeletonJson json(*hero.atlas);
  // An unreadable file is reported separately from bad JSON, and here the whole message is
  // compared, path included.
  EXPECT_FALSE(json.readSkeletonDataFile(skeletonFixture("missing.json")));
  EXPECT_EQ(json.getError(), "Unable to read skeleton file: " + skeletonFixture("missing.json"));
}

TEST(SkeletonJson, DrawOrderOffsetsPermuteTheSlots) {
  HeroData hero;
  SkeletonJson json(*hero.atlas);
  // An offset is added to the slot's setup index to give its new position: a goes to 0 + 2 = 2 and
  // d to 3 - 3 = 0. The stored list is indexed by draw position and holds slot indices, so 3, 1,
  // 0, 2 draws d, b, a, c.
  auto data = json.readSkeletonData(R"({"bones":[{"name":"root"}],
    "slots":[{"name":"a","bone":"root"},{"name":"b","bone":"root"},{"name":"c","bone":"root"},{"name":"d","bone":"root"}],
    "animations":{"x":{"drawOrder":[{"time":0,"offsets":[{"slot":"a","offset":2},{"slot":"d","offset":-3}]},{"time":1}]}}})");
  ASSERT_TRUE(data) << json.getError();
  auto* timeline = static_cast<const DrawOrderTimeline*>(data->findAnimation("x")->getTimelines()[0].get());
  // a moves to 2, d to 0; b and c fill the rest in setup order.
  EXPECT_EQ(timeline->drawOrders[0], (std::vector<int>{3, 1, 0, 2}));
  // A key without offsets stores an empty list rather than 0, 1, 2, 3, so code reading drawOrders
  // must not assume one entry per slot.
  EXPECT_TRUE(timeline->drawOrders[1].empty());
}
