/*
 * Drives the audio engine through its static interface and compares what it reports with what
 * SDL_mixer really holds, such as channel volumes and chunk pointers. The fixture writes small
 * silent WAV files and collects log lines, so tests can also check warnings. Sounds end in real
 * time, but the engine's view of them is brought up to date by `update()`, which the waiting
 * helpers call repeatedly on the test's own thread. The engine is global state, so `TearDown`
 * shuts it down after each test; a play then opens the device again.
 */
#include "engine/audio/AudioEngine.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace {

using engine::AudioEngine;
using engine::AudioState;

// One folder per process: the test runner starts several of these programs at once.
std::string tmpDir() {
  // `getenv` returns null when the variable is unset, and the folder then goes under /tmp.
  const char* env = std::getenv("POMEL_TEST_TMP");
  std::filesystem::path dir =
      std::filesystem::path(env ? env : "/tmp") / ("audio-" + std::to_string(getpid()));
  // Called on every use; an existing folder is not an error.
  std::filesystem::create_directories(dir);
  return dir.string();
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Truncating matters because each test rewrites the same file names.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Writes the low byte first, as WAV requires: 0x1234 becomes 34 12. Bits above the lower 16 are
// dropped.
void put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& b, uint32_t v) {
  put16(b, v & 0xffff);
  put16(b, v >> 16);
}

// A silent 16-bit mono PCM file of the given length.
std::string writeWav(const std::string& name, double seconds) {
  const uint32_t rate = 22050;
  // The fraction is cut off: 0.05 s * 22050 = 1102.5 gives 1102 frames, or 2204 bytes of samples.
  const auto frames = static_cast<uint32_t>(seconds * rate);
  const uint32_t dataBytes = frames * 2;
  std::vector<uint8_t> b;
  for (char c : std::string("RIFF")) b.push_back(static_cast<uint8_t>(c));
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36, plus the samples.
  put32(b, 36 + dataBytes);
  for (char c : std::string("WAVEfmt ")) b.push_back(static_cast<uint8_t>(c));
  put32(b, 16);
  put16(b, 1);  // PCM
  put16(b, 1);  // mono
  put32(b, rate);
  // Bytes per second, then bytes per frame (2) and bits per sample (16). The three must agree with
  // the mono 16-bit format above.
  put32(b, rate * 2);
  put16(b, 2);
  put16(b, 16);
  for (char c : std::string("data")) b.push_back(static_cast<uint8_t>(c));
  put32(b, dataBytes);
  b.resize(b.size() + dataBytes, 0);
  const std::string path = tmpDir() + "/" + name;
  writeBytes(path, b);
  return path;
}

std::string fixtureMp3() { return std::string(POMEL_FIXTURES_DIR) + "/audio/silence.mp3"; }

