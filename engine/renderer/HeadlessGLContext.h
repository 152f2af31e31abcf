#pragma once

#include <memory>

#include "engine/renderer/GLContext.h"

namespace engine {

// The off-screen context over a surfaceless display, behind GLContext's headless calls: made on
// the calling thread, or started on a thread of its own and taken later.
std::unique_ptr<GLContext> makeHeadlessGLContext(int width, int height);
void prepareHeadlessGLContext(int width, int height);
std::unique_ptr<GLContext> takePreparedHeadlessGLContext();

}  // namespace engine
