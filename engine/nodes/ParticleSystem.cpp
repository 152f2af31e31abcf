/*
 * Simulates a particle emitter: settings come from a dictionary, particles are born at a set rate,
 * then aged and moved each tick. Loading runs from initWithFile to initWithDictionary, which sizes
 * the pool and resets state before reading looks, motion and texture. On each tick update emits
 * through addParticle and initParticle, then walks the live particles. These fill the first
 * particleCount_ slots of particles_, and the last live one takes a dead one's slot, so an index
 * does not identify a particle across ticks. Drawing is left to virtual hooks that do nothing
 * here.
 */
#include "engine/nodes/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/SaturatingNumbers.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Inflate.h"
#include "engine/platform/Log.h"
#include "engine/platform/PropertyList.h"
#include "engine/platform/Random.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
// Real particle lists stay within a few thousand; far above that a list is damaged or hostile,
// and a million particles would take hundreds of megabytes and seconds a frame.
constexpr int kMaxCapacity = 50000;
// Far above any embedded texture file; more is a hostile file, not a picture.
constexpr size_t kMaxEmbeddedImageBytes = size_t(64) << 20;

float degToRad(float d) { return d * kPi / 180.f; }
float radToDeg(float r) { return r * 180.f / kPi; }
// NaN comes out as 0, because std::max keeps its first argument when the comparison fails.
float clamp01(float v) { return std::min(1.f, std::max(0.f, v)); }
// A fresh draw in [-1, 1].
float rand11() { return Random::uniform01() * 2.f - 1.f; }
// A change of 0.5 over 2 seconds gives 0.25. A life of 0 gives 0 instead of a division by zero.
float perSecond(float change, float life) { return life > 0.f ? change / life : 0.f; }

// A missing key reads as 0 and is not an error, so a list may leave out what it does not use.
float number(const ValueMap& map, const char* key) {
  auto it = map.find(key);
  return it == map.end() ? 0.f : it->second.asFloat();
}

// The fallback stands in for a missing key only; a stored 0 stays 0.
int integer(const ValueMap& map, const char* key, int fallback = 0) {
  auto it = map.find(key);
  if (it == map.end()) return fallback;
  // Whole numbers written as reals ("500.0") read the same as integers.
  return saturatingCast<int>(it->second.asDouble());
}

std::string text(const ValueMap& map, const char* key) {
  auto it = map.find(key);
  return it == map.end() ? std::string() : it->second.asString();
}

bool flag(const ValueMap& map, const char* key) {
  auto it = map.find(key);
  return it != map.end() && it->second.asBool();
}

// Tells the format by its leading bytes. The answer only goes into a log line; decoding does not
// depend on it.
const char* imageKind(const std::vector<uint8_t>& data) {
  const auto starts = [&data](std::initializer_list<uint8_t> sig) {
    // Checked first, since std::equal would read past the end of a shorter buffer.
    if (data.size() < sig.size()) return false;
    return std::equal(sig.begin(), sig.end(), data.begin());
  };
  if (starts({0x89, 'P', 'N', 'G'})) return "png";
  if (starts({0xFF, 0xD8})) return "jpeg";
  if (starts({'I', 'I', '*', 0}) || starts({'M', 'M', 0, '*'})) return "tiff";
  return "unknown";
}

}  // namespace

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() = default;

