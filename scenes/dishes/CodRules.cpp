/*
 * Holds the cod dish's calculations as functions without state: knife movement and cutting grade,
 * the fish's changing opacities and frying grade, and the match of dish and topping to a variant.
 * Cutting feeds each returned knife position into the next call. Frying time is first capped by
 * heldFryingTime and can then be turned into opacities by lookAt. Toppings are passed around as
 * indexes in the order of kToppingNodes.
 */
#include "scenes/dishes/CodRules.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/SteakRules.h"

namespace {

// The document gives rotations in degrees, while std::cos, std::sin and std::tan take radians.
float radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.f; }

constexpr float kOpaque = 255.f;
constexpr int kBeforeFirstArea = 0;

}  // namespace

// ----- cutting -----

CodRules::KnifeMove CodRules::straightCutMove(const engine::Vec2& knife, float dy, const Line& line) {
  KnifeMove move{knife, false};
  move.position.y = knife.y + dy;
  if (move.position.y >= line.start.y) {
    move.position.y = line.start.y;
  } else if (move.position.y <= line.start.y - line.size.height) {
    move.reachedEnd = true;
  }
  return move;
}

CodRules::KnifeMove CodRules::slantedCutMove(const engine::Vec2& knife, float dx, const Line& line) {
  KnifeMove move{knife, false};
  const float r = radians(line.rotation);
  move.position.x = knife.x + dx;
  if (move.position.x >= line.start.x) {
    move.position.x = line.start.x;
  } else if (move.position.x <= line.start.x - std::cos(r) * line.size.width) {
    move.reachedEnd = true;
  }
  // The finger's whole dx, also where x was held at the start.
  move.position.y = knife.y - std::tan(r) * dx;
  return move;
}

engine::Vec2 CodRules::slantedCutEnd(const Line& line) {
  const float r = radians(line.rotation);
  return line.start + engine::Vec2(-std::cos(r) * line.size.width, std::sin(r) * line.size.width);
}

float CodRules::finishSeconds(float distance) { return std::fabs(distance) / kFinishSpeed; }

SCORE_TYPE CodRules::gradeForCuttingTime(float seconds) { return kCuttingLadder.gradeOf(seconds); }

// ----- frying -----

float CodRules::heldFryingTime(float fryingSeconds) { return std::min(fryingSeconds, kFryingSeconds); }

uint8_t CodRules::truncatedOpacity(float value) {
  // The conversion truncates toward zero; the clamp keeps it inside what an opacity can hold.
  return static_cast<uint8_t>(std::clamp(value, 0.f, kOpaque));
}

CodRules::Look CodRules::lookAt(float fryingSeconds) {
  Look look;
  // Taken first so that the end gives exactly 0 and 255, with no rounding left over from the
  // division below.
  if (fryingSeconds >= kFryingSeconds) {
    look.cooked = 0;
    look.secondLook = static_cast<uint8_t>(kOpaque);
  } else if (fryingSeconds <= kFirstLookSeconds) {
    // Halfway through the first look v is 127.5, so raw, water and cooked all become 127. At its
    // end v is 0, leaving the cooked look at 255, the value from which the next branch starts to
    // fade it.
    const float v = (1.f - fryingSeconds / kFirstLookSeconds) * kOpaque;
    look.raw = truncatedOpacity(v);
    look.water = truncatedOpacity(kOpaque - v);
    look.cooked = truncatedOpacity(kOpaque - v);
  } else {
    const float secondSpan = kFryingSeconds - kFirstLookSeconds;
    const float v = (1.f - (fryingSeconds - kFirstLookSeconds) / secondSpan) * kOpaque;
    look.cooked = truncatedOpacity(v);
    look.secondLook = truncatedOpacity(kOpaque - v);
  }
  return look;
}

std::optional<SCORE_TYPE> CodRules::gradeForPointerState(int state) {
  // State 0 is answered here and not passed on, so the caller can tell "no grade" from a real one.
  if (state == kBeforeFirstArea) return std::nullopt;
  // The same pointer as the steak's frying: its areas give the same grades.
  return SteakRules::gradeForPointerState(state);
}

// ----- toppings -----

const std::array<const char*, CodRules::kToppingCount> CodRules::kToppingNodes = {"layer_lemon", "layer_tomato", "layer_fish",
                                                              "layer_water", "layer_pepper"};
// Must keep the order of kToppingNodes, and the topping numbers in codVariant count the same way:
// index 2 is "layer_fish", "fish" and the topping of dish 5.
const std::array<const char*, CodRules::kToppingCount> CodRules::kToppingNames = {"lemon", "tomato", "fish", "water", "pepper"};

int CodRules::largestTopping(const std::array<float, kToppingCount>& amounts) { return CookingStep::largestLaterWins(amounts); }

// Both numbers have to match one pair: dish 5 with topping 2 is the second entry and gives variant
// 2, while dish 5 with topping 1 gives 0. Variants start at 1 so that 0 can mean no match, and
// reordering the table would renumber them.
int CodRules::codVariant(int dishNumber, int topping) {
  struct Pair {
    int dish;
    int topping;
  };
  // Indexed by variant - 1; toppings counted from 0 (lemon) as on the board.
  static constexpr Pair kRecipes[] = {{3, 0}, {5, 2}, {2, 1}, {1, 3}, {4, 4}};
  for (int v = 0; v < 5; ++v) {
    if (kRecipes[v].dish == dishNumber && kRecipes[v].topping == topping) return v + 1;
  }
  return 0;
}
