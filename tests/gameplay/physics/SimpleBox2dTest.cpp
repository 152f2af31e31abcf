#include <box2d/box2d.h>

#include <cmath>

#include "PhysicsTestSupport.h"
#include "engine/core/GLView.h"
#include "gameplay/SimpleBox2d.h"

namespace physics_test {
namespace {

constexpr float kDt = 1.f / 60.f;

std::vector<b2EdgeShape*> edgesInOrder(b2Body* body) {
  std::vector<b2EdgeShape*> list;
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    EXPECT_EQ(f->GetType(), b2Shape::e_edge);
    EXPECT_FLOAT_EQ(f->GetDensity(), 0.f);
    list.insert(list.begin(), static_cast<b2EdgeShape*>(f->GetShape()));
  }
  return list;
}

void expectNear(const b2Vec2& actual, float x, float y, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, x, tolerance);
  EXPECT_NEAR(actual.y, y, tolerance);
}

int bodyCount(SimpleBox2d* box) { return box->getWorld()->GetBodyCount(); }

using SimpleBox2dTest = PhysicsTest;

TEST_F(SimpleBox2dTest, RingGroundClosesExactlyOnItsFirstVertex) {
  std::unique_ptr<SimpleBox2d> box(SimpleBox2d::creatSimpleBox2d(engine::Vec2(320, 240), 160));
  ASSERT_NE(box->getBodyGround(), nullptr);
  EXPECT_EQ(box->getBodyGround()->GetType(), b2_staticBody);
  const std::vector<b2EdgeShape*> edges = edgesInOrder(box->getBodyGround());
  ASSERT_EQ(edges.size(), 16u);
  EXPECT_EQ(edges.front()->m_vertex1, b2Vec2(15.f, 7.5f));
  EXPECT_EQ(edges.back()->m_vertex2, b2Vec2(15.f, 7.5f));
  for (size_t k = 1; k < edges.size(); ++k) EXPECT_EQ(edges[k]->m_vertex1, edges[k - 1]->m_vertex2);
  expectNear(edges[4]->m_vertex1, 10.f, 12.5f);  // a quarter turn round the centre
  EXPECT_EQ(box->getWorld()->GetGravity(), b2Vec2(0.f, -100.f));
  EXPECT_TRUE(box->getWorld()->GetAllowSleeping());
  EXPECT_TRUE(box->getWorld()->GetContinuousPhysics());
}

TEST_F(SimpleBox2dTest, RectangleGroundFollowsThePlayableAreaAndTurnsClockwise) {
  // A 2:1 screen: the playable 1363 x 768 area is centred in a 1536 x 768 window.
  engine::TestHarness::Options wide;
  wide.frameSize = engine::Size(2160, 1080);
  wide.designSize = engine::Size(1363, 768);
  wide.policy = engine::ResolutionPolicy::FIXED_HEIGHT;
  boot(wide);

  std::unique_ptr<SimpleBox2d> flat(SimpleBox2d::creatSimpleBox2d(engine::Rect(), true, 0));
  std::vector<b2EdgeShape*> e = edgesInOrder(flat->getBodyGround());
  ASSERT_EQ(e.size(), 4u);
  const float l = 86.5f / 32, r = (86.5f + 1363) / 32, t = 768.f / 32;
  expectNear(e[0]->m_vertex1, l, 0);  // bottom-left to bottom-right
  expectNear(e[0]->m_vertex2, r, 0);
  expectNear(e[1]->m_vertex2, l, t);  // bottom-left to top-left
  expectNear(e[2]->m_vertex2, r, t);  // top-left to top-right
  expectNear(e[3]->m_vertex1, r, 0);  // bottom-right to top-right

  // A 200 x 100 rectangle a quarter turn clockwise about its centre (200, 100).
  std::unique_ptr<SimpleBox2d> turned(SimpleBox2d::creatSimpleBox2d(engine::Rect(100, 50, 200, 100), true, 90));
  EXPECT_FLOAT_EQ(turned->getGroundAngle(), 90.f);
  e = edgesInOrder(turned->getBodyGround());
  ASSERT_EQ(e.size(), 4u);
  expectNear(e[0]->m_vertex1, 150.f / 32, 200.f / 32);  // bottom-left went up to the top-left
  expectNear(e[0]->m_vertex2, 150.f / 32, 0.f);
  expectNear(e[2]->m_vertex2, 250.f / 32, 0.f);

  std::unique_ptr<SimpleBox2d> none(SimpleBox2d::creatSimpleBox2d(engine::Rect(), false, 0));
  ASSERT_NE(none->getWorld(), nullptr);
  EXPECT_EQ(none->getBodyGround(), nullptr);
  EXPECT_EQ(bodyCount(none.get()), 0);
}

