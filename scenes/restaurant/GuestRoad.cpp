// A guest's road, in the order the guest walks it.
#include "scenes/restaurant/GuestRoad.h"

#include <string>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/platform/Log.h"
#include "gameplay/GameUtils.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "scenes/restaurant/HeartLevel.h"
#include "scenes/restaurant/Model.h"
#include "scenes/restaurant/P051.h"
#include "scenes/restaurant/P051Manager.h"
#include "scenes/restaurant/ReadyLayer.h"
#include "scenes/restaurant/RestaurantFloors.h"
#include "scenes/restaurant/RestaurantPlates.h"
#include "scenes/restaurant/RestaurantStreet.h"
#include "scenes/restaurant/SkeletonHelper.h"
#include "shell/Common.h"
#include "shell/Food.h"
#include "shell/GameSaveData.h"
#include "shell/ZOrder.h"

namespace {

using engine::Vec2;

constexpr float kWalkToWaitSeconds = 0.3f;
constexpr float kAfterWalkSeconds = 0.1f;
constexpr float kWalkToSeatSeconds = 0.5f;
constexpr float kAfterSitSeconds = 0.1f;
constexpr float kFadeInSeconds = 0.5f;
constexpr float kDriveAwayVolume = 0.5f;
constexpr float kLeaveWithHeartSeconds = 0.5f;
constexpr float kLeaveWithoutHeartSeconds = 0.8f;
constexpr int kGuestAboveFloorsZOrder = ZOrder::kAboveSiblings;

// Null both when the save data holds nothing and when what it holds is not a Food.
Food* heldFood() { return dynamic_cast<Food*>(GameSaveData::getInstance()->getFood()); }

}  // namespace

GuestRoad::GuestRoad(P051& scene) : scene_(scene) {}

// The gate for what the player asks: the phase moves only if guestPhaseAfter allows the touch, and
// callers act only on true. A second tap therefore does nothing: AskForTable takes Waiting to
// ToSeat, and ToSeat does not accept it again. Steps that nobody taps, such as arriving or being
// served, set the phase directly. The guest must not be null.
bool GuestRoad::take(Model* guest, GuestTouch touch) {
  const std::optional<GuestPhase> next = guestPhaseAfter(guest->getPhase(), touch);
  if (!next) return false;
  guest->setPhase(*next);
  return true;
}

Model* GuestRoad::seatGuest(int seat) const { return P051::validSeat(seat) ? seatGuests_[seat] : nullptr; }

// ----- the arrival -----

void GuestRoad::addOneGuest() {
  if (guestOnTheWay()) {
    return;
  }
  const int guest = scene_.chefNotChosen() ? -1 : P051Manager::getOneGuest();
  // Below 0 nobody comes: the hall is full (-2), every guest is busy or no chef was chosen (-1).
  askedGuest_.reset();
  if (guest >= 0) {
    askedGuest_ = guest;
    askedVehicle_ = P051Manager::getCarIdxByGuest(guest);
  }
  // Runs even when nobody comes, so the player is still scrolled into the hall.
  sceneLeftMove();
}

void GuestRoad::sceneLeftMove() {
  float scrollSeconds = P051::kNoGuestScrollSeconds;
  // An asked guest who cannot arrive falls back to the plain scroll; scrollSeconds is filled in
  // only by an arrival that succeeds.
  if (!askedGuest_ || !startArrival(*askedGuest_, askedVehicle_, scrollSeconds)) {
    scene_.street().scrollIntoHall(0.f, P051::kNoGuestScrollSeconds, false);
    return;
  }
  scene_.street().scrollIntoHall(P051::kArrivalScrollDelay, scrollSeconds, true);
}

