#pragma once

#include "engine/nodes/Layer.h"
#include "engine/renderer/CustomCommand.h"
#include "framework/VoBase.h"
#include "framework/VoProtectedNodeHost.h"

// The framework's layer: an engine layer with the touch mixin. Its touch area is the union of
// its framework children's areas (its own rectangle when it has none), it can clip everything
// it draws to a rectangle with the scissor test (also inside a screen capture), and it carries a
// protected node drawn between its children of negative z-order and the others without being
// one of its children.
class VoLayer : public VoProtectedNodeHost<engine::Layer>, public VoBase {
 public:
  // A new autoreleased layer; null when initialisation fails.
  static VoLayer* create();
  VoLayer();
  ~VoLayer() override;
  bool init() override;

  // Lets a subclass preset the edges of the content rectangle; does nothing here.
  virtual void initContentRectInWorldEdge(float* minX, float* minY, float* maxX, float* maxY);

  void loadSpriteTexture(bool async) override;
  void unloadSpriteTexture() override;
  engine::Size getContentScaleSize() override;
  engine::Rect getContentRectInWorld() override;
  engine::Rect getContentRectInNode() override;

  // (0, 0, content width, content height) and its world bounding box.
  virtual engine::Rect getSelfRectInWorld();
  virtual engine::Rect getSelfRectInNode();

  VoBase* clone(bool copyEvents, bool cloneOthers) override;

  void loadSpriteTextureAddSuffix(const char* suffix, const char* fileName, bool async) override;
  void loadSpriteTextureRemoveSuffix(const char* suffix, bool async) override;

  void onEnter() override;
  void onExit() override;
  void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform,
             uint32_t parentFlags) override;

  // Clips the layer's drawing to the rectangle (in the layer's own space, or its parent's).
  void setClipArea(const engine::Rect& rect, bool inParent = false);
  void setClipEnabled(bool enabled) { clipEnabled_ = enabled; }
  bool isClipAreaEnabled() const { return clipEnabled_; }
  const engine::Rect& getClipRect() const { return clipRect_; }
  // The scissor rectangle in window pixels of the last normal draw.
  const engine::Rect& getScissorRect() const { return scissorRect_; }

  // The protected node, made on first use (retained, never a child).
  engine::Node* getProtectedNode();

 protected:
  // The engine's visit with the protected node drawn after the layer and its negative children.
  void visitProtectedNode(engine::Renderer* renderer, const engine::Mat4& parentTransform,
                          uint32_t parentFlags);
  void onBeforeVisitScissor();
  void onAfterVisitScissor();

  bool clipEnabled_ = false;
  engine::Rect clipRect_;
  bool clipRectInParent_ = false;
  engine::Rect scissorRect_;
  bool scissorWasEnabled_ = false;
  engine::Rect previousScissorBox_;
  engine::CustomCommand beforeVisitCommand_;
  engine::CustomCommand afterVisitCommand_;
};
