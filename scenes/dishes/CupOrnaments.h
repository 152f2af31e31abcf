#pragma once

#include <functional>
#include <vector>

#include "engine/base/Types.h"

namespace engine {
class Node;
}  // namespace engine

class CookingStep;
class VoLayer;
class VoSprite;
struct VoTouchEvent;

// The two side boards of the drink's serving, ornaments and then straws: each slides in with its
// list scrolled to the end; an item tapped jumps onto the chosen cup, or one dragged out of the
// list and let go over the cup's drop area lands there; the cup shows only the last one of each
// board, and the item chosen leaves its list until another takes its place.
class CupOrnaments {
 public:
  static constexpr int kItemCount = 6;

  enum class Kind { Ornaments, Straws };

  // Looks up "layer_sidebar_01" (ornaments, its plates showing the equipped plate) and
  // "layer_sidebar_02" (straws), parked beyond the right edge; each missing one logged. An item
  // on the cup shows the step's Next button.
  void setUp(CookingStep* step);
  // The items go onto this cup; its position's "trigger_2" is where a dragged one lands.
  void setCup(VoLayer* chosenCup, VoLayer* cupPosition);

  // The board slides in and then takes touches, with a hint toward the cup.
  void showBoard(Kind kind);
  void moveInSidebarLayer(VoLayer* board, const std::function<void()>& then);
  void moveOutSidebarLayer(VoLayer* board, const std::function<void()>& then);
  bool onOrnaTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onOrnaWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onOrnaTouchEnded(engine::Node* node, VoTouchEvent* event);
  bool onStrawTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onStrawWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onStrawTouchEnded(engine::Node* node, VoTouchEvent* event);
  void hideOrnaSidebar(std::vector<VoSprite*> items, int index);
  void showOrna(int index);
  void showStraw(int index);
  void platParticleOnNode(engine::Node* node);
  void itemJumpTo(engine::Node* node, const engine::Vec2& target, float rotation, float scale, float duration,
                  const std::function<void()>& then);

  // ----- what the step and a test read (null when the document lacks it) -----
  VoLayer* getOrnamentBoard() const { return ornaBoard_; }
  VoLayer* getStrawBoard() const { return strawBoard_; }
  const std::vector<VoSprite*>& getOrnamentItems() const { return ornaItems_; }
  const std::vector<VoSprite*>& getStrawItems() const { return strawItems_; }

 private:
  // One board: its items, the cup's layer they go to, their names.
  struct Board {
    VoLayer* layer = nullptr;
    const std::vector<VoSprite*>* items = nullptr;
    const char* cupLayer = "";
    const char* itemName = "";
  };
  Board boardOf(Kind kind) const;
  Board boardOfItem(engine::Node* item) const;
  void initBoard(VoLayer* board, std::vector<VoSprite*>& items, const char* itemName, bool plates);
  void showBoard(const Board& board);
  void playBoardHint(const Board& board);
  bool onItemTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onItemWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onItemTouchEnded(engine::Node* node, VoTouchEvent* event);
  // A tapped item's copy jumps from the list onto the cup.
  void jumpOntoCup(VoSprite* item, const Board& board);
  void showOnCup(const Board& board, int index);

  CookingStep* step_ = nullptr;
  VoLayer* chosenCup_ = nullptr;
  VoLayer* cupPosition_ = nullptr;
  VoLayer* ornaBoard_ = nullptr;
  std::vector<VoSprite*> ornaItems_;
  VoLayer* strawBoard_ = nullptr;
  std::vector<VoSprite*> strawItems_;
};
