#include "scenes/dishes/CodFryingRules.h"

#include <algorithm>

#include "scenes/dishes/SteakFryingRules.h"

namespace {

constexpr float kOpaque = 255.f;
constexpr int kBeforeFirstArea = 0;

}  // namespace

float CodFryingRules::heldFryingTime(float fryingSeconds) { return std::min(fryingSeconds, kFryingSeconds); }

uint8_t CodFryingRules::truncatedOpacity(float value) {
  // The conversion truncates toward zero; the clamp keeps it inside what an opacity can hold.
  return static_cast<uint8_t>(std::clamp(value, 0.f, kOpaque));
}

CodFryingRules::Look CodFryingRules::lookAt(float fryingSeconds) {
  Look look;
  if (fryingSeconds >= kFryingSeconds) {
    look.cooked = 0;
    look.secondLook = static_cast<uint8_t>(kOpaque);
  } else if (fryingSeconds <= kFirstLookSeconds) {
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

std::optional<SCORE_TYPE> CodFryingRules::gradeForPointerState(int state) {
  if (state == kBeforeFirstArea) return std::nullopt;
  // The same pointer as the steak's frying: its areas give the same grades.
  return SteakFryingRules::gradeForPointerState(state);
}
