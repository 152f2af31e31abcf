/*
 * Runs a Box2D world for a scene and keeps framework nodes in step with it. Each factory makes the
 * world first and then, where asked, a static ground; the add functions create bodies whose user
 * data points at a node, while the node's user data points back at the body. update steps the
 * world, then walks its body list and turns metres into pixels and body angles into node
 * rotations. Code that talks to the world directly has to convert units too.
 */
#include "gameplay/SimpleBox2d.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <cmath>
#include <new>

#include "engine/nodes/Node.h"
#include "engine/platform/Log.h"
#include "framework/VoBase.h"
#include "gameplay/PhysicsLoader.h"
#include "shell/Common.h"

namespace {

constexpr const char* kTag = "SimpleBox2d";
constexpr float kPixelsPerMetre = 32.f;
// Exactly 1 / 32 in binary floating point, so multiplying by it and dividing by kPixelsPerMetre
// agree: 64 pixels are 2 metres either way.
constexpr float kMetresPerPixel = 0.03125f;
constexpr float kDegreesPerRadian = 57.29578f;

b2Vec2 toMetres(const engine::Vec2& p) { return b2Vec2(p.x * kMetresPerPixel, p.y * kMetresPerPixel); }

// CreateFixture clones the shape, so the local edge may go out of scope. A two-sided edge stops
// bodies from both sides, which leaves the order of its end points free.
void addEdge(b2Body* body, const b2Vec2& a, const b2Vec2& b) {
  b2EdgeShape edge;
  edge.SetTwoSided(a, b);
  body->CreateFixture(&edge, 0.f);
}

// The definition only borrows the shape pointer, so the shape must live until CreateFixture has
// run. Group 0 leaves collision to the bits: category 1 with a full mask.
b2FixtureDef nodeFixture(const b2Shape* shape, float density, float friction, float restitution) {
  b2FixtureDef def;
  def.shape = shape;
  def.density = density;
  def.friction = friction;
  def.restitution = restitution;
  def.isSensor = false;
  def.filter.categoryBits = 1;
  def.filter.maskBits = 0xFFFF;
  def.filter.groupIndex = 0;
  return def;
}

}  // namespace

SimpleBox2d* SimpleBox2d::creatSimpleBox2d(const engine::Vec2& centre, float radius) {
  SimpleBox2d* box = new (std::nothrow) SimpleBox2d();
  if (!box) {
    return nullptr;
  }
  box->initBox2dWorld();
  box->initGroup(centre, radius);
  return box;
}

SimpleBox2d* SimpleBox2d::creatSimpleBox2d(const engine::Rect& rect, bool makeGround, float angle) {
  SimpleBox2d* box = new (std::nothrow) SimpleBox2d();
  if (!box) {
    return nullptr;
  }
  // init builds the edges from this angle at once, so it has to be set first.
  box->groundAngle_ = angle;
  box->init(rect, makeGround);
  return box;
}

SimpleBox2d* SimpleBox2d::creatSimpleBox2d(VoBase* node, const std::string& file,
                                           const std::string& name) {
  SimpleBox2d* box = new (std::nothrow) SimpleBox2d();
  if (!box) {
    return nullptr;
  }
  // The result is not passed on: the caller gets an object with a world even when the ground
  // failed. getBodyGround() is then null without a node, or a body with no fixtures when the shape
  // is missing.
  box->init(node, file, name);
  return box;
}

SimpleBox2d::~SimpleBox2d() {
  PhysicsLoader::getInstance()->reset();
  // Box2D frees bodies, fixtures and joints with their world, so body pointers handed out earlier,
  // and those left in the nodes' user data, must not be used afterwards.
  delete world_;
  world_ = nullptr;
}

bool SimpleBox2d::initBox2dWorld() {
  if (world_) {
    return true;
  }
  // Down is negative y; 100 metres per second squared is 3200 pixels per second squared at this
  // scale.
  world_ = new b2World(b2Vec2(0.f, -100.f));
  world_->SetAllowSleeping(true);
  world_->SetContinuousPhysics(true);
  return true;
}

bool SimpleBox2d::init(const engine::Rect& rect, bool makeGround) {
  initBox2dWorld();
  return makeGround ? initGroup(rect) : true;
}

bool SimpleBox2d::init(VoBase* node, const std::string& file, const std::string& name) {
  initBox2dWorld();
  return initGroup(node, file, name);
}

bool SimpleBox2d::initGroup(const engine::Vec2& centre, float radius) {
  if (!world_) {
    return false;
  }
  b2BodyDef def;
  def.position.Set(0.f, 0.f);
  groundBody_ = world_->CreateBody(&def);

  // A sixteenth of a full turn in radians. With centre (320, 160) and radius 64 the ring in metres
  // has its middle at (10, 5) and radius 2, vertex 0 at (12, 5) and vertex 4, a quarter turn on,
  // at (10, 7).
  const float step = 0.3926991f;
  const float cx = centre.x / kPixelsPerMetre;
  const float cy = centre.y / kPixelsPerMetre;
  const float r = radius / kPixelsPerMetre;
  b2Vec2 vertices[17];
  for (int k = 0; k < 16; ++k) {
    vertices[k].Set(cx + r * std::cos(k * step), cy + r * std::sin(k * step));
  }
  // The last vertex closes the ring exactly on the first, without rounding of cos(2 pi).
  vertices[16].Set(cx + r, cy);
  for (int k = 0; k < 16; ++k) {
    addEdge(groundBody_, vertices[k], vertices[k + 1]);
  }
  return true;
}

