#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/testing/TestHarness.h"
#include "platform/VoUtils.h"
#include "support/SilentWav.h"
#include "shell/Common.h"
#include "shell/GameApplication.h"
#include "shell/GameActionBgMusicVolumeTo.h"
#include "shell/KuAudioControllerT.h"
#include "tables/SoundTemplate.h"

namespace {

using Controller = KuAudioControllerT<SoundTemplate>;

// A silent 8 kHz mono WAV of `seconds` (the mixer reads it whatever its extension).
void writeSilentWav(const std::string& path, float seconds) {
  test_support::writeSilentWav(path, static_cast<int>(seconds * 8000.f));
}

void resetSound() {
  engine::AudioEngine::stopAll();
  engine::AudioEngine::uncacheAll();
  VoUtils::s_effectKeyVector.clear();
  VoUtils::s_effectVector.clear();
  VoUtils::s_effectMute = -1;
  VoUtils::s_bgMusicMute = -1;
  VoUtils::s_bgMusicEffectId = -1;
  VoUtils::s_currentBGMusic.clear();
  VoUtils::s_bgMusicVolume = 1.f;
  VoUtils::s_bgMusicIsPlaying = false;
}

// A booted director on the manual clock, a scratch resource folder holding the sound files the
// tests play (long enough to sound through every test), and a fresh controller.
class SoundControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_ = std::make_unique<engine::TestHarness>();
    const char* tmp = std::getenv("POMEL_TEST_TMP");
    std::filesystem::path base = tmp && *tmp ? tmp : std::filesystem::temp_directory_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    scratch_ = (base / (std::string("sound_") + info->name())).string() + "/";
    std::filesystem::remove_all(scratch_);
    std::filesystem::create_directories(scratch_);
    engine::UserDefault::setStoreFile(scratch_ + "settings.db");
    for (const char* file :
         {"button", "cutfood_1", "cutfood_2", "cutfood_3", "temp_juice", "change01", "P010_008",
          "Uncle_thank", "Dazer_leave", "take", "temp_machine"}) {
      writeSilentWav(scratch_ + "sound/" + file + ".mp3", 30.f);
    }
    // The music is streamed and decoded by its extension: it must be a real MP3.
    std::filesystem::copy_file(std::string(POMEL_FIXTURES_DIR) + "/audio/silence.mp3",
                               scratch_ + "sound/bgm1.mp3");
    savedPaths_ = engine::FileUtils::getInstance()->getSearchPaths();
    engine::FileUtils::getInstance()->addSearchPath(scratch_, true);
    resetSound();
    sound_ = std::make_unique<Controller>();
  }

  void TearDown() override {
    sound_.reset();
    resetSound();
    engine::FileUtils::getInstance()->setSearchPaths(savedPaths_);
    harness_.reset();
  }

  // Runs frames until `seconds` have passed; the controller's tick runs every 0.1 s of them.
  void run(float seconds) { harness_->stepSeconds(seconds, 0.02f); }

  ConParam* record(const std::string& key) {
    auto it = sound_->playRecords.find(key);
    return it == sound_->playRecords.end() ? nullptr : it->second.get();
  }

  std::unique_ptr<engine::TestHarness> harness_;
  std::unique_ptr<Controller> sound_;
  std::string scratch_;
  std::vector<std::string> savedPaths_;
};

}  // namespace

TEST_F(SoundControllerTest, PlayingAKeyTwiceStartsTwoSoundsAndFollowsTheSecond) {
  const int first = sound_->play("Common:button");
  ASSERT_GE(first, 0);
  const int second = sound_->play("Common:button");
  ASSERT_GE(second, 0);
  EXPECT_NE(first, second);
  EXPECT_TRUE(VoUtils::isEffectPlaying(first));
  EXPECT_EQ(record("Common:button")->audioId, second);
  EXPECT_EQ(record("Common:button")->state, ConParam::kFinished);
  EXPECT_EQ(record("Common:button")->effectKey, "button");
  EXPECT_TRUE(sound_->isPlaying("Common:button"));
  VoUtils::stopEffect(second);
  EXPECT_FALSE(sound_->isPlaying("Common:button"));
  // Both plays registered the one file once.
  EXPECT_EQ(VoUtils::s_effectVector, std::vector<std::string>{"sound/button.mp3"});
  EXPECT_EQ(sound_->fileUseCounts.at("sound/button.mp3"), 1);
  EXPECT_TRUE(sound_->tickScheduled);
}

