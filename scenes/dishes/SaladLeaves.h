#pragma once

#include <array>
#include <functional>

namespace engine {
class Node;
}  // namespace engine

class CookingStep;
class TipArrowSprite;
class VoLayer;
class VoSprite;
struct VoTouchEvent;

// The salad's lettuce: a plate of six leaves of one kind drops in above the bowl, and the player
// lays them one by one, in a shuffled order, onto the places in the bowl that blink while a leaf
// is held. The step owns it for as long as its scene lives.
class SaladLeaves {
 public:
  static constexpr int kLeafCount = 6;

  // Shuffles the leaves, picks their kind and dresses the plate's leaves and the bowl's places with
  // it (logged when missing); the plate waits above its place. `laid` runs once the sixth leaf lies
  // in the bowl.
  void setUp(CookingStep* step, VoLayer* bowl, std::function<void()> laid);
  // The arrow that points to the plate.
  void makeArrow();
  // The plate comes down to its place and its leaves can be taken.
  void bringPlate();
  // The plate goes back up.
  void takePlateAway();

 private:
  bool onLeafTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onLeafWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onLeafTouchEnded(engine::Node* node, VoTouchEvent* event);
  void leafPlaced();
  void playLeafArrowTip(float delay);
  void stopLeafArrowTip();

  CookingStep* step_ = nullptr;
  std::function<void()> laid_;
  VoLayer* bowl_ = nullptr;
  VoLayer* leafPlate_ = nullptr;
  VoSprite* ware_ = nullptr;
  TipArrowSprite* leafArrow_ = nullptr;
  std::array<int, kLeafCount> leafOrder_{0, 1, 2, 3, 4, 5};
  int leafKind_ = 0;
  engine::Node* leafInHand_ = nullptr;
  // How many leaves lie in the bowl; the next one taken is the leaf of that place in leafOrder_.
  int leavesLaid_ = 0;
  engine::Node* slotInHand_ = nullptr;
};
