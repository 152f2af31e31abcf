/*
 * Look-ups that keep no state: pour times go through one grade ladder, and kind numbers index two
 * name tables of equal length.
 */
#include "scenes/dishes/DrinkRules.h"

#include <cstddef>

#include "platform/NumberedText.h"
#include "scenes/dishes/GradeLadder.h"

namespace {

constexpr const char* kPourNames[] = {"aniPour_red", "aniPour_green", "aniPour_blue", "aniPour_yellow",
                                      "aniPour_chocolate"};
constexpr const char* kFillNames[] = {"aniJuice1", "aniJuice2", "aniJuice3", "aniJuice4", "aniJuice5"};
// The length of "aniPour", so "aniPour_red" becomes "aniIdle_red"; a shorter name gives plain
// "aniIdle".
constexpr size_t kIdlePrefixLength = 7;
// The bounds are strict: exactly 5 s already earns Great, and exactly 10 s falls to Good.
constexpr GradeLadder<float, 2> kWaterLadder{
    GradeBound::Below, {{{5.f, ScoreKind::Perfect, 100}, {10.f, ScoreKind::Great, 80}}}, ScoreKind::Good, 60};

// Keeps the index inside both name tables, so kind 5 or -1 takes the first entry.
int checkedKind(int kind) { return kind >= 0 && kind < DrinkRules::kKinds ? kind : 0; }

}  // namespace

SCORE_TYPE DrinkRules::waterGradeOf(float seconds) { return kWaterLadder.gradeOf(seconds); }

int DrinkRules::waterPointsOf(SCORE_TYPE grade) { return kWaterLadder.pointsOf(grade); }

std::string DrinkRules::getJuicerCupAniName(int kind) { return kPourNames[checkedKind(kind)]; }

std::string DrinkRules::getCupAniName(int kind) { return kFillNames[checkedKind(kind)]; }

std::string DrinkRules::idleNameOf(const std::string& pourName) {
  if (pourName.size() < kIdlePrefixLength) return "aniIdle";
  return "aniIdle" + pourName.substr(kIdlePrefixLength);
}

std::string DrinkRules::milkshakeSkinOf(int cupTag) { return NumberedText::of("ice%d", cupTag + 1); }