TEST_F(SoundControllerTest, ALoopingKeyPlayedAgainStopsItsEarlierLoop) {
  const std::string key = "P008:sfx_02";  // loops
  const int first = sound_->play(key);
  ASSERT_GE(first, 0);
  const int second = sound_->play(key);
  ASSERT_GE(second, 0);
  EXPECT_NE(first, second);
  EXPECT_FALSE(VoUtils::isEffectPlayingOrPaused(first));
  EXPECT_TRUE(VoUtils::isEffectPlaying(second));
  sound_->pause(key);
  EXPECT_TRUE(VoUtils::isEffectPaused(second));
  EXPECT_FALSE(VoUtils::isEffectPlaying(first)) << "a pause of the key leaves nothing of it sounding";

  // A paused loop goes too, and a delayed start keeps the earlier loop until it replaces it.
  const int third = sound_->play(key);
  EXPECT_FALSE(VoUtils::isEffectPlayingOrPaused(second));
  EXPECT_EQ(sound_->play(key, 0.f, 0.2f, true, nullptr, 1.f), third);
  EXPECT_TRUE(VoUtils::isEffectPlaying(third));
  run(0.35f);
  const int fourth = record(key)->audioId;
  ASSERT_GE(fourth, 0);
  EXPECT_NE(fourth, third);
  EXPECT_FALSE(VoUtils::isEffectPlayingOrPaused(third));
  EXPECT_TRUE(VoUtils::isEffectPlaying(fourth));

  // A stop at the end of a fade silences the key entirely.
  sound_->setVolumeFadeTo(key, 0.1f, 0.f, 0.f, true, nullptr);
  run(0.3f);
  for (int id : {first, second, third, fourth}) EXPECT_FALSE(VoUtils::isEffectPlayingOrPaused(id)) << id;
  EXPECT_FALSE(sound_->isPlaying(key));

  // Sounds that do not loop still overlap, also after a loop of the same key.
  const int looping = sound_->play(key);
  const int once = sound_->play(key, 0.f, 0.f, false, nullptr, 1.f);
  const int overlap = sound_->play(key, 0.f, 0.f, false, nullptr, 1.f);
  EXPECT_FALSE(VoUtils::isEffectPlayingOrPaused(looping));
  EXPECT_TRUE(VoUtils::isEffectPlaying(once));
  EXPECT_TRUE(VoUtils::isEffectPlaying(overlap));
}

TEST_F(SoundControllerTest, AnUnknownKeyPlaysNothingAndLeavesNoRecord) {
  EXPECT_EQ(sound_->play("Nobody:none"), -1);
  EXPECT_EQ(sound_->play("Nobody:none", 0.f, 0.f, false, nullptr, 1.f), -1);
  EXPECT_FALSE(sound_->isPlaying("Nobody:none"));
  EXPECT_TRUE(sound_->playRecords.empty());
  sound_->pause("Nobody:none");
  sound_->playBackgroundMusic("Nobody:none", -1.f);
  EXPECT_EQ(VoUtils::getBackgroundMusicId(), -1);
  EXPECT_EQ(sound_->getSoundFilePath("Nobody:none", nullptr), "");
}

TEST_F(SoundControllerTest, AKeyWhoseFileIsMissingKeepsTheIdMinusOne) {
  // "Common:popup" names a file the scratch folder lacks.
  EXPECT_EQ(sound_->play("Common:popup"), -1);
  ASSERT_NE(record("Common:popup"), nullptr);
  EXPECT_EQ(record("Common:popup")->audioId, -1);
  EXPECT_FALSE(sound_->isPlaying("Common:popup"));
}

