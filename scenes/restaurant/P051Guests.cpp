// The guests' road through the restaurant: the arrival by vehicle or on foot, the wait in the
// hall, the walk to a table, the order card, the hand-over to the kitchen, the served dish and
// the way out; and the guests rebuilt from the save data when the scene is built again.
#include <string>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/platform/Log.h"
#include "engine/skeleton/AnimationState.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/GameUtils.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "scenes/restaurant/Model.h"
#include "scenes/restaurant/P051.h"
#include "scenes/restaurant/P051Manager.h"
#include "scenes/restaurant/ReadyLayer.h"
#include "scenes/restaurant/SeatRecord.h"
#include "shell/Common.h"
#include "shell/Food.h"
#include "shell/GameSaveData.h"
#include "shell/Loading.h"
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
// Kept apart from track 0, where "aniRun" and "aniStop" play, so the completion listener in
// transportOut can tell the start animation by its track.
constexpr int kVehicleStartTrack = 1;

bool hasAnimation(VoSkeletonAnimation* skeleton, const char* name) {
  return skeleton && skeleton->getAnimation(name) != nullptr;
}

// Null both when no food is held and when the held object is not a Food.
Food* heldFood() { return dynamic_cast<Food*>(GameSaveData::getInstance()->getFood()); }

}  // namespace

// ----- the arrival -----

void P051::addOneGuest() {
  // One arrival at a time: the flag is set in startArrival and cleared in onGuestGreeted, or in
  // transportStop when there is no guest.
  if (guestOnTheWay) {
    return;
  }
  // -1 means nobody comes. sceneLeftMove still runs then, because the view has to scroll into the
  // hall with or without a guest.
  nextGuestNo = chefNotChosen ? -1 : P051Manager::getOneGuest();
  if (nextGuestNo >= 0) {
    nextCarIdx = P051Manager::getCarIdxByGuest(nextGuestNo);
  }
  sceneLeftMove();
}

void P051::sceneLeftMove() {
  float scrollSeconds = kNoGuestScrollSeconds;
  // A failed arrival is treated like having no guest: the scroll starts without the arrival delay
  // and lasts kNoGuestScrollSeconds.
  if (nextGuestNo < 0 || !startArrival(nextGuestNo, nextCarIdx, scrollSeconds)) {
    scrollIntoHall(0.f, kNoGuestScrollSeconds, false);
    return;
  }
  scrollIntoHall(kArrivalScrollDelay, scrollSeconds, true);
}

// Checks the table row, the figure and the stop before it changes any state. On false
// guestOnTheWay is still clear, so a later call can try again, and scrollSeconds keeps the
// caller's value.
bool P051::startArrival(int guestNo, int vehicleNo, float& scrollSeconds) {
  const TransportTemplate* row =
      ConfigDataTemplate<TransportTemplate>::Find(NumberedText::of("trans%02d", vehicleNo));
  if (!row) {
    engine::log("P051: no vehicle %d for guest %d; nobody arrives this time", vehicleNo, guestNo);
    return false;
  }
  Model* guest = Model::create(guestNo);
  engine::Node* down = findNode("down_pos");
  if (!guest || !down || !down->getParent()) {
    engine::log("P051: guest %d cannot arrive (no figure or no place to get off); nobody arrives this time", guestNo);
    return false;
  }
  FirstSceneAniOut();
  guestOnTheWay = true;
  transport = *row;
  // From the street the scroll has its own time; when the hall or a floor is already shown, it
  // takes as long as the vehicle's arrival.
  scrollSeconds = sceneIndex != kStreet ? transport.arriveTime : transport.scrollTime;

  guest->setOwned(this);
  guest->setWaitIndex(P051Manager::getWaitIdx(guestNo));
  guest->setPosition(down->getPosition());
  guest->setScale(down->getScale());
  // The guest is invisible while it rides; transportStop fades it in, and a guest on foot is made
  // visible in driveVehicleIn.
  guest->setOpacity(0);
  // Sharing the stop's parent makes the position and scale copied above valid for the guest.
  down->getParent()->addChild(guest, down->getLocalZOrder());
  guest->setToLeft();
  guest->showShadow();
  // Must be set before driveVehicleIn, which takes the guest from here.
  arrivingGuest_ = guest;

  driveVehicleIn(vehicleNo);
  return true;
}