// Sizes the pool and puts the run state back to its defaults. A capacity of 0 is accepted and
// gives an emitter that is always full.
bool ParticleSystem::initWithTotalParticles(int numberOfParticles) {
  if (!Node::init()) return false;
  if (numberOfParticles < 0 || numberOfParticles > kMaxCapacity) {
    logPrint(LogPriority::WARN, "engine", "ParticleSystem: capacity %d out of range (0 to %d)",
             numberOfParticles, kMaxCapacity);
    return false;
  }
  totalParticles_ = numberOfParticles;
  // assign rather than resize, so that a repeated init also clears the old particles.
  particles_.assign(static_cast<size_t>(totalParticles_), Particle());
  // Virtual, and called from an init method instead of the constructor, so a subclass's override
  // is reached.
  allocateQuads(totalParticles_);
  particleCount_ = 0;
  isActive_ = true;
  isAutoRemoveOnFinish_ = false;
  positionType_ = PositionType::FREE;
  emitterMode_ = Mode::GRAVITY;
  elapsed_ = 0.f;
  emitCounter_ = 0.f;
  blendFunc_ = BlendFunc::ALPHA_PREMULTIPLIED;
  return true;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
  // The resolved path is kept: loadTexture builds its cache key from it, and the log lines name
  // it.
  plistFile_ = FileUtils::getInstance()->fullPathForFilename(plistFile);
  if (plistFile_.empty()) {
    logPrint(LogPriority::WARN, "engine", "ParticleSystem: particle list %s not found", plistFile.c_str());
    return false;
  }
  const ValueMap dictionary = FileUtils::getInstance()->getValueMapFromFile(plistFile_);
  if (dictionary.empty()) {
    logPrint(LogPriority::WARN, "engine", "ParticleSystem: %s is not a particle list", plistFile.c_str());
    return false;
  }
  // The folder comes from the path as given, with its slash: "fx/fire.plist" gives "fx/", and
  // "fire.plist" gives "".
  const size_t slash = plistFile.rfind('/');
  const std::string dirname = slash == std::string::npos ? std::string() : plistFile.substr(0, slash + 1);
  return initWithDictionary(dictionary, dirname);
}

bool ParticleSystem::initWithDictionary(const ValueMap& d, const std::string& dirname) {
  const int capacity = integer(d, "maxParticles");
  // Must come before the reading below, because it resets the mode and the blend function.
  if (!initWithTotalParticles(capacity)) return false;

  const int mode = integer(d, "emitterType");
  if (mode != 0 && mode != 1) {
    logPrint(LogPriority::WARN, "engine", "ParticleSystem: unknown emitter type %d in %s", mode,
             plistFile_.empty() ? "a particle dictionary" : plistFile_.c_str());
    return false;
  }
  // Set before readEmitterMode, which chooses the keys to read by it.
  emitterMode_ = mode == 0 ? Mode::GRAVITY : Mode::RADIUS;

  readLooks(d);
  readEmitterMode(d);

  // Capacity divided by lifespan refills the emitter once per lifetime: 100 particles living 2
  // seconds give 50 births a second.
  life_ = number(d, "particleLifespan");
  lifeVar_ = number(d, "particleLifespanVariance");
  // A lifespan of 0 gives an endless rate: every tick fills the emitter and every particle dies at once.
  emissionRate_ = static_cast<float>(totalParticles_) / life_;
  // A capacity of 0 with a lifespan of 0 is 0 / 0, which is NaN. It would pass update's test for a
  // rate other than 0.
  if (std::isnan(emissionRate_)) emissionRate_ = 0.f;

  // Comes after readLooks, because setTexture adjusts the blend function to the texture and a
  // later read would undo that.
  if (!loadTexture(d, dirname)) return false;
  yCoordFlipped_ = integer(d, "yCoordFlipped", 1);
  return true;
}