TEST_F(SoundControllerTest, ADelayedKeyStartsAtTheFirstTickAfterItsDelay) {
  // "P006:006" waits 0.2 s and has never sounded: the call itself gives -1.
  EXPECT_EQ(sound_->play("P006:006"), -1);
  EXPECT_EQ(record("P006:006")->state, ConParam::kWaitingForDelay);
  EXPECT_FALSE(sound_->isPlaying("P006:006"));
  run(0.12f);
  EXPECT_FALSE(sound_->isPlaying("P006:006"));
  run(0.2f);
  EXPECT_TRUE(sound_->isPlaying("P006:006"));
  EXPECT_EQ(record("P006:006")->state, ConParam::kFinished);
  const int started = record("P006:006")->audioId;
  ASSERT_GE(started, 0);
  // A second delayed play answers with the sound it followed so far.
  EXPECT_EQ(sound_->play("P006:006"), started);
}

TEST_F(SoundControllerTest, ATimeLimitStopsTheSoundAndPauseHoldsIt) {
  const int id = sound_->play("Common:spot");  // 1.5 s limit
  ASSERT_GE(id, 0);
  EXPECT_EQ(record("Common:spot")->state, ConParam::kTimeLimited);
  run(1.3f);
  EXPECT_TRUE(sound_->isPlaying("Common:spot"));
  run(0.4f);
  EXPECT_FALSE(sound_->isPlaying("Common:spot"));
  EXPECT_FALSE(VoUtils::isEffectPlayingOrPaused(id));
  EXPECT_EQ(record("Common:spot")->state, ConParam::kFinished);

  const int again = sound_->play("Common:spot");
  ASSERT_GE(again, 0);
  sound_->pause("Common:spot");
  EXPECT_FALSE(sound_->isPlaying("Common:spot"));
  EXPECT_TRUE(VoUtils::isEffectPaused(again));
  run(2.f);
  // Its time stood still: the paused sound was never stopped.
  EXPECT_EQ(record("Common:spot")->state, ConParam::kTimeLimited);
  EXPECT_TRUE(VoUtils::isEffectPaused(again));
}

TEST_F(SoundControllerTest, ADelayedTimeLimitCountsFromTheStartOfTheSound) {
  EXPECT_EQ(sound_->play("Common:button", 0.3f, 0.25f, false, nullptr, 1.f), -1);
  EXPECT_EQ(record("Common:button")->state, ConParam::kWaitingForDelay);
  run(0.32f);
  EXPECT_EQ(record("Common:button")->state, ConParam::kTimeLimited);
  const int id = record("Common:button")->audioId;
  ASSERT_GE(id, 0);
  run(0.2f);
  EXPECT_TRUE(VoUtils::isEffectPlaying(id));
  run(0.25f);
  EXPECT_EQ(record("Common:button")->state, ConParam::kFinished);
  EXPECT_FALSE(VoUtils::isEffectPlayingOrPaused(id));
}

TEST_F(SoundControllerTest, PreloadOfAWholeKeyTakesJustThatKey) {
  sound_->preload("Common:button");
  EXPECT_EQ(sound_->playRecords.size(), 1u);
  EXPECT_EQ(VoUtils::s_effectVector, std::vector<std::string>{"sound/button.mp3"});
  sound_->preload("");
  EXPECT_EQ(sound_->playRecords.size(), 1u);
}

TEST_F(SoundControllerTest, APausedDelayedKeyNeverStartsUntilPlayedAgain) {
  sound_->play("P006:006");
  sound_->pause("P006:006");
  run(1.f);
  EXPECT_EQ(record("P006:006")->state, ConParam::kWaitingForDelay);
  EXPECT_EQ(record("P006:006")->audioId, -1);
  sound_->play("P006:006");
  run(0.35f);
  EXPECT_TRUE(sound_->isPlaying("P006:006"));
}