void P051::driveVehicleIn(int vehicleNo) {
  Model* guest = arrivingGuest_.get();
  const Vec2 start = getNodePosition(transport.startPos);
  // The way as an offset for MoveBy: from a start at (1000, 200) to a stop at (400, 200) it is
  // (-600, 0), added to the start position set below.
  const Vec2 road = getNodePosition(transport.stopPos) - start;
  if (vehicleNo == kOnFoot) {
    // The guest walks in behind an invisible carrier that the road moves.
    if (!vehicle) {
      engine::log("P051: no vehicle node to walk in behind; the guest stands at the stop");
      guest->setOpacity(255);
      return;
    }
    // The carrier may be the last arrival's vehicle, still driving away.
    vehicle->stopAllActions();
    vehicle->setVisible(false);
    vehicle->setPosition(start);
    vehicle->setScale(guest->getScale());
    // The guest is tied to the carrier after the carrier has been put at the start, and
    // transportStop unties it.
    guest->followNode(vehicle, Vec2::ZERO, true, true);
    GameUtils::playSound(transport.driveSound.c_str());
    guest->setOpacity(255);
    guest->playAniRun(true);
    vehicle->runAction(engine::EaseSineOut::create(engine::MoveBy::create(transport.arriveTime, road)));
    return;
  }

  const std::string file = kVehicleFolder + transport.skeleton;
  VoSkeletonAnimation* car = VoSkeletonAnimation::createWithFile(file, 1.f);
  if (!car) {
    engine::log("P051: the vehicle \"%s\" cannot be built; the guest arrives without it", file.c_str());
    return;
  }
  // The new vehicle takes over the parent and depth of the old one, which is removed only after
  // both were read. Without an old vehicle it goes into the scene layer.
  if (vehicle && vehicle->getParent()) {
    vehicle->getParent()->addChild(car, vehicle->getLocalZOrder());
    vehicle->removeFromParent();
  } else if (sceneLayer) {
    sceneLayer->addChild(car);
  }
  vehicle = car;
  vehicle->saveCurrentScale();
  vehicle->setVisible(true);
  vehicle->setPosition(start);
  GameUtils::playSound(transport.driveSound.c_str());
  vehicle->playAnimation("aniRun", true, 0);
  vehicle->runAction(engine::Sequence::create(
      engine::EaseSineOut::create(engine::MoveBy::create(transport.arriveTime, road)),
      engine::CallFunc::create([this, vehicleNo] { onVehicleReachedStop(vehicleNo); }), nullptr));
}

// Does nothing while the street is shown; for that case transportStop halts the vehicle itself
// when it is called with fromStreet.
void P051::onVehicleReachedStop(int vehicleNo) {
  if (sceneIndex == kStreet) {
    return;
  }
  if (vehicleNo == kFlyingSaucer && sceneIndex == kHall) {
    playStopSounds();
  }
  stopVehicle(false);
}

// A vehicle with an "aniStop" animation plays it once and the method ends there; stopSoundsFirst
// matters only for vehicles without one.
void P051::stopVehicle(bool stopSoundsFirst) {
  if (!vehicle) {
    return;
  }
  if (hasAnimation(vehicle, "aniStop")) {
    vehicle->playAnimation("aniStop", false, 0);
    return;
  }
  if (stopSoundsFirst) playStopSounds();
  vehicle->stopAllAnimation();
}

void P051::playStopSounds() {
  for (const std::string* key : {&transport.stopSound, &transport.stopSound2}) {
    // A vehicle may have two, one or no stop sounds; empty names are skipped.
    if (!key->empty()) Common::sound.play(*key);
  }
}

// ----- getting off -----

