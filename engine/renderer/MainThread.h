#pragma once

#include <functional>

namespace engine::mainthread {

// Runs the function on the main thread at the start of a later frame; callable from any thread.
void post(std::function<void()> function);

}  // namespace engine::mainthread
