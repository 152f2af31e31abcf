/*
 * Runs a test with live graphics and reads back what was drawn. Each constructor starts graphics
 * after the base harness is built, since start needs its view, and keeps the outcome in ok_. Pixel
 * reads go through the current context and yield empty or default values when there is none.
 */
#include "engine/testing/GraphicsHarness.h"

#include <cmath>

#include "engine/renderer/GLContext.h"
#include "engine/core/Graphics.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"

#if defined(__SANITIZE_THREAD__)
// The rule of tests/support/tsan.supp: Mesa's software rasteriser synchronises its worker
// threads out of ThreadSanitizer's sight, so its reports are noise for every graphics test.
extern "C" const char* __tsan_default_suppressions() { return "race:swrast_dri.so\n"; }
#endif

namespace engine {

GraphicsHarness::GraphicsHarness() : TestHarness() { start(); }
GraphicsHarness::GraphicsHarness(const Options& options) : TestHarness(options) { start(); }
GraphicsHarness::GraphicsHarness(const Size& frameSize, const Size& designSize, ResolutionPolicy policy)
    : TestHarness(frameSize, designSize, policy) {
  start();
}

GraphicsHarness::~GraphicsHarness() { tearDown(); }

// May be called before the destructor, which calls it again; the flag keeps the graphics part to
// one run. Pending loads finish first, while graphics is still up for their callbacks.
void GraphicsHarness::tearDown() {
  if (!tornDown_) {
    tornDown_ = true;
    // Loads still pending belong to the test that is ending: their callbacks run now, not in the next.
    TextureCache::getInstance()->finishPendingLoads();
    Graphics::stop();
    if (Renderer* r = Renderer::instanceIfAny()) r->clean();
  }
  TestHarness::tearDown();
}

void GraphicsHarness::start() { ok_ = Graphics::start(view(), false); }

Renderer* GraphicsHarness::renderer() const { return Renderer::getInstance(); }

std::vector<uint8_t> GraphicsHarness::readPixels(int x, int y, int width, int height) const {
  std::vector<uint8_t> out;
  if (GLContext* context = Graphics::getContext()) context->readPixels(x, y, width, height, out, false);
  return out;
}

Color4B GraphicsHarness::pixelAt(int x, int y) const {
  GLContext* context = Graphics::getContext();
  // A point outside the frame gives the default colour, so a test cannot tell it from a pixel of
  // that colour.
  if (!context || x < 0 || y < 0 || x >= context->getWidth() || y >= context->getHeight()) return Color4B();
  const std::vector<uint8_t> p = readPixels(x, y, 1, 1);
  if (p.size() < 4) return Color4B();
  return Color4B(p[0], p[1], p[2], p[3]);
}

Color4B GraphicsHarness::pixelAtDesign(const Vec2& designPoint) const {
  GLView* v = view();
  if (!v) return Color4B();
  const Rect& vp = v->getViewPortRect();
  const float px = vp.origin.x + designPoint.x * v->getScaleX();
  const float py = vp.origin.y + designPoint.y * v->getScaleY();
  // With a viewport origin of 10 and a scale of 2, design x 20.5 lands on pixel 51. floor sends
  // -0.5 to -1, which pixelAt rejects, where a plain cast would read pixel 0.
  return pixelAt(static_cast<int>(std::floor(px)), static_cast<int>(std::floor(py)));
}

bool GraphicsHarness::screenshot(const std::string& path) const { return Graphics::saveLastFrame(path); }

}  // namespace engine
