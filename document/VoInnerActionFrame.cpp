/*
 * Starts a nested document's own timeline when the outer play head lands on this keyframe.
 * Entering clones the nested timeline and runs the clone on the nested layer, then either parks it
 * on one frame or plays a range cut to what is left of the outer timeline. The range comes from
 * the stored indices or, when entered by name, from the nested timeline's named ranges.
 */
#include "document/VoInnerActionFrame.h"

#include "document/VoActionTimeline.h"
#include "document/VoLayerJson.h"
#include "engine/timeline/Timeline.h"

VoInnerActionFrame* VoInnerActionFrame::create() {
  auto* frame = new VoInnerActionFrame();
  frame->autorelease();
  return frame;
}

void VoInnerActionFrame::onEnter(engine::Frame* /*next*/, int currentFrameIndex) {
  auto* nested = dynamic_cast<VoLayerJson*>(node_);
  // The equality test keeps the nested timeline from starting again when the keyframe is entered
  // at a later frame.
  if (!nested || currentFrameIndex != static_cast<int>(frameIndex_)) return;
  VoActionTimeline* timeline = nested->getActionTimeline();
  if (!timeline) return;
  VoActionTimeline* clone = timeline->clone();
  if (!clone) return;
  clone->setTag(VoLayerJson::kActionTimelineTag);
  nested->runAction(clone);
  if (innerActionType_ == InnerActionType::SingleFrame) {
    clone->gotoFrameAndPause(singleFrameIndex_);
    return;
  }
  int start = startFrameIndex_;
  int end = endFrameIndex_;
  // A name the nested timeline does not know leaves the stored start and end indices in force.
  if (enterWithName_) {
    if (animationName_ == engine::ActionTimeline::kAllAnimationName) {
      start = 0;
      end = timeline->getDuration();
    } else if (timeline->isAnimationInfoExists(animationName_)) {
      const engine::AnimationInfo info = timeline->getAnimationInfo(animationName_);
      start = info.startIndex;
      end = info.endIndex;
    }
  }
  // The nested range never outlasts what is left of the outer timeline.
  if (timeline_ && timeline_->getActionTimeline()) {
    // With an outer duration of 100, this keyframe at 80 and a nested range of 10 to 50, 20 frames
    // remain, so the end becomes 30.
    const int remaining = timeline_->getActionTimeline()->getDuration() - static_cast<int>(frameIndex_);
    if (remaining < end - start) end = start + remaining;
  }
  clone->gotoFrameAndPlay(start, end, innerActionType_ == InnerActionType::LoopAction);
}

engine::Frame* VoInnerActionFrame::clone() {
  VoInnerActionFrame* copy = create();
  copy->setInnerActionType(innerActionType_);
  copy->setSingleFrameIndex(singleFrameIndex_);
  if (enterWithName_) {
    copy->setAnimationName(animationName_);
  } else {
    copy->setStartFrameIndex(startFrameIndex_);
    copy->setEndFrameIndex(endFrameIndex_);
  }
  copy->cloneProperty(this);
  return copy;
}
