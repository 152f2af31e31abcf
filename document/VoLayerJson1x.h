#pragma once

#include "document/VoLayerJson1xAnimation.h"
#include "document/VoLayerJson1xOptions.h"
#include "document/VoLayerJson1xPreloadScan.h"

// A layer built from a format-1 layout document: a widget tree of flat option objects, optional
// sprite sheets (node images are then sprite-frame names) and named frame animations kept as
// VoJsonAnimation records (VoLayerJson1xAnimation), played, stopped and queried by name. Children
// are placed relative to their parent's size and anchor. The option readers come with
// VoLayerJson1xOptions, the preloader's scan with VoLayerJson1xPreloadScan.
class VoLayerJson1x : public VoLayerJson1xOptions, public VoLayerJson1xPreloadScan {
 public:
  // The layer of a format-1 document, or null when the file cannot be parsed. Game code uses
  // VoLayerJson::create, which tells the formats apart.
  static VoLayerJson1x* create(const char* file);
  // An empty layer with no document.
  static VoLayerJson1x* create();
  VoLayerJson1x();
  ~VoLayerJson1x() override;

  // The common factory; every node gets cascading colour and opacity.
  engine::Node* createJsonNodeByType(const char* name, JsonNodeType type, const char* file1, const char* file2,
                                     bool flag) override;
  // Plays every animation in name order as playAnimation(name, stopOthers, true, null, none); null.
  VoActionTimeline* playAllAnimation(bool stopOthers, bool loop, engine::Node* target,
                                     const VoActionTimelineCallback& onStarted) override;
  // Plays the named animation; loop, target and onStarted are not used; null.
  VoActionTimeline* playAnimation(const char* name, bool stopOthers, bool loop, engine::Node* target,
                                  const VoActionTimelineCallback& onStarted) override;
  // Stops every animation in name order.
  void stopAllAnimation() override;
  // Seconds of the named animation; 0 for an unknown name.
  float getAnimationDuration(const char* name) override;
  bool initFromJson(const JsonItem* json, const char* file) override;

  // Stops the named animation; an unknown name does nothing.
  virtual void stopAnimation(const char* name);
  // The named animation's loop flag; false for an unknown name.
  virtual bool isAnimationLoop(const char* name);
  // Whether the named animation runs on any of its nodes; false for an unknown name.
  virtual bool isAnimationPlaying(const char* name);
  // Parses the file and builds it; false when it cannot be parsed.
  virtual bool initFromJsonFile(const char* file);

  // The kind of a node or options object by its exact "classname" word.
  static JsonNodeType getJsonNodeType(const JsonItem* object);

  // Builds the node object with its subtree; null when it is skipped or dropped.
  engine::Node* createAndReadJsonNode(const JsonItem* object, JsonNodeType* kind);
  // Applies the object's options to the node, then builds its children into it.
  engine::Node* readJsonNode(const JsonItem* object, engine::Node* node);
  // The options of the kind named by the options' own "classname", then those of every kind; the
  // node saves its properties and is registered under its name. Null drops the entry.
  engine::Node* readJsonNodeOptions(const JsonItem* options, engine::Node* node);
  // The animations of "animation"."actionlist", read once the tree is built.
  void readAllJsonAnimation(const JsonItem* actionList);
  void readJsonAnimation(const JsonItem* animation);
  // One node's frames as one retained-to-be action (a sequence, repeated forever with loop), or
  // null without frames; max grows to the end time of its last frame.
  engine::Action* readJsonNodeAnimation(engine::Node* node, const JsonItem* actionNode, bool loop, float unit,
                                        float* max);
  // One step: move, rotate, scale and fade together, eased by the frame's "tweenType".
  engine::FiniteTimeAction* readJsonNodeAnimationFrame(engine::Node* node, const JsonItem* frame, float duration);

  // The named animation, or null.
  const VoJsonAnimation* getJsonAnimation(const char* name) const;

 private:
  VoLayerJson1xAnimation animations_;
};
