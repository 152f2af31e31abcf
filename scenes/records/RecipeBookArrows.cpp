/*
 * Binds the two arrow sprites to touch handlers and hands an accepted tap to the scene's
 * RecipeBookPages. A touch passes from onArrowTouchAble through onArrowWillMoveTo to
 * onArrowTouchEnded, with arrowTouchStart_ and arrowMoved_ carrying its state between them. A
 * touch stops the scene's per-frame update and so the tip timer. showArrowButton, which the pages
 * call once a turn has settled, starts both again. initArrows has to come first, as it finds the
 * sprites and saves the scales that the press effect needs.
 */
#include "scenes/records/RecipeBookArrows.h"

#include "document/SceneLookup.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "framework/TouchBinder.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "scenes/records/P053.h"
#include "scenes/records/RecipeBookPages.h"

namespace {

constexpr int kFirstPage = 1;
constexpr float kArrowFadeSeconds = 0.3f;
constexpr float kArrowCancelDistance = 10.f;
constexpr float kArrowPressScale = 0.95f;
constexpr float kPressSeconds = 0.1f;
// Press and release share this action tag, so each can stop the other before it starts and two
// scalings never run against each other.
constexpr int kPressTag = 1;
constexpr int kNudgeTag = 2;
constexpr float kNudgeEvery = 10.f;
constexpr float kNudgeDistance = 10.f;
constexpr float kNudgeSeconds = 0.2f;
constexpr int kNudges = 3;
// These are node tags, read with getTag to tell which arrow was touched; they are apart from the
// action tags above, so the equal numbers do not clash.
constexpr int kRightArrowTag = 1;
constexpr int kLeftArrowTag = 2;

}  // namespace

RecipeBookArrows::RecipeBookArrows(P053& scene) : scene_(scene) {}

void RecipeBookArrows::initArrows(const SceneLookup& find) {
  rightArrow_ = find.sprite("arrow_right");
  leftArrow_ = find.sprite("arrow_left");
  for (VoSprite* arrow : {rightArrow_, leftArrow_}) {
    if (!arrow) continue;
    arrow->setTag(arrow == rightArrow_ ? kRightArrowTag : kLeftArrowTag);
    // Press and release both work from this saved scale, so quick repeated taps cannot shrink the
    // arrow step by step.
    arrow->saveCurrentScale();
    if (arrow == rightArrow_) arrow->saveCurrentPosition();
    arrow->noClickMoveEffect();
    TouchBinder::bind(arrow, this, &RecipeBookArrows::onArrowTouchAble, &RecipeBookArrows::onArrowWillMoveTo,
                      &RecipeBookArrows::onArrowTouchEnded);
    arrow->setVisible(false);
  }
  tipTimer_ = 0.f;
}

// Refuses the touch while the book is opening or turning. An accepted touch halts the update that
// drives tick, so no timed nudge begins under the finger.
bool RecipeBookArrows::onArrowTouchAble(engine::Node* node, VoTouchEvent* event) {
  auto* arrow = dynamic_cast<VoSprite*>(node);
  if (!scene_.pages().isInteractive() || !arrow || !event || !event->touch) return false;
  scene_.unscheduleUpdate();
  tipTimer_ = 0.f;
  arrowTouchStart_ = event->touch->getLocation();
  arrowMoved_ = false;
  arrow->stopActionByTag(kPressTag);
  auto* press = engine::ScaleTo::create(kPressSeconds, arrow->getSavedScaleX() * kArrowPressScale,
                                        arrow->getSavedScaleY() * kArrowPressScale);
  press->setTag(kPressTag);
  arrow->runAction(press);
  return true;
}

bool RecipeBookArrows::onArrowWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  auto* arrow = dynamic_cast<VoSprite*>(node);
  if (!arrow || !event || !event->touch) return false;
  // The distance is a straight line from where the touch began: 6 across and 8 down make 10, which
  // already cancels the tap.
  if (event->touch->getLocation().distance(arrowTouchStart_) >= kArrowCancelDistance) {
    // Set before the touch is ended, so that onArrowTouchEnded finds it true even if ending the
    // touch calls it at once.
    arrowMoved_ = true;
    arrow->endThisTouch(event->touch);
  }
  return false;
}

