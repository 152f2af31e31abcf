/*
 * Keeps a registry of sound effects, plays them and one looping music through AudioEngine, and
 * remembers the mute settings and running volume fades. An effect is registered first, then found
 * by key or position; its play gives an id on which later stop, pause and fade calls work. The
 * music shares the engine with the effects, so its id is kept apart and passed as the exception
 * when effects are handled in bulk. Mute changes volumes without stopping anything. Fades advance
 * through scheduler entries, looked up by key on each step.
 */
#include "platform/VoSound.h"

#include <algorithm>
#include <cstdarg>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "platform/VoUtils.h"
#include "platform/VoUtilsTimer.h"

using engine::AudioEngine;
using engine::AudioState;

namespace {

constexpr const char* kTag = "VoUtils";
// These two names are where the player's choices are stored, so renaming one makes the game forget
// a saved mute.
constexpr const char* kEffectMuteKey = "isEffectMute";
constexpr const char* kMusicMuteKey = "isBGMusicMute";
constexpr const char* kAudioUpdateKey = "_audioEngineUpdate";

// Counts up and is not reset, so each fade gets its own key: the first is "_effectTimer1", the
// next "_effectTimer2".
int g_fadeCounter = 0;

engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }

// The audio engine settles finished plays (ids ending, finish callbacks) once per frame. The entry
// is checked on every play because a director reset drops it with everything else.
// It stays on the timer it was first put on, so a later start's new timer adds no second one.
void ensureAudioUpdate() {
  static VoUtilsTimer* updateTimer = nullptr;
  if (updateTimer && scheduler()->isScheduled(kAudioUpdateKey, updateTimer)) return;
  updateTimer = VoUtilsTimer::shared();
  scheduler()->schedule([](float) { AudioEngine::update(); }, updateTimer, 0.f,
                        engine::Scheduler::REPEAT_FOREVER, 0.f, false, kAudioUpdateKey);
}

// The setting is read from storage only while the cache is -1. A missing setting counts as 0,
// sound on, and so does any stored number other than 1.
int readMuteCache(int& cache, const char* key) {
  if (cache == -1) cache = engine::UserDefault::getInstance()->getIntegerForKey(key, 0) == 1 ? 1 : 0;
  return cache;
}

// Writes the mute setting at once; false when it already held that value.
bool writeMute(int& cache, const char* key, bool mute) {
  int value = mute ? 1 : 0;
  // An unread cache of -1 differs from both 0 and 1, so the first change of a run is written and
  // applied even if storage already holds the same value.
  if (cache == value) return false;
  cache = value;
  auto* settings = engine::UserDefault::getInstance();
  settings->setIntegerForKey(key, value);
  settings->flush();
  return true;
}

// Without music the stored id is itself INVALID_ID, so the first test keeps an invalid id from
// passing as the music.
bool isMusicId(int id) { return id != AudioEngine::INVALID_ID && id == VoSound::s_bgMusicEffectId; }

// A fade sounds the music as music, so the global effect volume never scales it, and a muted music
// stays silent whatever the fade asks.
void setFadeVolume(int id, float volume) {
  if (isMusicId(id)) {
    AudioEngine::setVolume(id, VoUtils::getIsBGMusicMute() ? 0.f : volume, true);
  } else {
    AudioEngine::setVolume(id, volume, false);
  }
}

// One fade's settings and progress, shared between the registry and the step that is running.
struct Fade {
  // Negative means not read yet. The first step reads it, after the delay, so the fade starts from
  // the volume the sound has then and not at the time of the request.
  float startVolume = -1.f;
  float elapsed = 0.f;
  int id = AudioEngine::INVALID_ID;
  float duration = 0.f;
  float target = 0.f;
  bool stopAtEnd = false;
  std::function<void()> callback;
  std::string key;
};

// A running fade and the timer it runs on: kept, so that it can be broken even after start put
// a new shared timer.
struct RunningFade {
  // The scheduler finds an entry by timer and key together, so unscheduling needs the very timer
  // the fade was put on.
  VoUtilsTimer* timer = nullptr;
  std::shared_ptr<Fade> fade;
};

