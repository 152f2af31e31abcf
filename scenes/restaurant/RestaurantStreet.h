#pragma once

#include "engine/base/Types.h"
#include "tables/TransportTemplate.h"

class Model;
class P051;
class VoLayer;
class VoSkeletonAnimation;
class VoSprite;
class VoTouchEvent;

namespace engine {
class Node;
}

// The street in front of the restaurant and the vehicles on its road: the title, the actor and
// the start button a visit opens with, the scroll from the street into the hall, and the vehicle
// of an arrival driving in, stopping and driving away. What the start leads to (a guest, the hall)
// the scene decides.
class RestaurantStreet {
 public:
  explicit RestaurantStreet(P051& scene);

  // ----- building -----
  // The channel's more-games button, unless it was used in this process.
  void initMoreButton();
  void initStartButton();
  // The street's layers, the tree and the first vehicle of the layout.
  void initSceneItems();
  void initFirstSceneItems();

  // ----- the street view -----
  // Whether this visit shows the street (false when it starts in a room).
  bool streetShown() const { return streetShown_; }
  // The visit opens on the street; one that starts in a room never shows it or its start button.
  void openOnStreet() { streetShown_ = true; }
  void skipStreet();
  // The title, the actor and the start button come in after the entrance.
  void showFirstSceneItems();
  // Sends the street's title and toolbar away; only while this visit shows the street.
  void FirstSceneAniOut();

  bool onStartButtonTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onStartButtonWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onStartButtonTouchEnded(engine::Node* node, VoTouchEvent* event);
  void onStartButtonClicked();

  // ----- into the hall -----
  // The scroll from the street into the hall; the scene hears its end.
  void scrollIntoHall(float delay, float duration, bool withGuest);
  // The street's layers where they stand while the hall shows, at once.
  void standAtHall();

  // ----- the vehicle of an arrival -----
  // Whether the vehicle table has a row for the vehicle.
  static bool hasTransport(int vehicleNo);
  // Takes the vehicle row of that number for the arrival; false, changing nothing, without one.
  bool takeTransport(int vehicleNo);
  const TransportTemplate& transport() const { return transport_; }
  // The vehicle (or, on foot, its invisible carrier with the guest behind it) sets off.
  void driveVehicleIn(int vehicleNo, Model* guest);
  // "aniStop" once when the vehicle has it, else every animation stops (after the stop sounds
  // with stopSoundsFirst).
  void stopVehicle(bool stopSoundsFirst);
  void playStopSounds();
  // The vehicle drives away.
  void transportOut();

  // ----- what the player sees -----
  VoSprite* startButton() const { return startButton_; }
  VoSprite* moreButton() const { return moreButton_; }
  VoSkeletonAnimation* title() const { return titleSkeleton_; }
  VoSkeletonAnimation* actor() const { return actorSkeleton_; }
  VoLayer* sceneLayer() const { return sceneLayer_; }
  VoLayer* skyLayer() const { return skyLayer_; }
  VoLayer* farLayer() const { return farLayer_; }
  VoSprite* tree() const { return tree_; }
  VoSkeletonAnimation* vehicle() const { return vehicle_; }

 private:
  void onVehicleReachedStop(int vehicleNo);

  P051& scene_;
  VoSprite* moreButton_ = nullptr;
  VoSprite* startButton_ = nullptr;
  // The press on the start button slid off it, so its release starts nothing.
  bool startSlidOff_ = false;
  VoSkeletonAnimation* actorSkeleton_ = nullptr;
  VoSkeletonAnimation* titleSkeleton_ = nullptr;
  VoLayer* sceneLayer_ = nullptr;
  VoLayer* skyLayer_ = nullptr;
  VoLayer* farLayer_ = nullptr;
  VoSprite* tree_ = nullptr;
  VoSkeletonAnimation* vehicle_ = nullptr;
  TransportTemplate transport_;
  bool streetShown_ = false;
};
