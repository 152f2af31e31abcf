/*
 * Lets the player drag egg skeletons and plays the way of a dropped one into a bowl. setUp turns
 * the names of a table into nodes, kept in lists that share one index per egg, and must run before
 * the touch handlers, which use its step. A mark in the egg's user string tells the end of a touch
 * whether to run putEggToBowl or flyBack, and both end in a callback that reports through the
 * hooks. canTake_ is false while an egg is on its way, and done_ records the landed ones.
 */
#include "scenes/dishes/EggCracking.h"

#include <utility>
#include <vector>

#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "engine/skeleton/Animation.h"
#include "framework/TouchBinder.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "platform/NumberedText.h"
#include "scenes/dishes/CookingStep.h"
#include "shell/Common.h"
#include "shell/ZOrder.h"

namespace {

constexpr float kToFingerSeconds = 0.1f;
constexpr float kHomeSeconds = 0.2f;
constexpr int kEasedMove = 1;
// The way into the bowl.
constexpr float kToRimSeconds = 0.5f;
constexpr float kAfterKnockSeconds = 0.3f;
constexpr float kOverBowlSeconds = 0.2f;
constexpr float kUprightSeconds = 0.5f;
constexpr float kToRestSeconds = 0.8f;

constexpr const char* kKnock = "aniAction01";
constexpr const char* kPour = "aniAction02";

float lengthOf(VoSkeletonAnimation* skeleton, const char* name) {
  const engine::skel::Animation* animation = skeleton ? skeleton->getAnimation(name) : nullptr;
  return animation ? animation->getDuration() : 0.f;
}

// Positions are set in the parent's space while touches come in world space; without a parent the
// point is passed through unchanged.
engine::Vec2 inParentOf(engine::Node* node, const engine::Vec2& world) {
  return node->getParent() ? node->getParent()->convertToNodeSpace(world) : world;
}

}  // namespace

EggCrackingTable EggCrackingTable::snailEggs() {
  EggCrackingTable table;
  for (int n = 1; n <= 3; ++n) {
    table.eggs.push_back(NumberedText::of("egganimation%02d", n));
    table.shadows.push_back(NumberedText::of("shadow%02d", n));
  }
  return table;
}

EggCrackingTable EggCrackingTable::tartEgg() {
  EggCrackingTable table;
  table.eggs = {"egg_sk"};
  table.shadows = {"egg_shadow"};
  table.oneAtATime = false;
  table.grabSoundUnlessPlaying = true;
  table.pickUpOffset = engine::Vec2::ZERO;
  table.toFingerTag = 2501;
  table.raiseWhileHeld = false;
  table.stopActionsBeforeFlyBack = false;
  table.restoreDepthAfterFlyBack = false;
  // With no stage the egg keeps its parent until the pour callback in putEggToBowl moves it into
  // the bowl.
  table.stageLayer = "";
  table.knockPoint = "pos_egg01";
  table.crackPoint = "pos_egg02";
  table.crackPointSpace = "pos_egg03";
  table.bowl = "bowl_side";
  table.bowlCover = "bowl_side_cover";
  table.landingPoint = "pos_egg03";
  table.landingNumbered = false;
  table.pourWaitsForKnock = false;
  return table;
}

