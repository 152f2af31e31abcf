/*
 * Plays entries on numbered tracks: update() advances their clocks and hands over to queued
 * entries, and apply() poses the skeleton and calls the listeners. The two are meant to alternate,
 * since update() judges queue delays and ends by lastTime, which apply() moves forward. Track
 * slots and the next and previous links are plain pointers to entries owned by entries_. Dropping
 * an entry only marks it, and collectGarbage() frees it once busy_ is back to 0, so a listener may
 * change tracks while a loop still holds a pointer.
 */
#include "engine/skeleton/AnimationState.h"

#include <climits>
#include <cmath>

#include "engine/platform/Log.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Skeleton.h"

namespace engine::skel {

void AnimationStateData::setMix(const std::string& from, const std::string& to, float duration) {
  const Animation* a = data_.findAnimation(from);
  const Animation* b = data_.findAnimation(to);
  if (a && b) setMix(a, b, duration);
}

void AnimationStateData::setMix(const Animation* from, const Animation* to, float duration) {
  mixes_[{from, to}] = duration;
}

float AnimationStateData::getMix(const Animation* from, const Animation* to) const {
  auto found = mixes_.find({from, to});
  // An unlisted pair gets the default, and a result of 0 makes setCurrent() switch without a
  // cross-fade. A duration set for one direction says nothing about the way back.
  return found == mixes_.end() ? defaultMix_ : found->second;
}

AnimationState::AnimationState(const AnimationStateData& data) : data_(data) {}

AnimationState::~AnimationState() = default;

// Keeps entries alive while callbacks may still hold them; a listener that replaces the
// animation of a track therefore never leaves the caller with a dangling entry.
struct BusyScope {
  explicit BusyScope(int& depth) : depth_(depth) { ++depth_; }
  ~BusyScope() { --depth_; }
  int& depth_;
};

TrackEntry* AnimationState::newEntry(int trackIndex, const Animation* animation, bool loop) {
  auto entry = std::make_unique<TrackEntry>();
  entry->animation = animation;
  entry->loop = loop;
  entry->endTime = animation->getDuration();
  entry->trackIndex = trackIndex;
  entries_.push_back(std::move(entry));
  return entries_.back().get();
}

TrackEntry* AnimationState::expandTo(int trackIndex) {
  if (trackIndex >= static_cast<int>(tracks_.size())) tracks_.resize(static_cast<size_t>(trackIndex) + 1, nullptr);
  return tracks_[static_cast<size_t>(trackIndex)];
}

void AnimationState::dispose(TrackEntry* entry) {
  if (entry) entry->disposed_ = true;
}

void AnimationState::disposeQueue(TrackEntry* entry) {
  // Follows next only; an entry being mixed out hangs on previous and has to be disposed
  // separately.
  for (TrackEntry* next = entry; next; next = next->next) next->disposed_ = true;
}

void AnimationState::collectGarbage() {
  if (busy_) return;
  size_t kept = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (!entries_[i]->disposed_) entries_[kept++] = std::move(entries_[i]);
  }
  entries_.resize(kept);
}

void AnimationState::fire(TrackEntry* entry, int trackIndex, EventType type, const Event* event, int loopCount) {
  BusyScope scope(busy_);
  if (type == EventType::End) {
    if (entry->ended_) return;
    // Set before the listener runs, so a listener that clears or replaces its own track does not
    // cause a second End from the nested call.
    entry->ended_ = true;
  }
  // Copies, since a listener may replace itself (or the other) while it runs.
  if (AnimationListener copy = entry->listener) copy(*this, trackIndex, type, event, loopCount);
  // A listener that replaced the track's entry also silences the state listener for it.
  if (type == EventType::Start && getCurrent(trackIndex) != entry) return;
  if (AnimationListener copy = listener_) copy(*this, trackIndex, type, event, loopCount);
}

