/*
 * Runs the wiping of the table as a Box2D world whose bodies are tied to scene nodes through the
 * nodes' user data. `init` builds the world first, because crumbs get a body only if it exists.
 * The cloth has a body and a mouse joint only while it is dragged: the first move of a touch makes
 * them and the release destroys them. `update` steps the world, then takes crumbs off the screen
 * out of `crumbs_`, whose size sets both the cloth's dirtiness and the end of the wiping.
 */
#include "scenes/minigames/TableWiping.h"

#include <box2d/b2_body.h>
#include <box2d/b2_mouse_joint.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <numbers>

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
// Box2D's value for a dynamic body, the type that forces and contacts can move.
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
constexpr int kBurstZOrder = ZOrder::kOverPopups;
const Vec2 kHideTarget(-9999.f, -9999.f);

// Box2D works in metres: at 32 pixels each, the point (320, 160) becomes (10, 5).
b2Vec2 toMetres(const Vec2& point) { return b2Vec2(point.x / kPixelsPerMetre, point.y / kPixelsPerMetre); }

}  // namespace

TableWiping::TableWiping(P012& scene) : scene_(scene) {}

// Defined here, where `SimpleBox2d` is a complete type; the header only declares it, and the
// `unique_ptr` could not delete it there.
TableWiping::~TableWiping() = default;

// ----- the rules -----

int TableWiping::crumbShape(int tag) {
  static constexpr int kShapes[kCrumbNodes] = {1, 2, 3, 4, 5, 6, 7, 8, 2, 6, 4, 7, 1, 2, 2, 6, 5, 5, 3, 6};
  return tag >= 0 && tag < kCrumbNodes ? kShapes[tag] : 1;
}

int TableWiping::dirtyOpacity(int crumbsLeft) {
  const int gone = std::clamp(kCrumbsInPlay - crumbsLeft, 0, kCrumbsInPlay);
  // Multiplied before dividing, as whole numbers would otherwise give 0 until the last crumb: with
  // 7 left, 3 * 255 / 10 = 76. The clamp keeps the result within 0 to 255 for the later cast to a
  // byte.
  return gone * 255 / kCrumbsInPlay;
}

b2Body* TableWiping::getClothBody() const { return vail_ ? static_cast<b2Body*>(vail_->getUserData()) : nullptr; }

// ----- set-up -----

void TableWiping::init(VoSprite* tableCloth) {
  if (tableCloth) {
    physics_.reset(SimpleBox2d::creatSimpleBox2d(tableCloth, kGroundFile, kGroundShape));
  } else {
    engine::log("P012: no table cloth to stand the physics world on; no crumb can be wiped");
  }
  if (physics_) {
    // The table is seen from above, so nothing may fall: crumbs move only when something pushes
    // them.
    physics_->setBox2dGravity(b2Vec2(0.f, 0.f));
    PlayStep::setBodyBitMask(physics_->getBodyGround(), kGroundFilter);
  }
  initCrumbs();
  initVail();
}

void TableWiping::initCrumbs() {
  Node* crumbLayer = scene_.findNode("layer_ort");
  for (int n = 1; crumbLayer && n <= kCrumbNodes; ++n) {
    auto* crumb = dynamic_cast<VoSprite*>(scene_.findChild(crumbLayer, NumberedText::of("ort_%02d", n).c_str()));
    if (!crumb) continue;
    // Set before the shuffle, so that a crumb keeps the shape of its own node wherever it ends up
    // in the list.
    crumb->setTag(n - 1);
    crumbs_.push_back(crumb);
  }
  // Shuffling and keeping the first ten chooses which crumbs are in play; the rest are hidden and
  // cut from the list below.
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
    // With no gravity there is no friction against the table either; damping is what brings a
    // pushed crumb to rest.
    body->SetLinearDamping(kCrumbDamping);
    body->SetAngularDamping(kCrumbDamping);
    PlayStep::setBodyBitMask(body, kCrumbFilter);
  }
  // Only ever shrinks: growing a shorter list would fill it with null pointers, which
  // `clearScreenOutNode` would then use.
  if (crumbs_.size() > static_cast<size_t>(kCrumbsInPlay)) crumbs_.resize(kCrumbsInPlay);
}