void RecipeBookArrows::onArrowTouchEnded(engine::Node* node, VoTouchEvent*) {
  auto* arrow = dynamic_cast<VoSprite*>(node);
  if (!arrow) return;
  // The arrow grows back before any check, so it does not stay shrunk when the tap turns nothing.
  arrow->stopActionByTag(kPressTag);
  auto* release = engine::ScaleTo::create(kPressSeconds, arrow->getSavedScaleX(), arrow->getSavedScaleY());
  release->setTag(kPressTag);
  arrow->runAction(release);
  RecipeBookPages& pages = scene_.pages();
  // The book is asked again here because a turn may have begun since this touch was accepted.
  if (arrowMoved_ || !pages.isInteractive()) return;
  if (arrow->getTag() == kRightArrowTag && pages.getPage() <= P053::kPageCount - 1) {
    pages.turnPage(RecipeBookPages::Turn::kToNext);
  } else if (arrow->getTag() == kLeftArrowTag && pages.getPage() >= 2) {
    pages.turnPage(RecipeBookPages::Turn::kToPrevious);
  }
}

void RecipeBookArrows::fadeArrowIn(VoSprite* arrow) {
  // An arrow already visible is left alone, so settling on one middle page after another does not
  // restart its fade.
  if (!arrow || arrow->isVisible()) return;
  arrow->runActionFadeIn(kArrowFadeSeconds, 0.f, true, 1, false);
}

void RecipeBookArrows::fadeArrowOut(VoSprite* arrow) {
  if (!arrow || !arrow->isVisible()) return;
  arrow->runActionFadeOut(kArrowFadeSeconds, 0.f, true, 1, false);
}

void RecipeBookArrows::showArrowButton() {
  const int page = scene_.pages().getPage();
  if (page <= kFirstPage) {
    fadeArrowOut(leftArrow_);
    fadeArrowIn(rightArrow_);
  } else if (page >= P053::kPageCount) {
    fadeArrowOut(rightArrow_);
    fadeArrowIn(leftArrow_);
  } else {
    fadeArrowIn(rightArrow_);
    fadeArrowIn(leftArrow_);
  }
  tipTimer_ = 0.f;
  scene_.scheduleUpdate();
}

void RecipeBookArrows::tick(float dt) {
  tipTimer_ += dt;
  // Time beyond the limit is dropped: at 10.02 seconds the arrows nudge and the count restarts
  // from 0, not 0.02.
  if (tipTimer_ < kNudgeEvery) return;
  tipTimer_ = 0.f;
  nudgeBoth();
}

void RecipeBookArrows::nudgeBoth() {
  showArrowTip(rightArrow_);
  showArrowTip(leftArrow_);
}

void RecipeBookArrows::showArrowTip(VoSprite* arrow) {
  if (!arrow) return;
  const float outward = arrow == rightArrow_ ? kNudgeDistance : -kNudgeDistance;
  // A nudge that is still running starts over from the arrow's place, so nudges never add up.
  if (arrow->getActionByTag(kNudgeTag)) {
    arrow->stopActionByTag(kNudgeTag);
    arrow->setPosition(arrow->getSavedPosition());
  }
  // Each round moves 10 out and 10 back, so the arrow ends where it began; three rounds of 0.4
  // seconds take 1.2 seconds, well within the wait between timed nudges.
  auto* nudge = engine::Repeat::create(
      engine::Sequence::create(engine::MoveBy::create(kNudgeSeconds, engine::Vec2(outward, 0.f)),
                               engine::MoveBy::create(kNudgeSeconds, engine::Vec2(-outward, 0.f))),
      kNudges);
  nudge->setTag(kNudgeTag);
  arrow->runAction(nudge);
}
