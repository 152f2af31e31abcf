// The restaurant's props: the plates, the puddles and the dirt take their taps through the props
// layer, which reports the ones that lead elsewhere back here.
#include "framework/VoLayer.h"
#include "scenes/restaurant/P051.h"
#include "scenes/restaurant/SkeletonHelper.h"

void P051::initScnenAnimatoins() {
  if (!skeletonHelper) {
    return;
  }
  for (int seat = 0; seat < kSeats; ++seat) {
    skeletonHelper->updatePlate(dynamic_cast<VoLayer*>(findPlateLayer(seat)), seat);
  }
  skeletonHelper->setCheckPlateCallBack([this](int& seat) { onCheckPlate(seat); });
  skeletonHelper->setLightClickCallBack([this](int kind) { gotoOtherScene(kind); });
  skeletonHelper->updateDeskWater(f2Water, kSecondFloor);
  skeletonHelper->updateDeskWater(f3Water, kThirdFloor);
  skeletonHelper->setDeskWaterClickCallBack([this](int kind) { gotoOtherScene(kind); });
  skeletonHelper->updateDirty(dirt, kHall);
  skeletonHelper->setDirtyClickCallBack([this](int kind) { gotoOtherScene(kind); });
}