// Polls with a generous limit: the dummy driver mixes in real time, so ends take wall time.
bool waitUntil(const std::function<bool()>& done, double seconds = 15.0) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < limit) {
    // Without this call in the loop a sound that has run out would not be noticed, and the wait
    // would last until the limit.
    AudioEngine::update();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// An ended id reads as ERROR, just as an unknown one does. An invalid id therefore "ends" at once,
// so a test that must know the sound really played has to check the id first.
bool waitForEnd(int id) {
  return waitUntil([id] { return AudioEngine::getState(id) == AudioState::ERROR; });
}

// The expected mixer volume, rounded to the nearest step of 0 to 128: 0.4 * 128 = 51.2 gives 51.
// The engine has to round the same way for the volume tests to hold.
int mixVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

// Gives each test fresh sound files and its own list of log lines. The device is not opened here,
// which lets a test use the engine before its first play.
class AudioEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::setLogToStderr(getenv("AUDIO_LOG") != nullptr);
    // The sink captures `this`, so it must be removed before the fixture goes away.
    engine::setLogSink([this](const engine::LogLine& line) {
      // The lock lets lines be logged from another thread while a test reads them.
      std::lock_guard<std::mutex> lock(logMutex_);
      lines_.push_back(line);
    });
    shortWav_ = writeWav("short.wav", 0.05);
    loopWav_ = writeWav("loop.wav", 0.2);
    otherWav_ = writeWav("other.wav", 0.2);
  }

  void TearDown() override {
    // The engine ends while the sink is still in place, so its last lines still reach a living
    // fixture.
    AudioEngine::end();
    engine::setLogSink(nullptr);
    engine::setLogToStderr(true);
  }

  // Returns a copy made under the lock, so callers can walk it while more lines arrive. The list
  // grows through the whole test, so tests that count compare with an earlier size.
  std::vector<engine::LogLine> warnings() {
    std::lock_guard<std::mutex> lock(logMutex_);
    std::vector<engine::LogLine> out;
    for (const auto& line : lines_) {
      if (line.text.find("WARNING") != std::string::npos) out.push_back(line);
    }
    return out;
  }

  bool warnedAbout(const std::string& what) {
    for (const auto& line : warnings()) {
      if (line.text.find(what) != std::string::npos) return true;
    }
    return false;
  }

  std::string shortWav_, loopWav_, otherWav_;

 private:
  // Guards `lines_`.
  std::mutex logMutex_;
  std::vector<engine::LogLine> lines_;
};

TEST_F(AudioEngineTest, EveryPlayGetsItsOwnIdNeverReusedEvenAfterEnd) {
  std::set<int> ids;
  for (int i = 0; i < 5; ++i) ids.insert(AudioEngine::playEffect(loopWav_, true));
  ids.insert(AudioEngine::playMusic(loopWav_));
  ids.insert(AudioEngine::playMusic(fixtureMp3()));
  const int shortId = AudioEngine::playEffect(shortWav_);
  ids.insert(shortId);
  // The short sound must be over before the next play, otherwise an engine that hands out the ids
  // of finished sounds again would go unnoticed.
  ASSERT_TRUE(waitForEnd(shortId));
  ids.insert(AudioEngine::playEffect(shortWav_));
  AudioEngine::end();
  ids.insert(AudioEngine::playEffect(loopWav_));
  // Five looping effects, two pieces of music, the short sound twice and one play after `end()`
  // make ten.
  EXPECT_EQ(ids.size(), 10u);
  EXPECT_EQ(ids.count(AudioEngine::INVALID_ID), 0u);
}

TEST_F(AudioEngineTest, PauseResumeAndStopMoveThroughTheStates) {
  // Effects and music take different routes in SDL_mixer, channels against the single music
  // stream, so the same steps run through both.
  struct Case {
    const char* name;
    std::function<int(const std::string&)> play;
  };
  const std::vector<Case> cases = {
      {"effect", [](const std::string& f) { return AudioEngine::playEffect(f, true, 1.0f); }},
      {"music", [](const std::string& f) { return AudioEngine::playMusic(f, true, 1.0f); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int id = c.play(loopWav_);
    ASSERT_NE(id, AudioEngine::INVALID_ID);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PLAYING);
    AudioEngine::resume(id);  // resuming a playing id changes nothing
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PLAYING);
    AudioEngine::pause(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PAUSED);
    AudioEngine::pause(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PAUSED);
    AudioEngine::resume(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PLAYING);
    AudioEngine::pause(id);
    AudioEngine::stop(id);  // a paused id stops as well
    EXPECT_EQ(AudioEngine::getState(id), AudioState::ERROR);
    // A stopped id is gone for good; resuming must not revive it.
    AudioEngine::resume(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::ERROR);
  }
}

TEST_F(AudioEngineTest, PausedSoundDoesNotRunOutUntilResumed) {
  const int id = AudioEngine::playEffect(shortWav_);
  AudioEngine::pause(id);
  // Four times the length of the 0.05 s sound. Had the pause not held, the update below would find
  // it finished.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  AudioEngine::update();
  EXPECT_EQ(AudioEngine::getState(id), AudioState::PAUSED);
  AudioEngine::resume(id);
  EXPECT_TRUE(waitForEnd(id));
}

