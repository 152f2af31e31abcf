/*
 * Dresses the plate layers of the tables and answers their taps. prepare reads the seat's stored
 * plate, loads its picture and packs seat and plate into the layer's tag. Touches are bound to the
 * handlers of SkeletonHelper, not to this class, and onPlateClicked does the work of a tap. It
 * goes by the plate's user string: "eating" ignores the tap, "dirty" asks the callback and may
 * clean, and otherwise the tag is unpacked to step to the next plate, which is saved.
 */
#include "scenes/restaurant/PlateProps.h"

#include <string>

#include "document/SceneLookup.h"
#include "engine/platform/Log.h"
#include "framework/TouchBinder.h"
#include "framework/VoSprite.h"
#include "gameplay/GameUtils.h"
#include "platform/VoUtils.h"
#include "scenes/restaurant/SkeletonHelper.h"
#include "shell/GameSaveData.h"
#include "shell/ZOrder.h"

namespace {

constexpr const char* kPlateParticle = "particles/plate01.plist";
constexpr int kParticleZOrder = ZOrder::kOverPopups;

void logPlate(const char* format, int seat) {
  engine::logPrint(engine::LogPriority::WARN, "SkeletonHelper", format, std::to_string(seat).c_str());
}

void showChild(engine::Node* parent, const char* name, bool visible) {
  if (engine::Node* child = parent->getChildByName(name)) child->setVisible(visible);
}

std::string platePicture(int plate) { return VoUtils::createFileName("game/common/plate/plate_hall", plate, 2, ".png"); }

// The seat's plate as stored; the save data reads a value outside the plates as the first.
int storedPlate(int seat) { return GameSaveData::getInstance()->getUsedPlateByIdx(seat); }

void playPlateParticle(VoLayer* plate) {
  engine::Node* picture = plate->getChildByName("plate");
  // Without a "plate" picture the particle plays on the layer itself.
  GameUtils::playParticle(picture ? picture : plate, kPlateParticle, engine::Vec2::ZERO, kParticleZOrder, true);
}

}  // namespace

PlateProps::PlateProps(SkeletonHelper& layer) : layer_(layer) {}

void PlateProps::prepare(VoLayer* layer, int seat) {
  if (!layer) {
    logPlate("the plate layer of seat %s is missing from the layout; it is left out", seat);
    return;
  }
  const int plate = storedPlate(seat);
  auto* picture = SceneLookup("P051", nullptr).optionalChildAs<VoSprite>(layer, "plate");
  if (picture) {
    picture->loadSpriteTexture(platePicture(plate), false, true);
  } else {
    logPlate("the plate layer of seat %s has no plate picture", seat);
  }
  showChild(layer, "cleanLayer", true);
  showChild(layer, "dirtyLayer", false);
  // Seat and plate share one tag, the seat in the ones digit: seat 2 with plate 3 gives 32.
  // onPlateClicked takes it apart again, so both places must agree, and a seat above 9 would not
  // fit.
  layer->setTag(seat + 10 * plate);
  layer->noClickMoveEffect();
  layer->setTouchSwallowsTouches(false);
  if (picture) {
    const engine::Size size = picture->getContentSize();
    // The touch rectangle is wanted in the layer's own coordinates, so the picture's world
    // position is converted first, then taken as the middle of the rectangle.
    const engine::Vec2 centre = layer->convertToNodeSpace(picture->getPositionWorld());
    layer->setCustomizeTouchRect(
        engine::Rect(centre.x - size.width / 2.f, centre.y - size.height / 2.f, size.width, size.height), true);
  }
  TouchBinder::bind(layer, &layer_, &SkeletonHelper::onLayerTouchAble, &SkeletonHelper::onLayerWillMoveTo,
                    &SkeletonHelper::onLayerTouchEnded);
}

void PlateProps::onPlateClicked(VoLayer* plate) {
  const std::string state = plate->getUserString();
  if (state == "eating") return;
  if (state == "dirty") {
    // A copy of the seat goes to the callback by reference. If the callback writes -1 into it, the
    // cleaning is skipped, while the user tag keeps the seat for the next tap.
    int seat = static_cast<int>(plate->getUserTag());
    if (checkPlate_) checkPlate_(seat);
    // The guest still sat there and was sent away: the plate is cleaned by the next tap.
    if (seat >= 0) clean(plate, seat);
    return;
  }
  const int tag = plate->getTag();
  const int seat = tag % 10;
  const int current = tag / 10;
  // Plates count from 1 and the last wraps round to the first. A tag of 32 means seat 2 with plate
  // 3, so plate 4 follows unless 3 is already the last.
  const int next = current < SkeletonHelper::kPlateCount ? current + 1 : 1;
  if (auto* picture = SceneLookup("SkeletonHelper", nullptr).childAs<VoSprite>(plate, "plate")) {
    picture->loadSpriteTexture(platePicture(next), false, true);
  }
  GameSaveData::getInstance()->setUsedPlateByIdx(seat, next);
  plate->setTag(seat + 10 * next);
  playPlateParticle(plate);
}

void PlateProps::clean(VoLayer* plate, int seat) {
  plate->setUserString("clean");
  showChild(plate, "cleanLayer", true);
  showChild(plate, "dirtyLayer", false);
  showChild(plate, "plate", true);
  playPlateParticle(plate);
  // The eaten dish is forgotten with the clean plate, so the next visit does not lay a dirty one
  // there again, whether or not its half-eaten picture was shown.
  GameSaveData* save = GameSaveData::getInstance();
  GameSaveData::StringList foods = save->getAteFoods();
  GameSaveData::IntList dishes = save->getAteFoodIdxs();
  // The two lists are changed as copies and saved together. If either is too short for this seat,
  // neither is changed, so they stay in step.
  if (seat < static_cast<int>(foods.size()) && seat < static_cast<int>(dishes.size())) {
    foods[seat].clear();
    dishes[seat] = -1;
    save->setAteFoods(foods);
    save->setAteFoodIdxs(dishes);
  }
  if (engine::Node* ate = plate->getChildByName("ateFood")) ate->removeFromParent();
  showChild(plate, "showFood", false);
}