TEST_F(SoundControllerTest, BlockerKeysRefuseAPlayWhileTheySoundOrArePaused) {
  // "Effect:cloth" lists itself.
  const int cloth = sound_->play("Effect:cloth");
  ASSERT_GE(cloth, 0);
  EXPECT_EQ(sound_->play("Effect:cloth"), -1);
  EXPECT_EQ(record("Effect:cloth")->audioId, cloth);
  EXPECT_TRUE(VoUtils::isEffectPlaying(cloth));
  sound_->pause("Effect:cloth");
  EXPECT_EQ(sound_->play("Effect:cloth"), -1);
  VoUtils::stopEffect(cloth);
  EXPECT_GE(sound_->play("Effect:cloth"), 0);

  // A guest's thanks wait while "Dazer:leave" sounds; the refused key gets no record.
  const int leave = sound_->play("Dazer:leave");
  ASSERT_GE(leave, 0);
  EXPECT_EQ(sound_->play("Uncle:thank"), -1);
  EXPECT_EQ(record("Uncle:thank"), nullptr);
  VoUtils::stopEffect(leave);
  EXPECT_GE(sound_->play("Uncle:thank"), 0);
  // A blocker in its time limit blocks even before its sound has an id.
  sound_->getFreeConParam("Dazer:leave")->state = ConParam::kTimeLimited;
  EXPECT_EQ(sound_->play("Uncle:thank"), -1);
}

TEST_F(SoundControllerTest, ChoiceModesTakeTurnsOrNeverRepeat) {
  std::vector<std::string> chosen;
  for (int i = 0; i < 40; ++i) {
    sound_->play("Common:cut");  // three files, no repetition
    chosen.push_back(record("Common:cut")->effectKey);
  }
  for (size_t i = 1; i < chosen.size(); ++i) EXPECT_NE(chosen[i], chosen[i - 1]) << i;

  SoundTemplate order;
  order.key = "Common:cut";
  order.files = "sound/cutfood_1.mp3:sound/cutfood_2.mp3:sound/cutfood_3.mp3";
  order.mode = "Order";
  sound_->clearAllExcept(nullptr);
  std::vector<std::string> turns;
  for (int i = 0; i < 4; ++i) turns.push_back(sound_->getSoundFilePath("Ordered", &order));
  sound_->clearAllExcept(std::vector<std::string>{});
  turns.push_back(sound_->getSoundFilePath("Ordered", &order));
  EXPECT_EQ(turns, (std::vector<std::string>{"sound/cutfood_1.mp3", "sound/cutfood_2.mp3",
                                             "sound/cutfood_3.mp3", "sound/cutfood_1.mp3",
                                             "sound/cutfood_1.mp3"}));

  // A given row plays its own files with the given settings; its turn is the key's own.
  const int id = sound_->play("Common:cut", 0.f, 0.f, true, &order, 0.5f);
  ASSERT_GE(id, 0);
  EXPECT_EQ(record("Common:cut")->effectKey, "cutfood_1");
  sound_->play("Common:cut", 0.f, 0.f, true, &order, 0.5f);
  EXPECT_EQ(record("Common:cut")->effectKey, "cutfood_2");
  EXPECT_TRUE(record("Common:cut")->loop);
  EXPECT_FLOAT_EQ(record("Common:cut")->volume, 0.5f);

  order.mode = "NoRepetitionRandom";
  order.files = "sound/button.mp3";
  for (int i = 0; i < 3; ++i) EXPECT_EQ(sound_->getSoundFilePath("One", &order), "sound/button.mp3");
}

TEST_F(SoundControllerTest, SplitKeepsEmptyPieces) {
  struct Case {
    const char* text;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"", {""}}, {"a", {"a"}}, {"a:b", {"a", "b"}}, {":a::", {"", "a", "", ""}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> out{"kept"};
    Controller::split(c.text, ':', out);
    std::vector<std::string> expected{"kept"};
    expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
    EXPECT_EQ(out, expected) << c.text;
  }
}

TEST_F(SoundControllerTest, PreloadRegistersTheCommonGroupOnceAndSchedulesNoTick) {
  sound_->preload("Common");
  EXPECT_EQ(sound_->playRecords.size(), 25u);
  EXPECT_EQ(sound_->fileUseCounts.at("sound/take.mp3"), 2);
  EXPECT_FALSE(sound_->tickScheduled);
  for (const auto& [key, r] : sound_->playRecords) EXPECT_EQ(r->state, ConParam::kNew) << key;
  EXPECT_GE(VoUtils::getEffectIndexByKey("take"), 0);
  const size_t registered = VoUtils::s_effectVector.size();
  sound_->preload("Common");
  sound_->play("Common:take");
  EXPECT_EQ(VoUtils::s_effectVector.size(), registered);
}

