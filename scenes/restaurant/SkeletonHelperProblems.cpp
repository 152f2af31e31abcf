// The props layer's problems (the broken lamp, the puddles, the dirt) and the plates.
#include <string>

#include "document/SceneLookup.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/platform/Log.h"
#include "framework/TouchBinder.h"
#include "framework/VoSprite.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "platform/VoUtils.h"
#include "scenes/restaurant/SkeletonHelper.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/ZOrder.h"

namespace {

constexpr const char* kLightBrokenSound = "P051:023";
constexpr const char* kPlateParticle = "particles/plate01.plist";
constexpr int kParticleZOrder = ZOrder::kOverPopups;
constexpr const char* kWaterIcon = "waterIcon";
constexpr const char* kDirtIcon = "p013_icon";
constexpr int kDirtFloor = 1;

void logProblem(const char* format, const std::string& what) {
  engine::logPrint(engine::LogPriority::WARN, "SkeletonHelper", format, what.c_str());
}

// The icon pops in as every problem's icon does.
void popIconIn(engine::Node* icon) {
  // The icon may be null, which the delayed call in oneLightBroken relies on.
  if (icon) Interaction::show(icon, 0, 0.f, 1.f, 0.3f, nullptr, nullptr);
}

// A missing child is passed over in silence, so callers need not know which children a layer has.
void showChild(engine::Node* parent, const char* name, bool visible) {
  if (engine::Node* child = parent->getChildByName(name)) child->setVisible(visible);
}

std::string platePicture(int plate) { return VoUtils::createFileName("game/common/plate/plate_hall", plate, 2, ".png"); }

// The seat's plate as stored; the save data reads a value outside the plates as the first.
int storedPlate(int seat) { return GameSaveData::getInstance()->getUsedPlateByIdx(seat); }

}  // namespace

// ----- the lamps -----

void SkeletonHelper::oneLightBroken(VoSkeletonAnimation* light, VoSprite* icon) {
  if (!light) {
    logProblem("a lamp breaks that was not built%s", "");
    return;
  }
  // Empties the lit lamp's tracks, so that the break on track 5 does not play together with the
  // "on" loops.
  light->stopAllAnimation();
  light->playAnimation("aniBroken", false, 5);
  // The skeleton touch handlers find the icon here and scale it while the lamp is pressed.
  light->setUserRef(icon);
  Common::sound.play(kLightBrokenSound);
  light->setCompleteListener([light](int track, int) {
    // The test for track 5 makes the switch to "aniOff" happen once per break: the end of track 6
    // also arrives here and must not start it again. The lamp is captured as a plain pointer,
    // since the listener belongs to the lamp itself.
    if (track == 5) light->playAnimation("aniOff", false, 6);
  });
  // Held until the delay has run, so the icon cannot be destroyed in between. The delay is an
  // action on the lamp.
  engine::RefPtr<VoSprite> held(icon);
  light->runActionDelay(kLightLockSeconds, [held] { popIconIn(held.get()); });
  // The far twin goes dark at once, without the break animation, the sound or an icon.
  if (VoSkeletonAnimation* far = getFarLight(light)) {
    far->stopAllAnimation();
    far->playAnimation("aniOff", true, 1);
    far->playAnimation("aniBadOff", true, 2);
  }
}

void SkeletonHelper::oneLightOn(VoSkeletonAnimation* light, VoSprite* icon) {
  // Near lamp and twin get the same treatment; a lamp without a twin is handled by the null test.
  for (VoSkeletonAnimation* each : {light, getFarLight(light)}) {
    if (!each) continue;
    // Also clears what the break left on tracks 5 and 6, which would otherwise lie over the "on"
    // loops of tracks 1 and 2.
    each->stopAllAnimation();
    each->playAnimation("aniOn", true, 1);
    each->playAnimation("aniBadOn", true, 2);
  }
  if (icon) icon->setVisible(false);
}

// ----- puddles and dirt -----