TEST_F(AudioEngineTest, NonLoopingPlaysEndByThemselvesAndCallBackOnTheGameThread) {
  struct Case {
    const char* name;
    std::string file;
    bool music;
  };
  const std::vector<Case> cases = {
      {"wav effect", shortWav_, false},
      {"mp3 effect", fixtureMp3(), false},
      {"wav music", shortWav_, true},
      {"mp3 music", fixtureMp3(), true},
  };
  const auto gameThread = std::this_thread::get_id();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A second sound keeps looping through each case, to show that one sound's end leaves the
    // others alone.
    const int looping = AudioEngine::playEffect(loopWav_, true);
    const int id = c.music ? AudioEngine::playMusic(c.file, false) : AudioEngine::playEffect(c.file);
    ASSERT_NE(id, AudioEngine::INVALID_ID);
    int calls = 0;
    int calledId = -2;
    std::string calledFile;
    bool onGameThread = false;
    // The lambda refers to locals of this loop pass. That holds because the wait below sees the
    // sound end before they go out of scope.
    AudioEngine::setFinishCallback(id, [&](int endedId, const std::string& file) {
      ++calls;
      calledId = endedId;
      calledFile = file;
      onGameThread = std::this_thread::get_id() == gameThread;
    });
    ASSERT_TRUE(waitForEnd(id));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledId, id);
    EXPECT_EQ(calledFile, c.file);
    EXPECT_TRUE(onGameThread);
    EXPECT_EQ(AudioEngine::getState(looping), AudioState::PLAYING);
    // One more update must not report the same end again.
    AudioEngine::update();
    EXPECT_EQ(calls, 1);
    AudioEngine::stop(looping);
  }
}

TEST_F(AudioEngineTest, StoppedIdDoesNotCallItsFinishCallback) {
  const int id = AudioEngine::playEffect(shortWav_);
  int calls = 0;
  AudioEngine::setFinishCallback(id, [&](int, const std::string&) { ++calls; });
  AudioEngine::stop(id);
  // Three times the sound's length, so a late end would have been reported by the update below.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  AudioEngine::update();
  EXPECT_EQ(calls, 0);
}

TEST_F(AudioEngineTest, FinishCallbackMayStartTheNextSound) {
  const int first = AudioEngine::playEffect(shortWav_);
  int next = AudioEngine::INVALID_ID;
  // Starts a play while the engine is still dealing with the end of the first sound, so its
  // records must stand an addition at that moment.
  AudioEngine::setFinishCallback(first, [&](int, const std::string&) {
    next = AudioEngine::playEffect(loopWav_, true);
  });
  ASSERT_TRUE(waitForEnd(first));
  ASSERT_NE(next, AudioEngine::INVALID_ID);
  EXPECT_EQ(AudioEngine::getState(next), AudioState::PLAYING);
}

// A channel changes hands often; the end of its old sound must never end the new one.
TEST_F(AudioEngineTest, ReusedChannelKeepsItsNewSound) {
  for (int round = 0; round < 3; ++round) {
    // Each round leaves a channel in two ways, by running out and by being stopped, and then gives
    // the looping sound a chance to take it over.
    const int ran = AudioEngine::playEffect(shortWav_);
    ASSERT_TRUE(waitForEnd(ran));
    const int stopped = AudioEngine::playEffect(shortWav_);
    AudioEngine::stop(stopped);
    const int looping = AudioEngine::playEffect(loopWav_, true);
    ASSERT_NE(looping, AudioEngine::INVALID_ID);
    // Longer than the short sound's 50 ms, so a leftover end from the stopped play would have
    // shown up by the time of the update.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    AudioEngine::update();
    EXPECT_EQ(AudioEngine::getState(looping), AudioState::PLAYING);
    AudioEngine::stop(looping);
  }
}

