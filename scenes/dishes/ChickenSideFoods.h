#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "scenes/dishes/ChickenDishRules.h"

namespace engine {
class Node;
}  // namespace engine

class CookingStep;
class VoBase;
class VoLayer;
class VoSprite;
class WokWorld;
struct VoTouchEvent;

// The chicken's three side boards: each slides in in turn, the player carries one food from it
// into the wok, where the food falls apart into pieces in the wok world, and the board goes. The
// three choices make the recipe. The step owns it for as long as its scene lives.
class ChickenSideFoods {
 public:
  // A side food's pick-up move, which must not be doubled or cut.
  static constexpr int kShortMoveTag = 2501;

  struct Hooks {
    // The finger hint from a board to the wok after a delay, pausing between loops.
    std::function<void(engine::Node* from, float delay, float pause)> hint;
    // The third food is in (or its board missing): the recipe is known.
    std::function<void()> chosen;
  };

  // Looks up the three boards and their foods (a food past the recipe's twelve logged and left
  // out), boards disabled until their turn.
  void setUp(CookingStep* step, Hooks hooks);
  // The wok the foods fall into: its world, its glow and the node that carries the pieces.
  void setWok(WokWorld* world, VoSprite* glow, engine::Node* attach);
  // The current board slides in; a board the document lacks is passed over.
  void moveInFoodBoard();

  const std::array<VoLayer*, 3>& getFoodBoards() const { return foodBoards_; }
  const std::vector<VoBase*>& getFoodItems() const { return foodItems_; }
  int getBoardNumber() const { return boardNumber_; }
  const std::vector<VoSprite*>& getWokPieces() const { return wokPieces_; }
  const ChickenDishRules::Chosen& getChosenFoods() const { return chosen_; }
  int getDishType() const { return dishType_; }

 private:
  bool onFoodChipsTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onFoodChipsMoveTo(engine::Node* node, VoTouchEvent* event);
  void onFoodChipsTouchEnded(engine::Node* node, VoTouchEvent* event);
  void putFoodsChipsInPhysicsWorld(VoBase* layer);
  void addPiece(VoSprite* piece, const std::string& file, const std::string& shape);
  void nextBoard();
  bool isNearGlow(VoBase* food) const;

  CookingStep* step_ = nullptr;
  Hooks hooks_;
  WokWorld* world_ = nullptr;
  VoSprite* glow_ = nullptr;
  engine::Node* attachNode_ = nullptr;
  std::array<VoLayer*, 3> foodBoards_{};
  std::vector<VoBase*> foodItems_;
  std::vector<VoSprite*> wokPieces_;
  int boardNumber_ = 0;
  ChickenDishRules::Chosen chosen_{};
  int dishType_ = 0;
};
