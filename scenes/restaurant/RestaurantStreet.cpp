/*
 * Runs the street that opens a visit and the vehicles that bring guests. The init methods find or
 * build the nodes and hide the title, the actor and the start button; then initFirstSceneItems
 * shows them at once on a return from the restaurant, or showFirstSceneItems brings them in step
 * by step. A tap on the start button locks the input and hands over to the scene, and
 * scrollIntoHall slides the layers and reports the end. For an arrival, takeTransport copies a
 * table row into transport_, which driveVehicleIn, stopVehicle and transportOut then read, so it
 * must come first.
 */
#include "scenes/restaurant/RestaurantStreet.h"

#include <string>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/platform/Log.h"
#include "engine/skeleton/AnimationState.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "scenes/restaurant/Model.h"
#include "scenes/restaurant/P051.h"
#include "scenes/restaurant/RestaurantFloors.h"
#include "scenes/restaurant/ToolBarAndDialog.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/ZOrder.h"
#include "tables/ConfigDataTemplate.h"

namespace {

using engine::Vec2;

constexpr int kMoreButtonZOrder = ZOrder::kOverPopups;
constexpr float kMoreButtonInset = 90.f;
constexpr int kMoreGamesAction = 7000;
constexpr float kBreathSeconds = 0.8f;
constexpr float kFadeSeconds = 0.5f;
constexpr float kTitleOutSeconds = 0.5f;
constexpr float kToolbarSlideSeconds = 0.2f;
constexpr float kTitleTimeScaleAtOnce = 100.f;
constexpr float kStreetTitleDelay = 1.f;
constexpr float kStreetButtonsDelay = 2.f;
constexpr int kVehicleStartTrack = 1;
// The sky and the far layer move a third and two thirds of the street's width.
const Vec2 kHallSky(-454.33334f, 0.f);
// The numbers fit a width of 1363: 1363 / 3 = 454.33 and 1363 * 2 / 3 = 908.67. standAtHall works
// out the same shares from kStreetWidth, so a new width has to be carried over to these two by
// hand.
const Vec2 kHallFar(-908.6667f, 0.f);
const Vec2 kHallScene(-P051::kStreetWidth, 0.f);

void breathe(engine::Node* button) { Interaction::idle(button, 0, 0.f, kBreathSeconds, nullptr); }

void setWingsOpacity(VoLayerJson* layout, uint8_t opacity) {
  for (const char* name : {"wingLeft", "wingRight"}) {
    if (engine::Node* wing = layout ? layout->getSubNode(name) : nullptr) wing->setOpacity(opacity);
  }
}

// Fading in starts from whatever opacity the wing has, so setWingsOpacity with 0 has to come first
// for the fade to be seen. A missing layout or wing is passed over.
void fadeWings(VoLayerJson* layout, bool in) {
  for (const char* name : {"wingLeft", "wingRight"}) {
    VoBase* wing = layout ? layout->getSubBase(name) : nullptr;
    if (!wing) continue;
    if (in) {
      wing->runActionFadeTo(kFadeSeconds, 255);
    } else {
      wing->runActionFadeOut(kFadeSeconds, 0.f, false);
    }
  }
}

void shiftX(engine::Node* node, float dx) {
  if (node) node->setPositionX(node->getPositionX() + dx);
}

bool hasAnimation(VoSkeletonAnimation* skeleton, const char* name) {
  return skeleton && skeleton->getAnimation(name) != nullptr;
}

// The key is the number padded to two digits: 7 looks up "trans07". hasTransport and takeTransport
// both come through here, so they agree on which numbers have a row.
const TransportTemplate* transportRow(int vehicleNo) {
  return ConfigDataTemplate<TransportTemplate>::Find(NumberedText::of("trans%02d", vehicleNo));
}

}  // namespace

RestaurantStreet::RestaurantStreet(P051& scene) : scene_(scene) {}

// ----- building -----