TEST_F(AudioEngineTest, EffectSoundsAtItsVolumeTimesTheGlobalEffectVolume) {
  const int a = AudioEngine::playEffect(loopWav_, true, 0.5f);
  ASSERT_NE(a, AudioEngine::INVALID_ID);
  EXPECT_FLOAT_EQ(AudioEngine::getVolume(a), 0.5f);
  // A volume of -1 makes SDL_mixer return the current value without changing it.
  EXPECT_EQ(Mix_Volume(AudioEngine::getChannel(a), -1), mixVolume(0.5f));

  // Storing the global volume only affects later plays.
  AudioEngine::setEffectsVolume(0.5f);
  EXPECT_FLOAT_EQ(AudioEngine::getEffectsVolume(), 0.5f);
  EXPECT_EQ(Mix_Volume(AudioEngine::getChannel(a), -1), mixVolume(0.5f));
  const int b = AudioEngine::playEffect(loopWav_, true, 0.8f);
  EXPECT_FLOAT_EQ(AudioEngine::getVolume(b), 0.8f);
  // 0.8 * 0.5 = 0.4, which is 51 of 128, while `getVolume` still reports the sound's own 0.8.
  EXPECT_EQ(Mix_Volume(AudioEngine::getChannel(b), -1), mixVolume(0.8f * 0.5f));

  // Applying it leaves out the one id asked for.
  AudioEngine::setEffectsVolumeAndApply(0.25f, b);
  // 0.5 * 0.25 = 0.125, which is 16 of 128. The excluded sound keeps the 51 it had.
  EXPECT_EQ(Mix_Volume(AudioEngine::getChannel(a), -1), mixVolume(0.5f * 0.25f));
  EXPECT_EQ(Mix_Volume(AudioEngine::getChannel(b), -1), mixVolume(0.8f * 0.5f));

  AudioEngine::setVolume(a, 0.8f);
  EXPECT_FLOAT_EQ(AudioEngine::getVolume(a), 0.8f);
  // Setting one volume uses the stored global value: 0.8 * 0.25 = 0.2, or 26 of 128.
  EXPECT_EQ(Mix_Volume(AudioEngine::getChannel(a), -1), mixVolume(0.8f * 0.25f));
  AudioEngine::setVolume(a, 0.8f, true);  // as music: the global volume does not count
  EXPECT_EQ(Mix_Volume(AudioEngine::getChannel(a), -1), mixVolume(0.8f));

  // With no id given nobody is left out, so both sounds reach 0.8 * 1.0, or 102 of 128.
  AudioEngine::setEffectsVolumeAndApply(1.0f);
  EXPECT_EQ(Mix_Volume(AudioEngine::getChannel(a), -1), mixVolume(0.8f));
  EXPECT_EQ(Mix_Volume(AudioEngine::getChannel(b), -1), mixVolume(0.8f));
}

TEST_F(AudioEngineTest, MusicIgnoresTheGlobalEffectVolumeUntilItIsAppliedToIt) {
  AudioEngine::setEffectsVolume(0.5f);
  const int music = AudioEngine::playMusic(loopWav_, true, 0.6f);
  ASSERT_NE(music, AudioEngine::INVALID_ID);
  // Music plays on SDL_mixer's separate music stream and has no channel number; its volume is read
  // with `Mix_VolumeMusic`.
  EXPECT_EQ(AudioEngine::getChannel(music), -1);
  EXPECT_EQ(Mix_VolumeMusic(-1), mixVolume(0.6f));
  // Even without the music flag the stored 0.5 does not count here: the result is 51 of 128, not
  // 26.
  AudioEngine::setVolume(music, 0.4f);
  EXPECT_EQ(Mix_VolumeMusic(-1), mixVolume(0.4f));
  AudioEngine::setEffectsVolumeAndApply(0.5f, music);
  EXPECT_EQ(Mix_VolumeMusic(-1), mixVolume(0.4f));

  // Silencing the whole game applies 0 to the music too; setting it as music brings it back.
  AudioEngine::setEffectsVolumeAndApply(0.0f);
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);
  // The music's own volume is kept apart from what the mixer plays, so 0.4 can still be read while
  // it is silent.
  EXPECT_FLOAT_EQ(AudioEngine::getVolume(music), 0.4f);
  AudioEngine::setVolume(music, 0.4f, true);
  EXPECT_EQ(Mix_VolumeMusic(-1), mixVolume(0.4f));
}

