#pragma once

#include <array>
#include <vector>

#include "engine/base/Types.h"
#include "shell/PBase.h"

// The salad's rules that need no scene: the sauce coverage grid over the bowl, the recipe variant
// from the sauces and foods used, the bowl's turn under a circling finger, and the stage grades.
class SaladRules {
 public:
  static constexpr int kGridColumns = 30;
  static constexpr int kGridRows = 20;
  // The coverage percentage counts against this many cells, not the grid's 600.
  static constexpr int kCoverageCells = 480;
  static constexpr int kSauceCount = 5;
  static constexpr int kFoodDrops = 10;

  // Cells of the bowl's grid whose four corners all lie farther than the radius from its centre;
  // they count as covered from the start.
  static int preMarkedCells(float width, float height, float radius);
  static bool isCellPreMarked(int column, int row, float width, float height, float radius);
  // The grid cell (column, row) under a point of the bowl's space; false outside the grid.
  static bool cellAt(const engine::Vec2& point, float width, float height, int& column, int& row);
  // 0 to 100 from the marked cells (pre-marked included). When the pre-marked cells leave nothing
  // to cover, the first new cell completes the stage rather than dividing by zero or less.
  static float coveragePercent(int marked, int preMarked);
  // The sauce used most; the later one on ties.
  static int mostUsedSauce(const std::array<int, kSauceCount>& counts);
  // 1 to 5 when both foods of the sauce's pair were used, at least four times together; else 0.
  static int saladVariant(int sauce, const std::vector<int>& usedFoods);
  // The bowl's turn, in degrees, as the finger moves from `previous` to `touch` round `centre`.
  static float tossTurn(const engine::Vec2& centre, const engine::Vec2& previous, const engine::Vec2& touch);
  // The grade of a timed stage: under 10 s perfect, 10 to 12 s great, over 12 s good.
  static SCORE_TYPE timeGrade(float seconds);
  // The grade of the foods: more than five different perfect, more than two great, else good.
  static SCORE_TYPE foodsGrade(const std::vector<int>& usedFoods);
};