TEST_F(SimpleBox2dTest, BoxBodyStandsAtTheNodeAndCopiesBackIntoTheParentsSpace) {
  engine::Node* parent = addNode(engine::Vec2(40, 20), engine::Size(0, 0));
  parent->setScale(2.f);
  VoLayer* node = addNode(engine::Vec2(12, 6), engine::Size(64, 32), parent);  // world (64, 32)
  std::unique_ptr<SimpleBox2d> box(SimpleBox2d::creatSimpleBox2d(engine::Rect(), false, 0));
  box->setBox2dGravity(b2Vec2(0, 0));

  b2Body* body = box->addBoxBody(node, 0.5f);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->GetPosition(), b2Vec2(2.f, 1.f));
  EXPECT_FLOAT_EQ(body->GetAngle(), 0.5f);
  EXPECT_EQ(body->GetType(), b2_dynamicBody);
  EXPECT_EQ(node->getUserData(), body);
  EXPECT_EQ(reinterpret_cast<VoBase*>(body->GetUserData().pointer), static_cast<VoBase*>(node));
  b2Fixture* f = body->GetFixtureList();
  ASSERT_NE(f, nullptr);
  const b2PolygonShape* shape = static_cast<const b2PolygonShape*>(f->GetShape());
  expectNear(shape->m_vertices[2], 1.f, 0.5f);  // half the unscaled content size, in metres
  EXPECT_FLOAT_EQ(f->GetDensity(), 1.f);
  EXPECT_FLOAT_EQ(f->GetFriction(), 0.3f);
  EXPECT_FLOAT_EQ(f->GetRestitution(), 0.f);
  EXPECT_EQ(f->GetFilterData().categoryBits, 1);
  EXPECT_EQ(f->GetFilterData().maskBits, 0xFFFF);

  box->update(kDt);
  EXPECT_NEAR(node->getPositionWorld().x, 64.f, 1e-3f);
  EXPECT_NEAR(node->getPositionWorld().y, 32.f, 1e-3f);
  EXPECT_NEAR(node->getPosition().x, 12.f, 1e-3f);
  EXPECT_NEAR(node->getRotation(), -0.5f * 57.29578f, 1e-3f);
}

TEST_F(SimpleBox2dTest, BodiesFallUnderGravityAndTheirNodesFollow) {
  VoLayer* node = addNode(engine::Vec2(320, 640), engine::Size(32, 32));
  std::unique_ptr<SimpleBox2d> box(SimpleBox2d::creatSimpleBox2d(engine::Rect(), false, 0));
  b2Body* body = box->addBoxBody(node, 0);
  const int steps = 30;
  for (int i = 0; i < steps; ++i) box->update(kDt);
  // The library's integrator: velocity first, then position, each step.
  const float drop = 100.f * kDt * kDt * (steps * (steps + 1) / 2.f) * 32.f;
  EXPECT_NEAR(node->getPosition().y, 640.f - drop, 0.05f);
  EXPECT_NEAR(node->getPosition().x, 320.f, 1e-3f);
  EXPECT_FLOAT_EQ(node->getPosition().y, body->GetPosition().y * 32.f);

  // A switched-off body leaves its node where it is.
  body->SetEnabled(false);
  node->setPosition(engine::Vec2(5, 5));
  box->update(kDt);
  EXPECT_EQ(node->getPosition(), engine::Vec2(5, 5));
}

TEST_F(SimpleBox2dTest, BodiesComeToRestOnTheRectangleGround) {
  VoLayer* node = addNode(engine::Vec2(400, 500), engine::Size(64, 64));
  std::unique_ptr<SimpleBox2d> box(SimpleBox2d::creatSimpleBox2d(engine::Rect(0, 100, 1363, 600), true, 0));
  box->addBoxBody(node, 0);
  for (int i = 0; i < 180; ++i) box->update(kDt);
  EXPECT_NEAR(node->getPosition().y, 132.f, 1.f);  // half its height above the bottom edge
  EXPECT_NEAR(node->getRotation(), 0.f, 0.1f);
}