bool SimpleBox2d::initGroup(const engine::Rect& givenRect) {
  if (!world_) {
    return false;
  }
  engine::Rect rect = givenRect;
  if (rect == engine::Rect()) {
    const engine::Vec2 origin = Common::getVisibleOrigin();
    const engine::Size size = Common::getVisibleSize();
    rect = engine::Rect(origin.x, origin.y, size.width, size.height);
  }
  const float midX = rect.getMidX();
  const float midY = rect.getMidY();
  // Negated because the ground angle is clockwise while turn() rotates counter-clockwise for
  // positive values. For the rectangle (0, 0, 640, 320) and 90 degrees, c is 0 and s is -1, so
  // bottomLeft moves from (0, 0) to (160, 480) pixels, or (5, 15) metres.
  const float a = -groundAngle_ * static_cast<float>(M_PI) / 180.f;
  const float c = std::cos(a);
  const float s = std::sin(a);
  auto turn = [&](float x, float y) {
    const float dx = x - midX;
    const float dy = y - midY;
    return b2Vec2((midX + dx * c - dy * s) / kPixelsPerMetre, (midY + dy * c + dx * s) / kPixelsPerMetre);
  };
  const b2Vec2 bottomLeft = turn(rect.getMinX(), rect.getMinY());
  const b2Vec2 bottomRight = turn(rect.getMaxX(), rect.getMinY());
  const b2Vec2 topRight = turn(rect.getMaxX(), rect.getMaxY());
  const b2Vec2 topLeft = turn(rect.getMinX(), rect.getMaxY());

  b2BodyDef def;
  def.position.Set(0.f, 0.f);
  groundBody_ = world_->CreateBody(&def);
  addEdge(groundBody_, bottomLeft, bottomRight);
  addEdge(groundBody_, bottomLeft, topLeft);
  addEdge(groundBody_, topLeft, topRight);
  addEdge(groundBody_, bottomRight, topRight);
  return true;
}

bool SimpleBox2d::initGroup(VoBase* node, const std::string& file, const std::string& name) {
  if (!world_) {
    return false;
  }
  if (!node || !node->nodeInstance()) {
    engine::logPrint(engine::LogPriority::WARN, kTag, "no node for the ground %s", name.c_str());
    return false;
  }
  b2BodyDef def;
  def.position = toMetres(node->getPositionWorld());
  groundBody_ = world_->CreateBody(&def);
  // Only the node learns of the body. The body's own user data stays 0, so update passes over it
  // and never moves this node.
  node->nodeInstance()->setUserData(groundBody_);

  PhysicsLoader* loader = PhysicsLoader::getInstance();
  loader->addShapesWithFile(file);
  if (!loader->hasShape(name)) {
    // The ground stays, without fixtures, so that the scene's joints still have their fixed body.
    engine::logPrint(engine::LogPriority::WARN, kTag, "ground shape %s not found in %s",
                     name.c_str(), file.c_str());
    return false;
  }
  loader->addFixturesToBody(groundBody_, name, 1, 0xFFFF, 0);
  return true;
}

// Links node and body both ways; callers check the world and the node first. update casts the user
// data of the world's bodies to VoBase*, so a body made through getWorld() must hold 0 or such a
// pointer there, and a node must not be freed while an enabled body still points at it.
b2Body* SimpleBox2d::makeNodeBody(VoBase* node, b2BodyType type, const b2Vec2& position, float angle) {
  b2BodyDef def;
  def.type = type;
  def.position = position;
  def.angle = angle;
  def.userData.pointer = reinterpret_cast<uintptr_t>(node);
  b2Body* body = world_->CreateBody(&def);
  node->nodeInstance()->setUserData(body);
  return body;
}

b2Body* SimpleBox2d::addBoxBody(VoBase* node, float angle) {
  if (!world_ || !node || !node->nodeInstance()) {
    engine::logPrint(engine::LogPriority::WARN, kTag, "box body without a world or a node");
    return nullptr;
  }
  const engine::Size size = node->nodeInstance()->getContentSize();
  b2Body* body = makeNodeBody(node, b2_dynamicBody, toMetres(node->getPositionWorld()), angle);
  b2PolygonShape box;
  // SetAsBox takes half extents: content of 64 by 32 pixels gives 1 by 0.5, a box 2 metres wide
  // and 1 high.
  box.SetAsBox(size.width * 0.5f / kPixelsPerMetre, size.height * 0.5f / kPixelsPerMetre);
  const b2FixtureDef fixture = nodeFixture(&box, 1.f, 0.3f, 0.f);
  body->CreateFixture(&fixture);
  return body;
}

