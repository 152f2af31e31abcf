#include "scenes/restaurant/RestaurantPlates.h"

#include "engine/platform/Log.h"
#include "framework/VoBase.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "platform/NumberedText.h"
#include "scenes/restaurant/GuestRoad.h"
#include "scenes/restaurant/Model.h"
#include "scenes/restaurant/P051.h"
#include "scenes/restaurant/SeatRecord.h"
#include "scenes/restaurant/SkeletonHelper.h"
#include "shell/Food.h"

namespace {

constexpr const char* kAteFood = "ateFood";

// The half-eaten dish the seat's guest left, laid on its slot of the plate in place of the generic
// dirty plate. A seat with no picture saved keeps the generic dirty plate; so does one whose
// picture can no longer be read, since an empty table would look cleaned while it is not.
void showAteFood(engine::Node* plate, int seat) {
  const SeatRecord record = SeatRecord::read(seat);
  const std::string& picture = record.ateFood;
  if (picture.empty() || picture == Food::kNoPicture) return;
  const int dish = record.ateDish;
  engine::Node* slot = plate->getChildByName(NumberedText::of("p%03d", dish + 1));
  VoSprite* eaten = slot ? VoSprite::create(picture, true) : nullptr;
  if (slot && !eaten) {
    engine::log("P051: the eaten dish's picture \"%s\" of seat %d cannot be read; the dirty plate shows", picture.c_str(),
                seat);
    return;
  }
  // A drink stands on the table without a plate.
  if (picture.find("drink") != std::string::npos) {
    if (engine::Node* bare = plate->getChildByName("plate")) bare->setVisible(false);
  }
  if (engine::Node* dirty = plate->getChildByName("dirtyLayer")) dirty->setVisible(false);
  if (!slot) {
    engine::log("P051: the plate of seat %d has no place for dish %d; its eaten picture is not shown", seat, dish);
    return;
  }
  eaten->setName(kAteFood);
  eaten->setPosition(slot->getPosition());
  slot->getParent()->addChild(eaten, slot->getLocalZOrder());
}

}  // namespace

RestaurantPlates::RestaurantPlates(P051& scene) : scene_(scene) {}

engine::Node* RestaurantPlates::findPlateLayer(int seat) const {
  return scene_.findNode(
      NumberedText::of("plate_f%d_%02dLayer", P051::floorOfSeat(seat), seat % 2 == 0 ? 1 : 2).c_str());
}

void RestaurantPlates::initPlates() {
  SkeletonHelper* props = scene_.props();
  if (!props) return;
  for (int seat = 0; seat < P051::kSeats; ++seat) {
    props->updatePlate(dynamic_cast<VoLayer*>(findPlateLayer(seat)), seat);
  }
  P051* scene = &scene_;
  props->setCheckPlateCallBack([scene](int& seat) { scene->onCheckPlate(seat); });
}

engine::Node* RestaurantPlates::updatePlateLayer(int seat, const std::string& state) {
  if (!P051::validSeat(seat)) {
    return nullptr;
  }
  engine::Node* plate = findPlateLayer(seat);
  VoBase* base = VoBase::convertToVoBase(plate);
  if (!base) {
    return nullptr;
  }
  auto show = [plate](const char* child, bool visible) {
    if (engine::Node* node = plate->getChildByName(child)) node->setVisible(visible);
  };
  base->setUserTag(static_cast<float>(seat));
  if (engine::Node* ate = plate->getChildByName(kAteFood)) ate->removeFromParent();
  show("showFood", false);
  base->setUserString(state);
  if (state == "clean") {
    base->setEnabled(true, true);
    show("cleanLayer", true);
    show("dirtyLayer", false);
  } else if (state == "eating") {
    show("cleanLayer", false);
    show("dirtyLayer", false);
  } else if (state == "dirty") {
    show("cleanLayer", false);
    show("dirtyLayer", true);
    showAteFood(plate, seat);
  }
  return plate;
}

void RestaurantPlates::resetPlateByData() {
  GuestRoad& road = scene_.road();
  for (int seat = 0; seat < P051::kSeats; ++seat) {
    Model* guest = road.seatGuest(seat);
    if (!guest) {
      // The guest left before its plate was cleaned.
      if (!SeatRecord::read(seat).ateFood.empty()) updatePlateLayer(seat, "dirty");
    } else if (guest->getFinishFood() >= 0) {
      // The guest had eaten before the scene was left: it waits as it did then, without the
      // heart's jump a second time.
      road.showGuestHasEaten(guest, false);
    }
  }
}
