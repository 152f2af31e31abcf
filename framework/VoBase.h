#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "framework/VoTouchEvent.h"

namespace engine {
class Action;
class Event;
class EventDispatcher;
class EventListenerCustom;
class EventListenerTouchAllAtOnce;
class EventListenerTouchOneByOne;
class Node;
class Ref;
class Touch;
}  // namespace engine

// Callbacks of a framework node; the node argument is the engine node the mixin is joined to.
using VoTouchAbleCallback = std::function<bool(engine::Node*, VoTouchEvent*)>;
using VoTouchCallback = std::function<void(engine::Node*, VoTouchEvent*)>;
using VoSelectedCallback = std::function<void(engine::Node*, bool)>;

// The touch-and-effect mixin of every framework node. It has no base class: a host derives from
// an engine node class first and VoBase second, calls doOnEnter() first in its onEnter and
// doOnExit() first in its onExit, and fills the pure operations. It gives the node taps, double
// taps, drags within a rectangle, two-finger zoom and rotation, a pressed look, saved state with
// restore, ready-made actions, recursive enabling and greying, user data, following another
// node and cloning.
class VoBase {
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
  virtual bool getClickEffect() const { return clickEffect_; }
  virtual void setClickEffect(bool on) { clickEffect_ = on; }
  virtual bool getHorizontalMove() const { return horizontalMove_; }
  virtual void setHorizontalMove(bool on) { horizontalMove_ = on; }
  virtual bool getVerticalMove() const { return verticalMove_; }
  virtual void setVerticalMove(bool on) { verticalMove_ = on; }
  virtual bool getMoveEffect() const { return moveEffect_; }
  virtual void setMoveEffect(bool on) { moveEffect_ = on; }
  virtual const engine::Rect& getMoveAbleRect() const { return moveAbleRect_; }
  virtual void setMoveAbleRect(const engine::Rect& rect) { moveAbleRect_ = rect; }
  virtual float getZoomMinScale() const { return zoomMinScale_; }
  virtual void setZoomMinScale(float scale) { zoomMinScale_ = scale; }
  virtual float getZoomMaxScale() const { return zoomMaxScale_; }
  virtual void setZoomMaxScale(float scale) { zoomMaxScale_ = scale; }
  virtual bool getEffectOpacityEnabled() const { return effectOpacityEnabled_; }
  virtual void setEffectOpacityEnabled(bool on) { effectOpacityEnabled_ = on; }
  virtual uint8_t getEffectOpacity() const { return effectOpacity_; }
  virtual void setEffectOpacity(uint8_t opacity) { effectOpacity_ = opacity; }
  virtual bool getEffectColorEnabled() const { return effectColorEnabled_; }
  virtual void setEffectColorEnabled(bool on) { effectColorEnabled_ = on; }
  virtual const engine::Color3B& getEffectColor() const { return effectColor_; }
  virtual void setEffectColor(const engine::Color3B& color) { effectColor_ = color; }
  virtual bool getTouchOneNodeOnce() const { return touchOneNodeOnce_; }
  virtual void setTouchOneNodeOnce(bool on) { touchOneNodeOnce_ = on; }

  // ----- listeners and hit test -----
  // Registers what the current flags need (click or move: one by one; zoom or rotate: all at once).
  virtual void autoAddTouchEventListener();
  // Creates and registers the listeners asked for that are still missing.
  virtual void addTouchEventListener(bool oneByOne, bool allAtOnce);
  virtual void removeTouchEventListener();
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

  // Sets the opacity, and on the children too when the node does not cascade opacity.
  virtual void setOpacityAndChildren(uint8_t opacity);
  // Sets the colour, and on the children too when the node does not cascade opacity.
  virtual void setColorAndChildren(const engine::Color3B& color);