// The one owner of the running fades, by key. Made once and never destroyed: the sound
// controller, a static itself, breaks its fades when it dies, and which of two statics dies first
// is not for either to know.
std::map<std::string, RunningFade>& runningFades() {
  static auto* fades = new std::map<std::string, RunningFade>();
  return *fades;
}

// The key by value: breaking the fade at its end drops the scheduler entry holding the caller's.
void stepFade(const std::string key, float dt) {
  auto running = runningFades().find(key);
  // A fade that was already broken has no entry here, and its step then changes nothing.
  if (running == runningFades().end()) return;
  // Breaking the fade below drops the registry's hold: keep what the end needs.
  const std::shared_ptr<Fade> fade = running->second.fade;
  // The first step only takes the start volume and leaves its dt out of the elapsed time. With a
  // duration of 0 the fade still ends in this same step.
  if (fade->startVolume < 0.f) {
    fade->startVolume = AudioEngine::getVolume(fade->id);
  } else {
    fade->elapsed += dt;
  }
  if (fade->elapsed < fade->duration) {
    // Linear: from volume 1 to 0 over 2 seconds, 0.5 seconds elapsed give a progress of 0.25 and a
    // volume of 0.75.
    float progress = fade->elapsed / fade->duration;
    setFadeVolume(fade->id, fade->startVolume + progress * (fade->target - fade->startVolume));
    return;
  }
  // The target is set exactly, since the last step usually lands past the duration.
  setFadeVolume(fade->id, fade->target);
  if (isMusicId(fade->id)) {
    // The faded level becomes the stored music volume, so a later unmute or resumeGameSound
    // returns to it and not to the level before the fade.
    VoUtils::s_bgMusicVolume = fade->target;
    // Going through stopBackgroundMusic also resets the id, file name and playing flag, which a
    // plain stop of the id would leave behind.
    if (fade->stopAtEnd) VoUtils::stopBackgroundMusic();
  } else if (fade->stopAtEnd) {
    AudioEngine::stop(fade->id);
  }
  // The fade is removed before the callback runs, so the callback comes once and may start another
  // fade or play freely.
  VoUtils::breakEffectVolumeFade(key);
  if (fade->callback) fade->callback();
}

// The list is taken by value, so adding the music's id does not change the caller's list.
void stopAllExceptWithMusic(std::vector<int> ids) {
  ids.push_back(VoUtils::s_bgMusicEffectId);
  AudioEngine::stopAllExcept(ids);
}

}  // namespace

std::vector<std::string> VoSound::s_effectKeyVector;
std::vector<std::string> VoSound::s_effectVector;
int VoSound::s_effectMute = -1;
int VoSound::s_bgMusicMute = -1;
int VoSound::s_bgMusicEffectId = AudioEngine::INVALID_ID;
std::string VoSound::s_currentBGMusic;
float VoSound::s_bgMusicVolume = 1.f;
bool VoSound::s_bgMusicIsPlaying = false;
bool VoSound::s_volume0Mute = true;

// --- registry ---

void VoSound::addEffect(const std::string& key, const std::string& file) {
  // The check comes before either push, so a missing file leaves no entry. Both vectors grow
  // together, as a key and its file are matched by position alone. A key added twice gets two
  // entries, and lookups by key find the first.
  if (!engine::FileUtils::getInstance()->isFileExist(file)) {
    engine::logPrint(engine::LogPriority::DEBUG, kTag,
                     "WARNING addEffect: Not found sound file: %s", file.c_str());
    return;
  }
  s_effectKeyVector.push_back(key);
  s_effectVector.push_back(file);
  AudioEngine::preload(file);
}

void VoSound::addEffect(const std::string& file) { addEffect(getEffectKeyByFileName(file), file); }

