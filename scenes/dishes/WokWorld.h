#pragma once

#include <memory>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"

class b2Body;
class b2MouseJoint;
struct b2Vec2;
class SimpleBox2d;
class VoBase;

namespace engine {
class Node;
}

// The frying wok's physics: a world without gravity whose ground is the wok, pieces that fall
// into it with a random push and slide to rest, and the spatula's blade, a body that a mouse joint
// pulls after the blade point while the spatula is held. Pieces collide with the wok, with each
// other and with the blade; the blade passes through the wok. A scene makes one, drops its pieces
// in, holds and lets go of the blade, and steps it every frame; it owns the world.
class WokWorld {
 public:
  // Collision filters (category and mask alike) of the wok, the pieces and the blade.
  static constexpr int kWokFilter = 1;
  static constexpr int kPieceFilter = 17;
  static constexpr int kBladeFilter = 16;
  // A piece lands at this speed (metres per second, before the random turn) and slows by this.
  static constexpr float kLandingSpeed = 5.f;
  static constexpr float kPieceDamping = 0.9f;
  // The blade's pull: spring frequency and damping ratio, and its force per kilogram.
  static constexpr float kPullFrequency = 5.f;
  static constexpr float kPullDamping = 0.7f;
  static constexpr float kPullForcePerMass = 2000.f;
  // The draws of the landing push are whole numbers below this, taken as radians.
  static constexpr int kLandingDraw = 360;

  // A wok whose ground is the named shape of the file at the node; null without a world.
  static std::unique_ptr<WokWorld> createOnShape(VoBase* wok, const std::string& file, const std::string& shape);
  // A wok whose ground is a ring of edges of the radius around a world point.
  static std::unique_ptr<WokWorld> createRing(const engine::Vec2& centre, float radius);

  // The push of a landing piece for the two draws: (5 sin a, 5 cos b).
  static b2Vec2 landingVelocity(int a, int b);

  ~WokWorld();
  WokWorld(const WokWorld&) = delete;
  WokWorld& operator=(const WokWorld&) = delete;

  // A dynamic body of the named shape for the piece where it stands, pushed off in a random
  // direction (two draws of VoUtils::randomInt), damped and filtered as a piece; null (logged)
  // when there is no world.
  b2Body* dropPiece(VoBase* piece, const std::string& file, const std::string& shape);

  // The spatula is taken: a dynamic body of the named shape on the blade point, turned by the
  // angle (radians), that never moves the node itself, and the joint that pulls it toward the
  // blade point. Nothing while it is already held. Whether the blade is held now.
  bool holdBlade(VoBase* bladePoint, float angle, const std::string& file, const std::string& shape);
  // The joint pulls toward the blade point where it stands now.
  void followBlade();
  // The joint and the blade body go; the blade point no longer names a body.
  void releaseBlade();
  bool isBladeHeld() const { return joint_ != nullptr; }
  b2Body* getBladeBody() const { return blade_; }
  b2MouseJoint* getJoint() const { return joint_; }

  // Steps the world, moves the pieces, and keeps the held blade from turning.
  void update(float dt);

  SimpleBox2d* getBox2d() const { return box2d_.get(); }
  b2Body* getGround() const;

 private:
  explicit WokWorld(SimpleBox2d* box2d);

  std::unique_ptr<SimpleBox2d> box2d_;
  b2Body* blade_ = nullptr;
  b2MouseJoint* joint_ = nullptr;
  engine::RefPtr<engine::Node> bladePoint_;
};
