#pragma once

#include <functional>
#include <string>

#include "document/JsonLookup.h"
#include "engine/base/Types.h"
#include "engine/timeline/ActionTimeline.h"

namespace engine {
class Frame;
class Node;
class Timeline;
}  // namespace engine

// Calls the function for every descendant of the node, depth first and each before its own
// children, without entering nested documents (the nested document node itself is visited).
void foreachNodeDescendant(engine::Node* node, const std::function<void(engine::Node*)>& function);

// The keyframe timeline of a layout document. Its tracks find their nodes by the framework's
// animation action tag (or all drive one target node); a clone that has played a non-looping
// range to its end is done, so the action manager drops it.
class VoActionTimeline : public engine::ActionTimeline {
 public:
  static VoActionTimeline* create();
  ~VoActionTimeline() override;

  // Reads the timeline of a document's content object; null when it has no timeline (duration
  // below 1).
  static VoActionTimeline* createActionTimeline(const JsonItem* content);
  // A track with the object's action tag and the keyframes of its property; never null.
  static engine::Timeline* readTimeline(const JsonItem* timeline);
  // Keyframe readers: each returns a new autoreleased keyframe of the frame object.
  static engine::Frame* readVisibleFrame(const JsonItem* frame);
  static engine::Frame* readPositionFrame(const JsonItem* frame);
  static engine::Frame* readScaleFrame(const JsonItem* frame);
  static engine::Frame* readRotationSkewFrame(const JsonItem* frame);
  static engine::Frame* readColorFrame(const JsonItem* frame);
  static engine::Frame* readTextureFrame(const JsonItem* frame);
  static engine::Frame* readEventFrame(const JsonItem* frame);
  static engine::Frame* readAlphaFrame(const JsonItem* frame);
  static engine::Frame* readAnchorPointFrame(const JsonItem* frame);
  static engine::Frame* readZOrderFrame(const JsonItem* frame);
  static engine::Frame* readInnerActionFrame(const JsonItem* frame);
  // Sets the keyframe's index, tween flag and easing from the frame object.
  static void readFrameEasingData(engine::Frame* keyframe, const JsonItem* frame);

  // When set (not retained), every track drives this node whatever its tag.
  void setAnimationTarget(engine::Node* node) { animationTarget_ = node; }
  engine::Node* getAnimationTarget() const { return animationTarget_; }
  // Binds to the node and shows frame 0, paused; the frame argument is not used.
  void gotoFrame(engine::Node* node, int frame);
  // Stops all actions of every descendant that this timeline would bind.
  void stopAllNodeAction(engine::Node* node);
  // Seconds of the named range, of the whole timeline for a null or empty name, 0 when unknown.
  float getAnimationDuration(const char* name) const;
  // Drops the tracks that have keyframes but none overlapping the named range; with trim set the
  // kept tracks also lose their keyframes outside it. An unknown name changes nothing.
  void removeOtherAnimationTimeline(const char* name, bool trim);

  // Position keyframe editors.
  void setPositionFrameRelative(engine::Node* node);
  void setPositionFrameOffset(const engine::Vec2& offset);
  void setPositionFrameOffset(const char* nodeName, const engine::Vec2& offset);
  void setFirstKeyframePosition();
  void setLastKeyframePosition(const engine::Vec2& position);
  void setKeyframePosition(int index, const engine::Vec2& position);

  // Same duration, speed, tracks and ranges; no target, play state or callbacks.
  VoActionTimeline* clone() const override;
  // Not playing and at or past the end frame.
  bool isDone() const override;
  // Binds the tracks by animation action tag, or all to the animation target.
  void startWithTarget(engine::Node* target) override;

 protected:
  // The framework node's animation action tag, else the integer kept in the node's user data.
  int actionTagOf(engine::Node* node) const override;

 private:
  engine::Node* animationTarget_ = nullptr;
};
