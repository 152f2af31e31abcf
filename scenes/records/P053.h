#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "shell/GameSaveData.h"
#include "shell/PBase.h"

namespace engine {
class Label;
}  // namespace engine

class GiftLayer;
class VoButton;
class VoSkeletonAnimation;
class VoSprite;
class VoTouchEvent;

// The recipe book: one spread per dish, turned by a swipe across the book or by the two arrows.
// The left page shows the dish's picture, its best seal and the page number; the right page its
// five recipe variants. A made variant lies under a cover with a "new" badge until the player
// lifts it, which gives a heart that flies to the gift button; an uncovered variant flips between
// its front and back pictures; a variant not made answers a tap with a hint. Reaching the hearts
// the restaurant's next heart level needs opens the gift pop-up. The practice button starts the
// dish of the page.
//
// The book is a skeleton of two sheets: the lying sheet (slot names ending in "_1") and the sheet
// that turns; each slot's name is also the name of the bone the page's items are bound to.
class P053 : public PBase {
 public:
  static constexpr const char* kDocument = "game/json/p053_pokedex.json";
  static constexpr int kPageCount = 10;
  static constexpr int kVariantCount = 5;
  static constexpr int kSlotCount = 14;
  // The heart level above which no more hearts are given and the gift button goes.
  static constexpr int kTopHeartLevel = 22;

  // The dish (FoodType) of each page, page 1 first.
  static constexpr std::array<int, kPageCount> pokedexPageFoods{8, 9, 2, 3, 10, 7, 1, 4, 5, 6};
  using SlotNames = std::array<const char*, kSlotCount>;
  // Index 0 the dish picture, 1 to 5 the variants' pictures, 6 to 10 their covers, 11 the seal,
  // 12 the odd and 13 the even page number.
  static const SlotNames dynamicPageSlots;
  static const SlotNames staticPageSlots;

  static void asyncLoadSceneResource();

  // The page of a dish; page 1 for a value that is no dish of the book.
  static int getPageIdxByFoodIdx(int food);
  // The dish of a page (clamped into the book).
  static int getFoodByPage(int page);
  // Turns every variant of the dish that shows its back to its front.
  static void clearBackPictures(int food);

  ~P053() override;
  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  void onExit() override;
  void update(float dt) override;
  bool init() override;
  GameNumber getGameNumber() override { return GAME_P053; }
  void initSceneJson(const char* file) override;

  // ----- pages and turning -----
  void initPokedexIdxs();
  void openBook();
  void setItemsSlot(const GameSaveData::IntList& states, const SlotNames& slotNames, int food, bool clear);
  void setRankSlot(const char* slot, int seal);
  void setPageIndex(int delta);
  void turnPage(int turn);
  void turnPageLeft();
  void turnPageRight();
  void turnPageDone();
  void showText();
  void showArrowButton();
  void showArrowTip(VoSprite* arrow);

  bool onSceneTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onSceneWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onSceneTouchEnded(engine::Node* node, VoTouchEvent* event);
  bool onArrowTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onArrowWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onArrowTouchEnded(engine::Node* node, VoTouchEvent* event);
  void onPracticeBtnClicked(engine::Node* node, VoTouchEvent* event);

  // ----- variants, hearts and the gift -----
  void setEventItems(const SlotNames& slotNames);
  void onItemAniClicked(engine::Node* node, VoTouchEvent* event);
  void onGGSpClicked(engine::Node* node, VoTouchEvent* event);
  void onItemSpClicked(engine::Node* node, VoTouchEvent* event);
  void onHeartClicked(engine::Node* node, VoTouchEvent* event);
  static bool canGetHeart();
  static void addHeartNum(int n);
  // The hearts the next heart level needs from a heart level.
  static int heartsNeeded(int heartLevel);
  void heartFly(VoSkeletonAnimation* heart);
  void updateHeartNum();
  void initGift();
  void showGift();
  void hideGift();
  void openGiftLayer();
  // The gift taken from the pop-up flies to the back button and is placed in the restaurant.
  void onGiftFly(engine::Node* icon);
  bool onGiftTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onGiftWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onGiftTouchEnded(engine::Node* node, VoTouchEvent* event);

  // What the book shows, for the ones who watch it.
  int getPage() const { return page_; }
  bool isInteractive() const { return interactive_; }
  bool isHeartFlying() const { return heartFlying_; }
  VoSkeletonAnimation* getBook() const { return book_; }
  const std::vector<VoSkeletonAnimation*>& getCovers() const { return covers_; }
  const std::vector<VoSprite*>& getPictures() const { return pictures_; }
  // The picture last written into a slot; "" for an emptied slot or one never written.
  std::string getSlotPicture(const std::string& slot) const;
  // How often the gift pop-up was asked to open.
  int getGiftOpenings() const { return giftOpenings_; }

 protected:
  P053() = default;
  friend class PBase;
  // The layout document the book is built from.
  virtual const char* getLayoutDocument() const { return kDocument; }
  // The heart-level gift pop-up: made on first use, given onGiftFly as its icon callback, and
  // shown; showing it carries out the heart level-up.
  virtual void openGiftPopup();

 private:
  void setSlotPicture(const char* slot, const std::string& picture);
  void setTypeSlot(const char* slot, int food);
  void setPageNumberSlot(const char* slot, int number);
  // Unbinds and removes the covers and pictures of the settled page.
  void removeEventItems();
  VoSkeletonAnimation* makeCover(int tag, bool made);
  VoSprite* badge(int variant) const;
  void fadeArrowIn(VoSprite* arrow);
  void fadeArrowOut(VoSprite* arrow);
  void fitTitle();
  int pageFood() const { return getFoodByPage(page_); }

  VoSkeletonAnimation* book_ = nullptr;
  std::vector<VoSkeletonAnimation*> covers_;
  std::vector<VoSprite*> pictures_;
  int page_ = 1;
  int turnDirection_ = 2;
  bool interactive_ = false;
  engine::Label* moreText_ = nullptr;
  VoLayer* textLayer_ = nullptr;
  VoButton* practiceButton_ = nullptr;
  VoSprite* rightArrow_ = nullptr;
  VoSprite* leftArrow_ = nullptr;
  bool arrowMoved_ = false;
  VoLayer* giftLayer_ = nullptr;
  GiftLayer* giftPopup_ = nullptr;  // a child once made
  bool heartFlying_ = false;
  float titleBaseScale_ = -233.f;
  float tipTimer_ = 0.f;
  engine::Vec2 arrowTouchStart_;

  std::map<std::string, std::string> slotPictures_;
  int giftOpenings_ = 0;
  bool practising_ = false;
};
