/*
 * Drives a node's visibility, opacity and colour from the progress t of an interval action.
 * Starting an action captures the node's present state, and every update computes the new value
 * from that snapshot and t alone, so rounding does not build up from frame to frame. Fades and
 * tints pass their results through one saturating conversion to a byte, which lets an ease push t
 * outside 0..1. The node given at the start must not be null, whereas an update without a target
 * does nothing.
 */
#include "engine/actions/ActionFadeTintBlink.h"

#include <cmath>

#include "engine/nodes/Node.h"

namespace engine {

namespace {

// The fraction is cut off, not rounded: 127.5 gives 127.
uint8_t toByte(float value) {
  // Overshooting eases leave 0..255, and a broken duration or ease gives infinities or NaN, which
  // std::clamp passes through unchanged: saturate by comparison, NaN failing every one as 0.
  if (!(value > 0.f)) return 0;
  // Has to come before the cast, since converting a float that does not fit the byte is undefined
  // behaviour.
  if (value >= 255.f) return 255;
  return static_cast<uint8_t>(value);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Blink

Blink* Blink::create(float duration, int times) {
  return createAutoreleasedWith<Blink>([&](Blink* action) { return action->init(duration, times); });
}
bool Blink::init(float duration, int times) {
  initWithDuration(duration);
  // At least one blink, because update divides by this count.
  times_ = std::max(times, 1);
  return true;
}
Blink* Blink::clone() const { return create(duration_, times_); }
Blink* Blink::reverse() const { return clone(); }
void Blink::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Taken before the first update changes it. Starting again while the node is blinked off would
  // record hidden as the state to restore.
  originalVisible_ = target->isVisible();
}
void Blink::stop() {
  // Restores before the base stop, which lets go of the target. The check makes a second stop, or
  // one before any start, harmless to the node.
  if (target_) target_->setVisible(originalVisible_);
  ActionInterval::stop();
}
void Blink::update(float t) {
  if (!target_) return;
  float slice = 1.f / static_cast<float>(times_);
  // Each blink is one slice of t, hidden in its first half and visible in the second. With 2
  // blinks a slice is 0.5: t = 0.1 hides, t = 0.3 shows, and t = 0.6 leaves 0.1 and hides again.
  // At t = 1 with 2 blinks the remainder is 0, so the node ends hidden until stop restores it.
  float m = std::fmod(t, slice);
  target_->setVisible(m > slice / 2.f);
}

// ---------------------------------------------------------------------------------------------
// Fades

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
  return createAutoreleasedWith<FadeTo>([&](FadeTo* action) { return action->init(duration, opacity); });
}
bool FadeTo::init(float duration, uint8_t opacity) {
  initWithDuration(duration);
  to_ = opacity;
  return true;
}
FadeTo* FadeTo::clone() const { return create(duration_, to_); }
FadeTo* FadeTo::reverse() const { return clone(); }
void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getOpacity();
}
void FadeTo::update(float t) {
  if (!target_) return;
  // From 200 to 100 at t = 0.25 gives 175. An overshoot to t = 1.2 gives 80, and one that passes 0
  // or 255 stays at that limit.
  target_->setOpacity(toByte(from_ + (static_cast<float>(to_) - from_) * t));
}

FadeIn* FadeIn::create(float duration) {
  // Only the end value is fixed: the fade starts from whatever opacity the node has, so a node
  // already at 255 shows no change.
  return createAutoreleasedWith<FadeIn>([&](FadeIn* action) { return action->init(duration, 255); });
}
FadeIn* FadeIn::clone() const { return create(duration_); }
// Goes to 0, not back to the opacity the node had before the fade in.
FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }

FadeOut* FadeOut::create(float duration) {
  return createAutoreleasedWith<FadeOut>([&](FadeOut* action) { return action->init(duration, 0); });
}
FadeOut* FadeOut::clone() const { return create(duration_); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(duration_); }

// ---------------------------------------------------------------------------------------------
// Tints

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
  return create(duration, Color3B(red, green, blue));
}
TintTo* TintTo::create(float duration, const Color3B& color) {
  return createAutoreleasedWith<TintTo>([&](TintTo* action) { return action->init(duration, color); });
}
bool TintTo::init(float duration, const Color3B& color) {
  initWithDuration(duration);
  to_ = color;
  return true;
}
TintTo* TintTo::clone() const { return create(duration_, to_); }
TintTo* TintTo::reverse() const { return clone(); }
void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getColor();
}
void TintTo::update(float t) {
  if (!target_) return;
  // Each channel moves on its own from its captured value, so all three arrive together at t = 1.
  auto channel = [t](uint8_t from, uint8_t to) {
    return toByte(from + (static_cast<float>(to) - from) * t);
  };
  target_->setColor(Color3B(channel(from_.r, to_.r), channel(from_.g, to_.g), channel(from_.b, to_.b)));
}

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
  return createAutoreleasedWith<TintBy>(
      [&](TintBy* action) { return action->init(duration, deltaRed, deltaGreen, deltaBlue); });
}
bool TintBy::init(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
  initWithDuration(duration);
  deltaR_ = deltaRed;
  deltaG_ = deltaGreen;
  deltaB_ = deltaBlue;
  return true;
}
TintBy* TintBy::clone() const { return create(duration_, deltaR_, deltaG_, deltaB_); }
TintBy* TintBy::reverse() const {
  // Negating an int16_t yields an int, hence the casts back.
  return create(duration_, static_cast<int16_t>(-deltaR_), static_cast<int16_t>(-deltaG_),
                static_cast<int16_t>(-deltaB_));
}
void TintBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  const Color3B& color = target->getColor();
  // Kept as signed 16-bit values beside the deltas, and read once, so that the whole delta is
  // spread over the run and not added anew at each update.
  fromR_ = color.r;
  fromG_ = color.g;
  fromB_ = color.b;
}
void TintBy::update(float t) {
  if (!target_) return;
  // Only the result is saturated, not the sum: red 200 with delta 100 gives 250 at t = 0.5 and 255
  // at t = 1. A reverse run afterwards starts from 255 and ends at 155, not at 200.
  target_->setColor(Color3B(toByte(fromR_ + deltaR_ * t), toByte(fromG_ + deltaG_ * t),
                            toByte(fromB_ + deltaB_ * t)));
}

}  // namespace engine
