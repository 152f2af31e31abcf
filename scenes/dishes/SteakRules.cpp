/*
 * Answers the steak's questions from plain numbers, with no state of its own: whether a rub
 * counts, which grade a pointer state earns, how strong each overlay is and which variant the
 * sauce makes. The ware number that bestWare() finds is the kind of value steakVariant() looks up.
 */
#include "scenes/dishes/SteakRules.h"

#include <algorithm>

namespace {
constexpr float kFirstRubDistance = 50.f;
constexpr int64_t kFirstRubMilliseconds = 500;
constexpr int64_t kFirstRubAloneMilliseconds = 1000;
constexpr float kLaterRubDistance = 100.f;
constexpr int64_t kLaterRubMilliseconds = 1000;
constexpr float kFullOpacity = 255.f;
constexpr float kOverlaySpanPercent = 50.f;

// Pointer states.
constexpr int kInFirstArea = 1;
constexpr int kAtEnd = 3;

struct VariantPair {
  int steakKind;
  int ware;
  int variant;
};

// Only these pairs are recipes.
constexpr std::array<VariantPair, 5> kVariants = {{
    {1, 1, 1},  // pepper
    {0, 3, 2},  // cheese
    {2, 0, 3},  // wine
    {1, 2, 4},  // mushroom
    {2, 4, 5},  // curry
}};

}  // namespace

bool SteakRules::rubAdvances(bool firstRub, float distance, int64_t elapsedMilliseconds) {
  if (firstRub) {
    // A first rub of 30 units fails at 700 ms but passes at 1000 ms on time alone. Later rubs need
    // distance and time together.
    return (distance >= kFirstRubDistance && elapsedMilliseconds >= kFirstRubMilliseconds) ||
           elapsedMilliseconds >= kFirstRubAloneMilliseconds;
  }
  return distance >= kLaterRubDistance && elapsedMilliseconds >= kLaterRubMilliseconds;
}

SCORE_TYPE SteakRules::gradeForPointerState(int state) {
  switch (state) {
    case kInFirstArea:
      return ScoreKind::Perfect;
    case kAtEnd:
      return ScoreKind::Good;
    default:
      return ScoreKind::Great;
  }
}

float SteakRules::firstOverlayOpacity(float percent) {
  // At 25 % this gives 127.5; from 50 % on the cap holds it at 255.
  return std::min(kFullOpacity, percent * kFullOpacity / kOverlaySpanPercent);
}

float SteakRules::secondOverlayOpacity(float percent) {
  return std::min(kFullOpacity, (percent - kOverlaySpanPercent) * kFullOpacity / kOverlaySpanPercent);
}

int SteakRules::bestWare(const std::array<int, kWareCount>& counts) {
  int best = 0;
  for (int ware = 1; ware < kWareCount; ++ware) {
    // The strict comparison keeps the lower number on a tie: counts of 2, 5, 5, 0, 0 give ware 1.
    if (counts[ware] > counts[best]) best = ware;
  }
  return best;
}

int SteakRules::steakVariant(int steakKind, int bestWare) {
  for (const VariantPair& pair : kVariants) {
    // Kinds 1 and 2 stand in two rows each, so the kind alone does not decide: kind 2 gives 3 with
    // ware 0 and 5 with ware 4, but 0 with ware 1.
    if (pair.steakKind == steakKind && pair.ware == bestWare) return pair.variant;
  }
  return 0;
}
