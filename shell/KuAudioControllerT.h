#pragma once

#include <algorithm>
#include <cstdarg>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Text.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "platform/VoUtils.h"
#include "shell/ConParam.h"
#include "tables/ConfigDataTemplate.h"
#include "tables/SoundTemplate.h"

// Plays the game's sounds by sound key, as the sound table of row type T describes them:
// registers a key's files on its first use, chooses one of several files, starts sounds at once
// or after a delay, stops time-limited sounds on a 0.1 s tick and refuses a key while one of its
// blockers sounds. The scene switch walks `playRecords` and then clears everything.
template <typename T>
class KuAudioControllerT : public engine::Ref {
 public:
  std::map<std::string, std::unique_ptr<ConParam>> playRecords;
  std::map<std::string, int> fileUseCounts;
  std::map<std::string, int> choiceIndex;
  bool tickScheduled = false;
  // Told of every key asked to play, refused or not; the scene tests read the sounds so.
  std::function<void(const std::string& key)> playObserver;

  KuAudioControllerT() = default;
  KuAudioControllerT(const KuAudioControllerT&) = delete;
  KuAudioControllerT& operator=(const KuAudioControllerT&) = delete;

  ~KuAudioControllerT() override {
    if (tickScheduled) engine::Director::getInstance()->getScheduler()->unschedule(kTickKey, this);
    // A fade's end reads this controller's records: its fades end with it.
    breakFades();
  }

  // Ends every fade this controller started where it is, without their ends: the game's
  // shut-down does it while everything a fade's end may reach still lives.
  void breakFades() {
    const std::vector<std::string> fades = std::move(fades_);
    fades_.clear();
    for (const std::string& fade : fades) VoUtils::breakEffectVolumeFade(fade);
  }

  // Marks every play record finished and not paused: no delayed sound starts and no time limit
  // stops a sound after this. The scene switch and the story's leaving do it.
  void finishAllRecords() {
    for (auto& [key, record] : playRecords) {
      record->paused = false;
      record->state = ConParam::kFinished;
    }
  }

  // Plays the key with the row's settings; the audio id, or -1 for an unknown or blocked key.
  int play(const std::string& key) {
    T* row = findRow(key);
    if (!row) {
      if (playObserver) playObserver(key);
      return -1;
    }
    return play(key, row->timeLimit, row->delay, row->loop, row, row->volume);
  }

  // Plays the key with the given settings and the row's files, mode and blockers (the row of
  // `key` when `record` is null); the started id, the previous id while a start is delayed, or
  // -1 when the key is unknown or blocked.
  int play(const std::string& key, float timeLimit, float delay, bool loop, T* record, float volume) {
    if (playObserver) playObserver(key);
    if (!tickScheduled) {
      VoUtils::randomize();
      engine::Director::getInstance()->getScheduler()->schedule(
          [this](float dt) { tick(dt); }, this, kTickInterval, engine::Scheduler::REPEAT_FOREVER,
          0.f, false, kTickKey);
      tickScheduled = true;
    }
    if (!record) {
      record = findRow(key);
      if (!record) return -1;
    }
    if (isBlocked(*record)) return -1;

    preloadOne(key);
    const std::string path = getSoundFilePath(key, record);
    ConParam* r = getFreeConParam(key);
    r->state = delay > 0.f       ? ConParam::kWaitingForDelay
               : timeLimit > 0.f ? ConParam::kTimeLimited
                                 : ConParam::kNew;
    r->effectKey = effectKeyOf(path);
    r->paused = false;
    r->loop = loop;
    r->timeLeft = timeLimit;
    r->delayLeft = delay;
    r->volume = volume;
    if (r->state == ConParam::kWaitingForDelay) return r->audioId;
    startSound(*r);
    if (r->state == ConParam::kNew) r->state = ConParam::kFinished;
    return r->audioId;
  }

  // Whether the key's last sound is sounding (a running time limit counts unless paused).
  bool isPlaying(const std::string& key) const {
    auto it = playRecords.find(key);
    if (it == playRecords.end()) return false;
    const ConParam& r = *it->second;
    if (r.state == ConParam::kTimeLimited) return !r.paused;
    return VoUtils::isEffectPlaying(r.audioId);
  }