void ParticleSystem::readLooks(const ValueMap& d) {
  angle_ = number(d, "angle");
  angleVar_ = number(d, "angleVariance");
  // The value -1 means endless. A missing key gives 0, which ends emission on the first emitting
  // tick that adds time.
  duration_ = number(d, "duration");
  blendFunc_.src = static_cast<unsigned int>(integer(d, "blendFuncSource"));
  blendFunc_.dst = static_cast<unsigned int>(integer(d, "blendFuncDestination"));
  startColor_ = Color4F(number(d, "startColorRed"), number(d, "startColorGreen"), number(d, "startColorBlue"),
                        number(d, "startColorAlpha"));
  startColorVar_ = Color4F(number(d, "startColorVarianceRed"), number(d, "startColorVarianceGreen"),
                           number(d, "startColorVarianceBlue"), number(d, "startColorVarianceAlpha"));
  endColor_ = Color4F(number(d, "finishColorRed"), number(d, "finishColorGreen"), number(d, "finishColorBlue"),
                      number(d, "finishColorAlpha"));
  endColorVar_ = Color4F(number(d, "finishColorVarianceRed"), number(d, "finishColorVarianceGreen"),
                         number(d, "finishColorVarianceBlue"), number(d, "finishColorVarianceAlpha"));
  startSize_ = number(d, "startParticleSize");
  startSizeVar_ = number(d, "startParticleSizeVariance");
  endSize_ = number(d, "finishParticleSize");
  endSizeVar_ = number(d, "finishParticleSizeVariance");
  // This moves the node itself. Births are spread around sourcePosition_ inside the node's own
  // space.
  setPosition(Vec2(number(d, "sourcePositionx"), number(d, "sourcePositiony")));
  posVar_ = Vec2(number(d, "sourcePositionVariancex"), number(d, "sourcePositionVariancey"));
  startSpin_ = number(d, "rotationStart");
  startSpinVar_ = number(d, "rotationStartVariance");
  endSpin_ = number(d, "rotationEnd");
  endSpinVar_ = number(d, "rotationEndVariance");
}

// Reads only the keys of the current mode; the members of the other mode keep the values they had.
void ParticleSystem::readEmitterMode(const ValueMap& d) {
  if (emitterMode_ == Mode::GRAVITY) {
    gravity_ = Vec2(number(d, "gravityx"), number(d, "gravityy"));
    speed_ = number(d, "speed");
    speedVar_ = number(d, "speedVariance");
    radialAccel_ = number(d, "radialAcceleration");
    radialAccelVar_ = number(d, "radialAccelVariance");
    tangentialAccel_ = number(d, "tangentialAcceleration");
    tangentialAccelVar_ = number(d, "tangentialAccelVariance");
    rotationIsDir_ = flag(d, "rotationIsDir");
  } else {
    // Newer tools name their emitters and store these three as whole numbers.
    const bool whole = !text(d, "configName").empty();
    // Applies to the three main values only; the variances are read as reals in both cases.
    const auto read = [&](const char* key) { return whole ? static_cast<float>(integer(d, key)) : number(d, key); };
    // Particles start at the maximum and end at the minimum: 200 and 20 make the orbit shrink by
    // 180 over a life.
    startRadius_ = read("maxRadius");
    startRadiusVar_ = number(d, "maxRadiusVariance");
    endRadius_ = read("minRadius");
    endRadiusVar_ = number(d, "minRadiusVariance");
    rotatePerSecond_ = read("rotatePerSecond");
    rotatePerSecondVar_ = number(d, "rotatePerSecondVariance");
  }
}

// Tries the named file first, then the texture cache, then the image embedded in the list. Only
// embedded data that cannot be unpacked or decoded fails the load; having no texture at all is
// logged and still returns true.
bool ParticleSystem::loadTexture(const ValueMap& d, const std::string& dirname) {
  std::string name = text(d, "textureFileName");
  const size_t slash = name.rfind('/');
  if (!dirname.empty()) {
    if (slash != std::string::npos) {
      // The list's folder replaces the one in the name: with "fx/", both "img/spark.png" and
      // "spark.png" become "fx/spark.png", while "fx/spark.png" stays as it is.
      if (name.substr(0, slash + 1) != dirname) name = dirname + name.substr(slash + 1);
    } else if (!name.empty()) {
      name = dirname + name;
    }
  }
  Texture2D* texture = nullptr;
  if (!name.empty() && FileUtils::getInstance()->isFileExist(name)) {
    texture = TextureCache::getInstance()->addImage(name);
  }
  if (!texture) {
    const std::string data = text(d, "textureImageData");
    if (!data.empty()) {
      // The same list and name give the same key, so a second emitter finds the cached texture and
      // skips the decoding.
      const std::string key = plistFile_ + name;
      texture = TextureCache::getInstance()->getTextureForKey(key);
      if (!texture) {
        std::string compressed;
        std::vector<uint8_t> bytes;
        // The text is base64 around compressed data. A failed base64 step skips the unpacking, and
        // the limit passed in bounds the unpacked size.
        if (!PropertyList::decodeBase64(data, compressed) ||
            !Inflate::decompress(reinterpret_cast<const uint8_t*>(compressed.data()), compressed.size(), bytes,
                                 kMaxEmbeddedImageBytes)) {
          logPrint(LogPriority::WARN, "engine", "ParticleSystem: embedded texture of %s is damaged",
                   plistFile_.c_str());
          return false;
        }
        const char* kind = imageKind(bytes);
        Image* image = Image::create();
        if (!image->initWithImageData(bytes.data(), bytes.size())) {
          logPrint(LogPriority::WARN, "engine", "ParticleSystem: embedded %s texture of %s cannot be decoded", kind,
                   plistFile_.c_str());
          return false;
        }
        texture = TextureCache::getInstance()->addImage(image, key);
      }
    }
  }
  if (texture) {
    setTexture(texture);
  } else {
    logPrint(LogPriority::WARN, "engine", "ParticleSystem: no texture for %s",
             plistFile_.empty() ? "a particle dictionary" : plistFile_.c_str());
  }
  return true;
}

