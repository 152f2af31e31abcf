#pragma once

#include <map>
#include <memory>
#include <string>

#include "document/JsonLookup.h"
#include "document/VoJsonAnimation.h"

class VoLayerJson;

namespace engine {
class Action;
class FiniteTimeAction;
class Node;
}  // namespace engine

// The named frame animations of a format-1 document, read from "animation"."actionlist" once the
// tree is built, each a VoJsonAnimation of engine actions on the layer's registered nodes.
class VoLayerJson1xAnimation {
 public:
  using Records = std::map<std::string, std::unique_ptr<VoJsonAnimation>>;

  void clear() { animations_.clear(); }
  // Every animation of the list; a later one of the same name replaces the earlier.
  void readAll(const JsonItem* actionList, const VoLayerJson& layer);
  void read(const JsonItem* animation, const VoLayerJson& layer);
  // One node's frames as one retained-to-be action (a sequence, repeated forever with loop), or
  // null without frames; max grows to the end time of its last frame.
  static engine::Action* readNodeAnimation(engine::Node* node, const JsonItem* actionNode, bool loop, float unit,
                                           float* max);
  // One step: move, rotate, scale and fade together, eased by the frame's "tweenType".
  static engine::FiniteTimeAction* readNodeAnimationFrame(engine::Node* node, const JsonItem* frame, float duration);

  // The named animation, or null (also for a null name).
  VoJsonAnimation* find(const char* name) const;
  // Every animation, in name order.
  const Records& records() const { return animations_; }

 private:
  Records animations_;
};
