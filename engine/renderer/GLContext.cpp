/*
 * Chooses and creates the GL context, records which one is current, and answers size and pixel
 * queries the same way for a window and an off-screen frame. The factories pass the work to the
 * window and headless makers. The record of the current context is a plain pointer that owns
 * nothing; the destructor clears it, so current() gives null instead of a destroyed context.
 */
#include "engine/renderer/GLContext.h"

#include <cstdlib>
#include <cstring>

#include "engine/renderer/GLHeaders.h"
#include "engine/renderer/HeadlessGLContext.h"
#include "engine/renderer/WindowGLContext.h"

namespace engine {

namespace {
GLContext* g_current = nullptr;
}

GLContext::~GLContext() {
  if (g_current == this) g_current = nullptr;
}

GLContext* GLContext::current() { return g_current; }
void GLContext::setCurrent(GLContext* context) { g_current = context; }

bool GLContext::hasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

std::unique_ptr<GLContext> GLContext::createDefault(const std::string& title, int width, int height) {
  if (hasDisplay()) {
    // A display variable can be set while no window can be made; the null then falls through to
    // the headless context.
    if (auto window = createWindow(title, width, height)) return window;
  }
  return createHeadless(width, height);
}

std::unique_ptr<GLContext> GLContext::createHeadless(int width, int height) {
  return makeHeadlessGLContext(width, height);
}

void GLContext::prepareHeadless(int width, int height) { prepareHeadlessGLContext(width, height); }

std::unique_ptr<GLContext> GLContext::takePreparedHeadless() { return takePreparedHeadlessGLContext(); }

std::unique_ptr<GLContext> GLContext::createWindow(const std::string& title, int width, int height) {
  return makeWindowGLContext(title, width, height);
}

int GLContext::getLargestFrameSide() const {
  GLint renderbuffer = 0, texture = 0;
  GLint viewport[2] = {0, 0};
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
  GLint side = renderbuffer;
  for (GLint limit : {texture, viewport[0], viewport[1]}) {
    // Limits of 0 are skipped, and a missing renderbuffer limit is replaced by the first positive
    // one. With 16384, 8192, 16384 and 16384 the result is 8192.
    if (limit > 0 && (side <= 0 || limit < side)) side = limit;
  }
  return side > 0 ? side : 0;
}

bool GLContext::readPixels(int x, int y, int width, int height, std::vector<uint8_t>& out,
                           bool fromTop) const {
  if (width <= 0 || height <= 0) return false;
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, getFramebuffer());
  // Rows must be exactly width * 4 bytes to fit the buffer; an alignment of 8 would pad a 3-pixel
  // row from 12 bytes to 16.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  const size_t row = static_cast<size_t>(width) * 4;
  out.resize(row * static_cast<size_t>(height));
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (fromTop) {
    std::vector<uint8_t> tmp(row);
    // GL delivers the bottom row first, so rows are swapped in pairs from the outside in. With
    // height 5, rows 0 and 4 then 1 and 3 change places, and row 2 stays.
    for (int i = 0; i < height / 2; ++i) {
      uint8_t* a = out.data() + row * i;
      uint8_t* b = out.data() + row * (height - 1 - i);
      std::memcpy(tmp.data(), a, row);
      std::memcpy(a, b, row);
      std::memcpy(b, tmp.data(), row);
    }
  }
  return glGetError() == GL_NO_ERROR;
}

}  // namespace engine
