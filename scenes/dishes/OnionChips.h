#pragma once

#include <box2d/b2_world_callbacks.h>

#include <memory>

class CookingStep;
class SimpleBox2d;

namespace engine {
class Node;
}

// The onion chips a slice throws: a small world over the layout's chip layer, without gravity,
// where each chip starts one after another in a direction the liver's rules allow, drifts damped
// and upright, and stops when it touches the layer's edge; chips pass each other by.
class OnionChips : public b2ContactListener {
 public:
  static constexpr const char* kShapeFile = "game/box2d/p007_onion.plist";
  static constexpr const char* kShape = "onion_ss";
  static constexpr const char* kImage = "game/p007_liver/food/onion_s.png";
  static constexpr int kPerSlice = 8;

  OnionChips();
  ~OnionChips() override;
  OnionChips(const OnionChips&) = delete;
  OnionChips& operator=(const OnionChips&) = delete;

  // Finds the chip layer in the step's layout (named in the log when it lacks it).
  void setUp(CookingStep& step);
  // The world over the chip layer, once; none without a layer (logged when it cannot be made).
  void open();
  // A slice's chips on the chip layer, each into the world a moment after the one before.
  void throwSlice();
  // Steps the world, when there is one.
  void update(float dt);

  engine::Node* getLayer() const { return layer_; }
  SimpleBox2d* getWorld() const { return world_.get(); }

  void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

 private:
  engine::Node* layer_ = nullptr;
  std::unique_ptr<SimpleBox2d> world_;
};
