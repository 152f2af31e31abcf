/*
 * Moves a play head over whole frames and has every held track show the frame it reaches. step()
 * scales the elapsed time by the speed, turns the sum into a frame number, then shows that frame,
 * restarts the range or stops at its end. Tracks sit in two containers that must agree: a list for
 * showing frames and a map by action tag for binding to nodes. pass_ goes up on plays, pauses on a
 * frame and loop restarts, and the last-frame callback and event keyframes compare it with the
 * pass they last acted in.
 */
#include "engine/timeline/ActionTimeline.h"

#include <algorithm>
#include <cmath>

#include "engine/nodes/Node.h"
#include "engine/platform/Log.h"
#include "engine/timeline/Frame.h"
#include "engine/timeline/Timeline.h"

namespace engine {

const char* const ActionTimeline::kAllAnimationName = "-- ALL --";

namespace {
// Steps of exactly 1/60 s must land on whole frames despite float sums.
constexpr double kFrameTolerance = 1e-4;
}  // namespace

ActionTimeline* ActionTimeline::create() { return createAutoreleased<ActionTimeline>(); }

ActionTimeline::ActionTimeline() = default;

ActionTimeline::~ActionTimeline() {
  for (Timeline* timeline : timelineList_) {
    // A track retained elsewhere can outlive this object, so its back pointer is cleared before
    // the release.
    timeline->setActionTimeline(nullptr);
    timeline->release();
  }
}

void ActionTimeline::gotoFrameAndPlay(int startIndex, int endIndex, int currentIndex, bool loop) {
  startFrame_ = startIndex;
  endFrame_ = endIndex;
  currentFrame_ = currentIndex;
  loop_ = loop;
  time_ = currentIndex * static_cast<double>(kFrameInterval);
  playing_ = true;
  // Range and pass must be set before the frame is shown, because an event keyframe entered by it
  // reads both to decide whether to fire.
  ++pass_;
  gotoFrameAll(currentIndex);
}

void ActionTimeline::gotoFrameAndPlay(int startIndex, int endIndex, bool loop) {
  gotoFrameAndPlay(startIndex, endIndex, startIndex, loop);
}

void ActionTimeline::gotoFrameAndPlay(int startIndex, bool loop) {
  gotoFrameAndPlay(startIndex, duration_, startIndex, loop);
}

void ActionTimeline::gotoFrameAndPause(int frameIndex) {
  // The start moves here while the end frame keeps its earlier value, so setCurrentFrame()
  // afterwards refuses frames before this one.
  startFrame_ = currentFrame_ = frameIndex;
  time_ = frameIndex * static_cast<double>(kFrameInterval);
  playing_ = false;
  ++pass_;
  gotoFrameAll(frameIndex);
}

void ActionTimeline::play(const std::string& animationName, bool loop) {
  auto found = animationInfos_.find(animationName);
  // A range registered under the reserved name takes precedence over the whole timeline.
  if (found != animationInfos_.end()) {
    gotoFrameAndPlay(found->second.startIndex, found->second.endIndex, loop);
  } else if (animationName == kAllAnimationName) {
    gotoFrameAndPlay(0, duration_, loop);
  } else {
    logPrint(LogPriority::WARN, "timeline", "animation range not found: %s", animationName.c_str());
  }
}

void ActionTimeline::setCurrentFrame(int frameIndex) {
  if (frameIndex < startFrame_ || frameIndex > endFrame_) return;
  // The pass stays the same, so a last-frame callback or event that already ran in this pass does
  // not run again.
  currentFrame_ = frameIndex;
  time_ = frameIndex * static_cast<double>(kFrameInterval);
}

bool ActionTimeline::isPlayedToEnd() const {
  // The tolerance is in frames, so it is divided by 60 to compare with seconds.
  return !playing_ && time_ + kFrameTolerance / 60.0 >= endFrame_ * static_cast<double>(kFrameInterval);
}

void ActionTimeline::addTimeline(Timeline* timeline) {
  if (!timeline || std::find(timelineList_.begin(), timelineList_.end(), timeline) != timelineList_.end()) return;
  timeline->retain();
  timeline->setActionTimeline(this);
  timelineList_.push_back(timeline);
  // The track is filed under its present tag, and removeTimeline() searches under the tag it has
  // then, so the tag must not change in between. One retain covers both containers.
  timelineMap_[timeline->getActionTag()].push_back(timeline);
}

void ActionTimeline::removeTimeline(Timeline* timeline) {
  auto found = std::find(timelineList_.begin(), timelineList_.end(), timeline);
  if (found == timelineList_.end()) return;
  timelineList_.erase(found);
  auto tagged = timelineMap_.find(timeline->getActionTag());
  if (tagged != timelineMap_.end()) {
    auto& list = tagged->second;
    list.erase(std::remove(list.begin(), list.end(), timeline), list.end());
    // Empty lists are dropped so that an empty map means no tracks, which step() tests.
    if (list.empty()) timelineMap_.erase(tagged);
  }
  timeline->setActionTimeline(nullptr);
  timeline->release();
}

void ActionTimeline::addAnimationInfo(const AnimationInfo& info) { animationInfos_[info.name] = info; }

bool ActionTimeline::isAnimationInfoExists(const std::string& name) const {
  return animationInfos_.count(name) != 0;
}

AnimationInfo ActionTimeline::getAnimationInfo(const std::string& name) const {
  auto found = animationInfos_.find(name);
  return found == animationInfos_.end() ? AnimationInfo{} : found->second;
}

void ActionTimeline::emitFrameEvent(Frame* frame) {
  if (!frame || !frameEventCallback_) return;
  int index = static_cast<int>(frame->getFrameIndex());
  if (index < startFrame_ || index > endFrame_) return;
  auto callback = frameEventCallback_;
  callback(frame);
}

void ActionTimeline::emitLastFrame() {
  // With speed 0.5 and steps of 1/60 s the end frame is shown on two steps; only the first gets
  // past this check.
  if (lastFramePass_ == pass_) return;
  lastFramePass_ = pass_;
  if (!lastFrameCallback_) return;
  // A copy, since the callback may replace or clear itself.
  auto callback = lastFrameCallback_;
  callback();
}

void ActionTimeline::copyInto(ActionTimeline* copy) const {
  copy->duration_ = duration_;
  copy->timeSpeed_ = timeSpeed_;
  for (const auto& [tag, list] : timelineMap_) {
    for (Timeline* timeline : list) copy->addTimeline(timeline->clone());
  }
  copy->animationInfos_ = animationInfos_;
}

ActionTimeline* ActionTimeline::clone() const {
  ActionTimeline* copy = create();
  copyInto(copy);
  return copy;
}

int ActionTimeline::actionTagOf(Node* node) const { return node->getTag(); }

void ActionTimeline::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  if (!target) return;
  // Depth first, each node before its children; a later node with the same tag wins.
  std::vector<Node*> pending(target->getChildren().rbegin(), target->getChildren().rend());
  // Children go on the stack in reverse so that the first is popped first: for A (with child C)
  // and B the order is A, C, B. The target itself is not bound.
  while (!pending.empty()) {
    Node* node = pending.back();
    pending.pop_back();
    int tag = actionTagOf(node);
    // Tag 0 counts as untagged and binds nothing.
    auto found = tag != 0 ? timelineMap_.find(tag) : timelineMap_.end();
    if (found != timelineMap_.end())
      for (Timeline* timeline : found->second) timeline->setNode(node);
    const auto& children = node->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(*it);
  }
}