TEST_F(AudioEngineTest, VolumesAreClampedToZeroToOne) {
  struct Case {
    float asked;
    float kept;
  };
  const std::vector<Case> cases = {
      {1.7f, 1.0f}, {-3.0f, 0.0f}, {0.3f, 0.3f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    const int id = AudioEngine::playEffect(loopWav_, true, c.asked);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), c.kept);
    EXPECT_EQ(Mix_Volume(AudioEngine::getChannel(id), -1), mixVolume(c.kept));
    // Moves the volume away from the clamped value first, so the next call has something to
    // change.
    AudioEngine::setVolume(id, 0.5f);
    AudioEngine::setVolume(id, c.asked);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), c.kept);
    AudioEngine::setEffectsVolume(c.asked);
    EXPECT_FLOAT_EQ(AudioEngine::getEffectsVolume(), c.kept);
    // Back to 1, so the next case's mixer volume depends on its own volume alone.
    AudioEngine::setEffectsVolume(1.0f);
    AudioEngine::stop(id);
  }
}

TEST_F(AudioEngineTest, AllExceptOperationsLeaveOutWhatTheyAreGiven) {
  const int a = AudioEngine::playEffect(loopWav_, true);
  const int b = AudioEngine::playEffect(loopWav_, true);
  const int c = AudioEngine::playEffect(otherWav_, true);
  const int m = AudioEngine::playMusic(loopWav_);
  // Reads all four states at once, in the order a, b, c, m, so each step below also shows what
  // must not have changed.
  auto states = [&] {
    return std::vector<AudioState>{AudioEngine::getState(a), AudioEngine::getState(b),
                                   AudioEngine::getState(c), AudioEngine::getState(m)};
  };
  const AudioState P = AudioState::PLAYING, Z = AudioState::PAUSED, X = AudioState::ERROR;

  AudioEngine::pauseAllExcept(b);
  EXPECT_EQ(states(), (std::vector<AudioState>{Z, P, Z, Z}));
  // Leaves c paused from the step before, while b was never paused and simply plays on.
  AudioEngine::resumeAllExcept(c);
  EXPECT_EQ(states(), (std::vector<AudioState>{P, P, Z, P}));
  AudioEngine::pauseAll();
  EXPECT_EQ(states(), (std::vector<AudioState>{Z, Z, Z, Z}));
  AudioEngine::resumeAll();
  EXPECT_EQ(states(), (std::vector<AudioState>{P, P, P, P}));

  // An id that does not exist may stand in the list without effect.
  AudioEngine::stopAllExcept(std::vector<int>{a, m, 424242});
  EXPECT_EQ(states(), (std::vector<AudioState>{P, X, X, P}));
  AudioEngine::stopAllExcept(a);
  EXPECT_EQ(states(), (std::vector<AudioState>{P, X, X, X}));
  // The invalid id matches no sound, so nothing is spared. An empty list below means the same.
  AudioEngine::stopAllExcept(AudioEngine::INVALID_ID);
  EXPECT_EQ(states(), (std::vector<AudioState>{X, X, X, X}));

  const int d = AudioEngine::playEffect(loopWav_, true);
  const int n = AudioEngine::playMusic(loopWav_);
  AudioEngine::stopAllExcept(std::vector<int>{});
  EXPECT_EQ(AudioEngine::getState(d), X);
  EXPECT_EQ(AudioEngine::getState(n), X);

  const int e = AudioEngine::playEffect(loopWav_, true);
  const int o = AudioEngine::playMusic(loopWav_);
  AudioEngine::stopAll();
  EXPECT_EQ(AudioEngine::getState(e), X);
  EXPECT_EQ(AudioEngine::getState(o), X);
}

