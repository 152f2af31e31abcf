#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Types.h"
#include "framework/VoLayer.h"
#include "gameplay/ScrollBase.h"
#include "shell/ZOrder.h"
#include "tables/ScrollTemplate.h"

namespace engine {
class CallFunc;
class Ref;
}  // namespace engine
class ScrollLayer;
class VoScrollLayer;
class VoSprite;

// The side to which an item is pulled out of the picker's list.
enum ScrollDragDir : int32_t {
  SCROLL_DRAG_LEFT = 0,
  SCROLL_DRAG_RIGHT = 1,
  SCROLL_DRAG_UP = 2,
  SCROLL_DRAG_DOWN = 3,
};

// One item of the drag-out picker's list: a background, and an icon from the item's row of the
// picker item table. A vertical drag on the icon scrolls the list under it, a tap bounces it, and
// a sideways pull takes the item's object (a sprite or a skeleton) out into the scene, where it
// follows the finger until the drop: on a target the scene takes over, anywhere else it flies back
// into the list and goes. The cancel item of a group is never pulled out: a tap on it takes back
// the last sprite placed.
class ScrollItem : public VoLayer, public ScrollBase {
 public:
  static constexpr int kIconTag = 16751616;
  static constexpr int kParticleTag = 16751617;
  static constexpr int kDragObjectZOrder = ZOrder::ScrollItem::kDragObject;
  static constexpr int kParticleZOrder = ZOrder::ScrollItem::kParticle;
  static constexpr const char* kBackgroundFile = "game/scroll/itemBg.png";
  static constexpr const char* kCancelIconFile = "game/scroll/cancel.png";
  static constexpr const char* kWarnParticleFile = "particles/warn02.plist";
  // Posted by a scene with an engine::Integer item index: that item shows itself selected.
  static constexpr const char* kSelectItemNotification = "selectItem";

  ScrollItem();
  ~ScrollItem() override;

  // ----- properties -----
  virtual ScrollLayer* getPScrollLayer() const { return PScrollLayer; }
  virtual void setPScrollLayer(ScrollLayer* panel) { PScrollLayer = panel; }
  virtual ScrollDragDir getDragDir() const { return DragDir; }
  virtual void setDragDir(ScrollDragDir dir) { DragDir = dir; }
  virtual bool getItemMoveAble() const { return ItemMoveAble; }
  virtual void setItemMoveAble(bool on) { ItemMoveAble = on; }
  virtual bool getItemClickAble() const { return ItemClickAble; }
  virtual void setItemClickAble(bool on) { ItemClickAble = on; }
  virtual DragoutType getType() const { return Type; }
  virtual void setType(DragoutType type) { Type = type; }
  // Set by the scene while the dragged object lies on a valid target; decides the drop.
  virtual bool getMovingCollide() const { return MovingCollide; }
  virtual void setMovingCollide(bool on) { MovingCollide = on; }
  virtual bool getCalcelItem() const { return CalcelItem; }
  virtual void setCalcelItem(bool on) { CalcelItem = on; }
  virtual bool getItemIsSelected() const { return ItemIsSelected; }
  virtual void setItemIsSelected(bool on) { ItemIsSelected = on; }
  virtual std::string getPrimievalKey() const { return PrimievalKey; }
  virtual void setPrimievalKey(std::string key) { PrimievalKey = std::move(key); }
  virtual std::string getItemIconFile() const { return ItemIconFile; }
  virtual void setItemIconFile(std::string file) { ItemIconFile = std::move(file); }
  virtual int32_t getItemIndex() const { return ItemIndex; }
  virtual void setItemIndex(int32_t index) { ItemIndex = index; }
  virtual int32_t getParticleNum() const { return ParticleNum; }
  virtual void setParticleNum(int32_t count) { ParticleNum = count; }
  virtual engine::Vec2 getOffsetWhenDragOut() const { return OffsetWhenDragOut; }
  virtual void setOffsetWhenDragOut(const engine::Vec2& offset) { OffsetWhenDragOut = offset; }
  virtual std::string getScrollItemKey() const { return ScrollItemKey; }
  virtual void setScrollItemKey(std::string key) { ScrollItemKey = std::move(key); }
  virtual std::string getItemFilePath() const { return ItemFilePath; }
  virtual std::string getItemFilePath() { return ItemFilePath; }
  virtual void setItemFilePath(std::string file) { ItemFilePath = std::move(file); }
  // Free for the scene; cleared when a touch ends as a scroll or a drop.
  virtual void* getItemUserData() const { return ItemUserData; }
  virtual void setItemUserData(void* data) { ItemUserData = data; }
  virtual float getItemMovingTimeFailed() const { return ItemMovingTimeFailed; }
  virtual void setItemMovingTimeFailed(float seconds) { ItemMovingTimeFailed = seconds; }

