#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <mutex>
#include <thread>

#include "engine/platform/Log.h"
#include "engine/renderer/HeadlessGLContext.h"
#include "engine/renderer/GLHeaders.h"

#ifndef EGL_PLATFORM_SURFACELESS_MESA
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif
#ifndef EGL_NO_CONFIG_KHR
#define EGL_NO_CONFIG_KHR ((EGLConfig)0)
#endif

namespace engine {

namespace {

// One display for the process: initialising and terminating it around every context costs
// far more than the context itself, and terminating it while a context lives is undefined.
EGLDisplay surfacelessDisplay() {
  static EGLDisplay display = [] {
    EGLDisplay d = EGL_NO_DISPLAY;
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay) d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d == EGL_NO_DISPLAY) {
      logPrint(LogPriority::ERROR, "engine", "EGL: no surfaceless display");
      return EGL_NO_DISPLAY;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(d, &major, &minor)) {
      logPrint(LogPriority::ERROR, "engine", "EGL: eglInitialize failed (0x%x)", eglGetError());
      return EGL_NO_DISPLAY;
    }
    return d;
  }();
  return display;
}

class HeadlessGLContext final : public GLContext {
 public:
  ~HeadlessGLContext() override {
    if (context_ == EGL_NO_CONTEXT) return;
    makeCurrent();
    destroyTargets();
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
  }

  bool init(int width, int height) {
    if (!create()) return false;
    if (!makeCurrent()) return false;
    return resize(width, height);
  }

  // On a thread of its own: the context is made, its framebuffer too (at the size asked when
  // the GL takes it, else at one pixel), and then let go of, for the thread that takes it.
  bool prepare(int width, int height) {
    if (!create() || !makeCurrentHere()) return false;
    const int largest = getLargestFrameSide();
    const bool fits = width > 0 && height > 0 && width <= largest && height <= largest;
    const bool made = fits ? resize(width, height) : resize(1, 1);
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    return made;
  }

  bool makeCurrent() override {
    if (!makeCurrentHere()) return false;
    setCurrent(this);
    return true;
  }

  void swapBuffers() override { glFlush(); }
  unsigned int getFramebuffer() const override { return framebuffer_; }
  bool isHeadless() const override { return true; }

  bool resize(int width, int height) override {
    if (width <= 0 || height <= 0) return false;
    if (framebuffer_ && width == width_ && height == height_) return true;
    // Larger buffers are not refused by every driver: some write past their own memory instead.
    const int largest = getLargestFrameSide();
    if (width > largest || height > largest) {
      logPrint(LogPriority::ERROR, "engine", "EGL: a frame of %dx%d is larger than the GL's %d pixels a side", width,
               height, largest);
      return false;
    }
    destroyTargets();
    width_ = width;
    height_ = height;
    glGenTextures(1, &colour_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &depthStencil_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      logPrint(LogPriority::ERROR, "engine", "EGL: off-screen framebuffer incomplete (0x%x)", status);
      return false;
    }
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    return true;
  }

 private:
  bool create() {
    display_ = surfacelessDisplay();
    if (display_ == EGL_NO_DISPLAY) return false;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return false;
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context_ = eglCreateContext(display_, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context_ == EGL_NO_CONTEXT) {
      logPrint(LogPriority::ERROR, "engine", "EGL: no GLES 2 context (0x%x)", eglGetError());
      return false;
    }
    return true;
  }

  // Current on the calling thread only; the process-wide current context is the main thread's.
  bool makeCurrentHere() {
    if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
      logPrint(LogPriority::ERROR, "engine", "EGL: make current failed (0x%x)", eglGetError());
      return false;
    }
    return true;
  }

  void destroyTargets() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (depthStencil_) glDeleteRenderbuffers(1, &depthStencil_);
    if (colour_) glDeleteTextures(1, &colour_);
    framebuffer_ = depthStencil_ = colour_ = 0;
  }

  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
  GLuint framebuffer_ = 0, colour_ = 0, depthStencil_ = 0;
};

// The context being prepared and the thread preparing it. The thread is joined before the
// context is looked at, so the context needs no lock of its own.
struct PreparedContext {
  std::mutex mutex;
  std::thread thread;
  std::unique_ptr<HeadlessGLContext> context;
  bool ready = false;

  ~PreparedContext() {
    // A run that ends before taking it (an argument refused) still waits for the thread; the
    // context itself goes with the process.
    if (thread.joinable()) thread.join();
    (void)context.release();
  }
};

PreparedContext& prepared() {
  static PreparedContext instance;
  return instance;
}

}  // namespace

std::unique_ptr<GLContext> makeHeadlessGLContext(int width, int height) {
  auto context = std::make_unique<HeadlessGLContext>();
  if (!context->init(width, height)) return nullptr;
  return context;
}

void prepareHeadlessGLContext(int width, int height) {
  PreparedContext& slot = prepared();
  std::lock_guard<std::mutex> lock(slot.mutex);
  if (slot.thread.joinable() || slot.context) return;
  slot.thread = std::thread([&slot, width, height] {
    // Kept even when it failed, so that it is destroyed on the thread taking it.
    slot.context = std::make_unique<HeadlessGLContext>();
    slot.ready = slot.context->prepare(width, height);
  });
}

std::unique_ptr<GLContext> takePreparedHeadlessGLContext() {
  PreparedContext& slot = prepared();
  std::unique_ptr<HeadlessGLContext> context;
  {
    std::lock_guard<std::mutex> lock(slot.mutex);
    if (!slot.thread.joinable()) return nullptr;
    slot.thread.join();
    context = std::move(slot.context);
    if (!slot.ready) return nullptr;
  }
  if (!context->makeCurrent()) return nullptr;
  return context;
}

}  // namespace engine
