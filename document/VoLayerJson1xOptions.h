#pragma once

#include <string>

#include "document/VoLayerJson.h"

// The option readers of a format-1 document, one per node kind, the keys every kind shares and
// the document's sprite sheets (with them, node images are sprite-frame names); the format-1
// layer (VoLayerJson1x) is built on them. Each kind's reader returns the node kept for the entry.
class VoLayerJson1xOptions : public VoLayerJson {
 public:
  // The "path" text of the object's member of that key, or null.
  static const char* getJsonOptionsPath(const JsonItem* object, const char* key);
  // Whether the document listed sprite sheets (node images are sprite-frame names).
  bool isSpriteSheet() const { return spriteSheet_; }

 protected:
  VoLayerJson1xOptions() = default;

  engine::Node* readOptionsImage(const JsonItem* options, engine::Node* node);
  engine::Node* readOptionsButton(const JsonItem* options, engine::Node* node);
  engine::Node* readOptionsPanel(const JsonItem* options, engine::Node* node);
  engine::Node* readOptionsScrollLayer(const JsonItem* options, const char* name, JsonNodeType kind);
  engine::Node* readOptionsLabel(const JsonItem* options, engine::Node* node);
  engine::Node* readOptionsSpine(const JsonItem* options, const char* name);
  engine::Node* readOptionsBMFont(const JsonItem* options, engine::Node* node);
  // The keys of every kind: z-order, position, scale, anchor, rotation, tag, visibility.
  void readOptionsGeneral(const JsonItem* options, engine::Node* node);
  // Adds the document's sprite sheets (file names relative to the folder) to the sprite-frame
  // cache when it lists as many sheets as images; forgetSpriteSheets starts a document without.
  void loadSpriteSheets(const JsonItem* json, const std::string& folder);
  void forgetSpriteSheets() { spriteSheet_ = false; }

 private:
  // Flips of sprites and buttons.
  void readOptionsFlips(const JsonItem* options, engine::Node* node);
  // Colour, opacity and, unless "ignoreSize", the content size of sprites, buttons and bitmap fonts.
  void readOptionsLook(const JsonItem* options, engine::Node* node);
  // Loads a node image: a sprite-frame name with sprite sheets, else a file.
  void loadImage(engine::Node* node, const char* path);

  bool spriteSheet_ = false;
};
