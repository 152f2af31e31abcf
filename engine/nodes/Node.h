#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Mat4.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/nodes/TransformCache.h"

namespace engine {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
class Touch;

// The element of the scene graph: a transform, a colour and opacity, children ordered by
// z-order, and hooks for the frame (enter, exit, update, visit, draw).
class Node : public Ref {
 public:
  static Node* create();
  Node();
  ~Node() override;
  virtual bool init();

  // --- transform ---
  virtual void setPosition(const Vec2& position);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  virtual const Vec2& getPosition() const { return position_; }
  void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
  void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  // Position as a fraction of the parent's content size.
  void setNormalizedPosition(const Vec2& position);

  virtual void setAnchorPoint(const Vec2& anchor);
  virtual const Vec2& getAnchorPoint() const { return anchorPoint_; }
  // The anchor point in points: anchor times content size.
  const Vec2& getAnchorPointInPoints() const { return anchorPointInPoints_; }
  virtual void setIgnoreAnchorPointForPosition(bool ignore);
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }

  virtual void setContentSize(const Size& size);
  virtual const Size& getContentSize() const { return contentSize_; }

  virtual void setScale(float scale);
  virtual void setScale(float scaleX, float scaleY);
  virtual void setScaleX(float scaleX);
  virtual void setScaleY(float scaleY);
  // The x scale; meaningful when both scales are equal.
  virtual float getScale() const { return scaleX_; }
  virtual float getScaleX() const { return scaleX_; }
  virtual float getScaleY() const { return scaleY_; }

  // Degrees, clockwise.
  virtual void setRotation(float degrees);
  virtual float getRotation() const { return rotationSkewX_; }
  virtual void setRotationSkewX(float degrees);
  virtual void setRotationSkewY(float degrees);
  virtual float getRotationSkewX() const { return rotationSkewX_; }
  virtual float getRotationSkewY() const { return rotationSkewY_; }
  virtual void setSkewX(float degrees);
  virtual void setSkewY(float degrees);
  virtual float getSkewX() const { return skewX_; }
  virtual float getSkewY() const { return skewY_; }

  // Node to parent, parent to node, node to world (the scene) and back.
  virtual const Mat4& getNodeToParentTransform() const;
  AffineTransform getNodeToParentAffineTransform() const;
  Mat4 getParentToNodeTransform() const;
  Mat4 getNodeToWorldTransform() const;
  AffineTransform getNodeToWorldAffineTransform() const;
  Mat4 getWorldToNodeTransform() const;
  Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
  // The same, measured from the anchor point instead of the bottom-left corner.
  Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
  Vec2 convertTouchToNodeSpace(const Touch* touch) const;
  Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
  // The content rectangle in the parent's space.
  virtual Rect getBoundingBox() const;

  // --- look ---
  virtual void setVisible(bool visible);
  virtual bool isVisible() const { return visible_; }
  virtual void setOpacity(uint8_t opacity);
  virtual uint8_t getOpacity() const { return realOpacity_; }
  virtual uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
  virtual void updateDisplayedOpacity(uint8_t parentOpacity);
  virtual void setCascadeOpacityEnabled(bool enabled);
  virtual bool isCascadeOpacityEnabled() const { return cascadeOpacityEnabled_; }
  // What switching the opacity cascade off does: the displayed opacity becomes the node's own and
  // the children's lose this node's share.
  virtual void disableCascadeOpacity();
  virtual void setColor(const Color3B& color);
  virtual const Color3B& getColor() const { return realColor_; }
  virtual const Color3B& getDisplayedColor() const { return displayedColor_; }
  virtual void updateDisplayedColor(const Color3B& parentColor);
  virtual void setCascadeColorEnabled(bool enabled);
  virtual bool isCascadeColorEnabled() const { return cascadeColorEnabled_; }
  // What switching the colour cascade off does, like disableCascadeOpacity.
  virtual void disableCascadeColor();
  virtual bool isOpacityModifyRGB() const { return false; }

  // --- identity ---
  virtual void setName(const std::string& name) { name_ = name; }
  virtual const std::string& getName() const { return name_; }
  virtual void setTag(int tag) { tag_ = tag; }
  virtual int getTag() const { return tag_; }
  void setUserData(void* data) { userData_ = data; }
  void* getUserData() const { return userData_; }
  void setUserInt(int value) { userInt_ = value; }
  int getUserInt() const { return userInt_; }
  // Which cameras see the node (bit 1 is the default camera).
  virtual void setCameraMask(unsigned short mask, bool applyChildren = true);
  unsigned short getCameraMask() const { return cameraMask_; }
  // Whether the camera being visited now sees the node; drawn nodes skip their drawing when not.
  bool isVisitableByVisitingCamera() const { return (cameraMask_ & s_visitingCameraFlag) != 0; }

  // --- z-order and children ---
  virtual void setLocalZOrder(int z);
  virtual int getLocalZOrder() const { return localZOrder_; }
  virtual void setGlobalZOrder(float z) { globalZOrder_ = z; }
  virtual float getGlobalZOrder() const { return globalZOrder_; }

