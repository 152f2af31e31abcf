#pragma once

#include <array>

#include "engine/base/Types.h"
#include "shell/PBase.h"

// The pastry's rules that need no scene: what a roller's move does to the dough, which swipe makes
// each fold, what a hammer blow adds, and the grades of the rolling and of the hammering with
// their points; then, for the assembly, when a level's sauce is done, which recipe the choices
// make and where a cake or an ornament counts as dropped.
class PastryRules {
 public:
  // The hammer's grid over the dough.
  static constexpr int kGridColumns = 5;
  static constexpr int kGridRows = 3;
  // What a roller move does, by its length: above the first the roller's picture turns on, from
  // the second the dough grows too.
  static constexpr float kPictureTurnsAbove = 2.f;
  static constexpr float kDoughGrowsFrom = 7.f;
  // A fold swipe is this long at least, along its direction.
  static constexpr float kSwipeLength = 100.f;
  // The gains of a blow on a dough cell: its cell (fresh or struck before), then the blow itself.
  static constexpr float kFreshCellGain = 4.f;
  static constexpr float kStruckCellGain = 0.5f;
  static constexpr float kBlowGain = 4.f;

  enum class RollerMove { nothing, picture, grows };
  static RollerMove rollerMoveOf(float distance);
  // Whether a swipe of that world delta makes fold 1 (right), 2 (left) or 3 (down).
  static bool isFoldSwipe(int fold, const engine::Vec2& delta);
  // What a blow on a dough cell in that state (0 fresh, 1 struck) adds to the hammering.
  static float blowPoints(int cellState);
  // The grades of the rolling (both rollers with the butter and folds between: under 16 s perfect,
  // under 25 s great) and of the hammering (under 12 s and 20 s), else good; their points are
  // 100, 80 and 60.
  static SCORE_TYPE rollingGrade(float seconds);
  static int rollingPoints(SCORE_TYPE grade);
  static SCORE_TYPE hammeringGrade(float seconds);
  static int hammeringPoints(SCORE_TYPE grade);

  // The assembly's kinds of cakes, sauces and ornaments.
  static constexpr int kKinds = 4;
  // A cake or ornament counts once the finger's world x comes this close to the cake layer's.
  static constexpr float kDropBand = 20.f;
  // A level's sauce is done once this many stamps are on it, whatever their sauces.
  static constexpr float kSauceComplete = 100.f;
  using Amounts = std::array<float, kKinds>;
  using Used = std::array<int, kKinds>;
  // The sauce with the largest amount (a later one winning a tie), and whether the level is done.
  static bool isCompleteThisStep(const Amounts& amounts, int& largest);
  // The recipe variant of the choices: the first row of the recipe table that holds, else 0.
  static int variantOf(const Used& ornaUsed, const Used& cakeUsed, const Used& sauceUsed);
  // Whether a world x lies in the drop band about the cake layer's.
  static bool isInDropBand(float x, float layerX);
};