void P051::transportStop(Model* guest, bool fromStreet, bool walkedIn, bool isVehicle4) {
  // Reads the row again for the current vehicle; if it is not found, the data stored by
  // startArrival stays in use.
  if (const TransportTemplate* row =
          ConfigDataTemplate<TransportTemplate>::Find(NumberedText::of("trans%02d", nextCarIdx))) {
    transport = *row;
  }
  if (!transport.driveSound.empty() && Common::sound.isPlaying(transport.driveSound)) {
    Common::sound.stop(transport.driveSound);
  }
  // Taken once and copied into the later steps, so a change of view during the fade does not alter
  // how this arrival goes on.
  const bool inHall = sceneIndex == kHall;
  chefGreetsGuest(inHall);
  if (!guest) {
    // With nobody to greet, onGuestGreeted would never clear the flag, and no further guest could
    // come.
    guestOnTheWay = false;
    return;
  }
  // The steps below run as the guest's own actions and animation listener, which go with it, so
  // they hold it by a plain pointer: a held one would keep the guest alive through itself.
  if (walkedIn) {
    if (inHall) playStopSounds();
    // Unties the guest from the carrier before it greets, so later movement of the carrier no
    // longer drags it along.
    guest->followNode(nullptr);
    guest->playAniHello(inHall, [this, guest] { onGuestGreeted(guest); }, true);
    return;
  }
  if (fromStreet || !isVehicle4) {
    stopVehicle(inHall);
  }
  // The guest fades in for 0.5 seconds; then the vehicle leaves and the greeting starts, and its
  // end leads through onGuestGreeted to the walk to the waiting spot.
  guest->runActionDelay(0.f, [this, guest, inHall] {
    guest->runActionFadeIn(kFadeInSeconds);
    guest->runActionDelay(kFadeInSeconds, [this, guest, inHall] {
      if (inHall && !Common::sound.isPlaying(transport.driveSound)) {
        Common::sound.play(transport.driveSound, 0.f, 0.f, false, nullptr, kDriveAwayVolume);
      }
      transportOut();
      guest->playAniHello(inHall, [this, guest] { onGuestGreeted(guest); }, false);
    });
  });
}

void P051::transportOut() {
  if (!vehicle) {
    return;
  }
  vehicle->stopAllAnimation();
  // The vehicle, the way and the time are copied because the drive may begin only after "aniStart"
  // ends, when the next arrival may already have overwritten transport.
  VoSkeletonAnimation* car = vehicle;
  const Vec2 road = getNodePosition(transport.goPos) - getNodePosition(transport.stopPos);
  const float seconds = transport.leaveTime;
  auto driveAway = [car, road, seconds] {
    car->playAnimation("aniRun", true, 0);
    car->runAction(engine::MoveBy::create(seconds, road));
  };
  // Without a start animation, or if it cannot be played, the vehicle drives off at once.
  if (!hasAnimation(car, "aniStart")) {
    driveAway();
    return;
  }
  engine::skel::TrackEntry* start = car->playAnimation("aniStart", false, kVehicleStartTrack);
  if (!start) {
    driveAway();
    return;
  }
  car->setTrackCompleteListener(start, [driveAway](int track, int) {
    // Completions on other tracks are ignored, so they cannot start the drive a second time.
    if (track == kVehicleStartTrack) driveAway();
  });
}

void P051::onGuestGreeted(Model* guest) {
  // Only one guest arrives at a time: the next may come once this one heads for its spot.
  guestOnTheWay = false;
  arrivingGuest_ = nullptr;
  guestMoveToWating(guest);
}

// ----- waiting -----

engine::Node* P051::waitSpotNode(int waitIndex) const {
  // Indexes count from 0 and node names from 1: index 0 is "wait01_pos".
  return findNode(NumberedText::of("wait%02d_pos", waitIndex + 1).c_str());
}

engine::Node* P051::seatNode(int seat) const {
  // Each floor's names tell only even from odd seats: seat 4 ends in "01_pos" and seat 5 in
  // "02_pos", with the floor number taken from floorOfSeat.
  return findNode(NumberedText::of("eat_f%d_%02d_pos", floorOfSeat(seat), seat % 2 == 0 ? 1 : 2).c_str());
}

