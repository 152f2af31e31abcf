#include "scenes/restaurant/RestaurantProblems.h"

#include <string>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "framework/VoSprite.h"
#include "platform/NumberedText.h"
#include "scenes/restaurant/HeartLevel.h"
#include "scenes/restaurant/P051.h"
#include "scenes/restaurant/P051Manager.h"
#include "scenes/restaurant/RestaurantDecorations.h"
#include "scenes/restaurant/SkeletonHelper.h"
#include "shell/GameNumber.h"
#include "shell/GameSaveData.h"
#include "shell/ZOrder.h"

namespace {

// Tags by which the problem props know their floor (the dirt stands in the hall).
constexpr int kDirtTag = 1;
constexpr int kSecondFloorWaterTag = 2;
constexpr int kThirdFloorWaterTag = 3;
// Every return from another scene counts this much towards the problems at once.
constexpr int kReturnCount = 3;
// The heart a mini-game leaves stands in front of what it was left at.
constexpr int kMiniGameHeartZAbove = ZOrder::kAboveSiblings;
constexpr int kHeartComeTrack = 1;
constexpr const char* kMiniGameHeartParticle = "correct02";

}  // namespace

RestaurantProblems::RestaurantProblems(P051& scene) : scene_(scene) {}

void RestaurantProblems::build() {
  for (const char* icon : {"p011_f2_icon", "p011_f3_icon"}) {
    if (engine::Node* node = scene_.findNode(icon)) node->setVisible(false);
  }
  f2Water_ = scene_.findAs<VoSprite>("f2_water");
  f3Water_ = scene_.findAs<VoSprite>("f3_water");
  dirt_ = scene_.findAs<VoSprite>("dirty");
  if (f2Water_) f2Water_->setTag(kSecondFloorWaterTag);
  if (f3Water_) f3Water_->setTag(kThirdFloorWaterTag);
  if (dirt_) dirt_->setTag(kDirtTag);
}

void RestaurantProblems::initProblemProps() {
  SkeletonHelper* props = scene_.props();
  if (!props) return;
  P051* scene = &scene_;
  props->setLightClickCallBack([scene](RestaurantEntry kind) { scene->gotoOtherScene(kind); });
  props->updateDeskWater(f2Water_, P051::kSecondFloor);
  props->updateDeskWater(f3Water_, P051::kThirdFloor);
  props->setDeskWaterClickCallBack([scene](RestaurantEntry kind) { scene->gotoOtherScene(kind); });
  props->updateDirty(dirt_, P051::kHall);
  props->setDirtyClickCallBack([scene](RestaurantEntry kind) { scene->gotoOtherScene(kind); });
}

VoSprite* RestaurantProblems::puddle(int floor) const {
  return floor == P051::kSecondFloor ? f2Water_ : floor == P051::kThirdFloor ? f3Water_ : nullptr;
}

// ----- the counters -----

void RestaurantProblems::updateGameStatesWhenScroll() {
  P051Manager::addP020Hide(1);
  P051Manager::addP020Show(1);
  P051Manager::addP012Hide(1);
  P051Manager::addP012Show(1);
  P051Manager::addP013Hide(1);
  P051Manager::addP013Show(1);
}

void RestaurantProblems::updateGameStatesWhenInit() {
  GameSaveData* save = GameSaveData::getInstance();
  const int previous = save->getPreGameNumber();
  if (previous < 0) {
    return;
  }
  P051Manager::addP020Hide(kReturnCount);
  P051Manager::addP012Hide(kReturnCount);
  P051Manager::addP013Hide(kReturnCount);
  // The family of the mini-game just played counts nothing towards showing again; a finished one
  // takes its problem away.
  // Games 33, 34 and 35 are the lamp repair, the table arrangement and the cleaning.
  const bool done = save->getIsMiniGameDone();
  if (previous == GAME_P011) {
    if (done) P051Manager::setP020ShowIdx(-1);
  } else {
    P051Manager::addP020Show(kReturnCount);
  }
  if (previous == GAME_P012) {
    if (done) P051Manager::setP012ShowIdx(-1);
  } else {
    P051Manager::addP012Show(kReturnCount);
  }
  if (previous == GAME_P013) {
    if (done) P051Manager::setP013ShowIdx(-1);
  } else {
    P051Manager::addP013Show(kReturnCount);
  }
}

// ----- the problems of a view -----

VoSkeletonAnimation* RestaurantProblems::lampOf(int floor) const {
  VoSkeletonAnimation* lamp = scene_.decorations().lamp(floor);
  if (!lamp) engine::log("P051: floor %d has no lamp; its lamp is left as it is", floor);
  return lamp;
}

VoSprite* RestaurantProblems::lampIconOf(int floor) const {
  return scene_.findAs<VoSprite>(NumberedText::of("p011_f%d_icon", floor).c_str());
}

VoSprite* RestaurantProblems::puddleOf(int floor) const {
  VoSprite* found = puddle(floor);
  if (!found) engine::log("P051: floor %d has no puddle sprite; its puddle is left out", floor);
  return found;
}

