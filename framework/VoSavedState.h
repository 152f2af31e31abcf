#pragma once

#include <cstdint>
#include <functional>

#include "engine/base/Types.h"

class VoBase;

// The snapshot a framework node keeps of itself, to go back to after a drag, a zoom or an effect:
// position, scale, z-orders, rotation, visibility, enabled state and opacity. A part of VoBase
// only, which reaches it as its own calls.
class VoSavedState {
 public:
  VoSavedState(const VoSavedState&) = delete;
  VoSavedState& operator=(const VoSavedState&) = delete;

  void saveCurrentPosition();
  // Back to the saved position, moving over `duration` when it is above 0.
  void restoreSavedPosition(float duration = 0.f);
  // Disabled while moving back (optionally with the framework children), enabled after, then
  // the function.
  void restoreSavedPosition(float duration, bool enabledWhileMoving, bool enabledAfter,
                            bool recursive = false, float delay = 0.f,
                            const std::function<void()>& function = {});
  void saveCurrentScale();
  void restoreSavedScale(float duration = 0.f);
  void saveCurrentZOrder();
  void restoreSavedZOrder();
  void saveCurrentGlobalZOrder();
  void restoreSavedGlobalZOrder();
  void saveCurrentRotation();
  void restoreSavedRotation(float duration = 0.f);
  void saveCurrentVisible();
  void restoreSavedVisible();
  void saveCurrentOpacity();
  void restoreSavedOpacity(float duration = 0.f);
  void saveCurrentEnabled(bool recursive = false);
  void restoreSavedEnabled(bool recursive = false);
  // Position, rotation, scale, z-order, global z-order, visibility, enabled, opacity.
  void saveCurrentProperties();

  const engine::Vec2& getSavedPosition() const { return savedPosition_; }
  void setSavedPosition(const engine::Vec2& position) { savedPosition_ = position; }
  float getSavedScale() const { return savedScaleX_; }
  float getSavedScaleX() const { return savedScaleX_; }
  float getSavedScaleY() const { return savedScaleY_; }
  void setSavedScaleX(float scale) { savedScaleX_ = scale; }
  void setSavedScaleY(float scale) { savedScaleY_ = scale; }
  int getSavedZOrder() const { return savedZOrder_; }
  void setSavedZOrder(int z) { savedZOrder_ = z; }
  int getSavedGlobalZOrder() const { return savedGlobalZOrder_; }
  void setSavedGlobalZOrder(int z) { savedGlobalZOrder_ = z; }
  float getSavedRotation() const { return savedRotation_; }
  void setSavedRotation(float rotation) { savedRotation_ = rotation; }
  bool getSavedVisible() const { return savedVisible_; }
  void setSavedVisible(bool visible) { savedVisible_ = visible; }
  bool getSavedEnabled() const { return savedEnabled_; }
  // Also the direct framework children's saved state when `children` is set.
  void setSavedEnabled(bool value, bool children = false);
  uint8_t getSavedOpacity() const { return savedOpacity_; }
  void setSavedOpacity(uint8_t opacity) { savedOpacity_ = opacity; }

 protected:
  ~VoSavedState() = default;

  engine::Vec2 savedPosition_;
  float savedScaleX_ = 1.f;
  float savedScaleY_ = 1.f;
  int savedZOrder_ = 0;
  int savedGlobalZOrder_ = 0;
  float savedRotation_ = 0.f;
  bool savedEnabled_ = true;
  bool savedVisible_ = true;
  uint8_t savedOpacity_ = 255;

 private:
  // Only a VoBase is one: its calls reach the node through it.
  VoSavedState() = default;
  friend class VoBase;
};