TEST_F(SimpleBox2dTest, CircleBodiesTakeTheirRadiusOrHalfTheWidth) {
  VoLayer* node = addNode(engine::Vec2(64, 64), engine::Size(48, 20));
  std::unique_ptr<SimpleBox2d> box(SimpleBox2d::creatSimpleBox2d(engine::Rect(), false, 0));

  b2Body* half = box->addCircleBody(node, 0, engine::Vec2(32, 0));
  EXPECT_EQ(half->GetPosition(), b2Vec2(3.f, 2.f));
  EXPECT_FLOAT_EQ(half->GetFixtureList()->GetShape()->m_radius, 0.75f);
  EXPECT_FLOAT_EQ(half->GetFixtureList()->GetFriction(), 1.f);

  b2Body* given = box->addCircleBody(node, 16, engine::Vec2::ZERO);
  EXPECT_FLOAT_EQ(given->GetFixtureList()->GetShape()->m_radius, 0.5f);
  EXPECT_EQ(node->getUserData(), given);

  b2Body* cleaning = box->addCircleBody(node, 1, 1, 0.5f, 0, 1, 0.8f, -static_cast<float>(M_PI) / 2);
  EXPECT_FLOAT_EQ(cleaning->GetAngle(), static_cast<float>(M_PI) / 2);
  EXPECT_FLOAT_EQ(cleaning->GetLinearDamping(), 1.f);
  EXPECT_FLOAT_EQ(cleaning->GetAngularDamping(), 0.8f);
  EXPECT_FLOAT_EQ(cleaning->GetFixtureList()->GetRestitution(), 0.5f);
  EXPECT_FLOAT_EQ(cleaning->GetFixtureList()->GetShape()->m_radius, 0.75f);

  EXPECT_EQ(box->addBoxBody(nullptr, 0), nullptr);
  EXPECT_EQ(box->addCircleBody(nullptr, 0, engine::Vec2::ZERO), nullptr);
}

TEST_F(SimpleBox2dTest, ShapeBodyTakesTheShapesFixturesWithTheWorldsFilterAndItsAnchor) {
  VoLayer* node = addNode(engine::Vec2(96, 32), engine::Size(40, 40));
  std::unique_ptr<SimpleBox2d> box(SimpleBox2d::creatSimpleBox2d(engine::Rect(), false, 0));
  b2Body* body = box->addBodyByPlist(node, 2, kShapes, "three_parts", -0.25f);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->GetType(), b2_dynamicBody);
  EXPECT_EQ(body->GetPosition(), b2Vec2(3.f, 1.f));
  EXPECT_FLOAT_EQ(body->GetAngle(), -0.25f);
  EXPECT_EQ(node->getUserData(), body);
  EXPECT_EQ(node->getAnchorPoint(), engine::Vec2(0.25f, 0.75f));
  int count = 0;
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext(), ++count) {
    EXPECT_EQ(f->GetFilterData().categoryBits, 1);
    EXPECT_EQ(f->GetFilterData().maskBits, 0xFFFF);
    EXPECT_EQ(f->GetFilterData().groupIndex, 0);
  }
  EXPECT_EQ(count, 4);
  EXPECT_EQ(box->addBodyByPlist(node, 0, kShapes, "crate", 0)->GetType(), b2_staticBody);
}

