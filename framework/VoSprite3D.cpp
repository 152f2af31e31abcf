/*
 * Loads a 3D model as a touchable node and describes it to the touch mixin as a flat rectangle. A
 * touch becomes a ray through the camera, tested against the box from getTouchAABB(); the debug
 * cube is drawn from the same call, so what is drawn is what is hit. The content rectangles start
 * from modelBoundingBox() instead, which ignores a custom touch box. clone() builds its copy from
 * the remembered model and texture names.
 */
#include "framework/VoSprite3D.h"

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "engine/three_d/Camera.h"
#include "engine/three_d/OBB.h"
#include "engine/three_d/Ray.h"
#include "framework/DrawNode3D.h"

VoSprite3D* VoSprite3D::create(const std::string& modelFile, engine::Camera* camera) {
  auto* sprite = new VoSprite3D();
  if (!sprite->initWithFile(modelFile, camera)) {
    // The sprite is not in the autorelease pool yet, so a failed load has to free it by hand.
    delete sprite;
    return nullptr;
  }
  const engine::AABB box = sprite->getAABB();
  // A box from (-1, 0) to (3, 2) gives a content size of 4 by 2; an empty box leaves the size as
  // it was.
  if (!box.isEmpty()) sprite->setContentSize(engine::Size(box.max.x - box.min.x, box.max.y - box.min.y));
  sprite->autorelease();
  return sprite;
}

VoSprite3D* VoSprite3D::create(const std::string& modelFile, const std::string& textureFile,
                               engine::Camera* camera) {
  VoSprite3D* sprite = create(modelFile, camera);
  if (!sprite) return nullptr;
  sprite->setTexture(textureFile);
  sprite->modelTextureFileName_ = textureFile;
  return sprite;
}

VoSprite3D::VoSprite3D() { setVoInstanceType(4); }

VoSprite3D::~VoSprite3D() = default;

bool VoSprite3D::initWithFile(const std::string& modelFile, engine::Camera* camera) {
  // The camera stays set even when the model cannot be read, whereas the model name is recorded
  // only on success.
  setCamera3d(camera);
  if (!engine::Sprite3D::initWithFile(modelFile)) return false;
  modelFileName_ = modelFile;
  return true;
}

void VoSprite3D::setCamera3d(engine::Camera* camera) {
  camera_ = camera;
}

engine::Action* VoSprite3D::playAnimation(float fromTime, float duration, int repeat, bool stopOthers) {
  return playAnimation("", "", fromTime, duration, repeat, stopOthers);
}

engine::Action* VoSprite3D::playAnimation(const std::string& animationFile, const std::string& animationName,
                                          float, float, int, bool) {
  const std::string& file = animationFile.empty() ? modelFileName_ : animationFile;
  engine::logPrint(engine::LogPriority::DEBUG, "VoUtils", "%s: %s", "VoSprite3D::playAnimation",
                   ("no 3D animation '" + animationName + "' in " + file).c_str());
  return nullptr;
}

bool VoSprite3D::containsTouchLocation(engine::Touch* touch) {
  if (!touch) return false;
  engine::Camera* camera = camera_ ? camera_.get() : engine::Camera::getDefaultCamera();
  if (!camera) return false;
  engine::Director* director = engine::Director::getInstance();
  const engine::Size window = director->getWinSize();
  // The finger in window points with y down: the touch's design location turned over, so that a
  // view whose pixels are not the design's points still lines up with the camera's window.
  const engine::Vec2 location = touch->getLocation();
  // Depths 0 and 1 at the same window position give the two ends of the ray. In a window 640 high,
  // a touch at y 600 is passed on as 40.
  const engine::Vec3 nearPoint = camera->unproject(window, engine::Vec3(location.x, window.height - location.y, 0.f));
  const engine::Vec3 farPoint = camera->unproject(window, engine::Vec3(location.x, window.height - location.y, 1.f));
  const engine::Ray ray(nearPoint, farPoint - nearPoint);
  engine::OBB box(getTouchAABB());
  // Only this oriented box moves to world space, where the ray already is; the touch box itself
  // stays in model space.
  box.transform(getNodeToWorldTransform());
  return ray.intersects(box);
}

