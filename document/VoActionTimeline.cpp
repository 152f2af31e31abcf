/*
 * Turns the animation part of a layout document into timelines of keyframes and ties them to the
 * nodes they move. createActionTimeline reads the document, readTimeline picks one frame reader
 * per timeline, and startWithTarget later matches timelines to nodes by action tag. The keyframe
 * setters then adjust positions already loaded; those that ask a frame for its node have an effect
 * only once the timelines are bound.
 */
#include "document/VoActionTimeline.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "document/VoInnerActionFrame.h"
#include "document/VoLayerJson.h"
#include "engine/nodes/Node.h"
#include "engine/platform/FileUtils.h"
#include "engine/timeline/Frame.h"
#include "engine/timeline/Timeline.h"
#include "framework/VoBase.h"

namespace {

// A missing X or Y counts as 0, and both are cut to two decimals. Position, scale, skew and anchor
// frames share this reading.
engine::Vec2 readPair(const JsonItem* frame) {
  return engine::Vec2(JsonLookup::getCutFloat(frame, "X", 0.f), JsonLookup::getCutFloat(frame, "Y", 0.f));
}


// Calls the function with each position frame and its timeline; the cast filters out frames of
// other kinds.
template <typename F>
void forEachPositionFrame(const std::vector<engine::Timeline*>& timelines, F&& function) {
  for (engine::Timeline* timeline : timelines) {
    for (engine::Frame* frame : timeline->getFrames()) {
      if (auto* position = dynamic_cast<engine::PositionFrame*>(frame)) function(timeline, position);
    }
  }
}

}  // namespace

// Visits children before their own subtrees and never passes the starting node itself. The root of
// a nested document is visited, but its contents are not, so equal tags inside it cannot be
// mistaken for this document's.
void foreachNodeDescendant(engine::Node* node, const std::function<void(engine::Node*)>& function) {
  if (!node) return;
  for (engine::Node* child : node->getChildren()) {
    function(child);
    // A nested document binds its own timeline's nodes.
    if (!dynamic_cast<VoLayerJson*>(child)) foreachNodeDescendant(child, function);
  }
}

VoActionTimeline* VoActionTimeline::create() { return engine::createAutoreleased<VoActionTimeline>(); }

VoActionTimeline::~VoActionTimeline() = default;

VoActionTimeline* VoActionTimeline::createActionTimeline(const JsonItem* content) {
  const JsonItem* anim = JsonLookup::member(content, "Animation");
  const int duration = JsonLookup::getInt(anim, "Duration", 0);
  // A document without an Animation member also ends here, because its duration reads as 0.
  // Callers get null for a layout that has no animation.
  if (duration < 1) return nullptr;
  VoActionTimeline* action = create();
  if (!action) return nullptr;
  action->setDuration(duration);
  action->setTimeSpeed(JsonLookup::getFloat(anim, "Speed", 1.f));
  if (const JsonItem* list = JsonLookup::member(content, "AnimationList"); list && list->is_array()) {
    for (const JsonItem& range : *list) {
      engine::AnimationInfo info;
      info.name = JsonLookup::getString(&range, "Name", "");
      info.startIndex = JsonLookup::getInt(&range, "StartIndex", 0);
      info.endIndex = JsonLookup::getInt(&range, "EndIndex", 0);
      action->addAnimationInfo(info);
    }
  }
  // The timelines sit inside Animation, whereas the named ranges above are its sibling in the
  // content.
  if (const JsonItem* timelines = JsonLookup::member(anim, "Timelines"); timelines && timelines->is_array()) {
    for (const JsonItem& timeline : *timelines) action->addTimeline(readTimeline(&timeline));
  }
  return action;
}

