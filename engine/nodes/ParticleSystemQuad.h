#pragma once

#include <string>
#include <vector>

#include "engine/nodes/ParticleSystem.h"
#include "engine/renderer/QuadCommand.h"

namespace engine {

// A particle emitter drawn as one textured square per particle, turned by its spin, in one quad
// command (it batches with neighbours of the same texture and blend function).
class ParticleSystemQuad : public ParticleSystem {
 public:
  // The emitter of a particle list; null (with a log line) when it cannot be loaded.
  static ParticleSystemQuad* create(const std::string& plistFile);
  // The emitter of a particle dictionary; textures are taken from the search paths.
  static ParticleSystemQuad* create(const ValueMap& dictionary);
  // An empty emitter of the given capacity, to be set up in code.
  static ParticleSystemQuad* createWithTotalParticles(int numberOfParticles);

  bool init() override { return initWithTotalParticles(0); }
  bool init(const std::string& plistFile) { return initWithFile(plistFile); }
  bool init(const ValueMap& dictionary) { return initWithDictionary(dictionary); }

  // The quads of the live particles, in the emitter's own space.
  const V3F_C4B_T2F_Quad* getQuads() const { return quads_.data(); }

  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

 protected:
  void updateParticleQuad(int index, const Particle& particle, const Vec2& drawPosition) override;
  void allocateQuads(int capacity) override;

  std::vector<V3F_C4B_T2F_Quad> quads_;
  QuadCommand command_;
};

}  // namespace engine
