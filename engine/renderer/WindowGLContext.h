#pragma once

#include <memory>
#include <string>

#include "engine/renderer/GLContext.h"

namespace engine {

// A window's context, behind GLContext::createWindow; null where no window can be opened.
std::unique_ptr<GLContext> makeWindowGLContext(const std::string& title, int width, int height);

}  // namespace engine
