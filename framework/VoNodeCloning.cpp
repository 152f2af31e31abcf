/*
 * Copies framework nodes together with their subtrees. A node's clone method makes the new object,
 * then uses copyProperties for its state and cloneSubNodes for its children, which call clone on
 * each framework child and so recurse. The copyEvents flag decides whether handlers and
 * interaction settings come along, and cloneOthers whether plain engine children do. cloneToNode
 * starts such a copy and then replaces its local transform with one expressed in the new parent.
 */
#include "framework/VoNodeCloning.h"

#include <vector>

#include "engine/nodes/LayerColor.h"
#include "engine/nodes/LayerGradient.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "framework/VoBase.h"

using engine::Node;
using engine::Vec2;

namespace {

// The look and place of the node itself, which the host's copy does not carry by itself.
void copyNodeProperties(const Node* from, Node* to) {
  // The two axes are copied separately, so uneven scale and skew survive. Content size is left to
  // the caller; VoLayer::clone sets it before coming here.
  to->setScaleX(from->getScaleX());
  to->setScaleY(from->getScaleY());
  to->setRotationSkewX(from->getRotationSkewX());
  to->setRotationSkewY(from->getRotationSkewY());
  to->setAnchorPoint(from->getAnchorPoint());
  to->setPosition(from->getPosition());
  to->setVisible(from->isVisible());
  to->setName(from->getName());
}

Node* cloneSprite(engine::Sprite* sprite) {
  // The same texture rectangle as well, so that a frame of a sheet stays that frame.
  engine::Sprite* s =
      sprite->getTexture()
          ? engine::Sprite::createWithTexture(sprite->getTexture(), sprite->getTextureRect(),
                                              sprite->isTextureRectRotated())
          : engine::Sprite::create();
  // Set after creation, so the source's blending replaces whatever the new sprite started with.
  if (s) s->setBlendFunc(sprite->getBlendFunc());
  return s;
}

Node* cloneNineSlice(engine::Scale9Sprite* nine) {
  auto* n = nine->getTexture()
                ? engine::Scale9Sprite::createWithTexture(nine->getTexture(), nine->getTextureRect(),
                                                          nine->getCapInsets())
                : engine::Scale9Sprite::create();
  if (n) {
    n->setCapInsets(nine->getCapInsets());
    // Without this a stretched slice would not keep the size it was given in the layout.
    n->setContentSize(nine->getContentSize());
    n->setScale9Enabled(nine->isScale9Enabled());
  }
  return n;
}

// A copy of a plain engine child of the kinds a layout can hold; null for any other kind.
Node* clonePlainNode(Node* child) {
  // Only the child itself is copied, not its own children. The order of the casts matters: a
  // gradient layer is also a LayerColor, so testing for the colour layer first would turn
  // gradients into flat colour.
  Node* copy = nullptr;
  if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) {
    copy = cloneSprite(sprite);
  } else if (auto* gradient = dynamic_cast<engine::LayerGradient*>(child)) {
    // The layer keeps colour and opacity apart, while creation takes them joined in one
    // four-channel value for each end.
    auto* g = engine::LayerGradient::create(
        engine::Color4B(gradient->getStartColor(), gradient->getStartOpacity()),
        engine::Color4B(gradient->getEndColor(), gradient->getEndOpacity()), gradient->getVector());
    if (g) g->setContentSize(gradient->getContentSize());
    copy = g;
  } else if (auto* color = dynamic_cast<engine::LayerColor*>(child)) {
    copy = engine::LayerColor::create(engine::Color4B(color->getColor(), color->getOpacity()),
                                      color->getContentSize().width,
                                      color->getContentSize().height);
  } else if (auto* nine = dynamic_cast<engine::Scale9Sprite*>(child)) {
    copy = cloneNineSlice(nine);
  }
  // Reached with null for an unsupported kind or a failed creation; the caller then leaves this
  // child out.
  if (!copy) return nullptr;
  copy->setPosition(child->getPosition());
  copy->setScale(child->getScale());
  copy->setRotationSkewX(child->getRotationSkewX());
  copy->setRotationSkewY(child->getRotationSkewY());
  copy->setVisible(child->isVisible());
  copy->setAnchorPoint(child->getAnchorPoint());
  return copy;
}

}  // namespace

