#include "engine/audio/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

// Enough for every sound a busy scene starts at once; more are allocated when they are all taken.
constexpr int kInitialChannels = 32;
// A runaway caller (a looping sound started every frame) stops getting channels here instead of
// growing the mixer without end.
constexpr int kMaxChannels = 1024;
constexpr int kMixerFrequency = 44100;
// A short buffer keeps the time between a sound's end and its id ending small.
constexpr int kMixerChunkSize = 1024;

const char* const kTag = "AudioEngine";

struct Play {
  std::string file;      // as the caller named it, for the finish callback
  std::string fullPath;  // the key of the decoded-data cache
  bool isMusic = false;
  int channel = -1;  // -1 for the music
  float volume = 1.0f;
  bool paused = false;
  AudioEngine::FinishCallback onFinish;
};

enum class Device { CLOSED, OPEN, FAILED };

// Everything below is touched by the game thread only, except what Shared guards.
struct State {
  Device device = Device::CLOSED;
  int nextId = 0;
  float effectsVolume = 1.0f;
  std::map<int, Play> plays;  // ordered, so the all-at-once operations run in play order
  std::unordered_map<std::string, Mix_Chunk*> chunks;
  std::unordered_set<std::string> kept;  // full paths whose chunks uncache leaves in place
  Mix_Music* music = nullptr;
  int musicId = AudioEngine::INVALID_ID;
  int channelCount = 0;
};

// The mixer's thread reports ends here. It may only record: SDL_mixer holds its own lock while it
// calls us, so nothing under this mutex may call back into SDL_mixer.
struct Shared {
  std::mutex mutex;
  std::vector<int> channelOwner;  // id sounding on each channel, -1 when free
  int musicOwner = AudioEngine::INVALID_ID;
  std::vector<int> ended;  // ids whose play ran out, settled on the game thread
};

// Never destroyed: the mixer's thread may still report an end while the process exits.
State& state() {
  static State* s = new State;
  return *s;
}

Shared& shared() {
  static Shared* s = new Shared;
  return *s;
}

void onChannelFinished(int channel) {
  Shared& sh = shared();
  std::lock_guard<std::mutex> lock(sh.mutex);
  if (channel >= 0 && channel < static_cast<int>(sh.channelOwner.size()) &&
      sh.channelOwner[static_cast<size_t>(channel)] >= 0) {
    sh.ended.push_back(sh.channelOwner[static_cast<size_t>(channel)]);
  }
}

void onMusicFinished() {
  Shared& sh = shared();
  std::lock_guard<std::mutex> lock(sh.mutex);
  if (sh.musicOwner >= 0) sh.ended.push_back(sh.musicOwner);
}

float clampVolume(float volume) {
  if (!(volume >= 0.0f)) return 0.0f;  // NaN included
  return std::min(volume, 1.0f);
}

int toMixerVolume(float volume) {
  return static_cast<int>(std::lround(clampVolume(volume) * MIX_MAX_VOLUME));
}

std::string resolvePath(const std::string& file) {
  if (file.empty()) return {};
  return FileUtils::getInstance()->fullPathForFilename(file);
}

bool openDevice() {
  State& s = state();
  if (s.device == Device::OPEN) return true;
  if (s.device == Device::FAILED) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    logPrint(LogPriority::WARN, kTag, "WARNING audio is unavailable: %s", SDL_GetError());
    s.device = Device::FAILED;
    return false;
  }
  const int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
  const int got = Mix_Init(wanted);
  if ((got & wanted) != wanted) {
    // WAV always decodes; a missing decoder only fails the files that need it.
    logPrint(LogPriority::WARN, kTag, "WARNING some audio decoders are missing: %s", Mix_GetError());
  }
  if (Mix_OpenAudio(kMixerFrequency, MIX_DEFAULT_FORMAT, 2, kMixerChunkSize) != 0) {
    logPrint(LogPriority::WARN, kTag, "WARNING cannot open the audio device: %s", Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.device = Device::FAILED;
    return false;
  }
  // SDL_mixer marks a paused channel with the tick count of the pause, and a tick count of 0 reads
  // as "not paused": a pause in the first millisecond after SDL started would be lost.
  while (SDL_GetTicks() == 0) SDL_Delay(1);
  s.channelCount = Mix_AllocateChannels(kInitialChannels);
  {
    Shared& sh = shared();
    std::lock_guard<std::mutex> lock(sh.mutex);
    sh.channelOwner.assign(static_cast<size_t>(s.channelCount), -1);
    sh.musicOwner = AudioEngine::INVALID_ID;
    sh.ended.clear();
  }
  Mix_ChannelFinished(onChannelFinished);
  Mix_HookMusicFinished(onMusicFinished);
  s.device = Device::OPEN;
  return true;
}

