#pragma once

#include <box2d/b2_body.h>
#include <box2d/b2_math.h>
#include <box2d/b2_world.h>

#include <string>

#include "engine/base/Types.h"

namespace engine {
class Node;
class Renderer;
}  // namespace engine
class VoBase;

// One rigid-body world of a scene at 32 pixels per metre: a static ground (a ring of edges, a
// rectangle's edges or a shape from a shape file), dynamic bodies tied to framework nodes through
// their user data, and after every step the bodies' positions and angles copied to their nodes.
// Plain heap object owned by the scene, which also makes its own joints and contact listener
// through getWorld(). Deleting it drops every shape definition the shape loader holds.
class SimpleBox2d {
 public:
  // A world with a ring of 16 edges of `radius` pixels around `centre` (world pixels).
  static SimpleBox2d* creatSimpleBox2d(const engine::Vec2& centre, float radius);
  // A world; with `makeGround`, a ground of the rectangle's four edges turned clockwise by
  // `angle` degrees about its centre (the zero rectangle is the playable area).
  static SimpleBox2d* creatSimpleBox2d(const engine::Rect& rect, bool makeGround, float angle);
  // A world whose static ground body stands at the node with the named shape of the file.
  static SimpleBox2d* creatSimpleBox2d(VoBase* node, const std::string& file,
                                       const std::string& name);

  SimpleBox2d() = default;
  SimpleBox2d(const SimpleBox2d&) = delete;
  SimpleBox2d& operator=(const SimpleBox2d&) = delete;
  ~SimpleBox2d();

  // Makes the world: gravity (0, -100), sleeping allowed, continuous collision on.
  bool initBox2dWorld();
  // Makes the world and, with `makeGround`, the rectangle ground.
  bool init(const engine::Rect& rect, bool makeGround);
  // Makes the world and the shape-file ground.
  bool init(VoBase* node, const std::string& file, const std::string& name);
  // The ring ground; needs the world.
  bool initGroup(const engine::Vec2& centre, float radius);
  // The rectangle ground, turned by the ground angle; needs the world.
  bool initGroup(const engine::Rect& rect);
  // The shape-file ground; a shape that cannot be found leaves a ground body without fixtures.
  bool initGroup(VoBase* node, const std::string& file, const std::string& name);

  // A dynamic box body of the node's content size at the node; null for a null node.
  b2Body* addBoxBody(VoBase* node, float angle);
  // A dynamic circle body at the node plus `offset` (radius 0 or less: half the content width).
  b2Body* addCircleBody(VoBase* node, float radius, const engine::Vec2& offset);
  // A dynamic circle body with its material and damping, turned by minus `angle` radians.
  b2Body* addCircleBody(VoBase* node, float density, float friction, float restitution,
                        float radius, float linearDamping, float angularDamping, float angle);
  // A body of `type` (0 static, 1 kinematic, 2 dynamic) with the named shape of the file; the
  // node takes the shape's anchor point. A shape the file lacks gives a body without fixtures
  // and a log line; null only without a world or node, or for an unknown type.
  b2Body* addBodyByPlist(VoBase* node, int type, const std::string& file,
                         const std::string& name, float angle);

  // Steps the world by `dt` seconds and moves every enabled body's node to its body.
  void update(float dt);
  // Draws nothing; kept for the scenes' draw step.
  void draw(engine::Renderer* renderer, engine::Node* node);

  // Sets the world's gravity in metres per second squared.
  void setBox2dGravity(const b2Vec2& gravity);
  // Allows or forbids sleeping bodies.
  void setWorldAllowSleeping(bool allow);

  b2World* getWorld() const { return world_; }
  // The static ground body, or null when none was made.
  b2Body* getBodyGround() const { return groundBody_; }
  float getGroundAngle() const { return groundAngle_; }

 private:
  b2Body* makeNodeBody(VoBase* node, b2BodyType type, const b2Vec2& position, float angle);

  b2World* world_ = nullptr;
  b2Body* groundBody_ = nullptr;
  float groundAngle_ = 0.f;
};
