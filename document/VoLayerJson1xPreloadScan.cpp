/*
 * Collects the files that building a format-1 document will load, without creating a node. The
 * root step first decides whether the document's own sheet images cover its textures, then passes
 * that decision down the widget tree as skeletonsOnly. The node step calls itself for the children
 * and adds what it finds to the caller's result. Textures enter the result only when the file
 * exists, and skeletons only when their atlas could be parsed.
 */
#include "document/VoLayerJson1xPreloadScan.h"

#include <nlohmann/json.hpp>
#include <string>

#include "document/JsonBuildScope.h"
#include "document/JsonLookup.h"
#include "document/PreloadJsonResourceInfo.h"
#include "document/VoLayerJson1x.h"
#include "document/VoLayerJsonPreload.h"
#include "engine/platform/FileUtils.h"
#include "platform/VoUtils.h"

namespace {

// A null, empty or missing file is dropped silently, so callers can pass lookup results straight
// in.
void addTextureIfExists(const char* file, PreloadJsonResourceInfo* result) {
  if (file && *file && engine::FileUtils::getInstance()->isFileExist(file)) result->textures.insert(file);
}

}  // namespace

void VoLayerJson1xPreloadScan::parseJsonPreloadRoot(PreloadJsonResourceInfo* result, const JsonItem* document) {
  if (!result) return;
  const JsonItem* sheets = JsonLookup::member(document, "textures");
  const JsonItem* images = JsonLookup::member(document, "texturesPng");
  const int sheetCount = JsonLookup::childCount(sheets);
  // With sprite sheets the images are the sheets' own: the nodes name frames in them.
  const bool withSheets = sheetCount > 0 && sheetCount == JsonLookup::childCount(images);
  // Two sheets with two images count as sheet mode; two sheets with one image do not, and the
  // images named by the nodes are collected instead. The loop dereferences images without a check
  // and relies on its count being non-zero here.
  if (withSheets) {
    // Image names are relative to the document's folder. Without a request the folder is empty and
    // the names are used as they stand.
    const std::string folder = result->request ? VoUtils::getFilePath(result->request->fileName) : std::string();
    for (const JsonItem& image : *images) {
      if (image.is_string()) addTextureIfExists((folder + image.get<std::string>()).c_str(), result);
    }
  }
  parseJsonPreloadNode(JsonLookup::member(document, "widgetTree"), result, withSheets);
}

void VoLayerJson1xPreloadScan::parseJsonPreloadNode(const JsonItem* object, PreloadJsonResourceInfo* result,
                                                    bool skeletonsOnly) {
  if (!object || !object->is_object() || !result) return;
  // A hostile document cannot nest nodes deep enough to exhaust the worker's stack.
  const JsonBuildScope::Level level;
  // The level object lives until this call returns, so it is still held while the children below
  // are scanned. A refused level skips the node with its whole subtree.
  if (!level.entered()) return;
  const JsonNodeType kind = VoLayerJson1x::getJsonNodeType(object);
  const JsonItem* options = JsonLookup::member(object, "options");
  if (!skeletonsOnly) {
    switch (kind) {
      case JsonNodeTypeSprite:
        addTextureIfExists(VoLayerJson1x::getJsonOptionsPath(options, "fileNameData"), result);
        break;
      case JsonNodeTypeLabelBMFont:
        // The texture of a bitmap font is looked for beside it under the same name: "title.fnt"
        // leads to "title.png".
        if (const char* font = VoLayerJson1x::getJsonOptionsPath(options, "fileNameData"))
          addTextureIfExists(VoUtils::replace(font, ".fnt", ".png").c_str(), result);
        break;
      case JsonNodeTypeButton:
        for (const char* key : {"normalData", "pressedData", "disabledData"})
          addTextureIfExists(VoLayerJson1x::getJsonOptionsPath(options, key), result);
        break;
      default:
        break;
    }
  }
  if (kind == JsonNodeTypeSkeleton) {
    // The skeleton's files sit in a JSON text of their own.
    const char* text = JsonLookup::getString(options, "customProperty", nullptr);
    // Without the text an empty item is used, so the lookups find no file names and nothing is
    // added. Malformed text is discarded without an exception.
    const JsonItem property = text ? JsonItem::parse(text, nullptr, false) : JsonItem();
    const char* json = JsonLookup::getString(&property, "JsonFile", nullptr);
    const char* atlas = JsonLookup::getString(&property, "AtlasFile", nullptr);
    // A name seen before keeps its first atlas.
    if (json && atlas && VoLayerJsonPreload::parseAtlasFile(atlas, result)) result->skeletons.emplace(json, atlas);
  }
  const JsonItem* children = JsonLookup::member(object, "children");
  if (!children || !children->is_array()) return;
  // Children are scanned whatever the parent's kind, so a node of an unknown kind does not hide
  // the files below it.
  for (const JsonItem& child : *children) parseJsonPreloadNode(&child, result, skeletonsOnly);
}
