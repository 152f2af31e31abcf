/*
 * Turns touch drags into a deflection kept as two points in the layer's space, a centre and a
 * target. The touch handlers move the points, updatePos eases the thumb towards the target each
 * frame, and getDirection and getVelocity derive their results from the points alone. Callers
 * therefore read the finger's effect at once, not the thumb's lagging position.
 */
#include "gameplay/Joystick.h"

#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "framework/TouchBinder.h"
#include "framework/VoSprite.h"
#include "shell/ZOrder.h"

namespace {
// The share of the remaining gap closed per frame: a thumb 40 points away is 20, then 10, then 5
// away.
constexpr float kThumbEase = 0.5f;
}  // namespace

Joystick* Joystick::create(const engine::Vec2& center, float radius, VoSprite* thumb, VoSprite* base,
                           bool freeMode) {
  if (!thumb || !base) {
    engine::logPrint(engine::LogPriority::DEBUG, "VoUtils", "%s: %s", "Joystick::create",
                     "the thumb or the base sprite is missing");
    return nullptr;
  }
  Joystick* stick = engine::createAutoreleased<Joystick>();
  if (!stick) return nullptr;
  engine::Director* director = engine::Director::getInstance();
  stick->setContentSize(director->getWinSize());
  // Taken before the sprites join, so it is the whole window whatever they cover.
  stick->setCustomizeTouchRect(stick->getSelfRectInNode(), true);
  stick->setPosition(director->getVisibleOrigin());
  stick->initWithCenter(center, radius, thumb, base, freeMode);
  // The centre that onJoyStickTouchEnd goes back to; initWithCenter does not record it.
  stick->startCenter_ = center;
  return stick;
}

Joystick* Joystick::initWithCenter(const engine::Vec2& center, float radius, VoSprite* thumb, VoSprite* base,
                                   bool freeMode) {
  thumb_ = thumb;
  base_ = base;
  freeMode_ = freeMode;
  radius_ = radius;
  center_ = target_ = center;
  // Must be false here, or Active() below would return before scheduling updatePos.
  active_ = false;
  placeSprites(center);
  addChild(base_, ZOrder::Joystick::kBase);
  addChild(thumb_, ZOrder::Joystick::kThumb);
  TouchBinder::bind(this, this, &Joystick::onJoyStickTouchAble, &Joystick::onJoyStickWillMoveTo,
                    &Joystick::onJoyStickTouchEnd);
  noClickMoveEffect();
  setTouchSwallowsTouches(false);
  Active();
  return this;
}

void Joystick::Active() {
  if (active_) return;
  active_ = true;
  schedule(schedule_selector(Joystick::updatePos));
  setEnabled(true, true);
  setSpritesVisible(false);
}

void Joystick::Inactive() {
  if (!active_) return;
  active_ = false;
  unschedule(schedule_selector(Joystick::updatePos));
  setEnabled(false, true);
  cancelThisTouch(nullptr);
  // With the target on the centre, getVelocity gives 0 and getDirection the zero vector.
  target_ = center_;
  if (freeMode_) setSpritesVisible(false);
}

// For a centre of (100, 100) and a target of (130, 140) this is (-0.6, -0.8), and getVelocity
// gives 50.
engine::Vec2 Joystick::getDirection() const { return (center_ - target_).getNormalized(); }

float Joystick::getVelocity() const { return center_.distance(target_); }

void Joystick::updatePos(float) {
  if (!thumb_) return;
  const engine::Vec2 position = thumb_->getPosition();
  thumb_->setPosition(position + (target_ - position) * kThumbEase);
}

bool Joystick::onJoyStickTouchAble(engine::Node*, VoTouchEvent* event) {
  if (!active_) return false;
  setSpritesVisible(false);
  const engine::Vec2 p = convertToNodeSpace(event->touch->getLocation());
  if (freeMode_) {
    center_ = target_ = p;
    placeSprites(p);
  } else {
    // A fixed stick refuses touches that land outside its circle; an accepted one deflects at once
    // by its distance from the centre.
    if (p.distance(center_) > radius_) return false;
    target_ = p;
  }
  if (touchAbleFunc_) touchAbleFunc_(event);
  return true;
}

// Adds the finger's movement to the target and pulls the result back onto the circle. With centre
// (0, 0), radius 50 and target (30, 40), a movement of (30, 40) gives (60, 80), which is cut back
// to (30, 40). The next movement starts from the cut point, so turning back reduces the deflection
// immediately.
bool Joystick::onJoyStickWillMoveTo(engine::Node*, VoTouchEvent* event) {
  const engine::Vec2 candidate = target_ + event->touch->getDelta();
  if (candidate.distance(center_) > radius_) {
    target_ = center_ + (candidate - center_).getNormalized() * radius_;
  } else {
    target_ = candidate;
  }
  if (moveFunc_) moveFunc_(event);
  // The layer itself never moves.
  return false;
}

void Joystick::onJoyStickTouchEnd(engine::Node*, VoTouchEvent* event) {
  // Reset before the callback, which therefore already reads a deflection of 0. A fixed stick's
  // thumb then eases back through updatePos.
  center_ = target_ = startCenter_;
  if (freeMode_) placeSprites(startCenter_);
  if (touchEndFunc_) touchEndFunc_(event);
}

void Joystick::setSpritesVisible(bool visible) {
  if (base_) base_->setVisible(visible);
  if (thumb_) thumb_->setVisible(visible);
}

void Joystick::placeSprites(const engine::Vec2& point) {
  if (base_) base_->setPosition(point);
  if (thumb_) thumb_->setPosition(point);
}
