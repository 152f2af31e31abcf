#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/three_d/AABB.h"
#include "engine/three_d/Sprite3D.h"
#include "framework/VoBase.h"

namespace engine {
class Action;
class Camera;
}  // namespace engine

class DrawNode3D;

// The framework's 3D model node: an engine 3D sprite with the touch mixin. Touches hit it by a
// ray from the finger through a camera against the model's box (or a custom box) turned with the
// node; the box can be drawn for debugging.
class VoSprite3D : public engine::Sprite3D, public VoBase {
 public:
  // The model, its content size that of its bounding box; null when the model cannot be read.
  // A null camera means the running scene's default camera for the hit test.
  static VoSprite3D* create(const std::string& modelFile, engine::Camera* camera);
  // The same with a texture on every mesh.
  static VoSprite3D* create(const std::string& modelFile, const std::string& textureFile,
                            engine::Camera* camera);

  VoSprite3D();
  ~VoSprite3D() override;

  using engine::Sprite3D::initWithFile;
  // Sets the camera and reads the model; false when the model cannot be read.
  virtual bool initWithFile(const std::string& modelFile, engine::Camera* camera);
  // The hit-test camera (retained; null for the default camera).
  virtual engine::Camera* getCamera3d() const { return camera_; }
  virtual void setCamera3d(engine::Camera* camera);
  // Plays a 3D animation of the model as a repeated action (repeat below 1: for ever) and returns
  // it. The engine's model format carries no animations, so there is never one to play: both
  // forms log that and return null.
  virtual engine::Action* playAnimation(float fromTime, float duration, int repeat, bool stopOthers);
  virtual engine::Action* playAnimation(const std::string& animationFile, const std::string& animationName,
                                        float fromTime, float duration, int repeat, bool stopOthers);

  // Whether the ray from the touch through the camera meets the touch box turned with the node.
  bool containsTouchLocation(engine::Touch* touch) override;
  // The touch box in the model's own space: the custom one, else the box of the visible meshes.
  const engine::AABB& getTouchAABB();
  void setCustomizeTouchAABB(const engine::AABB& box);
  void cancelCustomizeTouchAABB() { customTouchAABBEnabled_ = false; }
  // Draws the touch box as a green cube, every frame, while on.
  void setDebugDrawEnabled(bool enabled);
  bool isDebugDrawEnabled() const { return debugDrawEnabled_; }
  // The debug node while debug drawing is on, else null.
  DrawNode3D* getDebugDrawNode() const { return debugNode_; }

  const std::string& getModelFileName() const { return modelFileName_; }
  const std::string& getModelTextureFileName() const { return modelTextureFileName_; }

  // A model has no texture to swap: these do nothing.
  void loadSpriteTexture(bool async) override;
  void unloadSpriteTexture() override;
  void loadSpriteTextureAddSuffix(const char* suffix, const char* fileName, bool async) override;
  void loadSpriteTextureRemoveSuffix(const char* suffix, bool async) override;
  // The size of the bounding box; the bounding box in world space; and that in the node's space.
  engine::Size getContentScaleSize() override;
  engine::Rect getContentRectInWorld() override;
  engine::Rect getContentRectInNode() override;
  VoBase* clone(bool copyEvents, bool clonePlainChildren) override;

  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

 private:
  // The model's box (x and y) in the parent's space.
  engine::Rect modelBoundingBox() const;

  std::string modelFileName_;
  std::string modelTextureFileName_;
  bool debugDrawEnabled_ = false;
  DrawNode3D* debugNode_ = nullptr;
  engine::AABB touchAABB_;
  engine::AABB customTouchAABB_;
  bool customTouchAABBEnabled_ = false;
  engine::RefPtr<engine::Camera> camera_;
};
