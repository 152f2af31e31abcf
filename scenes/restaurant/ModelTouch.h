#pragma once

#include <functional>

#include "engine/base/Types.h"
#include "shell/SceneFlow.h"

class Model;
class VoBase;
class VoTouchEvent;

namespace engine {
class Node;
}

// Taps on a character's figure: a touch that drifts is let go to the floors beneath, a tap goes
// to the bubble while the model shows one, and, for the chefs, to the chef's tap callback.
class ModelTouch {
 public:
  explicit ModelTouch(Model& model) : model_(model) {}
  ModelTouch(const ModelTouch&) = delete;
  ModelTouch& operator=(const ModelTouch&) = delete;

  // Wires the figure's touches to this part.
  void bind(VoBase* figure);
  // Called with the staff entry after a tap on the figure; the figure is disabled first.
  void setChefClickCallBack(const std::function<void(RestaurantEntry)>& callback) { chefClickCallBack_ = callback; }

 private:
  bool onTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onTouchEnded(engine::Node* node, VoTouchEvent* event);

  Model& model_;
  bool touchMoved_ = false;
  engine::Vec2 touchStart_;
  std::function<void(RestaurantEntry)> chefClickCallBack_;
};