// The comparison is by key, not by path: after "a/click.mp3", a call with "b/click.ogg" adds
// nothing, because both give "click". A file that was missing was not registered, so it is looked
// for again on the next call.
void VoSound::addEffectOnce(const std::string& file) {
  if (getEffectIndexByKey(getEffectKeyByFileName(file)) < 0) addEffect(file);
}

void VoSound::keepEffectDecoded(const std::string& file) { AudioEngine::keepDecoded(file); }

// "sounds/click.mp3" has its slash at 6 and its dot at 12, so the key is the 5 characters from 7,
// "click".
std::string VoSound::getEffectKeyByFileName(const std::string& file) {
  size_t slash = file.rfind('/');
  size_t start = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = file.rfind('.');
  // A dot before the start belongs to a folder name, as in "v1.2/click", and is not taken for an
  // extension.
  if (dot == std::string::npos || dot < start) return file.substr(start);
  return file.substr(start, dot - start);
}

int VoSound::getEffectIndexByKey(const std::string& key) {
  auto it = std::find(s_effectKeyVector.begin(), s_effectKeyVector.end(), key);
  return it == s_effectKeyVector.end() ? -1 : static_cast<int>(it - s_effectKeyVector.begin());
}

// An unknown key gives an empty string.
std::string VoSound::getEffectFileNameByKey(const std::string& key) {
  int index = getEffectIndexByKey(key);
  return index < 0 ? std::string() : s_effectVector[static_cast<size_t>(index)];
}

void VoSound::releaseEffect(const std::string& file) { AudioEngine::uncache(file); }

void VoSound::releaseEffectByKey(const std::string& key) {
  int index = getEffectIndexByKey(key);
  if (index >= 0) releaseEffect(s_effectVector[static_cast<size_t>(index)]);
}

