#pragma once

#include "shell/SceneFlow.h"

class Model;

// What a restaurant character asks of the scene that owns it. The restaurant scene implements
// it and hands itself to Model::setOwned; a model whose owner does not implement it (or has
// none) asks nothing of anyone, so characters shown outside the restaurant stay quiet.
class ModelOwner {
 public:
  // The waiting guest's seat bubble was tapped: it wants a table.
  virtual void guestMoveToRoom(Model* guest) = 0;
  // The happy guest's bubble was tapped: it may go.
  virtual void guestLeave(Model* guest) = 0;
  // The seated guest's wish bubble was tapped: the order card for its dish.
  virtual void gotoFoodScene(Model* guest) = 0;
  // The chef's face bubble was tapped, or another of the restaurant's entries: the staff scene.
  virtual void gotoOtherScene(RestaurantEntry type) = 0;
  // The guest has eaten the last bite of its dish.
  virtual void guestEatDone(Model* guest) = 0;

 protected:
  ~ModelOwner() = default;
};
