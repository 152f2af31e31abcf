#pragma once

#include "document/VoActionTimeline.h"
#include "document/VoLayerJson.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/nodes/Label.h"
#include "engine/renderer/RenderTypes.h"

struct PreloadJsonResourceInfo;

// A layer built from a format-2 layout document: a node tree under "Content"."Content"."ObjectData"
// and one keyframe timeline beside it. Every node kind has its own option reader (one source file
// each) and one reader applies the keys all kinds share. The document timeline is kept, never run:
// each playback runs a fresh clone of it, tagged kActionTimelineTag, and returns that clone.
class VoLayerJson2x : public VoLayerJson {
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

  // Option readers. Each returns the node the document keeps for the entry: the one given, one it
  // made, a replacement, or null to drop the entry with its subtree.
  // The keys every kind shares, applied after the kind's reader.
  virtual void readJsonNodeOptionsGeneral(const JsonItem* object, engine::Node* node, JsonNodeType kind);
  virtual engine::Node* readJsonNodeOptionsLayer(const JsonItem* object, engine::Node* node);
  virtual engine::Node* readJsonNodeOptionsSprite(const JsonItem* object, engine::Node* node);
  virtual engine::Node* readJsonNodeOptionsImageView(const JsonItem* object, engine::Node* node);
  virtual engine::Node* readJsonNodeOptionsButton(const JsonItem* object, engine::Node* node);
  virtual engine::Node* readJsonNodeOptionsParticle(const JsonItem* object, const char* name);
  virtual engine::Node* readJsonNodeOptionsSpine(const JsonItem* object, const char* name);
  virtual engine::Node* readJsonNodeOptionsLabel(const JsonItem* object, engine::Node* node);
  virtual engine::Node* readJsonNodeOptionsBMFont(const JsonItem* object, engine::Node* node);
  virtual engine::Node* readJsonNodeOptionsScrollLayer(const JsonItem* object, const char* name, JsonNodeType kind);
  virtual engine::Node* readJsonNodeOptionsTMXTiledMap(const JsonItem* object, const char* name);
  virtual engine::Node* readJsonNodeOptionsLayerJson(const JsonItem* object, engine::Node* node);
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

  // Value objects, with the defaults of a missing object or member.
  static engine::Vec2 parseJsonPosition(const JsonItem* value);
  // The size, and whether the object is there at all.
  static engine::Size parseJsonSize(const JsonItem* value, bool* present);
  static engine::Vec2 parseJsonScale(const JsonItem* value);
  static engine::Vec2 parseJsonAnchorPoint(const JsonItem* value);
  static engine::Color3B parseJsonColor(const JsonItem* value);
  // The "Path" text, or "" for no file.
  static const char* parseJsonFilePath(const JsonItem* value);
  static engine::BlendFunc parseJsonBlendFunc(const JsonItem* value);
  // The text alignments of a node object.
  static engine::TextHAlignment parseJsonTextHAlignment(const JsonItem* object);
  static engine::TextVAlignment parseJsonTextVAlignment(const JsonItem* object);

  // The preloader's scan of a parsed document for the files building it will load (worker
  // threads; touches only the document, the result and the file system). Defined with the
  // preloader, in VoLayerJson2xPreloadScan.cpp.
  static void parseJsonPreloadRoot(PreloadJsonResourceInfo* result, const JsonItem* document);
  static void parseJsonPreloadNode(const JsonItem* object, PreloadJsonResourceInfo* result, bool skeletonsOnly);
  static void parseJsonPreloadNodeFilePath(const JsonItem* file, PreloadJsonResourceInfo* result, bool skeletonsOnly);
  static void parseJsonPreloadNodeAnimations(const JsonItem* timelines, PreloadJsonResourceInfo* result);

 private:
  // Runs a clone of the timeline on the layer or the target after the shared stop and set-up;
  // prepare reduces it before it runs, play starts it after onStarted has seen it.
  VoActionTimeline* runClone(bool stopOthers, engine::Node* target, const VoActionTimelineCallback& onStarted,
                             const std::function<void(VoActionTimeline*)>& prepare,
                             const std::function<void(VoActionTimeline*)>& play);
  // The layer backgrounds of kind 1 and the scroll lists: size, clipping, colour and image.
  void readLayerBackgrounds(const JsonItem* object, VoLayer* layer);

  engine::RefPtr<VoActionTimeline> timeline_;
};