void RestaurantStreet::initMoreButton() {
  // On other channels moreButton_ stays null, which onStartButtonClicked checks before it sets the
  // flag. The flag belongs to the class, so it outlives this object and keeps the button away on
  // the next visit.
  if (VoUtils::getPomelChannel() != "OPPO" || P051::moreButtonUsed) {
    return;
  }
  moreButton_ = VoSprite::create("button/more.png", true);
  if (!moreButton_) {
    return;
  }
  const engine::Rect& visible = scene_.visibleRect;
  moreButton_->setPosition(visible.getMaxX() - kMoreButtonInset, visible.getMaxY() - kMoreButtonInset);
  moreButton_->setOnClick([](engine::Node*, VoTouchEvent*) { VoUtils::callaction_void(kMoreGamesAction, ""); });
  scene_.addChild(moreButton_, kMoreButtonZOrder);
}

void RestaurantStreet::initStartButton() {
  engine::Node* play = scene_.findNode("play");
  // The layout's "play" node marks the place: the button copies its position and joins its parent,
  // because that position counts in the parent's coordinates. Without the node startButton_ stays
  // null, and the later steps check for that.
  if (!play || !play->getParent()) {
    return;
  }
  startButton_ = VoSprite::createOrPlaceholder("game/p051_scene/play.png", true);
  if (!startButton_) {
    return;
  }
  startButton_->setName("startButton");
  startButton_->noClickMoveEffect();
  TouchBinder::bind(startButton_, this, &RestaurantStreet::onStartButtonTouchAble,
                    &RestaurantStreet::onStartButtonWillMoveTo, &RestaurantStreet::onStartButtonTouchEnded);
  startButton_->setPosition(play->getPosition());
  play->getParent()->addChild(startButton_, ZOrder::RestaurantStreet::kStartButton);
}

void RestaurantStreet::initSceneItems() {
  sceneLayer_ = scene_.findAs<VoLayer>("sceneLayer");
  skyLayer_ = scene_.findAs<VoLayer>("skyLayer");
  farLayer_ = scene_.findAs<VoLayer>("farLayer");
  tree_ = scene_.findAs<VoSprite>("tree");
  vehicle_ = scene_.findAs<VoSkeletonAnimation>("car01");
  if (vehicle_) vehicle_->saveCurrentScale();
}

void RestaurantStreet::initFirstSceneItems() {
  VoLayerJson* layout = scene_.sceneJson;
  // initStartButton has to run before this, or the button is made afterwards and stands visible
  // before its entrance.
  if (startButton_) startButton_->setVisible(false);
  actorSkeleton_ = scene_.findAs<VoSkeletonAnimation>("actor_sk");
  titleSkeleton_ = scene_.findAs<VoSkeletonAnimation>("title_sk");
  for (VoSkeletonAnimation* skeleton : {actorSkeleton_, titleSkeleton_}) {
    if (!skeleton) continue;
    skeleton->stopAllAnimation();
    skeleton->saveCurrentPosition();
    skeleton->setVisible(false);
  }
  setWingsOpacity(layout, 0);
  scene_.setPopupMenuVisible(false);
  scene_.hidePopupMenu(nullptr);
  // showFirstSceneItems makes the opposite test, so for one visit either this method shows the
  // street or that one does, not both.
  if (GameSaveData::getInstance()->getPreGameNumber() != GAME_P051) {
    return;
  }
  // Back from the restaurant itself: the street stands as it was left, without a sound.
  if (actorSkeleton_) {
    actorSkeleton_->setVisible(true);
    actorSkeleton_->playAnimation("aniIdle", true);
  }
  if (titleSkeleton_) {
    titleSkeleton_->setVisible(true);
    // At a hundred times the speed a two-second "aniAction" is over in 0.02 seconds, so the title
    // appears in its final pose without a visible entrance.
    titleSkeleton_->setTimeScale(kTitleTimeScaleAtOnce);
    titleSkeleton_->playAnimation("aniAction", false);
  }
  if (ToolBarAndDialog* toolBar = scene_.toolBar()) toolBar->playBottomAni(false, 0.f);
  setWingsOpacity(layout, 255);
  if (startButton_) {
    startButton_->setVisible(true);
    breathe(startButton_);
  }
}