TEST_F(AudioEngineTest, NewMusicReplacesTheOldOne) {
  const int first = AudioEngine::playMusic(loopWav_);
  // The old music is paused before it is replaced, so a pause left on the shared music stream
  // would keep the new one from ending.
  AudioEngine::pause(first);
  const int second = AudioEngine::playMusic(fixtureMp3(), false);
  EXPECT_EQ(AudioEngine::getState(first), AudioState::ERROR);
  EXPECT_EQ(AudioEngine::getState(second), AudioState::PLAYING);
  // The pause of the old music does not hold the new one.
  EXPECT_TRUE(waitForEnd(second));
}

TEST_F(AudioEngineTest, PlaysOfOneFileShareItsDecodedData) {
  ASSERT_TRUE(AudioEngine::preload(fixtureMp3()));
  const int a = AudioEngine::playEffect(fixtureMp3(), true);
  const int b = AudioEngine::playEffect(fixtureMp3(), true);
  const int other = AudioEngine::playEffect(otherWav_, true);
  // SDL_mixer returns the chunk a channel last played, so equal pointers prove that both plays use
  // one decoded copy.
  Mix_Chunk* chunk = Mix_GetChunk(AudioEngine::getChannel(a));
  ASSERT_NE(chunk, nullptr);
  EXPECT_EQ(Mix_GetChunk(AudioEngine::getChannel(b)), chunk);
  EXPECT_NE(Mix_GetChunk(AudioEngine::getChannel(other)), chunk);
}

TEST_F(AudioEngineTest, NamesResolveThroughTheSearchPaths) {
  auto* files = engine::FileUtils::getInstance();
  // The search paths belong to a shared instance, so they are put back at the end for the tests
  // that follow.
  const auto saved = files->getSearchPaths();
  files->addSearchPath(tmpDir(), true);
  const int byName = AudioEngine::playEffect("short.wav");
  ASSERT_NE(byName, AudioEngine::INVALID_ID);
  std::string calledFile;
  AudioEngine::setFinishCallback(byName, [&](int, const std::string& file) { calledFile = file; });
  EXPECT_TRUE(waitForEnd(byName));
  // The callback receives the name as it was given to the play, not the path it resolved to.
  EXPECT_EQ(calledFile, "short.wav");

  // The full path and the bare name are one file: one decoded copy, one uncache.
  const int byPath = AudioEngine::playEffect(loopWav_, true);
  const int byBareName = AudioEngine::playEffect("loop.wav", true);
  EXPECT_EQ(Mix_GetChunk(AudioEngine::getChannel(byPath)),
            Mix_GetChunk(AudioEngine::getChannel(byBareName)));
  // Uncaching by the bare name must also reach the play started by full path.
  AudioEngine::uncache("loop.wav");
  EXPECT_EQ(AudioEngine::getState(byPath), AudioState::ERROR);
  EXPECT_EQ(AudioEngine::getState(byBareName), AudioState::ERROR);
  files->setSearchPaths(saved);
}

