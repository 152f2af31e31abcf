/*
 * Passes texture loading, bounds and cloning on to the framework children, and brackets the
 * layer's drawing with scissor commands. World bounds are gathered recursively from the children,
 * and the node-space rectangle is derived from them. When clipping is on, visit queues one command
 * before and one after the drawing; their callbacks run as the renderer executes them, and the
 * first leaves the outer scissor state in members for the second to restore. A normal draw also
 * stores its window rectangle, which a screen capture reuses, so a capture relies on an earlier
 * normal draw.
 */
#include "framework/VoLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/SaturatingNumbers.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/renderer/Renderer.h"
#include "platform/VoUtils.h"

VoLayer* VoLayer::create() { return engine::createAutoreleased<VoLayer>(); }

VoLayer::VoLayer() {
  // The fades test this type together with opacity cascade: as cascade is switched on below, a
  // VoLayer fades itself and its children follow, instead of each child getting its own action.
  setVoInstanceType(2);
  // The pressed look and the fades reach the children by the engine's cascade.
  Layer::setCascadeColorEnabled(true);
  Layer::setCascadeOpacityEnabled(true);
}

VoLayer::~VoLayer() = default;

bool VoLayer::init() { return Layer::init(); }

void VoLayer::initContentRectInWorldEdge(float*, float*, float*, float*) {}

// ----- the mixin's pure operations -----

void VoLayer::loadSpriteTexture(bool async) {
  // The layer shows itself first, then each framework child loads its own subtree; plain engine
  // children are passed over.
  setVisible(true);
  for (engine::Node* child : getChildren()) {
    if (VoBase* base = convertToVoBase(child)) base->loadSpriteTexture(async);
  }
}

void VoLayer::unloadSpriteTexture() {
  setVisible(false);
  for (engine::Node* child : getChildren()) {
    if (VoBase* base = convertToVoBase(child)) base->unloadSpriteTexture();
  }
}

engine::Size VoLayer::getContentScaleSize() { return getContentRectInWorld().size; }

engine::Rect VoLayer::getSelfRectInNode() {
  return engine::Rect(0.f, 0.f, getContentSize().width, getContentSize().height);
}

engine::Rect VoLayer::getSelfRectInWorld() {
  // The result is the upright box around the transformed corners: a 100 x 50 layer turned by 90
  // degrees gives 50 x 100.
  return getNodeToWorldAffineTransform().applyRect(getSelfRectInNode());
}

engine::Rect VoLayer::getContentRectInWorld() {
  // A layer without children returns before the subclass hook runs, so preset edges count only
  // when there are children.
  if (getChildren().empty()) return getSelfRectInWorld();
  float minX = 99999.f, minY = 99999.f, maxX = -99999.f, maxY = -99999.f;
  initContentRectInWorldEdge(&minX, &minY, &maxX, &maxY);
  for (engine::Node* child : getChildren()) {
    VoBase* base = convertToVoBase(child);
    if (!base) continue;
    const engine::Rect r = base->getContentRectInWorld();
    minX = std::min(minX, r.origin.x);
    minY = std::min(minY, r.origin.y);
    maxX = std::max(maxX, r.origin.x + r.size.width);
    maxY = std::max(maxY, r.origin.y + r.size.height);
  }
  // An untouched minX means that neither the hook nor a framework child supplied an edge, for
  // example when all children are plain nodes. Otherwise the edges form the union: children at
  // (10, 20, 30, 40) and (50, 0, 10, 10) give (10, 0, 50, 60).
  if (minX != 99999.f) return engine::Rect(minX, minY, maxX - minX, maxY - minY);
  return getSelfRectInWorld();
}

engine::Rect VoLayer::getContentRectInNode() {
  // The world box is taken back through the inverse transform. For a rotated layer this is a box
  // around a rotated box, so it can be larger than the children's real extent.
  return getNodeToWorldAffineTransform().invert().applyRect(getContentRectInWorld());
}

void VoLayer::loadSpriteTextureAddSuffix(const char* suffix, const char* fileName, bool async) {
  for (engine::Node* child : getChildren()) {
    if (VoBase* base = convertToVoBase(child)) base->loadSpriteTextureAddSuffix(suffix, fileName, async);
  }
}

