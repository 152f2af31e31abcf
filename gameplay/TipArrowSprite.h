#pragma once

#include "engine/base/Types.h"
#include "framework/VoSprite.h"

namespace engine {
class FiniteTimeAction;
}

class UnionData;

// The arrow animations of a hint arrow.
enum KuAniTypeArrow {
  KuAniTypeArrowNudge = 0,
  KuAniTypeArrowPulse = 1,
  KuAniTypeArrowSlide = 2,
  KuAniTypeArrowSwing = 3,
  KuAniTypeArrowJump = 4,
};

// The hint arrow a step places next to the tool or target of its current stage. It rests hidden
// and transparent at its saved state (position, rotation, scale) and shows itself only while one
// of its looping animations runs; stopping puts it back at rest at once.
class TipArrowSprite : public VoSprite {
 public:
  // The image used when none is named.
  static constexpr const char* kDefaultImage = "game/general/arrowSmall.png";

  // A hidden, transparent arrow whose rest state is the given place; null (with a log line) when
  // the image cannot be loaded. A null file means the default image.
  static TipArrowSprite* create(const char* file, const engine::Vec2& position, float rotation,
                                float scale);
  // An arrow standing in for a layout document's placeholder sprite: it takes the placeholder's
  // image, properties and local z-order and takes the placeholder out of its parent; the caller
  // adds the arrow where the placeholder was. Null when the placeholder is null or its image does
  // not load (the placeholder then stays where it is).
  static TipArrowSprite* create(VoSprite* placeholder);

  // Set the rotation, position or scale and make it the rest value.
  void updateRotation(float rotation);
  void updatePosition(const engine::Vec2& position);
  void updateScale(float scale);

  // Stops every animation and puts the arrow back at rest: saved scale, position and rotation,
  // hidden, transparent.
  void stopTipAni();
  // Stops and runs the animation of the type (repeated with `pause` seconds between rounds when
  // `repeat`), after `delay` seconds when the delay is not 0; `duration` is the swing's turn time.
  // A type outside the enumeration leaves the arrow stopped.
  void playTipAni(KuAniTypeArrow type, bool repeat, float delay, float pause, float duration);
  // Once, at once, with a pause of 3 s and a duration of 1 s.
  void playTipAniNotRapeat(KuAniTypeArrow type);
  // Forever after the delay, with a pause of 3 s and a duration of 1 s.
  void playTipAniDelay(KuAniTypeArrow type, float delay);
  // With optional values: repeat (bool, default true), delay (float, default 0), pause (float,
  // default 3); a null value or one of another kind takes the default.
  void playTipAniDefault(KuAniTypeArrow type, UnionData* repeat = nullptr, UnionData* delay = nullptr,
                         UnionData* pause = nullptr);

  // The slide's length becomes minus the absolute value, so it goes along the arrow's back.
  void resetMoveDistance(float distance);
  // Degrees added to the rest rotation by the nudge and the slide.
  void correctArrowRotation(float degrees);
  float getRotationCorrection() const { return rotationCorrection_; }

  // Saves the rest state every time the arrow enters the scene.
  void onEnter() override;

  // The signed length of the slide along the arrow (negative: along its back).
  virtual float getmoveDistance() const { return moveDistance_; }
  virtual void setmoveDistance(float distance) { moveDistance_ = distance; }

 private:
  engine::FiniteTimeAction* buildCycle(KuAniTypeArrow type, float duration);

  float rotationCorrection_ = 0.f;
  float moveDistance_ = -50.f;
};