TEST_F(SimpleBox2dTest, MissingShapeGivesABareBodyAndALogLineNamingIt) {
  struct Case {
    const char* file;
    const char* name;
  };
  const Case cases[] = {
      {"game/box2d/missing.plist", "crate"},
      {"game/box2d/broken.plist", "crate"},
      {kShapes, "no_such_shape"},
      {kShapes, "empty"},
  };
  std::unique_ptr<SimpleBox2d> box(SimpleBox2d::creatSimpleBox2d(engine::Rect(), false, 0));
  int made = 0;
  VoLayer* lastNode = nullptr;
  b2Body* lastBody = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.name);
    VoLayer* node = addNode(engine::Vec2(96, 32), engine::Size(40, 40));
    const engine::Vec2 anchor = node->getAnchorPoint();
    warnings_.clear();
    b2Body* body = box->addBodyByPlist(node, 2, c.file, c.name, -0.5f);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(bodyCount(box.get()), ++made);
    EXPECT_TRUE(warned(c.name));
    EXPECT_EQ(body->GetFixtureList(), nullptr);
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    EXPECT_EQ(body->GetPosition(), b2Vec2(3.f, 1.f));
    EXPECT_FLOAT_EQ(body->GetAngle(), -0.5f);
    EXPECT_EQ(node->getUserData(), body);
    EXPECT_EQ(body->GetUserData().pointer, reinterpret_cast<uintptr_t>(static_cast<VoBase*>(node)));
    EXPECT_EQ(node->getAnchorPoint(), anchor);
    lastNode = node;
    lastBody = body;
  }
  // The bare body still moves its node, as a body with a shape would.
  lastBody->SetLinearVelocity(b2Vec2(1.f, 0.f));
  box->setBox2dGravity(b2Vec2(0.f, 0.f));
  box->update(0.5f);
  EXPECT_NEAR(lastNode->getPositionX(), 96.f + 16.f, 0.01f);

  VoLayer* other = addNode(engine::Vec2(96, 32), engine::Size(40, 40));
  EXPECT_EQ(box->addBodyByPlist(other, 7, kShapes, "crate", 0), nullptr);
  EXPECT_EQ(box->addBodyByPlist(nullptr, 2, kShapes, "crate", 0), nullptr);
  EXPECT_EQ(bodyCount(box.get()), made);
}

TEST_F(SimpleBox2dTest, ShapeGroundStandsAtTheNodeAndIsNeverMoved) {
  VoLayer* bowl = addNode(engine::Vec2(640, 64), engine::Size(640, 32));
  std::unique_ptr<SimpleBox2d> box(SimpleBox2d::creatSimpleBox2d(bowl, kShapes, "bowl"));
  b2Body* ground = box->getBodyGround();
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->GetType(), b2_staticBody);
  EXPECT_EQ(ground->GetPosition(), b2Vec2(20.f, 2.f));
  EXPECT_EQ(bowl->getUserData(), ground);
  EXPECT_EQ(ground->GetUserData().pointer, 0u);
  ASSERT_NE(ground->GetFixtureList(), nullptr);
  EXPECT_EQ(ground->GetFixtureList()->GetFilterData().categoryBits, 1);

  VoLayer* piece = addNode(engine::Vec2(640, 300), engine::Size(32, 32));
  box->addBodyByPlist(piece, 2, kShapes, "crate", 0);
  bowl->setPosition(engine::Vec2(10, 10));
  for (int i = 0; i < 120; ++i) box->update(kDt);
  EXPECT_EQ(bowl->getPosition(), engine::Vec2(10, 10));
  EXPECT_NEAR(piece->getPosition().y, 64.f + 16.f, 1.f);  // resting on the bowl's top face

  // A ground whose shape cannot be found stays as a bare body for the scene's joints.
  warnings_.clear();
  std::unique_ptr<SimpleBox2d> bare(SimpleBox2d::creatSimpleBox2d(bowl, kShapes, "nothing"));
  ASSERT_NE(bare->getBodyGround(), nullptr);
  EXPECT_EQ(bare->getBodyGround()->GetFixtureList(), nullptr);
  EXPECT_TRUE(warned("ground shape nothing not found"));
}

TEST_F(SimpleBox2dTest, FilterBitsDecideWhatTheGroundStops) {
  std::unique_ptr<SimpleBox2d> box(SimpleBox2d::creatSimpleBox2d(engine::Rect(0, 100, 1363, 600), true, 0));
  VoLayer* stopped = addNode(engine::Vec2(300, 300), engine::Size(32, 32));
  VoLayer* passing = addNode(engine::Vec2(600, 300), engine::Size(32, 32));
  box->addBoxBody(stopped, 0);
  b2Body* through = box->addBoxBody(passing, 0);
  // A tool's body in category 16 that meets only other tools, as a scene sets it.
  b2Filter tool;
  tool.categoryBits = 16;
  tool.maskBits = 16;
  through->GetFixtureList()->SetFilterData(tool);
  for (int i = 0; i < 90; ++i) box->update(kDt);
  EXPECT_NEAR(stopped->getPosition().y, 116.f, 1.f);
  EXPECT_LT(passing->getPosition().y, 0.f);
}

