/*
 * Turns lists of key frames into engine actions and keeps them by animation name. For each
 * animation, read finds the target nodes through the layer, has readNodeAnimation chain one step
 * per frame into a sequence, and stores the resulting actions in a record. Each step comes from
 * readNodeAnimationFrame, which computes absolute targets from the node's parent at that moment.
 * The nodes must therefore be registered, sized and attached before anything is read here.
 */
#include "document/VoLayerJson1xAnimation.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "document/VoLayerJson.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"

namespace {

// The easing of a frame's "tweenType"; no easing (linear) for 0 and every number not listed.
engine::ActionInterval* ease(engine::ActionInterval* action, int type) {
  using namespace engine;
  switch (type) {
    case 1: return EaseSineIn::create(action);
    case 2: return EaseSineOut::create(action);
    case 3: return EaseSineInOut::create(action);
    case 4: return EaseQuadraticActionIn::create(action);
    case 5: return EaseQuadraticActionOut::create(action);
    case 6: return EaseQuadraticActionInOut::create(action);
    case 7: return EaseCubicActionIn::create(action);
    case 8: return EaseCubicActionOut::create(action);
    case 9: return EaseCubicActionInOut::create(action);
    case 10: return EaseQuarticActionIn::create(action);
    case 11: return EaseQuarticActionOut::create(action);
    case 12: return EaseQuarticActionInOut::create(action);
    case 13: return EaseQuinticActionIn::create(action);
    case 14: return EaseQuinticActionOut::create(action);
    case 15: return EaseQuinticActionInOut::create(action);
    case 16: return EaseExponentialIn::create(action);
    case 17: return EaseExponentialOut::create(action);
    case 18: return EaseExponentialInOut::create(action);
    case 19: return EaseCircleActionIn::create(action);
    case 20: return EaseCircleActionOut::create(action);
    case 21: return EaseCircleActionInOut::create(action);
    case 22: return EaseElasticIn::create(action);
    case 23: return EaseBackOut::create(action);
    case 24: return EaseBackInOut::create(action);
    case 25: return EaseBounceIn::create(action);
    case 26: return EaseBounceOut::create(action);
    case 27: return EaseBounceInOut::create(action);
    default: return action;
  }
}

}  // namespace

void VoLayerJson1xAnimation::readAll(const JsonItem* actionList, const VoLayerJson& layer) {
  // Null is a normal argument, passed when the document has no action list. Records already held
  // are left alone, since clearing is a separate call.
  if (!actionList || !actionList->is_array()) return;
  for (const JsonItem& animation : *actionList) read(&animation, layer);
}

void VoLayerJson1xAnimation::read(const JsonItem* animation, const VoLayerJson& layer) {
  const char* name = JsonLookup::getString(animation, "name", nullptr);
  const JsonItem* nodes = JsonLookup::member(animation, "actionnodelist");
  // An entry without a name or without nodes is skipped, and an earlier record of the same name
  // survives it.
  if (!name || !nodes || !nodes->is_array() || nodes->empty()) return;
  const bool loop = VoLayerJson::Json_getBool(animation, "loop", false);
  // A negative unit would run frames backwards in time.
  const float unit = std::max(0.f, JsonLookup::getFloat(animation, "unittime", 0.1f));
  auto record = std::make_unique<VoJsonAnimation>(loop);
  // Shared by all nodes of the animation, so the duration is that of the longest track: tracks
  // ending at frames 10 and 25 with a unit of 0.1 give 2.5 seconds.
  float max = 0.f;
  for (const JsonItem& actionNode : *nodes) {
    const char* nodeName = JsonLookup::getString(&actionNode, "name", nullptr);
    engine::Node* node = nodeName ? layer.getSubNode(nodeName) : nullptr;
    // A node the layer does not know is passed over and the others still animate. If none is
    // found, the record is stored all the same, with duration 0.
    if (!node) continue;
    if (engine::Action* action = readNodeAnimation(node, &actionNode, loop, unit, &max)) {
      record->addNodeAction(node, action);
    }
  }
  record->setDuration(max);
  // Assigning over an existing name destroys the earlier record, so a pointer that find returned
  // for it must not be kept across a read.
  animations_[name] = std::move(record);
}

