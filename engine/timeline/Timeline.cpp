/*
 * Plays the keyframes of a timeline by keeping a current segment, the keyframes on both sides of
 * the shown frame, and giving the first one the fraction of the way to the second. stepToFrame
 * moves that segment during play and enters acting keyframes it passes over, while gotoFrame
 * searches from the front and enters one keyframe at most. Both do nothing until there are
 * keyframes and a node. The list owns one reference per keyframe, taken in adopt and given back on
 * removal or destruction.
 */
#include "engine/timeline/Timeline.h"

#include <algorithm>

#include "engine/timeline/Frame.h"

namespace engine {

Timeline* Timeline::create() {
  auto* timeline = new Timeline();
  timeline->autorelease();
  return timeline;
}

Timeline::~Timeline() {
  for (Frame* frame : frames_) frame->release();
}

void Timeline::addFrame(Frame* frame) {
  if (!frame) return;
  adopt(frame);
  frames_.push_back(frame);
}

void Timeline::removeFrame(Frame* frame) {
  auto found = std::find(frames_.begin(), frames_.end(), frame);
  if (found == frames_.end()) return;
  frames_.erase(found);
  // The segment may point at this keyframe, so its pointers are dropped before the release that
  // could destroy it.
  forgetSegment();
  frame->setTimeline(nullptr);
  frame->release();
}

void Timeline::setNode(Node* node) {
  node_ = node;
  for (Frame* frame : frames_) frame->setNode(node);
}

Timeline* Timeline::clone() const {
  Timeline* copy = create();
  copy->actionTag_ = actionTag_;
  for (Frame* frame : frames_) copy->addFrame(frame->clone());
  return copy;
}

void Timeline::adopt(Frame* frame) {
  frame->retain();
  frame->setTimeline(this);
  frame->setNode(node_);
}

void Timeline::forgetSegment() {
  from_ = to_ = nullptr;
  fromPosition_ = -1;
}

// With a first keyframe at 10, the range becomes [0, 10), so later steps to frames 4 or 5 take the
// shortcut in stepToFrame and do not enter the keyframe again.
void Timeline::holdBeforeFirst() {
  Frame* first = frames_.front();
  from_ = to_ = first;
  fromIndex_ = 0;
  toIndex_ = static_cast<int>(first->getFrameIndex());
  fromPosition_ = 0;
  beforeFirst_ = true;
}

// The keyframe at `position` is not tested itself: callers must pass one that is already at or
// before frameIndex.
int Timeline::lastReachedFrom(int position, int frameIndex) const {
  const int count = static_cast<int>(frames_.size());
  while (position + 1 < count && static_cast<int>(frames_[static_cast<size_t>(position + 1)]->getFrameIndex()) <= frameIndex)
    ++position;
  return position;
}

void Timeline::takeSegment(int position) {
  const int count = static_cast<int>(frames_.size());
  beforeFirst_ = false;
  fromPosition_ = position;
  from_ = frames_[static_cast<size_t>(position)];
  // On the last keyframe both ends are the same, so the range is empty and the shortcut in
  // stepToFrame does not match.
  to_ = position + 1 < count ? frames_[static_cast<size_t>(position + 1)] : from_;
  fromIndex_ = static_cast<int>(from_->getFrameIndex());
  toIndex_ = static_cast<int>(to_->getFrameIndex());
}

void Timeline::enter(Frame* from, Frame* to, int frameIndex) {
  from->onEnter(to, frameIndex);
}

void Timeline::applySegment(int frameIndex) {
  if (!from_) return;
  float percent = 0.f;
  // In a segment from 10 to 20, frame 15 gives 0.5. A lone keyframe or two on the same index give
  // 0, which also avoids dividing by zero.
  if (from_ != to_ && toIndex_ > fromIndex_)
    percent = static_cast<float>(frameIndex - fromIndex_) / static_cast<float>(toIndex_ - fromIndex_);
  from_->apply(percent);
}

void Timeline::stepToFrame(int frameIndex) {
  if (frames_.empty() || !node_) return;
  // The end is exclusive: arriving at toIndex_ must go through the code below, which enters the
  // next keyframe.
  if (from_ && frameIndex >= fromIndex_ && frameIndex < toIndex_) {
    applySegment(frameIndex);
    return;
  }
  Frame* first = frames_.front();
  if (frameIndex < static_cast<int>(first->getFrameIndex())) {
    holdBeforeFirst();
    enter(from_, to_, frameIndex);
    applySegment(frameIndex);
    return;
  }
  // Walk forward from the previous segment; a move backwards walks from the first keyframe.
  int start = fromPosition_ < 0 ? 0 : fromPosition_;
  // A keyframe held before its time does not count as entered, so it is entered again once its own
  // index is reached.
  bool startEntered = from_ != nullptr && !beforeFirst_;
  if (static_cast<int>(frames_[static_cast<size_t>(start)]->getFrameIndex()) > frameIndex) {
    start = 0;
    startEntered = false;
  }
  const int position = lastReachedFrom(start, frameIndex);
  // With keyframes at 0, 5, 10 and 15, a step from 2 to 12 skips the one at 0 (already entered),
  // enters the one at 5 if it acts when passed, and stops at 10.
  for (int passed = start; passed < position; ++passed) {
    if (passed == start && startEntered) continue;
    Frame* frame = frames_[static_cast<size_t>(passed)];
    if (frame->actsWhenPassed())
      frame->onEnter(frames_[static_cast<size_t>(passed + 1)], static_cast<int>(frame->getFrameIndex()));
  }
  const bool newlyReached = position != start || !startEntered;
  takeSegment(position);
  // An event or inner action that this step jumped onto (not exactly) still counts as reached,
  // like the ones passed on the way; otherwise a long step would lose it.
  if (newlyReached && from_->actsWhenPassed()) enter(from_, to_, fromIndex_);
  else enter(from_, to_, frameIndex);
  applySegment(frameIndex);
}

void Timeline::gotoFrame(int frameIndex) {
  if (frames_.empty() || !node_) return;
  Frame* first = frames_.front();
  Frame* previous = from_;
  bool wasBeforeFirst = beforeFirst_;
  if (frameIndex < static_cast<int>(first->getFrameIndex())) {
    holdBeforeFirst();
    if (previous != from_ || !wasBeforeFirst) enter(from_, to_, frameIndex);
    applySegment(frameIndex);
    return;
  }
  const int position = lastReachedFrom(0, frameIndex);
  takeSegment(position);
  // A keyframe reached before the first one was entered with another frame: enter it properly.
  if (previous != from_ || wasBeforeFirst) enter(from_, to_, frameIndex);
  applySegment(frameIndex);
}

}  // namespace engine