void P051::guestMoveToWating(Model* guest) {
  if (!guest || guest->getWaitIndex() < 0) {
    return;
  }
  // Both branches below end in this step, so a guest without a spot node still shows its bubble
  // and still leads to the next guest.
  auto atSpot = engine::CallFunc::create([this, guest] {
    Common::sound.play("Common:005");
    guest->showShadow();
    guest->showStandBubble();
    // The next guest comes only while the player still watches the hall.
    delayExecute(kNextGuestSeconds, [this] {
      // This closes the circle of arrivals: a guest at its spot calls the next one, until the
      // player leaves the hall.
      if (sceneIndex == kHall) addOneGuest();
    });
  });
  engine::Node* spot = waitSpotNode(guest->getWaitIndex());
  if (!spot) {
    // Without its spot the guest waits where it got off, still asking for a table.
    guest->runAction(engine::Sequence::create(engine::DelayTime::create(kWalkToWaitSeconds + kAfterWalkSeconds),
                                              atSpot, nullptr));
    return;
  }
  // Moving and scaling run together for 0.3 seconds, then 0.1 seconds pass before the bubble; the
  // branch without a spot waits the same 0.4 seconds.
  guest->runAction(engine::Sequence::create(
      engine::Spawn::create(engine::MoveTo::create(kWalkToWaitSeconds, spot->getPosition()),
                            engine::ScaleTo::create(kWalkToWaitSeconds, spot->getScale()), nullptr),
      engine::DelayTime::create(kAfterWalkSeconds), atSpot, nullptr));
}

// ----- seating and ordering -----

void P051::guestMoveToRoom(Model* guest) {
  if (handingOver || !guest) {
    return;
  }
  const int seat = P051Manager::getEatIdx(guest->getModelNO());
  // No seat was given: the guest keeps its waiting spot and nothing has been changed yet.
  if (seat < 0) {
    return;
  }
  engine::Node* target = seatNode(seat);
  engine::Node* top = findNode("topExchangeLayer");
  guest->setEatIndex(seat);
  guest->hideShadow();
  // The change from waiting to eating is recorded before the walk begins, so the seat is already
  // taken while the guest is on its way.
  P051Manager::guestWaitToEat(guest->getWaitIndex());
  seatGuests[seat] = guest;
  if (!target || !target->getParent() || !top) {
    // Without its seat or the layer to cross the floors in, the guest sits down where it is.
    orderAtSeat(guest, seat);
    return;
  }
  // The walk crosses from the hall to another floor, so the guest moves to a layer above both and
  // joins the seat's own parent at the end.
  GameUtils::layerChange(guest, top, 0.f);
  guest->setLocalZOrder(kGuestAboveFloorsZOrder);
  // The seat's position belongs to its parent. It is turned into world and then into top-layer
  // coordinates, because MoveTo works in the space of the guest's present parent.
  const Vec2 there = top->convertToNodeSpace(target->getParent()->convertToWorldSpace(target->getPosition()));
  autoMoveFloor(floorOfSeat(seat), true, kWalkToSeatSeconds);

  // The held reference keeps the seat node alive until the walk's last steps have used it.
  engine::RefPtr<engine::Node> seatHeld(target);
  guest->runAction(engine::Sequence::create(
      engine::Spawn::create(engine::EaseSineOut::create(engine::MoveTo::create(kWalkToSeatSeconds, there)),
                            engine::ScaleTo::create(kWalkToSeatSeconds, target->getScale()), nullptr),
      engine::CallFunc::create([guest, seatHeld] {
        // Back under the seat's parent and at its depth, the guest is drawn in order with the
        // furniture and moves with the floor.
        GameUtils::layerChange(guest, seatHeld->getParent(), 0.f);
        guest->setLocalZOrder(seatHeld->getLocalZOrder());
        guest->playAniSeat();
      }),
      engine::DelayTime::create(kAfterSitSeconds),
      engine::CallFunc::create([this, guest, seat] { orderAtSeat(guest, seat); }), nullptr));
}

// The wish is stored on the guest, where gotoFoodScene reads it, and with P051Manager under the
// seat, where addEatGuest asks for it when the scene is rebuilt.
void P051::orderAtSeat(Model* guest, int seat) {
  const int dish = P051Manager::getWantedFood(seat);
  Common::sound.play("Common:005");
  Common::sound.play("Common:006");
  guest->setWantedFood(dish);
  guest->showSitBubble();
  P051Manager::setWantedFood(dish, seat);
}

// ----- the order card and the hand-over -----

