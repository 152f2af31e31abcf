/*
 * Checks what the texture and skeleton caches hold at the moment the restaurant's scene is
 * created. The test registers its own create function beside the scene's preload; that function
 * notes the state of the caches and then calls the real create. The findings travel through
 * file-level variables, as the registered function captures nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/VoSkeletonDataCache.h"
#include "engine/renderer/TextureCache.h"
#include "scenes/restaurant/Model.h"
#include "scenes/restaurant/P051.h"
#include "shell/PLoader.h"
#include "support/GameHarness.h"

namespace {

using test_support::GameHarness;
using test_support::ScopedSceneRegistration;

// Pictures of the layers the restaurant's create builds in code (the top UI, the desk pop-up,
// the chef choice), one of each.
const std::vector<std::string> kLayerPictures = {"game/p056_UI/heart.png", "game/p051_pop/pos.png",
                                                 "game/p059_choose/ok.png"};
const std::string kChefSkeletonFile = std::string(Model::kChefSkeleton) + ".json";

PLoader::CreateSceneSelector s_realCreate = nullptr;
bool s_chefSkeletonReady = false;
std::vector<bool> s_picturesReady;

// What the preload left before the real create runs.
engine::Node* createNotingWhatIsReady(void* data) {
  s_chefSkeletonReady = VoSkeletonDataCache::getInstance()->getSkeletonData(kChefSkeletonFile.c_str()) != nullptr;
  s_picturesReady.clear();
  for (const std::string& picture : kLayerPictures)
    s_picturesReady.push_back(engine::TextureCache::getInstance()->getTextureForKey(picture) != nullptr);
  return s_realCreate(data);
}

TEST(RestaurantPreloadTest, TheLayersBuiltInCodeAndTheChefsSkeletonAreReadyBeforeTheCreate) {
  GameHarness game;
  // Entries left by an earlier test would otherwise pass for the work of this preload.
  engine::TextureCache::getInstance()->removeAllTextures();
  VoSkeletonDataCache::getInstance()->removeAllSkeletonData();
  // Must be read before the registration below replaces it, or the substitute would call itself
  // without end.
  s_realCreate = PLoader::getLoader(GAME_P051)->getCreateSceneSelector();
  ScopedSceneRegistration restaurant{GAME_P051, &createNotingWhatIsReady, &PBase::preloadScene<P051>};
  ASSERT_NE(game.enterScene(GAME_P051), nullptr);
  EXPECT_TRUE(s_chefSkeletonReady);
  // The list stays empty if the substitute never ran, so its size is checked before it is indexed.
  ASSERT_EQ(s_picturesReady.size(), kLayerPictures.size());
  for (size_t i = 0; i < kLayerPictures.size(); ++i) EXPECT_TRUE(s_picturesReady[i]) << kLayerPictures[i];
}

}  // namespace
