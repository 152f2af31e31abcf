#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class Frame;
class Timeline;

// A named range of frames, both ends inclusive.
struct AnimationInfo {
  std::string name;
  int startIndex = 0;
  int endIndex = 0;
};

// Plays the keyframe timelines of a layout document: a duration in frames, a speed (one frame
// lasts 1 / (60 x speed) s), named ranges, looping, and callbacks on the last frame and on frame
// events. Frames shown are whole numbers: there is no sub-frame interpolation.
class ActionTimeline : public Action {
 public:
  // The range name that stands for the whole timeline, 0 .. duration.
  static const char* const kAllAnimationName;
  // Timeline time of one frame.
  static constexpr float kFrameInterval = 1.f / 60.f;

  static ActionTimeline* create();
  ActionTimeline();
  ~ActionTimeline() override;
  virtual bool init() { return true; }

  // Plays the range start..end from `current`, looping or not; the current frame is shown at once.
  void gotoFrameAndPlay(int startIndex, int endIndex, int currentIndex, bool loop);
  void gotoFrameAndPlay(int startIndex, int endIndex, bool loop);
  // Plays from the frame to the end of the timeline.
  void gotoFrameAndPlay(int startIndex, bool loop = true);
  // Shows the frame at once and stops there.
  void gotoFrameAndPause(int frameIndex);
  // Plays a named range; an unknown name changes nothing (with a log line).
  void play(const std::string& animationName, bool loop);
  void pause() { playing_ = false; }
  void resume() { playing_ = true; }
  bool isPlaying() const { return playing_; }

  void setTimeSpeed(float speed) { timeSpeed_ = speed; }
  float getTimeSpeed() const { return timeSpeed_; }
  void setDuration(int frames) { duration_ = frames; }
  int getDuration() const { return duration_; }
  int getStartFrame() const { return startFrame_; }
  int getEndFrame() const { return endFrame_; }
  // Only within the play range; takes effect (is shown) on the next step.
  void setCurrentFrame(int frameIndex);
  int getCurrentFrame() const { return currentFrame_; }
  bool isLoop() const { return loop_; }
  // Not playing and at (or past) the end frame: a non-looping play has run out.
  bool isPlayedToEnd() const;

  void addTimeline(Timeline* timeline);
  void removeTimeline(Timeline* timeline);
  // All tracks in the order added.
  const std::vector<Timeline*>& getTimelines() const { return timelineList_; }

  // Adds a named range; a second range of the same name replaces the first.
  void addAnimationInfo(const AnimationInfo& info);
  bool isAnimationInfoExists(const std::string& name) const;
  // The named range; an empty info (0..0) for an unknown name.
  AnimationInfo getAnimationInfo(const std::string& name) const;
  const std::map<std::string, AnimationInfo>& getAnimationInfos() const { return animationInfos_; }

  // Runs on the step that shows the end frame of the play range, once per pass.
  void setLastFrameCallFunc(std::function<void()> callback) { lastFrameCallback_ = std::move(callback); }
  void setFrameEventCallFunc(std::function<void(Frame*)> callback) { frameEventCallback_ = std::move(callback); }
  // Called by event keyframes: runs the frame-event callback for a keyframe inside the range.
  void emitFrameEvent(Frame* frame);
  // Counts plays, restarts and jumps, so keyframes can act once per pass.
  long long getPassCount() const { return pass_; }

  // --- Action ---
  // Same duration, speed, tracks (cloned, in tag order) and ranges; no play state, no callbacks.
  ActionTimeline* clone() const override;
  ActionTimeline* reverse() const override { return clone(); }
  // Binds the tracks to the target's descendants by action tag (see actionTagOf).
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  // Document timelines never finish by themselves; owners decide (see isPlayedToEnd).
  bool isDone() const override { return false; }

 protected:
  // The action tag a descendant carries for binding; the node's tag by default.
  virtual int actionTagOf(Node* node) const;
  void copyInto(ActionTimeline* copy) const;
  void gotoFrameAll(int frameIndex);
  void stepToFrameAll(int frameIndex);
  void emitLastFrame();

  std::map<int, std::vector<Timeline*>> timelineMap_;
  std::vector<Timeline*> timelineList_;
  std::map<std::string, AnimationInfo> animationInfos_;
  int duration_ = 0;
  float timeSpeed_ = 1.f;
  double time_ = 0.0;
  bool playing_ = false;
  int startFrame_ = 0, endFrame_ = 0, currentFrame_ = 0;
  bool loop_ = false;
  long long pass_ = 0;
  long long lastFramePass_ = -1;
  std::function<void()> lastFrameCallback_;
  std::function<void(Frame*)> frameEventCallback_;
};

}  // namespace engine
