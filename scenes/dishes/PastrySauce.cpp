/*
 * Counts the sauce stamps made by the forks and settles which sauce a level gets. One stage serves
 * both levels: makeLayers prepares a clipped layer and a grid for each, and aimAt then points the
 * stage at one of them, so it has to come later. Stamps return through the stage's gain callback
 * to onStamp, which adds them up per fork until the level is done. restart opens the count for the
 * next level.
 */
#include "scenes/dishes/PastrySauce.h"

#include <utility>

#include "engine/core/Touch.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/GameUtils.h"
#include "gameplay/QeClippingNode.h"
#include "platform/NumberedText.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/SeasoningBrush.h"

namespace {

constexpr float kFadeSeconds = 0.5f;

}  // namespace

SeasoningToolStyle PastrySauce::forkStyle() {
  // Fields not set below keep the steak brush's values, so a change there reaches the forks too.
  SeasoningToolStyle style = SeasoningToolStyle::steakBrush();
  style.liftSound = "Common:002";
  style.liftScale = 1.f;
  style.liftFromSaved = false;
  style.liftMoveSeconds = 0.1f;
  style.liftTurns = true;
  style.liftRotation = -75.f;
  style.liftRotateSeconds = 0.f;
  style.minDistance = kStampDistance;
  style.gain = 1.f;
  style.soundBeforePlaceGates = false;
  style.strokeSound = "P006:005";
  style.markFormat = "game/p006_pastry/sauce/sauce%02d.png";
  style.releaseMoveSeconds = 0.2f;
  style.releaseScaleSeconds = 0.1f;
  style.releaseRotateSeconds = 0.1f;
  return style;
}

void PastrySauce::makeLayers(const std::array<VoSprite*, kLevels>& masks) {
  for (size_t i = 0; i < kLevels; ++i) {
    VoSprite* mask = masks[i];
    // A level without a usable mask keeps a null layer.
    if (!mask || !mask->getParent()) continue;
    QeClippingNode* clipping = QeClippingNode::create(mask->getSpriteFileName(), false);
    if (!clipping) continue;
    clipping->setPosition(mask->getPosition());
    mask->getParent()->addChild(clipping, mask->getLocalZOrder() + 1);
    layers_[i] = clipping->getContentLayer();
  }
  // Apart from the loop above, so a mask gets its grid even when no clipping node could be made
  // for it.
  for (size_t i = 0; i < kLevels; ++i) {
    if (masks[i]) GameUtils::initBubble(masks[i], kGridSide, kGridSide, grids_[i], false);
  }
}

void PastrySauce::setUp(CookingStep* step, SeasoningStage::Settings settings, std::function<void()> levelDone) {
  levelDone_ = std::move(levelDone);
  settings.columns = kGridSide;
  settings.rows = kGridSide;
  // The stage is given this member's address, and the callback below captures this, so the object
  // must stay at one place in memory while the stage is in use.
  settings.markZOrder = &stampZOrder_;
  settings.strokeGapMilliseconds = kStampGapMilliseconds;
  settings.onGain = [this](engine::Node* fork, engine::Touch* touch) { onStamp(fork, touch); };
  stage_.setStep(step);
  stage_.setSettings(std::move(settings));
  for (int n = 1; n <= kKinds; ++n) {
    engine::Node* holder = step->findNode(NumberedText::of("layer_bottle%02d", n).c_str());
    auto* fork = dynamic_cast<VoSprite*>(step->findChild(holder, NumberedText::of("fork%02d", n).c_str()));
    if (!fork) continue;
    // Names count from 1 and tags from 0: "fork03" gets tag 2, the index onStamp uses for its
    // amount.
    fork->setTag(n - 1);
    if (std::unique_ptr<SeasoningBrush> tool = SeasoningBrush::createOnTool(stage_, fork, forkStyle())) {
      forks_.push_back(std::move(tool));
    }
  }
  amounts_.fill(0.f);
}

void PastrySauce::aimAt(int level, VoSprite* mask, VoSprite* sheet) {
  const size_t i = static_cast<size_t>(level);
  stage_.setTarget(mask);
  // Assigned as a copy, so the grid kept for the level stays as makeLayers built it.
  stage_.getCells() = grids_[i];
  stage_.setZone(sheet);
  stage_.setMarkLayer(layers_[i]);
  stage_.setHintTo(sheet);
  stage_.setProgress(0.f);
}

// The choice and the used sauces are left alone, so the used ones gather over both levels.
void PastrySauce::restart() {
  phase_ = Phase::Stamping;
  amounts_.fill(0.f);
}

void PastrySauce::fadeOut(int level) {
  if (auto* sauce = dynamic_cast<VoLayer*>(layers_[static_cast<size_t>(level)])) {
    sauce->runActionFadeOut(kFadeSeconds, 0.f, false);
  }
}

void PastrySauce::onStamp(engine::Node* fork, engine::Touch* touch) {
  const int sauce = fork ? fork->getTag() : -1;
  if (sauce < 0 || sauce >= kKinds) return;
  // Added before the phase is checked: a stamp after Done still raises its amount, but can no
  // longer choose a sauce or end the level again.
  amounts_[static_cast<size_t>(sauce)] += 1.f;
  int largest = 0;
  if (phase_ == Phase::Done || !PastryRules::isCompleteThisStep(amounts_, largest)) return;
  phase_ = Phase::Done;
  // Ends the drag in progress, since the finger may still be holding the fork when the level is
  // complete.
  if (VoBase* base = VoBase::convertToVoBase(fork)) base->endThisTouch(touch);
  choice_ = largest;
  // A flag, not a count: the same sauce on both levels leaves a single 1. It is set before
  // levelDone_ runs, so the callee can already read the choice.
  used_[static_cast<size_t>(largest)] = 1;
  if (levelDone_) levelDone_();
}