  virtual void addChild(Node* child);
  virtual void addChild(Node* child, int localZOrder);
  virtual void addChild(Node* child, int localZOrder, int tag);
  virtual void addChild(Node* child, int localZOrder, const std::string& name);
  virtual Node* getChildByTag(int tag) const;
  virtual Node* getChildByName(const std::string& name) const;
  virtual const std::vector<Node*>& getChildren() const { return children_; }
  virtual size_t getChildrenCount() const { return children_.size(); }
  virtual Node* getParent() const { return parent_; }
  virtual void removeFromParent() { removeFromParentAndCleanup(true); }
  virtual void removeFromParentAndCleanup(bool cleanup);
  virtual void removeChild(Node* child, bool cleanup = true);
  virtual void removeChildByTag(int tag, bool cleanup = true);
  virtual void removeChildByName(const std::string& name, bool cleanup = true);
  virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
  virtual void removeAllChildrenWithCleanup(bool cleanup);
  virtual void reorderChild(Node* child, int localZOrder);
  // Orders children by local z-order, keeping insertion order among equals.
  virtual void sortAllChildren();
  // The scene this node is in, or null.
  Scene* getScene() const;

  // --- life cycle ---
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish();
  virtual void onExitTransitionDidStart();
  virtual void onExit();
  // Stops every action, scheduled callback and event listener of the node and its children.
  virtual void cleanup();
  virtual bool isRunning() const { return running_; }
  // Per-frame hook, run while an update is scheduled (scheduleUpdate).
  virtual void update(float dt);

  // --- drawing ---
  // Visits children of negative z, draws itself, then the rest; skipped when invisible.
  virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
  virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags);
  // The model-view transform of the last visit.
  const Mat4& getModelViewTransform() const { return modelViewTransform_; }

  // --- actions ---
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  void stopAllActionsByTag(int tag);
  Action* getActionByTag(int tag) const;
  size_t getNumberOfRunningActions() const;

  // --- scheduling ---
  void scheduleUpdate();
  void scheduleUpdateWithPriority(int priority);
  void unscheduleUpdate();
  void schedule(SEL_SCHEDULE selector);
  void schedule(SEL_SCHEDULE selector, float interval);
  // `repeat` extra runs after the first (0 runs once); `delay` before the first.
  void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
  void scheduleOnce(SEL_SCHEDULE selector, float delay);
  void unschedule(SEL_SCHEDULE selector);
  bool isScheduled(SEL_SCHEDULE selector) const;
  void schedule(const std::function<void(float)>& callback, const std::string& key);
  void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
  void schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat,
                float delay, const std::string& key);
  void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;
  void unscheduleAllCallbacks();
  // Pauses or resumes the node's scheduled callbacks, actions and event listeners.
  virtual void pause();
  virtual void resume();

  Scheduler* getScheduler() const;
  ActionManager* getActionManager() const;
  EventDispatcher* getEventDispatcher() const;

 protected:
  // Sizes this node to the design area, anchored in the middle and placed by its bottom-left corner.
  void coverDesignArea();
  void markTransformDirty() { transform_.invalidate(); }
  // Sets one input of the transform; only a change makes the transform stale.
  template <typename T>
  void setTransformInput(T& input, const T& value) {
    if (input == value) return;
    input = value;
    markTransformDirty();
  }
  // Where the visit's flags and the parent's transform become this node's model view.
  uint32_t processParentFlags(const Mat4& parentTransform, uint32_t parentFlags);
  inline uint32_t takeParentFlags(const Mat4& parentTransform, uint32_t parentFlags);
  void insertChild(Node* child, int z);
  void detachChild(Node* child, size_t index, bool cleanup);
  // Called whenever the displayed colour or opacity changed, for nodes whose look depends on them.
  virtual void updateColor() {}
  // Recomputes the displayed values from the parent after a change of the real ones or a switch.
  void updateCascadeOpacity();
  void updateCascadeColor();

  // What a frame reads and writes on every node (the transform's inputs, the flags, the children
  // and both matrices) comes first and together: a busy scene's frame then touches few cache lines
  // of each node.
  float rotationSkewX_ = 0.f, rotationSkewY_ = 0.f;
  Vec2 position_;
  Vec2 anchorPointInPoints_;
  float scaleX_ = 1.f, scaleY_ = 1.f;
  float skewX_ = 0.f, skewY_ = 0.f;
  int localZOrder_ = 0;
  bool visible_ = true;
  bool ignoreAnchorPointForPosition_ = false;
  bool reorderChildDirty_ = false;
  std::vector<Node*> children_;
  mutable TransformCache transform_;
  Mat4 modelViewTransform_;

  Vec2 anchorPoint_;
  Size contentSize_;
  uint8_t realOpacity_ = 255, displayedOpacity_ = 255;
  Color3B realColor_{255, 255, 255}, displayedColor_{255, 255, 255};
  bool cascadeOpacityEnabled_ = false, cascadeColorEnabled_ = false;

  std::string name_;
  int tag_ = -1;
  void* userData_ = nullptr;
  int userInt_ = 0;
  unsigned short cameraMask_ = 1;

  unsigned long long orderOfArrival_ = 0;
  float globalZOrder_ = 0.f;
  Node* parent_ = nullptr;
  bool running_ = false;
  // Whether the enter transition of the scene has finished for this node (onEnterTransitionDidFinish
  // ran after the last onEnter); a child added then gets both calls.
  bool transitionFinished_ = false;

  static inline unsigned short s_visitingCameraFlag = 1;
};

}  // namespace engine
