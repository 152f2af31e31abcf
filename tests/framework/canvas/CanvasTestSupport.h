#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "engine/core/Director.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Random.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "engine/testing/GraphicsHarness.h"
#include "framework/VoBase.h"
#include "framework/VoCanvas.h"
#include "framework/VoPen.h"
#include "framework/VoPenDouble.h"
#include "support/GraphicsSupport.h"
#include "support/GLRequirement.h"

namespace canvas_test {

using engine::Color3B;
using engine::Color4B;
using engine::Vec2;

inline bool near(const Color4B& a, const Color4B& b, int tolerance = 2) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

// Stamp images written once per process into the scratch folder: solid rectangles of one
// colour (straight alpha; PNG loading premultiplies it).
inline std::string stampFile(const std::string& name, int width, int height, Color4B texel = Color4B(255, 255, 255, 255)) {
  const char* tmp = std::getenv("POMEL_TEST_TMP");
  const std::filesystem::path dir = std::filesystem::path(tmp ? tmp : "/tmp") / "canvas_stamps";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / (name + ".png")).string();
  std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = texel.r;
    px[i + 1] = texel.g;
    px[i + 2] = texel.b;
    px[i + 3] = texel.a;
  }
  engine::Image image;
  image.initWithRawData(px.data(), px.size(), width, height, 8, false);
  // Test processes run side by side: each writes its own file and renames it into place, so no
  // reader ever sees half a file.
  const std::string partial = path + "." + std::to_string(::getpid()) + ".png";
  image.saveToFile(partial, false);
  std::filesystem::rename(partial, path);
  return path;
}

// The 2 x 2 white stamp: laid at a whole point (x, y) it lights exactly the pixels x-1..x, y-1..y.
inline std::string dotFile() { return stampFile("dot2", 2, 2); }

// An upright copy of a canvas's picture, read with y going up as in the canvas's space.
class Picture {
 public:
  explicit Picture(VoCanvas* canvas) {
    engine::Renderer::getInstance()->render();
    engine::Image* image = canvas->getCanvasImageNew();
    if (image) {
      width_ = image->getWidth();
      height_ = image->getHeight();
      pixels_.assign(image->getData(), image->getData() + image->getDataLen());
      image->release();
    }
  }
  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return pixels_.empty(); }
  Color4B at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B(0, 0, 0, 0);
    const size_t i = (static_cast<size_t>(height_ - 1 - y) * width_ + x) * 4;
    return Color4B(pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]);
  }
  bool lit(int x, int y) const { return at(x, y).a > 0; }
  // The columns of row y with any coverage.
  std::vector<int> litColumns(int y) const {
    std::vector<int> out;
    for (int x = 0; x < width_; ++x)
      if (lit(x, y)) out.push_back(x);
    return out;
  }
  std::vector<int> litRows(int x) const {
    std::vector<int> out;
    for (int y = 0; y < height_; ++y)
      if (lit(x, y)) out.push_back(y);
    return out;
  }
  int litCount() const {
    int n = 0;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) n += lit(x, y) ? 1 : 0;
    return n;
  }
  // Every lit pixel as (x, y).
  std::set<std::pair<int, int>> litPixels() const {
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        if (lit(x, y)) out.insert({x, y});
    return out;
  }
  bool operator==(const Picture& o) const {
    return width_ == o.width_ && height_ == o.height_ && pixels_ == o.pixels_;
  }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
};

inline engine::GraphicsHarness::Options squareFrame() {
  engine::GraphicsHarness::Options o;
  o.frameSize = engine::Size(200, 200);
  o.designSize = engine::Size(200, 200);
  o.policy = engine::ResolutionPolicy::EXACT_FIT;
  return o;
}

// A running scene on real GL, design space = frame pixels (200 x 200).
class CanvasTest : public ::testing::Test {
 public:
  CanvasTest() : gfx(squareFrame()) {}

  void SetUp() override {
    POMEL_REQUIRE_GL(gfx.ok());
    VoBase::globalMovingTouchId = -1;
    VoCanvas::setUseRenderQueueMode(true);
    test_support::remakeGraphicsAfterHeadlessUse();
    scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    gfx.step();
  }

  void TearDown() override {
    VoCanvas::setUseRenderQueueMode(true);
    VoBase::globalMovingTouchId = -1;
  }

  // A canvas in the scene with its lower-left corner at `origin`; the random source is seeded
  // again after the canvas seeded it from the clock.
  VoCanvas* addCanvas(int width, int height, const Vec2& origin = Vec2(0, 0)) {
    VoCanvas* canvas = VoCanvas::create(float(width), float(height));
    canvas->setPosition(origin);
    scene->addChild(canvas);
    engine::Random::seed(7);
    return canvas;
  }

  // A pen of the 2 x 2 dot with the step given.
  static VoPen* dotPen(int step) {
    VoPen* pen = VoPen::create(dotFile().c_str());
    pen->setDrawStep(step);
    return pen;
  }

  // One stroke drawn by hand on the canvas: a continuous line of the segments given.
  static void stroke(VoCanvas* canvas, const std::vector<Vec2>& points) {
    canvas->beginContinuousLine(true);
    canvas->beginDraw();
    canvas->drawPoint(points.front());
    canvas->endDraw();
    for (size_t i = 1; i < points.size(); ++i) {
      canvas->beginDraw();
      canvas->drawLine(points[i - 1], points[i]);
      canvas->endDraw();
    }
    canvas->endContinuousLine(true);
  }

  // A finger stroke through the touch input, one frame per event.
  void finger(const std::vector<Vec2>& points, int id = 1) {
    gfx.touchBegin(id, points.front());
    gfx.step();
    for (size_t i = 1; i < points.size(); ++i) {
      gfx.touchMove(id, points[i]);
      gfx.step();
    }
    gfx.touchEnd(id, points.back());
    gfx.step();
  }

  engine::GraphicsHarness gfx;
  engine::Scene* scene = nullptr;
};

}  // namespace canvas_test
