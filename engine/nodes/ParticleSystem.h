#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/nodes/Node.h"
#include "engine/renderer/RenderTypes.h"

namespace engine {

class Texture2D;

// An emitter of particles read from a particle property list (or set up in code): gravity or
// radius motion, colours, sizes and spins that change over each particle's life, an emission
// rate of capacity / lifespan and a duration. It simulates once it is in the running tree (each
// tick also while hidden); drawing is left to ParticleSystemQuad. Every random draw goes through
// engine::Random, so a fixed seed repeats a run.
class ParticleSystem : public Node {
 public:
  enum class Mode { GRAVITY = 0, RADIUS = 1 };
  // Where old particles stay when the emitter moves: free (in the world), relative (in the
  // emitter's parent), grouped (with the emitter).
  enum class PositionType { FREE = 0, RELATIVE = 1, GROUPED = 2 };

  static constexpr float DURATION_INFINITY = -1.f;
  static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1.f;
  static constexpr float START_RADIUS_EQUAL_TO_END_RADIUS = -1.f;

  // One live particle, in the emitter's own space.
  struct Particle {
    Vec2 pos;
    Vec2 startPos;  // the reference point at birth
    Vec2 drawPos;   // where the last tick put it, in the emitter's own space
    Color4F color;
    Color4F deltaColor;
    float size = 0.f;
    float deltaSize = 0.f;
    float rotation = 0.f;
    float deltaRotation = 0.f;
    float timeToLive = 0.f;
    // Gravity mode.
    Vec2 dir;
    float radialAccel = 0.f;
    float tangentialAccel = 0.f;
    // Radius mode.
    float angle = 0.f;
    float degreesPerSecond = 0.f;  // radians per second, despite the name kept for tools
    float radius = 0.f;
    float deltaRadius = 0.f;
  };

  ParticleSystem();
  ~ParticleSystem() override;

  // Reads a particle list through the file utilities; false (with a log line) when it is missing,
  // malformed, of an unknown emitter type or its embedded texture cannot be decoded.
  virtual bool initWithFile(const std::string& plistFile);
  // The same from a dictionary; textures are looked up in `dirname` (a folder ending in '/', or "").
  virtual bool initWithDictionary(const ValueMap& dictionary, const std::string& dirname = "");
  // An empty emitter of the given capacity, for set-up in code.
  virtual bool initWithTotalParticles(int numberOfParticles);

  // Emission stops; live particles live out their lives.
  void stopSystem();
  // Emission starts again from elapsed 0; the particles alive now vanish on the next tick.
  void resetSystem();
  bool isActive() const { return isActive_; }
  bool isFull() const { return particleCount_ >= totalParticles_; }

  int getParticleCount() const { return particleCount_; }
  int getTotalParticles() const { return totalParticles_; }
  // Changes the capacity; live particles beyond it are dropped.
  void setTotalParticles(int total);
  const Particle& getParticle(int index) const { return particles_[static_cast<size_t>(index)]; }
  // Where a live particle is drawn, in the emitter's own space, after the position-type correction.
  Vec2 getParticleDrawPosition(int index) const { return getParticle(index).drawPos; }

  float getDuration() const { return duration_; }
  void setDuration(float duration) { duration_ = duration; }
  float getElapsed() const { return elapsed_; }
  float getEmissionRate() const { return emissionRate_; }
  void setEmissionRate(float rate) { emissionRate_ = rate; }
  Mode getEmitterMode() const { return emitterMode_; }
  void setEmitterMode(Mode mode) { emitterMode_ = mode; }
  PositionType getPositionType() const { return positionType_; }
  void setPositionType(PositionType type) { positionType_ = type; }
  // Removes the emitter from its parent when its last particle dies.
  void setAutoRemoveOnFinish(bool autoRemove) { isAutoRemoveOnFinish_ = autoRemove; }
  bool isAutoRemoveOnFinish() const { return isAutoRemoveOnFinish_; }

  // Half-extent of the box particles are born in, around the emitter's origin.
  void setPosVar(const Vec2& variance) { posVar_ = variance; }
  void setLife(float life) { life_ = life; }
  float getLife() const { return life_; }
  void setLifeVar(float variance) { lifeVar_ = variance; }
  void setAngle(float degrees) { angle_ = degrees; }
  float getAngle() const { return angle_; }
  void setAngleVar(float degrees) { angleVar_ = degrees; }
  void setStartSize(float size) { startSize_ = size; }
  float getStartSize() const { return startSize_; }
  void setStartSizeVar(float variance) { startSizeVar_ = variance; }
  void setEndSize(float size) { endSize_ = size; }
  void setStartColor(const Color4F& color) { startColor_ = color; }
  const Color4F& getStartColor() const { return startColor_; }
  void setStartColorVar(const Color4F& variance) { startColorVar_ = variance; }
  void setEndColor(const Color4F& color) { endColor_ = color; }
  const Color4F& getEndColor() const { return endColor_; }
  void setStartSpin(float degrees) { startSpin_ = degrees; }
  void setEndSpin(float degrees) { endSpin_ = degrees; }

