#pragma once

#include "document/VoLayerJson.h"
#include "document/VoLayerJson2xValues.h"

// The option readers of a format-2 document, one per node kind, and the reader of the keys every
// kind shares; the format-2 layer (VoLayerJson2x) is built on them. Each kind's reader returns
// the node the document keeps for the entry: the one given, one it made, a replacement, or null
// to drop the entry with its subtree.
class VoLayerJson2xOptions : public VoLayerJson, public VoLayerJson2xValues {
 public:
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

 protected:
  VoLayerJson2xOptions() = default;

 private:
  // The layer backgrounds of kind 1 and the scroll lists: size, clipping, colour and image.
  void readLayerBackgrounds(const JsonItem* object, VoLayer* layer);
};