TEST_F(SimpleBox2dTest, MouseJointOnTheGroundDragsABodyToItsTarget) {
  std::unique_ptr<SimpleBox2d> box(SimpleBox2d::creatSimpleBox2d(engine::Vec2(640, 384), 360));
  box->setBox2dGravity(b2Vec2(0, 0));
  VoLayer* tool = addNode(engine::Vec2(640, 384), engine::Size(32, 32));
  b2Body* body = box->addBoxBody(tool, 0);

  b2MouseJointDef def;
  def.bodyA = box->getBodyGround();
  def.bodyB = body;
  def.collideConnected = true;
  def.target = body->GetPosition();
  b2LinearStiffness(def.stiffness, def.damping, 5.f, 0.7f, def.bodyA, def.bodyB);
  def.maxForce = body->GetMass() * 2000.f;
  auto* joint = static_cast<b2MouseJoint*>(box->getWorld()->CreateJoint(&def));
  joint->SetTarget(b2Vec2(800.f / 32, 480.f / 32));
  for (int i = 0; i < 180; ++i) box->update(kDt);
  EXPECT_NEAR(tool->getPosition().x, 800.f, 2.f);
  EXPECT_NEAR(tool->getPosition().y, 480.f, 2.f);
  box->getWorld()->DestroyJoint(joint);
}

// A scene's own listener that lets pieces pass the ground while it is open.
class OpenGround : public b2ContactListener {
 public:
  void PreSolve(b2Contact* contact, const b2Manifold*) override {
    ++calls;
    if (open) contact->SetEnabled(false);
  }
  bool open = true;
  int calls = 0;
};

TEST_F(SimpleBox2dTest, PreSolveOfTheScenesContactListenerDecidesContacts) {
  std::unique_ptr<SimpleBox2d> box(SimpleBox2d::creatSimpleBox2d(engine::Rect(0, 100, 1363, 600), true, 0));
  OpenGround listener;
  box->getWorld()->SetContactListener(&listener);
  VoLayer* piece = addNode(engine::Vec2(300, 200), engine::Size(32, 32));
  box->addBoxBody(piece, 0);
  for (int i = 0; i < 60; ++i) box->update(kDt);
  EXPECT_GT(listener.calls, 0);
  EXPECT_LT(piece->getPosition().y, 100.f);
  box->getWorld()->SetContactListener(nullptr);
}

TEST_F(SimpleBox2dTest, DeletingAnyWorldEmptiesTheShapeCache) {
  VoLayer* a = addNode(engine::Vec2(100, 300), engine::Size(32, 32));
  VoLayer* b = addNode(engine::Vec2(200, 300), engine::Size(32, 32));
  std::unique_ptr<SimpleBox2d> kept(SimpleBox2d::creatSimpleBox2d(engine::Rect(), false, 0));
  auto* other = SimpleBox2d::creatSimpleBox2d(engine::Rect(), false, 0);
  ASSERT_NE(other->addBodyByPlist(a, 2, kShapes, "crate", 0), nullptr);
  delete other;
  PhysicsLoader* loader = PhysicsLoader::getInstance();
  EXPECT_FALSE(loader->hasShape("crate"));
  EXPECT_FALSE(loader->hasShape("three_parts"));
  EXPECT_NE(kept->addBodyByPlist(b, 2, kShapes, "crate", 0), nullptr);
  EXPECT_TRUE(loader->hasShape("crate"));
}

TEST_F(SimpleBox2dTest, SleepingSwitchAndDrawChangeOnlyWhatTheySay) {
  VoLayer* node = addNode(engine::Vec2(100, 300), engine::Size(32, 32));
  std::unique_ptr<SimpleBox2d> box(SimpleBox2d::creatSimpleBox2d(engine::Rect(), false, 0));
  box->setWorldAllowSleeping(false);
  EXPECT_FALSE(box->getWorld()->GetAllowSleeping());
  box->addBoxBody(node, 0);
  box->draw(nullptr, node);
  EXPECT_EQ(node->getPosition(), engine::Vec2(100, 300));

  SimpleBox2d empty;  // no world yet: the setters do nothing
  empty.setBox2dGravity(b2Vec2(0, 0));
  empty.setWorldAllowSleeping(true);
  empty.update(kDt);
  EXPECT_EQ(empty.getWorld(), nullptr);
}

}  // namespace
}  // namespace physics_test