b2Body* SimpleBox2d::addCircleBody(VoBase* node, float radius, const engine::Vec2& offset) {
  if (!world_ || !node || !node->nodeInstance()) {
    engine::logPrint(engine::LogPriority::WARN, kTag, "circle body without a world or a node");
    return nullptr;
  }
  const float width = node->nodeInstance()->getContentSize().width;
  b2Body* body = makeNodeBody(node, b2_dynamicBody, toMetres(node->getPositionWorld() + offset), 0.f);
  b2CircleShape circle;
  circle.m_radius = (radius > 0.f ? radius : width * 0.5f) / kPixelsPerMetre;
  const b2FixtureDef fixture = nodeFixture(&circle, 1.f, 1.f, 0.f);
  body->CreateFixture(&fixture);
  return body;
}

b2Body* SimpleBox2d::addCircleBody(VoBase* node, float density, float friction, float restitution,
                                   float radius, float linearDamping, float angularDamping,
                                   float angle) {
  if (!world_ || !node || !node->nodeInstance()) {
    engine::logPrint(engine::LogPriority::WARN, kTag, "circle body without a world or a node");
    return nullptr;
  }
  const float width = node->nodeInstance()->getContentSize().width;
  // The sign is turned here but not in addBoxBody or addBodyByPlist: a positive angle starts this
  // body clockwise, theirs counter-clockwise.
  b2Body* body = makeNodeBody(node, b2_dynamicBody, toMetres(node->getPositionWorld()), -angle);
  body->SetLinearDamping(linearDamping);
  body->SetAngularDamping(angularDamping);
  b2CircleShape circle;
  circle.m_radius = (radius > 0.f ? radius : width * 0.5f) / kPixelsPerMetre;
  const b2FixtureDef fixture = nodeFixture(&circle, density, friction, restitution);
  body->CreateFixture(&fixture);
  return body;
}

b2Body* SimpleBox2d::addBodyByPlist(VoBase* node, int type, const std::string& file,
                                    const std::string& name, float angle) {
  if (!world_ || !node || !node->nodeInstance()) {
    engine::logPrint(engine::LogPriority::WARN, kTag, "shape body %s without a world or a node",
                     name.c_str());
    return nullptr;
  }
  if (type < b2_staticBody || type > b2_dynamicBody) {
    engine::logPrint(engine::LogPriority::WARN, kTag, "unknown body type %d for %s", type, name.c_str());
    return nullptr;
  }
  PhysicsLoader* loader = PhysicsLoader::getInstance();
  loader->addShapesWithFile(file);
  b2Body* body = makeNodeBody(node, static_cast<b2BodyType>(type),
                              toMetres(node->getPositionWorld()), angle);
  // The scenes use the body straight away (joints, impulses), so a missing shape still gives
  // one: bare, and with the node's anchor left alone since the file holds none for it.
  if (!loader->hasShape(name)) {
    engine::logPrint(engine::LogPriority::WARN, kTag, "shape %s not found in %s; the body has no fixtures",
                     name.c_str(), file.c_str());
    return body;
  }
  loader->addFixturesToBody(body, name, 1, 0xFFFF, 0);
  // update puts the node's position on the body's origin, and the anchor decides which point of
  // the picture sits there.
  node->nodeInstance()->setAnchorPoint(loader->getAnchorPointForShape(name));
  return body;
}

void SimpleBox2d::update(float dt) {
  if (!world_) {
    return;
  }
  // The library at hand has no particle extension, so the particle iteration count has no taker.
  world_->Step(dt, 8, 1);
  for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
    VoBase* vo = reinterpret_cast<VoBase*>(body->GetUserData().pointer);
    // Sleeping bodies are not skipped, so a node moved by hand goes back to its body on the next
    // update.
    if (!vo || !body->IsEnabled()) {
      continue;
    }
    engine::Node* node = vo->nodeInstance();
    if (!node) {
      continue;
    }
    const b2Vec2& p = body->GetPosition();
    const engine::Vec2 world(p.x * kPixelsPerMetre, p.y * kPixelsPerMetre);
    engine::Node* parent = node->getParent();
    // A node without a parent has its world position as its own.
    node->setPosition(parent ? parent->convertToNodeSpace(world) : world);
    // Body angles grow counter-clockwise in radians, node rotations clockwise in degrees: a body
    // at 0.5 gives about -28.65.
    node->setRotation(-(body->GetAngle() * kDegreesPerRadian));
  }
}

void SimpleBox2d::draw(engine::Renderer*, engine::Node*) {}

void SimpleBox2d::setBox2dGravity(const b2Vec2& gravity) {
  if (world_) {
    world_->SetGravity(gravity);
  }
}

void SimpleBox2d::setWorldAllowSleeping(bool allow) {
  if (world_) {
    world_->SetAllowSleeping(allow);
  }
}