// Frees what a play held; the play must already be silent (halted or run out).
void releasePlay(int id, const Play& play) {
  State& s = state();
  Shared& sh = shared();
  if (play.isMusic) {
    if (s.musicId == id) {
      if (s.music) Mix_FreeMusic(s.music);
      s.music = nullptr;
      s.musicId = AudioEngine::INVALID_ID;
      std::lock_guard<std::mutex> lock(sh.mutex);
      if (sh.musicOwner == id) sh.musicOwner = AudioEngine::INVALID_ID;
    }
  } else {
    std::lock_guard<std::mutex> lock(sh.mutex);
    auto ch = static_cast<size_t>(play.channel);
    if (ch < sh.channelOwner.size() && sh.channelOwner[ch] == id) sh.channelOwner[ch] = -1;
  }
}

void haltPlay(const Play& play) {
  // Halting calls our finish hooks on this thread; they record the id, which settle() then finds
  // gone and skips.
  if (play.isMusic) {
    Mix_HaltMusic();
  } else {
    Mix_HaltChannel(play.channel);
  }
}

void stopPlay(std::map<int, Play>::iterator it) {
  State& s = state();
  Play play = std::move(it->second);
  const int id = it->first;
  s.plays.erase(it);
  haltPlay(play);
  releasePlay(id, play);
}

void sound(const Play& play, float loudness) {
  if (play.isMusic) {
    Mix_VolumeMusic(toMixerVolume(loudness));
  } else {
    Mix_Volume(play.channel, toMixerVolume(loudness));
  }
}

void settle() {
  State& s = state();
  if (s.device != Device::OPEN) return;
  std::vector<int> ended;
  {
    Shared& sh = shared();
    std::lock_guard<std::mutex> lock(sh.mutex);
    ended.swap(sh.ended);
  }
  if (ended.empty()) return;
  std::vector<std::pair<int, Play>> finished;
  for (int id : ended) {
    auto it = s.plays.find(id);
    if (it == s.plays.end()) continue;  // stopped by the caller meanwhile
    finished.emplace_back(id, std::move(it->second));
    s.plays.erase(it);
    releasePlay(id, finished.back().second);
  }
  // Callbacks run last, with the tables already consistent, so they may play or stop freely.
  for (auto& [id, play] : finished) {
    if (play.onFinish) play.onFinish(id, play.file);
  }
}

Mix_Chunk* loadChunk(const std::string& fullPath) {
  State& s = state();
  auto it = s.chunks.find(fullPath);
  if (it != s.chunks.end()) return it->second;
  // We keep the stream and close it ourselves: SDL_mixer leaks it on some failed decodes of very
  // short files when it is asked to.
  Mix_Chunk* chunk = nullptr;
  if (SDL_RWops* stream = SDL_RWFromFile(fullPath.c_str(), "rb")) {
    chunk = Mix_LoadWAV_RW(stream, 0);
    SDL_RWclose(stream);
  }
  if (!chunk) {
    logPrint(LogPriority::WARN, kTag, "WARNING cannot decode sound file %s: %s", fullPath.c_str(),
             Mix_GetError());
    return nullptr;
  }
  s.chunks.emplace(fullPath, chunk);
  return chunk;
}

int acquireChannel() {
  State& s = state();
  Shared& sh = shared();
  {
    std::lock_guard<std::mutex> lock(sh.mutex);
    for (size_t i = 0; i < sh.channelOwner.size(); ++i) {
      if (sh.channelOwner[i] < 0) return static_cast<int>(i);
    }
  }
  if (s.channelCount >= kMaxChannels) return -1;
  const int first = s.channelCount;
  s.channelCount = Mix_AllocateChannels(std::min(s.channelCount * 2, kMaxChannels));
  std::lock_guard<std::mutex> lock(sh.mutex);
  sh.channelOwner.resize(static_cast<size_t>(s.channelCount), -1);
  return s.channelCount > first ? first : -1;
}

// Looks a play up for the per-id operations; settles first so a finished id reads as unknown.
Play* findPlay(int id) {
  settle();
  State& s = state();
  auto it = s.plays.find(id);
  return it == s.plays.end() ? nullptr : &it->second;
}

bool prepareToPlay(const std::string& file, std::string& fullPath) {
  settle();
  if (!openDevice()) {
    // One cause for every sound of the run: said once where repeats are held back.
    logPrintCause(LogPriority::WARN, kTag, "audio is unavailable", "WARNING cannot play %s: audio is unavailable",
                  file.c_str());
    return false;
  }
  fullPath = resolvePath(file);
  if (fullPath.empty()) {
    logPrint(LogPriority::WARN, kTag, "WARNING not found sound file: %s", file.c_str());
    return false;
  }
  return true;
}

}  // namespace

