#include "scenes/dishes/SoupRules.h"

#include <algorithm>
#include <cmath>

#include "scenes/dishes/GradeLadder.h"
#include "scenes/dishes/WokFrying.h"

namespace {

constexpr float kSliceColumnStep = -60.f;
constexpr float kSliceRowStep = -100.f;

// The slicing, on its seconds from the first tap to the end of the sixth.
constexpr GradeLadder<float, 2> kSliceLadder{
    GradeBound::Below, {{{3.f, ScoreKind::Perfect, 100}, {5.f, ScoreKind::Great, 80}}}, ScoreKind::Good, 60};
// The stirring, on its seconds from the first move to the last.
constexpr GradeLadder<float, 2> kMixLadder{
    GradeBound::Below, {{{3.f, ScoreKind::Perfect, 100}, {5.f, ScoreKind::Great, 80}}}, ScoreKind::Good, 60};

// The rows of the soup types: the kind, the two plates, the type.
struct TypeRow {
  int kind, plateA, plateB, type;
};
constexpr TypeRow kTypeRows[] = {{1, 0, 3, 1}, {2, 2, 4, 2}, {2, 6, 8, 5}, {0, 1, 7, 3}, {3, 5, 9, 4}};
constexpr int kPiecesForType = 2;

}  // namespace

SCORE_TYPE SoupRules::sliceGradeOf(float seconds) { return kSliceLadder.gradeOf(seconds); }

engine::Vec2 SoupRules::sliceSpot(const engine::Vec2& templatePlace, int index) {
  return templatePlace +
         engine::Vec2(kSliceColumnStep * static_cast<float>(index / 2), kSliceRowStep * static_cast<float>(index % 2));
}

SCORE_TYPE SoupRules::fryGradeOf(float seconds) { return WokFrying::gradeOf(seconds); }

SCORE_TYPE SoupRules::mixGradeOf(float seconds) { return kMixLadder.gradeOf(seconds); }

int SoupRules::stirShareOf(float degrees) {
  return static_cast<int>(std::min(255.f, std::max(0.f, degrees) * 255.f / kStirDegrees));
}

float SoupRules::pourRadiusFor(float faceWidth) { return std::max(faceWidth / 2.f, kPourRadius); }

int SoupRules::soupTypeOf(int soupKind, std::span<const int> counters) {
  auto count = [&](int plate) {
    return plate < static_cast<int>(counters.size()) ? counters[static_cast<size_t>(plate)] : 0;
  };
  for (const TypeRow& row : kTypeRows) {
    if (row.kind == soupKind && count(row.plateA) + count(row.plateB) > kPiecesForType) return row.type;
  }
  return 0;
}

bool SoupRules::isSidewaysDrag(const engine::Vec2& dragInWorld, bool listScrolled) {
  const float dx = std::fabs(dragInWorld.x);
  return !listScrolled && dx > 0.f && std::fabs(dragInWorld.y) / 3.f < dx;
}
