/*
 * Covers the base value types: parsing geometry from text, affine and 4x4 transforms, reference
 * counting with the autorelease pool, and the `Value` variant. The cases favour rules that are
 * easy to break unnoticed, such as the order of concatenation and who owns which reference.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Mat4.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/base/Value.h"

using namespace engine;

TEST(TextForms, ParseBraceForms) {
  EXPECT_EQ(PointFromString("{3,-4.5}"), Vec2(3.f, -4.5f));
  EXPECT_EQ(SizeFromString("{ 10 , 20 }"), Size(10.f, 20.f));
  EXPECT_EQ(RectFromString("{{1,2},{3,4}}"), Rect(1.f, 2.f, 3.f, 4.f));
  EXPECT_EQ(PointFromString("garbage"), Vec2::ZERO);
  // One bad inner pair makes the whole rectangle zero; the valid {1,2} is not kept.
  EXPECT_EQ(RectFromString("{{1,2},{3}}"), Rect::ZERO);
}

TEST(AffineTransform, ConcatAppliesLeftFirstAndInverts) {
  AffineTransform t = AffineTransform::IDENTITY.translate(10.f, 0.f);
  AffineTransform r = AffineTransform::IDENTITY.rotate(degreesToRadians(90.f));
  // (1,0) moves to (11,0) and then turns to (0,11). The other order would give (10,1).
  Vec2 p = t.concat(r).apply({1.f, 0.f});  // translate, then rotate
  EXPECT_NEAR(p.x, 0.f, 1e-4);
  EXPECT_NEAR(p.y, 11.f, 1e-4);
  Vec2 back = t.concat(r).invert().apply(p);
  EXPECT_NEAR(back.x, 1.f, 1e-4);
  EXPECT_NEAR(back.y, 0.f, 1e-4);
  Mat4 m(t.concat(r));
  Vec2 q = m.getInversed().transformPoint(p);
  EXPECT_NEAR(q.x, 1.f, 1e-4);
  EXPECT_NEAR(q.y, 0.f, 1e-4);
}

TEST(Ref, AutoreleasePoolReleasesOncePerDrain) {
  struct Probe : Ref {
    bool* gone;
    explicit Probe(bool* g) : gone(g) {}
    ~Probe() override { *gone = true; }
  };
  bool gone = false;
  auto* p = new Probe(&gone);
  p->autorelease();
  p->retain();
  // `autorelease` hands the creating reference to the pool without adding one; `retain` adds the
  // second.
  EXPECT_EQ(p->getReferenceCount(), 2u);
  AutoreleasePool::getInstance()->clear();
  EXPECT_FALSE(gone);
  EXPECT_EQ(p->getReferenceCount(), 1u);
  p->release();
  EXPECT_TRUE(gone);
}

TEST(Value, ConvertsLenientlyAndCopiesDeep) {
  EXPECT_EQ(Value("42").asInt(), 42);
  EXPECT_FLOAT_EQ(Value(3).asFloat(), 3.f);
  EXPECT_EQ(Value(true).asString(), "true");
  ValueMap map{{"a", Value(1)}, {"list", Value(ValueVector{Value("x"), Value(2.5)})}};
  Value v(map);
  Value copy = v;
  // Writing into the copy must leave `v` at 1.
  copy.asValueMap()["a"] = Value(7);
  EXPECT_EQ(v.asValueMap().at("a").asInt(), 1);
  EXPECT_EQ(copy.asValueMap().at("list").asValueVector().size(), 2u);
  // Asking for the wrong type gives an empty map.
  EXPECT_TRUE(Value(5).asValueMap().empty());
}
