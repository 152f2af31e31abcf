// The guests the save data holds when the restaurant is built again: those waiting in the hall
// and those seated upstairs, each back in the phase it was left in.
#include "document/VoLayerJson.h"
#include "engine/platform/Log.h"
#include "platform/VoUtils.h"
#include "scenes/restaurant/GuestRoad.h"
#include "scenes/restaurant/Model.h"
#include "scenes/restaurant/P051.h"
#include "scenes/restaurant/P051Manager.h"
#include "scenes/restaurant/RestaurantFloors.h"
#include "scenes/restaurant/RestaurantStreet.h"
#include "shell/GameSaveData.h"

void GuestRoad::addWaitGuest(int guestNo, int waitIndex) {
  Model* guest = Model::create(guestNo);
  // Either failure gives up on this guest alone: it is logged, and the caller's loop goes on with
  // the next one.
  if (!guest || !P051::placeAt(guest, waitSpotNode(waitIndex))) {
    engine::log("P051: the waiting guest %d cannot be shown at spot %d", guestNo, waitIndex);
    return;
  }
  guest->setOwned(&scene_);
  guest->setPhase(GuestPhase::Waiting);
  guest->setWaitIndex(waitIndex);
  guest->setToLeft();
  guest->showStandBubble();
  guest->showShadow();
}

void GuestRoad::addEatGuest(int guestNo, int seat) {
  Model* guest = Model::create(guestNo);
  if (!guest || !P051::placeAt(guest, seatNode(seat))) {
    engine::log("P051: the seated guest %d cannot be shown at seat %d", guestNo, seat);
    return;
  }
  guest->setOwned(&scene_);
  guest->setPhase(GuestPhase::Wishing);
  guest->setEatIndex(seat);
  // The seat is recorded only after the guest was created and placed, so a failed rebuild leaves
  // this slot as it was.
  seatGuests_[seat] = guest;
  const int dish = P051Manager::getWantedFood(seat);
  const int finished = P051Manager::getFinishFood(seat);
  guest->setToLeft();
  guest->playAniSeat();
  guest->setWantedFood(dish);
  guest->setFinishFood(finished);
  // The sit bubble draws the wanted and finished dish, so both are set before it. The stored seat
  // gets none here: with 2 stored, guests on seats 0, 1 and 3 show theirs.
  if (seat != GameSaveData::getInstance()->getEatIdxIntoGame()) {
    guest->showSitBubble();
  }
  P051Manager::setWantedFood(dish, seat);
}

void GuestRoad::initGuestByData() {
  GameSaveData* save = GameSaveData::getInstance();
  const GameSaveData::IntList waiting = save->getGuestWait();
  // A list's position is the spot and a negative entry is an empty one: {-1, 4} puts guest 4 on
  // spot 1. The size check lets a shorter list leave the remaining spots empty.
  for (int n = 0; n < P051::kWaitSpots && n < static_cast<int>(waiting.size()); ++n) {
    if (waiting[n] >= 0) addWaitGuest(waiting[n], n);
  }
  const GameSaveData::IntList seated = save->getGuestEat();
  for (int n = 0; n < P051::kSeats && n < static_cast<int>(seated.size()); ++n) {
    if (seated[n] >= 0) addEatGuest(seated[n], n);
  }
  RestaurantStreet& street = scene_.street();
  street.openOnStreet();
  // A stored seat wins over a stored room. Room 0 or below, with no seat stored, leaves the street
  // open, and only then can the ads check below still find it shown.
  if (save->getEatIdxIntoGame() >= 0) {
    street.skipStreet();
    scene_.floors().gotoOneRoomScene(-1);
  } else if (save->getRoomIdxIntoGame() > 0) {
    street.skipStreet();
    scene_.floors().gotoOneRoomScene(save->getRoomIdxIntoGame());
  }
  if (street.streetShown()) {
    VoUtils::hideAds();
  }
}
