// The hearts the restaurant's guests leave behind.

#include "document/VoSkeletonAnimation.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "platform/VoUtils.h"
#include "scenes/restaurant/GiftLayer.h"
#include "scenes/restaurant/HeartLevel.h"
#include "scenes/restaurant/Model.h"
#include "scenes/restaurant/P051.h"
#include "scenes/restaurant/SkeletonHelper.h"
#include "scenes/restaurant/UILayer.h"
#include "shell/ZOrder.h"
#include "tables/ConfigDataTemplate.h"
#include "tables/UpgradeTemplate.h"

namespace {

constexpr int kGiftLayerZOrder = ZOrder::kPopup;
// The cup follows the last gift once that gift has flown off.
constexpr float kCupShowDelay = 1.6f;

}  // namespace

bool P051::canGetHeart() const { return HeartLevel::canGetHeart(); }

void P051::guestEatDone(Model* guest) { showGuestHasEaten(guest, true); }

void P051::showGuestHasEaten(Model* guest, bool jump) {
  if (!guest) return;
  addHeart(guest, jump);
  // The bubble is the way out only once hearts can no longer be earned; until then the heart is.
  guest->showHappyBubble(!canGetHeart());
  updatePlateLayer(guest->getEatIndex(), "dirty");
}

void P051::addHeart(Model* guest, bool jump) {
  if (!guest || !skeletonHelper) return;
  const std::string place = VoUtils::createFileName("heartPos_", guest->getEatIndex() + 1, 2, "");
  VoSkeletonAnimation* heart = skeletonHelper->getHeart(findNode(place.c_str()), jump);
  if (!heart) {
    engine::log("P051: the guest at seat %d gets no heart", guest->getEatIndex());
    return;
  }
  heart->setVisible(canGetHeart());
  guest->setHeart(heart);
  // The heart names no guest itself: the seated guest carrying it is the one it sends away.
  skeletonHelper->setHeartClickCallBack([this](engine::Node* tapped) {
    for (Model* seated : seatGuests) {
      if (seated && seated->getHeart() == tapped) {
        guestLeave(seated);
        return;
      }
    }
  });
}

void P051::openGiftLayer(bool cupFirst) {
  if (giftLayer) {
    giftLayer->show();
    return;
  }
  giftLayer = GiftLayer::create();
  if (!giftLayer) {
    engine::log("P051: the gift pop-up cannot be built; the gift item stays");
    if (uiLayer) uiLayer->showGiftItem();
    return;
  }
  if (cupFirst) giftLayer->setFirstShowCupLayer(true);
  giftLayer->setOnIconClick([this](engine::Node* icon) { onGiftChosen(icon); });
  giftLayer->setCloseCallback([this] {
    if (uiLayer) uiLayer->showGiftItem();
  });
  addChild(giftLayer, kGiftLayerZOrder);
  giftLayer->show();
}

void P051::popGiftLayerByLevelUp() { openGiftLayer(false); }

void P051::onGiftChosen(engine::Node* icon) {
  onGiftFly(icon);
  if (GiftLayer::isMaxLevel()) {
    giftLayer->setFirstShowCupLayer(true);
    delayExecute(kCupShowDelay, [this] { giftLayer->show(); });
  } else if (uiLayer) {
    uiLayer->showGiftItem();
  }
}