  // ----- item operations -----
  // Whether the touch has pulled the icon out of the list toward the side.
  virtual bool isScrollDragOut(VoTouchEvent* event, ScrollDragDir dir, float ratioLength,
                               float crossLimit);
  // Where the dragged icon stands from the finger: 30 points out toward the side.
  virtual engine::Vec2 movePointWhenDragOut(ScrollDragDir dir);
  // Puts a fresh copy of the pulled-out icon in its place in the list.
  virtual void creatNewSpriteOnScrollSide(VoSprite* sprite, VoScrollLayer* list, ScrollDragDir dir);
  // Bounces a framework node about its saved scale, d seconds a step, then runs `end`; returns the
  // whole time (also when the node is left alone).
  virtual float playItemBounceEffect(engine::Node* node, float d, engine::CallFunc* end);
  virtual bool _onScrollItemTouchAble(engine::Node* icon, VoTouchEvent* event);
  virtual bool _onScrollItemWillMoveTo(engine::Node* icon, VoTouchEvent* event);
  virtual void _onScrollItemTouchEnded(engine::Node* icon, VoTouchEvent* event);
  virtual void _onClickCancelItem(engine::Node* icon, VoTouchEvent* event);
  // The "selectItem" observer: shows this item selected when the index is its own, only while its
  // panel is shown.
  virtual void onSelectScrollItemNotification(engine::Ref* object);
  // The scene's own object for the drag-out, else getItem.
  virtual engine::Node* _doEventWhenDragOutItemFromScrollLayer(VoSprite* sprite, VoTouchEvent* event,
                                                               VoScrollLayer* list);
  // A hook that can refuse every move of the icon.
  virtual bool checkItemMovingAbleWhenMoving(engine::Node* node, VoTouchEvent* event);
  // A new object for a drag-out by Type; null for another Type or a file that cannot be loaded.
  virtual engine::Node* getItem(VoSprite* sprite);
  // Builds the item from the row of prefix + the two-digit index + 1; false (with a log line)
  // when the row or a picture is missing.
  virtual bool init(ScrollLayer* panel, const char* keyPrefix, int32_t index, ScrollDragDir dir,
                    bool clickAble);

  // The icon the last touch began on (the hidden carrier of the object during a drag-out); null
  // before the first touch and after one that ended as a scroll or a drop.
  VoSprite* getMovingSprite() const { return movingSprite_; }
  // The icon in the list now.
  VoSprite* getItemIconSprite() const { return iconSprite_; }
  // The dragged object from the drag-out until its drop ends; null otherwise.
  engine::Node* getDragObject() const;
  // Shows the selected background (the picture with "_l") or the plain one.
  void setItemSelect(bool selected);

  // A warning particle over the icon, removed when `count` removeParticle calls have come.
  void addParticleIntoItem(int32_t count);
  void removeParticle();
  void changeItemIcon(const std::string& file);
  void restoreItemIcon();
  // Gives the other item this item's callbacks and its place, look and name.
  void cloneEventTo(ScrollItem* other);

  void onEnter() override;
  void onExit() override;
  void onEnterTransitionDidFinish() override;

 protected:
  // Gives an icon (the first or a fresh copy) this item's touch handlers.
  void prepareIcon(VoSprite* icon);
  // Sends the hidden carrier of a failed drop back to its place in the list, the object with it;
  // both go when it arrives.
  void flyBack(VoSprite* sprite, engine::Node* object);
  // The list the item lies in; null when it lies in none.
  VoScrollLayer* getList() const;

  ScrollLayer* PScrollLayer = nullptr;
  ScrollDragDir DragDir = SCROLL_DRAG_LEFT;
  bool ItemMoveAble = true;
  bool ItemClickAble = false;
  DragoutType Type = DRAGOUT_SPRITE;
  bool MovingCollide = false;
  bool CalcelItem = false;
  bool ItemIsSelected = false;
  std::string PrimievalKey;
  std::string ItemIconFile;
  int32_t ItemIndex = -1;
  int32_t ParticleNum = 0;
  engine::Vec2 OffsetWhenDragOut;
  std::string ScrollItemKey;
  std::string ItemFilePath;
  void* ItemUserData = nullptr;
  float ItemMovingTimeFailed = 0.35f;

  VoSprite* bgSprite_ = nullptr;      // a child
  VoSprite* iconSprite_ = nullptr;    // a child
  // Held: during a drag-out it is out of the list's way but still carries the object.
  engine::RefPtr<VoSprite> movingSprite_;
  // A drag-out this touch could not make (no object) is not tried again on every step.
  bool dragOutRefused_ = false;
};
