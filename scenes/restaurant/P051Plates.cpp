// The plates on the four tables, restored from the save data when the scene is built.

#include "engine/platform/Log.h"
#include "framework/VoBase.h"
#include "framework/VoSprite.h"
#include "platform/NumberedText.h"
#include "scenes/restaurant/P051.h"
#include "shell/Food.h"
#include "shell/GameSaveData.h"

namespace {

constexpr const char* kAteFood = "ateFood";

// The half-eaten dish the seat's guest left, laid on its slot of the plate in place of the generic
// dirty plate. A seat with no picture saved keeps the generic dirty plate; so does one whose
// picture can no longer be read, since an empty table would look cleaned while it is not.
void showAteFood(engine::Node* plate, int seat) {
  GameSaveData* save = GameSaveData::getInstance();
  const GameSaveData::StringList foods = save->getAteFoods();
  const GameSaveData::IntList dishes = save->getAteFoodIdxs();
  if (seat >= static_cast<int>(foods.size())) return;
  const std::string& picture = foods[seat];
  if (picture.empty() || picture == Food::kNoPicture) return;
  const int dish = seat < static_cast<int>(dishes.size()) ? dishes[seat] : -1;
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

engine::Node* P051::findPlateLayer(int seat) const {
  return findNode(NumberedText::of("plate_f%d_%02dLayer", floorOfSeat(seat), seat % 2 == 0 ? 1 : 2).c_str());
}

engine::Node* P051::updatePlateLayer(int seat, const std::string& state) {
  if (!validSeat(seat)) {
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

void P051::resetPlateByData() {
  const GameSaveData::StringList foods = GameSaveData::getInstance()->getAteFoods();
  for (int seat = 0; seat < kSeats; ++seat) {
    Model* guest = seatGuests[seat];
    if (!guest) {
      // The guest left before its plate was cleaned.
      if (seat < static_cast<int>(foods.size()) && !foods[seat].empty()) updatePlateLayer(seat, "dirty");
    } else if (guest->getFinishFood() >= 0) {
      // The guest had eaten before the scene was left: it waits as it did then, without the
      // heart's jump a second time.
      showGuestHasEaten(guest, false);
    }
  }
}
