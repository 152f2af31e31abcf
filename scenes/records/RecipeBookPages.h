#pragma once

#include <map>
#include <string>

#include "scenes/records/P053.h"

class SceneLookup;
class VoLayer;
class VoSkeletonAnimation;
class VoTouchEvent;

namespace engine {
class Node;
}

// The recipe book's pages: the book skeleton, the pictures of its two sheets' slots, the page
// shown and the turning between pages by a swipe (or, through the scene, an arrow), and the text
// panel that names the dish of the settled page. The book opens on the page the player last
// practised, or on the dish of the variant discovered last.
class RecipeBookPages {
 public:
  // What the book is doing: opening, a touch has begun on it, or turning to the next or the
  // previous page (and, once the animation ended, settled after it).
  enum class Turn { kOpening, kTouched, kToNext, kToPrevious };

  explicit RecipeBookPages(P053& scene);

  // The book, its touches and the text panel, from the layout.
  void initPages(const SceneLookup& find);
  void openBook();
  void setItemsSlot(const GameSaveData::IntList& states, const P053::SlotNames& slotNames, int food, bool clear);
  void setRankSlot(const char* slot, int seal);
  void setPageIndex(int delta);
  // Starts a turn: the settled page's items and texts go, then the sheet turns.
  void turnPage(Turn turn);
  void turnPageLeft();
  void turnPageRight();
  void turnPageDone();
  void showText();
  void setSlotPicture(const char* slot, const std::string& picture);

  bool onSceneTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onSceneWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onSceneTouchEnded(engine::Node* node, VoTouchEvent* event);

  // ----- what the player sees -----
  int getPage() const { return page_; }
  int pageFood() const { return P053::getFoodByPage(page_); }
  Turn turn() const { return turn_; }
  // The book takes swipes, arrow taps and taps on the page's items.
  bool isInteractive() const { return interactive_; }
  VoSkeletonAnimation* getBook() const { return book_; }
  // The picture last written into a slot; "" for an emptied slot or one never written.
  std::string getSlotPicture(const std::string& slot) const;

 private:
  void setTypeSlot(const char* slot, int food);
  void setPageNumberSlot(const char* slot, int number);
  // The two sheets filled for a turn between two neighbouring pages, either way: the lower page
  // on the turning sheet, the higher one on the lying sheet.
  void fillSheets(int lowerPage, int higherPage);
  void fitTitle();

  P053& scene_;
  VoSkeletonAnimation* book_ = nullptr;
  VoLayer* textLayer_ = nullptr;
  int page_ = 1;
  Turn turn_ = Turn::kOpening;
  bool interactive_ = false;
  float titleBaseScale_ = -233.f;
  std::map<std::string, std::string> slotPictures_;
};
