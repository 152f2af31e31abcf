#pragma once

#include <functional>

#include "engine/base/Types.h"
#include "framework/VoLayer.h"
#include "shell/SceneFlow.h"

class VoLayerJson;
class VoSkeletonAnimation;

// The restaurant's head-up display at the right edge: the chosen chef's head with its level,
// experience ring and level-up badge; the recipe book; and the gift item with the hearts toward
// the next restaurant level (or the cup at the top level). A tap on an item is handed to the
// scene as its restaurant entry: the staff (head), the recipe book or the gift. The display owns
// the heart counter: each heart a leaving guest leaves flies into the gift item and counts, and
// a full counter calls the scene back so that it opens the gift pop-up. Its items honour the
// restaurant's one-touch interlock.
class UILayer : public VoLayer {
 public:
  // The entries handed to the item-click callback.
  static constexpr RestaurantEntry kHeadItem = RestaurantEntry::Staff;
  static constexpr RestaurantEntry kBookItem = RestaurantEntry::RecipeBook;
  static constexpr RestaurantEntry kGiftItem = RestaurantEntry::Gift;

  static constexpr const char* kDocument = "game/json/p056_UI.json";

  // Invisible until showUILayer; null, with a log line, when its document cannot be built.
  static UILayer* create();
  // The same on another document of the same nodes.
  static UILayer* create(const char* document);

  bool init() override;
  bool init(const char* document);
  ~UILayer() override;

  void setItemClickCallBack(const std::function<void(RestaurantEntry)>& callback) { itemClickCallBack_ = callback; }
  void setHeartUpgradeCallBack(const std::function<void()>& callback) { heartUpgradeCallBack_ = callback; }

  // Makes the display visible with the head refreshed; animated, the items slide in and the
  // book drops in, otherwise all stand at once.
  void showUILayer(bool animated);
  void updateNpcHead();

  bool canGetHeart() const;
  void addHeartNum(int n);
  // Flies the heart into the gift item and counts it there (nothing at the top level).
  void heartMove(engine::Node* heart);
  void updateHeartNum();
  // Calls the scene back when the counter has reached the target.
  void checkHeartIsFull();
  void showGiftItem();
  void hideGiftItem();

  // The experience ring's percentage for a chef level and its experience: it starts at 30 of 360
  // degrees and is 330 degrees full just before a level-up; full from level 15 on.
  static float ringPercentage(int level, int experience);

  bool onUIItemTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onUIItemWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onUIItemTouchEnded(engine::Node* node, VoTouchEvent* event);

  VoLayerJson* getLayout() const { return layout_; }
  VoLayer* getHead() const { return head_; }
  VoSkeletonAnimation* getBook() const { return book_; }
  VoLayer* getGiftItem() const { return gift_; }
  float getHiddenX() const { return hiddenX_; }

 private:
  UILayer() = default;
  bool initJson(const char* document);
  void initNpcHead();
  void initBook();
  void initGift();
  // Gives an item its name, place-independent look and the shared touch handlers.
  void bindItem(VoBase* item, const char* name);
  // The turning light and the bouncing "up" while the chef has levelled up unseen.
  void updateLevelUpBadge();
  void updateRing(int level, int experience);
  // The item's press (down) or release look, as the action tagged 1.
  void pressItem(engine::Node* item, bool down);

  bool moved_ = false;
  engine::Vec2 touchStart_;
  VoLayerJson* layout_ = nullptr;
  VoSkeletonAnimation* book_ = nullptr;
  VoLayer* head_ = nullptr;
  VoLayer* gift_ = nullptr;
  float hiddenX_ = 0.f;
  std::function<void(RestaurantEntry)> itemClickCallBack_;
  std::function<void()> heartUpgradeCallBack_;
};