// ----- the street view -----

void RestaurantStreet::skipStreet() {
  streetShown_ = false;
  if (startButton_) startButton_->setVisible(false);
}

void RestaurantStreet::showFirstSceneItems() {
  const int previous = GameSaveData::getInstance()->getPreGameNumber();
  if (previous == GAME_P051) {
    return;
  }
  if (previous == GAME_P054) {
    Common::sound.play("Title:title");
  }
  if (actorSkeleton_) {
    actorSkeleton_->setVisible(true);
    actorSkeleton_->playAnimation("aniAction", false);
    // Queued behind "aniAction", so the actor goes over to its idle loop when the entrance has
    // played out.
    actorSkeleton_->addAnimation("aniIdle", true);
  }
  // Both delays count from this call and not from each other: the title comes after 1 second, the
  // toolbar, wings and button after 2.
  scene_.delayExecute(kStreetTitleDelay, [this] {
    Common::sound.play("P051:027");
    if (titleSkeleton_) {
      titleSkeleton_->setVisible(true);
      titleSkeleton_->playAnimation("aniAction", false);
    }
  });
  scene_.delayExecute(kStreetButtonsDelay, [this] {
    if (ToolBarAndDialog* toolBar = scene_.toolBar()) toolBar->playBottomAni(false, kToolbarSlideSeconds);
    fadeWings(scene_.sceneJson, true);
    if (startButton_) {
      VoSprite* button = startButton_;
      // The breathing starts from the end action, when the button has finished appearing, so the
      // two animations do not work on its scale at the same time.
      Interaction::show(button, 0, 0.f, 1.f, 0.3f, nullptr, engine::CallFunc::create([button] { breathe(button); }));
    }
  });
}

void RestaurantStreet::FirstSceneAniOut() {
  if (!streetShown_) {
    return;
  }
  if (actorSkeleton_) actorSkeleton_->playAnimationReverse("aniAction", false);
  if (titleSkeleton_) {
    // One whole window height takes the title past the top edge from any place inside the window.
    // The ease makes it dip a little before it leaves.
    const float up = engine::Director::getInstance()->getWinSize().height;
    titleSkeleton_->runAction(engine::EaseBackIn::create(engine::MoveBy::create(kTitleOutSeconds, Vec2(0.f, up))));
  }
  if (ToolBarAndDialog* toolBar = scene_.toolBar()) toolBar->playBottomAni(true, kToolbarSlideSeconds);
}

bool RestaurantStreet::onStartButtonTouchAble(engine::Node* node, VoTouchEvent*) {
  // Cleared on each press, because a value left over from a press that slid off would make this
  // release start nothing.
  startSlidOff_ = false;
  Interaction::stopIdle(node);
  Interaction::change(node, 0, 0.f, 1.f, nullptr);
  return true;
}

bool RestaurantStreet::onStartButtonWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  if (event && event->touch && !GameUtils::isTouchInsideNode(event->touch, node)) {
    // Set before the touch is ended, so onStartButtonTouchEnded finds it true even if it runs
    // inside that call.
    startSlidOff_ = true;
    if (VoBase* button = VoBase::convertToVoBase(node)) button->endThisTouch(event->touch);
  }
  return false;
}

void RestaurantStreet::onStartButtonTouchEnded(engine::Node* node, VoTouchEvent*) {
  // A press that slid off comes through here too: the button returns to its normal size and
  // breathes again, and just the click is left out.
  Interaction::change(node, 1, 0.f, 1.f, engine::CallFunc::create([node] { breathe(node); }));
  if (!startSlidOff_) onStartButtonClicked();
}