TEST_F(SoundControllerTest, TheSceneSwitchResetFinishesEveryRecordAndClearsAll) {
  sound_->play("Common:button");
  sound_->play("Common:spot");
  sound_->play("P006:006");
  sound_->pause("Common:button");
  // What the scene switch does, in its order.
  VoUtils::stopBackgroundMusic();
  for (auto& [key, r] : sound_->playRecords) {
    r->paused = false;
    r->state = ConParam::kFinished;
  }
  VoUtils::stopAllEffect();
  run(0.5f);
  EXPECT_EQ(record("P006:006")->audioId, -1);  // the waiting start never came
  sound_->clearAllExcept(std::vector<std::string>{});
  EXPECT_TRUE(sound_->playRecords.empty());
  EXPECT_TRUE(sound_->fileUseCounts.empty());
  EXPECT_TRUE(sound_->choiceIndex.empty());
  EXPECT_TRUE(VoUtils::s_effectVector.empty());
}

TEST_F(SoundControllerTest, ClearingKeepsTheKeptKeysRecordAndFiles) {
  sound_->play("Common:button");
  sound_->play("Common:cut");
  sound_->clearAllExcept("Common:button", "Nobody:none", static_cast<const char*>(nullptr));
  ASSERT_NE(record("Common:button"), nullptr);
  EXPECT_EQ(record("Common:cut"), nullptr);
  EXPECT_EQ(VoUtils::s_effectVector, std::vector<std::string>{"sound/button.mp3"});
  EXPECT_TRUE(sound_->fileUseCounts.empty());
  sound_->play("Common:button");
  EXPECT_EQ(VoUtils::s_effectVector, std::vector<std::string>{"sound/button.mp3"});
  EXPECT_TRUE(sound_->fileUseCounts.empty());  // the kept record means no second registration
}

TEST_F(SoundControllerTest, FadingAKeyOutStopsItAndFinishesItsRecord) {
  const int id = sound_->play("Common:spot");
  bool done = false;
  sound_->setVolumeFadeTo("Common:spot", 0.3f, 0.f, 0.f, true, [&done] { done = true; });
  run(0.6f);
  EXPECT_TRUE(done);
  EXPECT_EQ(record("Common:spot")->state, ConParam::kFinished);
  EXPECT_FALSE(VoUtils::isEffectPlayingOrPaused(id));
  // A key without a record fades nothing but still reports the end.
  bool other = false;
  sound_->setVolumeFadeTo("Nobody:none", 0.1f, 0.f, 0.f, true, [&other] { other = true; });
  run(0.3f);
  EXPECT_TRUE(other);
}

TEST_F(SoundControllerTest, FadesEndWithTheirController) {
  sound_->play("Common:spot");
  bool done = false;
  sound_->setVolumeFadeTo("Common:spot", 0.3f, 0.f, 0.f, true, [&done] { done = true; });
  sound_->setVolumeFadeTo("Common:spot", 0.3f, 0.5f, 0.2f, false, [&done] { done = true; });
  run(0.1f);
  sound_.reset();  // the fades would read its records when they end
  run(0.6f);
  EXPECT_FALSE(done);
  // A finished fade leaves nothing for the destructor to end.
  sound_ = std::make_unique<Controller>();
  sound_->play("Common:spot");
  sound_->setVolumeFadeTo("Common:spot", 0.1f, 0.f, 0.f, true, [&done] { done = true; });
  run(0.3f);
  EXPECT_TRUE(done);
  sound_.reset();
}

// Run only by the test below, in a process of its own: the game's own controller, a static,
// still lists a fade when the process ends.
TEST(SoundControllerAtExit, DISABLED_LeavesAFadeListedAndEnds) {
  engine::TestHarness harness;
  Common::sound.setVolumeFadeTo("Common:spot", 1.f, 0.f, 0.f, true, nullptr);
  harness.step();
}