void ParticleSystem::setTexture(Texture2D* texture) {
  texture_ = texture;
  applyBlendRule();
}

// Both setters end in applyBlendRule, so texture and blend function can be set in either order.
void ParticleSystem::setBlendFunc(const BlendFunc& blend) {
  blendFunc_ = blend;
  applyBlendRule();
}

void ParticleSystem::applyBlendRule() {
  // Cleared first, so that an early return leaves no flag from a former texture.
  opacityModifyRGB_ = false;
  // Only the premultiplied pair is adapted; another blend function stays as the caller chose it.
  if (!texture_ || blendFunc_ != BlendFunc::ALPHA_PREMULTIPLIED) return;
  if (texture_->hasPremultipliedAlpha()) {
    opacityModifyRGB_ = true;
  } else {
    blendFunc_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
  }
}

// Clamps an out-of-range total, where initWithTotalParticles refuses it. The emission rate is not
// recomputed: at 50 a second it stays 50 when the capacity doubles.
void ParticleSystem::setTotalParticles(int total) {
  total = std::max(0, std::min(total, kMaxCapacity));
  totalParticles_ = total;
  particles_.resize(static_cast<size_t>(total));
  // The count must never exceed the pool. Shrinking drops the particles in the highest slots,
  // which need not be the oldest.
  particleCount_ = std::min(particleCount_, total);
  allocateQuads(total);
}

void ParticleSystem::allocateQuads(int) {}

void ParticleSystem::updateParticleQuad(int, const Particle&, const Vec2&) {}

void ParticleSystem::stopSystem() {
  isActive_ = false;
  elapsed_ = duration_;
  // Drops the time saved up for the next birth, so a restart does not begin with it.
  emitCounter_ = 0.f;
}

void ParticleSystem::resetSystem() {
  isActive_ = true;
  elapsed_ = 0.f;
  // Only marks them as dead. They hold their slots until update's ageing loop, which runs after
  // emission, so a full emitter has no room for births on that tick.
  for (int i = 0; i < particleCount_; ++i) particles_[static_cast<size_t>(i)].timeToLive = 0.f;
}

void ParticleSystem::onEnter() {
  Node::onEnter();
  scheduleUpdateWithPriority(1);
}

void ParticleSystem::onExit() {
  unscheduleUpdate();
  Node::onExit();
}

// The emitter's place in the space where old particles should stay. initParticle stores it as
// startPos and update subtracts that from the current one, so both must come from the same
// position type to be comparable.
Vec2 ParticleSystem::referencePoint() const {
  switch (positionType_) {
    case PositionType::FREE: return convertToWorldSpace(Vec2::ZERO);
    case PositionType::RELATIVE: return position_;
    case PositionType::GROUPED: break;
  }
  return Vec2::ZERO;
}

