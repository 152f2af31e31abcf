/*
 * Slides a node in or out through GameUtils, or waits on the step for the same time when there is
 * nothing to slide.
 */
#include "scenes/dishes/StepSlides.h"

#include "engine/actions/ActionInstant.h"
#include "framework/VoBase.h"
#include "gameplay/GameUtils.h"
#include "scenes/dishes/CookingStep.h"

void StepSlides::in(CookingStep* step, engine::Node* node, float delay, float seconds,
                    const std::function<void()>& end) {
  // The saved position belongs to VoBase, so a node of another type is treated like a null one.
  auto* base = dynamic_cast<VoBase*>(node);
  if (!base) {
    // The wait covers the whole slide: a delay of 0.5 and 0.3 seconds of movement make 0.8.
    // Without a step, end is not called.
    if (step) step->delayExecute(delay + seconds, end);
    return;
  }
  GameUtils::moveInSlaverLayer(node, base->getSavedPosition(), delay, seconds, engine::CallFunc::create(end));
}

void StepSlides::out(CookingStep* step, engine::Node* node, const engine::Vec2& to, float delay, float seconds,
                     const std::function<void()>& end) {
  if (!node) {
    if (step) step->delayExecute(delay + seconds, end);
    return;
  }
  GameUtils::moveOutSlaverLayer(node, to, delay, seconds, engine::CallFunc::create(end));
}