void TableWiping::initVail() {
  vail_ = scene_.findLayer("vail_layer");
  if (!vail_) return;
  if (Node* parent = vail_->getParent()) {
    const Vec2 world = PlayStep::worldPositionOf(vail_);
    vail_->setPositionX(parent->convertToNodeSpace(Vec2(scene_.visibleRect.getMaxX() + kClothOffRight, world.y)).x);
  }
  vail_->setEnabled(false, true);
  vail_->noClickMoveEffect();
  TouchBinder::bind(vail_, this, &TableWiping::onVailTouchAble, &TableWiping::onVailWillMoveTo,
                    &TableWiping::onVailTouchEnded);
  Node* picture = scene_.findChild(vail_, "vail");
  dirtyLook_ = picture ? scene_.findChild(picture, "vail_dirty") : nullptr;
  if (dirtyLook_) dirtyLook_->setOpacity(0);
}

void TableWiping::bringInCloth(const std::function<void()>& ready) {
  if (!vail_) return;
  GameUtils::moveInSlaverLayer(vail_, vail_->getSavedPosition(), 0.f, kSlideSeconds,
                               engine::CallFunc::create([this, ready] {
                                 if (ready) ready();
                                 startVailTip();
                                 vail_->setEnabled(true, true);
                               }));
}

void TableWiping::startVailTip() {
  if (vail_) Interaction::tip(vail_, 0, 3.f, 0, true, 3.f, 1.f, nullptr, nullptr);
}

// ----- the cloth in the hand -----

bool TableWiping::onVailTouchAble(Node* node, VoTouchEvent* event) {
  // The cloth is already held, so the touch is accepted without starting the grip over.
  if (clothJoint_) return true;
  if (!event || !event->touch) return false;
  Interaction::stopTip(node);
  node->runAction(engine::ScaleTo::create(kQuick, vail_->getSavedScaleX() * kHoldScale, vail_->getSavedScaleY() * kHoldScale));
  if (Node* parent = node->getParent()) {
    node->runAction(engine::MoveTo::create(kQuick, parent->convertToNodeSpace(event->touch->getLocation())));
  }
  // The body is not made yet; the first move does it, so a mere tap never puts the cloth into the
  // world.
  bodyMade_ = false;
  // The touch is remembered so that `hideVail` can end it while the finger is still down.
  vail_->setUserRef(event->touch);
  return true;
}

bool TableWiping::onVailWillMoveTo(Node*, VoTouchEvent* event) {
  if (!event || !event->touch) return false;
  // During the first move there is no joint yet; `makeClothBody` below then starts it with this
  // finger position as its target.
  if (clothJoint_) clothJoint_->SetTarget(toMetres(event->touch->getLocation()));
  // Moves come far more often than the sound lasts, so it is started again only once it has run
  // out.
  if (!Common::sound.isPlaying(kWipeSound)) {
    Common::sound.stop(kWipeSound);
    Common::sound.play(kWipeSound, 0.f, 0.f, false, nullptr, 1.f);
  }
  if (!bodyMade_) {
    // Set before the attempt, so a failed one is not repeated on each further move of the same
    // touch.
    bodyMade_ = true;
    makeClothBody(event->touch);
  }
  playWipeParticle();
  vail_->setUserRef(event->touch);
  return false;
}

void TableWiping::playWipeParticle() {
  GameUtils::onPlayParticle2(vail_, kWipeParticle, Vec2::ZERO, kWipeParticle, ZOrder::TableWiping::kWipeParticle);
  if (Node* particle = vail_->getChildByName(kWipeParticle)) particle->setScale(kWipeParticleScale);
}

void TableWiping::makeClothBody(engine::Touch* touch) {
  b2Body* ground = physics_ ? physics_->getBodyGround() : nullptr;
  if (!ground) {
    engine::log("P012: no physics world for the wiping cloth; it pushes nothing");
    return;
  }
  b2Body* body = physics_->addBodyByPlist(vail_, kDynamicBody, kClothFile, kClothShape, 0.f);
  if (!body) return;
  // Two bodies collide if the filters share a bit: cloth 16 and crumb 17 share 16, crumb and
  // ground share 1, cloth and ground share none.
  PlayStep::setBodyBitMask(body, kClothFilter);
  // The finger's world point in metres: the space of the world and of the joint's target, so the
  // cloth lands under the finger wherever the layout stands.
  const b2Vec2 finger = toMetres(touch->getLocation());
  // Node rotation is in degrees and turns the other way from Box2D's radians: 90 becomes about
  // -1.57.
  body->SetTransform(finger, -vail_->getRotation() * std::numbers::pi_v<float> / 180.f);
  b2MouseJointDef def;
  def.bodyA = ground;
  def.bodyB = body;
  def.collideConnected = true;
  def.target = finger;
  // Scaled by mass, so the greatest acceleration stays the same if the cloth's shape or density
  // changes.
  def.maxForce = body->GetMass() * kPullForcePerMass;
  b2LinearStiffness(def.stiffness, def.damping, kPullFrequency, kPullDamping, ground, body);
  clothJoint_ = static_cast<b2MouseJoint*>(physics_->getWorld()->CreateJoint(&def));
  if (!body->IsAwake()) body->SetAwake(true);
}