void P051::gotoFoodScene(Model* guest) {
  if (handingOver || !guest) {
    return;
  }
  const int dish = guest->getWantedFood();
  const int seat = guest->getEatIndex();
  // One card serves all guests: it is built at the first order and only gets new data afterwards.
  // The callbacks are set anew each time because they carry the guest, dish and seat of this
  // order.
  if (!readyLayer) {
    readyLayer = ReadyLayer::create(dish, seat);
    if (!readyLayer) {
      // No card to order on: the guest keeps its wish and can be tapped again.
      guest->showSitBubble();
      return;
    }
    addChild(readyLayer, kReadyLayerZOrder);
  } else {
    readyLayer->updateData(dish, seat);
  }
  // The callbacks own a reference, so the guest stays alive as long as the card can still call
  // them.
  engine::RefPtr<Model> held(guest);
  readyLayer->setCloseLayerCallback([held] { held->showSitBubble(); });
  readyLayer->setPlayGameCallback([this, held, dish, seat] { playStep(held.get(), dish, seat); });
  readyLayer->setPopSureBtnCallback([this, held] {
    readyLayer->hideReadyLayer();
    guestLeave(held.get());
  });
  // Any view other than the second floor uses the third floor's layers.
  const int floor = sceneIndex == kSecondFloor ? kSecondFloor : kThirdFloor;
  readyLayer->showReadyLayer(findNode(NumberedText::of("floor%dbgLayer", floor).c_str()),
                             findNode(NumberedText::of("floor%dLayer", floor).c_str()));
}

void P051::playStep(Model*, int dish, int seat) {
  // Only the first call gets past this; a second tap during the delay must not store another
  // order.
  if (!startHandOver()) {
    return;
  }
  Common::sound.play("Common:button");
  GameSaveData* save = GameSaveData::getInstance();
  // Seat and dish are what the next visit uses: initGuestByData picks the floor by the seat, and
  // addFoodToGuest serves the dish there.
  save->setEatIdxIntoGame(seat);
  save->setFoodIdxIntoGame(dish);
  // The plate is cleared for the new dish, whose remains it will show.
  SeatRecord record = SeatRecord::read(seat);
  record.ateFood.clear();
  record.ateDish = dish;
  record.write(seat);
  // addFoodToGuest takes a held food as the sign that the dish was cooked. A food left from an
  // earlier order would be served even if this one were broken off.
  if (Food* food = heldFood()) {
    food->releaseFood();
    save->setFood(nullptr);
  }
  save->setPokedexPageIdx(-1);
  save->setScore(0);
  // An action of the scene: the switch is asked only while the scene still runs.
  delayExecute(kHandOverSeconds, [dish] {
    Loading::gotoScene(static_cast<GameNumber>(P051Manager::getGameNumberByFoodIdx(dish)), nullptr);
  });
}

void P051::onPopupMenuClick(engine::Node* node, VoTouchEvent* event) {
  if (handingOver) {
    return;
  }
  // Outside a hand-over the base class handles the menu as usual.
  PBase::onPopupMenuClick(node, event);
}

// ----- serving and leaving -----