void VoLayer::loadSpriteTextureRemoveSuffix(const char* suffix, bool async) {
  for (engine::Node* child : getChildren()) {
    if (VoBase* base = convertToVoBase(child)) base->loadSpriteTextureRemoveSuffix(suffix, async);
  }
}

// The copy is a plain VoLayer, so a subclass that needs its own type must override this. Size and
// anchor mode are set here because copyProperties does not carry them.
VoBase* VoLayer::clone(bool copyEvents, bool cloneOthers) {
  VoLayer* copy = VoLayer::create();
  if (!copy) return nullptr;
  copy->setContentSize(getContentSize());
  copy->setIgnoreAnchorPointForPosition(isIgnoreAnchorPointForPosition());
  copyProperties(this, copy, copyEvents);
  // The member is tested directly, since getProtectedNode would create a node in a source that has
  // none; on the copy that creation is wanted.
  if (protectedNode_) cloneSubNodes(protectedNode_, copy->getProtectedNode(), copyEvents, cloneOthers);
  cloneSubNodes(this, copy, copyEvents, cloneOthers);
  return copy;
}

// ----- life cycle, forwarded to the protected node -----

void VoLayer::onEnter() {
  // The mixin's hook runs before the engine enters the layer and its children; the protected node
  // follows last because the engine does not know it as a child.
  doOnEnter();
  Layer::onEnter();
  enterProtectedNode();
}

void VoLayer::onExit() {
  doOnExit();
  Layer::onExit();
  exitProtectedNode();
}

engine::Node* VoLayer::getProtectedNode() {
  if (!protectedNode_) {
    protectedNode_ = engine::Node::create();
    protectedNode_->setCascadeColorEnabled(true);
    protectedNode_->setCascadeOpacityEnabled(true);
    // It joins the layer's life cycle where the layer stands now.
    if (isRunning()) {
      // A layer that is not running skips this, and its own onEnter brings the protected node in
      // later.
      protectedNode_->onEnter();
      protectedNode_->onEnterTransitionDidFinish();
    }
  }
  return protectedNode_;
}

// ----- drawing -----

void VoLayer::setClipArea(const engine::Rect& rect, bool inParent) {
  // The rectangle is only stored; it is converted at draw time, so the clip follows later moves of
  // the layer or its parent.
  clipRect_ = rect;
  clipRectInParent_ = inParent;
  clipEnabled_ = true;
}

void VoLayer::visit(engine::Renderer* renderer, const engine::Mat4& parentTransform,
                    uint32_t parentFlags) {
  if (!clipEnabled_ || !renderer) {
    if (protectedNode_) visitProtectedNode(renderer, parentTransform, parentFlags);
    else Layer::visit(renderer, parentTransform, parentFlags);
    return;
  }
  // Both commands take the layer's global z-order and are queued around the drawing in that order.
  // They are members because the renderer is handed their addresses and runs them after this call
  // has returned.
  beforeVisitCommand_.init(getGlobalZOrder());
  beforeVisitCommand_.func = [this] { onBeforeVisitScissor(); };
  renderer->addCommand(&beforeVisitCommand_);
  if (protectedNode_) visitProtectedNode(renderer, parentTransform, parentFlags);
  else Layer::visit(renderer, parentTransform, parentFlags);
  afterVisitCommand_.init(getGlobalZOrder());
  afterVisitCommand_.func = [this] { onAfterVisitScissor(); };
  renderer->addCommand(&afterVisitCommand_);
}

void VoLayer::visitProtectedNode(engine::Renderer* renderer, const engine::Mat4& parentTransform,
                                 uint32_t parentFlags) {
  // This path does not go through Layer::visit, so visibility has to be tested here.
  if (!isVisible()) return;
  visitAroundProtectedNode(renderer, parentTransform, parentFlags);
}