void TableWiping::destroyClothBody() {
  b2World* world = physics_ ? physics_->getWorld() : nullptr;
  // The joint must go before the body: `DestroyBody` also destroys the joints attached to it,
  // which would leave `clothJoint_` dangling.
  if (clothJoint_ && world) world->DestroyJoint(clothJoint_);
  clothJoint_ = nullptr;
  b2Body* body = getClothBody();
  if (body && world) world->DestroyBody(body);
  if (vail_) vail_->setUserData(nullptr);
}

void TableWiping::onVailTouchEnded(Node* node, VoTouchEvent*) {
  destroyClothBody();
  vail_->setUserRef(nullptr);
  node->runAction(engine::ScaleTo::create(kQuick, vail_->getSavedScaleX(), vail_->getSavedScaleY()));
  if (!wipingDone_) startVailTip();
}

// ----- per frame -----

bool TableWiping::update(float dt) {
  if (!physics_) return false;
  physics_->update(dt);
  if (b2Body* body = getClothBody()) {
    // Keeps the cloth from spinning when it hits crumbs off centre. Repeated each frame because
    // every touch makes a new body.
    body->SetFixedRotation(true);
    if (body->GetType() != b2_staticBody) body->SetAngularVelocity(0.f);
  }
  // Runs after the step, since Box2D does not allow bodies to be destroyed while it is stepping.
  clearScreenOutNode();
  return crumbs_.empty();
}

void TableWiping::markDone() { wipingDone_ = true; }

void TableWiping::stopHint() {
  if (vail_) Interaction::stopTip(vail_);
}

void TableWiping::clearScreenOutNode() {
  // Walked by index while removals close up the list: a crumb that moves into a removed one's
  // place is looked at in the next frame.
  for (size_t i = 0; i < crumbs_.size(); ++i) {
    VoSprite* crumb = crumbs_[i];
    // The crumb's position decides, not its whole picture. Crumbs without a body are passed over.
    if (crumb->getUserData() && !scene_.visibleRect.containsPoint(PlayStep::worldPositionOf(crumb))) destroyBody(crumb);
  }
}

void TableWiping::destroyBody(VoSprite* crumb) {
  auto* body = crumb ? static_cast<b2Body*>(crumb->getUserData()) : nullptr;
  if (!body) return;
  crumb->setUserData(nullptr);
  if (physics_ && physics_->getWorld()) physics_->getWorld()->DestroyBody(body);
  Interaction::hide(crumb, 1, 0.f, 1.f, kHideTarget, false, nullptr, nullptr);
  // Taken out before the dirty look is refreshed, because that counts the list: the first crumb
  // gone leaves 9, which gives opacity 25.
  std::erase(crumbs_, crumb);
  showDirtyVail();
}

void TableWiping::showDirtyVail() {
  if (!dirtyLook_) return;
  // Stops a fade still running, so that crumbs leaving in quick succession do not set two fades
  // against each other.
  dirtyLook_->stopAllActions();
  dirtyLook_->runAction(engine::FadeTo::create(kDirtySeconds, static_cast<uint8_t>(dirtyOpacity(static_cast<int>(crumbs_.size())))));
}

void TableWiping::hideVail() {
  if (!vail_) return;
  // `onVailTouchEnded` clears the user ref, so a touch is found here only while the cloth is held.
  if (auto* touch = dynamic_cast<engine::Touch*>(vail_->getUserRef())) vail_->endThisTouch(touch);
  vail_->setEnabled(false, true);
  GameUtils::playParticle(vail_, "particles/correct01.plist", Vec2::ZERO, kBurstZOrder, true);
  Interaction::hide(vail_, 1, 0.f, 1.f, kHideTarget, false, nullptr, nullptr);
}
