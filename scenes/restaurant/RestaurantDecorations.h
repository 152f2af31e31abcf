#pragma once

#include <string>

class GiftLayer;
class P051;
class VoSkeletonAnimation;

namespace engine {
class Node;
}

// What the restaurant's level gifts put in it: the decorations that earlier gifts placed (a
// picture, or a prop that moves: the board, the balloon, a plant or a lamp on each dining floor),
// the level gift pop-up with the flight of a new gift to its place, and the decoration another
// scene placed bursting in.
class RestaurantDecorations {
 public:
  explicit RestaurantDecorations(P051& scene);

  // Every decoration spot as the gifts so far left it.
  void initSceneDynamicItems();
  // Builds the prop of that kind at the node from "game/skeleton/" + picture, in place of the one
  // held for the kind; other kinds do nothing.
  void addDynamicAnimations(engine::Node* node, const std::string& picture, const std::string& kind);
  // Gives the spot the picture of a decoration: a prop of its kind, or for kind "0" the sprite
  // shown with "game/p051_scene/<picture>.png".
  void decorateSpot(engine::Node* node, const std::string& picture, const std::string& kind);
  // The decoration another scene placed, with its burst.
  void addNewDecoItem();

  // The level gift pop-up, made at its first opening and reused for the visit; cupFirst shows the
  // cup before the gifts.
  void openGiftLayer(bool cupFirst);
  void popGiftLayerByLevelUp();

  // ----- what the player sees -----
  // The lamp and the plant prop of floor 2 or 3, the balloon and the board; null while none was
  // built.
  VoSkeletonAnimation* lamp(int floor) const;
  VoSkeletonAnimation* balloon() const { return balloonProp_; }
  VoSkeletonAnimation* board() const { return boardProp_; }
  VoSkeletonAnimation* plant(int floor) const;
  GiftLayer* giftLayer() const { return giftLayer_; }

 private:
  // The gift handed over: its row's spot remembers the level that decorated it.
  void onGiftFly(engine::Node* icon);
  void onGiftChosen(engine::Node* icon);

  P051& scene_;
  GiftLayer* giftLayer_ = nullptr;
  // The decoration props, one per kind; each is rebuilt in place when a gift changes it.
  VoSkeletonAnimation* boardProp_ = nullptr;
  VoSkeletonAnimation* balloonProp_ = nullptr;
  VoSkeletonAnimation* plantF2_ = nullptr;
  VoSkeletonAnimation* plantF3_ = nullptr;
  VoSkeletonAnimation* lightF2_ = nullptr;
  VoSkeletonAnimation* lightF3_ = nullptr;
};
