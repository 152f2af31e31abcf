// The problems (a broken lamp, a puddle, the dirt) shown and taken away as the player moves between
// floors, the entries into the other scenes and the heart a finished mini-game leaves.

#include <string>

#include "document/VoSkeletonAnimation.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/UserDefault.h"
#include "framework/VoSprite.h"
#include "platform/NumberedText.h"
#include "scenes/restaurant/P051.h"
#include "scenes/restaurant/P051Manager.h"
#include "scenes/restaurant/SkeletonHelper.h"
#include "shell/GameSaveData.h"
#include "shell/Loading.h"
#include "shell/SettingsKeys.h"
#include "shell/ZOrder.h"

namespace {

// The numbers the chef, the head-up display and the props pass to gotoOtherScene.
constexpr int kStaffEntry = 1;
constexpr int kLampEntry = 2;
constexpr int kPuddleEntry = 3;
constexpr int kDirtEntry = 4;
constexpr int kRecipeBookEntry = 5;
constexpr int kGiftEntry = 6;

// The heart a mini-game leaves stands in front of what it was left at.
constexpr int kMiniGameHeartZAbove = ZOrder::kAboveSiblings;
constexpr int kHeartComeTrack = 1;
constexpr const char* kMiniGameHeartParticle = "correct02";

GameNumber sceneOfEntry(int type) {
  switch (type) {
    case kStaffEntry:
      return GAME_P031;
    case kLampEntry:
      return GAME_P011;
    case kPuddleEntry:
      return GAME_P012;
    case kDirtEntry:
      return GAME_P013;
    case kRecipeBookEntry:
      return GAME_P053;
    default:
      return GAME_NONE;
  }
}

}  // namespace

// ----- the problems of a view -----

VoSkeletonAnimation* P051::lampOf(int floor) const {
  VoSkeletonAnimation* lamp = floor == kSecondFloor ? lightF2 : floor == kThirdFloor ? lightF3 : nullptr;
  if (!lamp) engine::log("P051: floor %d has no lamp; its lamp is left as it is", floor);
  return lamp;
}

VoSprite* P051::lampIconOf(int floor) const {
  return findAs<VoSprite>(NumberedText::of("p011_f%d_icon", floor).c_str());
}

VoSprite* P051::puddleOf(int floor) const {
  VoSprite* puddle = floor == kSecondFloor ? f2Water : floor == kThirdFloor ? f3Water : nullptr;
  if (!puddle) engine::log("P051: floor %d has no puddle sprite; its puddle is left out", floor);
  return puddle;
}

void P051::updateProblemsForView(int view) {
  if (!skeletonHelper) {
    // Without the props layer no problem could be seen or tapped, so none comes or goes.
    return;
  }
  // The lamp breaks in front of the player; a floor without a lamp gets no broken one it cannot show.
  if ((view == kSecondFloor || view == kThirdFloor) && P051Manager::getP020CanShow()) {
    if (VoSkeletonAnimation* lamp = lampOf(view)) {
      P051Manager::setP020ShowIdx(view);
      skeletonHelper->oneLightBroken(lamp, lampIconOf(view));
    }
  }
  const int lampMended = P051Manager::getP020CanHide();
  if (lampMended > 0 && lampMended != view) {
    if (lampMended == kSecondFloor || lampMended == kThirdFloor) {
      if (VoSkeletonAnimation* lamp = lampOf(lampMended)) skeletonHelper->oneLightOn(lamp, lampIconOf(lampMended));
    }
    P051Manager::setP020ShowIdx(-1);
  }

  // The puddle and the dirt come where the player is not looking.
  if (P051Manager::getP012CanShow()) {
    int floor = kThirdFloor;
    if (view == kThirdFloor) {
      floor = kSecondFloor;
    } else if (view != kSecondFloor) {
      floor = static_cast<float>(engine::Random::randUnit()) < 0.5f ? kSecondFloor : kThirdFloor;
    }
    if (VoSprite* puddle = puddleOf(floor)) {
      P051Manager::setP012ShowIdx(floor);
      skeletonHelper->oneDeskShowWater(puddle);
    }
  } else if (view == P051Manager::getP012ShowIdx()) {
    // Each puddle pops its icon only for its own floor.
    skeletonHelper->oneDeskShowWaterIcon(f2Water);
    skeletonHelper->oneDeskShowWaterIcon(f3Water);
  }
  const int puddleDried = P051Manager::getP012CanHide();
  if (puddleDried > 0 && puddleDried != view) {
    if (puddleDried == kSecondFloor || puddleDried == kThirdFloor) {
      if (VoSprite* puddle = puddleOf(puddleDried)) skeletonHelper->oneDeskHideWater(puddle);
    }
    P051Manager::setP012ShowIdx(-1);
  }

  if (P051Manager::getP013CanShow() && view != kHall) {
    if (dirt) {
      P051Manager::setP013ShowIdx(kHall);
      skeletonHelper->oneDirtyShowDirty(dirt);
    } else {
      engine::log("P051: the hall has no dirt sprite; the dirt is left out");
    }
  } else if (view == P051Manager::getP013ShowIdx()) {
    skeletonHelper->oneDirtyShowDirtyIcon(dirt);
  }
  const int dirtCleaned = P051Manager::getP013CanHide();
  if (dirtCleaned > 0 && dirtCleaned != view) {
    skeletonHelper->oneDirtyHideDirty(dirt);
    P051Manager::setP013ShowIdx(-1);
  }
}

