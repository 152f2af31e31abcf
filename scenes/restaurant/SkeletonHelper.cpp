/*
 * Builds the restaurant's skeleton props and turns touches on them, on layout sprites and on plate
 * layers into reactions. buildProp names a skeleton, binds its handlers and adds it beside the
 * placeholder; the getters then start its animations and, for some props, a listener that brings
 * it back to rest. A touch runs through touch-able, will-move-to and touch-ended, which share
 * moved_ and touchStart_ and keep the interlock, and the user string picks the reaction. Tags,
 * user tags and boxBusy_ mark a prop as busy until a listener or a delay clears them.
 */
#include "scenes/restaurant/SkeletonHelper.h"

#include <string>

#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "engine/skeleton/Animation.h"
#include "framework/TouchBinder.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "platform/VoUtils.h"
#include "scenes/restaurant/RestaurantTouchLock.h"
#include "shell/Common.h"

namespace {

// Boxes count from 1 in animation names and track numbers, and from 0 in boxOrder_ and boxBusy_.
constexpr int kBoxes = 6;
// The press of a problem's icon, and the action tags it runs under.
constexpr float kPressedIconScale = 0.9f;
constexpr float kPressTime = 0.1f;
constexpr int kLightIconPressTag = 3;
constexpr int kSpriteIconPressTag = 1;
constexpr const char* kBoardTapSound = "P051:025";
constexpr const char* kBalloonTapSound = "P051:024";
constexpr const char* kPlantTapSound = "P051:018";
constexpr const char* kHeartJumpSound = "P051:026";

void logProp(const char* format, const std::string& what) {
  engine::logPrint(engine::LogPriority::WARN, "SkeletonHelper", format, what.c_str());
}

std::string orNone(const char* text) { return text ? text : "(none)"; }

// Stops the running action of the same tag first, so that a quick release does not leave the press
// and the return both driving the scale. A null icon is allowed, which lets callers pass a failed
// lookup straight in.
void scaleIconTo(engine::Node* icon, float scale, int tag) {
  if (!icon) return;
  icon->stopActionByTag(tag);
  engine::Action* action = engine::ScaleTo::create(kPressTime, scale);
  action->setTag(tag);
  icon->runAction(action);
}

}  // namespace

