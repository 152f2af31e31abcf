#pragma once

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "scenes/restaurant/Chef.h"
#include "scenes/restaurant/DeskPopLayer.h"
#include "scenes/restaurant/GiftLayer.h"
#include "scenes/restaurant/Model.h"
#include "scenes/restaurant/P051.h"
#include "scenes/restaurant/P059.h"
#include "scenes/restaurant/ReadyLayer.h"
#include "scenes/restaurant/SkeletonHelper.h"
#include "scenes/restaurant/UILayer.h"

namespace restaurant_test {

// What a test may know of a running restaurant: what the player sees (the view shown, the nodes
// and where they stand, the pop-ups) and what the scene holds of its guests. It changes nothing;
// the tests drive the scene with the fingers and the scene's own operations.
class RestaurantView {
 public:
  explicit RestaurantView(P051* scene) : scene_(scene) {}

  // ----- the views -----
  int view() const { return scene_->sceneIndex; }
  bool streetShown() const { return scene_->streetShown; }
  VoLayerJson* layout() const { return scene_->sceneJson; }
  // The layout node of that name; null when the document lacks it.
  engine::Node* node(const char* name) const { return scene_->sceneJson->getSubNode(name); }
  float rootY() const { return scene_->sceneJson->getPositionY(); }
  // The root's y while the hall shows.
  float floorBaseY() const { return scene_->floorBaseY; }
  bool rootEnabled() const { return scene_->sceneJson->isEnabled(); }

  // ----- the street -----
  VoSprite* startButton() const { return scene_->startButton; }
  VoSprite* moreButton() const { return scene_->moreButton; }
  VoSkeletonAnimation* title() const { return scene_->titleSkeleton; }
  VoSkeletonAnimation* actor() const { return scene_->actorSkeleton; }
  VoLayer* sceneLayer() const { return scene_->sceneLayer; }
  VoLayer* skyLayer() const { return scene_->skyLayer; }
  VoLayer* farLayer() const { return scene_->farLayer; }
  VoSprite* tree() const { return scene_->tree; }
  // The vehicle standing on the road, or the carrier a guest on foot walks behind.
  VoSkeletonAnimation* vehicle() const { return scene_->vehicle; }

  // ----- the guests -----
  bool guestOnTheWay() const { return scene_->guestOnTheWay; }
  // The guest and the vehicle the last arrival asked for.
  int nextGuest() const { return scene_->nextGuestNo; }
  int nextVehicle() const { return scene_->nextCarIdx; }
  Model* seatGuest(int seat) const { return scene_->seatGuests[seat]; }
  bool handingOver() const { return scene_->isHandingOver(); }
  bool chefNotChosen() const { return scene_->chefNotChosen; }
  ReadyLayer* orderCard() const { return scene_->readyLayer; }

  // ----- the chef and the head-up display -----
  Chef* chef() const { return scene_->chef; }
  P059* chefChoice() const { return scene_->chefChoice; }
  VoSprite* portrait() const { return scene_->portrait; }
  VoSprite* menuBoard() const { return scene_->foodBoard; }
  UILayer* display() const { return scene_->uiLayer; }

  // ----- decorations, gifts and cloths -----
  GiftLayer* giftLayer() const { return scene_->giftLayer; }
  VoSkeletonAnimation* balloon() const { return scene_->balloonProp; }
  DeskPopLayer* clothPicker() const { return scene_->deskPopLayer; }
  VoSprite* cloth(int floor) const { return floor == P051::kSecondFloor ? scene_->f2Cloth : scene_->f3Cloth; }

  // ----- problems and plates -----
  SkeletonHelper* props() const { return scene_->skeletonHelper; }
  VoSkeletonAnimation* lamp(int floor) const { return floor == P051::kSecondFloor ? scene_->lightF2 : scene_->lightF3; }
  VoSprite* puddle(int floor) const { return floor == P051::kSecondFloor ? scene_->f2Water : scene_->f3Water; }
  VoSprite* dirt() const { return scene_->dirt; }
  engine::Node* plate(int seat) const { return scene_->findPlateLayer(seat); }

 private:
  P051* scene_;
};

// The view of the running restaurant.
inline RestaurantView look(P051* scene) { return RestaurantView(scene); }

}  // namespace restaurant_test
