/*
 * Builds and starts the short animations that the leaf and sauce stages share. runTagged swaps the
 * action under the drag tag, and swell and the callers' flights go through it; repeatFade does the
 * same swap under a tag of the caller's choice.
 */
#include "scenes/dishes/SaladMoves.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/nodes/Node.h"
#include "framework/VoBase.h"
#include "framework/VoTouchEvent.h"

namespace {

constexpr float kQuickSeconds = 0.1f;
constexpr float kSwellScale = 1.1f;

}  // namespace

engine::Vec2 SaladMoves::touchIn(engine::Node* node, const VoTouchEvent* event) {
  if (!node || !event || !event->touch) return engine::Vec2::ZERO;
  return node->convertToNodeSpace(event->touch->getLocation());
}

// Both parts last equally long and run side by side. The action is only built here; the caller has
// to run it or put it in a sequence.
engine::FiniteTimeAction* SaladMoves::moveAndScale(float seconds, const engine::Vec2& to, float scaleX, float scaleY) {
  return engine::Spawn::create(engine::MoveTo::create(seconds, to), engine::ScaleTo::create(seconds, scaleX, scaleY),
                               nullptr);
}

// Stopping a sequence early also drops its pending callbacks, so cleanup placed at the end of a
// replaced action doesn't run. Neither argument may be null.
void SaladMoves::runTagged(engine::Node* node, engine::Action* action) {
  node->stopActionByTag(kDragActionTag);
  action->setTag(kDragActionTag);
  node->runAction(action);
}

void SaladMoves::swell(VoBase* item) {
  // Scaling from the saved scale keeps repeated swells from adding up: 1.0 goes to 1.1 each time,
  // not on to 1.21.
  runTagged(item->nodeInstance(), engine::ScaleTo::create(kQuickSeconds, item->getSavedScaleX() * kSwellScale,
                                                          item->getSavedScaleY() * kSwellScale));
}

void SaladMoves::repeatFade(engine::Node* node, int opacity, bool on, float duration, int tag) {
  if (!node) return;
  node->stopActionByTag(tag);
  // An earlier fade-out ended by hiding the node, so it must be shown again before a new fade can
  // be seen.
  node->setVisible(true);
  engine::Action* action = nullptr;
  if (on) {
    action = engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(1.5f, static_cast<uint8_t>(opacity)),
                                 engine::DelayTime::create(0.3f), engine::FadeOut::create(1.5f), nullptr));
  } else {
    action = engine::Sequence::create(engine::FadeOut::create(duration), engine::Hide::create(), nullptr);
  }
  action->setTag(tag);
  node->runAction(action);
}
