/*
 * Builds a clipping node from a mask image and a content layer, and can repeat that content under
 * another sprite's image. cloneToNode goes through create for the new node, then clones the
 * content layer for it.
 */
#include "gameplay/QeClippingNode.h"

#include "engine/nodes/Sprite.h"
#include "engine/platform/Log.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"

QeClippingNode* QeClippingNode::create(const std::string& image, bool inverted) {
  auto* node = new QeClippingNode();
  if (!node->init(image, inverted)) {
    delete node;
    return nullptr;
  }
  node->autorelease();
  return node;
}

QeClippingNode::~QeClippingNode() = default;

bool QeClippingNode::init(const std::string& image, bool inverted) {
  const bool ok = engine::ClippingNode::init();
  if (!ok) return false;
  stencilSprite_ = engine::Sprite::create(image);
  if (!stencilSprite_) {
    engine::logPrint(engine::LogPriority::WARN, "QeClippingNode", "cannot load the mask image '%s'",
                     image.c_str());
  }
  setStencil(stencilSprite_);
  contentLayer_ = VoLayer::create();
  if (contentLayer_) addChild(contentLayer_);
  setInverted(inverted);
  // Every pixel that is not fully transparent belongs to the mask.
  setAlphaThreshold(0.f);
  return ok;
}

QeClippingNode* QeClippingNode::cloneToNode(engine::Node* parent, VoSprite* sprite, int zOrder) {
  if (!parent || !sprite) return nullptr;
  // The new mask is never inverted, whatever this node uses.
  QeClippingNode* node = create(sprite->getSpriteFileName(), false);
  if (!node) return nullptr;
  // The position is taken over unconverted, so it matches the sprite only where the parent shares
  // its coordinate space.
  node->setPosition(sprite->getPosition());
  parent->addChild(node, zOrder);
  VoLayer* copy = nullptr;
  if (contentLayer_) copy = dynamic_cast<VoLayer*>(contentLayer_->cloneToNode(node, VoBase::kKeepZOrder, false, true));
  // Without a content layer, or when its cloning fails, this is null and getContentLayer of the
  // new node answers null.
  node->setContentLayer(copy);
  return node;
}
