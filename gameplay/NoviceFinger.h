#pragma once

#include <cstdint>

#include "engine/base/Types.h"
#include "framework/VoLayer.h"

namespace engine {
class ActionInterval;
}

class VoSprite;

// A tutorial layer with a finger image that glides from one world point to another, or blinks
// on one point, again and again. Every point is converted into the layer's space, so the layer's
// own position does not matter; add it above the scene's content.
class NoviceFinger : public VoLayer {
 public:
  // The finger image.
  static constexpr const char* kFingerImage = "game/common/finger.png";
  // The tag of every finger animation.
  static constexpr int kFingerActionTag = 9988;
  // The finger's user tag while idle and once it has been shown.
  static constexpr float kIdleUserTag = 4997.f;
  static constexpr float kShownUserTag = 4996.f;
  // Glide speed in points per second.
  static constexpr float kSpeed = 500.f;

  // A new layer; null (with a log line) when the finger image cannot be loaded.
  static NoviceFinger* create();
  bool init() override;

  // Glides from `from` to `to` `count` times (forever for 0, nothing when negative), waiting
  // `pause` seconds after each glide.
  void startMoveFingerTips(const engine::Vec2& from, const engine::Vec2& to, int count, float pause);
  void startMoveFingerTipsForever(const engine::Vec2& from, const engine::Vec2& to, float pause);
  // Stops the hint, then starts the glides after `delay` seconds.
  void delayStartMoveFingerTips(const engine::Vec2& from, const engine::Vec2& to, int count, float pause,
                                float delay);
  // Stops the hint; after `delay` seconds two glides, restarted for ever (see the next).
  void delayStartMoveFingerTipsForever(const engine::Vec2& from, const engine::Vec2& to, float pause,
                                       float delay);
  // `count` glides now, then two glides every (glide time × count + delay) seconds for ever.
  void firstDelayMoveFingerForever(const engine::Vec2& from, const engine::Vec2& to, int count, float pause,
                                   float delay);
  // Two glides without pause, a wait of `delay` seconds, and again.
  void startPlayFingerAndDelayForever(const engine::Vec2& from, const engine::Vec2& to, float delay);
  // The finger, hanging from the point, blinks 4 times in 2 s, hides, waits `delay`, for ever.
  void delayStartBlinkFingerTipsForever(const engine::Vec2& point, float delay);
  // Stops every hint, pending starts included, and puts the finger back at rest, transparent.
  void stopMoveFingerTips();
  // Makes the finger visible and opaque and marks it shown.
  void showFingerSprite();
  // Does nothing: a glide's fade-out has already made the finger transparent.
  void hideFingerSprite();
  VoSprite* getFingerSprite() const { return finger_; }

  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  void onExit() override;

  virtual uint8_t getSpriteOpac() const { return spriteOpac_; }
  virtual void setSpriteOpac(uint8_t opacity) { spriteOpac_ = opacity; }
  virtual engine::Vec2 getFromPointWorld() const { return fromPointWorld_; }
  virtual void setFromPointWorld(const engine::Vec2& point) { fromPointWorld_ = point; }
  virtual engine::Vec2 getToPointWorld() const { return toPointWorld_; }
  virtual void setToPointWorld(const engine::Vec2& point) { toPointWorld_ = point; }

 private:
  // One glide, with the pause after it when `withPause`.
  engine::ActionInterval* glide(const engine::Vec2& from, const engine::Vec2& to, float pause,
                                bool withPause);
  static float glideTime(const engine::Vec2& from, const engine::Vec2& to);

  uint8_t spriteOpac_ = 0;
  engine::Vec2 fromPointWorld_;
  engine::Vec2 toPointWorld_;
  VoSprite* finger_ = nullptr;
};
