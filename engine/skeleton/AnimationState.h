#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/skeleton/SkeletonData.h"

namespace engine::skel {

class Animation;
class AnimationState;
class Skeleton;

enum class EventType { Start, End, Complete, Event };

// Receives the state's events: track index, kind, the event key (Event only) and the loop
// count (Complete only).
using AnimationListener =
    std::function<void(AnimationState& state, int trackIndex, EventType type, const Event* event, int loopCount)>;

// Mix durations per ordered pair of animations, with a default for the other pairs.
class AnimationStateData {
 public:
  explicit AnimationStateData(const SkeletonData& data) : data_(data) {}
  // Does nothing when either name is not an animation of the skeleton.
  void setMix(const std::string& from, const std::string& to, float duration);
  void setMix(const Animation* from, const Animation* to, float duration);
  float getMix(const Animation* from, const Animation* to) const;
  const SkeletonData& getSkeletonData() const { return data_; }

 private:
  const SkeletonData& data_;
  std::map<std::pair<const Animation*, const Animation*>, float> mixes_;
  float defaultMix_ = 0.f;
};

// One animation playing (or queued) on a track. Owned by its state; valid until it is replaced
// or cleared and the state has finished delivering that frame's events.
struct TrackEntry {
  const Animation* animation = nullptr;
  bool loop = false;
  float time = 0.f, lastTime = -1.f, endTime = 0.f;
  float delay = 0.f, timeScale = 1.f, mix = 1.f;
  float mixTime = 0.f, mixDuration = 0.f;
  TrackEntry* next = nullptr;      // queued after this one
  TrackEntry* previous = nullptr;  // being mixed out
  AnimationListener listener;
  void* userData = nullptr;
  int trackIndex = 0;

 private:
  friend class AnimationState;
  bool disposed_ = false;
  bool ended_ = false;  // an entry reports its end once, even to a listener that replaces it
  std::vector<int> keyHints_;  // the keys its animation found last frame, where this frame's look-ups start
};

// Plays animations on numbered tracks, queues and cross-fades them, and reports start, end,
// complete and event callbacks.
class AnimationState {
 public:
  explicit AnimationState(const AnimationStateData& data);
  ~AnimationState();
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  // Advances every track by delta (times the state's time scale) and runs queued take-overs.
  void update(float delta);
  // Poses the skeleton from every track and delivers the events of this frame.
  void apply(Skeleton& skeleton);

  // Replaces what plays on the track (the queue is dropped silently); the old entry's end and
  // the new entry's start are reported before this returns.
  TrackEntry* setAnimation(int trackIndex, const Animation* animation, bool loop);
  // Null, with a log line, when the skeleton has no such animation.
  TrackEntry* setAnimation(int trackIndex, const std::string& name, bool loop);
  // Queues after the last entry of the track; a delay of 0 or less starts it where the one
  // before ends, minus the mix duration. On an empty track it becomes current at once.
  TrackEntry* addAnimation(int trackIndex, const Animation* animation, bool loop, float delay);
  TrackEntry* addAnimation(int trackIndex, const std::string& name, bool loop, float delay);
  // Reports the end and empties the track; the pose stays.
  void clearTrack(int trackIndex);
  void clearTracks();
  TrackEntry* getCurrent(int trackIndex) const;
  // The highest track index ever set or queued, plus one (0 after clearTracks).
  int getTrackCount() const { return static_cast<int>(tracks_.size()); }

  void setListener(AnimationListener listener) { listener_ = std::move(listener); }
  float timeScale = 1.f;
  const AnimationStateData& getData() const { return data_; }

 private:
  TrackEntry* newEntry(int trackIndex, const Animation* animation, bool loop);
  TrackEntry* expandTo(int trackIndex);
  void setCurrent(int trackIndex, TrackEntry* entry);
  void dispose(TrackEntry* entry);
  void disposeQueue(TrackEntry* entry);
  void collectGarbage();
  void fire(TrackEntry* entry, int trackIndex, EventType type, const Event* event, int loopCount);

  const AnimationStateData& data_;
  std::vector<TrackEntry*> tracks_;
  std::vector<std::unique_ptr<TrackEntry>> entries_;
  std::vector<const Event*> events_;
  AnimationListener listener_;
  int busy_ = 0;  // nesting of update/apply/callbacks: entries are freed only at depth 0
};

}  // namespace engine::skel