// The Property text chooses one reader for all frames of the timeline. An unknown property or a
// missing frame list still gives a timeline with its action tag, only without frames.
engine::Timeline* VoActionTimeline::readTimeline(const JsonItem* object) {
  engine::Timeline* timeline = engine::Timeline::create();
  timeline->setActionTag(JsonLookup::getInt(object, "ActionTag", 0));
  const std::string property = JsonLookup::getString(object, "Property", "");
  using Reader = engine::Frame* (*)(const JsonItem*);
  Reader reader = nullptr;
  if (property == "VisibleForFrame") reader = readVisibleFrame;
  else if (property == "Position") reader = readPositionFrame;
  else if (property == "Scale") reader = readScaleFrame;
  else if (property == "RotationSkew") reader = readRotationSkewFrame;
  else if (property == "CColor") reader = readColorFrame;
  else if (property == "FrameEvent") reader = readEventFrame;
  else if (property == "FileData") reader = readTextureFrame;
  else if (property == "Alpha") reader = readAlphaFrame;
  else if (property == "AnchorPoint") reader = readAnchorPointFrame;
  else if (property == "ZOrder") reader = readZOrderFrame;
  else if (property == "ActionValue") reader = readInnerActionFrame;
  const JsonItem* frames = JsonLookup::member(object, "Frames");
  if (!reader || !frames || !frames->is_array()) return timeline;
  for (const JsonItem& frame : *frames) {
    engine::Frame* keyframe = reader(&frame);
    // The index and easing are set before the frame is added, so the timeline receives a complete
    // keyframe.
    readFrameEasingData(keyframe, &frame);
    timeline->addFrame(keyframe);
  }
  return timeline;
}

void VoActionTimeline::readFrameEasingData(engine::Frame* keyframe, const JsonItem* frame) {
  if (!keyframe) return;
  // A negative index becomes 0; cast directly to unsigned, -1 would turn into 4294967295.
  keyframe->setFrameIndex(static_cast<unsigned int>(std::max(0, JsonLookup::getInt(frame, "FrameIndex", 0))));
  keyframe->setTween(VoLayerJson::Json_getBool(frame, "Tween", true));
  const JsonItem* easing = JsonLookup::member(frame, "EasingData");
  // Without easing data the frame keeps the tween type and parameters it was created with.
  if (!easing) return;
  keyframe->setTweenType(JsonLookup::getInt(easing, "Type", 0));
  // Points are flattened into x, y pairs: (0.2, 0) and (0.8, 1) become 0.2, 0, 0.8, 1. They are
  // read uncut, since two decimals would coarsen the curve.
  std::vector<float> params;
  if (const JsonItem* points = JsonLookup::member(easing, "Points"); points && points->is_array()) {
    for (const JsonItem& point : *points) {
      params.push_back(JsonLookup::getFloat(&point, "X", 0.f));
      params.push_back(JsonLookup::getFloat(&point, "Y", 0.f));
    }
  }
  keyframe->setEasingParams(params);
}

engine::Frame* VoActionTimeline::readVisibleFrame(const JsonItem* frame) {
  auto* keyframe = engine::VisibleFrame::create();
  keyframe->setVisible(VoLayerJson::Json_getBool(frame, "Value", true));
  return keyframe;
}

engine::Frame* VoActionTimeline::readPositionFrame(const JsonItem* frame) {
  auto* keyframe = engine::PositionFrame::create();
  keyframe->setPosition(readPair(frame));
  return keyframe;
}

engine::Frame* VoActionTimeline::readScaleFrame(const JsonItem* frame) {
  auto* keyframe = engine::ScaleFrame::create();
  const engine::Vec2 scale = readPair(frame);
  keyframe->setScaleX(scale.x);
  keyframe->setScaleY(scale.y);
  return keyframe;
}

engine::Frame* VoActionTimeline::readRotationSkewFrame(const JsonItem* frame) {
  auto* keyframe = engine::RotationSkewFrame::create();
  const engine::Vec2 skew = readPair(frame);
  keyframe->setSkewX(skew.x);
  keyframe->setSkewY(skew.y);
  return keyframe;
}

engine::Frame* VoActionTimeline::readColorFrame(const JsonItem* frame) {
  auto* keyframe = engine::ColorFrame::create();
  // If Color is missing, the lookups on the null item all return 255 and the frame is white.
  const JsonItem* color = JsonLookup::member(frame, "Color");
  keyframe->setColor(engine::Color3B(JsonLookup::getByte(color, "R", 255), JsonLookup::getByte(color, "G", 255),
                                     JsonLookup::getByte(color, "B", 255)));
  return keyframe;
}

engine::Frame* VoActionTimeline::readTextureFrame(const JsonItem* frame) {
  auto* keyframe = engine::TextureFrame::create();
  const JsonItem* texture = JsonLookup::member(frame, "TextureFile");
  // A Normal texture is a file of its own and is stored by full path. Any other type stores the
  // Plist text unresolved.
  if (std::string(JsonLookup::getString(texture, "Type", "")) == "Normal") {
    keyframe->setTextureName(
        engine::FileUtils::getInstance()->fullPathForFilename(JsonLookup::getString(texture, "Path", "")));
  } else {
    keyframe->setTextureName(JsonLookup::getString(texture, "Plist", ""));
  }
  return keyframe;
}

