#pragma once

#include "engine/base/Types.h"
#include "framework/VoSprite.h"

namespace engine {
class ParticleSystemQuad;
}

// A particle tap hint: an empty framework sprite carrying a particle system at its centre, shown
// at a world point and hidden again. It takes no touches.
class TipParticles : public VoSprite {
 public:
  static constexpr const char* kDefaultParticles = "particles/taphint.plist";

  // A hidden hint showing the particle file (null: the default file); null (with a log line) when
  // the particle file or the empty image cannot be loaded.
  static TipParticles* create(const char* particleFile = nullptr);

  // Hides the hint and stops its actions (a pending delayed start included).
  void stopTipAni();
  // Shows the hint at the world point.
  void playTipRapeat(const engine::Vec2& worldPoint);
  // Shows the hint at the world point after `delay` seconds.
  void playTipDelay(const engine::Vec2& worldPoint, float delay);

  engine::ParticleSystemQuad* getParticleSystem() const { return particles_; }

  // Only the engine node's entering: the hint registers no touch listeners.
  void onEnter() override;

 private:
  bool initWithParticles(const char* particleFile);

  engine::ParticleSystemQuad* particles_ = nullptr;
};