// Checks the vehicle, the figure and the place to get off before it touches the street or
// arrivingGuest_, so false leaves both as they were and sceneLeftMove can simply scroll.
bool GuestRoad::startArrival(int guestNo, int vehicleNo, float& scrollSeconds) {
  RestaurantStreet& street = scene_.street();
  if (!RestaurantStreet::hasTransport(vehicleNo)) {
    engine::log("P051: no vehicle %d for guest %d; nobody arrives this time", vehicleNo, guestNo);
    return false;
  }
  Model* guest = Model::create(guestNo);
  engine::Node* down = scene_.findNode("down_pos");
  if (!guest || !down || !down->getParent()) {
    engine::log("P051: guest %d cannot arrive (no figure or no place to get off); nobody arrives this time", guestNo);
    return false;
  }
  street.FirstSceneAniOut();
  street.takeTransport(vehicleNo);
  const TransportTemplate& transport = street.transport();
  // On the street the scroll takes the vehicle's scrollTime, on any other view its arriveTime.
  scrollSeconds = scene_.floors().view() != P051::kStreet ? transport.arriveTime : transport.scrollTime;

  guest->setOwned(&scene_);
  guest->setPhase(GuestPhase::Arriving);
  guest->setWaitIndex(P051Manager::getWaitIdx(guestNo));
  guest->setPosition(down->getPosition());
  guest->setScale(down->getScale());
  guest->setOpacity(0);
  down->getParent()->addChild(guest, down->getLocalZOrder());
  guest->setToLeft();
  guest->showShadow();
  arrivingGuest_ = guest;

  street.driveVehicleIn(vehicleNo, guest);
  return true;
}

void GuestRoad::onHallReached(bool fromStreet) {
  transportStop(arrivingGuest_.get(), fromStreet, askedVehicle_ == P051::kOnFoot,
                askedVehicle_ == P051::kFlyingSaucer);
}

// Ends the drive and lets the guest greet. A rider fades in for half a second, then the vehicle
// leaves while the guest says hello; one who walked in greets at once. Either way onGuestGreeted
// carries on. inHall is taken once, at the stop: with the player on another floor the drive-away
// sound is left out, but the guest still comes in.
void GuestRoad::transportStop(Model* guest, bool fromStreet, bool walkedIn, bool isVehicle4) {
  RestaurantStreet& street = scene_.street();
  street.takeTransport(askedVehicle_);
  const std::string& driveSound = street.transport().driveSound;
  if (!driveSound.empty() && Common::sound.isPlaying(driveSound)) {
    Common::sound.stop(driveSound);
  }
  const bool inHall = scene_.floors().view() == P051::kHall;
  // Comes before the null check, so the chef is told of the stop even when no guest arrived.
  scene_.chefGreetsGuest(inHall);
  if (!guest) {
    arrivingGuest_ = nullptr;
    return;
  }
  // The steps below run as the guest's own actions and animation listener, which go with it, so
  // they hold it by a plain pointer: a held one would keep the guest alive through itself.
  if (walkedIn) {
    if (inHall) street.playStopSounds();
    guest->followNode(nullptr);
    guest->playAniHello(inHall, [this, guest] { onGuestGreeted(guest); }, true);
    return;
  }
  // Skipped in one case only: isVehicle4 without fromStreet.
  if (fromStreet || !isVehicle4) {
    street.stopVehicle(inHall);
  }
  guest->runActionDelay(0.f, [this, guest, inHall] {
    guest->runActionFadeIn(kFadeInSeconds);
    guest->runActionDelay(kFadeInSeconds, [this, guest, inHall] {
      RestaurantStreet& street = scene_.street();
      const std::string& sound = street.transport().driveSound;
      if (inHall && !Common::sound.isPlaying(sound)) {
        Common::sound.play(sound, 0.f, 0.f, false, nullptr, kDriveAwayVolume);
      }
      street.transportOut();
      guest->playAniHello(inHall, [this, guest] { onGuestGreeted(guest); }, false);
    });
  });
}

void GuestRoad::onGuestGreeted(Model* guest) {
  // Only one guest arrives at a time: the next may come once this one heads for its spot.
  arrivingGuest_ = nullptr;
  guest->setPhase(GuestPhase::ToWaitSpot);
  guestMoveToWating(guest);
}

// ----- the wait in the hall -----

engine::Node* GuestRoad::waitSpotNode(int waitIndex) const {
  return scene_.findNode(NumberedText::of("wait%02d_pos", waitIndex + 1).c_str());
}

engine::Node* GuestRoad::seatNode(int seat) const {
  // Even seats take place 01 of their floor and odd ones 02, so the name for seat 3 ends in
  // "_02_pos".
  return scene_.findNode(
      NumberedText::of("eat_f%d_%02d_pos", P051::floorOfSeat(seat), seat % 2 == 0 ? 1 : 2).c_str());
}