engine::Frame* VoActionTimeline::readEventFrame(const JsonItem* frame) {
  auto* keyframe = engine::EventFrame::create();
  keyframe->setEvent(JsonLookup::getString(frame, "Value", ""));
  return keyframe;
}

engine::Frame* VoActionTimeline::readAlphaFrame(const JsonItem* frame) {
  auto* keyframe = engine::AlphaFrame::create();
  keyframe->setAlpha(JsonLookup::getByte(frame, "Value", 255));
  return keyframe;
}

engine::Frame* VoActionTimeline::readAnchorPointFrame(const JsonItem* frame) {
  auto* keyframe = engine::AnchorPointFrame::create();
  keyframe->setAnchorPoint(readPair(frame));
  return keyframe;
}

engine::Frame* VoActionTimeline::readZOrderFrame(const JsonItem* frame) {
  auto* keyframe = engine::ZOrderFrame::create();
  keyframe->setZOrder(JsonLookup::getInt(frame, "Value", 0));
  return keyframe;
}

engine::Frame* VoActionTimeline::readInnerActionFrame(const JsonItem* frame) {
  auto* keyframe = VoInnerActionFrame::create();
  const std::string type = JsonLookup::getString(frame, "InnerActionType", "");
  using Type = engine::InnerActionFrame::InnerActionType;
  // A missing or unknown type is treated as a single frame.
  keyframe->setInnerActionType(type == "LoopAction"     ? Type::LoopAction
                               : type == "NoLoopAction" ? Type::NoLoopAction
                                                        : Type::SingleFrame);
  keyframe->setSingleFrameIndex(JsonLookup::getInt(frame, "SingleFrameIndex", 0));
  keyframe->setAnimationName(JsonLookup::getString(frame, "CurrentAniamtionName", kAllAnimationName));
  return keyframe;
}

void VoActionTimeline::gotoFrame(engine::Node* node, int /*frame*/) {
  startWithTarget(node);
  gotoFrameAndPause(0);
}

// Stops the actions of descendants that this timeline animates, told by a tag present in
// timelineMap_. Other descendants keep their actions, and so does the given node.
void VoActionTimeline::stopAllNodeAction(engine::Node* node) {
  foreachNodeDescendant(node, [this](engine::Node* child) {
    const int tag = actionTagOf(child);
    if (tag != 0 && timelineMap_.count(tag)) child->stopAllActions();
  });
}

// A null or empty name measures the whole action, and an unknown name gives 0. At speed 2, a range
// from 10 to 40 is 30 frames of half an interval, or 15 times kFrameInterval.
float VoActionTimeline::getAnimationDuration(const char* name) const {
  const float interval = kFrameInterval / timeSpeed_;
  if (!name || !*name) return static_cast<float>(duration_) * interval;
  if (!isAnimationInfoExists(name)) return 0.f;
  const engine::AnimationInfo info = getAnimationInfo(name);
  return static_cast<float>(info.endIndex - info.startIndex) * interval;
}

// Keeps the timelines whose frames overlap the named range and removes the rest. For a range of 20
// to 40, a timeline with keys from 0 to 25 stays and one from 50 to 60 goes; trimming also drops
// the first one's keys below 20. An unknown name changes nothing, and timelines without frames
// stay.
void VoActionTimeline::removeOtherAnimationTimeline(const char* name, bool trim) {
  if (!name || !isAnimationInfoExists(name)) return;
  const engine::AnimationInfo info = getAnimationInfo(name);
  // The loop walks a copy so that removing a timeline cannot disturb the iteration; the frames are
  // copied below for the same reason.
  const std::vector<engine::Timeline*> timelines = timelineList_;
  for (engine::Timeline* timeline : timelines) {
    const auto& frames = timeline->getFrames();
    if (frames.empty()) continue;
    // The first and last frames are taken as the lowest and highest index, so this relies on
    // frames being in index order.
    const int first = static_cast<int>(frames.front()->getFrameIndex());
    const int last = static_cast<int>(frames.back()->getFrameIndex());
    if (info.startIndex <= last && first <= info.endIndex) {
      if (!trim) continue;
      const std::vector<engine::Frame*> copy = frames;
      for (engine::Frame* frame : copy) {
        const int index = static_cast<int>(frame->getFrameIndex());
        if (index < info.startIndex || index > info.endIndex) timeline->removeFrame(frame);
      }
    } else {
      removeTimeline(timeline);
    }
  }
}