SkeletonHelper* SkeletonHelper::create() {
  auto* layer = new SkeletonHelper();
  if (!layer->init()) {
    engine::logPrint(engine::LogPriority::ERROR, "SkeletonHelper", "the props layer could not be set up");
    // Deleted by hand, since the layer joins the autorelease pool only after init succeeds.
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

// ----- the interlock -----

bool SkeletonHelper::beginPropTouch(VoTouchEvent* event) {
  // One flag and one start point serve all props, because a second touch is refused before it can
  // overwrite them.
  return RestaurantTouchLock::takeFor(event, moved_, touchStart_);
}

bool SkeletonHelper::movePropTouch(engine::Node* node, VoTouchEvent* event) {
  RestaurantTouchLock::endOnDrift(node, event, moved_, touchStart_);
  // No prop follows the finger.
  return false;
}

bool SkeletonHelper::endPropTouch(engine::Node* node) {
  // After a drift the floors get the gesture, so the interlock goes back now and not after the
  // tap's delay.
  if (moved_) {
    RestaurantTouchLock::release();
    return false;
  }
  // A heart the scene removes at its tap takes its delayed release with it.
  RestaurantTouchLock::releaseAfterTap(node);
  return true;
}

bool SkeletonHelper::onSkeletonTouchAble(engine::Node* node, VoTouchEvent* event) {
  // Must come first: a refused touch may not press an icon, and touchStart_ is fresh only once
  // this succeeds.
  if (!beginPropTouch(event)) return false;
  auto* skeleton = dynamic_cast<VoSkeletonAnimation*>(node);
  if (!skeleton) return true;
  // The user reference holds a problem's icon, as a broken lamp has; for other props the cast
  // gives null and nothing is pressed.
  if (auto* icon = dynamic_cast<VoSprite*>(skeleton->getUserRef())) {
    scaleIconTo(icon, kPressedIconScale, kLightIconPressTag);
  }
  // The balloon answers as the finger goes down, while the other props wait for touch-ended. A
  // later drift therefore does not take its reaction back.
  if (skeleton->getUserString() == "balloon") onBalloonClicked(skeleton, touchStart_);
  return true;
}

bool SkeletonHelper::onSkeletonWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  return movePropTouch(node, event);
}

void SkeletonHelper::onSkeletonTouchEnded(engine::Node* node, VoTouchEvent*) {
  auto* skeleton = dynamic_cast<VoSkeletonAnimation*>(node);
  // A tap's callback may take the prop out of the scene.
  engine::RefPtr<engine::Node> keep(node);
  // The icon returns to full size before tap and drift are told apart, so a drift does not leave
  // it small.
  if (skeleton) {
    if (auto* icon = dynamic_cast<VoSprite*>(skeleton->getUserRef())) scaleIconTo(icon, 1.f, kLightIconPressTag);
  }
  // endPropTouch stands first in the condition so that the interlock is given back even when the
  // node is no skeleton.
  if (!endPropTouch(node) || !skeleton) return;
  const std::string& name = skeleton->getUserString();
  if (name == "board") {
    onBoardClicked(skeleton);
  } else if (name == "plant01" || name == "plant02") {
    onPlantClicked(skeleton);
  } else if (name == "light01") {
    onLightClicked(skeleton);
  } else if (name == "heart") {
    onHeartClicked(skeleton);
  }
}

bool SkeletonHelper::onSpriteTouchAble(engine::Node* node, VoTouchEvent* event) {
  if (!beginPropTouch(event)) return false;
  // Either name may be absent from the sprite; scaleIconTo skips the null. One handler thus serves
  // both puddles and dirt.
  for (const char* icon : {"waterIcon", "p013_icon"}) {
    scaleIconTo(node ? node->getChildByName(icon) : nullptr, kPressedIconScale, kSpriteIconPressTag);
  }
  return true;
}

bool SkeletonHelper::onSpriteWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  return movePropTouch(node, event);
}

void SkeletonHelper::onSpriteTouchEnded(engine::Node* node, VoTouchEvent*) {
  // Holds the node through the callbacks below, which may take it out of the scene.
  engine::RefPtr<engine::Node> keep(node);
  for (const char* icon : {"waterIcon", "p013_icon"}) {
    scaleIconTo(node ? node->getChildByName(icon) : nullptr, 1.f, kSpriteIconPressTag);
  }
  if (!endPropTouch(node)) return;
  VoBase* sprite = VoBase::convertToVoBase(node);
  if (!sprite) return;
  if (sprite->getUserString() == "water") {
    if (waterClick_) waterClick_(kPuddle);
  } else if (sprite->getUserString() == "dirty") {
    if (dirtyClick_) dirtyClick_(kDirt);
  }
}

bool SkeletonHelper::onLayerTouchAble(engine::Node*, VoTouchEvent* event) { return beginPropTouch(event); }

bool SkeletonHelper::onLayerWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  return movePropTouch(node, event);
}

void SkeletonHelper::onLayerTouchEnded(engine::Node* node, VoTouchEvent*) {
  engine::RefPtr<engine::Node> keep(node);
  if (!endPropTouch(node)) return;
  if (auto* plate = dynamic_cast<VoLayer*>(node)) plates_.onPlateClicked(plate);
}

// ----- building -----

