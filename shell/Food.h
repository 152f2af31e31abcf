#pragma once

#include <string>
#include <utility>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {
class ClippingNode;
class Node;
}  // namespace engine
class VoSkeletonAnimation;

// The ten dishes, numbered as the restaurant's dish index plus one.
enum FoodType : int {
  FOOD_SALAD = 1,
  FOOD_STEAK = 2,
  FOOD_COD = 3,
  FOOD_CHICKEN = 4,
  FOOD_DRINK = 5,
  FOOD_PASTRY = 6,
  FOOD_GOOSE_LIVER = 7,
  FOOD_SNAILS = 8,
  FOOD_ONION_SOUP = 9,
  FOOD_TART = 10,
};

// The finished dish on its way from the last cooking step through the result screen to a
// restaurant table, where a guest eats it bite by bite. It keeps itself alive across scene
// switches (one reference of its own) until the restaurant calls releaseFood, and knows what
// differs between the kinds of dish: the size on a table, the result screen's plate, the bites,
// the guest's way of eating and what each bite does to the dish.
class Food : public engine::Ref {
 public:
  // The seat's picture name that means "no picture of the served dish".
  static constexpr const char* kNoPicture = "have";
  // The picture the onion soup is served as.
  static constexpr const char* kOnionSoupPicture = "game/test/p009_cup.png";

  // Keeps the dish node (retained) and its kind; autoreleased with one more reference of its own,
  // so that it outlives the frame without an owner. The node stays where it is in the tree.
  // Null for a null node.
  static Food* create(engine::Node* node, FoodType type);

  FoodType getFoodTag() const { return type_; }
  // The way of eating.
  bool needClipping() const;
  bool needDrink() const { return type_ == FOOD_DRINK; }
  bool needOneByOne() const { return type_ == FOOD_SNAILS; }
  bool needDrop() const { return type_ == FOOD_ONION_SOUP; }
  // The drink comes without its plate, on the result screen and at the table.
  bool hidePlate() const { return needHidePlate(); }
  bool needHidePlate() const { return type_ == FOOD_DRINK; }
  // The result screen's plate scale (x, y); (-100, -100) leaves the plate as it is.
  std::pair<float, float> needSetScalePlate() const;
  // The guest's eating animations: 2 drinking, 3 the soup, 1 the rest.
  int getEatIndex() const;
  // The bites the dish takes.
  int getEatCount() const;

  // The dish node at the marker's scale, for the result screen to place at the marker.
  engine::Node* getP021Food(engine::Node* marker);
  // Scales the dish for a restaurant table and prepares its bites; stores the seat's picture
  // name in the save data (the bitten dishes keep theirs). Returns what the table shows: a
  // clipping node holding the dish for the dishes bitten into, the dish node for the others.
  engine::Node* getP051Food(int seat);
  // Shows bite number `bite` (from 1) on the dish served by getP051Food; the eater (the guest's
  // skeleton, may be null) holds the bitten piece at its mouth for 2 s.
  void eatFood(int bite, VoSkeletonAnimation* eater);
  // The four snails on the plate, and the drink's cup and topping.
  void setOneByOneVisible(bool shown);
  void setDrinkVisible(bool shown);
  // Takes the dish node out of its parent, actions kept; the Food still holds it.
  void removeFoodFromParent();
  // Lets go of the dish node and of the Food's own reference; a Food held by the save data is
  // forgotten there first, so that nothing hands out a freed dish.
  void releaseFood();

  engine::Node* getFoodNode() const { return node_; }

 private:
  Food() = default;
  // The restaurant scale (x, y) and the bites of a kind; (1, 1) and 1 outside 1 to 10.
  static std::pair<float, float> restaurantScale(FoodType type);
  static int eatCount(FoodType type);
  // The clipping node that getP051Food put the dish into, while the dish is still in it.
  engine::ClippingNode* servedClipping() const;
  // Captures the dish node over the rectangle and saves it as the seat's picture; the name of
  // the written file, or kNoPicture when nothing was written.
  std::string savePicture(float x, float y, float width, float height, const std::string& stem, int seat);
  void bitePiece(VoSkeletonAnimation* eater, const std::string& picture);

  engine::RefPtr<engine::Node> node_;
  FoodType type_ = FOOD_SALAD;
  // Not held: the dish node is its child for as long as the link is good.
  engine::ClippingNode* clipping_ = nullptr;
};