  // Silences the key's last sound and finishes its record, so that no time limit or delay of it
  // acts later; nothing for a key never played.
  void stop(const std::string& key) {
    auto it = playRecords.find(key);
    if (it == playRecords.end()) return;
    ConParam& r = *it->second;
    r.paused = false;
    r.state = ConParam::kFinished;
    VoUtils::stopEffect(r.audioId);
  }

  // Pauses the key's sound and keeps the tick off it until the key is played again.
  void pause(const std::string& key) {
    auto it = playRecords.find(key);
    if (it == playRecords.end()) return;
    ConParam& r = *it->second;
    r.paused = true;
    if (r.state == ConParam::kTimeLimited || r.state == ConParam::kFinished) VoUtils::pauseEffect(r.audioId);
  }

  // Fades the key's current sound; at the end stops it when asked, then calls `onDone`.
  void setVolumeFadeTo(const std::string& key, float duration, float targetVolume, float delay,
                       bool stopAtEnd, std::function<void()> onDone) {
    auto it = playRecords.find(key);
    const int audioId = it == playRecords.end() ? -1 : it->second->audioId;
    auto fade = std::make_shared<std::string>();
    *fade = VoUtils::setEffectVolumeFadeTo(
        audioId, duration, targetVolume, delay, stopAtEnd, [this, key, stopAtEnd, onDone, fade]() {
          fades_.erase(std::remove(fades_.begin(), fades_.end(), *fade), fades_.end());
          if (stopAtEnd) {
            auto found = playRecords.find(key);
            if (found != playRecords.end()) {
              found->second->paused = false;
              found->second->state = ConParam::kFinished;
              VoUtils::stopEffect(found->second->audioId);
            }
          }
          if (onDone) onDone();
        });
    fades_.push_back(*fade);
  }

  // Registers the files of every key that the group name (or whole key) selects.
  void preload(const std::string& prefix) {
    // Lis hands out a shared list that the next call refills: take the keys first.
    std::vector<std::string> keys;
    for (T* row : ConfigDataTemplate<T>::Lis(prefix)) keys.push_back(row->key);
    for (const std::string& key : keys) preloadOne(key);
  }

  // Decodes the key's files into the audio engine without registering them, so that a later
  // preloadOne of the key finds them decoded; a missing key or file does nothing here (the
  // preload says so). For the start-up, before anything is registered or played.
  void decodeAhead(const std::string& key) const {
    const T* row = findRow(key);
    // Without a sound device the preload says so, once for each file.
    if (!row || !engine::AudioEngine::open()) return;
    std::vector<std::string> paths;
    split(row->files, ':', paths);
    for (const std::string& path : paths) {
      if (engine::FileUtils::getInstance()->isFileExist(path)) engine::AudioEngine::preload(path);
    }
  }

  // Registers the key's files with the sound registry unless the key was used since the last
  // clearing.
  void preloadOne(const std::string& key) {
    if (playRecords.count(key)) return;
    T* row = findRow(key);
    if (!row) {
      engine::logPrint(engine::LogPriority::WARN, kLogTag, "preloadOne: no sound key %s",
                       key.c_str());
      return;
    }
    getFreeConParam(key);
    std::vector<std::string> paths;
    split(row->files, ':', paths);
    for (const std::string& path : paths) {
      auto [it, added] = fileUseCounts.try_emplace(path, 0);
      if (added) VoUtils::addEffect(path);
      ++it->second;
    }
  }

  // Plays one of the key's files as the looping music; -1 takes the row's volume.
  void playBackgroundMusic(const std::string& key, float volume) {
    T* row = findRow(key);
    if (!row) return;
    const std::string path = getSoundFilePath(key, row);
    VoUtils::playBackgroundMusic(path, volume == -1.f ? row->volume : volume);
  }

  // Forgets every play record, file count and choice but the kept keys' records, and releases
  // every registered sound file but the kept keys' files.
  void clearAllExcept(const std::vector<std::string>& keys) {
    std::vector<std::string> keptFiles;
    for (const std::string& key : keys) {
      if (!hasSoundKey(key)) continue;
      if (T* row = ConfigDataTemplate<T>::Find(key)) split(row->files, ':', keptFiles);
    }
    for (auto it = playRecords.begin(); it != playRecords.end();) {
      if (std::find(keys.begin(), keys.end(), it->first) == keys.end()) {
        it = playRecords.erase(it);
      } else {
        ++it;
      }
    }
    VoUtils::clearAllEffectExcept(keptFiles);
    fileUseCounts.clear();
    choiceIndex.clear();
  }

