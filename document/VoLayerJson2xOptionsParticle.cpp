// Format-2 particle systems: the emitter file and its blend function.

#include <nlohmann/json.hpp>

#include "document/VoLayerJson2x.h"
#include "engine/nodes/ParticleSystemQuad.h"

// Creates its own node from the emitter file instead of filling a given one, and returns null if
// that yields no particle system. The blend function is set after creation, so it overrides the
// emitter's own.
engine::Node* VoLayerJson2x::readJsonNodeOptionsParticle(const JsonItem* object, const char* name) {
  const char* file = parseJsonFilePath(JsonLookup::member(object, "FileData"));
  auto* particle = dynamic_cast<engine::ParticleSystemQuad*>(
      createJsonNodeByType(name, JsonNodeTypeParticle, file, nullptr, false));
  if (!particle) return nullptr;
  particle->setBlendFunc(parseJsonBlendFunc(JsonLookup::member(object, "BlendFunc")));
  return particle;
}