bool EggCracking::setUp(CookingStep* step, EggCrackingTable table, Hooks hooks) {
  step_ = step;
  table_ = std::move(table);
  hooks_ = std::move(hooks);
  if (!step_) return false;
  dropArea_ = step_->findNode(table_.dropArea.c_str());
  if (!table_.stageLayer.empty()) stage_ = step_->findNode(table_.stageLayer.c_str());
  knockPoint_ = step_->findNode(table_.knockPoint.c_str());
  crackPoint_ = step_->findNode(table_.crackPoint.c_str());
  crackSpace_ = table_.crackPointSpace.empty() ? crackPoint_ : step_->findNode(table_.crackPointSpace.c_str());
  bowl_ = step_->findNode(table_.bowl.c_str());
  bowlCover_ = step_->findNode(table_.bowlCover.c_str());

  for (size_t index = 0; index < table_.eggs.size(); ++index) {
    VoSkeletonAnimation* egg = step_->findSkeleton(table_.eggs[index].c_str());
    if (!egg) continue;
    // The tag counts the eggs found, not the places in the table: if the second of three is
    // missing, the third gets tag 1 and landing point 2, while its shadow is still looked up by
    // its table place.
    egg->setTag(static_cast<int>(eggs_.size()));
    egg->noClickMoveEffect();
    TouchBinder::bind(egg, this, &EggCracking::onEggTouchAble, &EggCracking::onEggWillMoveTo,
                      &EggCracking::onEggTouchEnded);
    eggs_.push_back(egg);
    const std::string& shadow = index < table_.shadows.size() ? table_.shadows[index] : std::string();
    shadows_.push_back(shadow.empty() ? nullptr : step_->findNode(shadow.c_str()));
    const std::string landing = table_.landingNumbered
                                    ? NumberedText::of(table_.landingPoint.c_str(), egg->getTag() + 1)
                                    : table_.landingPoint;
    landing_.push_back(step_->findNode(landing.c_str()));
  }
  done_.assign(eggs_.size(), false);
  return !eggs_.empty();
}

// An unknown egg gives eggs_.size(), which getShadow and landingPointOf answer with null and the
// landing callback skips.
size_t EggCracking::indexOf(engine::Node* egg) const {
  for (size_t i = 0; i < eggs_.size(); ++i) {
    if (eggs_[i] == egg) return i;
  }
  return eggs_.size();
}

bool EggCracking::isEveryEggDone() const {
  for (bool done : done_) {
    if (!done) return false;
  }
  return !done_.empty();
}

bool EggCracking::onEggTouchAble(engine::Node* node, VoTouchEvent* event) {
  auto* egg = dynamic_cast<VoSkeletonAnimation*>(node);
  if (!egg || !event || !event->touch || !egg->getParent()) return false;
  if (table_.oneAtATime && !canTake_) return false;
  step_->stopFingerTip();
  if (table_.raiseWhileHeld) egg->setLocalZOrder(ZOrder::kPopup);
  // From here the egg stays disabled until flyBack enables it; this class does not enable one that
  // went into the bowl.
  egg->setEnabled(false, true);
  if (!table_.grabSoundUnlessPlaying || !Common::sound.isPlaying("Common:grab_item")) {
    Common::sound.play("Common:grab_item");
  }
  engine::Action* toFinger =
      engine::MoveTo::create(kToFingerSeconds, inParentOf(egg, event->touch->getLocation()) + table_.pickUpOffset);
  // The tag lets the first drag event stop this move, which would otherwise go on pulling the egg
  // to where it was grabbed.
  toFinger->setTag(table_.toFingerTag);
  egg->runAction(toFinger);
  if (engine::Node* shadow = getShadow(indexOf(egg))) shadow->setVisible(false);
  return true;
}

bool EggCracking::onEggWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  auto* egg = dynamic_cast<VoSkeletonAnimation*>(node);
  if (!egg || !event || !event->touch) return false;
  egg->stopActionByTag(table_.toFingerTag);
  egg->setPosition(inParentOf(egg, event->touch->getLocation()) + table_.dragOffset);
  // The finger drops the egg, not the egg's picture beside it.
  if (GameUtils::isTouchInsideNode(event->touch, dropArea_, engine::Size(1.f, 1.f))) {
    // The mark goes on before the touch is ended, because onEggTouchEnded reads it to choose the
    // bowl over the flight home.
    egg->setUserString("touchPos");
    egg->endThisTouch(event->touch);
  }
  return false;
}

void EggCracking::onEggTouchEnded(engine::Node* node, VoTouchEvent*) {
  auto* egg = dynamic_cast<VoSkeletonAnimation*>(node);
  if (!egg) return;
  if (egg->getUserString() == "touchPos") {
    putEggToBowl(egg);
    return;
  }
  flyBack(egg);
}

