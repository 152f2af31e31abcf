/*
 * Gathers the files a parsed document refers to into the sets of a PreloadJsonResourceInfo.
 * parseJsonPreloadRoot walks the node tree first and the animation timelines second;
 * parseJsonPreloadNode and scanChildren call each other to descend through Children. Images are
 * added only if they exist, while nested documents are merely recorded for the preloader to
 * request. The preloader opens a JsonBuildScope around the scan, which bounds the descent.
 */
#include "document/VoLayerJson2xPreloadScan.h"

#include <nlohmann/json.hpp>
#include <string>

#include "document/JsonBuildScope.h"
#include "document/JsonLookup.h"
#include "document/PreloadJsonResourceInfo.h"
#include "document/VoLayerJson2x.h"
#include "document/VoLayerJsonPreload.h"
#include "engine/platform/FileUtils.h"
#include "platform/VoUtils.h"

namespace {

// The textures form a set, so an image used by several nodes or frames is loaded once.
void addTextureIfExists(const std::string& file, PreloadJsonResourceInfo* result) {
  if (!file.empty() && engine::FileUtils::getInstance()->isFileExist(file)) result->textures.insert(file);
}

void scanChildren(const JsonItem* children, PreloadJsonResourceInfo* result, bool skeletonsOnly) {
  if (!children || !children->is_array()) return;
  for (const JsonItem& child : *children) {
    VoLayerJson2xPreloadScan::parseJsonPreloadNode(&child, result, skeletonsOnly);
  }
}

}  // namespace

void VoLayerJson2xPreloadScan::parseJsonPreloadRoot(PreloadJsonResourceInfo* result, const JsonItem* document) {
  if (!result) return;
  // ObjectData and Animation sit side by side two levels down, under Content.Content. A document
  // without ObjectData still has its timelines scanned.
  const JsonItem* content = JsonLookup::member(JsonLookup::member(document, "Content"), "Content");
  if (!content) return;
  if (const JsonItem* root = JsonLookup::member(content, "ObjectData")) parseJsonPreloadNode(root, result, false);
  parseJsonPreloadNodeAnimations(JsonLookup::member(JsonLookup::member(content, "Animation"), "Timelines"), result);
}

// skeletonsOnly is passed down unchanged and holds back only the images that go through
// parseJsonPreloadNodeFilePath; atlas pages, font images and nested documents are still gathered.
void VoLayerJson2xPreloadScan::parseJsonPreloadNode(const JsonItem* object, PreloadJsonResourceInfo* result,
                                                    bool skeletonsOnly) {
  if (!object || !object->is_object() || !result) return;
  // A hostile document cannot nest nodes deep enough to exhaust the worker's stack.
  const JsonBuildScope::Level level;
  // A refused level leaves out this node and its whole subtree; the rest of the scan goes on.
  if (!level.entered()) return;
  const JsonNodeType kind = VoLayerJson2x::getJsonNodeType(object);
  // Such nodes are never built, so neither they nor their children load anything.
  if ((kind == JsonNodeTypeSprite || kind == JsonNodeTypeSkeleton) &&
      (VoLayerJson::Json_getBool(object, "EditorOnly", false) ||
       VoLayerJson::Json_getBool(object, "LayoutOnly", false)))
    return;
  switch (kind) {
    case JsonNodeTypeLayer:
    case JsonNodeTypeSprite:
    case JsonNodeTypeImageView:
      parseJsonPreloadNodeFilePath(JsonLookup::member(object, "FileData"), result, skeletonsOnly);
      break;
    case JsonNodeTypeButton:
      for (const char* key : {"NormalFileData", "PressedFileData", "DisabledFileData"})
        parseJsonPreloadNodeFilePath(JsonLookup::member(object, key), result, skeletonsOnly);
      break;
    case JsonNodeTypeSkeleton: {
      const std::string json = VoLayerJson2xValues::parseJsonFilePath(JsonLookup::member(object, "JsonFile"));
      if (json.empty()) break;
      // "hero.json" gives "hero.atlas". parseAtlasFile then adds the page images to the textures
      // itself, and it returns true even when the atlas text is empty, so the skeleton is recorded
      // either way.
      const std::string atlas = VoUtils::replace(json.c_str(), ".json", ".atlas");
      // A name seen before keeps its first atlas.
      if (VoLayerJsonPreload::parseAtlasFile(atlas, result)) result->skeletons.emplace(json, atlas);
      break;
    }
    case JsonNodeTypeLabelBMFont: {
      const std::string font =
          VoLayerJson2xValues::parseJsonFilePath(JsonLookup::member(object, "LabelBMFontFile_CNB"));
      // Only the image is gathered, not the font file: "score.fnt" leads to "score.png".
      if (!font.empty()) addTextureIfExists(VoUtils::replace(font.c_str(), ".fnt", ".png"), result);
      break;
    }
    case JsonNodeTypeProjectNode: {
      // Not tested for existence here: the nested request reports a missing document itself.
      const std::string nested = VoLayerJson2xValues::parseJsonFilePath(JsonLookup::member(object, "FileData"));
      // Before requesting these, the preloader drops any document already in the request's chain,
      // so a document that nests itself does not loop.
      if (!nested.empty()) result->jsonFiles.insert(nested);
      break;
    }
    default:
      break;
  }
  // Reached for kinds without files of their own too, and after a skeleton without a path, since
  // their children may still name files.
  scanChildren(JsonLookup::member(object, "Children"), result, skeletonsOnly);
}

void VoLayerJson2xPreloadScan::parseJsonPreloadNodeFilePath(const JsonItem* file, PreloadJsonResourceInfo* result,
                                                            bool skeletonsOnly) {
  if (skeletonsOnly || !result) return;
  addTextureIfExists(VoLayerJson2xValues::parseJsonFilePath(file), result);
}

void VoLayerJson2xPreloadScan::parseJsonPreloadNodeAnimations(const JsonItem* timelines,
                                                              PreloadJsonResourceInfo* result) {
  if (!timelines || !timelines->is_array() || !result) return;
  for (const JsonItem& timeline : *timelines) {
    const char* property = JsonLookup::getString(&timeline, "Property", "");
    // Only tracks that change FileData are read for images; a track without a Property reads as ""
    // and is skipped.
    if (std::string(property) != "FileData") continue;
    const JsonItem* frames = JsonLookup::member(&timeline, "Frames");
    if (!frames || !frames->is_array()) continue;
    for (const JsonItem& frame : *frames)
      addTextureIfExists(VoLayerJson2xValues::parseJsonFilePath(JsonLookup::member(&frame, "TextureFile")), result);
  }
}
