#include <atomic>
#include <thread>
#include <vector>

#include "SkeletonTestSupport.h"
#include "document/VoSkeletonData.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/skeleton/Atlas.h"
#include "engine/testing/TestHarness.h"

namespace skeleton_test {
namespace {

// Loads on other threads, with the director started here: this is the main thread.
class SkeletonWorkerLoadTest : public SkeletonCacheTest {
 protected:
  void SetUp() override {
    SkeletonCacheTest::SetUp();
    textures->removeAllTextures();
  }
  void TearDown() override {
    harness.step(1);
    SkeletonCacheTest::TearDown();
    textures->finishPendingLoads();
    textures->removeAllTextures();
  }
  VoSkeletonData* loadOnAWorker() {
    VoSkeletonData* holder = nullptr;
    std::thread worker([&] { holder = cache->addSkeletonData(heroJson().c_str(), heroAtlas().c_str()); });
    worker.join();
    return holder;
  }
  engine::TestHarness harness;
  engine::TextureCache* textures = engine::TextureCache::getInstance();
};

TEST_F(SkeletonWorkerLoadTest, PageAlreadyInTheTextureCacheIsTakenWithAReference) {
  engine::Texture2D* texture = textures->addImage(fixture("hero.png"));
  ASSERT_TRUE(texture);
  VoSkeletonData* holder = loadOnAWorker();
  ASSERT_TRUE(holder);
  const auto& page = *holder->getAtlas()->getPages()[0];
  EXPECT_EQ(page.texture, texture);
  EXPECT_EQ(texture->getReferenceCount(), 2u);
  // A texture purge cannot take it from under the skeleton.
  textures->removeUnusedTextures();
  EXPECT_EQ(textures->getTextureForKey(fixture("hero.png")), texture);
  cache->removeUnusedSkeletonData();
  EXPECT_EQ(texture->getReferenceCount(), 1u);
}

TEST_F(SkeletonWorkerLoadTest, PageMissingFromTheTextureCacheIsDecodedThereAndMadeHere) {
  VoSkeletonData* holder = loadOnAWorker();
  ASSERT_TRUE(holder);
  const auto& page = *holder->getAtlas()->getPages()[0];
  EXPECT_EQ(page.texture, nullptr);
  EXPECT_EQ(page.width, 64);
  // No texture was made on the worker; its decoded image waits for the main thread.
  EXPECT_EQ(textures->getTextureCount(), 0u);
  harness.step(1);
  EXPECT_TRUE(textures->getTextureForKey(fixture("hero.png")));
}

TEST_F(SkeletonWorkerLoadTest, HolderTakenOnAWorkerSurvivesTheUnusedSweep) {
  ASSERT_TRUE(cache->addSkeletonData(heroJson().c_str(), heroAtlas().c_str()));
  VoSkeletonData* taken = nullptr;
  std::thread worker([&] { taken = cache->retainSkeletonData(heroJson().c_str()); });
  worker.join();
  ASSERT_TRUE(taken);
  cache->removeUnusedSkeletonData();
  EXPECT_EQ(cache->getSkeletonData(heroJson().c_str()), taken);
  // Given back on the main thread, the holder is unused again.
  taken->release();
  cache->removeUnusedSkeletonData();
  EXPECT_EQ(cache->getSkeletonData(heroJson().c_str()), nullptr);
}

TEST_F(SkeletonWorkerLoadTest, BeatenCopiesGiveTheirPageTexturesBackOnTheMainThread) {
  engine::Texture2D* texture = textures->addImage(fixture("hero.png"));
  ASSERT_TRUE(texture);
  constexpr int kThreads = 4;
  for (int round = 0; round < 5; ++round) {
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&] {
        ready.fetch_add(1);
        while (ready.load() < kThreads) std::this_thread::yield();
        cache->addSkeletonData(heroJson().c_str(), heroAtlas().c_str());
      });
    }
    for (std::thread& thread : threads) thread.join();
    // The cache's reference and the stored copy's page, plus those of copies not yet gone.
    EXPECT_GE(texture->getReferenceCount(), 2u);
    harness.step(1);
    EXPECT_EQ(texture->getReferenceCount(), 2u);
    cache->removeAllSkeletonData();
    EXPECT_EQ(texture->getReferenceCount(), 1u);
  }
}

}  // namespace
}  // namespace skeleton_test