void SkeletonHelper::prepareProblemSprite(VoSprite* sprite, int floor, int shownFloor, const char* name,
                                          const char* icon) {
  if (!sprite) {
    logProblem("the %s is missing from the layout; it is left out", name);
    return;
  }
  // The save data names the one floor with the problem. With 2 stored, the sprite prepared for
  // floor 2 shows and those for other floors are hidden.
  const bool shown = shownFloor == floor;
  sprite->setVisible(shown);
  // The document keeps its own name for the sprite: the prop's name selects the tap.
  sprite->setUserString(name);
  // Tag 1 on the icon means it has already appeared. A problem that is there from the start is
  // marked so, and showProblemIcon does not pop its icon in again.
  if (engine::Node* child = sprite->getChildByName(icon)) child->setTag(shown ? 1 : 0);
  sprite->saveCurrentScale();
  sprite->noClickMoveEffect();
  sprite->setTouchSwallowsTouches(false);
  TouchBinder::bind(sprite, this, &SkeletonHelper::onSpriteTouchAble, &SkeletonHelper::onSpriteWillMoveTo,
                    &SkeletonHelper::onSpriteTouchEnded);
}

void SkeletonHelper::updateDeskWater(VoSprite* sprite, int floor) {
  prepareProblemSprite(sprite, floor, GameSaveData::getInstance()->getP012ShowIdx(), "water", kWaterIcon);
}

void SkeletonHelper::updateDirty(VoSprite* sprite, int floor) {
  prepareProblemSprite(sprite, floor, GameSaveData::getInstance()->getP013ShowIdx(), "dirty", kDirtIcon);
}

namespace {

// Showing and hiding both put the icon back to hidden with tag 0, so that the next call of
// showProblemIcon can pop it in.
void showProblem(VoSprite* sprite, bool visible, const char* icon) {
  if (!sprite) return;
  sprite->setVisible(visible);
  if (engine::Node* child = sprite->getChildByName(icon)) {
    child->setVisible(false);
    child->setTag(0);
  }
}

}  // namespace

void SkeletonHelper::showProblemIcon(VoSprite* sprite, int shownFloor, const char* icon) {
  // The sprite's tag is compared with the stored floor, so a request for a floor without the
  // problem changes nothing.
  if (!sprite || sprite->getTag() != shownFloor) return;
  engine::Node* child = sprite->getChildByName(icon);
  // Once per problem: the icon has popped in while the problem stays.
  if (!child || child->getTag() > 0) return;
  // Marked before the pop-in starts, so a second call during the animation does not restart it.
  child->setTag(1);
  popIconIn(child);
}

void SkeletonHelper::oneDeskShowWater(VoSprite* sprite) { showProblem(sprite, true, kWaterIcon); }

void SkeletonHelper::oneDeskHideWater(VoSprite* sprite) { showProblem(sprite, false, kWaterIcon); }

void SkeletonHelper::oneDeskShowWaterIcon(VoSprite* sprite) {
  showProblemIcon(sprite, GameSaveData::getInstance()->getP012ShowIdx(), kWaterIcon);
}

void SkeletonHelper::oneDirtyShowDirty(VoSprite* sprite) { showProblem(sprite, true, kDirtIcon); }

void SkeletonHelper::oneDirtyHideDirty(VoSprite* sprite) { showProblem(sprite, false, kDirtIcon); }

void SkeletonHelper::oneDirtyShowDirtyIcon(VoSprite* sprite) {
  showProblemIcon(sprite, GameSaveData::getInstance()->getP013ShowIdx(), kDirtIcon);
}

// ----- plates -----