VoSkeletonAnimation* SkeletonHelper::buildProp(engine::Node* placeholder, const char* file, int zOrderOffset,
                                               const std::string& name) {
  // The parent is needed as well as the placeholder, because the skeleton becomes the
  // placeholder's sibling.
  if (!placeholder || !placeholder->getParent()) {
    logProp("the prop %s has no placeholder in the layout; it is not built", name);
    return nullptr;
  }
  VoSkeletonAnimation* skeleton = file ? VoSkeletonAnimation::createWithFile(file, 1.f) : nullptr;
  if (!skeleton) {
    logProp("the skeleton %s cannot be built; the prop is left out", orNone(file));
    return nullptr;
  }
  // The name selects the prop's tap.
  skeleton->setName(name);
  skeleton->setUserString(name);
  skeleton->noClickMoveEffect();
  // Nodes beneath still receive the touch, which the floors need when a drift hands them the
  // gesture; the interlock is what keeps other items from acting on it.
  skeleton->setTouchSwallowsTouches(false);
  TouchBinder::bind(skeleton, this, &SkeletonHelper::onSkeletonTouchAble, &SkeletonHelper::onSkeletonWillMoveTo,
                    &SkeletonHelper::onSkeletonTouchEnded);
  // Copied without conversion, since both nodes share one parent and so one coordinate space.
  skeleton->setPosition(placeholder->getPosition());
  placeholder->getParent()->addChild(skeleton, placeholder->getLocalZOrder() + zOrderOffset);
  return skeleton;
}

VoSkeletonAnimation* SkeletonHelper::getHeart(engine::Node* placeholder, bool jump) {
  VoSkeletonAnimation* heart = buildProp(placeholder, kHeartSkeleton, 0, "heart");
  if (!heart) return nullptr;
  if (jump) {
    Common::sound.play(kHeartJumpSound);
    heart->playAnimation("aniJump", false, 0);
    // Queued behind the jump on the same track, so the idle loop begins when the jump ends.
    heart->addAnimation("aniIdle", true, 0, 0.f);
  } else {
    heart->playAnimation("aniIdle", true, 0);
  }
  return heart;
}

VoSkeletonAnimation* SkeletonHelper::getBoard(engine::Node* placeholder, const char* file) {
  VoSkeletonAnimation* board = buildProp(placeholder, file, 0, "board");
  if (!board) return nullptr;
  // Tag 0 means the board rests and 1 that its click plays; onBoardClicked refuses taps in
  // between.
  board->setTag(0);
  board->playAnimation("aniIdle", true, 0);
  board->setCompleteListener([board](int track, int) {
    // The idle on track 0 reports here too; only the click on track 1 may bring the board back to
    // rest.
    if (track != 1) return;
    board->setTag(0);
    board->playAnimation("aniIdle", true, 0);
  });
  return board;
}

VoSkeletonAnimation* SkeletonHelper::getBalloon(engine::Node* placeholder, const char* file) {
  VoSkeletonAnimation* balloon = buildProp(placeholder, file, 0, "balloon");
  if (!balloon) return nullptr;
  balloon->setTag(0);
  // A new balloon rests in every box: a box still playing on the one it replaces is not busy here.
  boxBusy_.fill(0);
  balloon->playAnimation("aniIdle", true, 0);
  // Box k plays on track k, so the boxes run independently of each other and of the idle on track
  // 0.
  for (int k = 1; k <= kBoxes; ++k) {
    const std::string name = VoUtils::stringAddInt("box", k, 1);
    if (engine::skel::TrackEntry* entry = balloon->playAnimation(name.c_str(), false, k)) {
      // Seeks to the end, so that a new balloon shows its boxes as they look after playing and
      // does not play all six at once.
      if (entry->animation) balloon->seekAnimation(entry, entry->animation->getDuration());
    }
  }
  balloon->setCompleteListener([this](int track, int) {
    // Track 3 clears boxBusy_[2]. The idle's track 0 must be kept out, as it would index -1.
    if (track >= 1 && track <= kBoxes) boxBusy_[track - 1] = 0;
  });
  return balloon;
}