void GuestRoad::guestMoveToWating(Model* guest) {
  // A guest with no wait index stays where it got off, in ToWaitSpot, a phase that accepts no
  // touch.
  if (!guest || guest->getWaitIndex() < 0) {
    return;
  }
  P051* scene = &scene_;
  // The phase turns to Waiting before the bubble shows, so the first tap on it is accepted. The
  // delay then runs on the scene, not on the guest, and keeps guests coming: one arrival schedules
  // the next until addOneGuest finds nobody or the player looks elsewhere.
  auto atSpot = engine::CallFunc::create([scene, guest] {
    Common::sound.play("Common:005");
    guest->setPhase(GuestPhase::Waiting);
    guest->showShadow();
    guest->showStandBubble();
    // The next guest comes only while the player still watches the hall.
    scene->delayExecute(P051::kNextGuestSeconds, [scene] {
      if (scene->floors().view() == P051::kHall) scene->addOneGuest();
    });
  });
  engine::Node* spot = waitSpotNode(guest->getWaitIndex());
  if (!spot) {
    // Without its spot the guest waits where it got off, still asking for a table.
    guest->runAction(engine::Sequence::create(engine::DelayTime::create(kWalkToWaitSeconds + kAfterWalkSeconds),
                                              atSpot, nullptr));
    return;
  }
  guest->runAction(engine::Sequence::create(
      engine::Spawn::create(engine::MoveTo::create(kWalkToWaitSeconds, spot->getPosition()),
                            engine::ScaleTo::create(kWalkToWaitSeconds, spot->getScale()), nullptr),
      engine::DelayTime::create(kAfterWalkSeconds), atSpot, nullptr));
}

// ----- up to a seat and the wish -----

void GuestRoad::guestMoveToRoom(Model* guest) {
  if (scene_.isHandingOver() || !guest || guest->getPhase() != GuestPhase::Waiting) {
    return;
  }
  // Asked before the touch is taken: when the manager gives no seat, the guest stays in Waiting
  // and can be tapped again.
  const int seat = P051Manager::getEatIdx(guest->getModelNO());
  if (seat < 0) {
    return;
  }
  take(guest, GuestTouch::AskForTable);
  engine::Node* target = seatNode(seat);
  engine::Node* top = scene_.findNode("topExchangeLayer");
  // The seat is filled in now, before the walk, so seatGuests_ already names the guest while it is
  // under way. Its phase stays ToSeat until orderAtSeat, and no touch is accepted in between.
  guest->setEatIndex(seat);
  guest->hideShadow();
  P051Manager::guestWaitToEat(guest->getWaitIndex());
  seatGuests_[seat] = guest;
  if (!target || !target->getParent() || !top) {
    // Without its seat or the layer to cross the floors in, the guest sits down where it is.
    orderAtSeat(guest, seat);
    return;
  }
  GameUtils::layerChange(guest, top, 0.f);
  guest->setLocalZOrder(kGuestAboveFloorsZOrder);
  // The guest is now moved within top, while the seat's position belongs to the seat's own parent,
  // so it goes through world space into top's space before MoveTo can aim at it.
  const Vec2 there = top->convertToNodeSpace(target->getParent()->convertToWorldSpace(target->getPosition()));
  scene_.floors().autoMoveFloor(P051::floorOfSeat(seat), true, kWalkToSeatSeconds);

  engine::RefPtr<engine::Node> seatHeld(target);
  guest->runAction(engine::Sequence::create(
      engine::Spawn::create(engine::EaseSineOut::create(engine::MoveTo::create(kWalkToSeatSeconds, there)),
                            engine::ScaleTo::create(kWalkToSeatSeconds, target->getScale()), nullptr),
      engine::CallFunc::create([guest, seatHeld] {
        // Takes the guest out of the crossing layer into the seat's parent, with the seat's
        // z-order, so that it is drawn among the things of its floor.
        GameUtils::layerChange(guest, seatHeld->getParent(), 0.f);
        guest->setLocalZOrder(seatHeld->getLocalZOrder());
        guest->playAniSeat();
      }),
      engine::DelayTime::create(kAfterSitSeconds),
      engine::CallFunc::create([this, guest, seat] { orderAtSeat(guest, seat); }), nullptr));
}

// The wish is stored twice: on the guest, where gotoFoodScene reads it, and with the manager under
// the seat, where addEatGuest finds it when the guests are rebuilt.
void GuestRoad::orderAtSeat(Model* guest, int seat) {
  const int dish = P051Manager::getWantedFood(seat);
  Common::sound.play("Common:005");
  Common::sound.play("Common:006");
  guest->setPhase(GuestPhase::Wishing);
  guest->setWantedFood(dish);
  guest->showSitBubble();
  P051Manager::setWantedFood(dish, seat);
}

