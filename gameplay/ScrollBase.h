#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/RefPtr.h"

namespace engine {
class Node;
}
class ScrollItem;
class VoSprite;
struct VoTouchEvent;

// The callbacks of the item picker's events: the node is the item (or the panel), the touch
// event may be null.
using ScrollTouchAbleCallBack = std::function<bool(engine::Node*, VoTouchEvent*)>;
using ScrollEventCallBack = std::function<void(engine::Node*, VoTouchEvent*)>;
using ScrollInitNodeCallBack = std::function<engine::Node*(engine::Node*, VoTouchEvent*)>;

// What the item picker's panel and each of its items share: the ten event callbacks a scene sets,
// the picker's items in list order, the index of the last item dragged out, and a stack of the
// sprites the scene placed, which the cancel item takes back one by one.
class ScrollBase {
 public:
  ScrollBase();
  ScrollBase(const ScrollBase&) = delete;
  ScrollBase& operator=(const ScrollBase&) = delete;

  // ----- raising the events (each runs the scene's callback when one is set) -----
  // True when no callback is set.
  virtual bool doEventScrollItemTouchBegin(engine::Node* node, VoTouchEvent* event);
  virtual bool doEventScrollItemTouchMove(engine::Node* node, VoTouchEvent* event);
  virtual void doEventScrollItemTouchEnd(engine::Node* node, VoTouchEvent* event);
  virtual void doEventScrollItemSelect(engine::Node* node, VoTouchEvent* event);
  virtual void doEventScrollItemDragOut(engine::Node* node, VoTouchEvent* event);
  virtual void doEventScrollItemClick(engine::Node* node, VoTouchEvent* event);
  // With AutoDealCancel set, takes back the top of the stack instead of raising the callback.
  virtual void doEventClickCancelItem(engine::Node* node, VoTouchEvent* event);
  virtual void doEventScrollLayerShowEnd(engine::Node* node, VoTouchEvent* event);
  // The scene's own object for a drag-out; null when no callback is set.
  virtual engine::Node* doEventScrollDragOutInitNode(engine::Node* node, VoTouchEvent* event);
  virtual void doEventScrollDragOutFailed(engine::Node* node, VoTouchEvent* event);
  // Notes the item (a ScrollItem) as the last one dragged out.
  virtual void _doDragOutFromScrollLayer(engine::Node* node);

  virtual int32_t getSelectIndex() const { return SelectIndex; }
  virtual void setSelectIndex(int32_t index) { SelectIndex = index; }
  virtual int32_t getStackMaxNum() const { return StackMaxNum; }
  virtual void setStackMaxNum(int32_t count) { StackMaxNum = count; }
  virtual int32_t getDealCancelIndex() const { return DealCancelIndex; }
  virtual void setDealCancelIndex(int32_t index) { DealCancelIndex = index; }

  // ----- callbacks (an empty function clears one) -----
  void setScrollItemTouchBeginCallBack(const ScrollTouchAbleCallBack& callback);
  void setScrollItemTouchMoveCallBack(const ScrollTouchAbleCallBack& callback);
  void setScrollItemTouchEndCallBack(const ScrollEventCallBack& callback);
  void setSelectScrollItemCallBack(const ScrollEventCallBack& callback);
  void setScrollItemDragOutCallBack(const ScrollEventCallBack& callback);
  void setScrollItemClickCallBack(const ScrollEventCallBack& callback);
  void setClickCancelItemCallBack(const ScrollEventCallBack& callback);
  void setScrollLayerShowEndCallBack(const ScrollEventCallBack& callback);
  void setScrollDragOutInitNodeCallBack(const ScrollInitNodeCallBack& callback);
  void setFailedSelectItemCallBack(const ScrollEventCallBack& callback);
  // Clears all ten.
  void clearCallBacks();

  int32_t getItemSelectIndex() const { return SelectIndex; }
  void setItemSelect(bool selected) { itemSelect_ = selected; }
  void setAutoDealCancel(bool on) { AutoDealCancel = on; }
  bool getAutoDealCancel() const { return AutoDealCancel; }

  // ----- the items -----
  int32_t getItemChildCount() const { return static_cast<int32_t>(items_.size()); }
  // Null for an index outside the list.
  ScrollItem* getItemFromIndex(int32_t index) const;

  // ----- the stack of placed sprites (last in, first out) -----
  // False, with nothing changed, for a null sprite or when StackMaxNum sprites are held already.
  bool addNodeIntoStack(VoSprite* sprite);
  int32_t getPutIntoStackNodeNumber() const { return static_cast<int32_t>(stack_.size()); }
  // Null when the stack is empty.
  VoSprite* getStackTopSprite() const;
  // With remove, hides the sprite and takes it out of the scene (its actions stop).
  void playSpriteAction(VoSprite* sprite, bool remove);
  void deleteNodeFromStackTop(bool remove);
  // Runs playSpriteAction on the sprite, then takes it out of the stack wherever it lies, keeping
  // the order of the others; nothing on an empty stack.
  void deleteNodeFromInStack(VoSprite* sprite, bool remove);
  // Empties the stack; the sprites stay where they are.
  void cleanWholeNodeFromStack();

 protected:
  // Never destroyed through this base: the panel and the items destroy it with themselves.
  ~ScrollBase();

  ScrollTouchAbleCallBack touchBeginCallBack_;
  ScrollTouchAbleCallBack touchMoveCallBack_;
  ScrollEventCallBack touchEndCallBack_;
  ScrollEventCallBack selectCallBack_;
  ScrollEventCallBack dragOutCallBack_;
  ScrollEventCallBack clickCallBack_;
  ScrollEventCallBack cancelClickCallBack_;
  ScrollEventCallBack showEndCallBack_;
  ScrollInitNodeCallBack dragOutInitNodeCallBack_;
  ScrollEventCallBack dragOutFailedCallBack_;

  // Each placed sprite is held while it is on the stack, so that one the scene removed and let
  // go meanwhile is never touched after it is gone.
  std::vector<engine::RefPtr<VoSprite>> stack_;
  bool AutoDealCancel = true;
  // The panel's items in list order (the panel fills it).
  std::vector<engine::RefPtr<ScrollItem>> items_;
  bool itemSelect_ = false;
  int32_t SelectIndex = -1;
  int32_t StackMaxNum = 100;
  int32_t DealCancelIndex = 0;
};