void VoNodeCloning::copyProperties(VoBase* source, VoBase* target, bool copyEvents) {
  // Nothing is copied unless both sides exist. A missing engine node on either side is tolerated
  // further down and skips only the node's look and place.
  if (!source || !target) return;
  Node* from = source->nodeInstance();
  Node* to = target->nodeInstance();
  if (copyEvents) {
    target->setOnTouchAble(source->onTouchAble_);
    target->setOnClick(source->onClick_);
    target->setOnDoubleClick(source->onDoubleClick_);
    target->setOnMoveEnded(source->onMoveEnded_);
    target->setOnTouchEnded(source->onTouchEnded_);
    target->setOnMoving(source->onMoving_);
    target->setOnWillMoveTo(source->onWillMoveTo_);
  }
  // An empty source string leaves the target's own string untouched.
  if (!source->userString_.empty()) target->userString_ = source->userString_;
  if (from && to) copyNodeProperties(from, to);
  if (copyEvents) {
    // These fields are written after the handlers were set, so the source's values stand whatever
    // the setters changed.
    target->moveAble_ = source->moveAble_;
    target->horizontalMove_ = source->horizontalMove_;
    target->verticalMove_ = source->verticalMove_;
    target->clickAble_ = source->clickAble_;
    target->touchPriority_ = source->touchPriority_;
    target->touchSwallowsTouches_ = source->touchSwallowsTouches_;
    target->moveEffect_ = source->moveEffect_;
    target->clickEffect_ = source->clickEffect_;
    target->effectColor_ = source->effectColor_;
    target->effectOpacity_ = source->effectOpacity_;
    target->effectColorEnabled_ = source->effectColorEnabled_;
    target->effectOpacityEnabled_ = source->effectOpacityEnabled_;
  }
  // A custom touch rectangle is copied even without events; when the source has none enabled, the
  // target keeps its own setting.
  if (source->customizeTouchRectEnabled_) {
    target->setCustomizeTouchRect(source->customizeTouchRect_, source->customizeTouchRectInNode_);
  }
  // The suffix and file name go in before the selected state, so setIsSelected finds them in
  // place.
  target->setSelectedSpriteSuffix(source->selectedSpriteSuffix_, source->selectedFileName_.c_str(),
                                  false);
  target->setIsSelected(source->selected_);
  if (copyEvents) {
    target->zoomMinScale_ = source->zoomMinScale_;
    target->zoomMaxScale_ = source->zoomMaxScale_;
    target->zoomAble_ = source->zoomAble_;
    target->rotateAble_ = source->rotateAble_;
    // The handler is attached after setIsSelected, so copying the state cannot call the source's
    // handler through the copy.
    target->setOnSelected(source->onSelected_);
  }
  // These apply with or without copyEvents, so a copy made without events still takes over whether
  // the source is enabled.
  target->relativeMove_ = source->relativeMove_;
  target->enabled_ = source->enabled_;
  target->invisibleTouchAble_ = source->invisibleTouchAble_;
  target->userTag_ = source->userTag_;
}

void VoNodeCloning::cloneSubNodes(Node* sourceNode, Node* targetNode, bool copyEvents,
                                  bool cloneOthers) {
  if (!sourceNode || !targetNode) return;
  // A copy of the list: a clone added to the same node must not be cloned again.
  const std::vector<Node*> children = sourceNode->getChildren();
  for (Node* child : children) {
    if (VoBase* base = VoBase::convertToVoBase(child)) {
      // The call is virtual, so each child produces its own type and brings its own subtree.
      VoBase* copy = base->clone(copyEvents, cloneOthers);
      // A child that fails to clone is skipped and its siblings are still copied. Adding the copy
      // at once also gives it an owner.
      if (copy && copy->nodeInstance()) {
        targetNode->addChild(copy->nodeInstance(), child->getLocalZOrder(), child->getTag());
      }
    } else if (cloneOthers) {
      if (Node* copy = clonePlainNode(child)) {
        targetNode->addChild(copy, child->getLocalZOrder(), child->getTag());
      }
    }
  }
}

VoBase* VoNodeCloning::cloneToNode(Node* parent, int zOrder, bool copyEvents, bool cloneOthers) {
  // Every cloning part is the part of a VoBase (its constructor is open to VoBase alone).
  VoBase& self = static_cast<VoBase&>(*this);
  Node* node = self.nodeInstance();
  if (!node || !parent) return nullptr;
  VoBase* copy = self.clone(copyEvents, cloneOthers);
  if (!copy || !copy->nodeInstance()) return nullptr;
  Node* copyNode = copy->nodeInstance();
  // The copy arrives with values local to the source's parent. They are replaced here with the
  // source's position, rotation and scale relative to the new parent.
  copyNode->setPosition(self.getPositionInNode(parent));
  copyNode->setRotation(self.getRotationInNode(parent));
  const Vec2 scale = self.getScaleInNode(parent);
  // The axes are set one by one because the scale relative to the new parent can differ between
  // them.
  copyNode->setScaleX(scale.x);
  copyNode->setScaleY(scale.y);
  // Attached last, so the copy enters its parent with the final transform. The special z-order
  // value keeps the source's own order; the tag is not carried over here, unlike in cloneSubNodes.
  parent->addChild(copyNode, zOrder == kKeepZOrder ? node->getLocalZOrder() : zOrder);
  return copy;
}
