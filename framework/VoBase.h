#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "framework/VoNodeActions.h"
#include "framework/VoNodeCloning.h"
#include "framework/VoNodeLook.h"
#include "framework/VoNodeSpaces.h"
#include "framework/VoSavedState.h"
#include "framework/VoTouchEvent.h"
#include "framework/VoTouchListeners.h"

namespace engine {
class Event;
class Node;
class Ref;
class Touch;
}  // namespace engine

// Callbacks of a framework node; the node argument is the engine node the mixin is joined to.
using VoTouchAbleCallback = std::function<bool(engine::Node*, VoTouchEvent*)>;
using VoTouchCallback = std::function<void(engine::Node*, VoTouchEvent*)>;
using VoSelectedCallback = std::function<void(engine::Node*, bool)>;

// The touch-and-effect mixin of every framework node. It derives from no engine class: a host
// derives from an engine node class first and VoBase second, calls doOnEnter() first in its
// onEnter and doOnExit() first in its onExit, and fills the pure operations. It gives the node
// taps, double taps, drags within a rectangle, two-finger zoom and rotation and recursive
// enabling; its parts give the rest, as calls of VoBase: the listeners that bring the touches,
// the pressed, selected and grey looks, saved state with restore, ready-made actions, following
// another node, spaces and cloning.
class VoBase : public VoTouchListeners,
               public VoNodeLook,
               public VoSavedState,
               public VoNodeActions,
               public VoNodeSpaces,
               public VoNodeCloning {
 public:
  VoBase();
  VoBase(const VoBase&) = delete;
  VoBase& operator=(const VoBase&) = delete;

  // ----- dispatch hooks (defaults run the stored callbacks) -----
  virtual bool doEventTouchAble(engine::Node* node, VoTouchEvent* event);
  virtual void doEventClick(engine::Node* node, VoTouchEvent* event);
  virtual void doEventDblClick(engine::Node* node, VoTouchEvent* event);
  virtual bool doEventWillMoveTo(engine::Node* node, VoTouchEvent* event);
  virtual void doEventMoving(engine::Node* node, VoTouchEvent* event);
  virtual void doEventMoveEnded(engine::Node* node, VoTouchEvent* event);
  virtual void doEventSelected(engine::Node* node, bool selected);
  virtual void doEventTouchEnded(engine::Node* node, VoTouchEvent* event);
  virtual void doEventTouchCancelled(engine::Node* node, VoTouchEvent* event);

  // Registers the touch listeners (when automatic registration is on).
  virtual void doOnEnter();
  // Resets the touch state and removes the listeners (when automatic registration is on).
  virtual void doOnExit();

  virtual ~VoBase();

  // ----- properties -----
  virtual int64_t getDoubleClickSpeed() const { return doubleClickSpeed_; }
  virtual void setDoubleClickSpeed(int64_t milliseconds) { doubleClickSpeed_ = milliseconds; }
  virtual bool getHorizontalMove() const { return horizontalMove_; }
  virtual void setHorizontalMove(bool on) { horizontalMove_ = on; }
  virtual bool getVerticalMove() const { return verticalMove_; }
  virtual void setVerticalMove(bool on) { verticalMove_ = on; }
  virtual const engine::Rect& getMoveAbleRect() const { return moveAbleRect_; }
  virtual void setMoveAbleRect(const engine::Rect& rect) { moveAbleRect_ = rect; }
  virtual float getZoomMinScale() const { return zoomMinScale_; }
  virtual void setZoomMinScale(float scale) { zoomMinScale_ = scale; }
  virtual float getZoomMaxScale() const { return zoomMaxScale_; }
  virtual void setZoomMaxScale(float scale) { zoomMaxScale_ = scale; }
  virtual bool getTouchOneNodeOnce() const { return touchOneNodeOnce_; }
  virtual void setTouchOneNodeOnce(bool on) { touchOneNodeOnce_ = on; }

  // ----- hit test -----
  // Whether the touch hits the node (custom rectangle, else the host's content rectangle).
  virtual bool containsTouchLocation(engine::Touch* touch);

  // ----- listener handlers -----
  virtual bool touchBegan(engine::Touch* touch, engine::Event* event);
  virtual void touchMoved(engine::Touch* touch, engine::Event* event);
  virtual void touchEnded(engine::Touch* touch, engine::Event* event);
  virtual void touchCancelled(engine::Touch* touch, engine::Event* event);
  virtual void touchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
  virtual void touchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
  virtual void touchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
  virtual void touchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event);

  // The tag by which document timelines bind to this node.
  virtual int getAnimationActionTag() const { return animationActionTag_; }
  virtual void setAnimationActionTag(int tag) { animationActionTag_ = tag; }

  // ----- filled by each host -----
  // Loads (or reloads) the node's texture; containers load their children's.
  virtual void loadSpriteTexture(bool async) = 0;
  // Drops the texture to save memory; containers unload their children's.
  virtual void unloadSpriteTexture() = 0;
  // The displayed size.
  virtual engine::Size getContentScaleSize() = 0;
  // The touch and content rectangle in world space and in the node's own space.
  virtual engine::Rect getContentRectInWorld() = 0;
  virtual engine::Rect getContentRectInNode() = 0;

  // A new autoreleased node of the host's class with the same look, properties and cloned
  // children; returns its mixin.
  virtual VoBase* clone(bool copyEvents, bool cloneOthers) = 0;

  // ----- enabled -----
  // A disabled node takes no touch and raises no click; recursive reaches framework children.
  virtual void setEnabled(bool enabled, bool recursive = false);
  virtual bool isEnabled() const { return enabled_; }

  // Switches the texture to the suffixed (pressed or disabled) file and back; "|" swaps to the
  // given whole file name instead.
  virtual void loadSpriteTextureAddSuffix(const char* suffix, const char* fileName, bool async) = 0;
  virtual void loadSpriteTextureRemoveSuffix(const char* suffix, bool async) = 0;

  // ----- node and kind -----
  // The engine node this mixin is part of (null only for a mixin not joined to a node).
  engine::Node* nodeInstance() const;
  // The node's mixin, or null for null or a plain engine node.
  static VoBase* convertToVoBase(engine::Node* node);
  // 1 framework sprite, 2 framework layer, 3 skeleton, 4 3D sprite, 0 anything else.
  static int nodeVoInstanceType(engine::Node* node);
  int getVoInstanceType() const;

  // ----- callbacks (an empty function clears one) -----
  void setOnTouchAble(const VoTouchAbleCallback& callback);
  void setOnClick(const VoTouchCallback& callback);
  void setOnDoubleClick(const VoTouchCallback& callback);
  void setOnWillMoveTo(const VoTouchAbleCallback& callback);
  void setOnMoving(const VoTouchCallback& callback);
  void setOnMoveEnded(const VoTouchCallback& callback);
  void setOnSelected(const VoSelectedCallback& callback);
  void setOnTouchEnded(const VoTouchCallback& callback);
  void setOnTouchCancelled(const VoTouchCallback& callback);
  // The click callback (empty when none is set).
  const VoTouchCallback& getOnClick() const { return onClick_; }

  // ----- touch switches -----
  // Turning one on while the node runs registers the listeners; turning off removes nothing.
  void setClickAble(bool on);
  void setMoveAble(bool on);
  bool isClickAble() const { return clickAble_; }
  bool isMoveAble() const { return moveAble_; }
  bool isZoomAble() const { return zoomAble_; }
  bool isRotateAble() const { return rotateAble_; }
  // Two fingers scale (or turn) the node; atCenter re-anchors it between the fingers. Also makes
  // the node click-able.
  void setZoomAble(bool on, bool atCenter = false);
  void setRotateAble(bool on, bool atCenter = false);
  // Drags by the finger's step (true) or to start position plus the offset from the start.
  void setRelativeMove(bool relative) { relativeMove_ = relative; }
  void setInvisibleTouchAble(bool on) { invisibleTouchAble_ = on; }
  // A hit rectangle that replaces the content rectangle, in node space or world space.
  void setCustomizeTouchRect(const engine::Rect& rect, bool inNode);
  // A hole cut out of the custom rectangle (same space).
  void setCustomizeHollowTouchRect(const engine::Rect& rect);
  void cancelCustomizeTouchRect() { customizeTouchRectEnabled_ = false; }
  void cancelCustomizeHollowTouchRect() { customizeHollowTouchRectEnabled_ = false; }
  const engine::Rect& getCustomizeTouchRect() const { return customizeTouchRect_; }
  const engine::Rect& getCustomizeHollowTouchRect() const { return customizeHollowTouchRect_; }
  bool isClick() const { return isClick_; }
  void setIsClick(bool click) { isClick_ = click; }
  // Ends the touch in progress: later moves and the real release are ignored, and the release
  // runs on the next scheduler tick.
  void endThisTouch(engine::Touch* touch);
  // Drops the touch in progress without any callback.
  void cancelThisTouch(engine::Touch* touch);
  // Back to idle without callbacks.
  void resetVariable();
  // A new event record for the touch; the caller deletes it.
  VoTouchEvent* newTouchEvent(engine::Touch* touch);
  // Whether this node holds a touch now.
  bool isTouching() const { return touching_; }
  bool isPinching() const { return pinching_; }

  // ----- user data -----
  void setUserTag(float tag) { userTag_ = tag; }
  float getUserTag() const { return userTag_; }
  void setUserString(const std::string& text) { userString_ = text; }
  const std::string& getUserString() const { return userString_; }
  // Holds one reference on the object while it is set.
  void setUserRef(engine::Ref* object);
  engine::Ref* getUserRef() const { return userRef_; }

  // The id of the touch that holds a framework node now, -1 when none does.
  static int globalMovingTouchId;

 protected:
  // Hosts name their kind (see nodeVoInstanceType) in their constructor.
  void setVoInstanceType(int type) { voInstanceType_ = type; }
  // The parent-space point of a touch; the last one of this touch when there is no parent.
  engine::Vec2 touchInParent(engine::Touch* touch) const;
  void onAdStartedTouchEnd() override;
  // Whether the node left the tree (and so gave up its touch) since `exits` was read from exits_.
  bool leftTreeSince(unsigned exits) const { return exits != exits_; }
  // Counts the node's exits from the tree, so that a handler sees a callback removing the node.
  unsigned exits_ = 0;
  // The pressed look is shown and taken back under this condition.
  bool hasPressedLook() const;

  int64_t lastClickTime_ = 0;
  double pinchLastDistance_ = 0.0;
  double pinchLastAngle_ = 0.0;
  bool clickAble_ = false;
  bool moveAble_ = false;
  bool zoomAble_ = false;
  bool rotateAble_ = false;
  bool pinchAtCenter_ = false;
  bool touchAborted_ = false;
  engine::Vec2 startPosition_;
  engine::Vec2 startPointInParent_;
  engine::Vec2 startPointInWorld_;
  engine::Vec2 lastPointInParent_;
  engine::Vec2 lastPointInWorld_;
  engine::Vec2 turnPointInWorld_;
  engine::Vec2 maxDeltaInWorld_;
  bool relativeMove_ = true;
  int64_t touchStartTime_ = 0;
  bool movingRight_ = false;
  bool movingUp_ = false;
  bool firstMove_ = true;
  int touchId_ = -1;
  int firstTouchId_ = -1;
  int secondTouchId_ = -1;
  bool touching_ = false;
  bool pinching_ = false;
  bool multiTouched_ = false;
  bool isClick_ = false;
  bool customizeTouchRectEnabled_ = false;
  bool customizeTouchRectInNode_ = false;
  engine::Rect customizeTouchRect_;
  bool customizeHollowTouchRectEnabled_ = false;
  engine::Rect customizeHollowTouchRect_;
  bool enabled_ = true;
  bool invisibleTouchAble_ = false;
  float userTag_ = -1.f;
  std::string userString_;
  engine::RefPtr<engine::Ref> userRef_;
  VoTouchAbleCallback onTouchAble_;
  VoTouchCallback onClick_;
  VoTouchCallback onDoubleClick_;
  VoTouchCallback onMoveEnded_;
  VoTouchCallback onMoving_;
  VoTouchAbleCallback onWillMoveTo_;
  VoSelectedCallback onSelected_;
  VoTouchCallback onTouchEnded_;
  VoTouchCallback onTouchCancelled_;
  int64_t doubleClickSpeed_ = 250;
  bool horizontalMove_ = true;
  bool verticalMove_ = true;
  engine::Rect moveAbleRect_;
  float zoomMinScale_ = 0.5f;
  float zoomMaxScale_ = 2.0f;
  bool touchOneNodeOnce_ = true;
  int animationActionTag_ = 0;

 private:
  // The copy reads every setting it carries over.
  friend class VoNodeCloning;
  void updateClickAble();
  void updateMoveAble();
  // The direction the finger goes, and where it last turned.
  void trackTurn(const engine::Vec2& world);
  // Where a drag along the allowed axes puts the node, kept inside its movable area.
  engine::Vec2 dragPosition(engine::Node* node, const engine::Vec2& inParent) const;
  int voInstanceType_ = 0;
  mutable engine::Node* node_ = nullptr;
  static int endTouchCounter_;
};
