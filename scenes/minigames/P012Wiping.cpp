// The table arrangement's wiping: crumbs in a small physics world, shoved off the table by a cloth
// that a mouse joint pulls after the finger.

#include <box2d/b2_body.h>
#include <box2d/b2_mouse_joint.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <numbers>

#include "document/VoLayerJson.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "gameplay/SimpleBox2d.h"
#include "platform/NumberedText.h"
#include "scenes/minigames/P012.h"
#include "shell/Common.h"
#include "shell/ZOrder.h"

namespace {

using engine::Node;
using engine::Vec2;

constexpr float kPixelsPerMetre = 32.f;
constexpr int kDynamicBody = 2;
constexpr float kCrumbDamping = 1.f;
constexpr float kClothOffRight = 300.f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kQuick = 0.1f;
constexpr float kHoldScale = 1.1f;
constexpr float kDirtySeconds = 0.2f;
constexpr const char* kWipeSound = "P012:002";
constexpr const char* kWipeParticle = "wipe01";
constexpr float kWipeParticleScale = 2.f;
constexpr int kWipeParticleZOrder = -100;
constexpr int kBurstZOrder = ZOrder::kOverPopups;
const Vec2 kHideTarget(-9999.f, -9999.f);

// Turns a point in pixels into physics metres: a touch at (640, 320) becomes (20, 10).
b2Vec2 toMetres(const Vec2& point) { return b2Vec2(point.x / kPixelsPerMetre, point.y / kPixelsPerMetre); }

}  // namespace

b2Body* P012::getClothBody() const { return vail_ ? static_cast<b2Body*>(vail_->getUserData()) : nullptr; }

// ----- set-up -----

void P012::initWiping() {
  if (tableCloth_) {
    physics_.reset(SimpleBox2d::creatSimpleBox2d(tableCloth_, kGroundFile, kGroundShape));
  } else {
    engine::log("P012: no table cloth to stand the physics world on; no crumb can be wiped");
  }
  if (physics_) {
    physics_->setBox2dGravity(b2Vec2(0.f, 0.f));
    setBodyBitMask(physics_->getBodyGround(), kGroundFilter);
  }

  Node* crumbLayer = findNode("layer_ort");
  for (int n = 1; crumbLayer && n <= kCrumbNodes; ++n) {
    auto* crumb = dynamic_cast<VoSprite*>(findChild(crumbLayer, NumberedText::of("ort_%02d", n).c_str()));
    if (!crumb) continue;
    // The tag keeps the picture's number, counted from 0, because the shuffle below loses it.
    // crumbShape needs it to choose the outline.
    crumb->setTag(n - 1);
    crumbs_.push_back(crumb);
  }
  GameUtils::MakeRandomVector(crumbs_);
  for (size_t i = 0; i < crumbs_.size(); ++i) {
    VoSprite* crumb = crumbs_[i];
    if (i >= static_cast<size_t>(kCrumbsInPlay)) {
      crumb->setVisible(false);
      continue;
    }
    crumb->setEnabled(false, true);
    crumb->setVisible(true);
    if (!physics_) continue;
    const int shape = crumbShape(crumb->getTag());
    b2Body* body = physics_->addBodyByPlist(crumb, kDynamicBody, NumberedText::of("game/box2d/p012_ort%02d.plist", shape),
                                            NumberedText::of("ort_%02d", shape), 0.f);
    if (!body) continue;
    // With zero gravity there is no friction against the table, so damping is what brings a pushed
    // crumb to rest.
    body->SetLinearDamping(kCrumbDamping);
    body->SetAngularDamping(kCrumbDamping);
    setBodyBitMask(body, kCrumbFilter);
  }
  // Only crumbs in play may stay listed, since update takes an empty list as the end of the
  // wiping. A hidden one left in would keep that end from coming.
  if (crumbs_.size() > static_cast<size_t>(kCrumbsInPlay)) crumbs_.resize(kCrumbsInPlay);

  vail_ = findLayer("vail_layer");
  if (!vail_) return;
  if (Node* parent = vail_->getParent()) {
    const Vec2 world = worldPositionOf(vail_);
    // Parks the cloth beyond the right edge, changing only x: with a visible right edge at 960 it
    // waits at world x 1260, converted into its parent's space.
    vail_->setPositionX(parent->convertToNodeSpace(Vec2(visibleRect.getMaxX() + kClothOffRight, world.y)).x);
  }
  vail_->setEnabled(false, true);
  vail_->noClickMoveEffect();
  TouchBinder::bind(vail_, this, &P012::onVailTouchAble, &P012::onVailWillMoveTo, &P012::onVailTouchEnded);
  Node* picture = findChild(vail_, "vail");
  dirtyLook_ = picture ? findChild(picture, "vail_dirty") : nullptr;
  if (dirtyLook_) dirtyLook_->setOpacity(0);
}