  // ----- action helpers (seconds) -----
  // Fades to an opacity (-1: the current one, -2: the saved one), showing `depth` levels.
  virtual void runActionFadeTo(float duration, int opacity, float delay = 0.f, bool show = true,
                               int depth = 1, bool stopFirst = false);
  // Sets opacity 0, then fades to 255.
  virtual void runActionFadeIn(float duration, float delay = 0.f, bool show = true, int depth = 1,
                               bool stopFirst = false);
  // Fades from 0 to the opacity the node has now.
  virtual void runActionFadeInCurrentOpacity(float duration, float delay = 0.f, bool show = true,
                                             int depth = 1, bool stopFirst = false);
  // Fades from 0 to the saved opacity.
  virtual void runActionFadeInSavedOpacity(float duration, float delay = 0.f, bool show = true,
                                           int depth = 1, bool stopFirst = false);
  // Fades out, hiding `depth` levels when asked.
  virtual void runActionFadeOut(float duration, float delay = 0.f, bool hide = true, int depth = 1,
                                bool stopFirst = false);
  // Shows the node at position + offset and moves it back to where it was.
  virtual engine::Action* runActionMoveIn(float duration, const engine::Vec2& offset,
                                          float delay = 0.f);
  // Moves the node by the offset, hides it and puts it back where it was.
  virtual engine::Action* runActionMoveOut(float duration, const engine::Vec2& offset,
                                           float delay = 0.f);
  // Moves to the point after the delay; returns the running action.
  virtual engine::Action* runActionMoveTo(float duration, const engine::Vec2& point,
                                          float delay = 0.f);
  // Removes the node from its parent (with cleanup) after the delay.
  virtual engine::Action* runActionDelayRemoveSelf(float delay);
  // Calls the function once after the delay.
  virtual engine::Action* runActionDelay(float delay, const std::function<void()>& function);
  // (delay, call) `count` times.
  virtual engine::Action* runActionRepeat(float delay, unsigned int count,
                                          const std::function<void()>& function);
  // (delay, call) until the node's actions are stopped.
  virtual engine::Action* runActionRepeatForever(float delay,
                                                 const std::function<void()>& function);

  // A new autoreleased node of the host's class with the same look, properties and cloned
  // children; returns its mixin.
  virtual VoBase* clone(bool copyEvents, bool cloneOthers) = 0;

  // ----- enabled and grey -----
  // A disabled node takes no touch and raises no click; recursive reaches framework children.
  virtual void setEnabled(bool enabled, bool recursive = false);
  virtual bool isEnabled() const { return enabled_; }
  // Draws the node (and with recursive its children) through the grey program.
  virtual void setGrayEnabled(bool gray, bool recursive = false);
  virtual bool isGrayEnabled() const { return grayEnabled_; }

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
  // 0: listeners follow the node tree; other: a fixed listener priority.
  void setTouchPriority(int priority);
  int getTouchPriority() const { return touchPriority_; }
  void setTouchSwallowsTouches(bool swallow);
  bool isTouchSwallowsTouches() const { return touchSwallowsTouches_; }
  // Whether enter and exit register and remove the listeners; registers nothing by itself.
  void setAutoRegisterTouchEventListener(bool on, bool recursive = false);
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

  // ----- pressed look and selection -----
  void setEffect(bool on);
  void setIsSelected(bool selected);
  bool isSelected() const { return selected_; }
  // Switches the pressed look off entirely.
  VoBase* noClickMoveEffect();
  // Switches it back on (pressed opacity 180).
  VoBase* defaultClickMoveEffect();
  // The suffix is borrowed (pass a literal); the file name is copied.
  void setSelectedSpriteSuffix(const char* suffix, const char* fileName = nullptr,
                               bool async = false);
  void setDisabledSpriteSuffix(const char* suffix, const char* fileName = nullptr);
  const std::string& getSelectedFileName() const { return selectedFileName_; }
  const std::string& getDisabledFileName() const { return disabledFileName_; }
  // The file the "|" pressed look returns to.
  void setNormalFileName(const char* fileName);
  const std::string& getNormalFileName() const { return normalFileName_; }
  void setSelectedFileName(const char* fileName);
  void setDisabledFileName(const char* fileName);

