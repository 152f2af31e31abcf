/*
 * Fetches named nodes by kind from a layout document and logs each failed lookup under the scene's
 * name. The typed methods differ only in the document getter they hand to lookUp, which does the
 * null check and the logging. Callers still have to test the result for null.
 */
#include "document/SceneLookup.h"

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/nodes/Label.h"
#include "engine/platform/Log.h"
#include "framework/VoButton.h"
#include "framework/VoLayer.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"

namespace {

// The getter is a pointer to a VoLayerJson member function, called only when there is a document.
// A null document and a null result end in the same log line.
template <typename T, typename Getter>
T* lookUp(const SceneLookup& lookup, VoLayerJson* document, const char* name, Getter getter) {
  T* node = document ? (document->*getter)(name) : nullptr;
  if (!node) lookup.logMissing(name);
  return node;
}

}  // namespace

// A null name is logged as an empty one, because passing null to %s is undefined.
void SceneLookup::logMissing(const char* name) const {
  engine::log("%s: no node \"%s\" of the expected kind in its layout document; what needs it is skipped",
              scene_.c_str(), name ? name : "");
}

engine::Node* SceneLookup::node(const char* name) const {
  return lookUp<engine::Node>(*this, document_, name, &VoLayerJson::getSubNode);
}

VoSprite* SceneLookup::sprite(const char* name) const {
  return lookUp<VoSprite>(*this, document_, name, &VoLayerJson::getSubSprite);
}

VoLayer* SceneLookup::layer(const char* name) const {
  return lookUp<VoLayer>(*this, document_, name, &VoLayerJson::getSubLayer);
}

VoButton* SceneLookup::button(const char* name) const {
  return lookUp<VoButton>(*this, document_, name, &VoLayerJson::getSubButton);
}

engine::Label* SceneLookup::label(const char* name) const {
  return lookUp<engine::Label>(*this, document_, name, &VoLayerJson::getSubLabel);
}

VoSkeletonAnimation* SceneLookup::skeleton(const char* name) const {
  return lookUp<VoSkeletonAnimation>(*this, document_, name, &VoLayerJson::getSubSkeleton);
}

VoScrollLayer* SceneLookup::scrollLayer(const char* name) const {
  return lookUp<VoScrollLayer>(*this, document_, name, &VoLayerJson::getSubScrollLayer);
}

engine::Node* SceneLookup::child(engine::Node* parent, const char* name) const {
  // A null parent or name skips the search but is still logged. The templates in the header build
  // on this, so they log only a node of the wrong kind and a missing one is not reported twice.
  engine::Node* node = parent && name ? parent->getChildByName(name) : nullptr;
  if (!node) logMissing(name);
  return node;
}