int AudioEngine::playEffect(const std::string& file, bool loop, float volume) {
  std::string fullPath;
  if (!prepareToPlay(file, fullPath)) return INVALID_ID;
  Mix_Chunk* chunk = loadChunk(fullPath);
  if (!chunk) return INVALID_ID;
  const int channel = acquireChannel();
  if (channel < 0) {
    logPrint(LogPriority::WARN, kTag, "WARNING cannot play %s: all %d channels are busy",
             file.c_str(), kMaxChannels);
    return INVALID_ID;
  }
  State& s = state();
  Shared& sh = shared();
  // A channel free in our table is silent already; halt it anyway before it changes hands, so a
  // late end of its old sound cannot be taken for the end of the new one.
  if (Mix_Playing(channel)) Mix_HaltChannel(channel);
  const int id = s.nextId++;
  {
    // Owned before it starts: a very short sound may end before Mix_PlayChannel returns.
    std::lock_guard<std::mutex> lock(sh.mutex);
    sh.channelOwner[static_cast<size_t>(channel)] = id;
  }
  Play play;
  play.file = file;
  play.fullPath = fullPath;
  play.channel = channel;
  play.volume = clampVolume(volume);
  Mix_Volume(channel, toMixerVolume(play.volume * s.effectsVolume));
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    logPrint(LogPriority::WARN, kTag, "WARNING cannot play %s: %s", file.c_str(), Mix_GetError());
    std::lock_guard<std::mutex> lock(sh.mutex);
    sh.channelOwner[static_cast<size_t>(channel)] = -1;
    return INVALID_ID;
  }
  s.plays.emplace(id, std::move(play));
  return id;
}

int AudioEngine::playMusic(const std::string& file, bool loop, float volume) {
  std::string fullPath;
  if (!prepareToPlay(file, fullPath)) return INVALID_ID;
  Mix_Music* music = Mix_LoadMUS(fullPath.c_str());
  if (!music) {
    logPrint(LogPriority::WARN, kTag, "WARNING cannot decode music file %s: %s", fullPath.c_str(),
             Mix_GetError());
    return INVALID_ID;
  }
  State& s = state();
  Shared& sh = shared();
  // SDL_mixer streams one music at a time; the new one replaces the old id.
  if (s.musicId != INVALID_ID) {
    auto it = s.plays.find(s.musicId);
    if (it != s.plays.end()) stopPlay(it);
  }
  const int id = s.nextId++;
  {
    std::lock_guard<std::mutex> lock(sh.mutex);
    sh.musicOwner = id;
  }
  Play play;
  play.file = file;
  play.fullPath = fullPath;
  play.isMusic = true;
  play.volume = clampVolume(volume);
  Mix_VolumeMusic(toMixerVolume(play.volume));
  if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
    logPrint(LogPriority::WARN, kTag, "WARNING cannot play %s: %s", file.c_str(), Mix_GetError());
    {
      std::lock_guard<std::mutex> lock(sh.mutex);
      sh.musicOwner = INVALID_ID;
    }
    Mix_FreeMusic(music);
    return INVALID_ID;
  }
  // Starting a music may reset the mixer's music volume; ours wins.
  Mix_VolumeMusic(toMixerVolume(play.volume));
  s.music = music;
  s.musicId = id;
  s.plays.emplace(id, std::move(play));
  return id;
}

void AudioEngine::stop(int id) {
  settle();
  State& s = state();
  auto it = s.plays.find(id);
  if (it != s.plays.end()) stopPlay(it);
}

void AudioEngine::pause(int id) {
  Play* play = findPlay(id);
  if (!play || play->paused) return;
  if (play->isMusic) {
    Mix_PauseMusic();
  } else {
    Mix_Pause(play->channel);
  }
  play->paused = true;
}

void AudioEngine::resume(int id) {
  Play* play = findPlay(id);
  if (!play || !play->paused) return;
  if (play->isMusic) {
    Mix_ResumeMusic();
  } else {
    Mix_Resume(play->channel);
  }
  play->paused = false;
}

AudioState AudioEngine::getState(int id) {
  Play* play = findPlay(id);
  if (!play) return AudioState::ERROR;
  return play->paused ? AudioState::PAUSED : AudioState::PLAYING;
}

float AudioEngine::getVolume(int id) {
  Play* play = findPlay(id);
  return play ? play->volume : 0.0f;
}

void AudioEngine::setVolume(int id, float volume) {
  Play* play = findPlay(id);
  if (play) setVolume(id, volume, play->isMusic);
}