void VoLayer::onBeforeVisitScissor() {
  // The outer state is kept per layer, which lets clipped layers nest: each one restores what it
  // found. The box is read only when the test was on, and the restoring callback uses it under the
  // same flag.
  scissorWasEnabled_ = engine::Renderer::isScissorEnabled();
  if (scissorWasEnabled_) {
    const engine::Rect box = engine::Renderer::getScissorRect();
    previousScissorBox_ = engine::Rect(static_cast<float>(engine::pixelCount(box.origin.x)),
                                       static_cast<float>(engine::pixelCount(box.origin.y)),
                                       static_cast<float>(engine::pixelCount(box.size.width)),
                                       static_cast<float>(engine::pixelCount(box.size.height)));
  }
  engine::Renderer::setScissorEnabled(true);
  engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
  const float scaleX = view ? view->getScaleX() : 1.f;
  const float scaleY = view ? view->getScaleY() : 1.f;
  const engine::Vec2 viewport = view ? view->getViewPortRect().origin : engine::Vec2::ZERO;

  if (VoUtils::s_isCaptureScreen) {
    // The capture draws off screen at its own origin: the window rectangle of the last normal draw
    // is moved there instead of being computed from the node again.
    engine::Rect r = scissorRect_;
    // This reverses the window conversion below: with scale 2 and viewport origin (0, 100), (20,
    // 140, 60, 80) becomes (10, 20, 30, 40). For a capture at frame size the scale stays in and
    // only the origin is shifted.
    r.origin.x -= viewport.x;
    r.origin.y -= viewport.y;
    if (!VoUtils::s_isCaptureScreenFrameSize) {
      r.origin.x /= scaleX;
      r.size.width /= scaleX;
      r.origin.y /= scaleY;
      r.size.height /= scaleY;
    }
    r.origin += VoUtils::s_isCaptureScreenOffset;
    engine::Renderer::setScissorRect(std::trunc(r.origin.x), std::trunc(r.origin.y), std::trunc(r.size.width),
                                     std::trunc(r.size.height));
    return;
  }

  engine::AffineTransform toWorld = getNodeToWorldAffineTransform();
  // A rectangle given in the parent's space ignores the layer's own transform; without a parent it
  // is taken as world coordinates.
  if (clipRectInParent_) {
    toWorld = getParent() ? getParent()->getNodeToWorldAffineTransform()
                          : engine::AffineTransform::IDENTITY;
  }
  engine::Rect r = toWorld.applyRect(clipRect_);
  // From world units to window pixels: with scale 2 and viewport origin (0, 100), (10, 20, 30, 40)
  // becomes (20, 140, 60, 80).
  r = engine::Rect(r.origin.x * scaleX + viewport.x, r.origin.y * scaleY + viewport.y,
                   r.size.width * scaleX, r.size.height * scaleY);
  scissorRect_ = r;
  if (!scissorWasEnabled_) {
    engine::Renderer::setScissorRect(r.origin.x, r.origin.y, r.size.width, r.size.height);
    return;
  }
  // A nested clip is cut down to the part shared with the outer one: (60, 50, 80, 80) inside (0,
  // 0, 100, 100) leaves (60, 50, 40, 50). The intersection test guards the subtraction, which
  // would give negative sizes for rectangles that lie apart.
  const engine::Rect& p = previousScissorBox_;
  const float minX = std::max(r.getMinX(), p.getMinX());
  const float minY = std::max(r.getMinY(), p.getMinY());
  const float maxX = std::min(r.getMaxX(), p.getMaxX());
  const float maxY = std::min(r.getMaxY(), p.getMaxY());
  if (r.intersectsRect(p)) {
    scissorRect_ = engine::Rect(minX, minY, maxX - minX, maxY - minY);
  } else {
    // Nested clips that do not meet draw nothing rather than ignore the outer clip.
    scissorRect_ = engine::Rect::ZERO;
  }
  engine::Renderer::setScissorRect(scissorRect_.origin.x, scissorRect_.origin.y,
                                   scissorRect_.size.width, scissorRect_.size.height);
}

void VoLayer::onAfterVisitScissor() {
  if (engine::Renderer* renderer = engine::Renderer::instanceIfAny()) {
    const engine::Rect v = renderer->getViewport();
    renderer->setViewport(static_cast<int>(v.origin.x), static_cast<int>(v.origin.y),
                          static_cast<int>(v.size.width), static_cast<int>(v.size.height));
  }
  // With an outer clip the test stays on and gets its box back, so siblings drawn later are still
  // clipped by it; otherwise the test is switched off.
  if (scissorWasEnabled_) {
    engine::Renderer::setScissorRect(previousScissorBox_.origin.x, previousScissorBox_.origin.y,
                                     previousScissorBox_.size.width,
                                     previousScissorBox_.size.height);
  } else {
    engine::Renderer::setScissorEnabled(false);
  }
}
