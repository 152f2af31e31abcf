// The hearts the restaurant's guests leave behind.

#include "document/VoSkeletonAnimation.h"
#include "engine/platform/Log.h"
#include "scenes/restaurant/HeartLevel.h"
#include "scenes/restaurant/Model.h"
#include "scenes/restaurant/P051.h"
#include "scenes/restaurant/SkeletonHelper.h"
#include "platform/VoUtils.h"

bool P051::canGetHeart() const { return HeartLevel::canGetHeart(); }

void P051::guestEatDone(Model* guest) {
  if (!guest) return;
  addHeart(guest, true);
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
