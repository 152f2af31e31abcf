/*
 * Computes grid coverage, recipe results, turn angles and grades from plain values, keeping no
 * state between calls. For coverage, cells outside the circle are marked first, cellAt then turns
 * points into cells, and coveragePercent rates the marked total against what was left to cover.
 */
#include "scenes/dishes/SaladRules.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace {

// The two foods that make each sauce's recipe.
constexpr std::array<std::pair<int, int>, SaladRules::kSauceCount> kRecipePairs{
    {{3, 4}, {0, 2}, {1, 5}, {7, 8}, {6, 9}}};
constexpr int kVariantFoodsNeeded = 4;
// The bowl turns by a third of the angle the finger travels.
constexpr float kTurnDivisor = 3.f;
constexpr float kPi = 3.14159265358979f;

bool fartherThan(float x, float y, const engine::Vec2& centre, float radius) {
  const float dx = x - centre.x;
  const float dy = y - centre.y;
  return std::sqrt(dx * dx + dy * dy) > radius;
}

}  // namespace

int SaladRules::preMarkedCells(float width, float height, float radius) {
  int count = 0;
  for (int c = 0; c < kGridColumns; ++c) {
    for (int r = 0; r < kGridRows; ++r) {
      if (isCellPreMarked(c, r, width, height, radius)) ++count;
    }
  }
  return count;
}

// One corner on or inside the circle is enough to leave the cell open. With 300 by 200 and radius
// 100 a cell is 10 by 10: cell (0, 0) has its nearest corner about 166 from the centre and is
// marked, while cell (15, 10) touches the centre and is not.
bool SaladRules::isCellPreMarked(int column, int row, float width, float height, float radius) {
  const engine::Vec2 centre(width / 2.f, height / 2.f);
  const float cellWidth = width / kGridColumns;
  const float cellHeight = height / kGridRows;
  const float x0 = column * cellWidth, x1 = (column + 1) * cellWidth;
  const float y0 = row * cellHeight, y1 = (row + 1) * cellHeight;
  return fartherThan(x0, y0, centre, radius) && fartherThan(x1, y0, centre, radius) &&
         fartherThan(x0, y1, centre, radius) && fartherThan(x1, y1, centre, radius);
}

bool SaladRules::cellAt(const engine::Vec2& point, float width, float height, int& column, int& row) {
  if (width <= 0.f || height <= 0.f) return false;
  // Rounding down sends -0.5 to -1, which the range test rejects; a plain cast would make it
  // column 0. With a width of 300, x = 95 gives column 9 and x = 300 gives 30, which is outside.
  const float columnAt = std::floor(point.x / (width / kGridColumns));
  const float rowAt = std::floor(point.y / (height / kGridRows));
  // Tested before the conversion: a point far off the bowl (or no number) is outside.
  if (!(columnAt >= 0.f && columnAt < kGridColumns && rowAt >= 0.f && rowAt < kGridRows)) return false;
  const int c = static_cast<int>(columnAt);
  const int r = static_cast<int>(rowAt);
  column = c;
  row = r;
  return true;
}

float SaladRules::coveragePercent(int marked, int preMarked) {
  // With 120 pre-marked, 360 remain: 300 marked gives 180 * 100 / 360 = 50. The cap below is
  // needed because the grid has more cells than the 480 counted.
  const int toCover = kCoverageCells - preMarked;
  if (toCover <= 0) return marked > preMarked ? 100.f : 0.f;
  const float percent = static_cast<float>(marked - preMarked) * 100.f / static_cast<float>(toCover);
  return std::min(percent, 100.f);
}

int SaladRules::mostUsedSauce(const std::array<int, kSauceCount>& counts) {
  int best = 0;
  for (int i = 1; i < kSauceCount; ++i) {
    // Counts of {2, 3, 3, 0, 1} give 2. With no sauce used at all, the ties run through to the
    // last index, 4.
    if (counts[i] >= counts[best]) best = i;
  }
  return best;
}

int SaladRules::saladVariant(int sauce, const std::vector<int>& usedFoods) {
  if (sauce < 0 || sauce >= kSauceCount) return 0;
  const auto [first, second] = kRecipePairs[sauce];
  const auto firstCount = std::count(usedFoods.begin(), usedFoods.end(), first);
  const auto secondCount = std::count(usedFoods.begin(), usedFoods.end(), second);
  // For sauce 0 the pair is 3 and 4: foods 3, 3, 3, 4 give variant 1, but four times food 3 gives
  // 0 because its partner is missing.
  if (firstCount > 0 && secondCount > 0 && firstCount + secondCount >= kVariantFoodsNeeded) return sauce + 1;
  return 0;
}

float SaladRules::tossTurn(const engine::Vec2& centre, const engine::Vec2& previous, const engine::Vec2& touch) {
  const engine::Vec2 from = centre - previous;
  const engine::Vec2 to = centre - touch;
  // Cross and dot product give the signed angle between the two arms. Round (0, 0), going from (1,
  // 0) to (0, 1) gives cross 1 and dot 0, so 90 degrees and a result of -30.
  const float cross = from.x * to.y - from.y * to.x;
  const float dot = from.x * to.x + from.y * to.y;
  const float degrees = std::atan2(cross, dot) * 180.f / kPi;
  return -degrees / kTurnDivisor;
}

SCORE_TYPE SaladRules::timeGrade(float seconds) {
  if (seconds > 12.f) return ScoreKind::Good;
  if (seconds >= 10.f) return ScoreKind::Great;
  return ScoreKind::Perfect;
}

SCORE_TYPE SaladRules::foodsGrade(const std::vector<int>& usedFoods) {
  // The set drops repeats: 1, 1, 2, 2, 3, 3 counts as three foods and grades Great.
  const auto different = std::set<int>(usedFoods.begin(), usedFoods.end()).size();
  if (different > 5) return ScoreKind::Perfect;
  if (different > 2) return ScoreKind::Great;
  return ScoreKind::Good;
}
