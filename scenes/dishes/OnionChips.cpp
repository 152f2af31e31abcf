/*
 * Throws small onion chips that drift over the chip layer in a box2d world without gravity. setUp
 * finds the layer, open builds the world on it, and update has to run for the chips to move. Each
 * chip is a sprite first and gets its body from a delayed action; this object is also the world's
 * contact listener and halts chips at the edge.
 */
#include "scenes/dishes/OnionChips.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include <cmath>

#include "engine/platform/Log.h"
#include "framework/VoSprite.h"
#include "gameplay/SimpleBox2d.h"
#include "platform/VoUtils.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/LiverRules.h"

namespace {

// Chips: small, started one after another, damped and upright.
constexpr float kChipScale = 0.4f;
constexpr float kChipGap = 0.01f;
constexpr float kChipDamping = 0.9f;
// The number box2d gives b2_dynamicBody, the kind of body that velocity and damping act on.
constexpr int kDynamicBody = 2;
constexpr int kAngleDraw = 360;
constexpr float kDegreesToRadians = 3.14159265358979f / 180.f;

}  // namespace

OnionChips::OnionChips() = default;

OnionChips::~OnionChips() {
  // The world goes before the scene's nodes; nothing may report a contact to a scene half gone.
  if (world_ && world_->getWorld()) world_->getWorld()->SetContactListener(nullptr);
}

void OnionChips::setUp(CookingStep& step) { layer_ = step.findNode("onion_chip_layer"); }

void OnionChips::update(float dt) {
  if (world_) world_->update(dt);
}

void OnionChips::open() {
  if (world_ || !layer_ || !layer_->getParent()) return;
  // The layer's box is in its parent's space, while the world is made from a world-space corner,
  // so only the corner is converted and the size is taken as it is.
  const engine::Rect box = layer_->getBoundingBox();
  const engine::Vec2 origin = layer_->getParent()->convertToWorldSpace(box.origin);
  world_.reset(SimpleBox2d::creatSimpleBox2d(engine::Rect(origin.x, origin.y, box.size.width, box.size.height), true,
                                             layer_->getRotation()));
  if (!world_ || !world_->getWorld()) {
    engine::log("P007_01: the chip world cannot be made; the chips lie where they fall");
    world_.reset();
    return;
  }
  world_->setBox2dGravity(b2Vec2(0.f, 0.f));
  world_->getWorld()->SetContactListener(this);
}

void OnionChips::throwSlice() {
  if (!layer_) return;
  for (int i = 0; i < kPerSlice; ++i) {
    VoSprite* chip = VoSprite::create(kImage, true);
    if (!chip) {
      engine::log("P007_01: no chip picture \"%s\"; the slice throws none", kImage);
      return;
    }
    layer_->addChild(chip);
    chip->setPositionFromNode(layer_);
    chip->setScale(kChipScale);
    // The eight chips enter the world from 0 to 0.07 seconds after the slice. The world is checked
    // when the action runs, so without one the sprite just stays on the layer.
    chip->runActionDelay(static_cast<float>(i) * kChipGap, [this, chip] {
      if (!world_) return;
      b2Body* body = world_->addBodyByPlist(chip, kDynamicBody, kShapeFile, kShape, 0.f);
      if (!body) return;
      body->SetLinearDamping(kChipDamping);
      body->SetAngularDamping(kChipDamping);
      body->SetFixedRotation(true);
      // Drawing again until the rule accepts keeps the chips near the vertical. An accepted 80
      // degrees gives a velocity of about (0.17, 0.98); the speed is 1 at any angle, and damping
      // then slows the chip.
      int degrees = VoUtils::randomInt(kAngleDraw);
      while (!LiverRules::isChipAngle(degrees)) degrees = VoUtils::randomInt(kAngleDraw);
      const float radians = static_cast<float>(degrees) * kDegreesToRadians;
      body->SetLinearVelocity(b2Vec2(std::cos(radians), std::sin(radians)));
    });
  }
}

// A body with user data counts as a chip. The chip is stopped only when the other body has none,
// so two chips that meet keep their speed. box2d calls this before it solves the contact, so the
// chip comes to rest instead of bouncing.
void OnionChips::PreSolve(b2Contact* contact, const b2Manifold*) {
  b2Body* a = contact->GetFixtureA()->GetBody();
  b2Body* b = contact->GetFixtureB()->GetBody();
  const bool aIsChip = a->GetUserData().pointer != 0;
  const bool bIsChip = b->GetUserData().pointer != 0;
  if (aIsChip && !bIsChip && a->GetType() != b2_staticBody) a->SetLinearVelocity(b2Vec2(0.f, 0.f));
  if (bIsChip && !aIsChip && b->GetType() != b2_staticBody) b->SetLinearVelocity(b2Vec2(0.f, 0.f));
}
