#pragma once

#include <functional>

#include "document/JsonLookup.h"
#include "document/VoActionTimeline.h"
#include "engine/base/RefPtr.h"

class VoLayerJson;

namespace engine {
class Node;
}  // namespace engine

// The playback part of a format-2 layer: it keeps the document timeline, never run, and each
// playback runs a fresh clone of it, tagged with the layer's timeline tag, on the layer or on a
// target, and returns that clone.
class VoLayerJson2xPlayback {
 public:
  using Callback = std::function<void(VoActionTimeline*)>;

  explicit VoLayerJson2xPlayback(VoLayerJson& layer) : layer_(layer) {}

  // Forgets the document timeline.
  void reset() { timeline_ = nullptr; }
  // Takes the content's timeline as the document timeline and puts the nodes in its frame-0 state.
  void readTimeline(const JsonItem* content);
  // The document timeline itself, not a clone; null when the document has none.
  VoActionTimeline* timeline() const { return timeline_; }

  // The whole timeline from frame 0; stopOthers first stops the layer's clones and the actions of
  // the nodes the timeline binds. Null without a timeline.
  VoActionTimeline* playAll(bool stopOthers, bool loop, engine::Node* target, const Callback& onStarted);
  // The named range.
  VoActionTimeline* playRange(const char* name, bool stopOthers, bool loop, engine::Node* target,
                              const Callback& onStarted);
  // The named range on a clone reduced to the tracks with keyframes inside it (trimmed to it with
  // trim set).
  VoActionTimeline* playFramesOnly(const char* name, bool stopOthers, bool loop, engine::Node* target,
                                   const Callback& onStarted, bool trim);
  // On the target with every position keyframe moved by the target's position; null without a
  // timeline or a target.
  VoActionTimeline* playRelative(engine::Node* target, const char* name, bool stop, bool loop,
                                 const Callback& onStarted);
  // Seconds of the named range or of the whole timeline; 0 without a timeline.
  float duration(const char* name) const;

 private:
  // Runs a clone of the timeline on the layer or the target after the shared stop and set-up;
  // prepare reduces it before it runs, play starts it after onStarted has seen it.
  VoActionTimeline* runClone(bool stopOthers, engine::Node* target, const Callback& onStarted,
                             const std::function<void(VoActionTimeline*)>& prepare,
                             const std::function<void(VoActionTimeline*)>& play);

  VoLayerJson& layer_;
  engine::RefPtr<VoActionTimeline> timeline_;
};