  // The same with the kept keys as arguments, ended by a null pointer (a null first: none).
  void clearAllExcept(const char* first, ...) {
    std::vector<std::string> keys;
    va_list rest;
    va_start(rest, first);
    for (const char* next = first; next; next = va_arg(rest, const char*)) keys.push_back(next);
    va_end(rest);
    clearAllExcept(keys);
  }

  // One path of the row's files, chosen by the row's mode (the row of `key` when null).
  std::string getSoundFilePath(const std::string& key, T* record) {
    if (!record) {
      record = findRow(key);
      if (!record) return std::string();
    }
    std::vector<std::string> paths;
    split(record->files, ':', paths);
    const int n = static_cast<int>(paths.size());
    const int i = static_cast<int>(static_cast<unsigned>(engine::Random::rand()) % static_cast<unsigned>(n));
    if (record->mode == "Order") {
      auto [it, added] = choiceIndex.try_emplace(key, 0);
      if (!added && ++it->second >= n) it->second = 0;
      return paths[static_cast<size_t>(it->second)];
    }
    if (record->mode == "NoRepetitionRandom") {
      auto [it, added] = choiceIndex.try_emplace(key, i);
      if (added || n == 1) return paths[static_cast<size_t>(i)];
      std::vector<int> others;
      for (int index = 0; index < n; ++index) {
        if (index != it->second) others.push_back(index);
      }
      const unsigned w = static_cast<unsigned>(engine::Random::rand());
      it->second = others[w % others.size()];
      return paths[static_cast<size_t>(it->second)];
    }
    return paths[static_cast<size_t>(i)];
  }

  // The key's play record, made new when the key has none.
  ConParam* getFreeConParam(const std::string& key) {
    auto& slot = playRecords[key];
    if (!slot) slot = std::make_unique<ConParam>();
    return slot.get();
  }

  // Appends the pieces of `text` between the separators, empty pieces included.
  static void split(const std::string& text, char separator, std::vector<std::string>& out) {
    engine::splitAt(text, separator, out);
  }

  // Starts delayed sounds whose delay has run out and stops sounds whose time has run out.
  void tick(float dt) {
    for (auto& [key, record] : playRecords) {
      ConParam& r = *record;
      if (r.paused) continue;
      if (r.state == ConParam::kWaitingForDelay) {
        r.delayLeft -= dt;
        if (r.delayLeft <= 0.f) {
          startSound(r);
          r.state = r.timeLeft <= 0.f ? ConParam::kFinished : ConParam::kTimeLimited;
        }
      } else if (r.state == ConParam::kTimeLimited) {
        r.timeLeft -= dt;
        if (r.timeLeft < 0.f) {
          VoUtils::stopEffect(r.audioId);
          r.state = ConParam::kFinished;
        }
      }
    }
  }

 private:
  // The keys of the fades still running.
  std::vector<std::string> fades_;

  static constexpr float kTickInterval = 0.1f;
  static constexpr const char* kTickKey = "KuAudioControllerT.tick";
  static constexpr const char* kLogTag = "KuAudioController";

  // Starts the record's sound as the key's newest. Other sounds of the key play on to their end,
  // but a loop has none: once the record follows the new sound, no pause, fade or stop of the
  // key could reach the earlier loop, so it stops here.
  static void startSound(ConParam& r) {
    if (r.audioLoops) VoUtils::stopEffect(r.audioId);
    r.audioId = VoUtils::playEffect(r.effectKey, r.loop, r.volume);
    r.audioLoops = r.loop;
  }

  static T* findRow(const std::string& key) {
    if (!hasSoundKey(key)) return nullptr;
    return ConfigDataTemplate<T>::Find(key);
  }

  // The registry key of a path: after its last '/', up to its last '.'.
  static std::string effectKeyOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < start) return path.substr(start);
    return path.substr(start, dot - start);
  }

  bool isBlocked(const T& row) const {
    if (row.blockers.empty()) return false;
    std::vector<std::string> blockers;
    split(row.blockers, ',', blockers);
    for (const std::string& blocker : blockers) {
      auto it = playRecords.find(blocker);
      if (it == playRecords.end()) continue;
      const ConParam& r = *it->second;
      if (r.state == ConParam::kTimeLimited || VoUtils::isEffectPlayingOrPaused(r.audioId)) return true;
    }
    return false;
  }
};
