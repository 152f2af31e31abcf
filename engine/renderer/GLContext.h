#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Where frames are drawn: an off-screen framebuffer on Mesa's surfaceless EGL display (no
// display needed), or an SDL2 window. GL objects belong to the thread that made the context.
class GLContext {
 public:
  virtual ~GLContext();

  // A GLES 2 context made current on this thread, drawing into an off-screen framebuffer of
  // 8-bit RGBA with a packed 24-bit depth / 8-bit stencil buffer; null when EGL is unusable.
  static std::unique_ptr<GLContext> createHeadless(int width, int height);
  // Starts making an off-screen context on a thread of its own and returns at once, so that
  // loading the GL driver (the larger part of making a context) overlaps the caller's other
  // start-up work. Its framebuffer is made at the size given when the GL takes a frame that
  // large, otherwise at one pixel. At most one is prepared at a time; a second call while one
  // waits does nothing.
  static void prepareHeadless(int width, int height);
  // The context prepareHeadless started (waiting for it when it is not ready yet), made current
  // on this thread; null when none was started or EGL was unusable.
  static std::unique_ptr<GLContext> takePreparedHeadless();
  // A GLES 2 context on an SDL2 window; null when there is no display.
  static std::unique_ptr<GLContext> createWindow(const std::string& title, int width, int height);
  // Whether a display is present to open windows on (DISPLAY or WAYLAND_DISPLAY set).
  static bool hasDisplay();
  // The window when a display is present, otherwise headless.
  static std::unique_ptr<GLContext> createDefault(const std::string& title, int width, int height);

  // Makes the context current on the calling thread.
  virtual bool makeCurrent() = 0;
  // Shows the frame (window) or does nothing (off-screen: the frame stays readable).
  virtual void swapBuffers() = 0;
  // The framebuffer frames are drawn into: the off-screen one, or 0 for the window.
  virtual unsigned int getFramebuffer() const = 0;
  // Changes the frame size; the off-screen buffers are made anew.
  virtual bool resize(int width, int height) = 0;
  virtual bool isHeadless() const = 0;
  // Polls window events; false once the window was asked to close.
  virtual bool pollEvents() { return true; }

  // The longest side, in pixels, a frame of this context can have: the smallest of the GL's
  // largest renderbuffer, texture and viewport sides. The context must be current.
  int getLargestFrameSide() const;

  int getWidth() const { return width_; }
  int getHeight() const { return height_; }

  // Reads RGBA pixels of the frame's buffer; rows from the top when `fromTop`, else GL order.
  bool readPixels(int x, int y, int width, int height, std::vector<uint8_t>& out, bool fromTop = true) const;

  // The context current on the main thread, if any (set by make-current of either backend).
  static GLContext* current();

 protected:
  int width_ = 0;
  int height_ = 0;
  static void setCurrent(GLContext* context);
};

}  // namespace engine
