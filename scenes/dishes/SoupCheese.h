#pragma once

#include <functional>

namespace engine {
class Node;
}  // namespace engine

class CookingStep;
class VoLayer;
class VoSkeletonAnimation;
class VoSprite;
struct VoTouchEvent;

// The slice of cheese that tops the soup's bowl: the player carries it over the bowl, where it
// melts on in its own animation; let go elsewhere it flies back with a finger hint. The step owns
// it for as long as its scene lives.
class SoupCheese {
 public:
  // Looks up the cheese's layer, parked above the playable area, and binds the cheese (logged when
  // missing). It drops within the radius of the target onto the bowl; `laid` runs then.
  void setUp(CookingStep* step, VoSprite* bowl, engine::Node* target, float dropRadius, std::function<void()> laid);
  // While open, a drop over the bowl lays the cheese.
  void open() { open_ = true; }
  void close() { open_ = false; }

  VoLayer* getLayer() const { return cheeseLayer_; }
  VoSkeletonAnimation* getCheese() const { return cheese_; }

 private:
  bool onChesseTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onChesseWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onChesseTouchEnded(engine::Node* node, VoTouchEvent* event);
  void playCheeseHint(float delay);

  CookingStep* step_ = nullptr;
  std::function<void()> laid_;
  VoSprite* bowl_ = nullptr;
  engine::Node* target_ = nullptr;
  float dropRadius_ = 0.f;
  VoLayer* cheeseLayer_ = nullptr;
  VoSkeletonAnimation* cheese_ = nullptr;
  bool open_ = false;
  // Marks of the held cheese: dragged since its first move, over the target now.
  bool cheeseDragged_ = false;
  bool cheeseOver_ = false;
};
