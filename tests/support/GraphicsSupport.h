#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/TextureCache.h"
#include "engine/testing/GraphicsHarness.h"
#include "support/GLRequirement.h"

namespace engine {
inline std::ostream& operator<<(std::ostream& os, const Color4B& c) {
  return os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
}  // namespace engine

namespace test_support {

// A frame of w x h pixels showing the design area of the same size.
inline engine::GraphicsHarness::Options frame(float w, float h) {
  engine::GraphicsHarness::Options o;
  o.frameSize = engine::Size(w, h);
  o.designSize = engine::Size(w, h);
  o.policy = engine::ResolutionPolicy::EXACT_FIT;
  return o;
}

// A frame of 200 x 100 pixels showing the design area of the same size.
inline engine::GraphicsHarness::Options smallFrame() { return frame(200, 100); }

// Nodes made without GL earlier in the process left the engine's program cache without its
// built-ins and textures without GL storage; with a context now, both are made again.
inline void remakeGraphicsAfterHeadlessUse() {
  engine::TextureCache::getInstance()->removeUnusedTextures();
  if (!engine::GLProgramCache::getInstance()->getGLProgram(
          engine::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP)) {
    engine::GLProgramCache::destroyInstance();
  }
}

// The small frame with a running scene, on GL state made afresh; skipped without headless GL.
class SmallFrameTest : public ::testing::Test {
 public:
  SmallFrameTest() : gfx(smallFrame()) {}
  void SetUp() override {
    POMEL_REQUIRE_GL(gfx.ok());
    remakeGraphicsAfterHeadlessUse();
    scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
  }

  engine::GraphicsHarness gfx;
  engine::Scene* scene = nullptr;
};

}  // namespace test_support
