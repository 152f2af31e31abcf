#pragma once

#include <optional>

#include "shell/SceneFlow.h"

class P051;

// The one hand-over of a visit: the order taken to the kitchen, or the entry into another scene
// (the staff scene, a mini-game, the recipe book). From the cook button, or from the entry, until
// the scene is left nothing else in the restaurant starts, so what was stored for the next scene
// (the order for the kitchen, the view and the problem for a mini-game) is what it gets. The gift
// entry opens the gift pop-up instead and hands nothing over.
class RestaurantHandOver {
 public:
  // What the visit is being left for.
  enum class Kind { Dish, OtherScene };

  explicit RestaurantHandOver(P051& scene);

  // Whether a dish was started or another scene asked for.
  bool active() const { return kind_.has_value(); }
  // Stores what the entry's scene needs and asks for it; a refused switch puts back what was
  // stored, and every entry works again.
  void enter(RestaurantEntry type);
  // The cook button of the order card: the order is stored and the dish's first step asked for.
  void cook(int dish, int seat);

 private:
  // Takes the one hand-over of the visit; false when it was already taken.
  bool start(Kind kind);
  // What the entry stores for its scene: the view it was left from, and the problem the
  // mini-game is about.
  void storeFor(RestaurantEntry type, int view);

  P051& scene_;
  std::optional<Kind> kind_;
};
