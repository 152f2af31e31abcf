/*
 * Runs the stage in which leaves are dragged from a plate into a bowl. setUp has to come first,
 * since it finds the plate, the ware and the slots the other calls rest on, and makeArrow before
 * bringPlate if the first hint is to show. A touch on the ware takes the next leaf of the shuffled
 * order, moves carry it, and the release lands it in its slot or sends it back. leafInHand_ and
 * slotInHand_ stay set until that closing animation ends, which keeps a second leaf from being
 * taken meanwhile.
 */
#include "scenes/dishes/SaladLeaves.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/platform/Random.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/TipArrowSprite.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/SaladMoves.h"
#include "shell/Common.h"
#include "shell/ZOrder.h"

using engine::CallFunc;
using engine::Node;
using engine::Vec2;

namespace {

constexpr int kLeafKinds = 3;
// The leaf plate waits this far above its place until the bowl is in.
constexpr float kPlateLift = 275.f;
constexpr int kPlateZOrder = ZOrder::kAboveSiblings;
constexpr float kQuickSeconds = 0.1f;
constexpr float kReturnSeconds = 0.3f;
constexpr float kPlateSeconds = 0.5f;
constexpr float kLeafTipDelay = 3.f;
constexpr float kTipPause = 3.f;
constexpr float kTipDuration = 1.f;

}  // namespace

void SaladLeaves::setUp(CookingStep* step, VoLayer* bowl, std::function<void()> laid) {
  step_ = step;
  bowl_ = bowl;
  laid_ = std::move(laid);
  // The same order numbers the plate's leaves and the bowl's slots, so a leaf and its slot share a
  // number: an entry of 4 stands for leaf05 and pos05.
  std::shuffle(leafOrder_.begin(), leafOrder_.end(), engine::Random::generator());
  leafKind_ = VoUtils::randomInt(kLeafKinds);
  const std::string leafImage = NumberedText::of("game/p001_salad/lettuce_leaf%02d.png", leafKind_ + 1);
  for (int i = 0; i < kLeafCount && bowl_; ++i) {
    auto* slot = step->findChildAs<VoSprite>(bowl_, NumberedText::of("pos%02d", leafOrder_[i] + 1).c_str());
    if (!slot) continue;
    slot->loadSpriteTexture(leafImage, false, false);
    // Hidden and at zero opacity, the slot already holds the leaf's picture, so a landing only has
    // to reveal it.
    slot->setVisible(false);
    slot->setOpacity(0);
  }
  if ((leafPlate_ = step->findLayer("layer_ware"))) {
    // The resting position is saved before the lift, because makeArrow, bringPlate and
    // takePlateAway all compute from it.
    leafPlate_->saveCurrentPosition();
    leafPlate_->setPosition(leafPlate_->getSavedPosition() + Vec2(0.f, kPlateLift));
    leafPlate_->setLocalZOrder(kPlateZOrder);
    ware_ = step->findChildAs<VoSprite>(leafPlate_, "ware");
    for (int i = 0; i < kLeafCount; ++i) {
      auto* leaf = step->findChildAs<VoSprite>(leafPlate_, NumberedText::of("leaf%02d", leafOrder_[i] + 1).c_str());
      if (!leaf) continue;
      // Picking a leaf up scales it to 1, so its scale on the plate is kept here for the way back.
      leaf->saveCurrentScale();
      leaf->loadSpriteTexture(leafImage, false, false);
      leaf->setVisible(true);
      // The leaf taken first lies on top: i = 0 gets kTopLeaf and each later one sits a step
      // lower.
      leaf->setLocalZOrder(ZOrder::SaladLeaves::kTopLeaf - i);
    }
  }
  if (ware_) {
    ware_->noClickMoveEffect();
    // The ware takes the touches, not the single leaves, so the player can't choose a leaf.
    // Without a ware the stage takes no touches.
    TouchBinder::bind(ware_, this, &SaladLeaves::onLeafTouchAble, &SaladLeaves::onLeafWillMoveTo,
                      &SaladLeaves::onLeafTouchEnded);
  }
}

void SaladLeaves::makeArrow() {
  if (!leafPlate_ || !leafPlate_->getParent()) return;
  // Built from the saved position, the arrow points at the plate's resting place even while the
  // plate is still lifted.
  leafArrow_ = TipArrowSprite::create("game/common/arrowSmall.png", leafPlate_->getSavedPosition() + Vec2(30.f, 30.f),
                                      -45.f, 1.f);
  if (!leafArrow_) return;
  leafPlate_->getParent()->addChild(leafArrow_, leafPlate_->getLocalZOrder() + 1);
  leafArrow_->setVisible(false);
}

void SaladLeaves::bringPlate() {
  if (!leafPlate_) return;
  Common::sound.play("Common:itemIn");
  // The plate stays disabled while it drops and is enabled again in the callback, once it has
  // arrived.
  leafPlate_->setEnabled(false, true);
  leafPlate_->runAction(engine::Sequence::create(
      engine::EaseBackOut::create(engine::MoveTo::create(kPlateSeconds, leafPlate_->getSavedPosition())),
      CallFunc::create([this] {
        leafPlate_->setEnabled(true, true);
        playLeafArrowTip(kLeafTipDelay);
      }),
      nullptr));
}

