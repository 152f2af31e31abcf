#include <box2d/box2d.h>

#include "PhysicsTestSupport.h"

namespace physics_test {
namespace {

std::vector<b2Fixture*> fixturesInOrder(b2Body* body) {
  // The library keeps the newest fixture first.
  std::vector<b2Fixture*> list;
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) list.insert(list.begin(), f);
  return list;
}

class PhysicsLoaderTest : public PhysicsTest {
 protected:
  b2Body* staticBody() {
    b2BodyDef def;
    return world_.CreateBody(&def);
  }
  // A moving body with the named shape's fixtures, so that its mass is computed.
  b2Body* dynamicBodyOf(const char* name) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* body = world_.CreateBody(&def);
    PhysicsLoader::getInstance()->addFixturesToBodyWithFilter(body, name);
    return body;
  }
  b2World world_{b2Vec2(0.f, 0.f)};
};

bool hasVertex(const b2PolygonShape* polygon, float x, float y) {
  for (int i = 0; i < polygon->m_count; ++i) {
    if (std::abs(polygon->m_vertices[i].x - x) < 1e-5f && std::abs(polygon->m_vertices[i].y - y) < 1e-5f)
      return true;
  }
  return false;
}

TEST_F(PhysicsLoaderTest, PolygonsAndCircleInFileOrderWithTheirMaterial) {
  PhysicsLoader* loader = PhysicsLoader::getInstance();
  loader->addShapesWithFile(kShapes);
  EXPECT_FLOAT_EQ(loader->getPtmRatio(), 32.f);
  EXPECT_EQ(loader->getAnchorPointForShape("three_parts"), engine::Vec2(0.25f, 0.75f));

  b2Body* body = staticBody();
  loader->addFixturesToBodyWithFilter(body, "three_parts");
  const std::vector<b2Fixture*> f = fixturesInOrder(body);
  // Three polygons of one fixture entry, then the circle; the lower-case type makes nothing.
  ASSERT_EQ(f.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(f[i]->GetType(), b2Shape::e_polygon);
    EXPECT_FLOAT_EQ(f[i]->GetDensity(), 2.f);
    EXPECT_FLOAT_EQ(f[i]->GetFriction(), 0.4f);
    EXPECT_FLOAT_EQ(f[i]->GetRestitution(), 0.1f);
    EXPECT_FALSE(f[i]->IsSensor());
    EXPECT_EQ(f[i]->GetFilterData().categoryBits, 4);
    EXPECT_EQ(f[i]->GetFilterData().maskBits, 65533);
    EXPECT_EQ(f[i]->GetFilterData().groupIndex, -3);
  }
  auto* first = static_cast<b2PolygonShape*>(f[0]->GetShape());
  EXPECT_EQ(first->m_count, 3);
  EXPECT_TRUE(hasVertex(first, 1.f, 2.f));  // {32,64} at 32 pixels per metre
  EXPECT_EQ(static_cast<b2PolygonShape*>(f[1]->GetShape())->m_count, 4);
  EXPECT_TRUE(hasVertex(static_cast<b2PolygonShape*>(f[1]->GetShape()), -1.f, -1.f));
  EXPECT_TRUE(hasVertex(static_cast<b2PolygonShape*>(f[2]->GetShape()), 3.f, 3.f));

  ASSERT_EQ(f[3]->GetType(), b2Shape::e_circle);
  auto* circle = static_cast<b2CircleShape*>(f[3]->GetShape());
  EXPECT_FLOAT_EQ(circle->m_radius, 0.5f);
  EXPECT_EQ(circle->m_p, b2Vec2(0.f, 0.f));
  EXPECT_TRUE(f[3]->IsSensor());
  EXPECT_EQ(f[3]->GetFilterData().categoryBits, 2);
}

TEST_F(PhysicsLoaderTest, GivenFilterReplacesTheFilesAndIsKept) {
  PhysicsLoader* loader = PhysicsLoader::getInstance();
  loader->addShapesWithFile(kShapes);

  b2Body* fromFile = staticBody();
  loader->addFixturesToBodyWithFilter(fromFile, "crate");
  EXPECT_EQ(fromFile->GetFixtureList()->GetFilterData().categoryBits, 8);
  EXPECT_EQ(fromFile->GetFixtureList()->GetFilterData().maskBits, 2);

  b2Body* given = staticBody();
  loader->addFixturesToBody(given, "three_parts", 1, 0xFFFF, 0);
  b2Body* after = staticBody();
  loader->addFixturesToBodyWithFilter(after, "three_parts");
  for (b2Body* body : {given, after}) {
    int count = 0;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext(), ++count) {
      EXPECT_EQ(f->GetFilterData().categoryBits, 1);
      EXPECT_EQ(f->GetFilterData().maskBits, 0xFFFF);
      EXPECT_EQ(f->GetFilterData().groupIndex, 0);
    }
    EXPECT_EQ(count, 4);
  }
}