void P012::moveInVail(float delay, engine::CallFunc* action) {
  if (!vail_) return;
  GameUtils::moveInSlaverLayer(vail_, vail_->getSavedPosition(), delay, kSlideSeconds, action);
}

void P012::startVailTip() {
  if (vail_) Interaction::tip(vail_, 0, 3.f, 0, true, 3.f, 1.f, nullptr, nullptr);
}

// ----- the cloth in the hand -----

bool P012::onVailTouchAble(Node* node, VoTouchEvent* event) {
  if (clothJoint_) return true;
  if (!event || !event->touch) return false;
  Interaction::stopTip(node);
  // The scale starts from the saved one, so picking the cloth up again before it has shrunk gives
  // 1.1 times, not 1.21.
  node->runAction(engine::ScaleTo::create(kQuick, vail_->getSavedScaleX() * kHoldScale, vail_->getSavedScaleY() * kHoldScale));
  if (Node* parent = node->getParent()) {
    node->runAction(engine::MoveTo::create(kQuick, parent->convertToNodeSpace(event->touch->getLocation())));
  }
  // The body is built on the first move, not here, so a mere tap makes none.
  bodyMade_ = false;
  // Kept so that hideVail can end this touch while the finger is still down.
  vail_->setUserRef(event->touch);
  return true;
}

bool P012::onVailWillMoveTo(Node*, VoTouchEvent* event) {
  if (!event || !event->touch) return false;
  if (clothJoint_) clothJoint_->SetTarget(toMetres(event->touch->getLocation()));
  if (!Common::sound.isPlaying(kWipeSound)) {
    Common::sound.stop(kWipeSound);
    Common::sound.play(kWipeSound, 0.f, 0.f, false, nullptr, 1.f);
  }
  if (!bodyMade_) {
    // Set before the attempt, so a failed build is tried once per hold and not on every move.
    bodyMade_ = true;
    makeClothBody(event->touch);
  }
  onPlayParticle(vail_, kWipeParticleScale, kWipeParticle, Vec2::ZERO, kWipeParticle, kWipeParticleZOrder);
  vail_->setUserRef(event->touch);
  return false;
}

void P012::makeClothBody(engine::Touch* touch) {
  b2Body* ground = physics_ ? physics_->getBodyGround() : nullptr;
  if (!ground) {
    engine::log("P012: no physics world for the wiping cloth; it pushes nothing");
    return;
  }
  b2Body* body = physics_->addBodyByPlist(vail_, kDynamicBody, kClothFile, kClothShape, 0.f);
  if (!body) return;
  setBodyBitMask(body, kClothFilter);
  // The finger's world point in metres: the space of the world and of the joint's target, so the
  // cloth lands under the finger wherever the layout stands.
  const b2Vec2 finger = toMetres(touch->getLocation());
  // The body has to stand under the finger before the joint is created, because a mouse joint
  // fixes its grip at the point of the body that lies on the target at that moment. Node rotation
  // is in degrees and turns the other way from Box2D's radians: 90 becomes about -1.571.
  body->SetTransform(finger, -vail_->getRotation() * std::numbers::pi_v<float> / 180.f);
  b2MouseJointDef def;
  def.bodyA = ground;
  def.bodyB = body;
  def.collideConnected = true;
  def.target = finger;
  // Scaling the limit by mass gives a heavy and a light cloth the same greatest acceleration.
  def.maxForce = body->GetMass() * kPullForcePerMass;
  b2LinearStiffness(def.stiffness, def.damping, kPullFrequency, kPullDamping, ground, body);
  clothJoint_ = static_cast<b2MouseJoint*>(physics_->getWorld()->CreateJoint(&def));
  // Creating a joint does not wake a sleeping body, and a sleeping cloth would not follow.
  if (!body->IsAwake()) body->SetAwake(true);
}