void SkeletonHelper::updatePlate(VoLayer* layer, int seat) {
  if (!layer) {
    logProblem("the plate layer of seat %s is missing from the layout; it is left out", std::to_string(seat));
    return;
  }
  const int plate = storedPlate(seat);
  auto* picture = dynamic_cast<VoSprite*>(layer->getChildByName("plate"));
  if (picture) {
    // The picture comes from the stored plate, so a choice made by tapping is there again on the
    // next build.
    picture->loadSpriteTexture(platePicture(plate), false, true);
  } else {
    logProblem("the plate layer of seat %s has no plate picture", std::to_string(seat));
  }
  showChild(layer, "cleanLayer", true);
  showChild(layer, "dirtyLayer", false);
  // Packs seat and plate into one number for onPlateClicked: seat 2 with plate 3 gives 32, and 32
  // % 10 and 32 / 10 give them back. This holds while seats stay below 10.
  layer->setTag(seat + 10 * plate);
  layer->noClickMoveEffect();
  layer->setTouchSwallowsTouches(false);
  // Limits the touch to the picture's area, worked out in the layer's own space. A centre of (100,
  // 80) and a size of 60 by 40 give a rectangle from (70, 60). Without a picture the layer keeps
  // its own touch area.
  if (picture) {
    const engine::Size size = picture->getContentSize();
    const engine::Vec2 centre = layer->convertToNodeSpace(picture->getPositionWorld());
    layer->setCustomizeTouchRect(
        engine::Rect(centre.x - size.width / 2.f, centre.y - size.height / 2.f, size.width, size.height), true);
  }
  TouchBinder::bind(layer, this, &SkeletonHelper::onLayerTouchAble, &SkeletonHelper::onLayerWillMoveTo,
                    &SkeletonHelper::onLayerTouchEnded);
}

namespace {

void playPlateParticle(VoLayer* plate) {
  // The effect sits on the picture, or on the layer itself when there is none.
  engine::Node* picture = plate->getChildByName("plate");
  GameUtils::playParticle(picture ? picture : plate, kPlateParticle, engine::Vec2::ZERO, kParticleZOrder, true);
}

}  // namespace

void SkeletonHelper::onPlateClicked(VoLayer* plate) {
  // A copy, because cleanPlate changes the user string.
  const std::string state = plate->getUserString();
  if (state == "eating") return;
  if (state == "dirty") {
    // The seat is read from the user tag here, not from the tag. The callback may set this local
    // to -1, which skips the cleaning and leaves the plate dirty for another tap.
    int seat = static_cast<int>(plate->getUserTag());
    if (checkPlate_) checkPlate_(seat);
    // The guest still sat there and was sent away: the plate is cleaned by the next tap.
    if (seat >= 0) cleanPlate(plate, seat);
    return;
  }
  const int tag = plate->getTag();
  const int seat = tag % 10;
  const int current = tag / 10;
  // Plates count from 1 and wrap after the last: plate kPlateCount is followed by 1, never by 0.
  const int next = current < kPlateCount ? current + 1 : 1;
  if (auto* picture = SceneLookup("SkeletonHelper", nullptr).childAs<VoSprite>(plate, "plate")) {
    picture->loadSpriteTexture(platePicture(next), false, true);
  }
  // Stored and tagged even when the picture is missing, so the save data and the tag keep naming
  // the same plate.
  GameSaveData::getInstance()->setUsedPlateByIdx(seat, next);
  plate->setTag(seat + 10 * next);
  playPlateParticle(plate);
}

void SkeletonHelper::cleanPlate(VoLayer* plate, int seat) {
  // From here a tap changes the plate's design, since the state is no longer "dirty".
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
  // Both lists must reach the seat, or neither is changed, so picture and dish are forgotten
  // together. The caller has already ruled out a negative seat.
  if (seat < static_cast<int>(foods.size()) && seat < static_cast<int>(dishes.size())) {
    foods[seat].clear();
    dishes[seat] = -1;
    save->setAteFoods(foods);
    save->setAteFoodIdxs(dishes);
  }
  // The leftover picture is taken out for good, while "showFood" is merely hidden and stays for
  // later use.
  if (engine::Node* ate = plate->getChildByName("ateFood")) ate->removeFromParent();
  showChild(plate, "showFood", false);
}