void RestaurantStreet::onStartButtonClicked() {
  Common::hideHuaweiSignInButton();
  if (moreButton_) {
    P051::moreButtonUsed = true;
    moreButton_->setVisible(false);
  }
  Common::sound.play("P051:030");
  // Input goes off before the scene is told and the guest is added, so a second tap during the
  // fade does not start the visit again.
  scene_.sceneJson->setEnabled(false, true);
  if (startButton_) startButton_->setEnabled(false, true);
  fadeWings(scene_.sceneJson, false);
  VoUtils::hideMoreGameButton();
  scene_.onVisitStarted();
  if (VoUtils::getPlatformStoreName() != "Oppo") {
    Common::showChartBoostOnPlayButton();
  }
  if (startButton_) startButton_->runActionFadeOut(kFadeSeconds);
  scene_.addOneGuest();
}

// ----- into the hall -----

void RestaurantStreet::scrollIntoHall(float delay, float duration, bool withGuest) {
  // The argument list ends at the first null. With a null end the sequence is just the wait and
  // the move; with an end action the last nullptr closes it.
  auto scroll = [delay, duration](engine::Node* layer, const Vec2& target, engine::FiniteTimeAction* end) {
    layer->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                              engine::EaseSineInOut::create(engine::MoveTo::create(duration, target)),
                                              end, nullptr));
  };
  if (skyLayer_) scroll(skyLayer_, kHallSky, nullptr);
  if (farLayer_) scroll(farLayer_, kHallFar, nullptr);
  if (tree_) scroll(tree_, kHallScene, nullptr);
  P051* scene = &scene_;
  // One layer carries the callback, so the scene hears the end once although up to four layers
  // move. They share delay and duration and arrive together.
  if (sceneLayer_) {
    scroll(sceneLayer_, kHallScene, engine::CallFunc::create([scene, withGuest] { scene->onHallScrollEnded(withGuest); }));
  } else {
    // Without the scene layer the visit still reaches the hall, on time.
    scene_.delayExecute(delay + duration, [scene, withGuest] { scene->onHallScrollEnded(withGuest); });
  }
}

// Shifts from the present position, while scrollIntoHall moves to fixed targets. Called twice, or
// after that scroll, it would push the layers too far left. For a width of 1200 the sky moves 400,
// the far layer 800, the tree and the scene layer 1200.
void RestaurantStreet::standAtHall() {
  shiftX(skyLayer_, -P051::kStreetWidth / 3.f);
  shiftX(farLayer_, -P051::kStreetWidth * 2.f / 3.f);
  shiftX(tree_, -P051::kStreetWidth);
  shiftX(sceneLayer_, -P051::kStreetWidth);
}

// ----- the vehicle of an arrival -----

bool RestaurantStreet::hasTransport(int vehicleNo) { return transportRow(vehicleNo) != nullptr; }

bool RestaurantStreet::takeTransport(int vehicleNo) {
  const TransportTemplate* row = transportRow(vehicleNo);
  if (!row) return false;
  transport_ = *row;
  return true;
}

