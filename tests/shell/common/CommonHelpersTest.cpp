/*
 * Checks shell helpers against a running game: the screen scale factors, the banner's remembered
 * position, the sign-in requests and the registration of the common sounds. Each test builds a
 * GameHarness first, calls the static helpers and reads the outcome back from the director,
 * VoUtils or the requests JavaBridge recorded. The button and sound tests clear the recorded state
 * beforehand, so that only their own calls count.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Director.h"
#include "platform/JavaBridge.h"
#include "platform/VoUtils.h"
#include "shell/Common.h"
#include "support/GameHarness.h"
#include "tables/ConfigDataTemplate.h"
#include "tables/SoundTemplate.h"

namespace {

using test_support::GameHarness;

TEST(ScaleFactors, AreThePlayableSizeOverTheDesignSizeTheViewReports) {
  struct Case {
    engine::Size frame;
    bool wide;
    float width;   // TO_SCALE_WIDTH
    float height;  // TO_SCALE_HEIGHT
    engine::Vec2 origin;
  };
  // The playable area is 1363 x 768. For 2048 x 1536 the visible width is 768 x 4/3 = 1024, which
  // gives a scale of 1024 / 1363, about 0.751, and an origin of (1363 - 1024) / 2 = 169.5.
  const Case cases[] = {
      // 2:1, fixed height: the design widens to 1536 x 768.
      {{2160, 1080}, true, 1363.f / 1536.f, 1.f, {86.5f, 0.f}},
      // 16:9, no border: the visible height is cut to about 766.7.
      {{1920, 1080}, false, 1.f, 1080.f * (1363.f / 1920.f) / 768.f, {0.f, (768.f - 1080.f * 1363.f / 1920.f) / 2.f}},
      // 4:3, no border: the visible width is cut.
      {{2048, 1536}, false, 1536.f * (768.f / 1536.f) * (2048.f / 1536.f) / 1363.f, 1.f, {(1363.f - 1024.f) / 2.f, 0.f}},
      {{1363, 768}, false, 1.f, 1.f, {0.f, 0.f}},
      // Exactly at the threshold is not wide.
      {{1645.f, 900.f}, false, -1.f, -1.f, {-1.f, -1.f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.frame.width)) + "x" + std::to_string(int(c.frame.height)));
    GameHarness game({c.frame});
    EXPECT_EQ(Common::isWideScreenDevice(), c.wide);
    // A negative width marks a row that checks only the wide-screen decision, here for the ratio
    // 1645 / 900, about 1.828.
    if (c.width < 0.f) {
      continue;
    }
    EXPECT_NEAR(TO_SCALE_WIDTH, c.width, 1e-4f);
    EXPECT_NEAR(TO_SCALE_HEIGHT, c.height, 1e-4f);
    EXPECT_NEAR(Common::getVisibleOrigin().x, c.origin.x, 0.01f);
    EXPECT_NEAR(Common::getVisibleOrigin().y, c.origin.y, 0.01f);
    if (c.wide) {
      EXPECT_EQ(engine::Director::getInstance()->getWinSize(), engine::Size(1536, 768));
    }
  }
}

TEST(Banner, ShowsWhereItWasShownLast) {
  GameHarness game;
  VoUtils::start();
  Common::showAds(false);
  // Without an argument the banner goes back to its last place: -2 after false, -1 after true.
  Common::showAds();
  EXPECT_EQ(VoUtils::getAdsLastPosY(), -2);
  Common::showAds(true);
  Common::showAds();
  EXPECT_EQ(VoUtils::getAdsLastPosY(), -1);
}

TEST(PlatformButtons, TheSignInButtonIsShownAndHiddenByItsActions) {
  GameHarness game;
  JavaBridge::clearRequests();
  Common::showHuaweiSignInButton();
  Common::hideHuaweiSignInButton();
  ASSERT_EQ(JavaBridge::requests().size(), 2u);
  EXPECT_EQ(JavaBridge::requests()[0].action, 115);
  EXPECT_EQ(JavaBridge::requests()[1].action, 116);
}

TEST(CommonSounds, EveryKeyOfTheCommonGroupIsRegistered) {
  GameHarness game;
  Common::sound.clearAllExcept(std::vector<std::string>());
  Common::loadCommonEffect();
  const auto& group = ConfigDataTemplate<SoundTemplate>::Lis("Common");
  ASSERT_FALSE(group.empty());
  for (const SoundTemplate* row : group) {
    SCOPED_TRACE(row->key);
    // Colons separate the file names; without one, find gives npos and substr keeps the entire
    // string.
    const std::string first = row->files.substr(0, row->files.find(':'));
    EXPECT_FALSE(VoUtils::getEffectKeyByFileName(first).empty());
  }
}

}  // namespace
