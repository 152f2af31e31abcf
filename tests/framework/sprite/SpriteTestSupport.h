#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/testing/GraphicsHarness.h"
#include "framework/VoBase.h"
#include "support/GraphicsSupport.h"

namespace engine {
inline std::ostream& operator<<(std::ostream& os, const Size& s) {
  return os << s.width << "x" << s.height;
}
}  // namespace engine

namespace sprite_test {

using engine::Color4B;
using engine::Size;
using engine::Vec2;

inline engine::GraphicsHarness::Options frame() {
  engine::GraphicsHarness::Options o;
  o.frameSize = Size(200, 150);
  o.designSize = Size(200, 150);
  o.policy = engine::ResolutionPolicy::EXACT_FIT;
  return o;
}

inline bool near(const Color4B& a, const Color4B& b) {
  return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3 &&
         std::abs(a.a - b.a) <= 3;
}

// A running scene on the drawing harness, the sprite fixtures and the placeholder image on the
// search paths, and no texture left over from an earlier test (so that every load really loads).
class SpriteTest : public ::testing::Test {
 public:
  SpriteTest() : gfx(frame()) {}

  void SetUp() override {
    VoBase::globalMovingTouchId = -1;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->addSearchPath(POMEL_RESOURCES_DIR, true);
    files->addSearchPath(std::string(POMEL_FIXTURES_DIR) + "/framework", true);
    engine::TextureCache::getInstance()->removeUnusedTextures();
    if (gfx.ok() && !engine::GLProgramCache::getInstance()->getGLProgram(
                        engine::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP)) {
      engine::GLProgramCache::destroyInstance();
    }
    scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    gfx.step();
  }

  void TearDown() override { VoBase::globalMovingTouchId = -1; }

  // The cached texture of a fixture, loading it when needed.
  static engine::Texture2D* texture(const std::string& file) {
    return engine::TextureCache::getInstance()->addImage(file);
  }

  // Makes sure the next load of the file decodes it again.
  static void forget(const std::string& file) {
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    if (engine::Texture2D* t = cache->getTextureForKey(file)) cache->removeTexture(t);
  }

  // Frames until every background load has come back (bounded, so a lost load fails the test
  // instead of hanging it).
  void settleLoads() {
    for (int i = 0; i < 600 && engine::TextureCache::getInstance()->hasPendingLoads(); ++i) gfx.step();
    gfx.step();
  }

  engine::GraphicsHarness gfx;
  engine::Scene* scene = nullptr;
};

}  // namespace sprite_test
