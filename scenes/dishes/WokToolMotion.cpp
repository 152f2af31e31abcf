/*
 * Moves a tool node in one of two manners chosen by the snaps flag: an immediate eased entry and a
 * jump to the finger, or a delayed slide and a short timed move. A sliding grab leaves a tagged
 * action running, which follow cancels before it takes over the position.
 */
#include "scenes/dishes/WokToolMotion.h"

#include <utility>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Node.h"
#include "engine/core/Touch.h"
#include "gameplay/GameUtils.h"
#include "scenes/dishes/CookingStep.h"
#include "shell/Common.h"

namespace {

constexpr float kSlideDelay = 0.5f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kEaseInSeconds = 0.5f;
constexpr float kToFingerSeconds = 0.1f;

// A touch gives a world location while a node's position is in its parent's space; a node without
// a parent takes the location unchanged.
engine::Vec2 touchInParent(engine::Node* node, engine::Touch* touch) {
  return node->getParent() ? node->getParent()->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
}

}  // namespace

void WokToolMotion::bringIn(bool snaps, engine::Node* tool, const engine::Vec2& home, const std::string& sound,
                            std::function<void()> arrived) {
  if (!sound.empty()) Common::sound.play(sound);
  engine::CallFunc* end = engine::CallFunc::create(std::move(arrived));
  if (snaps) {
    tool->runAction(
        engine::Sequence::create(engine::EaseBackOut::create(engine::MoveTo::create(kEaseInSeconds, home)), end, nullptr));
    return;
  }
  GameUtils::moveInSlaverLayer(tool, home, kSlideDelay, kSlideSeconds, end);
}

void WokToolMotion::playGrabSound(bool snaps, const std::string& key) {
  if (snaps) {
    GameUtils::playSound(key.c_str());
  } else {
    Common::sound.play(key);
  }
}

void WokToolMotion::grab(bool snaps, engine::Node* tool, engine::Touch* touch) {
  if (snaps) {
    if (tool->getParent()) tool->setPosition(tool->getParent()->convertToNodeSpace(touch->getLocation()));
    return;
  }
  engine::Action* toFinger = engine::MoveTo::create(kToFingerSeconds, touchInParent(tool, touch));
  toFinger->setTag(CookingStep::kToFingerTag);
  tool->runAction(toFinger);
}

void WokToolMotion::putAtFinger(engine::Node* tool, engine::Touch* touch) { tool->setPosition(touchInParent(tool, touch)); }

void WokToolMotion::follow(engine::Node* tool, engine::Touch* touch) {
  // Left running, the move would go on writing its own positions over those set here until its 0.1
  // s were up.
  tool->stopActionByTag(CookingStep::kToFingerTag);
  putAtFinger(tool, touch);
}