  // ----- saved state -----
  void saveCurrentPosition();
  // Back to the saved position, moving over `duration` when it is above 0.
  void restoreSavedPosition(float duration = 0.f);
  // Disabled while moving back (optionally with the framework children), enabled after, then
  // the function.
  void restoreSavedPosition(float duration, bool enabledWhileMoving, bool enabledAfter,
                            bool recursive = false, float delay = 0.f,
                            const std::function<void()>& function = {});
  void saveCurrentScale();
  void restoreSavedScale(float duration = 0.f);
  void saveCurrentZOrder();
  void restoreSavedZOrder();
  void saveCurrentGlobalZOrder();
  void restoreSavedGlobalZOrder();
  void saveCurrentRotation();
  void restoreSavedRotation(float duration = 0.f);
  void saveCurrentVisible();
  void restoreSavedVisible();
  void saveCurrentOpacity();
  void restoreSavedOpacity(float duration = 0.f);
  void saveCurrentEnabled(bool recursive = false);
  void restoreSavedEnabled(bool recursive = false);
  // Position, rotation, scale, z-order, global z-order, visibility, enabled, opacity.
  void saveCurrentProperties();
  const engine::Vec2& getSavedPosition() const { return savedPosition_; }
  void setSavedPosition(const engine::Vec2& position) { savedPosition_ = position; }
  float getSavedScale() const { return savedScaleX_; }
  float getSavedScaleX() const { return savedScaleX_; }
  float getSavedScaleY() const { return savedScaleY_; }
  void setSavedScaleX(float scale) { savedScaleX_ = scale; }
  void setSavedScaleY(float scale) { savedScaleY_ = scale; }
  int getSavedZOrder() const { return savedZOrder_; }
  void setSavedZOrder(int z) { savedZOrder_ = z; }
  int getSavedGlobalZOrder() const { return savedGlobalZOrder_; }
  void setSavedGlobalZOrder(int z) { savedGlobalZOrder_ = z; }
  float getSavedRotation() const { return savedRotation_; }
  void setSavedRotation(float rotation) { savedRotation_ = rotation; }
  bool getSavedVisible() const { return savedVisible_; }
  void setSavedVisible(bool visible) { savedVisible_ = visible; }
  bool getSavedEnabled() const { return savedEnabled_; }
  // Also the direct framework children's saved state when `children` is set.
  void setSavedEnabled(bool value, bool children = false);
  uint8_t getSavedOpacity() const { return savedOpacity_; }
  void setSavedOpacity(uint8_t opacity) { savedOpacity_ = opacity; }

  // ----- user data -----
  void setUserTag(float tag) { userTag_ = tag; }
  float getUserTag() const { return userTag_; }
  void setUserString(const std::string& text) { userString_ = text; }
  const std::string& getUserString() const { return userString_; }
  // Holds one reference on the object while it is set.
  void setUserRef(engine::Ref* object);
  engine::Ref* getUserRef() const { return userRef_; }

  // ----- following -----
  // Follows the node every frame (its position plus the offset, optionally its scale and
  // rotation); null stops. The followed node is retained while followed.
  void followNode(engine::Node* node, const engine::Vec2& offset = engine::Vec2::ZERO,
                  bool followScale = false, bool followRotation = false);
  engine::Node* getFollowingNode() const { return followingNode_; }

  // ----- spaces -----
  engine::Vec2 getPositionWorld() const;
  void setPositionWorld(const engine::Vec2& point);
  engine::Vec2 getPositionInNode(engine::Node* node) const;
  // Where this node must stand (in its parent) to cover the other.
  engine::Vec2 getPositionFromNode(engine::Node* other) const;
  void setPositionFromNode(engine::Node* other);
  engine::Vec2 getScaleFromNode(engine::Node* other) const;
  engine::Vec2 getScaleInNode(engine::Node* node) const;
  float getRotationFromNode(engine::Node* other) const;
  engine::Vec2 getRotationFromNodeXY(engine::Node* other) const;
  float getRotationInNode(engine::Node* node) const;
  engine::Vec2 getRotationInNodeXY(engine::Node* node) const;

