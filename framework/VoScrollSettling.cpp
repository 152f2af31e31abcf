/*
 * Turns the end of a drag into actions on the list. settle chooses between fling and bounceBack,
 * and both answer with the moves to run and the position where the list will rest. That position
 * picks the page to load before runScrollAction starts the moves. turnPage is a separate path for
 * paging lists and hands over to the list's own page methods.
 */
#include "framework/VoScrollSettling.h"

#include <cmath>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "framework/VoScrollLayer.h"

namespace {

// How far a fling past an end overshoots before it comes back.
constexpr float kBounceOvershoot = 50.f;
// A paging release must move more than this to turn the page.
constexpr float kPageTurnDistance = 100.f;
// A release shorter than this (ms) and longer than the fling distance glides on.
constexpr int64_t kFlingMaxMilliseconds = 299;
constexpr float kFlingMinDistance = 30.f;

}  // namespace

void VoScrollSettling::settle(float distance, int64_t milliseconds) {
  const float p = list_.axisPosition();
  const float minimum = list_.getMinPosition();
  const float maximum = list_.getMaxPosition();
  // The lower limit of 1 ms also keeps fling from dividing by zero.
  const bool flings = milliseconds >= 1 && milliseconds <= kFlingMaxMilliseconds &&
                      std::fabs(distance) > kFlingMinDistance;
  const Moves moves = flings ? fling(p, distance, milliseconds, minimum, maximum)
                             : bounceBack(p, minimum, maximum);

  // Loads for the page where the list will rest, not the one it is leaving, so the items are
  // requested before the movement starts.
  if (list_.lazyLoad_) list_.lazyLoadPage(true, list_.getPageFromPosition(moves.rest));
  if (moves.first) {
    list_.runScrollAction(moves.second ? static_cast<engine::FiniteTimeAction*>(
                                             engine::Sequence::create(moves.first, moves.second))
                                       : moves.first);
  }
}

VoScrollSettling::Moves VoScrollSettling::fling(float position, float distance,
                                                int64_t milliseconds, float minimum,
                                                float maximum) {
  // Whole-number factor: releases between 201 and 299 ms glide nowhere.
  const int64_t k = 200 / milliseconds;
  // 60 points in 80 ms give k = 200 / 80 = 2 and a target 120 points further on.
  const float target = position + distance * static_cast<float>(k);
  Moves moves;
  // The overshoot is fixed however far the target lies outside: with a minimum of -500, a target
  // of -510 or -900 goes to -550 and returns to -500.
  if (target < minimum) {
    moves.first = overshoot(minimum - kBounceOvershoot);
    moves.second = easeOut(0.3f, minimum);
    moves.rest = minimum;
  } else if (target > maximum) {
    moves.first = overshoot(maximum + kBounceOvershoot);
    moves.second = easeOut(0.3f, maximum);
    moves.rest = maximum;
  } else {
    moves.first = easeOut(0.3f, target);
    moves.rest = target;
  }
  return moves;
}

VoScrollSettling::Moves VoScrollSettling::bounceBack(float position, float minimum,
                                                     float maximum) {
  Moves moves;
  moves.rest = position;
  if (position < minimum) {
    moves.first = easeOut(0.2f, minimum);
    moves.rest = minimum;
  } else if (position > maximum) {
    moves.first = easeOut(0.2f, maximum);
    moves.rest = maximum;
  } else {
    // No action will run to report the end, so it is reported directly.
    list_.doEventScrollStoped(&list_);
  }
  return moves;
}

engine::FiniteTimeAction* VoScrollSettling::easeOut(float duration, float position) {
  return engine::EaseSineOut::create(engine::MoveTo::create(duration, list_.axisPoint(position)));
}

engine::FiniteTimeAction* VoScrollSettling::overshoot(float position) {
  // The wait stands in for the first move, so the return to the bound still follows as the second.
  if (list_.limit_) return engine::DelayTime::create(0.1f);
  return engine::EaseSineIn::create(engine::MoveTo::create(0.1f, list_.axisPoint(position)));
}

void VoScrollSettling::turnPage(float distance) {
  const bool horizontal = list_.isHScrollbox();
  // Dragging left gives a negative distance and dragging up a positive one, and both lead to the
  // next page. Exactly 100 points either way returns to the current page.
  if (distance < -kPageTurnDistance) {
    if (horizontal) list_.showNextPage();
    else list_.showPrevPage();
  } else if (distance > kPageTurnDistance) {
    if (horizontal) list_.showPrevPage();
    else list_.showNextPage();
  } else {
    list_.showCurrPage(true);
  }
}
