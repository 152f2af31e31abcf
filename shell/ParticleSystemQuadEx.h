#pragma once

#include "engine/nodes/ParticleSystemQuad.h"

// The game's particle emitter: the engine's quad emitter of a particle list that can also play
// the effect's own sound, found by name: the sound key "Effect:" followed by the list's base name
// ("particles/step01.plist" plays "Effect:step01"). A new effect gets its sound by a row in the
// sound table, without its callers naming one.
class ParticleSystemQuadEx : public engine::ParticleSystemQuad {
 public:
  // The emitter of the particle list, autoreleased, with its sound when asked; null (and silent)
  // when the list cannot be loaded.
  static ParticleSystemQuadEx* create(const char* file, bool playSound);

  ~ParticleSystemQuadEx() override = default;

  // Plays the sound of the effect stored in the file, when the sound table has one. Only a path
  // with a folder and an extension names an effect.
  void playSoundEffect(const char* file);
};
