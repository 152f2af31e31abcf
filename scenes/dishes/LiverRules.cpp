/*
 * Rules for slicing, chips, frying and plating as separate functions that keep no state between
 * calls; only the mix of chips is random.
 */
#include "scenes/dishes/LiverRules.h"

#include <array>
#include <cstddef>

#include "platform/VoUtils.h"

namespace {

// Up to this many more than the least of a kind.
constexpr int kChipLimitSpread = 4;

struct VariantPair {
  int choiceA;
  int choiceB;
  int variant;
};
// Only these pairs of seasoning and ornament are recipes.
constexpr std::array<VariantPair, 5> kVariants = {{{1, 4, 1}, {5, 1, 2}, {2, 2, 3}, {3, 5, 4}, {4, 3, 5}}};

}  // namespace

// ----- slicing -----

bool LiverRules::isChipAngle(int degrees) { return (degrees >= 75 && degrees <= 105) || (degrees >= 255 && degrees <= 285); }

// ----- the chips on the plate -----

std::vector<int> LiverRules::chipKinds(int slots) {
  std::array<int, kChipKinds> limits{};
  std::array<int, kChipKinds> counts{};
  std::array<bool, kChipKinds> full{};
  for (int& limit : limits) limit = kLeastChipsOfAKind + VoUtils::randomInt(kChipLimitSpread);
  std::vector<int> kinds(static_cast<size_t>(slots > 0 ? slots : 0), -1);
  for (int& slot : kinds) {
    // A kind is marked full only when it is drawn again at its limit, so the loop gives up once
    // all three have been refused.
    while (!(full[0] && full[1] && full[2])) {
      const int k = VoUtils::randomInt(kChipKinds);
      if (counts[static_cast<size_t>(k)] < limits[static_cast<size_t>(k)]) {
        ++counts[static_cast<size_t>(k)];
        slot = k;
        break;
      }
      full[static_cast<size_t>(k)] = true;
    }
    // All kinds are full, so this slot and the ones after it keep -1.
    if (slot < 0) break;
  }
  return kinds;
}

// ----- frying -----

int LiverRules::pointsForGaugeState(int state, int points) {
  if (state == 1) return 100;
  if (state == 2) return 80;
  return points;
}

SCORE_TYPE LiverRules::gradeForGaugePoints(int points) {
  // The match is exact: 90 points give Good, not Great.
  return points == 100 ? ScoreKind::Perfect : points == 80 ? ScoreKind::Great : ScoreKind::Good;
}

float LiverRules::stretchedTimeScale(float duration, float fraction) {
  const float seconds = fraction * kGaugeSeconds;
  // A 2 s animation that has to fill 4 s gets 0.5; a zero or negative span leaves the scale at 1.
  return seconds > 0.f ? duration / seconds : 1.f;
}

// ----- plating -----

int LiverRules::madeDishIdx(int choiceA, int choiceB) {
  for (const VariantPair& pair : kVariants) {
    if (pair.choiceA == choiceA && pair.choiceB == choiceB) return pair.variant;
  }
  // 0 marks a pair that is no recipe: (1, 4) gives 1, but (1, 3) gives 0.
  return 0;
}
