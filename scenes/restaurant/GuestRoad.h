#pragma once

#include <array>
#include <optional>

#include "engine/base/RefPtr.h"
#include "scenes/restaurant/GuestPhase.h"

class Model;
class P051;
class ReadyLayer;

namespace engine {
class Node;
}

// The guests' road through the restaurant, one guest at a time: the arrival by vehicle or on
// foot, the hello, the wait spot in the hall, the walk to a seat upstairs, the wish and the order
// card, the dish served on the return, the meal and its heart, and the way out; and the guests
// rebuilt from the save data when the scene is built again. Each guest carries its GuestPhase,
// which decides what a tap on it may do. What the road needs of the rest of the restaurant (the
// street's vehicle, the floors, the plates, the hand-over to the kitchen) it asks of the scene.
class GuestRoad {
 public:
  explicit GuestRoad(P051& scene);

  // ----- the arrival -----
  // Asks for the next guest and starts its arrival; nothing while one is on the way.
  void addOneGuest();
  // The arrival; without a guest, only the scroll into the hall.
  void sceneLeftMove();
  // The vehicle has stopped and the scroll has ended: the guest gets off and greets.
  void transportStop(Model* guest, bool fromStreet, bool walkedIn, bool isVehicle4);
  // The scroll into the hall ended; the arrival it belonged to goes on.
  void onHallReached(bool fromStreet);
  // The guest walks to its wait spot (none without one).
  void guestMoveToWating(Model* guest);

  // ----- what the guests ask -----
  void guestMoveToRoom(Model* guest);
  void gotoFoodScene(Model* guest);
  void guestEatDone(Model* guest);
  void guestLeave(Model* guest);
  // A tap on a dirty plate, as the props layer reports it: the seat's guest, when one still sits
  // there, is sent away and the seat becomes -1 (the plate stays dirty); other seats change nothing.
  void onCheckPlate(int& seat);
  // The guest of the heart that was tapped leaves.
  void onHeartTapped(engine::Node* heart);

  // ----- the return -----
  // Serves the dish cooked elsewhere to the guest on the stored seat, at the entrance.
  void addFoodToGuest();
  // What a guest that has eaten shows: its heart (jumping in with jump), its happy bubble and its
  // dirty plate.
  void showGuestHasEaten(Model* guest, bool jump);
  // The heart of a guest who has eaten, at its seat's heart place.
  void addHeart(Model* guest, bool jump);

  // ----- the rebuild -----
  void initGuestByData();
  void addWaitGuest(int guestNo, int waitIndex);
  void addEatGuest(int guestNo, int seat);

  // ----- what the player sees -----
  bool guestOnTheWay() const { return arrivingGuest_ != nullptr; }
  // The guest the last call asked for and its vehicle; nothing before one, or when nobody came.
  std::optional<int> askedGuest() const { return askedGuest_; }
  int askedVehicle() const { return askedVehicle_; }
  Model* seatGuest(int seat) const;
  ReadyLayer* orderCard() const { return readyLayer_; }

 private:
  // Moves the guest on when its phase takes the touch; false, changing nothing, when it does not.
  static bool take(Model* guest, GuestTouch touch);
  bool startArrival(int guestNo, int vehicleNo, float& scrollSeconds);
  void onGuestGreeted(Model* guest);
  void orderAtSeat(Model* guest, int seat);
  // The node of a wait spot or a seat; null, logged, when the layout lacks it.
  engine::Node* waitSpotNode(int waitIndex) const;
  engine::Node* seatNode(int seat) const;

  P051& scene_;
  std::array<Model*, 4> seatGuests_{};
  ReadyLayer* readyLayer_ = nullptr;
  std::optional<int> askedGuest_;
  int askedVehicle_ = -1;
  // The guest of the arrival under way; held until it has reached the hall.
  engine::RefPtr<Model> arrivingGuest_;
};
