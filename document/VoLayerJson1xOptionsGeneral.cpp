// The options every format-1 node kind shares.

#include <nlohmann/json.hpp>

#include "document/VoLayerJson1x.h"

// The node must not be null. An absent key writes its default instead of keeping the node's value,
// so an object with no keys gives position (0, 0), scale 1, anchor (0.5, 0.5), no rotation, tag 0
// and a visible node.
void VoLayerJson1x::readOptionsGeneral(const JsonItem* options, engine::Node* node) {
  node->setLocalZOrder(JsonLookup::getInt(options, "ZOrder", 0));
  node->setPosition(engine::Vec2(JsonLookup::getFloat(options, "x", 0.f), JsonLookup::getFloat(options, "y", 0.f)));
  node->setScaleX(JsonLookup::getFloat(options, "scaleX", 1.f));
  node->setScaleY(JsonLookup::getFloat(options, "scaleY", 1.f));
  node->setAnchorPoint(
      engine::Vec2(JsonLookup::getFloat(options, "anchorPointX", 0.5f), JsonLookup::getFloat(options, "anchorPointY", 0.5f)));
  node->setRotation(JsonLookup::getFloat(options, "rotation", 0.f));
  node->setTag(JsonLookup::getInt(options, "tag", 0));
  node->setVisible(Json_getBool(options, "visible", true));
}
