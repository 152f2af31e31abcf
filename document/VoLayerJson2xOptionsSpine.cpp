// Format-2 skeleton nodes: the skeleton and atlas files, the skin and the animation started at once.

#include <nlohmann/json.hpp>
#include <string>

#include "document/VoLayerJson2x.h"
#include "document/VoSkeletonAnimation.h"
#include "platform/VoUtils.h"

// Creates a skeleton from its file, then applies the skin before starting the animation. Null,
// which drops the entry, is returned for editor-only entries, a missing file or a failed creation.
engine::Node* VoLayerJson2x::readJsonNodeOptionsSpine(const JsonItem* object, const char* name) {
  if (Json_getBool(object, "EditorOnly", false)) return nullptr;
  // A plain node keeps the subtree, which null would drop.
  if (Json_getBool(object, "LayoutOnly", false)) return engine::Node::create();
  const std::string json = parseJsonFilePath(JsonLookup::member(object, "JsonFile"));
  if (json.empty()) return nullptr;
  // The atlas has no key of its own: "hero.json" leads to "hero.atlas".
  const std::string atlas = VoUtils::replace(json.c_str(), ".json", ".atlas");
  auto* skeleton = dynamic_cast<VoSkeletonAnimation*>(
      createJsonNodeByType(name, JsonNodeTypeSkeleton, json.c_str(), atlas.c_str(), false));
  if (!skeleton) return nullptr;
  const char* skin = JsonLookup::getString(object, "Skin", "");
  if (*skin) skeleton->setSkin(skin);
  const char* animation = JsonLookup::getString(object, "Animation", "");
  // Plays and loops unless the keys say otherwise, but needs a name.
  if (Json_getBool(object, "AutoPlay", true) && *animation) {
    skeleton->playAnimation(animation, Json_getBool(object, "Loop", true), 0);
  }
  return skeleton;
}
