#pragma once

#include <functional>

#include "engine/base/Types.h"
#include "framework/VoLayer.h"

class VoSprite;

// An on-screen stick over the whole window: a drag moves a target point inside a circle around a
// centre, and the caller reads the deflection every frame through getDirection and getVelocity.
// In free mode the centre jumps to where the finger lands and goes back to its start when the
// finger lifts. The images are hidden at every touch, so in play the stick is an invisible control.
class Joystick : public VoLayer {
 public:
  using TouchAbleFunc = std::function<bool(VoTouchEvent*)>;
  using TouchFunc = std::function<void(VoTouchEvent*)>;

  // An active stick of the window's size at the visible origin; null when a sprite is missing or
  // the layer cannot be initialised.
  static Joystick* create(const engine::Vec2& center, float radius, VoSprite* thumb, VoSprite* base,
                          bool freeMode);
  // Takes the sprites, places them at the centre and activates the stick; returns it.
  Joystick* initWithCenter(const engine::Vec2& center, float radius, VoSprite* thumb, VoSprite* base,
                           bool freeMode);

  // Starts following touches (and the thumb following the target) and hides the images.
  void Active();
  // Stops: the touch in progress is dropped without callbacks and the deflection becomes 0.
  void Inactive();
  bool isActive() const { return active_; }
  // The unit vector from the target towards the centre (zero while the stick rests).
  engine::Vec2 getDirection() const;
  // The deflection's length, 0 to the radius.
  float getVelocity() const;
  // Per frame: the thumb moves half of the way to the target.
  void updatePos(float dt);

  engine::Vec2 getCenter() const { return center_; }
  engine::Vec2 getTarget() const { return target_; }
  float getRadius() const { return radius_; }
  VoSprite* getThumbSprite() const { return thumb_; }
  VoSprite* getBaseSprite() const { return base_; }

  virtual TouchAbleFunc getJoyTouchAbleFunc() const { return touchAbleFunc_; }
  virtual void setJoyTouchAbleFunc(const TouchAbleFunc& func) { touchAbleFunc_ = func; }
  virtual TouchFunc getJoyMoveFunc() const { return moveFunc_; }
  virtual void setJoyMoveFunc(const TouchFunc& func) { moveFunc_ = func; }
  virtual TouchFunc getJoyTouchEndFunc() const { return touchEndFunc_; }
  virtual void setJoyTouchEndFunc(const TouchFunc& func) { touchEndFunc_ = func; }

 private:
  bool onJoyStickTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onJoyStickWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onJoyStickTouchEnd(engine::Node* node, VoTouchEvent* event);
  void setSpritesVisible(bool visible);
  void placeSprites(const engine::Vec2& point);

  TouchAbleFunc touchAbleFunc_;
  TouchFunc moveFunc_;
  TouchFunc touchEndFunc_;
  engine::Vec2 startCenter_;
  engine::Vec2 center_;
  engine::Vec2 target_;
  bool active_ = false;
  float radius_ = 0.f;
  VoSprite* thumb_ = nullptr;
  VoSprite* base_ = nullptr;
  bool freeMode_ = false;
};
