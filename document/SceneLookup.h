#pragma once

#include <string>

#include "engine/nodes/Node.h"

namespace engine {
class Label;
}  // namespace engine

class VoButton;
class VoLayer;
class VoLayerJson;
class VoScrollLayer;
class VoSkeletonAnimation;
class VoSprite;

// Finds the named nodes of a scene's layout document and names each one that is missing (or of
// another kind) in the log, so that the scene skips what needs it instead of crashing and the
// faulty document shows up by name. A null document finds nothing.
class SceneLookup {
 public:
  SceneLookup(const char* scene, VoLayerJson* document) : scene_(scene ? scene : "scene"), document_(document) {}

  engine::Node* node(const char* name) const;
  VoSprite* sprite(const char* name) const;
  VoLayer* layer(const char* name) const;
  VoButton* button(const char* name) const;
  engine::Label* label(const char* name) const;
  VoSkeletonAnimation* skeleton(const char* name) const;
  VoScrollLayer* scrollLayer(const char* name) const;
  // The named node as the kind the caller needs; null (logged) when missing or of another kind.
  template <typename T>
  T* nodeAs(const char* name) const {
    engine::Node* found = node(name);
    auto* typed = dynamic_cast<T*>(found);
    if (found && !typed) logMissing(name);
    return typed;
  }
  // A child of the parent by name; null (logged) when either is missing.
  engine::Node* child(engine::Node* parent, const char* name) const;
  template <typename T>
  T* childAs(engine::Node* parent, const char* name) const {
    engine::Node* found = child(parent, name);
    auto* typed = dynamic_cast<T*>(found);
    if (found && !typed) logMissing(name);
    return typed;
  }
  // A child that may be absent, as the end of a numbered run or a part the layout may leave out:
  // its absence is the caller's to handle and is not logged; one of another kind is.
  template <typename T>
  T* optionalChildAs(engine::Node* parent, const std::string& name) const {
    engine::Node* found = parent ? parent->getChildByName(name) : nullptr;
    auto* typed = dynamic_cast<T*>(found);
    if (found && !typed) logMissing(name.c_str());
    return typed;
  }

  void logMissing(const char* name) const;

 private:
  std::string scene_;
  VoLayerJson* document_;
};
