#pragma once

#include <string>

#include "engine/nodes/ClippingNode.h"

namespace engine {
class Sprite;
}
class VoLayer;
class VoSprite;

// A clipping node whose mask is an image: what goes into its content layer shows only where the
// image has pixels that are not fully transparent (only where it has none, when inverted).
class QeClippingNode : public engine::ClippingNode {
 public:
  // A node masked by the image; null when the clipping node cannot be set up.
  static QeClippingNode* create(const std::string& image, bool inverted);
  ~QeClippingNode() override;

  using engine::ClippingNode::init;
  // Makes the image's sprite the stencil and adds an empty content layer; an image that cannot be
  // loaded leaves the node without a stencil.
  virtual bool init(const std::string& image, bool inverted);
  // The layer whose children are clipped.
  virtual VoLayer* getContentLayer() const { return contentLayer_; }
  virtual void setContentLayer(VoLayer* layer) { contentLayer_ = layer; }

  // A new node masked by the sprite's image at the sprite's position in the parent, holding a
  // clone of this node's content layer.
  QeClippingNode* cloneToNode(engine::Node* parent, VoSprite* sprite, int zOrder);

  // The sprite made from the image (also the stencil), or null when the image did not load.
  engine::Sprite* getStencilSprite() const { return stencilSprite_; }

 private:
  engine::Sprite* stencilSprite_ = nullptr;  // held by the clipping node as its stencil
  VoLayer* contentLayer_ = nullptr;          // a child of this node
};