TEST_F(AudioEngineTest, UncacheStopsThePlaysOfThatFileOnly) {
  ASSERT_TRUE(AudioEngine::preload(loopWav_));
  const int a1 = AudioEngine::playEffect(loopWav_, true);
  const int a2 = AudioEngine::playEffect(loopWav_, true);
  const int aMusic = AudioEngine::playMusic(loopWav_);
  const int other = AudioEngine::playEffect(otherWav_, true);
  AudioEngine::uncache(loopWav_);
  EXPECT_EQ(AudioEngine::getState(a1), AudioState::ERROR);
  EXPECT_EQ(AudioEngine::getState(a2), AudioState::ERROR);
  // Music from that file stops as well, although it does not sit on a channel.
  EXPECT_EQ(AudioEngine::getState(aMusic), AudioState::ERROR);
  EXPECT_EQ(AudioEngine::getState(other), AudioState::PLAYING);

  // A released file decodes again on its next play.
  const int again = AudioEngine::playEffect(loopWav_, true);
  EXPECT_EQ(AudioEngine::getState(again), AudioState::PLAYING);
  // Uncaching a file that was never loaded changes nothing.
  AudioEngine::uncache(tmpDir() + "/never-played.wav");
  AudioEngine::uncacheAll();
  EXPECT_EQ(AudioEngine::getState(again), AudioState::ERROR);
  EXPECT_EQ(AudioEngine::getState(other), AudioState::ERROR);
  EXPECT_TRUE(AudioEngine::preload(otherWav_));
}

TEST_F(AudioEngineTest, UncacheFindsAFileThatWasDeletedSinceItsPlayStarted) {
  const std::string doomed = writeWav("doomed.wav", 0.2);
  const int id = AudioEngine::playEffect(doomed, true);
  ASSERT_NE(id, AudioEngine::INVALID_ID);
  // With the file gone its name no longer resolves on disk, so `uncache` has to match the play by
  // what the engine kept from when it started.
  std::filesystem::remove(doomed);
  AudioEngine::uncache(doomed);
  EXPECT_EQ(AudioEngine::getState(id), AudioState::ERROR);
}