void RestaurantProblems::updateProblemsForView(int view) {
  if (!scene_.props()) {
    // Without the props layer no problem could be seen or tapped, so none comes or goes.
    return;
  }
  updateLamp(view);
  updatePuddle(view);
  updateDirt(view);
}

void RestaurantProblems::updateLamp(int view) {
  SkeletonHelper* props = scene_.props();
  // The lamp breaks in front of the player; a floor without a lamp gets no broken one it cannot show.
  if ((view == P051::kSecondFloor || view == P051::kThirdFloor) && P051Manager::getP020CanShow()) {
    if (VoSkeletonAnimation* lamp = lampOf(view)) {
      P051Manager::setP020ShowIdx(view);
      props->oneLightBroken(lamp, lampIconOf(view));
    }
  }
  const int lampMended = P051Manager::getP020CanHide();
  if (lampMended > 0 && lampMended != view) {
    if (lampMended == P051::kSecondFloor || lampMended == P051::kThirdFloor) {
      if (VoSkeletonAnimation* lamp = lampOf(lampMended)) props->oneLightOn(lamp, lampIconOf(lampMended));
    }
    P051Manager::setP020ShowIdx(-1);
  }
}

void RestaurantProblems::updatePuddle(int view) {
  SkeletonHelper* props = scene_.props();
  // The puddle and the dirt come where the player is not looking.
  if (P051Manager::getP012CanShow()) {
    int floor = P051::kThirdFloor;
    if (view == P051::kThirdFloor) {
      floor = P051::kSecondFloor;
    } else if (view != P051::kSecondFloor) {
      floor = static_cast<float>(engine::Random::randUnit()) < 0.5f ? P051::kSecondFloor : P051::kThirdFloor;
    }
    if (VoSprite* water = puddleOf(floor)) {
      P051Manager::setP012ShowIdx(floor);
      props->oneDeskShowWater(water);
    }
  } else if (view == P051Manager::getP012ShowIdx()) {
    // Each puddle pops its icon only for its own floor.
    props->oneDeskShowWaterIcon(f2Water_);
    props->oneDeskShowWaterIcon(f3Water_);
  }
  const int puddleDried = P051Manager::getP012CanHide();
  if (puddleDried > 0 && puddleDried != view) {
    if (puddleDried == P051::kSecondFloor || puddleDried == P051::kThirdFloor) {
      if (VoSprite* water = puddleOf(puddleDried)) props->oneDeskHideWater(water);
    }
    P051Manager::setP012ShowIdx(-1);
  }
}

void RestaurantProblems::updateDirt(int view) {
  SkeletonHelper* props = scene_.props();
  if (P051Manager::getP013CanShow() && view != P051::kHall) {
    if (dirt_) {
      P051Manager::setP013ShowIdx(P051::kHall);
      props->oneDirtyShowDirty(dirt_);
    } else {
      engine::log("P051: the hall has no dirt sprite; the dirt is left out");
    }
  } else if (view == P051Manager::getP013ShowIdx()) {
    props->oneDirtyShowDirtyIcon(dirt_);
  }
  const int dirtCleaned = P051Manager::getP013CanHide();
  if (dirtCleaned > 0 && dirtCleaned != view) {
    props->oneDirtyHideDirty(dirt_);
    P051Manager::setP013ShowIdx(-1);
  }
}

// ----- the heart of a finished mini-game -----

void RestaurantProblems::addHeart() {
  GameSaveData* save = GameSaveData::getInstance();
  const std::string name = save->getMiniGameNode();
  if (name.empty()) {
    return;
  }
  save->setMiniGameNode("");
  engine::Node* node = scene_.findNode(name.c_str());
  // A lamp stands beside its placeholder, so the heart goes to the floor that holds both.
  engine::Node* anchor = node && name.find("light") != std::string::npos ? node->getParent() : node;
  if (!anchor || !anchor->getParent()) {
    engine::log("P051: the mini-game's problem \"%s\" has no place in the layout; no heart drops", name.c_str());
    return;
  }
  VoSkeletonAnimation* heart = VoSkeletonAnimation::createWithFile(SkeletonHelper::kHeartSkeleton, 1.f);
  if (!heart) {
    engine::log("P051: the heart skeleton \"%s\" cannot be built; the mini-game leaves no heart",
                SkeletonHelper::kHeartSkeleton);
    return;
  }
  heart->noClickMoveEffect();
  heart->setVisible(HeartLevel::canGetHeart());
  heart->setPosition(anchor->getPosition());
  anchor->getParent()->addChild(heart, anchor->getLocalZOrder() + kMiniGameHeartZAbove);
  scene_.playParticle(anchor, kMiniGameHeartParticle, engine::Vec2::ZERO);
  P051* scene = &scene_;
  if (!heart->playAnimation("aniCome", false, kHeartComeTrack)) {
    // The heart was earned all the same: it goes to the counter without its arrival.
    engine::log("P051: the heart skeleton has no \"aniCome\"; the heart goes to the counter at once");
    scene->heartToDisplay(heart);
    return;
  }
  heart->setCompleteListener([scene, heart](int track, int) {
    if (track != kHeartComeTrack) return;
    // Counted once: the display takes the heart away with it.
    heart->setCompleteListener(nullptr);
    scene->heartToDisplay(heart);
  });
}