engine::Action* VoLayerJson1xAnimation::readNodeAnimation(engine::Node* node, const JsonItem* actionNode, bool loop,
                                                          float unit, float* max) {
  const JsonItem* frames = JsonLookup::member(actionNode, "actionframelist");
  if (!frames || !frames->is_array() || frames->empty()) return nullptr;
  std::vector<engine::FiniteTimeAction*> steps;
  // Time starts at frame 0, so a first frame with id 0 gives a step of no length that puts the
  // node in its starting pose, while a first id of 10 makes the node travel there from wherever it
  // is.
  int previous = 0;
  int last = 0;
  for (const JsonItem& frame : *frames) {
    // Ids are absolute, and a step lasts for the difference to the id before it: 0, 10 and 25 with
    // a unit of 0.1 give 0, 1 and 1.5 seconds. The subtraction is done in double so that extreme
    // ids cannot overflow an int.
    const int id = JsonLookup::getInt(&frame, "frameid", 0);
    // Frames listed out of order give a step of no length rather than one back in time.
    const float duration = std::max(0.f, static_cast<float>(static_cast<double>(id) - previous) * unit);
    previous = id;
    last = id;
    if (engine::FiniteTimeAction* step = readNodeAnimationFrame(node, &frame, duration)) steps.push_back(step);
  }
  if (steps.empty()) return nullptr;
  engine::ActionInterval* sequence = engine::Sequence::create(steps);
  if (!sequence) return nullptr;
  engine::Action* action = sequence;
  if (loop) action = engine::RepeatForever::create(sequence);
  if (!action) return nullptr;
  const float end = static_cast<float>(last) * unit;
  if (max && end > *max) *max = end;
  // The tag goes on the outermost action, which with loop is the repeat and not the sequence
  // inside it.
  action->setTag(JsonLookup::getInt(actionNode, "ActionTag", 0));
  return action;
}

engine::FiniteTimeAction* VoLayerJson1xAnimation::readNodeAnimationFrame(engine::Node* node, const JsonItem* frame,
                                                                         float duration) {
  engine::Size size;
  engine::Vec2 anchor;
  // Uses the same parent offset as the layer's readJsonNode, so frame positions and option
  // positions share one origin. The offset is fixed at read time, and a parent resized later does
  // not shift the targets.
  if (engine::Node* parent = node ? node->getParent() : nullptr) {
    size = parent->getContentSize();
    anchor = parent->getAnchorPoint();
  }
  const engine::Vec2 position(size.width * anchor.x + JsonLookup::getFloat(frame, "positionx", 0.f),
                              size.height * anchor.y + JsonLookup::getFloat(frame, "positiony", 0.f));
  // A key left out of a frame does not mean "unchanged": the node is driven to rotation 0, scale 1
  // or opacity 255, whatever its options had set.
  engine::ActionInterval* together = engine::Spawn::create(
      engine::MoveTo::create(duration, position), engine::RotateTo::create(duration, JsonLookup::getFloat(frame, "rotation", 0.f)),
      engine::ScaleTo::create(duration, JsonLookup::getFloat(frame, "scalex", 1.f), JsonLookup::getFloat(frame, "scaley", 1.f)),
      engine::FadeTo::create(duration, JsonLookup::getByte(frame, "opacity", 255)));
  if (!together) return nullptr;
  // The easing wraps the whole group, so all four changes follow one curve.
  return ease(together, JsonLookup::getInt(frame, "tweenType", 0));
}

VoJsonAnimation* VoLayerJson1xAnimation::find(const char* name) const {
  if (!name) return nullptr;
  auto found = animations_.find(name);
  return found == animations_.end() ? nullptr : found->second.get();
}
