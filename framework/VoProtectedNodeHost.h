#pragma once

#include <cstdint>

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/nodes/Node.h"

// What framework sprites and layers share about their protected node: a node of their own, not a
// child, drawn between the children below zero and the rest, that follows the host through its
// life cycle, fades, tints and camera mask. The host makes the node (getProtectedNode), enters
// and leaves it after itself, and decides when it is visited.
template <typename Base>
class VoProtectedNodeHost : public Base {
 public:
  bool hasProtectedNode() const { return protectedNode_ != nullptr; }

  void onEnterTransitionDidFinish() override {
    Base::onEnterTransitionDidFinish();
    if (protectedNode_) protectedNode_->onEnterTransitionDidFinish();
  }
  void onExitTransitionDidStart() override {
    Base::onExitTransitionDidStart();
    if (protectedNode_) protectedNode_->onExitTransitionDidStart();
  }
  void cleanup() override {
    Base::cleanup();
    if (protectedNode_) protectedNode_->cleanup();
  }
  void updateDisplayedOpacity(uint8_t parentOpacity) override {
    Base::updateDisplayedOpacity(parentOpacity);
    if (protectedNode_) protectedNode_->updateDisplayedOpacity(this->getDisplayedOpacity());
  }
  void updateDisplayedColor(const engine::Color3B& parentColor) override {
    Base::updateDisplayedColor(parentColor);
    if (protectedNode_) protectedNode_->updateDisplayedColor(this->getDisplayedColor());
  }
  void setCascadeOpacityEnabled(bool enabled) override {
    Base::setCascadeOpacityEnabled(enabled);
    if (!enabled && protectedNode_) protectedNode_->updateDisplayedOpacity(255);
  }
  void setCascadeColorEnabled(bool enabled) override {
    Base::setCascadeColorEnabled(enabled);
    if (!enabled && protectedNode_) protectedNode_->updateDisplayedColor(engine::Color3B::WHITE);
  }
  void setCameraMask(unsigned short mask, bool applyChildren = true) override {
    Base::setCameraMask(mask, applyChildren);
    if (protectedNode_) protectedNode_->setCameraMask(mask, applyChildren);
  }

 protected:
  // The host's own onEnter and onExit call these after the base's.
  void enterProtectedNode() {
    if (protectedNode_) protectedNode_->onEnter();
  }
  void exitProtectedNode() {
    if (protectedNode_) protectedNode_->onExit();
  }

  // The children below zero, the host itself, the protected node, then the other children.
  void visitAroundProtectedNode(engine::Renderer* renderer, const engine::Mat4& parentTransform,
                                uint32_t parentFlags) {
    const uint32_t flags = this->processParentFlags(parentTransform, parentFlags);
    this->sortAllChildren();
    auto& children = this->children_;
    size_t i = 0;
    for (; i < children.size(); ++i) {
      engine::Node* child = children[i];
      if (child->getLocalZOrder() >= 0) break;
      child->visit(renderer, this->modelViewTransform_, flags);
    }
    this->draw(renderer, this->modelViewTransform_, flags);
    if (protectedNode_) protectedNode_->visit(renderer, this->modelViewTransform_, flags);
    for (; i < children.size(); ++i) children[i]->visit(renderer, this->modelViewTransform_, flags);
  }

  engine::RefPtr<engine::Node> protectedNode_;
};
