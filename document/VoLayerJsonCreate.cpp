// Document creation: one call builds a scene or pop-up from its layout document, whatever its format.

#include "document/VoLayerJson.h"
#include "document/VoLayerJson1x.h"
#include "document/VoLayerJson2x.h"

VoLayerJson* VoLayerJson::create(const char* file) {
  JsonItem* json = readJsonFromFile(file, nullptr);
  if (!json) return nullptr;
  VoLayerJson* layer = nullptr;
  if (isJson1x(json)) {
    layer = engine::createAutoreleasedWith<VoLayerJson1x>(
        [json, file](VoLayerJson1x* created) { return created->initFromJson(json, file); });
  } else {
    layer = engine::createAutoreleasedWith<VoLayerJson2x>(
        [json, file](VoLayerJson2x* created) { return created->initFromJson(json, file); });
  }
  disposeJson(json, false);
  return layer;
}
