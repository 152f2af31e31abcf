#pragma once

#include <optional>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "scenes/restaurant/Chef.h"
#include "scenes/restaurant/DeskPopLayer.h"
#include "scenes/restaurant/GiftLayer.h"
#include "scenes/restaurant/GuestRoad.h"
#include "scenes/restaurant/Model.h"
#include "scenes/restaurant/P051.h"
#include "scenes/restaurant/P059.h"
#include "scenes/restaurant/ReadyLayer.h"
#include "scenes/restaurant/RestaurantDecorations.h"
#include "scenes/restaurant/RestaurantFloors.h"
#include "scenes/restaurant/RestaurantPlates.h"
#include "scenes/restaurant/RestaurantProblems.h"
#include "scenes/restaurant/RestaurantStreet.h"
#include "scenes/restaurant/SkeletonHelper.h"
#include "scenes/restaurant/TableCloths.h"
#include "scenes/restaurant/ToolBarAndDialog.h"
#include "scenes/restaurant/UILayer.h"

namespace restaurant_test {

// What a test may know of a running restaurant: what the player sees (the view shown, the nodes
// and where they stand, the pop-ups) and what the scene holds of its guests, read through the
// small interfaces of the scene's parts. It changes nothing; the tests drive the scene with the
// fingers and the scene's own operations.
class RestaurantView {
 public:
  explicit RestaurantView(const P051* scene) : scene_(scene) {}

  // ----- the views -----
  int view() const { return scene_->floors().view(); }
  bool streetShown() const { return scene_->street().streetShown(); }
  VoLayerJson* layout() const { return scene_->sceneJson; }
  // The layout node of that name; null when the document lacks it.
  engine::Node* node(const char* name) const { return scene_->sceneJson->getSubNode(name); }
  float rootY() const { return scene_->sceneJson->getPositionY(); }
  // The root's y while the hall shows.
  float floorBaseY() const { return scene_->floors().hallY(); }
  bool rootEnabled() const { return scene_->sceneJson->isEnabled(); }

  // ----- the street -----
  VoSprite* startButton() const { return scene_->street().startButton(); }
  VoSprite* moreButton() const { return scene_->street().moreButton(); }
  VoSkeletonAnimation* title() const { return scene_->street().title(); }
  VoSkeletonAnimation* actor() const { return scene_->street().actor(); }
  VoLayer* sceneLayer() const { return scene_->street().sceneLayer(); }
  VoLayer* skyLayer() const { return scene_->street().skyLayer(); }
  VoLayer* farLayer() const { return scene_->street().farLayer(); }
  VoSprite* tree() const { return scene_->street().tree(); }
  // The vehicle standing on the road, or the carrier a guest on foot walks behind.
  VoSkeletonAnimation* vehicle() const { return scene_->street().vehicle(); }

  // ----- the guests -----
  bool guestOnTheWay() const { return scene_->road().guestOnTheWay(); }
  // The guest and the vehicle the last arrival asked for; -1 when the last call brought nobody.
  int nextGuest() const { return scene_->road().askedGuest().value_or(-1); }
  int nextVehicle() const { return scene_->road().askedVehicle(); }
  Model* seatGuest(int seat) const { return scene_->road().seatGuest(seat); }
  bool handingOver() const { return scene_->isHandingOver(); }
  bool chefNotChosen() const { return scene_->chefNotChosen(); }
  ReadyLayer* orderCard() const { return scene_->road().orderCard(); }

  // ----- the chef and the head-up display -----
  Chef* chef() const { return scene_->chef(); }
  P059* chefChoice() const { return scene_->chefChoice(); }
  VoSprite* portrait() const { return scene_->portrait(); }
  VoSprite* menuBoard() const { return scene_->menuBoard(); }
  UILayer* display() const { return scene_->display(); }
  ToolBarAndDialog* toolBar() const { return scene_->toolBar(); }

  // ----- decorations, gifts and cloths -----
  GiftLayer* giftLayer() const { return scene_->decorations().giftLayer(); }
  VoSkeletonAnimation* balloon() const { return scene_->decorations().balloon(); }
  VoSkeletonAnimation* board() const { return scene_->decorations().board(); }
  VoSkeletonAnimation* plant(int floor) const { return scene_->decorations().plant(floor); }
  DeskPopLayer* clothPicker() const { return scene_->cloths().picker(); }
  VoSprite* cloth(int floor) const { return scene_->cloths().cloth(floor); }

  // ----- problems and plates -----
  SkeletonHelper* props() const { return scene_->props(); }
  VoSkeletonAnimation* lamp(int floor) const { return scene_->decorations().lamp(floor); }
  VoSprite* puddle(int floor) const { return scene_->problems().puddle(floor); }
  VoSprite* dirt() const { return scene_->problems().dirt(); }
  engine::Node* plate(int seat) const { return scene_->plates().findPlateLayer(seat); }

 private:
  const P051* scene_;
};

// The view of the running restaurant.
inline RestaurantView look(const P051* scene) { return RestaurantView(scene); }

}  // namespace restaurant_test
