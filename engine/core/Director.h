#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Scene;
class Scheduler;

// The name of the custom event posted when the application comes back to the foreground.
inline constexpr const char* EVENT_COME_TO_FOREGROUND = "event_come_to_foreground";

// Runs the scenes and the frame loop. Scene changes (run, replace, push, pop) take effect at the
// start of the next frame: the leaving scene gets onExitTransitionDidStart, onExit and (unless it
// stays on the stack under a pushed scene) cleanup; the entering scene gets onEnter and
// onEnterTransitionDidFinish. A transition scene does this for the two scenes it joins instead.
class Director {
 public:
  // How scenes are projected; frames are drawn with a 2D orthographic projection of the design
  // area either way (no scene here needs depth).
  enum class Projection { TWO_D, THREE_D };

  // The one director of the process (never destroyed).
  static Director* getInstance();
  // The director if it was made already, else null; for code that must not create it.
  static Director* peekInstance();

  // Runs the first scene (the director retains it).
  void runWithScene(Scene* scene);
  // Replaces the running scene; the old one is cleaned up and released.
  void replaceScene(Scene* scene);
  // Puts a scene on top of the running one, which stays on the stack (exited, not cleaned up).
  void pushScene(Scene* scene);
  // Goes back to the scene under the running one; with none left, ends.
  void popScene();
  Scene* getRunningScene() const { return runningScene_; }
  // The scene that becomes the running one at the start of the next frame, or null.
  Scene* getNextScene() const { return nextScene_; }
  // Whether the scene leaving now is to be cleaned up (false when it was pushed over).
  bool isSendCleanupToScene() const { return sendCleanupToScene_; }
  size_t getSceneStackSize() const { return scenes_.size(); }

  // Ends at the next frame: every scene exits and is released, and the animation stops.
  void end();
  bool isEnded() const { return ended_; }

  // While stopped, a frame only advances the clock, commits settings and drains the pool.
  void stopAnimation();
  void startAnimation();
  bool isAnimating() const { return animating_; }
  // Seconds between frames for the host's loop.
  void setAnimationInterval(double seconds);
  double getAnimationInterval() const { return animationInterval_; }

  void setProjection(Projection projection) { projection_ = projection; }
  Projection getProjection() const { return projection_; }
  // Whether frame statistics are to be shown (kept for the renderer; off by default).
  void setDisplayStats(bool display) { displayStats_ = display; }
  bool isDisplayStats() const { return displayStats_; }

  Scheduler* getScheduler() const { return scheduler_; }
  ActionManager* getActionManager() const { return actionManager_; }
  EventDispatcher* getEventDispatcher() const { return eventDispatcher_; }

  // The view that frames are drawn into (retained); its design resolution sizes new scenes.
  // Setting a view is the start-up: the calling thread becomes the main thread.
  void setOpenGLView(GLView* view);
  // Whether the caller runs on the main thread (the one that set the view; false before any
  // was set). Work that may run on background threads asks this before touching GL or nodes.
  static bool isMainThread();
  GLView* getOpenGLView() const { return view_; }
  // The design size in points (zero without a view).
  Size getWinSize() const;
  Size getWinSizeInPixels() const;
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const;

  // Asks every registered cache to drop what it can rebuild.
  void purgeCachedData();
  // Registers a cache's purge function; runs in the order of registration.
  void addPurgeHook(std::function<void()> hook);

  // One frame with the real time elapsed since the previous one.
  void mainLoop();
  // One frame of dt seconds: clock (when manual), scene switch, scheduler with the actions,
  // visit and draw, settings commit, autorelease pool drain.
  void mainLoop(float dt);
  uint64_t getTotalFrames() const { return totalFrames_; }
  float getDeltaTime() const { return deltaTime_; }

  // Replaces the visit of the running scene (a renderer's clear, visit, render and present); the
  // scene may be null. Without a hook the scene is visited with no renderer.
  void setDrawHook(std::function<void(Scene*)> hook) { drawHook_ = std::move(hook); }

  // Back to a fresh state for tests: scenes dropped, everything unscheduled, actions stopped,
  // listeners removed, the view and the draw hook dropped. Purge hooks stay.
  void reset();

 private:
  Director();
  void setNextScene();
  void dropScenes();

  Scheduler* scheduler_ = nullptr;
  ActionManager* actionManager_ = nullptr;
  EventDispatcher* eventDispatcher_ = nullptr;
  RefPtr<GLView> view_;

  std::vector<RefPtr<Scene>> scenes_;  // the top is the running (or next) scene
  RefPtr<Scene> runningScene_;
  RefPtr<Scene> nextScene_;
  bool sendCleanupToScene_ = false;
  bool ended_ = false;

  Projection projection_ = Projection::TWO_D;
  bool displayStats_ = false;
  bool animating_ = true;
  double animationInterval_ = 1.0 / 60.0;
  uint64_t totalFrames_ = 0;
  float deltaTime_ = 0.f;
  int64_t lastFrameMicros_ = -1;

  std::function<void(Scene*)> drawHook_;
  std::vector<std::function<void()>> purgeHooks_;
};

}  // namespace engine