// Removal moves the later entries down, so positions obtained before this call may no longer fit;
// keys stay usable.
void VoSound::clearAllEffectExcept(const std::vector<std::string>& files) {
  size_t i = 0;
  while (i < s_effectVector.size()) {
    if (std::find(files.begin(), files.end(), s_effectVector[i]) != files.end()) {
      ++i;
      continue;
    }
    AudioEngine::uncache(s_effectVector[i]);
    // The index stays where it is after an erase, because the next entry has moved into this
    // place. The same position is erased from both vectors to keep them matched.
    s_effectVector.erase(s_effectVector.begin() + static_cast<std::ptrdiff_t>(i));
    s_effectKeyVector.erase(s_effectKeyVector.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// The list must end with a null pointer, or the loop reads past the arguments. A null first
// argument gives an empty list, which clears everything.
void VoSound::clearAllEffectExcept(const char* file, ...) {
  std::vector<std::string> files;
  va_list rest;
  va_start(rest, file);
  for (const char* next = file; next; next = va_arg(rest, const char*)) files.push_back(next);
  va_end(rest);
  clearAllEffectExcept(files);
}

void VoSound::clearEffect() { clearAllEffectExcept(std::vector<std::string>()); }

void VoSound::clearAllEffect() { clearEffect(); }

// --- effects ---

int VoSound::playEffect(const std::string& key, bool loop, float volume) {
  return playEffectByIndex(getEffectIndexByKey(key), loop, volume);
}

int VoSound::playEffectForce(const std::string& key, bool loop, float volume) {
  return playEffectForceByIndex(getEffectIndexByKey(key), loop, volume);
}

// A muted effect is still played and gets a real id. The global effect volume is set to 0 here
// because a mute read from storage has not been applied to the engine by any setter in this run.
int VoSound::playEffectByIndex(int index, bool loop, float volume) {
  if (getIsEffectMute()) AudioEngine::setEffectsVolume(0.f);
  return playEffectForceByIndex(index, loop, volume);
}

int VoSound::playEffectForceByIndex(int index, bool loop, float volume) {
  // An unknown key arrives here as -1 and plays nothing.
  if (index < 0 || index >= static_cast<int>(s_effectVector.size())) return -1;
  ensureAudioUpdate();
  return AudioEngine::playEffect(s_effectVector[static_cast<size_t>(index)], loop, volume);
}

void VoSound::stopEffect(int id) { AudioEngine::stop(id); }

void VoSound::pauseEffect(int id) { AudioEngine::pause(id); }

void VoSound::resumeEffect(int id) { AudioEngine::resume(id); }

void VoSound::stopAllEffect() { AudioEngine::stopAllExcept(s_bgMusicEffectId); }

void VoSound::pauseAllEffect() { AudioEngine::pauseAllExcept(s_bgMusicEffectId); }

void VoSound::resumeAllEffect() { AudioEngine::resumeAllExcept(s_bgMusicEffectId); }

void VoSound::stopAllEffectExcept(const std::vector<int>& ids) { stopAllExceptWithMusic(ids); }

// The 0 ends the list, so an id of 0 can only stand first; the vector form has no such limit. The
// ids must be passed as int.
void VoSound::stopAllEffectExcept(int id, ...) {
  std::vector<int> ids{id};
  va_list rest;
  va_start(rest, id);
  for (int next = va_arg(rest, int); next != 0; next = va_arg(rest, int)) ids.push_back(next);
  va_end(rest);
  stopAllExceptWithMusic(ids);
}

// A sound that is still being prepared counts as playing, so the answer is already true right
// after a play that has not begun to sound.
bool VoSound::isEffectPlaying(int id) {
  AudioState state = AudioEngine::getState(id);
  return state == AudioState::INITIALIZING || state == AudioState::PLAYING;
}

bool VoSound::isEffectPaused(int id) { return AudioEngine::getState(id) == AudioState::PAUSED; }

bool VoSound::isEffectPlayingOrPaused(int id) {
  return AudioEngine::getState(id) != AudioState::ERROR;
}

void VoSound::pauseSound3x() { AudioEngine::pauseAll(); }

void VoSound::resumeSound() { AudioEngine::resumeAll(); }

// --- music ---

int VoSound::playBackgroundMusic(const std::string& file, float volume) {
  // The same file is kept only while its id is alive. The given volume is then ignored, and a
  // paused music stays paused. If the id has ended, the file is started again.
  if (file == s_currentBGMusic && s_bgMusicEffectId != AudioEngine::INVALID_ID &&
      AudioEngine::getState(s_bgMusicEffectId) != AudioState::ERROR) {
    return s_bgMusicEffectId;
  }
  s_currentBGMusic = file;
  s_bgMusicIsPlaying = true;
  // The wanted volume is stored even while muted, when the music starts at 0, so that unmuting can
  // bring it up to this level.
  s_bgMusicVolume = volume;
  if (s_bgMusicEffectId != AudioEngine::INVALID_ID) AudioEngine::stop(s_bgMusicEffectId);
  ensureAudioUpdate();
  s_bgMusicEffectId = AudioEngine::playMusic(file, true, getIsBGMusicMute() ? 0.f : volume);
  return s_bgMusicEffectId;
}

void VoSound::stopBackgroundMusic() {
  if (s_bgMusicEffectId != AudioEngine::INVALID_ID) AudioEngine::stop(s_bgMusicEffectId);
  s_bgMusicEffectId = AudioEngine::INVALID_ID;
  s_bgMusicIsPlaying = false;
  // With the name and id cleared, a later request for the same file starts it from new.
  s_currentBGMusic.clear();
}

void VoSound::pauseBackgroundMusic() {
  if (s_bgMusicEffectId != AudioEngine::INVALID_ID) AudioEngine::pause(s_bgMusicEffectId);
}

void VoSound::resumeBackgroundMusic() {
  if (s_bgMusicEffectId != AudioEngine::INVALID_ID) AudioEngine::resume(s_bgMusicEffectId);
}

void VoSound::setBackgroundMusicVolume(float volume) {
  s_bgMusicVolume = volume;
  if (!getIsBGMusicMute() && s_bgMusicEffectId != AudioEngine::INVALID_ID) {
    AudioEngine::setVolume(s_bgMusicEffectId, volume, true);
  }
}

float VoSound::getBackgroundMusicVolume() { return s_bgMusicVolume; }

int VoSound::getBackgroundMusicId() { return s_bgMusicEffectId; }

// --- mute and the whole game's sound ---

bool VoSound::getIsEffectMute() { return readMuteCache(s_effectMute, kEffectMuteKey) == 1; }

bool VoSound::getIsBGMusicMute() { return readMuteCache(s_bgMusicMute, kMusicMuteKey) == 1; }

void VoSound::setIsEffectMute(bool mute) {
  if (!writeMute(s_effectMute, kEffectMuteKey, mute)) return;
  // The music's id is passed as the exception, since it has a mute setting of its own.
  AudioEngine::setEffectsVolumeAndApply(mute ? 0.f : 1.f, s_bgMusicEffectId);
}

// The music keeps running at volume 0 while muted, so unmuting continues it where it has got to.
void VoSound::setIsBGMusicMute(bool mute) {
  if (!writeMute(s_bgMusicMute, kMusicMuteKey, mute)) return;
  if (s_bgMusicIsPlaying && s_bgMusicEffectId != AudioEngine::INVALID_ID) {
    AudioEngine::setVolume(s_bgMusicEffectId, mute ? 0.f : s_bgMusicVolume, true);
  }
}

void VoSound::setVolume0ToMute(bool flag) { s_volume0Mute = flag; }

// No id is excepted here, so the music falls silent too. Neither the mute settings nor the stored
// music volume change, and resumeGameSound restores the sound from them.
void VoSound::pauseGameSound() { AudioEngine::setEffectsVolumeAndApply(0.f, AudioEngine::INVALID_ID); }

void VoSound::resumeGameSound() {
  if (!getIsBGMusicMute()) AudioEngine::setVolume(s_bgMusicEffectId, s_bgMusicVolume, true);
  // Muted effects are left at volume 0, so coming back does not undo the player's choice.
  if (!getIsEffectMute()) AudioEngine::setEffectsVolumeAndApply(1.f, s_bgMusicEffectId);
}

// --- fades ---

std::string VoSound::setEffectVolumeFadeTo(int id, float duration, float volume, float delay,
                                           bool stopAtEnd, const std::function<void()>& callback) {
  ++g_fadeCounter;
  auto fade = std::make_shared<Fade>();
  fade->id = id;
  fade->duration = duration;
  fade->target = volume;
  fade->stopAtEnd = stopAtEnd;
  fade->callback = callback;
  fade->key = "_effectTimer" + std::to_string(g_fadeCounter);
  VoUtilsTimer* timer = VoUtilsTimer::shared();
  // The entry must exist before a step runs, because stepFade does nothing for a key it can't
  // find. An earlier fade on the same id is not ended by this; both would go on setting its
  // volume.
  runningFades()[fade->key] = RunningFade{timer, fade};
  const std::string key = fade->key;
  // The function holds only the key, so the registry alone decides how long the fade lives.
  // Interval 0 steps it each frame once the delay has passed.
  scheduler()->schedule([key](float dt) { stepFade(key, dt); }, timer, 0.f,
                        engine::Scheduler::REPEAT_FOREVER, delay, false, key);
  return key;
}

std::string VoSound::stopEffectFadeOut(int id, float duration, float delay,
                                       const std::function<void()>& callback) {
  return setEffectVolumeFadeTo(id, duration, 0.f, delay, true, callback);
}

void VoSound::breakEffectVolumeFade(const std::string& key) {
  std::map<std::string, RunningFade>& fades = runningFades();
  auto it = fades.find(key);
  // The timer is read before the entry is erased. For an unknown or finished key the shared timer
  // stands in, and there is normally nothing to unschedule.
  VoUtilsTimer* timer = it != fades.end() ? it->second.timer : VoUtilsTimer::shared();
  // The key first: the entry's function may be the caller, and this copy outlives it.
  const std::string kept = key;
  if (it != fades.end()) fades.erase(it);
  scheduler()->unschedule(kept, timer);
}