// Uses the node's position at the moment of the call; moving the node later does not shift the
// frames.
void VoActionTimeline::setPositionFrameRelative(engine::Node* node) {
  if (!node) return;
  setPositionFrameOffset(node->getPosition());
}

// The offset is added to the stored positions, so a second call shifts them again.
void VoActionTimeline::setPositionFrameOffset(const engine::Vec2& offset) {
  forEachPositionFrame(timelineList_, [&](engine::Timeline*, engine::PositionFrame* frame) {
    frame->setPosition(frame->getPosition() + offset);
  });
}

void VoActionTimeline::setPositionFrameOffset(const char* nodeName, const engine::Vec2& offset) {
  if (!nodeName) return;
  forEachPositionFrame(timelineList_, [&](engine::Timeline*, engine::PositionFrame* frame) {
    // Frames not yet bound to a node are skipped, so this has no effect before the timelines are
    // bound.
    if (frame->getNode() && frame->getNode()->getName() == nodeName) frame->setPosition(frame->getPosition() + offset);
  });
}

// Makes each timeline start from where its node stands now, by overwriting its first position
// frame that has a node.
void VoActionTimeline::setFirstKeyframePosition() {
  for (engine::Timeline* timeline : timelineList_) {
    for (engine::Frame* frame : timeline->getFrames()) {
      auto* position = dynamic_cast<engine::PositionFrame*>(frame);
      if (position && position->getNode()) {
        position->setPosition(position->getNode()->getPosition());
        // Leaves only the inner loop, so the next timeline gets its own first frame changed too.
        break;
      }
    }
  }
}

// Searches each timeline from the back, so the first position frame met is its last. No bound node
// is needed here.
void VoActionTimeline::setLastKeyframePosition(const engine::Vec2& position) {
  for (engine::Timeline* timeline : timelineList_) {
    const auto& frames = timeline->getFrames();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
      if (auto* frame = dynamic_cast<engine::PositionFrame*>(*it)) {
        frame->setPosition(position);
        break;
      }
    }
  }
}

// The index counts position frames from 0 within each timeline and is not a frame index: with keys
// at frames 0, 15 and 30, index 1 changes the one at 15. A negative or too large index changes
// nothing.
void VoActionTimeline::setKeyframePosition(int index, const engine::Vec2& position) {
  for (engine::Timeline* timeline : timelineList_) {
    int seen = 0;
    for (engine::Frame* frame : timeline->getFrames()) {
      auto* keyframe = dynamic_cast<engine::PositionFrame*>(frame);
      if (!keyframe) continue;
      if (seen++ == index) {
        keyframe->setPosition(position);
        break;
      }
    }
  }
}

VoActionTimeline* VoActionTimeline::clone() const {
  VoActionTimeline* copy = create();
  if (copy) copyInto(copy);
  return copy;
}

bool VoActionTimeline::isDone() const { return isPlayedToEnd(); }

void VoActionTimeline::startWithTarget(engine::Node* target) {
  // The base class's own walk would enter nested documents; bind here instead.
  engine::Action::startWithTarget(target);
  // An explicit animation target takes every timeline, whatever its action tag, and no nodes are
  // searched.
  if (animationTarget_) {
    for (engine::Timeline* timeline : timelineList_) timeline->setNode(animationTarget_);
    return;
  }
  // Only descendants are matched, not the target itself. Tag 0 means that a node has none, and
  // several timelines may share one tag, for example position and scale of the same node.
  foreachNodeDescendant(target, [this](engine::Node* node) {
    const int tag = actionTagOf(node);
    if (tag == 0) return;
    auto found = timelineMap_.find(tag);
    if (found == timelineMap_.end()) return;
    for (engine::Timeline* timeline : found->second) timeline->setNode(node);
  });
}

// A VoBase supplies its own tag, which takes precedence over the user data.
int VoActionTimeline::actionTagOf(engine::Node* node) const {
  if (VoBase* base = VoBase::convertToVoBase(node)) return base->getAnimationActionTag();
  // Plain nodes of a document carry their action tag as an integer in the user-data value.
  return static_cast<int>(reinterpret_cast<intptr_t>(node->getUserData()));
}