// ----- the order card -----

void GuestRoad::gotoFoodScene(Model* guest) {
  // Only asks whether the order could open and leaves the phase alone; take follows once the card
  // exists, so a failed card leaves the guest in Wishing.
  if (scene_.isHandingOver() || !guest || !guestPhaseAfter(guest->getPhase(), GuestTouch::OpenOrder)) {
    return;
  }
  const int dish = guest->getWantedFood();
  const int seat = guest->getEatIndex();
  if (!readyLayer_) {
    readyLayer_ = ReadyLayer::create(dish, seat);
    if (!readyLayer_) {
      // No card to order on: the guest keeps its wish and can be tapped again.
      guest->showSitBubble();
      return;
    }
    scene_.addChild(readyLayer_, P051::kReadyLayerZOrder);
  } else {
    readyLayer_->updateData(dish, seat);
  }
  take(guest, GuestTouch::OpenOrder);
  engine::RefPtr<Model> held(guest);
  // The card is reused for later guests, so its callbacks are set anew at each opening and hold
  // this guest themselves. Closing after the cook button does nothing here: the guest is then
  // HandedOver, which does not accept CloseOrder.
  readyLayer_->setCloseLayerCallback([held] {
    if (take(held.get(), GuestTouch::CloseOrder)) held->showSitBubble();
  });
  readyLayer_->setPlayGameCallback([this, held, dish, seat] {
    if (take(held.get(), GuestTouch::Cook)) scene_.playStep(dish, seat);
  });
  // SendAway is accepted in Ordering as well as in Wishing, so the guest can leave whether or not
  // hiding the card has run the close callback.
  readyLayer_->setPopSureBtnCallback([this, held] {
    readyLayer_->hideReadyLayer();
    guestLeave(held.get());
  });
  const int floor = scene_.floors().view() == P051::kSecondFloor ? P051::kSecondFloor : P051::kThirdFloor;
  readyLayer_->showReadyLayer(scene_.findNode(NumberedText::of("floor%dbgLayer", floor).c_str()),
                              scene_.findNode(NumberedText::of("floor%dLayer", floor).c_str()));
}

// ----- the return with the dish, the meal and the heart -----

void GuestRoad::addFoodToGuest() {
  GameSaveData* save = GameSaveData::getInstance();
  const int eatSeat = save->getEatIdxIntoGame();
  const int dishCooked = save->getFoodIdxIntoGame();
  for (int n = 0; n < P051::kSeats; ++n) {
    Model* guest = seatGuests_[n];
    // Passes over empty seats, guests already served and seats other than the saved one; with a
    // saved seat of -1 nobody matches. seatGuests_ must have been filled by initGuestByData before
    // this.
    if (!guest || guest->getFinishFood() >= 0 || n != eatSeat) continue;
    if (heldFood()) {
      // The saved dish wins over the wish: 5 cooked for a guest wishing for 3 counts as 5, and a
      // saved -1 gives 3.
      const int dish = dishCooked >= 0 ? dishCooked : guest->getWantedFood();
      guest->setPhase(GuestPhase::Eating);
      guest->addFood(scene_.plates().updatePlateLayer(n, "eating"));
      guest->setFinishFood(dish);
      guest->playAniEat();
      P051Manager::setFinishFood(dish, n);
    } else {
      // Back without the dish (the cooking was left early): the guest still wishes for it.
      guest->showSitBubble();
    }
  }
  // The order is done with, served or not, so no later visit serves it again.
  save->setEatIdxIntoGame(-1);
  save->setFoodIdxIntoGame(-1);
}

void GuestRoad::guestEatDone(Model* guest) { showGuestHasEaten(guest, true); }

void GuestRoad::showGuestHasEaten(Model* guest, bool jump) {
  if (!guest) return;
  // A guest sent away before its last bite stays on its way out.
  if (guest->getPhase() != GuestPhase::Leaving) guest->setPhase(GuestPhase::Eaten);
  addHeart(guest, jump);
  // The bubble is the way out only once hearts can no longer be earned; until then the heart is.
  guest->showHappyBubble(!HeartLevel::canGetHeart());
  scene_.plates().updatePlateLayer(guest->getEatIndex(), "dirty");
}

