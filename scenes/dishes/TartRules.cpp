/*
 * Holds the numbers and decisions behind the tart's steps, apart from any scene node. Callers keep
 * the running state, such as counters, gathered turn and opacities, and pass it in; the functions
 * update it or return a new value. Grades and their points come from the same ladder for each
 * task, so the two cannot drift apart.
 */
#include "scenes/dishes/TartRules.h"

#include <cmath>

#include "scenes/dishes/GradeLadder.h"

namespace {

using engine::Vec2;

constexpr int kTicksPerPiece = 2;
constexpr float kHalfKnead = 50.f;

// The butter, on whole seconds of rubbing.
constexpr GradeLadder<int64_t, 2> kButterLadder{
    GradeBound::Below, {{{23, ScoreKind::Perfect, 100}, {30, ScoreKind::Great, 90}}}, ScoreKind::Good, 80};
// The kneading, on whole seconds from the first touch of the dough.
constexpr GradeLadder<int64_t, 2> kKneadLadder{
    GradeBound::AtMost, {{{5, ScoreKind::Perfect, 100}, {10, ScoreKind::Great, 90}}}, ScoreKind::Good, 80};
// The rolling, on the sheet's scale taken in double precision.
constexpr GradeLadder<double, 3> kRollLadder{
    GradeBound::AtMost,
    {{{0.95, ScoreKind::Perfect, 100}, {1.0, ScoreKind::Great, 85}, {1.05, ScoreKind::Good, 75}}},
    ScoreKind::Ok,
    65};

}  // namespace

// ----- the butter -----

SCORE_TYPE TartRules::butterGrade(int64_t milliseconds) { return kButterLadder.gradeOf(milliseconds / 1000); }

int TartRules::butterPoints(SCORE_TYPE grade) { return kButterLadder.pointsOf(grade); }

// Only sideways movement counts, in either direction.
bool TartRules::isRubbing(const Vec2& delta) { return std::fabs(delta.x) > kRubAbove; }

bool TartRules::tickButter(int& counter, float& scaleY) {
  bool piece = false;
  if (++counter >= kTicksPerPiece) {
    counter = 0;
    piece = true;
  }
  // The scale is checked before it is lowered, so the last tick can end slightly below the done
  // scale, and later ticks leave it alone.
  if (scaleY > kButterDoneScale) scaleY -= kButterTickScale;
  return piece;
}

// ----- the dough -----

bool TartRules::kneadBy(float turn, float& gathered, float& progress) {
  // Turning either way counts. The step comes only when the sum exceeds the limit, and the surplus
  // is dropped, so one large turn gives one gain.
  if (gathered + std::fabs(turn) > kKneadTurn) {
    progress += kKneadGain;
    gathered = 0.f;
    return true;
  }
  gathered += std::fabs(turn);
  return false;
}

TartRules::DoughLook TartRules::doughLookAt(float progress, DoughLook before) {
  DoughLook look = before;
  if (progress < kHalfKnead) {
    // At progress 25 this is 127 after truncation, so dough 2 gets 127 while the chips and dough 1
    // get 128.
    const auto a = static_cast<uint8_t>(static_cast<int>(255.f * progress / kHalfKnead));
    look.chips = look.dough1 = static_cast<uint8_t>(255 - a);
    look.dough2 = a;
    return look;
  }
  const auto a = static_cast<uint8_t>(static_cast<int>(255.f * (progress - kHalfKnead) / kHalfKnead));
  // In the second half dough 2 keeps the opacity it had, while dough 3 appears over it: 127 at 75
  // and 255 at 100.
  if (look.dough1 != 0) look.chips = look.dough1 = 0;
  look.dough3 = a;
  return look;
}

// Part seconds are cut off, so 5,900 ms counts as 5 and is still Perfect; 6,000 ms is Great.
SCORE_TYPE TartRules::kneadGrade(int64_t milliseconds) { return kKneadLadder.gradeOf(milliseconds / 1000); }

int TartRules::kneadPoints(SCORE_TYPE grade) { return kKneadLadder.pointsOf(grade); }

SCORE_TYPE TartRules::rollGrade(float scale) { return kRollLadder.gradeOf(static_cast<double>(scale)); }

int TartRules::rollPoints(SCORE_TYPE grade) { return kRollLadder.pointsOf(grade); }

uint8_t TartRules::rollFade(float restScale) {
  // The full 255 is shared over the growth from the rest scale to the graded one. It is cut to a
  // whole number, so the steps together may fall a little short.
  return static_cast<uint8_t>(static_cast<int>(kRollGrowth / (kRollGradedAbove - restScale) * 255.f));
}

Vec2 TartRules::alongAxis(const Vec2& axis, const Vec2& delta) {
  const float length = axis.dot(axis);
  // A stroke begun on the dough's very centre has no direction to roll along.
  if (length <= 0.f) return Vec2::ZERO;
  // Projects the movement onto the axis; length is the squared length, so the axis need not be a
  // unit vector. Axis (0, 2) with delta (3, 4) gives 8 / 4 = 2 and so (0, 4).
  return axis * (axis.dot(delta) / length);
}

// ----- what makes which tart -----

int TartRules::garnishKindOf(const std::string& name) {
  if (name.size() < 4) return 0;
  // The digit sits just before a four-character ending: "a07.png" gives 7, while "a10.png" gives
  // the 0 that stands for the last kind.
  const char plateDigit = name[name.size() - 4];
  if (plateDigit < '1') return kGarnishKinds;
  if (plateDigit <= '9') return plateDigit - '0';
  return 0;
}

int TartRules::dishTypeOf(const GarnishCounts& counts) {
  auto of = [&](int kind) { return counts[static_cast<size_t>(kind - 1)]; };
  // The rules are tried in order and the first match wins, so a plate meeting several gets the
  // lowest type. More than 3 means at least four pieces.
  if (of(10) > 3 && of(2) >= 1) return 1;
  if (of(2) > 3 && of(8) >= 1) return 2;
  if (of(5) > 3 && of(9) >= 1) return 3;
  if (of(9) > 3 && of(6) >= 1) return 4;
  int kinds = 0;
  for (int count : counts) kinds += count > 0;
  if (kinds >= 6) return 5;
  return 0;
}

int TartRules::sauceOf(const SauceCounts& s) {
  // Each test is strict, so a tie goes to the lower number: counts 3, 3, 1, 2 give sauce 1, as do
  // four zeros.
  if (s[3] > s[0] && s[3] > s[1] && s[3] > s[2]) return 4;
  if (s[2] > s[0] && s[2] > s[1]) return 3;
  if (s[1] > s[0]) return 2;
  return 1;
}

float TartRules::garnishScaleOf(int plate) {
  return plate == 2 || plate == 3 || plate == 5 || plate == 6 ? 0.6f : 0.65f;
}