// ----- the other scenes -----

bool P051::startHandOver() {
  if (handingOver) {
    return false;
  }
  handingOver = true;
  return true;
}

void P051::gotoOtherScene(int type) {
  // Once a scene was asked for, the entry taken is the one stored for it.
  if (handingOver || Loading::isSwitching()) {
    return;
  }
  if (type == kGiftEntry) {
    openGiftLayer(false);
    return;
  }
  const GameNumber target = sceneOfEntry(type);
  if (target == GAME_NONE) {
    return;
  }
  startHandOver();
  GameSaveData* save = GameSaveData::getInstance();
  engine::UserDefault* settings = engine::UserDefault::getInstance();
  const int roomBefore = save->getRoomIdxIntoGame();
  const std::string nodeBefore = save->getMiniGameNode();
  const bool roleUpdateBefore = settings->getBoolForKey(SettingsKeys::kIsRoleUpdate, false);

  save->setRoomIdxIntoGame(sceneIndex);
  switch (type) {
    case kStaffEntry:
      settings->setBoolForKey(SettingsKeys::kIsRoleUpdate, false);
      settings->flush();
      break;
    case kLampEntry:
      save->setMiniGameNode(NumberedText::of("light_near_f%d", sceneIndex));
      break;
    case kPuddleEntry:
      save->setMiniGameNode(NumberedText::of("f%d_water", sceneIndex));
      break;
    case kDirtEntry:
      save->setMiniGameNode("dirty");
      break;
    default:
      break;
  }
  if (Loading::gotoScene(target, nullptr)) {
    return;
  }
  // Nothing is left for: the restaurant stays as it was and every entry works again.
  engine::log("P051: the switch to scene %d was refused; the restaurant stays", static_cast<int>(target));
  save->setRoomIdxIntoGame(roomBefore);
  save->setMiniGameNode(nodeBefore);
  if (type == kStaffEntry && roleUpdateBefore) {
    settings->setBoolForKey(SettingsKeys::kIsRoleUpdate, true);
    settings->flush();
  }
  handingOver = false;
}

// ----- the heart of a finished mini-game -----

void P051::addHeart() {
  GameSaveData* save = GameSaveData::getInstance();
  const std::string name = save->getMiniGameNode();
  if (name.empty()) {
    return;
  }
  save->setMiniGameNode("");
  engine::Node* node = findNode(name.c_str());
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
  heart->setVisible(canGetHeart());
  heart->setPosition(anchor->getPosition());
  anchor->getParent()->addChild(heart, anchor->getLocalZOrder() + kMiniGameHeartZAbove);
  playParticle(anchor, kMiniGameHeartParticle, engine::Vec2::ZERO);
  if (!heart->playAnimation("aniCome", false, kHeartComeTrack)) {
    // The heart was earned all the same: it goes to the counter without its arrival.
    engine::log("P051: the heart skeleton has no \"aniCome\"; the heart goes to the counter at once");
    heartToDisplay(heart);
    return;
  }
  heart->setCompleteListener([this, heart](int track, int) {
    if (track != kHeartComeTrack) return;
    // Counted once: the display takes the heart away with it.
    heart->setCompleteListener(nullptr);
    heartToDisplay(heart);
  });
}