void SaladLeaves::takePlateAway() {
  if (!leafPlate_) return;
  leafPlate_->runAction(engine::EaseBackIn::create(
      engine::MoveTo::create(kPlateSeconds, leafPlate_->getSavedPosition() + Vec2(0.f, kPlateLift))));
}

void SaladLeaves::playLeafArrowTip(float delay) {
  if (!leafArrow_) return;
  leafArrow_->setVisible(true);
  leafArrow_->playTipAni(KuAniTypeArrowNudge, true, delay, kTipPause, kTipDuration);
}

void SaladLeaves::stopLeafArrowTip() {
  if (leafArrow_) leafArrow_->stopTipAni();
}

// Refuses the touch while a leaf is held or still flying. The check on leavesLaid_ also keeps the
// index into leafOrder_ in range once the sixth leaf is laid.
bool SaladLeaves::onLeafTouchAble(Node*, VoTouchEvent* event) {
  if (leafInHand_ || !ware_ || !bowl_ || leavesLaid_ >= kLeafCount) return false;
  const int number = leafOrder_[static_cast<size_t>(leavesLaid_)] + 1;
  auto* leaf = step_->findChildAs<VoSprite>(leafPlate_, NumberedText::of("leaf%02d", number).c_str());
  Node* slot = step_->findChild(bowl_, NumberedText::of("pos%02d", number).c_str());
  if (!leaf || !slot) return false;
  Common::sound.play("Common:take");
  stopLeafArrowTip();
  leafInHand_ = leaf;
  slotInHand_ = slot;
  // This is the leaf's home on the plate, used both after a miss and when a laid leaf is put back
  // out of sight.
  leaf->saveCurrentPosition();
  SaladMoves::runTagged(leaf,
                        SaladMoves::moveAndScale(kQuickSeconds, SaladMoves::touchIn(leafPlate_, event), 1.f, 1.f));
  SaladMoves::repeatFade(slot, 180, true, 0.f);
  return true;
}

bool SaladLeaves::onLeafWillMoveTo(Node*, VoTouchEvent* event) {
  if (leafInHand_) leafInHand_->setPosition(SaladMoves::touchIn(leafPlate_, event));
  return false;
}

void SaladLeaves::onLeafTouchEnded(Node*, VoTouchEvent* event) {
  // The saved position and scale need the sprite type, while the field holds a plain node. The
  // local copies also outlive the fields, which are cleared later.
  auto* leaf = dynamic_cast<VoSprite*>(leafInHand_);
  Node* slot = slotInHand_;
  if (!leaf || !slot) return;
  // The finger's position decides, not the leaf's. Without an event the release counts as a miss.
  if (event && GameUtils::isTouchInsideNode(event->touch, slot)) {
    Common::sound.play("Common:put_item");
    Common::sound.play("P001:003");
    // Zero duration ends the blink and hides the slot, so it stays out of sight until the leaf has
    // flown in.
    SaladMoves::repeatFade(slot, 0, false, 0.f);
    // Leaf and slot have different parents, so the slot's position goes through world space into
    // the space the leaf moves in.
    const Vec2 target =
        leaf->getParent()->convertToNodeSpace(slot->getParent()->convertToWorldSpace(slot->getPosition()));
    SaladMoves::runTagged(leaf, engine::Sequence::create(SaladMoves::moveAndScale(0.2f, target, 1.f, 1.f),
                                                         CallFunc::create([this, leaf, slot] {
                                                           // The leaf never changes parent: it vanishes,
                                                           // returns to its place on the plate, and the slot
                                                           // with the same picture appears in its stead.
                                                           leaf->setVisible(false);
                                                           leaf->setPosition(leaf->getSavedPosition());
                                                           slot->setVisible(true);
                                                           slot->setOpacity(255);
                                                           leafPlaced();
                                                         }),
                                                         nullptr));
    return;
  }
  // The slot fades over the same 0.3 seconds the leaf needs to fly home.
  SaladMoves::repeatFade(slot, 0, false, kReturnSeconds);
  SaladMoves::runTagged(
      leaf, engine::Sequence::create(SaladMoves::moveAndScale(kReturnSeconds, leaf->getSavedPosition(),
                                                              leaf->getSavedScaleX(), leaf->getSavedScaleY()),
                                     CallFunc::create([this] {
                                       // Cleared on arrival, not on release, so that
                                       // onLeafTouchAble can't pick up a leaf in mid-flight.
                                       leafInHand_ = nullptr;
                                       slotInHand_ = nullptr;
                                       playLeafArrowTip(kLeafTipDelay);
                                     }),
                                     nullptr));
}

// Frees the hand for the next leaf and counts this one. The fifth leaf gives 5 < 6 and brings the
// hint back; the sixth calls laid_ if one was given.
void SaladLeaves::leafPlaced() {
  leafInHand_ = nullptr;
  slotInHand_ = nullptr;
  ++leavesLaid_;
  if (leavesLaid_ < kLeafCount) {
    playLeafArrowTip(kLeafTipDelay);
    return;
  }
  if (laid_) laid_();
}
