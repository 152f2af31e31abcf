#include <atomic>
#include <thread>

#include "SkeletonTestSupport.h"
#include "document/VoSkeletonAnimation.h"
#include "document/VoSkeletonData.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/testing/GraphicsHarness.h"
#include "support/GLRequirement.h"

namespace skeleton_test {
namespace {

TEST_F(SkeletonCacheTest, OneLoadPerJsonNameWhateverTheAtlasName) {
  VoSkeletonData* first = cache->addSkeletonData(heroJson().c_str(), heroAtlas().c_str());
  ASSERT_TRUE(first);
  ASSERT_TRUE(first->getSkeletonData());
  EXPECT_TRUE(first->getSkeletonData()->findAnimation("walk"));
  EXPECT_EQ(first->getReferenceCount(), 1u);  // the cache's own reference, none for the caller

  // The second atlas name is never read: a missing file does not matter on a hit.
  EXPECT_EQ(cache->addSkeletonData(heroJson().c_str(), "no/such.atlas"), first);
  EXPECT_EQ(cache->getSkeletonData(heroJson().c_str()), first);
  EXPECT_EQ(first->getReferenceCount(), 1u);
}

TEST_F(SkeletonCacheTest, KeysAreTheNamesAsWrittenNotTheFiles) {
  const std::string other = fixture("./hero.json");
  VoSkeletonData* plain = cache->addSkeletonData(heroJson().c_str(), heroAtlas().c_str());
  VoSkeletonData* dotted = cache->addSkeletonData(other.c_str(), heroAtlas().c_str());
  ASSERT_TRUE(plain);
  ASSERT_TRUE(dotted);
  EXPECT_NE(plain, dotted);
  EXPECT_EQ(cache->getSkeletonData("hero.json"), nullptr);
}

TEST_F(SkeletonCacheTest, NodesShareTheHolderAndEachHoldsAReference) {
  VoSkeletonAnimation* a = VoSkeletonAnimation::createWithFile(heroJson(), heroAtlas());
  VoSkeletonAnimation* b = VoSkeletonAnimation::createWithFile(heroJson(), heroAtlas());
  ASSERT_TRUE(a);
  ASSERT_TRUE(b);
  VoSkeletonData* holder = cache->getSkeletonData(heroJson().c_str());
  ASSERT_TRUE(holder);
  EXPECT_EQ(a->getSkeletonDataHolder(), holder);
  EXPECT_EQ(a->getSkeletonData(), holder->getSkeletonData());
  EXPECT_EQ(b->getSkeletonData(), holder->getSkeletonData());
  EXPECT_FALSE(a->isOwnsSkeletonData());
  EXPECT_EQ(holder->getReferenceCount(), 3u);
  // Nodes made through the cache record no file names.
  EXPECT_STREQ(a->getSkeletonDataFile(), "");
  EXPECT_STREQ(a->getAtlasFile(), "");

  // A holder in use survives the purge; once its nodes are gone the next purge drops it.
  a->retain();
  drainPool();  // b goes
  EXPECT_EQ(holder->getReferenceCount(), 2u);
  cache->removeUnusedSkeletonData();
  EXPECT_EQ(cache->getSkeletonData(heroJson().c_str()), holder);
  a->release();
  EXPECT_EQ(holder->getReferenceCount(), 1u);
  cache->removeUnusedSkeletonData();
  EXPECT_EQ(cache->getSkeletonData(heroJson().c_str()), nullptr);
}

TEST_F(SkeletonCacheTest, RemovingAHolderInUseLeavesItsNodesWorking) {
  struct Case {
    const char* name;
    void (*remove)(VoSkeletonDataCache*);
  };
  const Case cases[] = {
      {"removeSkeletonData", [](VoSkeletonDataCache* c) { c->removeSkeletonData(heroJson().c_str()); }},
      {"removeAllSkeletonData", [](VoSkeletonDataCache* c) { c->removeAllSkeletonData(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VoSkeletonAnimation* node = VoSkeletonAnimation::createWithFile(heroJson(), heroAtlas());
    ASSERT_TRUE(node);
    node->retain();
    drainPool();
    VoSkeletonData* holder = node->getSkeletonDataHolder();
    c.remove(cache);
    EXPECT_EQ(cache->getSkeletonData(heroJson().c_str()), nullptr);
    EXPECT_EQ(holder->getReferenceCount(), 1u);  // the node's alone
    EXPECT_TRUE(node->playAnimation("walk", true, 0));
    node->update(0.5f);
    EXPECT_STREQ(node->getPlayingAnimationName(0), "walk");

    // The name is loaded again: a second copy beside the one the node keeps.
    VoSkeletonData* again = cache->addSkeletonData(heroJson().c_str(), heroAtlas().c_str());
    ASSERT_TRUE(again);
    EXPECT_NE(again, holder);
    node->release();
    cache->removeAllSkeletonData();
  }
}

TEST_F(SkeletonCacheTest, UnusedHoldersGiveTheirPageTexturesBack) {
  engine::GraphicsHarness harness;
  POMEL_REQUIRE_GL(harness.ok());
  VoSkeletonData* holder = cache->addSkeletonData(heroJson().c_str(), heroAtlas().c_str());
  ASSERT_TRUE(holder);
  const auto& pages = holder->getAtlas()->getPages();
  ASSERT_EQ(pages.size(), 1u);
  // Loaded on the main thread: the page has its texture at once, from the texture cache.
  engine::Texture2D* texture = pages[0]->texture;
  ASSERT_TRUE(texture);
  EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(fixture("hero.png")), texture);
  const unsigned int held = texture->getReferenceCount();

  // Right after loading, with no node built, the holder counts as unused and is destroyed.
  cache->removeUnusedSkeletonData();
  EXPECT_EQ(cache->getSkeletonData(heroJson().c_str()), nullptr);
  EXPECT_EQ(texture->getReferenceCount(), held - 1);
}

TEST_F(SkeletonCacheTest, BadFilesGiveNullALogLineAndNothingCached) {
  const std::string brokenJson = writeScratch("broken-skeleton.json", "{ \"bones\": [ { \"name\": ");
  const std::string brokenAtlas = writeScratch("broken.atlas", "\npage.png\nsize: 64,64\n");
  struct Case {
    std::string json, atlas, message;
  };
  const Case cases[] = {
      {heroJson(), fixture("missing.atlas"), "create spine atlas failed: "},
      {heroJson(), brokenAtlas, "create spine atlas failed: "},
      {fixture("missing.json"), heroAtlas(), "create spine data failed: "},
      {brokenJson, heroAtlas(), "create spine data failed: "},
      {brokenJson, heroAtlas(), "create spine read skeleton data file error: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json + " / " + c.atlas);
    for (int attempt = 0; attempt < 2; ++attempt) {
      LogCapture log;
      EXPECT_EQ(cache->addSkeletonData(c.json.c_str(), c.atlas.c_str()), nullptr);
      // A failure is not remembered: the next call tries, and logs, again.
      EXPECT_EQ(log.count("VoUtils " + c.message), 1);
      EXPECT_EQ(cache->getSkeletonData(c.json.c_str()), nullptr);
    }
    LogCapture log;
    EXPECT_EQ(VoSkeletonAnimation::createWithFile(c.json, c.atlas), nullptr);
    EXPECT_EQ(log.count(c.message), 1);
  }
}

TEST_F(SkeletonCacheTest, ThreadsMissingTogetherKeepOneHolder) {
  constexpr int kThreads = 4;
  for (int round = 0; round < 10; ++round) {
    VoSkeletonData* got[kThreads] = {};
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        ready.fetch_add(1);
        while (ready.load() < kThreads) std::this_thread::yield();
        got[t] = VoSkeletonDataCache::getInstance()->addSkeletonData(heroJson().c_str(), heroAtlas().c_str());
      });
    }
    for (std::thread& thread : threads) thread.join();
    VoSkeletonData* stored = cache->getSkeletonData(heroJson().c_str());
    ASSERT_TRUE(stored);
    for (VoSkeletonData* holder : got) EXPECT_EQ(holder, stored);
    EXPECT_EQ(stored->getReferenceCount(), 1u);
    // Read on a worker: the page knows its size from the image file but waits for its texture.
    EXPECT_EQ(stored->getAtlas()->getPages()[0]->width, 64);
    cache->removeAllSkeletonData();
  }
}

}  // namespace
}  // namespace skeleton_test