void AnimationState::setCurrent(int trackIndex, TrackEntry* entry) {
  BusyScope scope(busy_);
  TrackEntry* old = expandTo(trackIndex);
  TrackEntry* discard = nullptr;
  if (old) {
    // Detached before the end listener runs; otherwise a nested setAnimation() could take this
    // entry over as its own outgoing one, and it would then be disposed here.
    discard = old->previous;
    old->previous = nullptr;
    fire(old, trackIndex, EventType::End, nullptr, 0);
    if (getCurrent(trackIndex) != old) {
      // The end listener set something else on this track: that wins, this entry is dropped.
      dispose(entry);
      dispose(discard);
      return;
    }
    entry->mixDuration = data_.getMix(old->animation, entry->animation);
    if (entry->mixDuration > 0.f) {
      entry->mixTime = 0.f;
      // An old entry still early in its own mix hands over what it was mixing out instead.
      if (discard && old->mixDuration > 0.f && old->mixTime / old->mixDuration < 0.5f) {
        // For example, with old at 0.1 of a 0.4 mix the ratio is 0.25, so old is dropped and the
        // entry it was replacing fades out instead; at 0.3 the ratio is 0.75 and old itself fades
        // out.
        entry->previous = discard;
        discard = old;
      } else {
        entry->previous = old;
      }
    } else {
      // Only old itself is dropped, not its queue: when update() calls, old->next is the entry
      // being started.
      dispose(old);
    }
    dispose(discard);
  }
  // The slot is filled before Start is reported, as fire() compares it with the entry to see
  // whether the listener replaced it.
  tracks_[static_cast<size_t>(trackIndex)] = entry;
  fire(entry, trackIndex, EventType::Start, nullptr, 0);
}

TrackEntry* AnimationState::setAnimation(int trackIndex, const Animation* animation, bool loop) {
  if (!animation || trackIndex < 0) return nullptr;
  TrackEntry* current = expandTo(trackIndex);
  if (current) {
    disposeQueue(current->next);
    current->next = nullptr;
  }
  TrackEntry* entry = newEntry(trackIndex, animation, loop);
  setCurrent(trackIndex, entry);
  // Read before collecting, which may free the entry; the caller then gets null instead of a
  // pointer to a freed entry.
  const bool dropped = entry->disposed_;
  collectGarbage();
  return dropped ? nullptr : entry;
}

TrackEntry* AnimationState::setAnimation(int trackIndex, const std::string& name, bool loop) {
  const Animation* animation = data_.getSkeletonData().findAnimation(name);
  if (!animation) {
    logPrint(LogPriority::WARN, "skeleton", "animation not found: %s", name.c_str());
    return nullptr;
  }
  return setAnimation(trackIndex, animation, loop);
}

TrackEntry* AnimationState::addAnimation(int trackIndex, const Animation* animation, bool loop, float delay) {
  if (!animation || trackIndex < 0) return nullptr;
  TrackEntry* entry = newEntry(trackIndex, animation, loop);
  TrackEntry* last = expandTo(trackIndex);
  if (last) {
    while (last->next) last = last->next;
    last->next = entry;
  } else {
    tracks_[static_cast<size_t>(trackIndex)] = entry;
  }
  if (delay <= 0.f) {
    // The delay counts on the clock of the entry before. With an end time of 1.0 and a mix of 0.2,
    // a delay of 0 becomes 0.8 and -0.1 becomes 0.7. A looping entry counts as one pass.
    if (last) delay += last->endTime - data_.getMix(last->animation, animation);
    else delay = 0.f;
  }
  entry->delay = delay;
  return entry;
}

TrackEntry* AnimationState::addAnimation(int trackIndex, const std::string& name, bool loop, float delay) {
  const Animation* animation = data_.getSkeletonData().findAnimation(name);
  if (!animation) {
    logPrint(LogPriority::WARN, "skeleton", "animation not found: %s", name.c_str());
    return nullptr;
  }
  return addAnimation(trackIndex, animation, loop, delay);
}

void AnimationState::clearTrack(int trackIndex) {
  if (trackIndex < 0 || trackIndex >= static_cast<int>(tracks_.size())) return;
  TrackEntry* current = tracks_[static_cast<size_t>(trackIndex)];
  if (!current) return;
  {
    BusyScope scope(busy_);
    fire(current, trackIndex, EventType::End, nullptr, 0);
    // The end listener may have set something new on the track: only clear what was there.
    if (tracks_.size() > static_cast<size_t>(trackIndex) && tracks_[static_cast<size_t>(trackIndex)] == current)
      tracks_[static_cast<size_t>(trackIndex)] = nullptr;
    disposeQueue(current);
    dispose(current->previous);
  }
  collectGarbage();
}

void AnimationState::clearTracks() {
  {
    BusyScope scope(busy_);
    // The outer scope turns the collection inside each clearTrack() into a no-op, and the size is
    // read again each round as end listeners may add tracks.
    for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) clearTrack(i);
    tracks_.clear();
  }
  collectGarbage();
}

TrackEntry* AnimationState::getCurrent(int trackIndex) const {
  if (trackIndex < 0 || trackIndex >= static_cast<int>(tracks_.size())) return nullptr;
  return tracks_[static_cast<size_t>(trackIndex)];
}

