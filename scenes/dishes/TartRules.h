#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/base/Types.h"
#include "shell/PBase.h"

// The tart's rules that need no scene: the butter rubbed into the bowl, the dough kneaded, rolled
// and graded, and which sauce and garnishes make which tart.
class TartRules {
 public:
  // ----- the butter -----
  // A butter thinner than this (in y scale) is done; every wobble tick takes this off.
  static constexpr float kButterDoneScale = 0.3f;
  static constexpr float kButterTickScale = 0.05f;
  // Only a sideways finger movement of more than this (per move) rubs the butter.
  static constexpr float kRubAbove = 1.f;
  // The grade and points of the butter's step by its milliseconds, counted in whole seconds.
  static SCORE_TYPE butterGrade(int64_t milliseconds);
  static int butterPoints(SCORE_TYPE grade);
  // Whether a finger movement rubs the butter.
  static bool isRubbing(const engine::Vec2& delta);
  // One wobble tick: the counter goes round every second tick, which is when a piece shows;
  // the butter thins unless it is done. Whether a piece is due.
  static bool tickButter(int& counter, float& scaleY);

  // ----- the dough -----
  static constexpr int kSauces = 4;
  static constexpr int kGarnishKinds = 10;
  // Every this many degrees of turning (gathered across touches) knead the dough 2 % more.
  static constexpr float kKneadTurn = 40.f;
  static constexpr float kKneadGain = 2.f;
  // Every this much finger travel over the sheet rolls it once; the pin's picture turns every 2.
  static constexpr float kRollTravel = 50.f;
  static constexpr float kStickTravel = 2.f;
  static constexpr float kRollGrowth = 0.01f;
  // The sheet is graded once above this scale; past the second the rolling is over.
  static constexpr float kRollGradedAbove = 0.9f;
  static constexpr float kRollCompleteAbove = 1.1f;
  // The sheet and the garnishes drop into the mould this close to its centre.
  static constexpr float kMouldRadius = 130.f;

  // The kneading after one move's turn: the gathered turn, then the progress, 2 % for every turn
  // gathered past 40 degrees, the rest dropped. Whether the progress grew.
  static bool kneadBy(float turn, float& gathered, float& progress);
  // The opacities of the floury crumbs, dough 1, dough 2 and dough 3 at a kneading progress,
  // from those they had (dough 2 keeps its last one past half, dough 3 before it).
  struct DoughLook {
    uint8_t chips, dough1, dough2, dough3;
  };
  static DoughLook doughLookAt(float progress, DoughLook before);
  // Kneading graded by whole seconds from the first touch; rolling by the sheet's scale.
  static SCORE_TYPE kneadGrade(int64_t milliseconds);
  static int kneadPoints(SCORE_TYPE grade);
  static SCORE_TYPE rollGrade(float scale);
  static int rollPoints(SCORE_TYPE grade);
  static bool isRollGraded(float scale, bool complete) { return scale > kRollGradedAbove || complete; }
  // The opacity one roll moves from the dough to the sheet, for a sheet that rests at that scale.
  static uint8_t rollFade(float restScale);
  // The pin's move along the stroke's axis for a finger movement; none without an axis.
  static engine::Vec2 alongAxis(const engine::Vec2& axis, const engine::Vec2& delta);

  // ----- what makes which tart -----
  // The garnish kind (1 to 10) of a garnish named "garnishPP_NN"; 0 for a name that is none.
  static int garnishKindOf(const std::string& name);
  // The tart's type by the garnishes laid so far: the first rule that holds, else 0.
  using GarnishCounts = std::array<int, kGarnishKinds>;
  static int dishTypeOf(const GarnishCounts& counts);
  // The sauce used most, ties going to the lower one; 1 without any.
  using SauceCounts = std::array<int, kSauces>;
  static int sauceOf(const SauceCounts& counts);
  // The scale a laid garnish takes, by its plate.
  static float garnishScaleOf(int plate);
};
