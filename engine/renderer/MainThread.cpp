#include "engine/renderer/MainThread.h"

#include <mutex>
#include <vector>

namespace engine::mainthread {

// Until the director's scheduler carries these, they wait here.
namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_functions;
}  // namespace

void post(std::function<void()> function) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_functions.push_back(std::move(function));
}

}  // namespace engine::mainthread