bool ParticleSystem::addParticle() {
  if (isFull()) return false;
  // The slot may still hold a dead particle's values, so initParticle has to set each field that
  // update reads in the current mode.
  initParticle(particles_[static_cast<size_t>(particleCount_)]);
  ++particleCount_;
  return true;
}

// Most values are a base plus a variance times a draw in [-1, 1]. Adding, removing or moving a
// draw changes what a fixed seed produces.
void ParticleSystem::initParticle(Particle& p) {
  // A life of 1 with variance 0.5 gives 0.5 to 1.5 seconds. A negative result becomes 0, and the
  // particle dies in the next ageing loop.
  p.timeToLive = std::max(0.f, life_ + lifeVar_ * rand11());
  const float life = p.timeToLive;
  p.pos.x = sourcePosition_.x + posVar_.x * rand11();
  p.pos.y = sourcePosition_.y + posVar_.y * rand11();

  // Both end colours are clamped before the rate is taken, so the fade runs between displayable
  // values.
  const Color4F start(clamp01(startColor_.r + startColorVar_.r * rand11()),
                      clamp01(startColor_.g + startColorVar_.g * rand11()),
                      clamp01(startColor_.b + startColorVar_.b * rand11()),
                      clamp01(startColor_.a + startColorVar_.a * rand11()));
  const Color4F end(clamp01(endColor_.r + endColorVar_.r * rand11()), clamp01(endColor_.g + endColorVar_.g * rand11()),
                    clamp01(endColor_.b + endColorVar_.b * rand11()), clamp01(endColor_.a + endColorVar_.a * rand11()));
  p.color = start;
  p.deltaColor = Color4F(perSecond(end.r - start.r, life), perSecond(end.g - start.g, life),
                         perSecond(end.b - start.b, life), perSecond(end.a - start.a, life));

  p.size = std::max(0.f, startSize_ + startSizeVar_ * rand11());
  // The marker -1 keeps the birth size for life; the end size's variance is then ignored.
  if (endSize_ == START_SIZE_EQUAL_TO_END_SIZE) {
    p.deltaSize = 0.f;
  } else {
    const float endSize = std::max(0.f, endSize_ + endSizeVar_ * rand11());
    // Growing from 10 to 30 over 2 seconds gives 10 a second.
    p.deltaSize = perSecond(endSize - p.size, life);
  }

  const float startSpin = startSpin_ + startSpinVar_ * rand11();
  const float endSpin = endSpin_ + endSpinVar_ * rand11();
  p.rotation = startSpin;
  p.deltaRotation = perSecond(endSpin - startSpin, life);

  p.startPos = referencePoint();

  // Used in both modes: as the heading in gravity mode, as the starting angle on the orbit in
  // radius mode.
  const float direction = degToRad(angle_ + angleVar_ * rand11());
  if (emitterMode_ == Mode::GRAVITY) {
    const float speed = speed_ + speedVar_ * rand11();
    p.dir = Vec2(std::cos(direction), std::sin(direction)) * speed;
    p.radialAccel = radialAccel_ + radialAccelVar_ * rand11();
    p.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * rand11();
    // Replaces the start spin drawn above; deltaRotation still turns the particle from there.
    if (rotationIsDir_) p.rotation = -radToDeg(p.dir.getAngle());
  } else {
    p.radius = startRadius_ + startRadiusVar_ * rand11();
    p.angle = direction;
    if (endRadius_ == START_RADIUS_EQUAL_TO_END_RADIUS) {
      p.deltaRadius = 0.f;
    } else {
      const float endRadius = endRadius_ + endRadiusVar_ * rand11();
      p.deltaRadius = perSecond(endRadius - p.radius, life);
    }
    p.degreesPerSecond = degToRad(rotatePerSecond_ + rotatePerSecondVar_ * rand11());
  }
}