void ActionTimeline::gotoFrameAll(int frameIndex) {
  for (Timeline* timeline : timelineList_) timeline->gotoFrame(frameIndex);
}

void ActionTimeline::stepToFrameAll(int frameIndex) {
  for (Timeline* timeline : timelineList_) timeline->stepToFrame(frameIndex);
}

void ActionTimeline::step(float dt) {
  if (!playing_ || timelineMap_.empty() || duration_ == 0) return;
  time_ += static_cast<double>(dt) * timeSpeed_;
  // The frame decides the branch, so a step of exactly one frame never shows a frame past the
  // range nor skips the end frame.
  int frame = static_cast<int>(std::floor(time_ * 60.0 + kFrameTolerance));
  // With a range of 0..10, a time worth 9.99995 frames gives 10 and is shown here; one more frame
  // gives 11 and goes on to the restart or stop below.
  if (frame <= endFrame_) {
    currentFrame_ = frame;
    stepToFrameAll(frame);
    if (frame >= endFrame_) emitLastFrame();
    return;
  }
  if (loop_) {
    // The surplus is dropped: the range starts over from its first frame.
    currentFrame_ = startFrame_;
    time_ = startFrame_ * static_cast<double>(kFrameInterval);
    ++pass_;
    gotoFrameAll(startFrame_);
    return;
  }
  // Cleared before the end frame is shown, so isPlayedToEnd() is already true inside the
  // last-frame callback below.
  playing_ = false;
  time_ = endFrame_ * static_cast<double>(kFrameInterval);
  // A long step can jump from frame 8 to 12 of a 0..10 range, and frame 10 must still be shown. If
  // it was shown before, nothing repeats.
  if (currentFrame_ != endFrame_) {
    currentFrame_ = endFrame_;
    stepToFrameAll(endFrame_);
    emitLastFrame();
  }
}

}  // namespace engine