  // ----- cloning -----
  // Copies node and mixin properties (callbacks and touch settings only with copyEvents).
  static void copyProperties(VoBase* source, VoBase* target, bool copyEvents);
  // Adds clones of the source's children to the target (plain sprites and colour layers only
  // with cloneOthers).
  static void cloneSubNodes(engine::Node* sourceNode, engine::Node* targetNode, bool copyEvents,
                            bool cloneOthers);
  // The z-order for cloneToNode that keeps this node's own local z-order.
  static constexpr int kKeepZOrder = -99999;
  // Clones this node into another parent so that it looks the same on screen; a zOrder of
  // kKeepZOrder keeps this node's local z-order.
  VoBase* cloneToNode(engine::Node* parent, int zOrder, bool copyEvents, bool cloneOthers);

  // The id of the touch that holds a framework node now, -1 when none does.
  static int globalMovingTouchId;

 protected:
  // Hosts name their kind (see nodeVoInstanceType) in their constructor.
  void setVoInstanceType(int type) { voInstanceType_ = type; }
  // The parent-space point of a touch; the last one of this touch when there is no parent.
  engine::Vec2 touchInParent(engine::Touch* touch) const;
  void updateFollow();
  void onAdStartedTouchEnd();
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
  bool touchSwallowsTouches_ = true;
  int touchPriority_ = 0;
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
  bool selected_ = false;
  bool customizeTouchRectEnabled_ = false;
  bool customizeTouchRectInNode_ = false;
  engine::Rect customizeTouchRect_;
  bool customizeHollowTouchRectEnabled_ = false;
  engine::Rect customizeHollowTouchRect_;
  bool enabled_ = true;
  bool invisibleTouchAble_ = false;
  bool grayEnabled_ = false;
  const char* selectedSpriteSuffix_ = nullptr;
  std::string selectedFileName_;
  bool selectedAsyncLoad_ = false;
  std::string normalFileName_;
  const char* disabledSpriteSuffix_ = nullptr;
  std::string disabledFileName_;
  float userTag_ = -1.f;
  std::string userString_;
  engine::RefPtr<engine::Ref> userRef_;
  engine::Vec2 savedPosition_;
  float savedScaleX_ = 1.f;
  float savedScaleY_ = 1.f;
  int savedZOrder_ = 0;
  int savedGlobalZOrder_ = 0;
  float savedRotation_ = 0.f;
  bool savedEnabled_ = true;
  bool savedVisible_ = true;
  uint8_t savedOpacity_ = 255;
  engine::RefPtr<engine::Node> followingNode_;  // while followed
  engine::Vec2 followOffset_;
  bool followScale_ = false;
  bool followRotation_ = false;
  // Retained by the mixin as well as by the dispatcher, so that a dispatcher that dropped them
  // (a node's cleanup) leaves no dangling pointer here.
  engine::RefPtr<engine::EventListenerTouchOneByOne> oneByOneListener_;
  engine::RefPtr<engine::EventListenerTouchAllAtOnce> allAtOnceListener_;
  engine::RefPtr<engine::EventListenerCustom> adStartListener_;
  bool autoRegisterTouchEventListener_ = true;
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
  bool clickEffect_ = true;
  bool horizontalMove_ = true;
  bool verticalMove_ = true;
  bool moveEffect_ = true;
  engine::Rect moveAbleRect_;
  float zoomMinScale_ = 0.5f;
  float zoomMaxScale_ = 2.0f;
  bool effectOpacityEnabled_ = true;
  uint8_t effectOpacity_ = 200;
  bool effectColorEnabled_ = true;
  engine::Color3B effectColor_{166, 166, 166};
  bool touchOneNodeOnce_ = true;
  int animationActionTag_ = 0;

 private:
  void updateClickAble();
  void updateMoveAble();
  // The direction the finger goes, and where it last turned.
  void trackTurn(const engine::Vec2& world);
  // Where a drag along the allowed axes puts the node, kept inside its movable area.
  engine::Vec2 dragPosition(engine::Node* node, const engine::Vec2& inParent) const;
  void addOneByOneListener(engine::EventDispatcher* events, engine::Node* node);
  void addAllAtOnceListener(engine::EventDispatcher* events, engine::Node* node);
  bool following_ = false;
  int voInstanceType_ = 0;
  mutable engine::Node* node_ = nullptr;
  static int endTouchCounter_;
};
