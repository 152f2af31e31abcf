/*
 * Rebuilds one long-lived SkeletonGeometry after a series of changes and compares it with a new
 * one built from the same pose. Changes run in table order and accumulate, so a step starts from
 * what the earlier ones left behind. State kept from a previous build can affect only the
 * long-lived object, so a stale result shows up as a difference.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "SkeletonTestData.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Attachment.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonGeometry.h"

using namespace engine::skel;

namespace {

// The size checks are fatal because the loops index both sides. A fatal failure leaves only this
// helper, so the remaining steps still run.
void expectSameGeometry(const SkeletonGeometry& kept, const SkeletonGeometry& fresh, const std::string& step) {
  SCOPED_TRACE(step);
  const auto& keptVertices = kept.getVertices();
  const auto& freshVertices = fresh.getVertices();
  ASSERT_EQ(keptVertices.size(), freshVertices.size());
  for (size_t i = 0; i < keptVertices.size(); ++i) {
    // Bytes are compared rather than float values, so 0.0 and -0.0 count as different.
    EXPECT_EQ(std::memcmp(&keptVertices[i], &freshVertices[i], sizeof keptVertices[i]), 0) << "vertex " << i;
  }
  EXPECT_EQ(kept.getIndices(), fresh.getIndices());
  ASSERT_EQ(kept.getBatches().size(), fresh.getBatches().size());
  for (size_t i = 0; i < kept.getBatches().size(); ++i) {
    const SkeletonDrawBatch& a = kept.getBatches()[i];
    const SkeletonDrawBatch& b = fresh.getBatches()[i];
    EXPECT_EQ(a.texture, b.texture) << "batch " << i;
    EXPECT_EQ(a.blend, b.blend) << "batch " << i;
    EXPECT_EQ(a.vertexBase, b.vertexBase) << "batch " << i;
    EXPECT_EQ(a.firstIndex, b.firstIndex) << "batch " << i;
    EXPECT_EQ(a.indexCount, b.indexCount) << "batch " << i;
  }
}

}  // namespace

// One geometry built frame after frame while the skeleton changes under it must always hold what
// a geometry built once from the same pose holds: every change a game makes between two frames,
// alone and one after another.
TEST(SkeletonGeometry, BuiltAgainAfterEveryChangeItEqualsAGeometryBuiltOnce) {
  HeroData hero;
  ASSERT_TRUE(hero.data) << hero.error;
  Skeleton skeleton(*hero.data);
  Slot& body = *skeleton.findSlot("bodySlot");
  Slot& arm = *skeleton.findSlot("armSlot");
  // An attachment of the game's own, given another region after it was first drawn.
  RegionAttachment own("own");
  // The later step calls setRegion alone while this object is already in the slot. The slot's
  // pointer stays the same, so the change shows only in the attachment's contents.
  own.setRegion(hero.atlas->findRegion("head"));
  own.updateOffset();
  engine::Color4F tint(1.f, 1.f, 1.f, 1.f);

  const std::vector<std::pair<std::string, std::function<void()>>> steps = {
      {"unchanged", [] {}},
      {"bone moved", [&] { skeleton.findBone("arm")->rotation += 30.f; }},
      {"slot colour written", [&] { arm.color.a = 0.25f; }},
      {"skeleton colour", [&] { skeleton.color.g = 0.5f; }},
      {"node tint", [&] { tint = engine::Color4F(0.5f, 1.f, 1.f, 0.75f); }},
      {"region to mesh", [&] { skeleton.setAttachment("armSlot", "armMesh"); }},
      {"mesh to weighted mesh", [&] { skeleton.setAttachment("armSlot", "armWeighted"); }},
      {"linked mesh", [&] { skeleton.setAttachment("armSlot", "armLinked"); }},
      {"first slot hidden", [&] { body.setAttachment(nullptr); }},
      {"first slot shown again", [&] { skeleton.setAttachment("bodySlot", "head"); }},
      {"draw order reversed", [&] { std::swap(skeleton.drawOrder[0], skeleton.drawOrder[1]); }},
      {"bounding box shown", [&] { skeleton.setAttachment("armSlot", "armBox"); }},
      {"skin with another head", [&] { skeleton.setSkinByName("red"); }},
      {"own attachment", [&] { body.setAttachment(&own); }},
      {"own attachment given another region", [&] { own.setRegion(hero.atlas->findRegion("arm")); }},
      {"last slot hidden", [&] { arm.setAttachment(nullptr); }},
      {"setup pose", [&] { skeleton.setToSetupPose(); }},
  };
  SkeletonGeometry kept;
  for (const auto& [name, change] : steps) {
    change();
    // Steps write local values such as rotation. Without this update both geometries would be
    // built from the same old world transforms, and the bone step would pass without testing
    // anything.
    skeleton.updateWorldTransform();
    kept.build(skeleton, tint);
    SkeletonGeometry fresh;
    fresh.build(skeleton, tint);
    expectSameGeometry(kept, fresh, name);
    // Nothing changed since the last build, which covers a repeat with identical input.
    kept.build(skeleton, tint);
    expectSameGeometry(kept, fresh, name + ", built twice");
  }
}
