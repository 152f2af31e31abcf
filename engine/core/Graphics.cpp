/*
 * Gets a GL context for a view and draws the director's frames through it. start picks the
 * context, a window's first and the off-screen one as fallback, records it with the view in the
 * variables below and installs drawScene as the draw hook. stop takes the hook and the view away
 * but keeps the contexts, so a later start finds them again. Each drawScene fits the frame to the
 * view, clears, visits the scene, renders and presents, and leaves behind the flag and the pixel
 * copy that the read-back methods depend on.
 */
#include "engine/core/Graphics.h"

#include <cmath>
#include <memory>

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/Log.h"
#include "engine/renderer/GLContext.h"
#include "engine/renderer/GLHeaders.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

namespace {
// These two own the contexts; g_context only borrows the one that start chose. stop leaves all
// three set, so getContext still answers after it.
std::unique_ptr<GLContext> g_headless;
std::unique_ptr<GLContext> g_window;
GLContext* g_context = nullptr;
// Borrowed, not retained: the view has to stay alive until stop or until another start replaces
// it.
GLView* g_view = nullptr;
bool g_started = false;
bool g_keepLastFrame = false;
bool g_drewFrame = false;
// Filled only for a window's context, and only while g_keepLastFrame is on.
std::vector<uint8_t> g_lastFrame;
int g_lastWidth = 0, g_lastHeight = 0;
}  // namespace

bool Graphics::start(GLView* view, bool window) {
  if (!view) return false;
  // start can run many times, but the hook must be added once, or each start would add another
  // purge.
  static bool purgeHookAdded = false;
  if (!purgeHookAdded) {
    purgeHookAdded = true;
    // Frames first: they hold their textures, which only then count as unused.
    Director::getInstance()->addPurgeHook([] {
      SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
      TextureCache::getInstance()->removeUnusedTextures();
    });
  }
  const Size frame = view->getFrameSize();
  const int w = frame.width > 0 ? static_cast<int>(frame.width) : 1;
  const int h = frame.height > 0 ? static_cast<int>(frame.height) : 1;
  GLContext* context = nullptr;
  if (window) {
    // The title and size count only when the window is first made; later starts reach the same
    // window through the resize below. A null result falls through to the off-screen context.
    if (!g_window) g_window = GLContext::createWindow(view->getViewName(), w, h);
    if (g_window) {
      g_window->makeCurrent();
      g_window->resize(w, h);
      context = g_window.get();
    }
  }
  if (!context) {
    if (!g_headless) g_headless = GLContext::takePreparedHeadless();
    if (!g_headless) {
      g_headless = GLContext::createHeadless(w, h);
    } else if (g_headless->makeCurrent() && !g_headless->resize(w, h)) {
      // Returns before any of the shared state changes, so an earlier start stays in effect.
      logPrint(LogPriority::ERROR, "engine", "Graphics: no frame of %dx%d", w, h);
      return false;
    }
    context = g_headless.get();
  }
  if (!context) {
    logPrint(LogPriority::ERROR, "engine", "Graphics: no GL context available");
    return false;
  }
  // The cached GL state may describe another context, so it is dropped before anything draws with
  // this one.
  gl::invalidate();
  g_context = context;
  g_view = view;
  g_started = true;
  // A frame from before this start no longer counts: hasLastFrame is false until the next
  // drawScene.
  g_drewFrame = false;
  view->setContextBackend(context);
  Director::getInstance()->setDrawHook([](Scene* scene) { drawScene(scene); });
  return true;
}

void Graphics::stop() {
  if (!g_started) return;
  Director::getInstance()->setDrawHook(nullptr);
  // A view that has since been given another context keeps it.
  if (g_view && g_view->getContextBackend() == g_context) g_view->setContextBackend(nullptr);
  if (Renderer* renderer = Renderer::instanceIfAny()) renderer->clean();
  g_view = nullptr;
  g_started = false;
}

GLContext* Graphics::getContext() { return g_context; }

// Leaves g_context and the hook alone, so asking does not count as a start. A window made here at
// 1x1 gets its real size when start resizes it.
int Graphics::largestFrameSide(bool window, const std::string& windowTitle) {
  // Only the context that will draw is made: an off-screen one made beside a window's keeps some
  // drivers from making the window's current.
  GLContext* context = nullptr;
  if (window) {
    if (!g_window) g_window = GLContext::createWindow(windowTitle, 1, 1);
    if (g_window && g_window->makeCurrent()) context = g_window.get();
  }
  if (!context) {
    // One prepared ahead already has the frame it was asked for, when the GL takes it.
    if (!g_headless) g_headless = GLContext::takePreparedHeadless();
    if (!g_headless) g_headless = GLContext::createHeadless(1, 1);
    if (g_headless && g_headless->makeCurrent()) context = g_headless.get();
  }
  return context ? context->getLargestFrameSide() : 0;
}

