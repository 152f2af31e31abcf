#pragma once

#include "document/VoLayerJson2xOptions.h"
#include "document/VoLayerJson2xPlayback.h"
#include "document/VoLayerJson2xPreloadScan.h"

// A layer built from a format-2 layout document: a node tree under "Content"."Content"."ObjectData"
// and one keyframe timeline beside it. Every node kind has its own option reader and one reader
// applies the keys all kinds share (VoLayerJson2xOptions). The document timeline is kept, never
// run: each playback runs a fresh clone of it, tagged kActionTimelineTag, and returns that clone
// (VoLayerJson2xPlayback). The preloader's scan comes with VoLayerJson2xPreloadScan.
class VoLayerJson2x : public VoLayerJson2xOptions, public VoLayerJson2xPreloadScan {
 public:
  // The layer of a format-2 document (read as format 2 whatever it holds), or null when the file
  // cannot be parsed. Game code uses VoLayerJson::create, which tells the formats apart.
  static VoLayerJson2x* create(const char* file);
  // An empty layer with no document, as a nested document starts out.
  static VoLayerJson2x* create();
  VoLayerJson2x() = default;
  ~VoLayerJson2x() override;

  // Format 2's own kinds (image view, particle system, nested document, tile map), then the common
  // ones; every node gets cascading colour and opacity.
  engine::Node* createJsonNodeByType(const char* name, JsonNodeType type, const char* file1, const char* file2,
                                     bool flag) override;

  // Runs a clone of the whole timeline from frame 0 on the layer, or with every track driving the
  // target on the target; stopOthers first stops the layer's clones and the actions of the nodes
  // the timeline binds. Null without a timeline.
  VoActionTimeline* playAllAnimation(bool stopOthers, bool loop, engine::Node* target,
                                     const VoActionTimelineCallback& onStarted) override;
  // As playAllAnimation, playing the named range; a null or empty name plays all (without calling
  // onStarted), an unknown name plays nothing.
  VoActionTimeline* playAnimation(const char* name, bool stopOthers, bool loop, engine::Node* target,
                                  const VoActionTimelineCallback& onStarted) override;
  // The clone keeps only the tracks with keyframes inside the range.
  VoActionTimeline* playAnimationOnly(const char* name, bool stopOthers, bool loop, engine::Node* target,
                                      const VoActionTimelineCallback& onStarted) override;
  // As playAnimationOnly, and the kept tracks also lose their keyframes outside the range.
  VoActionTimeline* playAnimationFramesOnly(const char* name, bool stopOthers, bool loop, engine::Node* target,
                                            const VoActionTimelineCallback& onStarted) override;
  // Runs on the target with every track driving it and every position keyframe moved by the
  // target's position; stop first stops all of the target's actions. Null without a timeline or a
  // target.
  VoActionTimeline* playAnimationRelative(engine::Node* target, const char* name, bool stop, bool loop,
                                          const VoActionTimelineCallback& onStarted) override;
  // Stops the clones running on the layer itself (not those running on target nodes).
  void stopAllAnimation() override;
  // Seconds of the named range or of the whole timeline; 0 without a timeline.
  float getAnimationDuration(const char* name) override;
  // The document timeline itself, not a clone; null when the document has none.
  VoActionTimeline* getActionTimeline() override;
  // Builds the document into the layer; true also for a document without content.
  bool initFromJson(const JsonItem* json, const char* file) override;

  // Reduces the clone to the tracks with keyframes inside the named range (trimmed to it with trim
  // set) before playing it; an empty or null name keeps every track and plays nothing.
  virtual VoActionTimeline* playAnimationFramesOnly(const char* name, bool stopOthers, bool loop,
                                                    engine::Node* target, const VoActionTimelineCallback& onStarted,
                                                    bool trim);

  // Parses the file and builds it; false when it cannot be parsed (the layer is then empty).
  virtual bool initFromJsonFile(const char* file);

  // The kind of a node object by its exact "ctype" word; JsonNodeTypeNone for any other.
  static JsonNodeType getJsonNodeType(const JsonItem* object);
  // Builds the node object with its subtree; null when it is skipped or dropped.
  engine::Node* createAndReadJsonNode(const JsonItem* object, JsonNodeType* kind);
  // Applies the object's options to the node (null for the kinds whose reader makes the node),
  // then builds its children into it; the surviving node or null.
  engine::Node* readJsonNode(const JsonItem* object, engine::Node* node);
  // The kind's reader, the node's name, the shared keys and its registry entry.
  engine::Node* readJsonNodeOptions(const JsonItem* object, engine::Node* node, JsonNodeType* kind);
  // The node the kind's own reader gives (its own node for some kinds, a new one for others);
  // null for a kind without a reader.
  engine::Node* readKindOptions(const JsonItem* object, engine::Node* node, const char* name, JsonNodeType type);

 private:
  VoLayerJson2xPlayback playback_{*this};
};