void RestaurantStreet::driveVehicleIn(int vehicleNo, Model* guest) {
  const Vec2 start = scene_.getNodePosition(transport_.startPos);
  // A distance and not a target, because MoveBy adds it to the start: from (-200, 80) to a stop at
  // (500, 80) the road is (700, 0).
  const Vec2 road = scene_.getNodePosition(transport_.stopPos) - start;
  if (vehicleNo == P051::kOnFoot) {
    // The guest walks in behind an invisible carrier that the road moves.
    if (!vehicle_) {
      engine::log("P051: no vehicle node to walk in behind; the guest stands at the stop");
      guest->setOpacity(255);
      return;
    }
    // The carrier may be the last arrival's vehicle, still driving away.
    vehicle_->stopAllActions();
    vehicle_->setVisible(false);
    // Placed at the start before the guest is tied to it, so the guest sets off from there and not
    // from where the last vehicle stood.
    vehicle_->setPosition(start);
    vehicle_->setScale(guest->getScale());
    guest->followNode(vehicle_, Vec2::ZERO, true, true);
    GameUtils::playSound(transport_.driveSound.c_str());
    guest->setOpacity(255);
    guest->playAniRun(true);
    vehicle_->runAction(engine::EaseSineOut::create(engine::MoveBy::create(transport_.arriveTime, road)));
    return;
  }

  const std::string file = P051::kVehicleFolder + transport_.skeleton;
  VoSkeletonAnimation* car = VoSkeletonAnimation::createWithFile(file, 1.f);
  if (!car) {
    engine::log("P051: the vehicle \"%s\" cannot be built; the guest arrives without it", file.c_str());
    return;
  }
  // The new vehicle takes over the old one's parent and depth, so it passes in front of and behind
  // the same things. Both are read before the old one is removed, which may destroy it.
  if (vehicle_ && vehicle_->getParent()) {
    vehicle_->getParent()->addChild(car, vehicle_->getLocalZOrder());
    vehicle_->removeFromParent();
  } else if (sceneLayer_) {
    sceneLayer_->addChild(car);
  }
  vehicle_ = car;
  vehicle_->saveCurrentScale();
  vehicle_->setVisible(true);
  vehicle_->setPosition(start);
  GameUtils::playSound(transport_.driveSound.c_str());
  vehicle_->playAnimation("aniRun", true, 0);
  vehicle_->runAction(engine::Sequence::create(
      engine::EaseSineOut::create(engine::MoveBy::create(transport_.arriveTime, road)),
      engine::CallFunc::create([this, vehicleNo] { onVehicleReachedStop(vehicleNo); }), nullptr));
}

void RestaurantStreet::onVehicleReachedStop(int vehicleNo) {
  // Read on arrival and not at departure, since the player can change floors while the vehicle
  // drives. In the street view it is left with its "aniRun" going.
  const int view = scene_.floors().view();
  if (view == P051::kStreet) {
    return;
  }
  if (vehicleNo == P051::kFlyingSaucer && view == P051::kHall) {
    playStopSounds();
  }
  // False, because the one case that wants the stop sounds here has just played them; true could
  // play them twice.
  stopVehicle(false);
}

void RestaurantStreet::stopVehicle(bool stopSoundsFirst) {
  if (!vehicle_) {
    return;
  }
  if (hasAnimation(vehicle_, "aniStop")) {
    vehicle_->playAnimation("aniStop", false, 0);
    return;
  }
  // Reached just by a vehicle without "aniStop"; one that has it returned above, so
  // stopSoundsFirst makes no difference to it.
  if (stopSoundsFirst) playStopSounds();
  vehicle_->stopAllAnimation();
}

void RestaurantStreet::playStopSounds() {
  for (const std::string* key : {&transport_.stopSound, &transport_.stopSound2}) {
    if (!key->empty()) Common::sound.play(*key);
  }
}

void RestaurantStreet::transportOut() {
  if (!vehicle_) {
    return;
  }
  vehicle_->stopAllAnimation();
  // The vehicle, road and time are copied into the lambda, because the next arrival may replace
  // vehicle_ and transport_ before "aniStart" has ended.
  VoSkeletonAnimation* car = vehicle_;
  const Vec2 road = scene_.getNodePosition(transport_.goPos) - scene_.getNodePosition(transport_.stopPos);
  const float seconds = transport_.leaveTime;
  auto driveAway = [car, road, seconds] {
    car->playAnimation("aniRun", true, 0);
    car->runAction(engine::MoveBy::create(seconds, road));
  };
  // Without "aniStart", or when it cannot be played, the vehicle leaves at once, so a missing
  // animation does not keep it at the stop.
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
    if (track == kVehicleStartTrack) driveAway();
  });
}