  // Gravity mode.
  void setGravity(const Vec2& gravity) { gravity_ = gravity; }
  void setSpeed(float speed) { speed_ = speed; }
  void setSpeedVar(float variance) { speedVar_ = variance; }
  void setRadialAccel(float accel) { radialAccel_ = accel; }
  void setTangentialAccel(float accel) { tangentialAccel_ = accel; }

  // Radius mode.
  void setStartRadius(float radius) { startRadius_ = radius; }
  float getStartRadius() const { return startRadius_; }
  void setEndRadius(float radius) { endRadius_ = radius; }
  float getEndRadius() const { return endRadius_; }
  void setRotatePerSecond(float degrees) { rotatePerSecond_ = degrees; }
  float getRotatePerSecond() const { return rotatePerSecond_; }

  // 1 by default; -1 reverses gravity-mode motion, and anything but 1 stops the radius-mode
  // orbit's vertical mirror.
  void setYCoordFlipped(int flipped) { yCoordFlipped_ = flipped; }

  // The texture (retained); a (ONE, ONE_MINUS_SRC_ALPHA) blend becomes straight alpha for a
  // texture without premultiplied alpha.
  virtual void setTexture(Texture2D* texture);
  Texture2D* getTexture() const { return texture_; }
  // The blend function, adjusted to the texture by the same rule.
  void setBlendFunc(const BlendFunc& blend);
  const BlendFunc& getBlendFunc() const { return blendFunc_; }
  // Whether colours are multiplied by alpha when drawn (premultiplied textures).
  bool isOpacityModifyRGB() const override { return opacityModifyRGB_; }

  void onEnter() override;
  void onExit() override;
  // One tick: emission, then ageing and moving every particle.
  void update(float dt) override;

 protected:
  // Quads (or whatever the drawing keeps) for a particle at its drawn position; the base keeps none.
  virtual void updateParticleQuad(int index, const Particle& particle, const Vec2& drawPosition);
  // Called after a tick's particles are updated, when the drawing must follow.
  virtual void postStep() {}
  // Capacity changed: drawing buffers follow.
  virtual void allocateQuads(int capacity);

  bool addParticle();
  void initParticle(Particle& particle);
  Vec2 referencePoint() const;
  void applyBlendRule();
  bool loadTexture(const ValueMap& dictionary, const std::string& dirname);
  // The angle, duration, blending, colours, sizes, place and spin of the dictionary.
  void readLooks(const ValueMap& dictionary);
  // The gravity or the radius values of the emitter's mode.
  void readEmitterMode(const ValueMap& dictionary);

  std::vector<Particle> particles_;
  int particleCount_ = 0;
  int totalParticles_ = 0;
  float emitCounter_ = 0.f;
  float elapsed_ = 0.f;
  bool isActive_ = true;
  bool isAutoRemoveOnFinish_ = false;
  std::string plistFile_;

  float duration_ = DURATION_INFINITY;
  float emissionRate_ = 0.f;
  Mode emitterMode_ = Mode::GRAVITY;
  PositionType positionType_ = PositionType::FREE;
  Vec2 sourcePosition_;
  Vec2 posVar_;
  float life_ = 0.f, lifeVar_ = 0.f;
  float angle_ = 0.f, angleVar_ = 0.f;
  float startSize_ = 0.f, startSizeVar_ = 0.f;
  float endSize_ = 0.f, endSizeVar_ = 0.f;
  Color4F startColor_, startColorVar_, endColor_, endColorVar_;
  float startSpin_ = 0.f, startSpinVar_ = 0.f, endSpin_ = 0.f, endSpinVar_ = 0.f;
  Vec2 gravity_;
  float speed_ = 0.f, speedVar_ = 0.f;
  float radialAccel_ = 0.f, radialAccelVar_ = 0.f;
  float tangentialAccel_ = 0.f, tangentialAccelVar_ = 0.f;
  bool rotationIsDir_ = false;
  float startRadius_ = 0.f, startRadiusVar_ = 0.f;
  float endRadius_ = 0.f, endRadiusVar_ = 0.f;
  float rotatePerSecond_ = 0.f, rotatePerSecondVar_ = 0.f;
  int yCoordFlipped_ = 1;

  RefPtr<Texture2D> texture_;
  BlendFunc blendFunc_ = BlendFunc::ALPHA_PREMULTIPLIED;
  bool opacityModifyRGB_ = false;
};

}  // namespace engine
