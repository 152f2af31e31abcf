// The keys every node kind of a format-2 document shares.

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "document/VoLayerJson2x.h"

namespace {
// A skew-y this close to skew-x is editor noise on a plain rotation.
constexpr float kSkewSnap = 0.25f;
}  // namespace

void VoLayerJson2x::readJsonNodeOptionsGeneral(const JsonItem* object, engine::Node* node, JsonNodeType kind) {
  if (!node) return;
  node->setTag(JsonLookup::getInt(object, "Tag", -1));

  const engine::Vec2 anchor = parseJsonAnchorPoint(JsonLookup::member(object, "AnchorPoint"));
  node->setAnchorPoint(anchor);
  if (kind == JsonNodeTypeLayer && anchor != engine::Vec2::ZERO) node->setIgnoreAnchorPointForPosition(false);

  node->setPosition(parseJsonPosition(JsonLookup::member(object, "Position")));
  const engine::Vec2 scale = parseJsonScale(JsonLookup::member(object, "Scale"));
  node->setScaleX(scale.x);
  node->setScaleY(scale.y);

  // "Rotation" gives both skews; the skew keys, where present, override their part of it.
  const float rotation = JsonLookup::getCutFloat(object, "Rotation", 0.f);
  const float skewX = JsonLookup::getCutFloat(object, "RotationSkewX", rotation);
  float skewY = JsonLookup::getCutFloat(object, "RotationSkewY", rotation);
  if (std::fabs(skewY - skewX) < kSkewSnap) skewY = skewX;
  node->setRotationSkewX(skewX);
  node->setRotationSkewY(skewY);

  // A text label takes the colour as its text colour instead.
  if (kind != JsonNodeTypeLabel) node->setColor(parseJsonColor(JsonLookup::member(object, "CColor")));
  node->setVisible(Json_getBool(object, "VisibleForFrame", true));
  node->setOpacity(JsonLookup::getByte(object, "Alpha", 255));

  const int actionTag = JsonLookup::getInt(object, "ActionTag", 0);
  VoBase* base = VoBase::convertToVoBase(node);
  if (!base) {
    // Timelines find plain nodes by the action tag kept in their user data.
    node->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(actionTag)));
    return;
  }
  base->setUserString(JsonLookup::getString(object, "UserData", ""));
  base->setAnimationActionTag(actionTag);
  if (JsonLookup::member(object, "CallBackName")) {
    base->setTouchSwallowsTouches(true);
    base->setClickAble(true);
    base->noClickMoveEffect();
    const engine::Size size = node->getContentSize();
    base->setCustomizeTouchRect(engine::Rect(0.f, 0.f, size.width, size.height), true);
  }
}
