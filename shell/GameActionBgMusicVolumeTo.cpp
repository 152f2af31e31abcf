/*
 * Fades the background music as an engine action: the start samples the current volume, and each
 * update sets a point on the straight line from there to the target.
 */
#include "shell/GameActionBgMusicVolumeTo.h"

#include "engine/base/Ref.h"
#include "platform/VoUtils.h"

GameActionBgMusicVolumeTo* GameActionBgMusicVolumeTo::create(float duration, float targetVolume) {
  return engine::createAutoreleasedWith<GameActionBgMusicVolumeTo>(
      [&](GameActionBgMusicVolumeTo* action) { return action->initWithDuration(duration, targetVolume); });
}

bool GameActionBgMusicVolumeTo::initWithDuration(float duration, float targetVolume) {
  if (!ActionInterval::initWithDuration(duration)) return false;
  this->targetVolume = targetVolume;
  return true;
}

GameActionBgMusicVolumeTo::~GameActionBgMusicVolumeTo() = default;

GameActionBgMusicVolumeTo* GameActionBgMusicVolumeTo::clone() const {
  return create(getDuration(), targetVolume);
}

GameActionBgMusicVolumeTo* GameActionBgMusicVolumeTo::reverse() const { return clone(); }

void GameActionBgMusicVolumeTo::startWithTarget(engine::Node* target) {
  ActionInterval::startWithTarget(target);
  // Read at the start, so a fade late in a sequence leaves from the volume of that moment.
  if (target) startVolume = VoUtils::getBackgroundMusicVolume();
}

void GameActionBgMusicVolumeTo::update(float t) {
  // From 1.0 towards 0.2, t = 0.25 sets 0.8.
  VoUtils::setBackgroundMusicVolume(startVolume + (targetVolume - startVolume) * t);
}