// The controller breaks its fades when it dies, whenever that is among the statics: the process
// ends without touching freed memory (an AddressSanitizer build reports it and fails the exit).
TEST(SoundControllerAtExit, AProcessEndingWithAFadeListedEndsCleanly) {
  const char* tmp = std::getenv("POMEL_TEST_TMP");
  const std::filesystem::path base = tmp && *tmp ? tmp : std::filesystem::temp_directory_path();
  const std::string output = (base / "fade_at_exit.txt").string();
  const std::string command = "'" + std::filesystem::read_symlink("/proc/self/exe").string() +
                              "' --gtest_also_run_disabled_tests"
                              " --gtest_filter=SoundControllerAtExit.DISABLED_LeavesAFadeListedAndEnds > '" +
                              output + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(output);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(WIFEXITED(status)) << text;
  EXPECT_EQ(WEXITSTATUS(status), 0) << text;
  EXPECT_NE(text.find("[  PASSED  ] 1 test"), std::string::npos) << text;
  EXPECT_EQ(text.find("ERROR: AddressSanitizer"), std::string::npos) << text;
}

// The game's shut-down ends the fades while everything their ends reach still lives.
TEST_F(SoundControllerTest, TheGamesShutDownEndsTheFadesBeforeAnyRuns) {
  bool done = false;
  {
    GameApplication application;
    // A key without a record fades the id -1: it still runs to its end and calls back.
    Common::sound.setVolumeFadeTo("Common:spot", 0.3f, 0.f, 0.f, true, [&done] { done = true; });
    run(0.1f);
  }
  run(0.6f);
  EXPECT_FALSE(done);
}

TEST_F(SoundControllerTest, BackgroundMusicPlaysOnceWithTheRowsVolumeAndNoRecord) {
  sound_->playBackgroundMusic("BGM:p051_scene", -1.f);
  const int music = VoUtils::getBackgroundMusicId();
  ASSERT_GE(music, 0);
  EXPECT_EQ(VoUtils::s_currentBGMusic, "sound/bgm1.mp3");
  EXPECT_FLOAT_EQ(VoUtils::getBackgroundMusicVolume(), 1.f);
  sound_->playBackgroundMusic("BGM:p051_scene", -1.f);
  EXPECT_EQ(VoUtils::getBackgroundMusicId(), music);
  EXPECT_TRUE(sound_->playRecords.empty());
}

TEST_F(SoundControllerTest, TheGameHasOneControllerThatStartsEmpty) {
  EXPECT_FALSE(Common::sound.tickScheduled);
  EXPECT_TRUE(Common::sound.playRecords.empty());
}

TEST_F(SoundControllerTest, TheMusicVolumeActionMovesInSteps) {
  VoUtils::playBackgroundMusic("sound/bgm1.mp3", 1.f);
  engine::Scene* scene = engine::Scene::create();
  engine::Director::getInstance()->runWithScene(scene);
  engine::Node* node = engine::Node::create();
  scene->addChild(node);
  node->runAction(GameActionBgMusicVolumeTo::create(2.f, 0.f));
  run(1.f);
  EXPECT_NEAR(VoUtils::getBackgroundMusicVolume(), 0.5f, 0.02f);
  run(1.1f);
  EXPECT_FLOAT_EQ(VoUtils::getBackgroundMusicVolume(), 0.f);

  // To the volume it already has: nothing changes.
  VoUtils::setBackgroundMusicVolume(0.4f);
  node->runAction(GameActionBgMusicVolumeTo::create(0.5f, 0.4f));
  run(0.25f);
  EXPECT_FLOAT_EQ(VoUtils::getBackgroundMusicVolume(), 0.4f);

  GameActionBgMusicVolumeTo* copy = GameActionBgMusicVolumeTo::create(1.f, 0.2f)->clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_FLOAT_EQ(copy->getDuration(), 1.f);
  node->runAction(copy->reverse());
  run(1.1f);
  EXPECT_FLOAT_EQ(VoUtils::getBackgroundMusicVolume(), 0.2f);
}
