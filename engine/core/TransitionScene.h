#pragma once

#include "engine/base/RefPtr.h"
#include "engine/nodes/Scene.h"

namespace engine {

class EventListenerTouchOneByOne;

// A scene that stands between the leaving scene and the entering one while it runs, and then
// hands over to the entering scene. Order of the life-cycle calls on the two scenes:
//   start (the transition enters):  outgoing onExitTransitionDidStart
//   midpoint (hideOutShowIn):       outgoing onExit, then incoming onEnter
//   end (finish):                   incoming onEnterTransitionDidFinish, then outgoing cleanup
//                                   (unless the outgoing scene stays on the stack under a push)
// The director then makes the incoming scene the running one without entering it again.
// Until the midpoint the outgoing scene is drawn, from it on the incoming one. Touches are held
// back while the transition runs.
class TransitionScene : public Scene {
 public:
  // A transition that switches at half the duration and hands over at the end; null without a
  // scene or with a negative duration.
  static TransitionScene* create(float duration, Scene* scene);
  // Out of line: the members release types this header only names.
  TransitionScene();
  ~TransitionScene() override;
  bool initWithDuration(float duration, Scene* scene);

  Scene* getInScene() const { return inScene_; }
  Scene* getOutScene() const { return outScene_; }
  float getDuration() const { return duration_; }
  // The director tells the transition which scene leaves (the running one at the switch).
  void setOutScene(Scene* scene);

  void onEnter() override;
  void onExit() override;
  void cleanup() override;
  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

 protected:
  // Starts whatever moves the transition; the plain one only waits. Called from onEnter.
  virtual void startTransition();
  // The midpoint: the outgoing scene exits and the incoming one enters and is shown.
  void hideOutShowIn();
  // The end: the incoming scene's transition has finished and the director takes it over.
  void finish();

  RefPtr<Scene> inScene_;
  RefPtr<Scene> outScene_;  // until the end
  float duration_ = 0.f;
  bool switched_ = false;
  bool finished_ = false;
  bool cleanupOutScene_ = true;
  RefPtr<EventListenerTouchOneByOne> touchBlocker_;  // registered while it runs
};

}  // namespace engine