void ParticleSystem::update(float dt) {
  if (isActive_ && emissionRate_ != 0.f) {
    // Time is saved up only while there is room, so a full emitter does not build a backlog that
    // bursts out later.
    if (particleCount_ < totalParticles_) emitCounter_ += dt;
    const int room = totalParticles_ - particleCount_;
    // Double and a cap before the conversion: an endless rate asks for more than an int holds.
    const double wanted = static_cast<double>(emitCounter_) * static_cast<double>(emissionRate_);
    int born = 0;
    // An endless rate times a counter of 0 is NaN; both tests then fail and nothing is born.
    if (wanted >= static_cast<double>(room)) born = room;
    else if (wanted > 0.0) born = static_cast<int>(wanted);
    for (int i = 0; i < born; ++i) addParticle();
    // Takes back only the time used. At 50 a second, 0.05 seconds asks for 2.5 births: 2 happen
    // and 0.01 seconds carry over.
    if (born > 0) emitCounter_ -= static_cast<float>(born) / emissionRate_;
    elapsed_ += dt;
    // Tested after the births, so the tick that passes the duration still emits.
    if (duration_ != DURATION_INFINITY && duration_ < elapsed_) stopSystem();
  }

  // Taken once, as it is the same for the whole tick. If the emitter moved from (100, 0) to (130,
  // 0), a particle born before the move is drawn 30 further left in its space, which cancels the
  // move.
  const Vec2 reference = referencePoint();
  const bool grouped = positionType_ == PositionType::GROUPED;
  int index = 0;
  // The index advances only past a survivor. After a death the same slot holds another particle,
  // which still needs its tick.
  while (index < particleCount_) {
    Particle& p = particles_[static_cast<size_t>(index)];
    p.timeToLive -= dt;
    if (p.timeToLive > 0.f) {
      if (emitterMode_ == Mode::GRAVITY) {
        // A particle exactly at the origin has no outward direction, so it feels gravity alone.
        Vec2 radial = p.pos.isZero() ? Vec2::ZERO : p.pos.getNormalized();
        // The outward direction turned by 90 degrees: (1, 0) gives (0, 1).
        const Vec2 tangential(-radial.y, radial.x);
        const Vec2 acceleration = radial * p.radialAccel + tangential * p.tangentialAccel + gravity_;
        p.dir += acceleration * dt;
        // Uses the velocity just updated. The flip scales only this step, so p.dir itself keeps
        // its sign.
        p.pos += p.dir * (dt * static_cast<float>(yCoordFlipped_));
      } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        // Rebuilt from angle and radius each tick, so the birth position and its variance have no
        // effect in this mode.
        p.pos = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        if (yCoordFlipped_ == 1) p.pos.y = -p.pos.y;
      }
      p.color.r += p.deltaColor.r * dt;
      p.color.g += p.deltaColor.g * dt;
      p.color.b += p.deltaColor.b * dt;
      p.color.a += p.deltaColor.a * dt;
      p.size = std::max(0.f, p.size + p.deltaSize * dt);
      p.rotation += p.deltaRotation * dt;
      // The correction stays in the emitter's own space on purpose: effects were tuned on it.
      p.drawPos = grouped ? p.pos : p.pos - (reference - p.startPos);
      updateParticleQuad(index, p, p.drawPos);
      ++index;
    } else {
      // Filling the gap with the last live particle keeps the live ones contiguous without
      // shifting the rest, at the cost of their order.
      if (index != particleCount_ - 1) particles_[static_cast<size_t>(index)] = particles_[static_cast<size_t>(particleCount_ - 1)];
      --particleCount_;
      // Reached only through a death, so an emitter that has not yet had a particle is not
      // removed.
      if (particleCount_ == 0 && isAutoRemoveOnFinish_) {
        unscheduleUpdate();
        // Kept alive until the frame ends: this tick is still running on it.
        retain();
        removeFromParentAndCleanup(true);
        // Balances the retain above, but later, so the object outlives this call even if the
        // parent held the last reference.
        autorelease();
        // Leaves without postStep, since the emitter has just been removed and cleaned up.
        return;
      }
    }
  }
  // Also runs when no particle is left, so the drawing can follow the count down to 0.
  postStep();
}

}  // namespace engine
