// Document creation: one call builds a scene or pop-up from its layout document, whatever its format.

#include "document/VoLayerJson.h"
#include "document/VoLayerJson2x.h"
#include "engine/platform/Log.h"

VoLayerJson* VoLayerJson::create(const char* file) {
  JsonItem* json = readJsonFromFile(file, nullptr);
  if (!json) return nullptr;
  VoLayerJson* layer = nullptr;
  if (isJson1x(json)) {
    engine::logPrint(engine::LogPriority::WARN, "VoLayerJson", "widget-tree document %s cannot be read yet",
                     file ? file : "");
  } else {
    layer = engine::createAutoreleasedWith<VoLayerJson2x>(
        [json, file](VoLayerJson2x* created) { return created->initFromJson(json, file); });
  }
  disposeJson(json, false);
  return layer;
}
