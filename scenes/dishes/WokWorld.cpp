/*
 * Runs the physics of the pieces and the blade in a world without gravity. A piece gets a dynamic
 * body with a random push; the blade gets one tied to the ground by a mouse joint, so it can push
 * pieces while it chases its node. During a hold, followBlade passes the node's position to the
 * joint and update steps the world; releaseBlade ends the hold and makes room for a new one.
 */
#include "scenes/dishes/WokWorld.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_math.h>
#include <box2d/b2_mouse_joint.h>
#include <box2d/b2_world.h>

#include <cmath>

#include "engine/nodes/Node.h"
#include "engine/platform/Log.h"
#include "framework/VoBase.h"
#include "gameplay/SimpleBox2d.h"
#include "platform/VoUtils.h"
#include "scenes/dishes/CookingStep.h"

namespace {

constexpr float kPixelsPerMetre = 32.f;
constexpr int kDynamicBody = 2;

b2Vec2 toMetres(const engine::Vec2& point) { return b2Vec2(point.x / kPixelsPerMetre, point.y / kPixelsPerMetre); }

}  // namespace

std::unique_ptr<WokWorld> WokWorld::createOnShape(VoBase* wok, const std::string& file, const std::string& shape) {
  SimpleBox2d* box2d = SimpleBox2d::creatSimpleBox2d(wok, file, shape);
  if (!box2d) return nullptr;
  std::unique_ptr<WokWorld> world(new WokWorld(box2d));
  return world;
}

std::unique_ptr<WokWorld> WokWorld::createRing(const engine::Vec2& centre, float radius) {
  SimpleBox2d* box2d = SimpleBox2d::creatSimpleBox2d(centre, radius);
  if (!box2d) return nullptr;
  return std::unique_ptr<WokWorld>(new WokWorld(box2d));
}

WokWorld::WokWorld(SimpleBox2d* box2d) : box2d_(box2d) {
  box2d_->setBox2dGravity(b2Vec2(0.f, 0.f));
  CookingStep::setBodyBitMask(box2d_->getBodyGround(), kWokFilter);
}

WokWorld::~WokWorld() {
  // The blade node may outlive the world; it must not name a body that is gone.
  if (bladePoint_) bladePoint_->setUserData(nullptr);
}

b2Body* WokWorld::getGround() const { return box2d_->getBodyGround(); }

// The two whole numbers act as separate angles in radians, so the speed varies as well as the
// direction: 0 and 0 give (0, kLandingSpeed), and the length stays within about 1.41 times
// kLandingSpeed.
b2Vec2 WokWorld::landingVelocity(int a, int b) {
  return b2Vec2(kLandingSpeed * std::sin(static_cast<float>(a)), kLandingSpeed * std::cos(static_cast<float>(b)));
}

b2Body* WokWorld::dropPiece(VoBase* piece, const std::string& file, const std::string& shape) {
  b2Body* body = box2d_->addBodyByPlist(piece, kDynamicBody, file, shape, 0.f);
  if (!body) return nullptr;
  const int a = VoUtils::randomInt(kLandingDraw);
  const int b = VoUtils::randomInt(kLandingDraw);
  body->SetLinearVelocity(landingVelocity(a, b));
  body->SetAwake(true);
  body->SetLinearDamping(kPieceDamping);
  body->SetAngularDamping(kPieceDamping);
  CookingStep::setBodyBitMask(body, kPieceFilter);
  return body;
}

bool WokWorld::holdBlade(VoBase* bladePoint, float angle, const std::string& file, const std::string& shape) {
  // A second hold keeps the current joint and ignores its arguments; another node needs
  // releaseBlade first.
  if (joint_) return true;
  b2Body* ground = getGround();
  if (!bladePoint || !ground) {
    engine::log("WokWorld: no blade point or no wok to hold the spatula against; it cuts nothing");
    return false;
  }
  b2Body* body = box2d_->addBodyByPlist(bladePoint, kDynamicBody, file, shape, angle);
  if (!body) return false;
  // The node leads and the body follows through the joint: the world step must not move it.
  body->GetUserData().pointer = 0;
  CookingStep::setBodyBitMask(body, kBladeFilter);
  b2MouseJointDef def;
  def.bodyA = ground;
  def.bodyB = body;
  // Box2D by default skips contacts between two jointed bodies, so without this the blade could
  // pass through the ground's edges.
  def.collideConnected = true;
  // The joint grips the body at the point where the target lies on creation, so starting anywhere
  // else would drag the blade along with an offset.
  def.target = toMetres(bladePoint->getPositionWorld());
  // Scaled by mass, the strongest pull gives the same acceleration whatever the size of the shape.
  def.maxForce = body->GetMass() * kPullForcePerMass;
  b2LinearStiffness(def.stiffness, def.damping, kPullFrequency, kPullDamping, ground, body);
  joint_ = static_cast<b2MouseJoint*>(box2d_->getWorld()->CreateJoint(&def));
  body->SetAwake(true);
  blade_ = body;
  bladePoint_ = bladePoint->nodeInstance();
  return true;
}

void WokWorld::followBlade() {
  if (!joint_ || !bladePoint_) return;
  auto* point = VoBase::convertToVoBase(bladePoint_.get());
  if (point) joint_->SetTarget(toMetres(point->getPositionWorld()));
}

void WokWorld::releaseBlade() {
  b2World* world = box2d_->getWorld();
  // The joint goes first: destroying the body would destroy its joint too and leave joint_
  // dangling. Box2D allows neither while the world is stepping.
  if (joint_) world->DestroyJoint(joint_);
  joint_ = nullptr;
  if (blade_) world->DestroyBody(blade_);
  blade_ = nullptr;
  if (bladePoint_) bladePoint_->setUserData(nullptr);
  bladePoint_ = nullptr;
}

void WokWorld::update(float dt) {
  box2d_->update(dt);
  if (blade_ && blade_->GetType() != b2_staticBody) {
    blade_->SetFixedRotation(true);
    blade_->SetAngularVelocity(0.f);
  }
}
