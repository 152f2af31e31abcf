/*
 * Registers the application object, launches the game through its hooks and then drives the
 * director frame by frame, paced by either the manual or the real clock.
 */
#include "engine/core/Application.h"

#include <chrono>
#include <thread>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
Application* s_application = nullptr;
}  // namespace

Application::Application() {
  if (s_application) logPrint(LogPriority::WARN, "engine", "a second application object replaces the first");
  s_application = this;
}

Application::~Application() {
  // Destroying an application that was already replaced leaves the newer one registered.
  if (s_application == this) s_application = nullptr;
}

Application* Application::getInstance() { return s_application; }

int Application::run(int frames) {
  initGLContextAttrs();
  if (!applicationDidFinishLaunching()) {
    logPrint(LogPriority::ERROR, "engine", "the application did not finish launching");
    return 1;
  }
  Director* director = Director::getInstance();
  using clock = std::chrono::steady_clock;
  // With 0 frames this launches, draws nothing and returns 0.
  for (int frame = 0; frames < 0 || frame < frames; ++frame) {
    const auto start = clock::now();
    if (Clock::isManual()) {
      director->mainLoop(static_cast<float>(director->getAnimationInterval()));
    } else {
      director->mainLoop();
    }
    // end() only sets a flag; the next mainLoop drops the scenes, so the loop runs until that has
    // happened.
    if (director->isEnded() && !director->getRunningScene()) break;
    if (!Clock::isManual()) {
      const auto interval = std::chrono::duration<double>(director->getAnimationInterval());
      const auto spent = clock::now() - start;
      // At a 1/60 s interval, a 10 ms frame sleeps about 6.7 ms; a 20 ms frame doesn't sleep.
      if (spent < interval) std::this_thread::sleep_for(interval - spent);
    }
  }
  return 0;
}

void Application::didEnterBackground() { applicationDidEnterBackground(); }

void Application::willEnterForeground() {
  applicationWillEnterForeground();
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(EVENT_COME_TO_FOREGROUND);
}

}  // namespace engine
