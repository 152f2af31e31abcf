// Format-1 skeleton nodes: the files, skin and animation in the custom-property text.

#include <nlohmann/json.hpp>

#include "document/VoLayerJson1x.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/platform/Log.h"

engine::Node* VoLayerJson1x::readOptionsSpine(const JsonItem* options, const char* name) {
  const char* text = JsonLookup::getString(options, "customProperty", nullptr);
  if (!text) return nullptr;
  // The custom property is JSON text inside a JSON string. Parsing with exceptions turned off
  // gives a discarded value for malformed text, which is logged and drops the node instead of
  // throwing.
  const JsonItem property = JsonItem::parse(text, nullptr, false);
  if (property.is_discarded()) {
    engine::logPrint(engine::LogPriority::WARN, "VoLayerJson", "skeleton node %s of %s has no valid custom property",
                     name, getJsonFileName().c_str());
    return nullptr;
  }
  const char* json = JsonLookup::getString(&property, "JsonFile", nullptr);
  const char* atlas = JsonLookup::getString(&property, "AtlasFile", nullptr);
  // Both files are required; with one missing, no node is made.
  if (!json || !atlas) return nullptr;
  auto* skeleton = dynamic_cast<VoSkeletonAnimation*>(createJsonNodeByType(name, JsonNodeTypeSkeleton, json, atlas, false));
  if (!skeleton) return nullptr;
  // The skin is chosen before the animation starts. Either key may be absent, and without
  // "AniLoop" the animation is played unlooped.
  if (const char* skin = JsonLookup::getString(&property, "Skin", nullptr)) skeleton->setSkin(skin);
  if (const char* animation = JsonLookup::getString(&property, "Animation", nullptr)) {
    skeleton->playAnimation(animation, Json_getBool(&property, "AniLoop", false), 0);
  }
  return skeleton;
}