void P051::addFoodToGuest() {
  GameSaveData* save = GameSaveData::getInstance();
  const int eatSeat = save->getEatIdxIntoGame();
  const int dishCooked = save->getFoodIdxIntoGame();
  for (int n = 0; n < kSeats; ++n) {
    Model* guest = seatGuests[n];
    // Only the guest at the stored seat that has no finished dish is served. With a stored seat of
    // -1 no seat matches and the loop changes nothing.
    if (!guest || guest->getFinishFood() >= 0 || n != eatSeat) continue;
    if (heldFood()) {
      // With a stored dish of 5 the guest gets 5; if none is stored, its own wish counts.
      const int dish = dishCooked >= 0 ? dishCooked : guest->getWantedFood();
      guest->addFood(updatePlateLayer(n, "eating"));
      guest->setFinishFood(dish);
      guest->playAniEat();
      // Recorded under the seat as well, so addEatGuest can restore the finished dish after a
      // rebuild.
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

void P051::guestLeave(Model* guest) {
  if (!guest || guest->getIsLeaving()) {
    return;
  }
  // Marked before anything else, so a second call for the same guest cannot free the seat or hand
  // over the heart again.
  guest->setIsLeaving(true);
  const int seat = guest->getEatIndex();
  // A guest that never got a seat skips this part and still leaves.
  if (validSeat(seat)) {
    // The slot is emptied only if it still holds this guest; another guest entered there stays.
    if (seatGuests[seat] == guest) seatGuests[seat] = nullptr;
    P051Manager::guestEatToLeave(seat);
  }
  if (engine::Node* heart = guest->getHeart()) {
    // The heart goes to the display before the leaving animation starts; a guest without one takes
    // the other animation, 0.8 instead of 0.5 seconds.
    heartToDisplay(heart);
    guest->playAniLeave(kLeaveWithHeartSeconds);
  } else {
    guest->playAniLevelNoHeart(kLeaveWithoutHeartSeconds);
  }
  if (guest->getWantedFood() >= 0) {
    P051Manager::resetFoodIdxPriority(guest->getWantedFood());
  }
}

// The seat is passed in and out: it becomes -1 when its guest is sent away, and stays unchanged
// when it is invalid or empty.
void P051::onCheckPlate(int& seat) {
  if (!validSeat(seat) || !seatGuests[seat]) {
    return;
  }
  // Fetched before seat is overwritten, since -1 no longer leads to the guest.
  Model* guest = seatGuests[seat];
  seat = -1;
  guestLeave(guest);
}

// ----- the rebuild -----

bool P051::placeAt(Model* model, engine::Node* node) {
  if (!model || !node || !node->getParent()) {
    return false;
  }
  model->setPosition(node->getPosition());
  model->setScale(node->getScale());
  node->getParent()->addChild(model, node->getLocalZOrder());
  return true;
}

// Puts a saved guest straight at its spot, without vehicle, greeting or walk, and does not call a
// further guest.
void P051::addWaitGuest(int guestNo, int waitIndex) {
  Model* guest = Model::create(guestNo);
  if (!guest || !placeAt(guest, waitSpotNode(waitIndex))) {
    engine::log("P051: the waiting guest %d cannot be shown at spot %d", guestNo, waitIndex);
    return;
  }
  guest->setOwned(this);
  guest->setWaitIndex(waitIndex);
  guest->setToLeft();
  guest->showStandBubble();
  guest->showShadow();
}

void P051::addEatGuest(int guestNo, int seat) {
  Model* guest = Model::create(guestNo);
  if (!guest || !placeAt(guest, seatNode(seat))) {
    engine::log("P051: the seated guest %d cannot be shown at seat %d", guestNo, seat);
    return;
  }
  guest->setOwned(this);
  guest->setEatIndex(seat);
  // Entered only after the figure was placed, so a seat whose guest could not be shown stays empty
  // for addFoodToGuest and onCheckPlate.
  seatGuests[seat] = guest;
  const int dish = P051Manager::getWantedFood(seat);
  const int finished = P051Manager::getFinishFood(seat);
  guest->setToLeft();
  guest->playAniSeat();
  guest->setWantedFood(dish);
  guest->setFinishFood(finished);
  // The guest whose order went to the kitchen gets no bubble here; addFoodToGuest decides whether
  // it eats or wishes again.
  if (seat != GameSaveData::getInstance()->getEatIdxIntoGame()) {
    guest->showSitBubble();
  }
  P051Manager::setWantedFood(dish, seat);
}

void P051::initGuestByData() {
  GameSaveData* save = GameSaveData::getInstance();
  const GameSaveData::IntList waiting = save->getGuestWait();
  // Bounded by the spots as well as by the saved list, so a short list from the save data is not
  // read past its end; a negative entry is a free spot.
  for (int n = 0; n < kWaitSpots && n < static_cast<int>(waiting.size()); ++n) {
    if (waiting[n] >= 0) addWaitGuest(waiting[n], n);
  }
  const GameSaveData::IntList seated = save->getGuestEat();
  for (int n = 0; n < kSeats && n < static_cast<int>(seated.size()); ++n) {
    if (seated[n] >= 0) addEatGuest(seated[n], n);
  }
  streetShown = true;
  // An order outranks a stored room. This has to run before addFoodToGuest, which resets the seat
  // to -1 and would leave nothing here to choose the floor by.
  if (save->getEatIdxIntoGame() >= 0) {
    streetShown = false;
    if (startButton) startButton->setVisible(false);
    gotoOneRoomScene(-1);
  } else if (save->getRoomIdxIntoGame() > 0) {
    streetShown = false;
    if (startButton) startButton->setVisible(false);
    gotoOneRoomScene(save->getRoomIdxIntoGame());
  }
  if (streetShown) {
    // On the street no view is entered, so enterView does not hide the ads and it is done here.
    VoUtils::hideAds();
  }
}
