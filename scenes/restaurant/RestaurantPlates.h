#pragma once

#include <string>

class P051;

namespace engine {
class Node;
}

// The plates on the four tables: clean, under a dish being eaten, or dirty with what the guest
// left on it; restored from the save data when the scene is built. A tap on a dirty plate goes
// through the props layer, which reports it to the scene.
class RestaurantPlates {
 public:
  explicit RestaurantPlates(P051& scene);

  // The plate layer of the seat (0 to 3); a missing one is logged and gives null.
  engine::Node* findPlateLayer(int seat) const;
  // Sets the seat's plate to "eating", "dirty" or "clean"; the plate layer, or null.
  engine::Node* updatePlateLayer(int seat, const std::string& state);
  // Hands the plates to the props layer, which makes them tappable and reports a dirty one.
  void initPlates();
  // The plates as the save data left them: dirty where a guest left, and the guests that had
  // eaten back with their hearts.
  void resetPlateByData();

 private:
  P051& scene_;
};
