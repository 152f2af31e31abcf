/*
 * Plays a document's timeline by cloning it and running the clone as an action, which leaves the
 * stored original free to be cloned again. readTimeline has to store a timeline first; until then
 * the play methods return null. They all go through runClone, which fixes the order of stop,
 * clone, tag, prepare, run, onStarted and play, and they differ mainly in the callbacks they pass
 * to it.
 */
#include "document/VoLayerJson2xPlayback.h"

#include <string>

#include "document/VoLayerJson.h"

namespace {
const char* orEmpty(const char* s) { return s ? s : ""; }
}  // namespace

VoActionTimeline* VoLayerJson2xPlayback::runClone(bool stopOthers, engine::Node* target, const Callback& onStarted,
                                                  const std::function<void(VoActionTimeline*)>& prepare,
                                                  const std::function<void(VoActionTimeline*)>& play) {
  if (!timeline_) return nullptr;
  // Both stops act on the layer even when the clone will run on a target, so playRelative passes
  // false and stops its target itself.
  if (stopOthers) {
    layer_.stopAllAnimation();
    timeline_->stopAllNodeAction(&layer_);
  }
  VoActionTimeline* clone = timeline_->clone();
  if (!clone) return nullptr;
  clone->setTag(VoLayerJson::kActionTimelineTag);
  if (prepare) prepare(clone);
  if (target) {
    clone->setAnimationTarget(target);
    target->runAction(clone);
  } else {
    layer_.runAction(clone);
  }
  if (onStarted) onStarted(clone);
  // Unlike prepare and onStarted, play is called without a test, so a caller must pass one.
  play(clone);
  return clone;
}

void VoLayerJson2xPlayback::readTimeline(const JsonItem* content) {
  timeline_ = VoActionTimeline::createActionTimeline(content);
  if (timeline_) {
    timeline_->setTag(VoLayerJson::kActionTimelineTag);
    // The nodes start out in their frame-0 state.
    timeline_->gotoFrame(&layer_, 0);
  }
}

VoActionTimeline* VoLayerJson2xPlayback::playAll(bool stopOthers, bool loop, engine::Node* target,
                                                 const Callback& onStarted) {
  return runClone(stopOthers, target, onStarted, nullptr,
                  [loop](VoActionTimeline* clone) { clone->gotoFrameAndPlay(0, loop); });
}

VoActionTimeline* VoLayerJson2xPlayback::playRange(const char* name, bool stopOthers, bool loop, engine::Node* target,
                                                   const Callback& onStarted) {
  // The name must not be null here, because the string is built from it directly; playFramesOnly
  // turns null into an empty name instead.
  const std::string range = name;
  return runClone(stopOthers, target, onStarted, nullptr,
                  [range, loop](VoActionTimeline* clone) { clone->play(range, loop); });
}

VoActionTimeline* VoLayerJson2xPlayback::playFramesOnly(const char* name, bool stopOthers, bool loop,
                                                        engine::Node* target, const Callback& onStarted, bool trim) {
  const std::string range = orEmpty(name);
  return runClone(
      stopOthers, target, onStarted,
      [range, trim](VoActionTimeline* clone) { clone->removeOtherAnimationTimeline(range.c_str(), trim); },
      [range, loop](VoActionTimeline* clone) { clone->play(range, loop); });
}

VoActionTimeline* VoLayerJson2xPlayback::playRelative(engine::Node* target, const char* name, bool stop, bool loop,
                                                      const Callback& onStarted) {
  // Tested before the stop below, so a call that cannot play leaves the target's running actions
  // alone.
  if (!timeline_ || !target) return nullptr;
  if (stop) target->stopAllActions();
  // Null means the whole timeline from frame 0. An empty but non-null name still counts as named
  // and goes through the reduction.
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

float VoLayerJson2xPlayback::duration(const char* name) const {
  return timeline_ ? timeline_->getAnimationDuration(name) : 0.f;
}