void EggCracking::flyBack(VoSkeletonAnimation* egg) {
  // A quick release can come while the 0.1 s pick-up move still runs; stopping it keeps two moves
  // from fighting over the position.
  if (table_.stopActionsBeforeFlyBack) egg->stopAllActions();
  Interaction::move(egg, kEasedMove, egg->getSavedPosition(), 0.f, kHomeSeconds, engine::Vec2::ZERO, 1.f, nullptr,
                    engine::CallFunc::create([this, egg] {
                      if (table_.restoreDepthAfterFlyBack) egg->restoreSavedZOrder();
                      if (hooks_.returned) hooks_.returned(egg);
                      if (engine::Node* shadow = getShadow(indexOf(egg))) shadow->setVisible(true);
                      // Enabled only on arrival, so the egg cannot be grabbed in mid-flight.
                      egg->setEnabled(true, true);
                    }));
}

void EggCracking::putEggToBowl(VoSkeletonAnimation* egg) {
  if (!egg) return;
  canTake_ = false;
  const float knock = lengthOf(egg, kKnock);
  const float pour = lengthOf(egg, kPour);
  if (stage_) {
    GameUtils::layerChange(egg, stage_, 0.f);
    if (bowl_) egg->setLocalZOrder(bowl_->getLocalZOrder() + 1);
  }
  engine::Node* landing = landingPointOf(indexOf(egg));
  if (!knockPoint_ || !crackPoint_ || !bowl_ || !landing) {
    // Without its way the egg is let go where it lies, so the step can still finish.
    engine::log("EggCracking: the egg's way into the bowl is incomplete; it stays where it was dropped");
  }

  // Legs whose node is missing are left out, but the knock, the pour and the closing callback are
  // queued regardless, so canTake_ opens again and the step hears of the landing.
  std::vector<engine::FiniteTimeAction*> way;
  if (knockPoint_) {
    // The knock point's position is used unconverted, so it has to be given in the space of the
    // parent the egg has now.
    way.push_back(engine::Spawn::create(
        engine::EaseSineOut::create(engine::MoveTo::create(kToRimSeconds, knockPoint_->getPosition())),
        engine::RotateTo::create(kToRimSeconds, knockPoint_->getRotation()), nullptr));
  }
  way.push_back(engine::CallFunc::create([egg] {
    Common::sound.play("P008:sfx_06");
    egg->playAnimation(kKnock, false, 0);
  }));
  way.push_back(engine::DelayTime::create(kAfterKnockSeconds));
  if (crackPoint_ && egg->getParent()) {
    engine::Node* space = crackSpace_ && crackSpace_->getParent() ? crackSpace_->getParent() : egg->getParent();
    const engine::Vec2 over = inParentOf(egg, space->convertToWorldSpace(crackPoint_->getPosition()));
    // The spawn lasts as long as its longer half: the egg is over the bowl after 0.2 s and upright
    // after 0.5 s, and only then does the pour callback run.
    way.push_back(engine::Spawn::create(engine::EaseSineOut::create(engine::MoveTo::create(kOverBowlSeconds, over)),
                                       engine::RotateTo::create(kUprightSeconds, 0.f), nullptr));
  }
  const float pourDelay = table_.pourWaitsForKnock ? knock : 0.f;
  way.push_back(engine::CallFunc::create([this, egg, pourDelay] {
    if (bowl_) {
      GameUtils::layerChange(egg, bowl_, 0.f);
      if (bowlCover_) egg->setLocalZOrder(bowlCover_->getLocalZOrder() - 1);
    }
    Common::sound.play("P008:sfx_07");
    egg->addAnimation(kPour, false, 0, pourDelay);
  }));
  // Counted from the moment the pour is queued, when the knock is already under way, so even a
  // pour that waits a full knock length has time to finish. A 1 s knock and a 2 s pour make this 3
  // s.
  way.push_back(engine::DelayTime::create(knock + pour));
  if (landing && bowl_) {
    // The egg is a child of the bowl by the time this runs, so the target is given in the bowl's
    // space.
    way.push_back(engine::MoveTo::create(kToRestSeconds, bowl_->convertToNodeSpace(CookingStep::worldPositionOf(landing))));
  }
  way.push_back(engine::CallFunc::create([this, egg] {
    canTake_ = true;
    const size_t index = indexOf(egg);
    // Set before the hook, so landed can ask isEveryEggDone and find this egg counted.
    if (index < done_.size()) done_[index] = true;
    if (hooks_.landed) hooks_.landed(egg);
  }));
  egg->runAction(engine::Sequence::create(way));
}
