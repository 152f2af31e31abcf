/*
 * Opens an SDL window with an OpenGL ES 2.0 context and serves it through the GLContext interface.
 * init starts the video subsystem, sets the attributes, then creates the window and the context
 * and makes it current. A failure at any step returns false, and the factory then drops the
 * half-built object, whose destructor releases just what had been made.
 */
#include <SDL.h>

#include "engine/platform/Log.h"
#include "engine/renderer/WindowGLContext.h"
#include "engine/renderer/GLHeaders.h"

namespace engine {

namespace {

class WindowGLContext final : public GLContext {
 public:
  // Released in the reverse order of creation, as the context belongs to the window and the window
  // to the video subsystem. The checks cover an init that stopped half way.
  ~WindowGLContext() override {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool init(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      logPrint(LogPriority::WARN, "engine", "SDL video unavailable: %s", SDL_GetError());
      return false;
    }
    videoStarted_ = true;
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!window_) {
      logPrint(LogPriority::WARN, "engine", "SDL window failed: %s", SDL_GetError());
      return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      logPrint(LogPriority::WARN, "engine", "SDL GL context failed: %s", SDL_GetError());
      return false;
    }
    width_ = width;
    height_ = height;
    return makeCurrent();
  }

  bool makeCurrent() override {
    if (SDL_GL_MakeCurrent(window_, context_) != 0) return false;
    // Recorded only after SDL has switched, so a failed switch leaves the earlier record alone.
    setCurrent(this);
    return true;
  }
  void swapBuffers() override { SDL_GL_SwapWindow(window_); }
  unsigned int getFramebuffer() const override { return 0; }
  bool isHeadless() const override { return false; }
  bool resize(int width, int height) override {
    if (width <= 0 || height <= 0) return false;
    const int largest = getLargestFrameSide();
    if (width > largest || height > largest) {
      logPrint(LogPriority::ERROR, "engine", "SDL: a window of %dx%d is larger than the GL's %d pixels a side", width,
               height, largest);
      return false;
    }
    SDL_SetWindowSize(window_, width, height);
    // A window made small before its frame size was known still opens in the middle.
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    // Reached only by an accepted size: a refused one leaves both the window and the recorded size
    // as they were.
    width_ = width;
    height_ = height;
    return true;
  }
  bool pollEvents() override {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      // The flag is never cleared: after one quit event each later call returns false too. The
      // loop still drains the queue, discarding other events.
      if (event.type == SDL_QUIT) closed_ = true;
    }
    return !closed_;
  }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool videoStarted_ = false;
  bool closed_ = false;
};

}  // namespace

std::unique_ptr<GLContext> makeWindowGLContext(const std::string& title, int width, int height) {
  auto context = std::make_unique<WindowGLContext>();
  if (!context->init(title, width, height)) return nullptr;
  return context;
}

}  // namespace engine
