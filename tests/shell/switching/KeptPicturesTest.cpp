#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/VoSkeletonDataCache.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "shell/GameNumber.h"
#include "support/GLRequirement.h"
#include "support/GameHarness.h"

namespace {

using test_support::GameHarness;
using test_support::ScopedSceneRegistration;
using test_support::StandInScene;

// Pictures every switch shows again: the character loading screen of a game without a chosen
// chef, and the scene base's own buttons.
const std::vector<std::string> kShownOnEverySwitch = {"game/loading/character02_backdrop.png",
                                                      "game/loading/thing00.png", "button/next.png",
                                                      "button/camera.png", "button/snapshot/close.png"};
constexpr const char* kLoadingSkeleton = "game/loading/flower.json";
// A picture of the pack that no loading screen and no scene base shows.
constexpr const char* kScenePicture = "game/p051_scene/wing_left.png";

class KeptPicturesTest : public ::testing::Test {
 protected:
  static GameHarness::Options drawn() {
    GameHarness::Options options;
    options.graphics = true;
    return options;
  }

  // Each switch ends a second after the scene came in, past the scene's own delayed purge.
  void switchTo(GameNumber number) {
    ASSERT_NE(game.enterScene(number), nullptr);
    game.stepSeconds(1.f);
  }

  std::vector<engine::Texture2D*> cachedTextures() const {
    std::vector<engine::Texture2D*> textures;
    for (const std::string& file : kShownOnEverySwitch)
      textures.push_back(engine::TextureCache::getInstance()->getTextureForKey(file));
    return textures;
  }

  GameHarness game{drawn()};
  ScopedSceneRegistration first{GAME_P022, &StandInScene<GAME_P022>::create, &StandInScene<GAME_P022>::preload};
  ScopedSceneRegistration second{GAME_P020, &StandInScene<GAME_P020>::create, &StandInScene<GAME_P020>::preload};
};

TEST_F(KeptPicturesTest, LoadingScreensAndTheSceneBasesButtonsAreDecodedOnceForTheProcess) {
  POMEL_REQUIRE_GL(game.hasGraphics());
  switchTo(GAME_P022);
  const std::vector<engine::Texture2D*> kept = cachedTextures();
  for (size_t i = 0; i < kept.size(); ++i) EXPECT_NE(kept[i], nullptr) << kShownOnEverySwitch[i];
  EXPECT_NE(VoSkeletonDataCache::getInstance()->getSkeletonData(kLoadingSkeleton), nullptr);

  // The same textures on the switches after: none of them was decoded again.
  switchTo(GAME_P020);
  switchTo(GAME_P022);
  EXPECT_EQ(cachedTextures(), kept);
  EXPECT_NE(VoSkeletonDataCache::getInstance()->getSkeletonData(kLoadingSkeleton), nullptr);
}

TEST_F(KeptPicturesTest, OtherUnusedPicturesStillGoOnTheSwitch) {
  POMEL_REQUIRE_GL(game.hasGraphics());
  switchTo(GAME_P022);
  ASSERT_NE(engine::TextureCache::getInstance()->addImage(kScenePicture), nullptr);
  switchTo(GAME_P020);
  EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(kScenePicture), nullptr);
}

}  // namespace
