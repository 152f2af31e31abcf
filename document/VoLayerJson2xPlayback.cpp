// Playback of a format-2 document: every play runs a fresh clone of the document timeline.

#include <string>

#include "document/VoActionTimeline.h"
#include "document/VoLayerJson2x.h"

namespace {
const char* orEmpty(const char* s) { return s ? s : ""; }
bool hasName(const char* name) { return name && *name; }
}  // namespace

VoActionTimeline* VoLayerJson2x::runClone(bool stopOthers, engine::Node* target,
                                          const VoActionTimelineCallback& onStarted,
                                          const std::function<void(VoActionTimeline*)>& prepare,
                                          const std::function<void(VoActionTimeline*)>& play) {
  if (!timeline_) return nullptr;
  if (stopOthers) {
    stopAllAnimation();
    timeline_->stopAllNodeAction(this);
  }
  VoActionTimeline* clone = timeline_->clone();
  if (!clone) return nullptr;
  clone->setTag(kActionTimelineTag);
  if (prepare) prepare(clone);
  if (target) {
    clone->setAnimationTarget(target);
    target->runAction(clone);
  } else {
    runAction(clone);
  }
  if (onStarted) onStarted(clone);
  play(clone);
  return clone;
}

VoActionTimeline* VoLayerJson2x::playAllAnimation(bool stopOthers, bool loop, engine::Node* target,
                                                  const VoActionTimelineCallback& onStarted) {
  return runClone(stopOthers, target, onStarted, nullptr,
                  [loop](VoActionTimeline* clone) { clone->gotoFrameAndPlay(0, loop); });
}

VoActionTimeline* VoLayerJson2x::playAnimation(const char* name, bool stopOthers, bool loop, engine::Node* target,
                                               const VoActionTimelineCallback& onStarted) {
  if (!hasName(name)) return playAllAnimation(stopOthers, loop, target, nullptr);
  const std::string range = name;
  return runClone(stopOthers, target, onStarted, nullptr,
                  [range, loop](VoActionTimeline* clone) { clone->play(range, loop); });
}

VoActionTimeline* VoLayerJson2x::playAnimationFramesOnly(const char* name, bool stopOthers, bool loop,
                                                         engine::Node* target,
                                                         const VoActionTimelineCallback& onStarted, bool trim) {
  const std::string range = orEmpty(name);
  return runClone(
      stopOthers, target, onStarted,
      [range, trim](VoActionTimeline* clone) { clone->removeOtherAnimationTimeline(range.c_str(), trim); },
      [range, loop](VoActionTimeline* clone) { clone->play(range, loop); });
}

VoActionTimeline* VoLayerJson2x::playAnimationOnly(const char* name, bool stopOthers, bool loop, engine::Node* target,
                                                   const VoActionTimelineCallback& onStarted) {
  return playAnimationFramesOnly(name, stopOthers, loop, target, onStarted, false);
}

VoActionTimeline* VoLayerJson2x::playAnimationFramesOnly(const char* name, bool stopOthers, bool loop,
                                                         engine::Node* target,
                                                         const VoActionTimelineCallback& onStarted) {
  return playAnimationFramesOnly(name, stopOthers, loop, target, onStarted, true);
}

VoActionTimeline* VoLayerJson2x::playAnimationRelative(engine::Node* target, const char* name, bool stop, bool loop,
                                                       const VoActionTimelineCallback& onStarted) {
  if (!timeline_ || !target) return nullptr;
  if (stop) target->stopAllActions();
  const bool named = name != nullptr;
  const std::string range = orEmpty(name);
  return runClone(
      false, target, onStarted,
      [named, range, target](VoActionTimeline* clone) {
        if (named) clone->removeOtherAnimationTimeline(range.c_str(), true);
        clone->setPositionFrameRelative(target);
      },
      [named, range, loop](VoActionTimeline* clone) {
        if (named) {
          clone->play(range, loop);
        } else {
          clone->gotoFrameAndPlay(0, loop);
        }
      });
}

void VoLayerJson2x::stopAllAnimation() { stopAllActionsByTag(kActionTimelineTag); }

float VoLayerJson2x::getAnimationDuration(const char* name) {
  return timeline_ ? timeline_->getAnimationDuration(name) : 0.f;
}

VoActionTimeline* VoLayerJson2x::getActionTimeline() { return timeline_; }
