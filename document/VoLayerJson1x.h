#pragma once

#include <map>
#include <memory>
#include <string>

#include "document/VoJsonAnimation.h"
#include "document/VoLayerJson.h"

namespace engine {
class Action;
class FiniteTimeAction;
}  // namespace engine

struct PreloadJsonResourceInfo;

// A layer built from a format-1 layout document: a widget tree of flat option objects, optional
// sprite sheets (node images are then sprite-frame names) and named frame animations kept as
// VoJsonAnimation records, played, stopped and queried by name. Children are placed relative to
// their parent's size and anchor.
class VoLayerJson1x : public VoLayerJson {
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
  // The "path" text of the object's member of that key, or null.
  static const char* getJsonOptionsPath(const JsonItem* object, const char* key);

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

  // Whether the document listed sprite sheets (node images are sprite-frame names).
  bool isSpriteSheet() const { return spriteSheet_; }
  // The named animation, or null.
  const VoJsonAnimation* getJsonAnimation(const char* name) const;

  // The preloader's scan of a parsed document for the files building it will load (worker
  // threads; touches only the document, the result and the file system). Defined with the
  // preloader, in VoLayerJson1xPreloadScan.cpp.
  static void parseJsonPreloadRoot(PreloadJsonResourceInfo* result, const JsonItem* document);
  static void parseJsonPreloadNode(const JsonItem* object, PreloadJsonResourceInfo* result, bool skeletonsOnly);

 private:
  // Per-kind options, one source file each; each returns the node kept for the entry.
  engine::Node* readOptionsImage(const JsonItem* options, engine::Node* node);
  engine::Node* readOptionsButton(const JsonItem* options, engine::Node* node);
  engine::Node* readOptionsPanel(const JsonItem* options, engine::Node* node);
  engine::Node* readOptionsScrollLayer(const JsonItem* options, const char* name, JsonNodeType kind);
  engine::Node* readOptionsLabel(const JsonItem* options, engine::Node* node);
  engine::Node* readOptionsSpine(const JsonItem* options, const char* name);
  engine::Node* readOptionsBMFont(const JsonItem* options, engine::Node* node);
  // Flips of sprites and buttons.
  void readOptionsFlips(const JsonItem* options, engine::Node* node);
  // Colour, opacity and, unless "ignoreSize", the content size of sprites, buttons and bitmap fonts.
  void readOptionsLook(const JsonItem* options, engine::Node* node);
  // The keys of every kind: z-order, position, scale, anchor, rotation, tag, visibility.
  void readOptionsGeneral(const JsonItem* options, engine::Node* node);
  // Loads a node image: a sprite-frame name with sprite sheets, else a file.
  void loadImage(engine::Node* node, const char* path);
  void loadSpriteSheets(const JsonItem* json, const std::string& folder);
  VoJsonAnimation* findAnimation(const char* name) const;

  bool spriteSheet_ = false;
  std::map<std::string, std::unique_ptr<VoJsonAnimation>> animations_;
};
