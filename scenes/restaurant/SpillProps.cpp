/*
 * Switches the puddles and the dirt on and off, along with the small icon each carries as a child.
 * Every public method forwards to one of three shared helpers with the icon name of its kind, and
 * with the saved floor where that matters. The icon's tag is the state they share: above 0 it
 * counts as already popped in, and at 0 it may still pop in. Sprites go through prepare first,
 * then show or hide, and showIcon after a show.
 */
#include "scenes/restaurant/SpillProps.h"

#include <string>

#include "engine/platform/Log.h"
#include "framework/TouchBinder.h"
#include "framework/VoSprite.h"
#include "gameplay/Interaction.h"
#include "scenes/restaurant/SkeletonHelper.h"
#include "shell/GameSaveData.h"

namespace {

constexpr const char* kWaterIcon = "waterIcon";
constexpr const char* kDirtIcon = "p013_icon";

// Showing and hiding both hide the icon and set its tag back to 0, so a problem that returns gets
// a fresh pop-in from showIcon.
void show(VoSprite* sprite, bool visible, const char* icon) {
  if (!sprite) return;
  sprite->setVisible(visible);
  if (engine::Node* child = sprite->getChildByName(icon)) {
    child->setVisible(false);
    child->setTag(0);
  }
}

// The sprite's own tag has to equal the saved floor, and prepare does not set that tag. With the
// saved floor at 3, a sprite tagged 2 is left alone.
void showIcon(VoSprite* sprite, int shownFloor, const char* icon) {
  if (!sprite || sprite->getTag() != shownFloor) return;
  engine::Node* child = sprite->getChildByName(icon);
  // Once per problem: the icon has popped in while the problem stays.
  if (!child || child->getTag() > 0) return;
  child->setTag(1);
  // The icon pops in as every problem's icon does.
  Interaction::show(child, 0, 0.f, 1.f, 0.3f, nullptr, nullptr);
}

int waterFloor() { return GameSaveData::getInstance()->getP012ShowIdx(); }

int dirtFloor() { return GameSaveData::getInstance()->getP013ShowIdx(); }

}  // namespace

SpillProps::SpillProps(SkeletonHelper& layer) : layer_(layer) {}

void SpillProps::prepare(VoSprite* sprite, int floor, int shownFloor, const char* name, const char* icon) {
  if (!sprite) {
    engine::logPrint(engine::LogPriority::WARN, "SkeletonHelper", "the %s is missing from the layout; it is left out",
                     name);
    return;
  }
  const bool shown = shownFloor == floor;
  sprite->setVisible(shown);
  // The document keeps its own name for the sprite: the prop's name selects the tap.
  sprite->setUserString(name);
  // A problem already present at setup starts with its icon marked as popped in, so showIcon skips
  // it until show resets the tag. On any other floor the tag starts at 0.
  if (engine::Node* child = sprite->getChildByName(icon)) child->setTag(shown ? 1 : 0);
  sprite->saveCurrentScale();
  sprite->noClickMoveEffect();
  sprite->setTouchSwallowsTouches(false);
  TouchBinder::bind(sprite, &layer_, &SkeletonHelper::onSpriteTouchAble, &SkeletonHelper::onSpriteWillMoveTo,
                    &SkeletonHelper::onSpriteTouchEnded);
}

void SpillProps::prepareWater(VoSprite* sprite, int floor) { prepare(sprite, floor, waterFloor(), "water", kWaterIcon); }

void SpillProps::prepareDirt(VoSprite* sprite, int floor) { prepare(sprite, floor, dirtFloor(), "dirty", kDirtIcon); }

void SpillProps::showWater(VoSprite* sprite) { show(sprite, true, kWaterIcon); }

void SpillProps::hideWater(VoSprite* sprite) { show(sprite, false, kWaterIcon); }

void SpillProps::showWaterIcon(VoSprite* sprite) { showIcon(sprite, waterFloor(), kWaterIcon); }

void SpillProps::showDirt(VoSprite* sprite) { show(sprite, true, kDirtIcon); }

void SpillProps::hideDirt(VoSprite* sprite) { show(sprite, false, kDirtIcon); }

void SpillProps::showDirtIcon(VoSprite* sprite) { showIcon(sprite, dirtFloor(), kDirtIcon); }