void AudioEngine::setVolume(int id, float volume, bool asMusic) {
  Play* play = findPlay(id);
  if (!play) return;
  play->volume = clampVolume(volume);
  sound(*play, asMusic ? play->volume : play->volume * state().effectsVolume);
}

float AudioEngine::getEffectsVolume() { return state().effectsVolume; }

void AudioEngine::setEffectsVolume(float volume) { state().effectsVolume = clampVolume(volume); }

void AudioEngine::setEffectsVolumeAndApply(float volume, int exceptId) {
  settle();
  State& s = state();
  s.effectsVolume = clampVolume(volume);
  for (auto& [id, play] : s.plays) {
    if (id != exceptId) sound(play, play.volume * s.effectsVolume);
  }
}

bool AudioEngine::open() {
  settle();
  return openDevice();
}

bool AudioEngine::preload(const std::string& file) {
  std::string fullPath;
  if (!prepareToPlay(file, fullPath)) return false;
  return loadChunk(fullPath) != nullptr;
}

void AudioEngine::uncache(const std::string& file) {
  settle();
  State& s = state();
  std::string fullPath = resolvePath(file);
  // The file may have gone from the disk since it was decoded; its name still finds it.
  if (fullPath.empty()) fullPath = file;
  for (auto it = s.plays.begin(); it != s.plays.end();) {
    auto next = std::next(it);
    if (it->second.fullPath == fullPath) stopPlay(it);
    it = next;
  }
  auto chunk = s.chunks.find(fullPath);
  if (chunk != s.chunks.end() && !s.kept.count(fullPath)) {
    Mix_FreeChunk(chunk->second);
    s.chunks.erase(chunk);
  }
}

void AudioEngine::keepDecoded(const std::string& file) {
  const std::string fullPath = resolvePath(file);
  if (!fullPath.empty()) state().kept.insert(fullPath);
}

void AudioEngine::uncacheAll() {
  settle();
  State& s = state();
  for (auto it = s.plays.begin(); it != s.plays.end();) {
    auto next = std::next(it);
    if (!it->second.isMusic) stopPlay(it);
    it = next;
  }
  for (auto& [path, chunk] : s.chunks) Mix_FreeChunk(chunk);
  s.chunks.clear();
}

void AudioEngine::pauseAll() { pauseAllExcept(INVALID_ID); }

void AudioEngine::resumeAll() { resumeAllExcept(INVALID_ID); }

void AudioEngine::pauseAllExcept(int exceptId) {
  settle();
  for (auto& [id, play] : state().plays) {
    if (id == exceptId || play.paused) continue;
    if (play.isMusic) {
      Mix_PauseMusic();
    } else {
      Mix_Pause(play.channel);
    }
    play.paused = true;
  }
}

void AudioEngine::resumeAllExcept(int exceptId) {
  settle();
  for (auto& [id, play] : state().plays) {
    if (id == exceptId || !play.paused) continue;
    if (play.isMusic) {
      Mix_ResumeMusic();
    } else {
      Mix_Resume(play.channel);
    }
    play.paused = false;
  }
}

void AudioEngine::stopAllExcept(int id) { stopAllExcept(std::vector<int>{id}); }

void AudioEngine::stopAllExcept(const std::vector<int>& ids) {
  settle();
  State& s = state();
  for (auto it = s.plays.begin(); it != s.plays.end();) {
    auto next = std::next(it);
    if (std::find(ids.begin(), ids.end(), it->first) == ids.end()) stopPlay(it);
    it = next;
  }
}

void AudioEngine::stopAll() { stopAllExcept(std::vector<int>{}); }

void AudioEngine::setFinishCallback(int id, FinishCallback callback) {
  // No settling here: a sound that already ran out but is not settled yet still gets its callback.
  State& s = state();
  auto it = s.plays.find(id);
  if (it != s.plays.end()) it->second.onFinish = std::move(callback);
}

void AudioEngine::update() { settle(); }

void AudioEngine::end() {
  State& s = state();
  if (s.device == Device::OPEN) {
    Mix_ChannelFinished(nullptr);
    Mix_HookMusicFinished(nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (s.music) Mix_FreeMusic(s.music);
    for (auto& [path, chunk] : s.chunks) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  {
    Shared& sh = shared();
    std::lock_guard<std::mutex> lock(sh.mutex);
    sh.channelOwner.clear();
    sh.musicOwner = INVALID_ID;
    sh.ended.clear();
  }
  const int nextId = s.nextId;  // ids stay unique for the whole process
  s = State{};
  s.nextId = nextId;
}

int AudioEngine::getChannel(int id) {
  Play* play = findPlay(id);
  return play && !play->isMusic ? play->channel : -1;
}

int AudioEngine::getChannelCount() { return state().channelCount; }

}  // namespace engine