VoSkeletonAnimation* SkeletonHelper::getPlant(engine::Node* placeholder, int floor, const char* file) {
  if (floor != 2 && floor != 3) {
    logProp("a plant stands on floor 2 or 3 only, not on floor %s", std::to_string(floor));
    return nullptr;
  }
  VoSkeletonAnimation* plant =
      buildProp(placeholder, file, kFrontZOrder, VoUtils::stringAddInt("plant", floor - 1, 2));
  if (!plant) return nullptr;
  plant->setTag(0);
  // Two marks run side by side: the user tag is 1 while the plant shakes (track 3), the tag is 1
  // while the butterfly is stirred (track 4). Their idles use tracks 1 and 2.
  plant->setUserTag(0.f);
  plant->playAnimation("aniIdle", true, 1);
  plant->playAnimation("aniIdlehudie", true, 2);
  plant->setCompleteListener([plant](int track, int) {
    if (track == 3) {
      plant->setUserTag(0.f);
      plant->playAnimation("aniIdle", true, 1);
    } else if (track == 4) {
      if (plant->getUserTag() > 0.f) {
        // The plant still shakes, so the butterfly does not settle yet.
        plant->playAnimation("aniClickhudie", false, 4);
      } else {
        plant->setTag(0);
        plant->playAnimation("aniIdlehudie", true, 2);
      }
    }
  });
  return plant;
}

VoSkeletonAnimation* SkeletonHelper::getLight(engine::Node* placeholder, engine::Node* farPlaceholder, int floor,
                                              VoSprite* icon, const char* file) {
  VoSkeletonAnimation* light = buildProp(placeholder, file, kFrontZOrder, "light01");
  if (!light) return nullptr;
  lamps_.add(light, placeholder, farPlaceholder, floor, icon, file);
  return light;
}

// ----- taps -----

void SkeletonHelper::onHeartClicked(VoSkeletonAnimation* heart) {
  // Disabled before the callback, so one heart is not reported twice. The callback may remove the
  // heart, so nothing here uses it afterwards.
  heart->setEnabled(false, true);
  if (heartClick_) heartClick_(heart);
}

void SkeletonHelper::onBoardClicked(VoSkeletonAnimation* board) {
  if (board->getTag() > 0) return;
  board->setTag(1);
  Common::sound.play(kBoardTapSound);
  // Clears the idle from track 0, which would otherwise play along with the click; the complete
  // listener starts it again.
  board->stopAllAnimation();
  board->playAnimation("aniClick", false, 1);
}

void SkeletonHelper::onBalloonClicked(VoSkeletonAnimation* balloon, const engine::Vec2& world) {
  // The box test works in the balloon's own space, while the touch was noted in world coordinates.
  const engine::Vec2 point = balloon->convertToNodeSpace(world);
  for (int box : boxOrder_) {
    // A playing box is passed over, so a touch where boxes overlap can reach the next one in
    // boxOrder_. At most one box answers a touch.
    if (boxBusy_[box] != 0) continue;
    const std::string name = VoUtils::stringAddInt("box", box + 1, 1);
    if (!isInOneBox(balloon, point, name.c_str())) continue;
    Common::sound.play(kBalloonTapSound);
    boxBusy_[box] = 1;
    // Index 1 plays "box2" on track 2, and the listener clears index 1 when that track completes.
    balloon->playAnimation(name.c_str(), false, box + 1);
    return;
  }
}

void SkeletonHelper::onPlantClicked(VoSkeletonAnimation* plant) {
  if (plant->getUserTag() > 0.f) return;
  plant->setUserTag(1.f);
  Common::sound.play(kPlantTapSound);
  plant->stopAnimation(1);
  plant->playAnimation("aniClick", false, 3);
  // The butterfly may still be flying from an earlier tap after the plant has come to rest. Then
  // only the plant restarts, and the listener repeats the flight while the user tag is up.
  if (plant->getTag() <= 0) {
    plant->setTag(1);
    plant->stopAnimation(2);
    plant->playAnimation("aniClickhudie", false, 4);
  }
}

void SkeletonHelper::onLightClicked(VoSkeletonAnimation* light) {
  if (light->getTag() != 0) return;
  light->setTag(1);
  if (lamps_.tap(light) && lightClick_) lightClick_(kBrokenLight);
  // The delay runs on this layer and not on the lamp, so the lamp is held until then in case it
  // leaves the scene first.
  engine::RefPtr<VoSkeletonAnimation> lamp(light);
  runActionDelay(kLightLockSeconds, [lamp] { lamp->setTag(0); });
}

bool SkeletonHelper::isInOneBox(VoSkeletonAnimation* skeleton, const engine::Vec2& point, const char* slot) {
  return GameUtils::isClickInSkeleton(skeleton, point, slot);
}
