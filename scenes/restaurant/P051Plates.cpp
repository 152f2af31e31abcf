// The plates on the four tables, restored from the save data when the scene is built.

#include "framework/VoBase.h"
#include "scenes/records/NumberedText.h"
#include "scenes/restaurant/P051.h"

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
  if (engine::Node* ate = plate->getChildByName("ateFood")) ate->removeFromParent();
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
  }
  return plate;
}

void P051::resetPlateByData() {}
