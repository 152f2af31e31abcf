#pragma once

#include <functional>

#include "engine/base/Types.h"

namespace engine {
class Action;
}  // namespace engine

class VoBase;

// The ready-made actions a framework node runs on itself: fades that reach the children a layer
// does not cascade to, moves in, out and to a point, and delayed or repeated calls. Durations
// and delays are in seconds. A part of VoBase only, which reaches it as its own calls.
class VoNodeActions {
 public:
  VoNodeActions(const VoNodeActions&) = delete;
  VoNodeActions& operator=(const VoNodeActions&) = delete;

  // Sets opacity 0, then fades to 255.
  virtual void runActionFadeIn(float duration, float delay = 0.f, bool show = true, int depth = 1,
                               bool stopFirst = false);
  // Fades from 0 to the opacity the node has now.
  virtual void runActionFadeInCurrentOpacity(float duration, float delay = 0.f, bool show = true,
                                             int depth = 1, bool stopFirst = false);
  // Fades from 0 to the saved opacity.
  virtual void runActionFadeInSavedOpacity(float duration, float delay = 0.f, bool show = true,
                                           int depth = 1, bool stopFirst = false);
  // Fades out, hiding `depth` levels when asked.
  virtual void runActionFadeOut(float duration, float delay = 0.f, bool hide = true, int depth = 1,
                                bool stopFirst = false);
  // Fades to an opacity (-1: the current one, -2: the saved one), showing `depth` levels.
  virtual void runActionFadeTo(float duration, int opacity, float delay = 0.f, bool show = true,
                               int depth = 1, bool stopFirst = false);
  // Shows the node at position + offset and moves it back to where it was.
  virtual engine::Action* runActionMoveIn(float duration, const engine::Vec2& offset,
                                          float delay = 0.f);
  // Moves the node by the offset, hides it and puts it back where it was.
  virtual engine::Action* runActionMoveOut(float duration, const engine::Vec2& offset,
                                           float delay = 0.f);
  // Moves to the point after the delay; returns the running action.
  virtual engine::Action* runActionMoveTo(float duration, const engine::Vec2& point,
                                          float delay = 0.f);
  // Removes the node from its parent (with cleanup) after the delay.
  virtual engine::Action* runActionDelayRemoveSelf(float delay);
  // Calls the function once after the delay.
  virtual engine::Action* runActionDelay(float delay, const std::function<void()>& function);
  // (delay, call) `count` times.
  virtual engine::Action* runActionRepeat(float delay, unsigned int count,
                                          const std::function<void()>& function);
  // (delay, call) until the node's actions are stopped.
  virtual engine::Action* runActionRepeatForever(float delay,
                                                 const std::function<void()>& function);

 protected:
  ~VoNodeActions() = default;

 private:
  // Only a VoBase is one: its calls reach the node through it.
  VoNodeActions() = default;
  friend class VoBase;
};