void GuestRoad::addHeart(Model* guest, bool jump) {
  SkeletonHelper* props = scene_.props();
  if (!guest || !props) return;
  const std::string place = VoUtils::createFileName("heartPos_", guest->getEatIndex() + 1, 2, "");
  VoSkeletonAnimation* heart = props->getHeart(scene_.findNode(place.c_str()), jump);
  if (!heart) {
    engine::log("P051: the guest at seat %d gets no heart", guest->getEatIndex());
    return;
  }
  // A heart that cannot be earned is hidden but still given to the guest, so guestLeave takes its
  // heart branch all the same.
  heart->setVisible(HeartLevel::canGetHeart());
  guest->setHeart(heart);
  // The handler sits on props, not on the single heart, which is why onHeartTapped has to look the
  // guest up by the tapped node.
  props->setHeartClickCallBack([this](engine::Node* tapped) { onHeartTapped(tapped); });
}

// ----- the way out -----

void GuestRoad::onHeartTapped(engine::Node* heart) {
  // The heart names no guest itself: the seated guest carrying it is the one it sends away.
  for (Model* seated : seatGuests_) {
    if (seated && seated->getHeart() == heart) {
      guestLeave(seated);
      return;
    }
  }
}

// seat is also an answer: it turns to -1 when a guest sits there, even if its phase then refuses
// to leave, and stays as it was for an empty or invalid seat.
void GuestRoad::onCheckPlate(int& seat) {
  Model* guest = seatGuest(seat);
  if (!guest) {
    return;
  }
  seat = -1;
  guestLeave(guest);
}

// Heart, plate and card all end here. take lets a guest through once, as Leaving accepts no touch,
// so the seat is not given up twice. The seat is free at once, before the leaving animation has
// played.
void GuestRoad::guestLeave(Model* guest) {
  if (!guest || !take(guest, GuestTouch::SendAway)) {
    return;
  }
  guest->setIsLeaving(true);
  const int seat = guest->getEatIndex();
  if (P051::validSeat(seat)) {
    if (seatGuests_[seat] == guest) seatGuests_[seat] = nullptr;
    P051Manager::guestEatToLeave(seat);
  }
  if (engine::Node* heart = guest->getHeart()) {
    scene_.heartToDisplay(heart);
    guest->playAniLeave(kLeaveWithHeartSeconds);
  } else {
    guest->playAniLevelNoHeart(kLeaveWithoutHeartSeconds);
  }
  if (guest->getWantedFood() >= 0) {
    P051Manager::resetFoodIdxPriority(guest->getWantedFood());
  }
}

// ----- the rebuild: the guests the save data holds, each back in the phase it was left in -----

void GuestRoad::addWaitGuest(int guestNo, int waitIndex) {
  // Goes straight to Waiting at the spot, with no vehicle or greeting. A guest who cannot be
  // placed is logged and passed over.
  Model* guest = Model::create(guestNo);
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
  seatGuests_[seat] = guest;
  const int dish = P051Manager::getWantedFood(seat);
  const int finished = P051Manager::getFinishFood(seat);
  guest->setToLeft();
  guest->playAniSeat();
  guest->setWantedFood(dish);
  guest->setFinishFood(finished);
  // The seat that went cooking gets no wish bubble yet: addFoodToGuest either serves it or shows
  // the bubble again.
  if (seat != GameSaveData::getInstance()->getEatIdxIntoGame()) {
    guest->showSitBubble();
  }
  P051Manager::setWantedFood(dish, seat);
}

void GuestRoad::initGuestByData() {
  GameSaveData* save = GameSaveData::getInstance();
  const GameSaveData::IntList waiting = save->getGuestWait();
  // The position in the list is the spot and the value the guest, below 0 for nobody: 4, -1, 7
  // puts guest 4 at spot 0 and guest 7 at spot 2. The size check allows for a shorter saved list.
  for (int n = 0; n < P051::kWaitSpots && n < static_cast<int>(waiting.size()); ++n) {
    if (waiting[n] >= 0) addWaitGuest(waiting[n], n);
  }
  const GameSaveData::IntList seated = save->getGuestEat();
  for (int n = 0; n < P051::kSeats && n < static_cast<int>(seated.size()); ++n) {
    if (seated[n] >= 0) addEatGuest(seated[n], n);
  }
  RestaurantStreet& street = scene_.street();
  street.openOnStreet();
  // Has to run before addFoodToGuest, which resets this seat to -1. A saved seat means a return
  // from cooking and skips the street; failing that, a saved room above 0 does, and otherwise the
  // visit opens on the street.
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
