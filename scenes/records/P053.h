#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/base/Types.h"
#include "shell/GameSaveData.h"
#include "shell/PBase.h"

class RecipeBookArrows;
class RecipeBookGift;
class RecipeBookPages;
class RecipeVariants;
class VoButton;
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
//
// The scene is made of parts it owns, each with its own nodes and state: the pages (the book, its
// slots, the turning and the texts), the arrows, the variants of the settled page with their
// hearts, and the gift. The scene builds them in order and holds the practice button, the one way
// into a dish; the parts reach one another only through the scene.
class P053 : public PBase {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p053_pokedex.json";
  static constexpr int kPageCount = 10;
  static constexpr int kVariantCount = 5;
  static constexpr int kSlotCount = 14;

  // The dish (FoodType) of each page, page 1 first.
  static constexpr std::array<int, kPageCount> pokedexPageFoods{8, 9, 2, 3, 10, 7, 1, 4, 5, 6};
  using SlotNames = std::array<const char*, kSlotCount>;
  // Index 0 the dish picture, 1 to 5 the variants' pictures, 6 to 10 their covers, 11 the seal,
  // 12 the odd and 13 the even page number.
  static const SlotNames dynamicPageSlots;
  static const SlotNames staticPageSlots;

  // The page of a dish; page 1 for a value that is no dish of the book.
  static int getPageIdxByFoodIdx(int food);
  // The dish of a page (clamped into the book).
  static int getFoodByPage(int page);
  // Turns every variant of the dish that shows its back to its front.
  static void clearBackPictures(int food);
  // A variant's front and back pictures.
  static std::string frontPicture(int food, int variant);
  static std::string backPicture(int food, int variant);
  // A state the store holds for a variant; -1 (leave the slots alone) past the end of a short list.
  static int stateOf(const GameSaveData::IntList& states, int variant);

  ~P053() override;
  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  void onExit() override;
  void update(float dt) override;
  bool init() override;
  GameNumber getGameNumber() override { return GAME_P053; }
  void initSceneJson(const char* file) override;

  void initPokedexIdxs();
  void onPracticeBtnClicked(engine::Node* node, VoTouchEvent* event);
  // The practice button shows while a page is settled.
  void setPracticeShown(bool shown);

  // ----- the parts -----
  RecipeBookPages& pages() { return *pages_; }
  RecipeBookArrows& arrows() { return *arrows_; }
  RecipeVariants& variants() { return *variants_; }
  RecipeBookGift& gift() { return *gift_; }
  const RecipeBookPages& pages() const { return *pages_; }
  const RecipeBookArrows& arrows() const { return *arrows_; }
  const RecipeVariants& variants() const { return *variants_; }
  const RecipeBookGift& gift() const { return *gift_; }

 protected:
  P053();
  friend class PBase;
  // The layout document the book is built from.

 private:
  std::unique_ptr<RecipeBookPages> pages_;
  std::unique_ptr<RecipeBookArrows> arrows_;
  std::unique_ptr<RecipeVariants> variants_;
  std::unique_ptr<RecipeBookGift> gift_;
  VoButton* practiceButton_ = nullptr;
  bool practising_ = false;
};