void Graphics::drawScene(Scene* scene) {
  if (!g_context) return;
  GLView* view = Director::getInstance()->getOpenGLView();
  // The director's view wins; the one given to start serves only when the director has none.
  if (!view) view = g_view;
  Renderer* renderer = Renderer::getInstance();
  if (view) {
    // The frame follows the view when its size changes.
    const int w = static_cast<int>(view->getFrameSize().width), h = static_cast<int>(view->getFrameSize().height);
    if (w > 0 && h > 0 && (w != g_context->getWidth() || h != g_context->getHeight())) g_context->resize(w, h);
  }
  // The frame starts from a known state whatever was drawn before. A scissor test left on would
  // also confine the clear to its box and leave old pixels outside it.
  glBindFramebuffer(GL_FRAMEBUFFER, g_context->getFramebuffer());
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  gl::blendEquation(BlendEquation::ADD);
  renderer->clearDrawStats();
  // The viewport spans the whole frame first, borders included. Without a view it stays that way
  // for the scene too.
  renderer->setViewport(0, 0, g_context->getWidth(), g_context->getHeight());
  renderer->clear();
  if (view) {
    // For example, an origin of -0.6 becomes -1 here, while a cast would give 0.
    const Rect& vp = view->getViewPortRect();
    // Rounded, not truncated: a no-border fit has a negative origin a fraction of a pixel wide.
    renderer->setViewport(static_cast<int>(std::lround(vp.origin.x)), static_cast<int>(std::lround(vp.origin.y)),
                          static_cast<int>(std::lround(vp.size.width)), static_cast<int>(std::lround(vp.size.height)));
    const Size design = view->getDesignResolutionSize();
    // Maps 0..design.width and 0..design.height onto the viewport, so the scene is placed in
    // design points with the origin at the bottom left. Anything deeper than 1024 either way is
    // clipped.
    renderer->loadMatrix(Renderer::MatrixStack::PROJECTION,
                         Mat4::createOrthographicOffCenter(0, design.width, 0, design.height, -1024, 1024));
  }
  renderer->loadIdentityMatrix(Renderer::MatrixStack::MODELVIEW);
  // A null scene still gives a cleared frame that is shown and counts as drawn.
  if (scene) scene->visit(renderer, Mat4::IDENTITY, 0);
  renderer->render();
  g_drewFrame = true;
  if (g_keepLastFrame && !g_context->isHeadless()) {
    // A window's back buffer is undefined once shown, so its copy is taken before.
    g_context->readPixels(0, 0, g_context->getWidth(), g_context->getHeight(), g_lastFrame, true);
    g_lastWidth = g_context->getWidth();
    g_lastHeight = g_context->getHeight();
  }
  if (view) view->swapBuffers(); else g_context->swapBuffers();
}

// Takes effect with the next drawScene; a window's frame drawn before that was not copied.
void Graphics::setKeepLastFrame(bool keep) { g_keepLastFrame = keep; }

bool Graphics::hasLastFrame() { return g_context && g_drewFrame; }

bool Graphics::readLastFrame(std::vector<uint8_t>& pixels, int& width, int& height) {
  if (!g_context || !g_drewFrame) return false;
  if (g_context->isHeadless()) {
    // The off-screen frame stays in its framebuffer until the next frame clears it.
    width = g_context->getWidth();
    height = g_context->getHeight();
    // The sizes are already written when the read fails, so they mean something only on true.
    return g_context->readPixels(0, 0, width, height, pixels, true);
  }
  // A window was drawn, but no copy was ever kept. saveLastFrame tells this case from "nothing
  // drawn" by asking hasLastFrame.
  if (g_lastFrame.empty()) return false;
  pixels = g_lastFrame;
  width = g_lastWidth;
  height = g_lastHeight;
  return true;
}

bool Graphics::saveLastFrame(const std::string& path) {
  std::vector<uint8_t> pixels;
  int w = 0, h = 0;
  if (!readLastFrame(pixels, w, h)) {
    if (hasLastFrame()) {
      logPrint(LogPriority::WARN, "engine", "Graphics: the last frame could not be read back for %s", path.c_str());
    } else {
      logPrint(LogPriority::WARN, "engine", "Graphics: no frame to save to %s", path.c_str());
    }
    return false;
  }
  Image image;
  if (!image.initWithRawData(pixels.data(), pixels.size(), w, h, 8, true)) return false;
  // A screen has no alpha: the frame is saved opaque, as it was seen.
  return image.saveToFile(path, true);
}

}  // namespace engine
