#include "engine/core/Director.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/GLView.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TransitionScene.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Log.h"
#include "engine/renderer/TextureCache.h"

#include "engine/platform/Clock.h"
#include "engine/platform/UserDefault.h"

namespace engine {

namespace {
std::atomic<Director*> s_director{nullptr};
// Taken at start-up rather than during static initialisation, which may run on any thread that
// first loads the library and says nothing about which thread will own GL.
std::atomic<std::thread::id> s_mainThread{};

int64_t steadyMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Director* Director::getInstance() {
  // Made once (a worker thread may be the first to ask) and never destroyed: nodes released
  // during static destruction still reach it.
  static Director* const instance = [] {
    auto* director = new Director();
    s_director.store(director, std::memory_order_release);
    return director;
  }();
  return instance;
}

Director* Director::peekInstance() { return s_director.load(std::memory_order_acquire); }

Director::Director() {
  scheduler_ = new Scheduler();
  actionManager_ = new ActionManager();
  eventDispatcher_ = new EventDispatcher();
  ActionManager* actions = actionManager_;
  scheduler_->scheduleUpdate([actions](float dt) { actions->update(dt); }, actionManager_,
                             Scheduler::PRIORITY_SYSTEM, false);
  // The texture cache sits below the director and cannot reach the main thread by itself.
  Scheduler* scheduler = scheduler_;
  TextureCache::setMainThreadPoster([scheduler](std::function<void()> function) {
    scheduler->performFunctionInMainThread(std::move(function));
  });
}

// --- scenes ---

void Director::runWithScene(Scene* scene) {
  if (!scene) {
    logPrint(LogPriority::WARN, "engine", "runWithScene: null scene");
    return;
  }
  if (runningScene_ || nextScene_) {
    logPrint(LogPriority::WARN, "engine", "runWithScene: a scene runs already; replacing it");
    replaceScene(scene);
    return;
  }
  pushScene(scene);
  startAnimation();
}

void Director::replaceScene(Scene* scene) {
  if (!scene) {
    logPrint(LogPriority::WARN, "engine", "replaceScene: null scene");
    return;
  }
  if (scenes_.empty()) {
    runWithScene(scene);
    return;
  }
  if (scene == nextScene_) return;
  sendCleanupToScene_ = true;
  scenes_.back() = scene;
  nextScene_ = scene;
}

void Director::pushScene(Scene* scene) {
  if (!scene) {
    logPrint(LogPriority::WARN, "engine", "pushScene: null scene");
    return;
  }
  sendCleanupToScene_ = false;
  scenes_.push_back(scene);
  nextScene_ = scene;
}

void Director::popScene() {
  if (scenes_.empty()) return;
  scenes_.pop_back();
  if (scenes_.empty()) {
    end();
    return;
  }
  sendCleanupToScene_ = true;
  nextScene_ = scenes_.back();
}

void Director::setNextScene() {
  RefPtr<Scene> next = std::move(nextScene_);
  Scene* old = runningScene_;
  if (next == old) return;
  auto* oldTransition = dynamic_cast<TransitionScene*>(old);
  auto* nextTransition = dynamic_cast<TransitionScene*>(next.get());
  // A finished transition hands over its incoming scene, which has entered already.
  const bool handedOver = oldTransition && oldTransition->getInScene() == next;

  if (nextTransition) {
    // The transition exits the old scene itself, at its midpoint.
    nextTransition->setOutScene(old);
  } else if (old) {
    old->onExitTransitionDidStart();
    old->onExit();
    if (sendCleanupToScene_ || handedOver) old->cleanup();
  }
  // The old scene goes (when nothing else holds it) before the new one enters.
  runningScene_ = std::move(next);
  if (runningScene_ && !handedOver) {
    runningScene_->onEnter();
    runningScene_->onEnterTransitionDidFinish();
  }
}

void Director::dropScenes() {
  nextScene_ = nullptr;
  if (runningScene_) {
    RefPtr<Scene> scene = std::move(runningScene_);
    if (scene->isRunning()) {
      scene->onExitTransitionDidStart();
      scene->onExit();
    }
    scene->cleanup();
  }
  // Scenes pushed under others hold paused actions and callbacks of their own.
  std::vector<RefPtr<Scene>> scenes;
  scenes.swap(scenes_);
  for (RefPtr<Scene>& scene : scenes) {
    if (scene->isRunning()) scene->onExit();
    scene->cleanup();
    scene = nullptr;
  }
}

void Director::end() { ended_ = true; }

// --- animation ---

void Director::stopAnimation() { animating_ = false; }

void Director::startAnimation() {
  animating_ = true;
  // The time spent stopped is not one long frame.
  lastFrameMicros_ = -1;
}

void Director::setAnimationInterval(double seconds) {
  if (seconds <= 0.0) {
    logPrint(LogPriority::WARN, "engine", "setAnimationInterval: %f ignored", seconds);
    return;
  }
  animationInterval_ = seconds;
}

// --- view ---

void Director::setOpenGLView(GLView* view) {
  if (view) s_mainThread.store(std::this_thread::get_id(), std::memory_order_release);
  view_ = view;
}

bool Director::isMainThread() {
  const std::thread::id main = s_mainThread.load(std::memory_order_acquire);
  return main != std::thread::id() && main == std::this_thread::get_id();
}

Size Director::getWinSize() const { return view_ ? view_->getDesignResolutionSize() : Size::ZERO; }

Size Director::getWinSizeInPixels() const { return getWinSize(); }

Size Director::getVisibleSize() const { return view_ ? view_->getVisibleSize() : getWinSize(); }

Vec2 Director::getVisibleOrigin() const { return view_ ? view_->getVisibleOrigin() : Vec2::ZERO; }

// --- caches ---

void Director::purgeCachedData() {
  for (auto& hook : purgeHooks_) hook();
}

void Director::addPurgeHook(std::function<void()> hook) {
  if (hook) purgeHooks_.push_back(std::move(hook));
}

// --- frame ---

void Director::mainLoop() {
  const int64_t now = steadyMicros();
  float dt = static_cast<float>(animationInterval_);
  if (lastFrameMicros_ >= 0) dt = static_cast<float>(now - lastFrameMicros_) / 1e6f;
  lastFrameMicros_ = now;
  if (dt < 0.f) dt = 0.f;
  mainLoop(dt);
}

void Director::mainLoop(float dt) {
  // Time passes for the clock even while the animation is stopped (the app in the background).
  if (Clock::isManual()) Clock::advance(dt);
  if (ended_) {
    dropScenes();
    animating_ = false;
  } else if (animating_) {
    deltaTime_ = dt;
    if (nextScene_) setNextScene();
    scheduler_->update(dt);
    if (drawHook_) {
      drawHook_(runningScene_);
    } else if (runningScene_) {
      runningScene_->visit(nullptr, Mat4::IDENTITY, 0);
    }
    ++totalFrames_;
  }
  // A value set during the frame is on disk when the frame ends.
  UserDefault::getInstance()->commitPendingWrites();
  AutoreleasePool::getInstance()->clear();
}

void Director::reset() {
  dropScenes();
  actionManager_->removeAllActions();
  scheduler_->unscheduleAllIncludingSystem();
  ActionManager* actions = actionManager_;
  scheduler_->scheduleUpdate([actions](float dt) { actions->update(dt); }, actionManager_,
                             Scheduler::PRIORITY_SYSTEM, false);
  scheduler_->setTimeScale(1.f);
  eventDispatcher_->removeAllEventListeners();
  eventDispatcher_->setEnabled(true);
  setOpenGLView(nullptr);
  drawHook_ = nullptr;
  sendCleanupToScene_ = false;
  projection_ = Projection::TWO_D;
  displayStats_ = false;
  ended_ = false;
  animating_ = true;
  animationInterval_ = 1.0 / 60.0;
  totalFrames_ = 0;
  deltaTime_ = 0.f;
  lastFrameMicros_ = -1;
  AutoreleasePool::getInstance()->clear();
}

}  // namespace engine