TEST_F(AudioEngineTest, MissingAndUndecodableFilesWarnAndGiveNoId) {
  const std::string dir = tmpDir();
  writeBytes(dir + "/empty.mp3", {});
  writeBytes(dir + "/garbage.wav", std::vector<uint8_t>(3000, 0x5a));
  std::vector<uint8_t> badHeader = {'R', 'I', 'F', 'F', 0xff, 0xff, 0xff, 0x7f, 'W', 'A', 'V', 'E',
                                    'f', 'm', 't', ' ', 2,    0,    0,    0};
  writeBytes(dir + "/truncated.wav", badHeader);
  writeBytes(dir + "/text.ogg", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'});
  writeBytes(dir + "/garbage.mp3", std::vector<uint8_t>(3000, 0x5a));
  // The last two entries are an empty name and a folder, which exists but is no sound file.
  const std::vector<std::string> files = {
      dir + "/missing.mp3", dir + "/empty.mp3", dir + "/garbage.wav", dir + "/truncated.wav",
      dir + "/text.ogg",    dir + "/garbage.mp3", "", dir};
  for (const auto& file : files) {
    SCOPED_TRACE(file);
    const size_t before = warnings().size();
    EXPECT_EQ(AudioEngine::playEffect(file), AudioEngine::INVALID_ID);
    EXPECT_EQ(AudioEngine::playMusic(file), AudioEngine::INVALID_ID);
    EXPECT_FALSE(AudioEngine::preload(file));
    // Three failed calls must give at least three new warnings; a call may log more than one.
    EXPECT_GE(warnings().size(), before + 3);
    // An empty string is found in any text, so for the empty name this check would prove nothing
    // beyond the count above.
    if (!file.empty()) {
      EXPECT_TRUE(warnedAbout(file));
    }
  }
  // A failed play costs nothing: sound still works afterwards.
  EXPECT_NE(AudioEngine::playEffect(loopWav_, true), AudioEngine::INVALID_ID);
}

TEST_F(AudioEngineTest, UnknownAndStaleIdsAreIgnored) {
  // Calls each operation that takes an id and then reads back the neutral answers: ERROR, volume 0
  // and channel -1.
  auto poke = [](int id) {
    AudioEngine::stop(id);
    AudioEngine::pause(id);
    AudioEngine::resume(id);
    AudioEngine::setVolume(id, 0.5f);
    AudioEngine::setVolume(id, 0.5f, true);
    AudioEngine::setFinishCallback(id, [](int, const std::string&) {});
    EXPECT_EQ(AudioEngine::getState(id), AudioState::ERROR);
    EXPECT_EQ(AudioEngine::getVolume(id), 0.0f);
    EXPECT_EQ(AudioEngine::getChannel(id), -1);
  };
  // Before the device opens.
  poke(AudioEngine::INVALID_ID);
  poke(0);
  AudioEngine::pauseAll();
  AudioEngine::resumeAll();
  AudioEngine::stopAll();
  AudioEngine::uncacheAll();
  AudioEngine::update();

  const int live = AudioEngine::playEffect(loopWav_, true);
  const int stopped = AudioEngine::playEffect(loopWav_, true);
  AudioEngine::stop(stopped);
  const int ran = AudioEngine::playEffect(shortWav_);
  ASSERT_TRUE(waitForEnd(ran));
  // Covers the ways an id can be dead: invalid, stopped, run out, not yet handed out and far below
  // the valid range.
  for (int id : {AudioEngine::INVALID_ID, stopped, ran, live + 1000, std::numeric_limits<int>::min()}) {
    SCOPED_TRACE(id);
    poke(id);
  }
  // None of those calls may have touched the sound that is still playing.
  EXPECT_EQ(AudioEngine::getState(live), AudioState::PLAYING);
  AudioEngine::end();
  // `end()` turns a live id into a stale one too.
  poke(live);
  AudioEngine::end();  // twice is harmless
}

TEST_F(AudioEngineTest, ChannelsGrowBeyondThirtyTwoAsNeeded) {
  std::set<int> channels;
  std::vector<int> ids;
  for (int i = 0; i < 70; ++i) {
    const int id = AudioEngine::playEffect(loopWav_, true, 0.1f);
    ASSERT_NE(id, AudioEngine::INVALID_ID) << i;
    ids.push_back(id);
    channels.insert(AudioEngine::getChannel(id));
  }
  // Seventy different channels mean that no play took over a channel still in use.
  EXPECT_EQ(channels.size(), 70u);
  EXPECT_GE(AudioEngine::getChannelCount(), 70);
  for (int id : ids) EXPECT_EQ(AudioEngine::getState(id), AudioState::PLAYING);
  // A freed channel is taken again before the mixer grows further.
  const int count = AudioEngine::getChannelCount();
  AudioEngine::stop(ids[3]);
  const int next = AudioEngine::playEffect(loopWav_, true);
  EXPECT_EQ(AudioEngine::getChannelCount(), count);
  EXPECT_EQ(AudioEngine::getState(next), AudioState::PLAYING);
}

TEST_F(AudioEngineTest, WithoutAnAudioDeviceEveryPlayWarnsAndFails) {
  // Closes the device if it is open, because SDL reads the driver name only when audio starts up.
  AudioEngine::end();
  const char* old = std::getenv("SDL_AUDIODRIVER");
  // Copied before `setenv`, which may invalidate the pointer that `getenv` returned.
  const std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  const size_t before = warnings().size();
  EXPECT_EQ(AudioEngine::playEffect(loopWav_), AudioEngine::INVALID_ID);
  EXPECT_EQ(AudioEngine::playMusic(loopWav_), AudioEngine::INVALID_ID);
  EXPECT_FALSE(AudioEngine::preload(loopWav_));
  EXPECT_GE(warnings().size(), before + 3);
  EXPECT_TRUE(warnedAbout("unavailable"));
  // Stopping must also be harmless when no device could be opened.
  AudioEngine::stopAll();
  if (saved.empty()) {
    unsetenv("SDL_AUDIODRIVER");
  } else {
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  }
  // end() forgets the failure, so the next play tries the device again.
  AudioEngine::end();
  EXPECT_NE(AudioEngine::playEffect(loopWav_, true), AudioEngine::INVALID_ID);
}

}  // namespace
