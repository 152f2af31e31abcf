// The pack the build writes for the game: the files this area's code opens hold what it reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "document/VoActionTimeline.h"
#include "document/VoLayerJson.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/nodes/Scene.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/GraphicsHarness.h"
#include "platform/ResourceFolders.h"
#include "tables/ConfigDataTemplate.h"
#include "tables/SoundTemplate.h"

namespace {

const std::string kPack = POMEL_PACK_DIR;

// Exceptions are off, so a missing or malformed file gives a discarded value, which callers must
// test before reading from it.
nlohmann::json readDocument(const std::string& path) {
  std::ifstream in(kPack + "/" + path);
  return nlohmann::json::parse(in, nullptr, false);
}

// The first node of that name in a format-2 node tree, or null.
const nlohmann::json* findNode(const nlohmann::json& node, const std::string& name) {
  // The search goes depth first, a node before its children. The pointer returned points into the
  // tree passed in, so the document must outlive it.
  if (node.value("Name", "") == name) return &node;
  if (node.contains("Children")) {
    for (const nlohmann::json& child : node["Children"]) {
      if (const nlohmann::json* found = findNode(child, name)) return found;
    }
  }
  return nullptr;
}

TEST(GamePack, ProgressBarDocumentsHoldTheirNamedNodesAndSlideAnimations) {
  struct Case {
    const char* document;
    std::vector<std::pair<std::string, std::string>> nodes;  // name, kind word
  };
  const Case cases[] = {
      {"game/json/progressDefault.json", {{"progress", "PanelObjectData"}, {"bar", "SpriteObjectData"}}},
      {"game/json/progressVertical.json", {{"progress", "PanelObjectData"}, {"bar", "SpriteObjectData"}}},
      {"game/json/progressPointer.json",
       {{"progress", "PanelObjectData"}, {"pointer", "SpriteObjectData"}, {"endPos", "PanelObjectData"},
        {"partSprite", "SpriteObjectData"}, {"noSprite", "SpriteObjectData"}, {"yesSprite", "SpriteObjectData"}}},
      {"game/json/progressSpecial.json",
       {{"progress", "PanelObjectData"}, {"bar_02", "SpriteObjectData"}, {"youbiao_01", "SpriteObjectData"},
        {"youbiao_02", "SpriteObjectData"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    const nlohmann::json doc = readDocument(c.document);
    ASSERT_FALSE(doc.is_discarded());
    const nlohmann::json& content = doc["Content"]["Content"];
    for (const auto& [name, kind] : c.nodes) {
      const nlohmann::json* node = findNode(content["ObjectData"], name);
      // Fatal, because the next lines read through the pointer.
      ASSERT_NE(node, nullptr) << name;
      EXPECT_EQ((*node)["ctype"], kind) << name;
      // Panels need no picture, so only nodes that carry FileData are followed to a file. Its path
      // is relative to the root of the pack.
      if (node->contains("FileData")) {
        EXPECT_TRUE(std::filesystem::exists(kPack + "/" + (*node)["FileData"]["Path"].get<std::string>())) << name;
      }
    }
    std::set<std::string> ranges;
    for (const nlohmann::json& range : content["AnimationList"]) {
      EXPECT_GT(range["EndIndex"].get<int>(), range["StartIndex"].get<int>());
      ranges.insert(range["Name"].get<std::string>());
    }
    // Comparing sets ignores the order of the ranges but allows no further name: a third animation
    // in a document fails here.
    EXPECT_EQ(ranges, (std::set<std::string>{"progressIn", "progressOut"}));
  }
}

// A running scene with the game's pack on the search paths.
class GamePackScene : public ::testing::Test {
 protected:
  void SetUp() override {
    // The search paths must be in place before a document is created, as the tests name documents
    // relative to the pack.
    ResourceFolders::use("", kPack, POMEL_RESOURCES_DIR);
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    graphics.step(1);
  }
  void TearDown() override {
    // This runs before the graphics member is destroyed, so pooled nodes are released while the
    // harness still exists. Dropping FileUtils afterwards keeps these search paths from reaching
    // the next test.
    engine::AutoreleasePool::getInstance()->clear();
    engine::FileUtils::destroyInstance();
  }
  engine::GraphicsHarness graphics;
};

TEST_F(GamePackScene, ProgressBarsBuildAndSlideInToTheirShownPlaceAtTheLastFrameOfProgressIn) {
  struct Case {
    const char* document;
    std::vector<const char*> sprites;
    std::vector<const char*> layers;
  };
  const Case cases[] = {
      {"game/json/progressDefault.json", {"bar"}, {"progress"}},
      {"game/json/progressVertical.json", {"bar"}, {"progress"}},
      {"game/json/progressPointer.json", {"pointer", "partSprite", "noSprite", "yesSprite"}, {"progress", "endPos"}},
      {"game/json/progressSpecial.json", {"bar_02", "youbiao_01", "youbiao_02"}, {"progress"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    VoLayerJson* layout = VoLayerJson::create(c.document);
    ASSERT_NE(layout, nullptr);
    graphics.runningScene()->addChild(layout);
    for (const char* name : c.sprites) EXPECT_NE(layout->getSubSprite(name), nullptr) << name;
    for (const char* name : c.layers) EXPECT_NE(layout->getSubLayer(name), nullptr) << name;
    // Twenty frames at 60 a second. The step(20) below relies on this length to land on the last
    // frame.
    EXPECT_FLOAT_EQ(layout->getAnimationDuration("progressIn"), 20.f / 60.f);
    EXPECT_FLOAT_EQ(layout->getAnimationDuration("progressOut"), 20.f / 60.f);

    VoLayer* progress = layout->getSubLayer("progress");
    ASSERT_NE(progress, nullptr);
    // Read before the animation starts, since playing it moves the panel away from its waiting
    // place.
    const engine::Vec2 waiting = progress->getPosition();
    int ended = 0;
    VoActionTimeline* in = layout->playAnimation("progressIn", false, false, nullptr, nullptr);
    ASSERT_NE(in, nullptr);
    // The callback holds a reference to a local of this loop pass, so it must not be called after
    // the pass ends. Counting the calls, rather than setting a bool, also catches a last frame
    // reported twice.
    in->setLastFrameCallFunc([&] { ++ended; });
    graphics.step(20);
    EXPECT_EQ(ended, 1);
    // The bar waits off the screen and slides onto it.
    auto offScreen = [](const engine::Vec2& p) { return p.x > 1363.f || p.y > 768.f; };
    // The lambda knows only the right and top limits. A document whose bar waited to the left of
    // the screen or below it would fail here, even though it is out of sight.
    EXPECT_TRUE(offScreen(waiting)) << waiting.x << "," << waiting.y;
    EXPECT_FALSE(offScreen(progress->getPosition())) << progress->getPositionX() << "," << progress->getPositionY();
    // Takes the layout out of the scene, so the next document is stepped without it.
    layout->removeFromParent();
  }
}

TEST(GamePack, EveryFileOfTheSoundTableIsThere) {
  // Fills the static map that the loop walks; without it there would be no records to check.
  SoundTemplate::InitData();
  int files = 0;
  for (const auto& [key, record] : ConfigDataTemplate<SoundTemplate>::mapdata) {
    std::string rest = record->files;
    while (!rest.empty()) {
      // A record lists its files with colons between them. For "a.mp3:b.mp3" the first pass takes
      // a.mp3 and leaves b.mp3; the second finds no colon, takes the whole rest and empties it,
      // which ends the loop.
      const size_t colon = rest.find(':');
      const std::string file = rest.substr(0, colon);
      rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
      EXPECT_TRUE(std::filesystem::exists(kPack + "/" + file)) << key << " " << file;
      ++files;
    }
  }
  // Without this count an empty table would pass, as the loop would check nothing.
  EXPECT_GT(files, 0);
}

TEST(GamePack, TheCommonParticleEffectsLoad) {
  // This test does not use the GamePackScene fixture, so it makes its own harness, sets the search
  // paths itself and drops FileUtils at the end.
  engine::GraphicsHarness graphics;
  ResourceFolders::use("", kPack, POMEL_RESOURCES_DIR);
  // These are bare names; the folder and the .plist ending are added below, so a failure prints
  // the whole path.
  for (const char* name : {"step01", "finish", "finish_01", "finish_06", "correct01", "correct02", "taphint",
                           "warn02"}) {
    const std::string file = std::string("particles/") + name + ".plist";
    EXPECT_NE(engine::ParticleSystemQuad::create(file), nullptr) << file;
  }
  engine::FileUtils::destroyInstance();
}

}  // namespace
