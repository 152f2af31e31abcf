/*
 * Checks which sound key a particle effect derives from the path of its list, and when creating an
 * effect plays that sound. The keys are read back from the play records of the shared sound
 * controller, so those records are emptied before a measurement starts. The fixture also changes
 * the shared search paths and puts the saved ones back afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/TestHarness.h"
#include "platform/ResourceFolders.h"
#include "shell/Common.h"
#include "shell/ParticleSystemQuadEx.h"

namespace {

// The pack's particle lists on the search paths; the sound controller starts without records, so
// a record for a key means the key was played.
class ParticleSystemQuadExTest : public ::testing::Test {
 public:
  void SetUp() override {
    // Saved before the pack's folders go onto the paths, because the paths sit in a singleton and
    // would otherwise carry over into later tests.
    savedPaths = engine::FileUtils::getInstance()->getSearchPaths();
    ResourceFolders::use("", POMEL_PACK_DIR, POMEL_RESOURCES_DIR);
    Common::sound.clearAllExcept(std::vector<std::string>{});
  }
  void TearDown() override {
    Common::sound.clearAllExcept(std::vector<std::string>{});
    engine::FileUtils::getInstance()->setSearchPaths(savedPaths);
  }
  std::vector<std::string> played() const {
    std::vector<std::string> keys;
    for (const auto& [key, record] : Common::sound.playRecords) keys.push_back(key);
    return keys;
  }

  engine::TestHarness harness;
  std::vector<std::string> savedPaths;
};

TEST_F(ParticleSystemQuadExTest, TheSoundIsNamedAfterTheFilesBaseName) {
  struct Case {
    const char* path;
    std::vector<std::string> played;
  };
  const std::vector<Case> cases = {
      {"particles/step01.plist", {"Effect:step01"}},
      {"particles/finish.plist", {"Effect:finish"}},
      {"particles/finish_03.plist", {}},  // the table has no sound for it
      {"step01.plist", {}},               // no folder
      {"particles/step01", {}},           // no extension
      {"particles/step01.plist.bak", {}}, // only the last extension goes: "Effect:step01.plist"
      {nullptr, {}},
  };
  // Created silently, so it adds no record of its own. One particle serves all the cases because
  // playSoundEffect takes the path as an argument.
  ParticleSystemQuadEx* particle = ParticleSystemQuadEx::create("particles/correct02.plist", false);
  ASSERT_NE(particle, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path ? c.path : "null");
    Common::sound.clearAllExcept(std::vector<std::string>{});
    particle->playSoundEffect(c.path);
    EXPECT_EQ(played(), c.played);
  }
}

TEST_F(ParticleSystemQuadExTest, CreatePlaysTheSoundOnlyWhenAskedAndOnlyForAListThatLoads) {
  Common::sound.clearAllExcept(std::vector<std::string>{});
  ParticleSystemQuadEx* quiet = ParticleSystemQuadEx::create("particles/step01.plist", false);
  ASSERT_NE(quiet, nullptr);
  EXPECT_TRUE(played().empty());
  EXPECT_EQ(quiet->getReferenceCount(), 1u) << "autoreleased, not yet owned";
  EXPECT_EQ(ParticleSystemQuadEx::create("particles/step01_missing.plist", true), nullptr);
  EXPECT_EQ(ParticleSystemQuadEx::create(nullptr, true), nullptr);
  // Both failed creations asked for the sound, so empty records show that a list that does not
  // load stays silent.
  EXPECT_TRUE(played().empty());
  EXPECT_NE(ParticleSystemQuadEx::create("particles/step01.plist", true), nullptr);
  EXPECT_EQ(played(), std::vector<std::string>{"Effect:step01"});
}

}  // namespace
