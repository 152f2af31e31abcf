/*
 * Drives the VoUtils sound calls against a real SDL mixer and checks the results at three levels:
 * the effect registry, the volumes AudioEngine reports and the volumes the mixer really uses. Most
 * tests write silent WAV files into the scratch folder, register or play them, and then compare
 * the state after a call. Sounds are addressed by the id that playing returns, while registered
 * effects are found by a key made from the file name. Fades advance when the harness runs frames,
 * so their timing is exact, but the mixer itself plays in real time. The mute flags, the registry
 * and the current music are static state shared by these calls.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <string>
#include <vector>

#include "BridgeTestSupport.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "platform/VoUtilsTimer.h"

using bridge_test::BridgeTest;
using engine::AudioEngine;

namespace {

class SoundTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    VoUtils::start();
  }
  // A silent sound file in the scratch folder; returns its full path.
  std::string sound(const std::string& name, int samples = 8000) {
    std::string path = scratch_ + name;
    bridge_test::writeSilentWav(path, samples);
    return path;
  }
  // A sound without a mixer channel is read as the music, which SDL_mixer plays outside its
  // numbered channels. Passing -1 as the volume queries it and changes nothing.
  static int mixerPercent(int id) {
    int channel = AudioEngine::getChannel(id);
    int volume = channel >= 0 ? Mix_Volume(channel, -1) : Mix_VolumeMusic(-1);
    // Adding 64, half of MIX_MAX_VOLUME, rounds to the nearest percent: a mixer volume of 32 gives
    // (3200 + 64) / 128 = 25, and 64 gives 50.
    return (volume * 100 + 64) / MIX_MAX_VOLUME;
  }
};

}  // namespace

TEST(SoundKeyTest, KeysAreBaseNamesWithoutTheLastExtension) {
  struct Case {
    const char* file;
    const char* key;
  };
  // A dot counts only after the last slash, so "music.old/loop" keeps "loop". With "dir/.mp3" the
  // last dot opens the base name and nothing is left for the key.
  const Case cases[] = {
      {"sounds/common/button.mp3", "button"}, {"click", "click"},     {"a/b.c.ogg", "b.c"},
      {"music.old/loop", "loop"},             {"dir/.mp3", ""},       {"x.wav", "x"},
  };
  for (const Case& c : cases) EXPECT_EQ(VoUtils::getEffectKeyByFileName(c.file), c.key) << c.file;
}

TEST_F(SoundTest, DuplicateKeysPlayTheFirstFileAndOnceRegistersNothingMore) {
  std::string ax = sound("a/x.wav");
  std::string bx = sound("b/x.wav");
  std::string cx = sound("c/x.wav");
  VoUtils::addEffect(ax);
  VoUtils::addEffect(bx);
  VoUtils::addEffectOnce(cx);
  // Two entries, not three: addEffect accepts a key that is already taken, while addEffectOnce
  // sees "x" and drops the third file. Lookups stop at the first match, so the file from b can't
  // be reached by its key.
  EXPECT_EQ(VoUtils::s_effectKeyVector, (std::vector<std::string>{"x", "x"}));
  EXPECT_EQ(VoUtils::getEffectFileNameByKey("x"), ax);
  EXPECT_EQ(VoUtils::getEffectIndexByKey("x"), 0);
  EXPECT_GE(VoUtils::playEffect("x"), 0);
}

TEST_F(SoundTest, AMissingFileIsLoggedAndNotRegistered) {
  bridge_test::LogCapture log;
  VoUtils::addEffect("no/such.mp3");
  EXPECT_TRUE(VoUtils::s_effectVector.empty());
  EXPECT_TRUE(log.contains("WARNING addEffect: Not found sound file: no/such.mp3"));
  EXPECT_EQ(VoUtils::playEffect("such"), -1);
  EXPECT_EQ(VoUtils::getEffectFileNameByKey("such"), "");
  // Releasing a key that was not registered has to pass without harm, as callers may not know that
  // the file was missing.
  VoUtils::releaseEffectByKey("such");
}

TEST_F(SoundTest, ClearingKeepsExactlyTheListedFiles) {
  std::string ax = sound("a/x.wav");
  std::string ay = sound("a/y.wav");
  std::string bx = sound("b/x.wav");
  for (const std::string& file : {ax, ay, bx}) VoUtils::addEffect(file);
  // Files are matched by path and not by key: the file from a shares the key "x" with the kept one
  // and still goes.
  VoUtils::clearAllEffectExcept(std::vector<std::string>{bx});
  EXPECT_EQ(VoUtils::s_effectKeyVector, std::vector<std::string>{"x"});
  EXPECT_EQ(VoUtils::s_effectVector, std::vector<std::string>{bx});

  std::string xa = sound("x/a.wav");
  std::string xb = sound("x/b.wav");
  std::string ya = sound("y/a.wav");
  VoUtils::clearEffect();
  for (const std::string& file : {xa, xb, ya}) VoUtils::addEffect(file);
  // The variadic form reads paths up to the null pointer, so that terminator is required. Here
  // y/a.wav is dropped although its key "a" stays in use by x/a.wav.
  VoUtils::clearAllEffectExcept(xa.c_str(), xb.c_str(), nullptr);
  EXPECT_EQ(VoUtils::s_effectKeyVector, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(VoUtils::s_effectVector, (std::vector<std::string>{xa, xb}));

  // A list that begins with its terminator names no file, so the whole registry is emptied.
  VoUtils::clearAllEffectExcept(static_cast<const char*>(nullptr));
  EXPECT_TRUE(VoUtils::s_effectVector.empty());
  EXPECT_EQ(VoUtils::playEffect("a"), -1);
}

TEST_F(SoundTest, PositionsOutsideTheRegistryPlayNothing) {
  VoUtils::addEffect(sound("one.wav"));
  // With one effect registered, 0 is the sole valid position; -1 and 1 lie just outside either
  // end.
  EXPECT_EQ(VoUtils::playEffectByIndex(-1), -1);
  EXPECT_EQ(VoUtils::playEffectByIndex(1), -1);
  EXPECT_GE(VoUtils::playEffectByIndex(0), 0);
}

TEST_F(SoundTest, StopAllExceptKeepsTheListedIdsAndTheMusic) {
  VoUtils::addEffect(sound("e.wav"));
  int music = VoUtils::playBackgroundMusic(sound("m.wav"), 1.f);
  int a = VoUtils::playEffect("e", true);
  int b = VoUtils::playEffect("e", true);
  int c = VoUtils::playEffect("e", true);
  int d = VoUtils::playEffect("e", true);
  ASSERT_GE(music, 0);
  ASSERT_GE(d, 0);
  VoUtils::stopAllEffectExcept(a, b, 0, d);  // d lies past the terminating 0
  EXPECT_TRUE(VoUtils::isEffectPlaying(a));
  EXPECT_TRUE(VoUtils::isEffectPlaying(b));
  // The check covers paused as well as playing, because a sound that was merely paused would also
  // report that it is not playing.
  EXPECT_FALSE(VoUtils::isEffectPlayingOrPaused(c));
  EXPECT_FALSE(VoUtils::isEffectPlayingOrPaused(d));
  EXPECT_TRUE(VoUtils::isEffectPlaying(music));

  VoUtils::stopAllEffectExcept(std::vector<int>{b});
  EXPECT_FALSE(VoUtils::isEffectPlayingOrPaused(a));
  EXPECT_TRUE(VoUtils::isEffectPlaying(b));
  // Pausing and stopping all effects both pass over the music, even though it has an id of the
  // same kind. The paused effect must still be reached by the stop that follows.
  VoUtils::pauseAllEffect();
  EXPECT_TRUE(VoUtils::isEffectPaused(b));
  EXPECT_TRUE(VoUtils::isEffectPlaying(music));
  VoUtils::stopAllEffect();
  EXPECT_FALSE(VoUtils::isEffectPlayingOrPaused(b));
  EXPECT_TRUE(VoUtils::isEffectPlaying(music));
}

TEST_F(SoundTest, TheMusicAlreadyPlayingIsKeptWithItsFirstVolume) {
  std::string file = sound("m.wav");
  int first = VoUtils::playBackgroundMusic(file, 0.6f);
  // Asking for the file that is already playing returns the running id and ignores the new 0.2.
  // After a stop the same call starts a new sound, with a new id and the 0.2 applied.
  int again = VoUtils::playBackgroundMusic(file, 0.2f);
  EXPECT_EQ(again, first);
  EXPECT_FLOAT_EQ(VoUtils::getBackgroundMusicVolume(), 0.6f);
  EXPECT_FLOAT_EQ(AudioEngine::getVolume(first), 0.6f);
  VoUtils::stopBackgroundMusic();
  EXPECT_EQ(VoUtils::getBackgroundMusicId(), -1);
  int anew = VoUtils::playBackgroundMusic(file, 0.2f);
  EXPECT_NE(anew, first);
  EXPECT_FLOAT_EQ(VoUtils::getBackgroundMusicVolume(), 0.2f);
}

TEST_F(SoundTest, MutedMusicStartsSilentAndComesBackAtItsVolume) {
  VoUtils::setIsBGMusicMute(true);
  int music = VoUtils::playBackgroundMusic(sound("m.wav"), 0.8f);
  // Two volumes are kept apart: the engine plays at 0 while muted, and VoUtils remembers the
  // requested 0.8 so that unmuting can restore it.
  EXPECT_FLOAT_EQ(AudioEngine::getVolume(music), 0.f);
  EXPECT_FLOAT_EQ(VoUtils::getBackgroundMusicVolume(), 0.8f);
  VoUtils::setIsBGMusicMute(false);
  EXPECT_FLOAT_EQ(AudioEngine::getVolume(music), 0.8f);
}

TEST_F(SoundTest, MuteSettingsAreWrittenOnlyWhenTheyChange) {
  auto* settings = engine::UserDefault::getInstance();
  EXPECT_FALSE(VoUtils::getIsEffectMute());
  VoUtils::setIsEffectMute(true);
  EXPECT_EQ(settings->getIntegerForKey("isEffectMute"), 1);
  settings->setIntegerForKey("isEffectMute", 7);  // shows a second write
  // The 7 planted in the settings would turn back into 1 if this call wrote again. Since the flag
  // is already set, the store is left untouched.
  VoUtils::setIsEffectMute(true);
  EXPECT_EQ(settings->getIntegerForKey("isEffectMute"), 7);
  VoUtils::setIsEffectMute(false);
  EXPECT_EQ(settings->getIntegerForKey("isEffectMute"), 0);

  // A fresh process reads the stored value once.
  settings->setIntegerForKey("isBGMusicMute", 1);
  // Setting the cached flag to -1 makes it count as not yet read, so the getter has to fetch the
  // stored 1.
  VoUtils::s_bgMusicMute = -1;
  EXPECT_TRUE(VoUtils::getIsBGMusicMute());
}

TEST_F(SoundTest, MutedEffectsStartSilentButForcedOnesSound) {
  VoUtils::addEffect(sound("e.wav"));
  VoUtils::setIsEffectMute(true);
  EXPECT_EQ(AudioEngine::getEffectsVolume(), 0.f);
  AudioEngine::setEffectsVolume(1.f);  // as after a resume elsewhere
  int forced = VoUtils::playEffectForce("e", true);
  EXPECT_EQ(mixerPercent(forced), 100);
  // The effects volume was just raised to full, so the silence of this sound has to come from the
  // mute setting that the forced call ignores.
  int quiet = VoUtils::playEffect("e", true);
  EXPECT_EQ(mixerPercent(quiet), 0);
}

TEST_F(SoundTest, PausingTheGameSoundSilencesEverythingAndResumeRestoresIt) {
  VoUtils::addEffect(sound("e.wav"));
  int music = VoUtils::playBackgroundMusic(sound("m.wav"), 0.5f);
  int effect = VoUtils::playEffect("e", true, 0.25f);
  VoUtils::pauseGameSound();
  // Silence is measured at the mixer, where the output volume shows whatever the engine still
  // reports as the sound's own volume.
  EXPECT_EQ(mixerPercent(music), 0);
  EXPECT_EQ(mixerPercent(effect), 0);
  VoUtils::resumeGameSound();
  EXPECT_EQ(mixerPercent(music), 50);
  EXPECT_EQ(mixerPercent(effect), 25);

  // Resuming must respect a mute set earlier: the music returns to 50 percent and the effect stays
  // at 0.
  VoUtils::setIsEffectMute(true);
  VoUtils::pauseGameSound();
  VoUtils::resumeGameSound();
  EXPECT_EQ(mixerPercent(music), 50);
  EXPECT_EQ(mixerPercent(effect), 0);
}

TEST_F(SoundTest, AOneSecondFadeStartsAtTheOwnVolumeEndsAtTheTargetAndCallsBackOnce) {
  VoUtils::addEffect(sound("e.wav"));
  int id = VoUtils::playEffect("e", true, 1.f);
  int calls = 0;
  std::string key = VoUtils::setEffectVolumeFadeTo(id, 1.f, 0.f, 0.f, false, [&] { ++calls; });
  // This second fade is started just for its key. The prefix "_effectTimer" is 12 characters long,
  // so substr(12) yields the number, which has to grow by one even for the id -1.
  std::string next = VoUtils::setEffectVolumeFadeTo(-1, 0.f, 0.f, 0.f, false, nullptr);
  ASSERT_EQ(key.rfind("_effectTimer", 0), 0u);
  EXPECT_EQ(next, "_effectTimer" + std::to_string(std::stoi(key.substr(12)) + 1));

  // An eighth of a second is exact in binary, so eight steps add up to exactly one second without
  // rounding drift.
  const float dt = 0.125f;
  harness_->step(1, dt);
  EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 1.f) << "the first step only takes the start";
  std::vector<float> volumes;
  // Seven steps take the volume from 0.875 down to 0.125, an eighth at a time, which leaves the
  // last eighth and the callback to the step after the loop.
  for (int i = 0; i < 7; ++i) {
    harness_->step(1, dt);
    volumes.push_back(AudioEngine::getVolume(id));
  }
  EXPECT_FLOAT_EQ(volumes.front(), 0.875f);
  EXPECT_FLOAT_EQ(volumes.back(), 0.125f);
  EXPECT_EQ(calls, 0);
  harness_->step(1, dt);  // exactly 1 s after the first step
  EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.f);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(VoUtils::isEffectPlaying(id)) << "no stop flag";
  // Further frames show that the callback is not repeated and that the finished fade has left the
  // scheduler.
  harness_->step(10, dt);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(engine::Director::getInstance()->getScheduler()->isScheduled(
      key, VoUtilsTimer::shared()));
}

TEST_F(SoundTest, AFadeOfAnUnknownIdStillEndsAndCallsBack) {
  int calls = 0;
  VoUtils::stopEffectFadeOut(123456, 0.2f, 0.f, [&] { ++calls; });
  harness_->stepSeconds(0.5f);
  EXPECT_EQ(calls, 1);
}

TEST_F(SoundTest, ABrokenFadeStaysWhereItIsWithoutItsCallback) {
  VoUtils::addEffect(sound("e.wav"));
  int id = VoUtils::playEffect("e", true, 1.f);
  int calls = 0;
  std::string key = VoUtils::stopEffectFadeOut(id, 1.f, 0.f, [&] { ++calls; });
  // Five steps cover at most 0.625 s of the one-second fade, so it is broken midway.
  harness_->step(5, 0.125f);
  VoUtils::breakEffectVolumeFade(key);
  float held = AudioEngine::getVolume(id);
  // Two seconds outlast the rest of the fade; a timer still alive would by now have lowered the
  // volume, stopped the sound and called back.
  harness_->stepSeconds(2.f);
  EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), held);
  EXPECT_TRUE(VoUtils::isEffectPlaying(id));
  EXPECT_EQ(calls, 0);
}

TEST_F(SoundTest, MusicFadesAreNotScaledByTheEffectVolume) {
  int music = VoUtils::playBackgroundMusic(sound("m.wav"), 1.f);
  AudioEngine::setEffectsVolume(0.5f);
  VoUtils::setEffectVolumeFadeTo(music, 0.f, 0.6f, 0.f, false, nullptr);
  harness_->step();
  // Scaled by the effects volume of 0.5, the target of 0.6 would read 30 here.
  EXPECT_EQ(mixerPercent(music), 60);
  EXPECT_FLOAT_EQ(VoUtils::getBackgroundMusicVolume(), 0.6f);
}

TEST_F(SoundTest, AFadeKeepsMutedMusicSilent) {
  VoUtils::setIsBGMusicMute(true);
  int music = VoUtils::playBackgroundMusic(sound("m.wav"), 0.3f);
  VoUtils::setEffectVolumeFadeTo(music, 0.f, 0.9f, 0.f, false, nullptr);
  harness_->step();
  EXPECT_EQ(mixerPercent(music), 0);
  VoUtils::setIsBGMusicMute(false);
  // Unmuting brings back 90 and not the 30 the music started with, so the fade updated the
  // remembered volume while the output stayed silent.
  EXPECT_EQ(mixerPercent(music), 90);
}

TEST_F(SoundTest, FadingTheMusicOutStopsIt) {
  int music = VoUtils::playBackgroundMusic(sound("m.wav"), 1.f);
  VoUtils::stopEffectFadeOut(music, 0.25f, 0.1f, nullptr);
  harness_->stepSeconds(0.1f);
  EXPECT_TRUE(VoUtils::isEffectPlaying(music)) << "the fade waits for its delay";
  // Delay and fade take 0.35 s together and 0.6 s have passed by the end of this call, so the
  // music is stopped and its id cleared.
  harness_->stepSeconds(0.5f);
  EXPECT_EQ(VoUtils::getBackgroundMusicId(), -1);
  EXPECT_FLOAT_EQ(VoUtils::getBackgroundMusicVolume(), 0.f);
  EXPECT_FALSE(VoUtils::isEffectPlayingOrPaused(music));
}

TEST_F(SoundTest, FinishedEffectsEndWithoutAnyoneCallingTheAudioEngine) {
  VoUtils::addEffect(sound("short.wav", 400));
  int id = VoUtils::playEffect("short");
  bool finished = false;
  AudioEngine::setFinishCallback(id, [&](int, const std::string&) { finished = true; });
  // The mixer's dummy device plays in real time: let it, while frames run.
  for (int i = 0; i < 300 && !finished; ++i) {
    // Frames alone don't move the mixer forward, so the loop waits in real time, for at least 3 s
    // in total before it gives up.
    SDL_Delay(10);
    harness_->step();
  }
  EXPECT_TRUE(finished);
}
