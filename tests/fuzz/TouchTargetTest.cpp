#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/TestHarness.h"
#include "framework/VoLayer.h"
#include "fuzz/FuzzTargets.h"
#include "shell/Common.h"
#include "shell/PBase.h"
#include "support/GameHarness.h"

// The touch targets as a fuzzer runs them: the input's steps reach the scene entered through the
// switch, and a scene that ends up taking no touch is reported.
namespace {

int g_padClicks = 0;

// A scene with one pad, 300 points square in the middle of the screen, that counts its clicks.
class PadScene : public PBase {
 public:
  static engine::Node* create(void* data) { return PBase::createSceneNode<PadScene>(data); }
  static void preload() {}
  GameNumber getGameNumber() override { return GAME_P011; }

  bool init() override {
    if (!PBase::init()) return false;
    const engine::Vec2 origin = Common::getVisibleOrigin();
    const engine::Size size = Common::getVisibleSize();
    VoLayer* pad = VoLayer::create();
    pad->setContentSize(engine::Size(300.f, 300.f));
    pad->setPosition(origin + engine::Vec2(size.width / 2.f - 150.f, size.height / 2.f - 150.f));
    pad->setClickAble(true);
    pad->setOnClick([](engine::Node*, VoTouchEvent*) { ++g_padClicks; });
    addChild(pad);
    pad_ = pad;
    return true;
  }

 protected:
  VoLayer* pad_ = nullptr;
};

// The same scene with its pad disabled once it has come in: only the base's menu and buttons
// still take a touch, and nothing leads on, as a step whose last piece flew off the screen.
class FrozenScene : public PadScene {
 public:
  static engine::Node* create(void* data) { return PBase::createSceneNode<FrozenScene>(data); }

  void onEnterTransitionDidFinish() override {
    PadScene::onEnterTransitionDidFinish();
    pad_->setEnabled(false, true);
  }
};

class TouchTargetTest : public ::testing::Test {
 protected:
  TouchTargetTest() {
    pomel_fuzz::prepareScratch(POMEL_FIXTURES_DIR);
    pomel_fuzz::setHarness(&harness_);
    pomel_fuzz::setFindingHandler([this](const std::string& finding) { findings_.push_back(finding); });
    g_padClicks = 0;
  }
  ~TouchTargetTest() override {
    pomel_fuzz::setFindingHandler(nullptr);
    pomel_fuzz::setHarness(nullptr);
  }

  void play(const std::vector<uint8_t>& input) {
    const pomel_fuzz::Target* touches = pomel_fuzz::findTarget("touch_p011");
    ASSERT_NE(touches, nullptr);
    touches->entry(input.data(), input.size());
  }

  engine::TestHarness harness_;
  std::vector<std::string> findings_;
};

TEST_F(TouchTargetTest, TheStepsReachTheSceneWherePointsAndLiftsSay) {
  test_support::ScopedSceneRegistration pad{GAME_P011, &PadScene::create, &PadScene::preload};
  struct Row {
    const char* what;
    std::vector<uint8_t> input;
    int clicks;
  };
  const Row rows[] = {
      {"nothing", {}, 0},
      {"a tap in the middle", {0, 128, 128}, 1},
      {"a tap in a corner", {0, 4, 4}, 0},
      {"two taps, a wait between", {0, 128, 128, 6, 10, 0, 128, 128}, 2},
      {"a press in the middle lifted in place", {2, 128, 128, 128, 128, 0}, 1},
      {"a press in the middle that the system cancels, a tap as the framework counts it",
       {2 | 8, 128, 128, 128, 128, 0}, 1},
      {"a drag from the middle off the pad", {2, 128, 128, 250, 250, 10}, 0},
      {"two fingers held still on the pad: the first one taps", {4, 0, 110, 110, 0, 0, 0}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    g_padClicks = 0;
    play(row.input);
    EXPECT_EQ(g_padClicks, row.clicks);
  }
  EXPECT_THAT(findings_, ::testing::IsEmpty());
}

TEST_F(TouchTargetTest, ASceneLeftTakingNoTouchAndLeadingNowhereIsAFinding) {
  test_support::ScopedSceneRegistration frozen{GAME_P011, &FrozenScene::create, &PadScene::preload};
  play({0, 128, 128});
  EXPECT_EQ(g_padClicks, 0);
  ASSERT_EQ(findings_.size(), 1u);
  EXPECT_THAT(findings_[0], ::testing::HasSubstr("p011 takes no touch and leads nowhere"));
}

}  // namespace