TEST_F(PhysicsLoaderTest, ResetForgetsEveryShapeUntilReadAgain) {
  PhysicsLoader* loader = PhysicsLoader::getInstance();
  loader->addShapesWithFile(kShapes);
  loader->reset();
  b2Body* body = staticBody();
  loader->addFixturesToBody(body, "crate", 1, 0xFFFF, 0);
  EXPECT_EQ(body->GetFixtureList(), nullptr);
  EXPECT_TRUE(warned("crate"));

  loader->addShapesWithFile(kShapes);
  loader->addFixturesToBody(body, "crate", 1, 0xFFFF, 0);
  EXPECT_NE(body->GetFixtureList(), nullptr);
}

TEST_F(PhysicsLoaderTest, EmptyFixtureListIsNotRegistered) {
  PhysicsLoader* loader = PhysicsLoader::getInstance();
  loader->addShapesWithFile(kShapes);
  EXPECT_TRUE(loader->hasShape("crate"));
  EXPECT_FALSE(loader->hasShape("empty"));
  EXPECT_EQ(loader->getAnchorPointForShape("empty"), engine::Vec2(0.5f, 0.5f));
}

TEST_F(PhysicsLoaderTest, UnreadableFilesAreLoggedAndChangeNothing) {
  struct Case {
    const char* file;
    const char* logged;
  };
  const Case cases[] = {
      {"game/box2d/missing.plist", "not found"},
      {"game/box2d/broken.plist", "not a shape list"},
      {"game/box2d/zero_ratio.plist", "ptm ratio 0"},
  };
  PhysicsLoader* loader = PhysicsLoader::getInstance();
  const float ratioBefore = loader->getPtmRatio();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    warnings_.clear();
    loader->addShapesWithFile(c.file);
    EXPECT_TRUE(warned(c.logged));
    EXPECT_FALSE(loader->hasShape("crate"));
    EXPECT_FLOAT_EQ(loader->getPtmRatio(), ratioBefore);
  }
}

TEST_F(PhysicsLoaderTest, MalformedFixturesAreSkippedAndTheSoundOnesKept) {
  PhysicsLoader* loader = PhysicsLoader::getInstance();
  loader->addShapesWithFile("game/box2d/malformed.plist");
  b2Body* body = staticBody();
  loader->addFixturesToBodyWithFilter(body, "bad_parts");
  // Of a two-point, a collinear, a nine-point and a sound triangle, only the triangle; no
  // polygons list, a zero radius and no circle at all give nothing.
  ASSERT_NE(body->GetFixtureList(), nullptr);
  EXPECT_EQ(body->GetFixtureList()->GetNext(), nullptr);
  auto* triangle = static_cast<b2PolygonShape*>(body->GetFixtureList()->GetShape());
  EXPECT_EQ(triangle->m_count, 3);
  EXPECT_TRUE(hasVertex(triangle, 0.f, 1.f));
  EXPECT_TRUE(warned("not a dictionary"));
  EXPECT_TRUE(warned("2 points"));
  EXPECT_TRUE(warned("9 points"));
  EXPECT_TRUE(warned("has no polygons"));
  EXPECT_TRUE(warned("without a radius"));
}

// Polygons the physics library would stop the process on (an area lost to rounding, coordinates
// beyond its float arithmetic, a zero moment of inertia) are refused with a log line; the sound
// triangle beside each is kept, and a moving body of it steps like any other.
TEST_F(PhysicsLoaderTest, PolygonsThePhysicsCannotHoldAreRefusedWithALogLine) {
  PhysicsLoader::getInstance()->addShapesWithFile("game/box2d/hostile_polygons.plist");
  for (const char* name :
       {"tiny_area", "sliver", "huge_coordinates", "far_and_small", "not_a_number", "endless"}) {
    SCOPED_TRACE(name);
    b2Body* body = dynamicBodyOf(name);
    ASSERT_NE(body->GetFixtureList(), nullptr);
    EXPECT_EQ(body->GetFixtureList()->GetNext(), nullptr) << "only the sound triangle";
    EXPECT_EQ(static_cast<b2PolygonShape*>(body->GetFixtureList()->GetShape())->m_count, 3);
    EXPECT_GT(body->GetInertia(), 0.f);
  }
  world_.Step(1.f / 60.f, 8, 3);
  EXPECT_TRUE(warned("skipped a polygon"));
}

// Circles the library would stop the process on (a centre beyond its float arithmetic, a radius
// whose mass overflows, one so small against its distance from the origin that its moment of
// inertia rounds away) are refused the same way; the sound circle beside each is kept.
TEST_F(PhysicsLoaderTest, CirclesThePhysicsCannotHoldAreRefusedWithALogLine) {
  PhysicsLoader::getInstance()->addShapesWithFile("game/box2d/hostile_circles.plist");
  for (const char* name : {"far_out", "huge", "far_and_small", "beyond_reach"}) {
    SCOPED_TRACE(name);
    b2Body* body = dynamicBodyOf(name);
    ASSERT_NE(body->GetFixtureList(), nullptr);
    EXPECT_EQ(body->GetFixtureList()->GetNext(), nullptr) << "only the sound circle";
    EXPECT_FLOAT_EQ(body->GetFixtureList()->GetShape()->m_radius, 0.5f);
    EXPECT_GT(body->GetInertia(), 0.f);
  }
  world_.Step(1.f / 60.f, 8, 3);
  EXPECT_TRUE(warned("skipped a circle"));
}

}  // namespace
}  // namespace physics_test
