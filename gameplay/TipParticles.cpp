/*
 * Shows and hides a particle effect through the sprite that carries it. Creation loads the
 * sprite's image first, then the particles, and leaves the sprite hidden. Both play methods begin
 * with stopTipAni, so a new request replaces a pending one, and the delayed form ends by calling
 * the immediate one, which does the placing.
 */
#include "gameplay/TipParticles.h"

#include <string>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/platform/Log.h"

TipParticles* TipParticles::create(const char* particleFile) {
  const char* file = particleFile ? particleFile : kDefaultParticles;
  return engine::createAutoreleasedWith<TipParticles>(
      [file](TipParticles* hint) { return hint->initWithParticles(file); });
}

bool TipParticles::initWithParticles(const char* particleFile) {
  if (!initWithFile(kPlaceholderFile, true)) {
    engine::logPrint(engine::LogPriority::DEBUG, "VoUtils", "%s: %s", "TipParticles::create",
                     "cannot load the image base/none.png");
    return false;
  }
  particles_ = engine::ParticleSystemQuad::create(particleFile);
  if (!particles_) {
    engine::logPrint(engine::LogPriority::DEBUG, "VoUtils", "%s: %s", "TipParticles::create",
                     (std::string("cannot load the particle file ") + particleFile).c_str());
    return false;
  }
  // Half the sprite's size is its centre in its own coordinates, where children are placed: a size
  // of 40 by 20 puts the particles at (20, 10).
  const engine::Size size = getContentSize();
  particles_->setPosition(engine::Vec2(size.width / 2.f, size.height / 2.f));
  addChild(particles_);
  setVisible(false);
  return true;
}

void TipParticles::onEnter() { engine::Sprite::onEnter(); }

void TipParticles::stopTipAni() {
  setVisible(false);
  stopAllActions();
}

void TipParticles::playTipRapeat(const engine::Vec2& worldPoint) {
  stopTipAni();
  setPositionWorld(worldPoint);
  setVisible(true);
}

void TipParticles::playTipDelay(const engine::Vec2& worldPoint, float delay) {
  using namespace engine;
  stopTipAni();
  runAction(Sequence::create(DelayTime::create(delay),
                             CallFunc::create([this, worldPoint]() { playTipRapeat(worldPoint); })));
}
