#pragma once

#include "engine/actions/ActionInterval.h"

// Moves the background music's volume from its value at the start to a target over the
// action's duration, so music can fade inside any node's action sequence.
class GameActionBgMusicVolumeTo : public engine::ActionInterval {
 public:
  // An autoreleased action of `duration` seconds ending at `targetVolume` (0 to 1).
  static GameActionBgMusicVolumeTo* create(float duration, float targetVolume);
  // Sets the duration and the target; false when the interval refuses the duration.
  bool initWithDuration(float duration, float targetVolume);

  ~GameActionBgMusicVolumeTo() override;
  GameActionBgMusicVolumeTo* clone() const override;
  // A fade has no opposite: the copy fades to the same volume.
  GameActionBgMusicVolumeTo* reverse() const override;
  void startWithTarget(engine::Node* target) override;
  void update(float t) override;

 private:
  float targetVolume = 0.f;
  float startVolume = 0.f;
};