// The reference points into this node: without a custom box, each call measures the meshes again
// and overwrites touchAABB_, so a kept reference sees the box change.
const engine::AABB& VoSprite3D::getTouchAABB() {
  if (customTouchAABBEnabled_) return customTouchAABB_;
  touchAABB_ = getAABB();
  return touchAABB_;
}

void VoSprite3D::setCustomizeTouchAABB(const engine::AABB& box) {
  customTouchAABB_ = box;
  customTouchAABBEnabled_ = true;
}

void VoSprite3D::setDebugDrawEnabled(bool enabled) {
  if (enabled == debugDrawEnabled_) return;
  debugDrawEnabled_ = enabled;
  if (enabled) {
    if (!debugNode_) {
      debugNode_ = DrawNode3D::create();
      if (debugNode_) addChild(debugNode_);
    }
    scheduleUpdate();
  } else if (debugNode_) {
    debugNode_->removeFromParent();
    debugNode_ = nullptr;
  }
}

void VoSprite3D::update(float dt) {
  engine::Sprite3D::update(dt);
  if (!debugDrawEnabled_ || !debugNode_) return;
  // The box may have changed since the last frame, so the old cube goes first. The corners stay in
  // model space because the debug node, as a child, is drawn under this node's transform.
  debugNode_->clear();
  engine::Vec3 corners[8];
  getTouchAABB().getCorners(corners);
  debugNode_->drawCube(corners, engine::Color4F(0.f, 1.f, 0.f, 1.f));
}

void VoSprite3D::loadSpriteTexture(bool) {}

void VoSprite3D::unloadSpriteTexture() {}

void VoSprite3D::loadSpriteTextureAddSuffix(const char*, const char*, bool) {}

void VoSprite3D::loadSpriteTextureRemoveSuffix(const char*, bool) {}

engine::Rect VoSprite3D::modelBoundingBox() const {
  const engine::AABB box = getAABB();
  if (box.isEmpty()) return engine::Rect();
  const engine::Rect local(box.min.x, box.min.y, box.max.x - box.min.x, box.max.y - box.min.y);
  // This applies the node's own transform but no ancestor's: an unrotated model 4 wide at scale 2
  // gives 8.
  return getNodeToParentAffineTransform().applyRect(local);
}

engine::Size VoSprite3D::getContentScaleSize() { return modelBoundingBox().size; }

engine::Rect VoSprite3D::getContentRectInWorld() {
  const engine::Rect box = modelBoundingBox();
  engine::Node* parent = getParent();
  // The box is already in the parent's space, so only the parent's transform is left to apply.
  return parent ? parent->getNodeToWorldAffineTransform().applyRect(box) : box;
}

engine::Rect VoSprite3D::getContentRectInNode() {
  return getNodeToWorldAffineTransform().invert().applyRect(getContentRectInWorld());
}

VoBase* VoSprite3D::clone(bool copyEvents, bool clonePlainChildren) {
  VoSprite3D* copy = modelTextureFileName_.empty() ? create(modelFileName_, nullptr)
                                                   : create(modelFileName_, modelTextureFileName_, nullptr);
  if (!copy) return nullptr;
  VoBase::copyProperties(this, copy, copyEvents);
  copy->setOpacity(getOpacity());
  copy->setColor(getColor());
  VoBase::cloneSubNodes(this, copy, copyEvents, clonePlainChildren);
  return copy;
}

void VoSprite3D::onEnter() {
  doOnEnter();
  engine::Sprite3D::onEnter();
}

void VoSprite3D::onExit() {
  doOnExit();
  engine::Sprite3D::onExit();
}