void AnimationState::update(float delta) {
  {
    BusyScope scope(busy_);
    delta *= timeScale;
    for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) {
      TrackEntry* current = tracks_[static_cast<size_t>(i)];
      if (!current) continue;
      current->time += delta * current->timeScale;
      if (TrackEntry* previous = current->previous) {
        // The mix runs at the outgoing entry's pace.
        float previousDelta = delta * previous->timeScale;
        previous->time += previousDelta;
        current->mixTime += previousDelta;
      }
      if (TrackEntry* next = current->next) {
        // Negative until the delay has passed; the excess then becomes the new entry's starting
        // time. With lastTime 1.05 and a delay of 1.0 the queued entry starts at 0.05. Using
        // lastTime rather than time holds the hand-over back until apply() has posed that stretch.
        next->time = current->lastTime - next->delay;
        if (next->time >= 0.f) setCurrent(i, next);
      } else if (!current->loop && current->lastTime >= current->endTime) {
        // Reached only once apply() has got to the end time, so the last pose and its events are
        // not skipped.
        clearTrack(i);
      }
    }
  }
  collectGarbage();
}

void AnimationState::apply(Skeleton& skeleton) {
  {
    BusyScope scope(busy_);
    for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) {
      TrackEntry* current = tracks_[static_cast<size_t>(i)];
      if (!current) continue;
      events_.clear();
      float time = current->time;
      if (!current->loop && time > current->endTime) time = current->endTime;
      TrackEntry* previous = current->previous;
      if (!previous) {
        current->animation->apply(skeleton, current->lastTime, time, current->loop, &events_, current->mix,
                                  current->keyHints_);
      } else {
        float previousTime = previous->time;
        if (!previous->loop && previousTime > previous->endTime) previousTime = previous->endTime;
        // The outgoing pose goes down first at full weight, and the current one is blended over
        // it. Equal times and a null event list keep the outgoing entry from reporting events.
        previous->animation->apply(skeleton, previousTime, previousTime, previous->loop, nullptr, 1.f, previous->keyHints_);
        float alpha = current->mixDuration > 0.f ? current->mixTime / current->mixDuration * current->mix : 1.f;
        if (alpha >= 1.f) {
          alpha = 1.f;
          dispose(previous);
          current->previous = nullptr;
        }
        current->animation->apply(skeleton, current->lastTime, time, current->loop, &events_, alpha, current->keyHints_);
      }

      bool replaced = false;
      // Listeners may start other animations; the bound check keeps a nested apply harmless.
      const size_t eventCount = events_.size();
      for (size_t e = 0; e < eventCount && e < events_.size() && !replaced; ++e) {
        const Event* event = events_[e];
        if (AnimationListener copy = current->listener) copy(*this, i, EventType::Event, event, 0);
        // Comparing addresses is enough, because busy_ keeps current from being freed and its
        // address from being reused.
        if (getCurrent(i) != current) { replaced = true; break; }
        if (AnimationListener copy = listener_) copy(*this, i, EventType::Event, event, 0);
        if (getCurrent(i) != current) replaced = true;
      }
      if (replaced) continue;

      const float lastTime = current->lastTime, endTime = current->endTime;
      // A loop is complete when the wrapped time falls back: with an end time of 2, going from 1.9
      // to 2.1 compares 1.9 with 0.1. Without a loop, the end must be crossed in this very step. A
      // looping entry of length 0 gives NaN on both sides and does not report.
      const bool complete = current->loop ? std::fmod(lastTime, endTime) > std::fmod(time, endTime)
                                          : lastTime < endTime && time >= endTime;
      if (complete) {
        double loops = endTime != 0.f ? static_cast<double>(time) / endTime : 1.0;
        // Converting a double outside int's range is undefined, so the limits are checked first.
        int count = loops >= INT_MAX ? INT_MAX : (loops <= INT_MIN ? INT_MIN : static_cast<int>(loops));
        if (AnimationListener copy = current->listener) copy(*this, i, EventType::Complete, nullptr, count);
        if (getCurrent(i) != current) continue;
        if (AnimationListener copy = listener_) copy(*this, i, EventType::Complete, nullptr, count);
        if (getCurrent(i) != current) continue;
      }
      // Stores the unclamped time, so a queued entry whose delay is longer than the animation
      // still gets its turn. The continues above skip this for an entry that is no longer current.
      current->lastTime = current->time;
    }
  }
  collectGarbage();
}

}  // namespace engine::skel