void P012::destroyClothBody() {
  b2World* world = physics_ ? physics_->getWorld() : nullptr;
  // The joint goes first: DestroyBody also frees the joints attached to the body, which would
  // leave clothJoint_ dangling.
  if (clothJoint_ && world) world->DestroyJoint(clothJoint_);
  clothJoint_ = nullptr;
  b2Body* body = getClothBody();
  if (body && world) world->DestroyBody(body);
  if (vail_) vail_->setUserData(nullptr);
}

void P012::onVailTouchEnded(Node* node, VoTouchEvent*) {
  destroyClothBody();
  vail_->setUserRef(nullptr);
  node->runAction(engine::ScaleTo::create(kQuick, vail_->getSavedScaleX(), vail_->getSavedScaleY()));
  if (!wipingDone_) startVailTip();
}

// ----- per frame -----

void P012::update(float dt) {
  if (!physics_) return;
  physics_->update(dt);
  if (b2Body* body = getClothBody()) {
    // Each hold makes a new body, so the lock on rotation is set again here. The cloth then pushes
    // crumbs without being spun by them.
    body->SetFixedRotation(true);
    if (body->GetType() != b2_staticBody) body->SetAngularVelocity(0.f);
  }
  // Bodies are removed only after the step has finished, as Box2D forbids destroying them during
  // one.
  clearScreenOutNode();
  if (crumbs_.empty() && stage_ == Stage::Wiping) {
    // Set before nextStep, so that a release of the cloth from here on does not bring the tip
    // back.
    wipingDone_ = true;
    nextStep();
    if (vail_) Interaction::stopTip(vail_);
  }
}

void P012::clearScreenOutNode() {
  // Walked by index while removals close up the list: a crumb that moves into a removed one's
  // place is looked at in the next frame.
  for (size_t i = 0; i < crumbs_.size(); ++i) {
    VoSprite* crumb = crumbs_[i];
    // A crumb counts as gone when its position point leaves the visible area, even if part of its
    // picture still shows. One without a body is passed over.
    if (crumb->getUserData() && !visibleRect.containsPoint(worldPositionOf(crumb))) destroyBody(crumb);
  }
}

void P012::destroyBody(VoSprite* crumb) {
  auto* body = crumb ? static_cast<b2Body*>(crumb->getUserData()) : nullptr;
  if (!body) return;
  crumb->setUserData(nullptr);
  if (physics_ && physics_->getWorld()) physics_->getWorld()->DestroyBody(body);
  Interaction::hide(crumb, 1, 0.f, 1.f, kHideTarget, false, nullptr, nullptr);
  // The list must shrink before showDirtyVail, which takes the dirt's opacity from the number of
  // crumbs left.
  removeNodeFromList(crumbs_, crumb);
  showDirtyVail();
}

void P012::showDirtyVail() {
  if (!dirtyLook_) return;
  dirtyLook_->stopAllActions();
  dirtyLook_->runAction(engine::FadeTo::create(kDirtySeconds, static_cast<uint8_t>(dirtyOpacity(static_cast<int>(crumbs_.size())))));
}

void P012::hideVail() {
  if (!vail_) return;
  // A finger may still hold the cloth, so its touch is ended before the cloth is disabled and
  // hidden.
  if (auto* touch = dynamic_cast<engine::Touch*>(vail_->getUserRef())) vail_->endThisTouch(touch);
  vail_->setEnabled(false, true);
  GameUtils::playParticle(vail_, "particles/correct01.plist", Vec2::ZERO, kBurstZOrder, true);
  Interaction::hide(vail_, 1, 0.f, 1.f, kHideTarget, false, nullptr, nullptr);
}
