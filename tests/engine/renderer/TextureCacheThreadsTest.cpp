#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/testing/TestHarness.h"

using namespace engine;
using rendertest::fixture;

namespace {

// Headless: the cache's bookkeeping is what is under test, not GL.
class TextureCacheThreads : public ::testing::Test {
 protected:
  void SetUp() override { cache->removeAllTextures(); }
  void TearDown() override {
    cache->finishPendingLoads();
    cache->removeAllTextures();
  }
  TestHarness harness;
  TextureCache* cache = TextureCache::getInstance();
};

TEST_F(TextureCacheThreads, TextureTakenOnAWorkerOutlivesItsRemoval) {
  Texture2D* texture = cache->addImage(fixture("noname.png"));
  ASSERT_TRUE(texture);
  Texture2D* taken = nullptr;
  std::thread worker([&] { taken = cache->retainTextureForKey(fixture("noname.png")); });
  worker.join();
  ASSERT_EQ(taken, texture);
  EXPECT_EQ(texture->getReferenceCount(), 2u);

  // Held by the worker's reference, an unused-texture sweep leaves it; a forced removal drops
  // only the cache's reference.
  cache->removeUnusedTextures();
  EXPECT_EQ(cache->getTextureForKey(fixture("noname.png")), texture);
  cache->removeAllTextures();
  EXPECT_EQ(cache->getTextureForKey(fixture("noname.png")), nullptr);
  EXPECT_EQ(taken->getReferenceCount(), 1u);
  EXPECT_EQ(taken->getPixelsWide(), texture->getPixelsWide());
  taken->release();

  std::thread late([&] { taken = cache->retainTextureForKey(fixture("noname.png")); });
  late.join();
  EXPECT_EQ(taken, nullptr);
}

TEST_F(TextureCacheThreads, WorkersTakingTexturesWhileTheMainThreadSweepsLoseNone) {
  std::atomic<bool> stop{false};
  std::mutex handedMutex;
  std::vector<Texture2D*> handed;  // references the workers hand to the main thread
  std::vector<std::thread> workers;
  for (int w = 0; w < 2; ++w) {
    workers.emplace_back([&] {
      while (!stop.load()) {
        if (Texture2D* t = cache->retainTextureForKey(fixture("noname.png"))) {
          std::lock_guard<std::mutex> lock(handedMutex);
          handed.push_back(t);
        }
      }
    });
  }
  for (int round = 0; round < 200; ++round) {
    ASSERT_TRUE(cache->addImage(fixture("noname.png")));
    cache->removeUnusedTextures();
    // What the workers handed over so far goes back here, on the main thread.
    std::vector<Texture2D*> back;
    {
      std::lock_guard<std::mutex> lock(handedMutex);
      back.swap(handed);
    }
    for (Texture2D* t : back) {
      EXPECT_GE(t->getReferenceCount(), 1u);
      t->release();
    }
  }
  stop.store(true);
  for (std::thread& worker : workers) worker.join();
  for (Texture2D* t : handed) t->release();
}

TEST_F(TextureCacheThreads, ImagesPreparedOnAWorkerBecomeTexturesOnTheMainThread) {
  bool prepared = false, missing = true;
  std::thread worker([&] {
    prepared = cache->prepareImage(fixture("noname.png"), true);
    missing = cache->prepareImage(fixture("absent.png"), true);
  });
  worker.join();
  EXPECT_TRUE(prepared);
  EXPECT_FALSE(missing);
  // Decoded, but no texture yet: that is the main thread's to make.
  EXPECT_EQ(cache->getTextureCount(), 0u);
  EXPECT_TRUE(cache->hasPendingLoads());

  // A load asked for meanwhile waits for the decoded image instead of decoding again.
  int loaded = 0;
  Texture2D* got = nullptr;
  cache->addImageAsync(fixture("noname.png"), [&](Texture2D* t) {
    ++loaded;
    got = t;
  });
  EXPECT_EQ(loaded, 0);
  harness.step(1);
  EXPECT_EQ(loaded, 1);
  ASSERT_TRUE(got);
  EXPECT_EQ(cache->getTextureForKey(fixture("noname.png")), got);
  EXPECT_FALSE(cache->hasPendingLoads());

  // A cached image is not decoded again.
  std::thread again([&] { prepared = cache->prepareImage(fixture("noname.png"), true); });
  again.join();
  EXPECT_TRUE(prepared);
  EXPECT_FALSE(cache->hasPendingLoads());
}

}  // namespace
