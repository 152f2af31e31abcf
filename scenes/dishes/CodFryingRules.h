#pragma once

#include <cstdint>
#include <optional>

#include "shell/PBase.h"

// The wok frying's rules that need no scene: how long the fish fries, how its looks cross over
// with the frying time, and the grade of where the doneness pointer stood when the fire went off.
class CodFryingRules {
 public:
  // The pointer crosses its bar in the whole frying time; its first area starts at 50 % (10 s of
  // frying), its second at 80 % (16 s), and at 100 % (20 s) the fire goes off by itself.
  static constexpr float kFryingSeconds = 20.f;
  static constexpr float kFirstAreaPercent = 50.f;
  static constexpr float kSecondAreaPercent = 80.f;
  // The raw look has gone over into the first cooked look by then; the second, darker look takes
  // the rest of the frying time.
  static constexpr float kFirstLookSeconds = 10.f;

  // The opacities of the fish's looks after some frying time. A look left empty keeps what it
  // had: the raw fish and the water stay as they were once the first look is done, and the second
  // look is not touched before it.
  struct Look {
    std::optional<uint8_t> raw;  // also the seasoning carried on the raw fish
    std::optional<uint8_t> water;
    std::optional<uint8_t> cooked;
    std::optional<uint8_t> secondLook;
  };
  static Look lookAt(float fryingSeconds);
  // The frying time never runs past its end.
  static float heldFryingTime(float fryingSeconds);
  // An opacity worked out as a float, truncated toward zero into 0..255.
  static uint8_t truncatedOpacity(float value);
  // The grade of the pointer's state after it stopped; none before its first area, where the
  // step shows no score and adds no points.
  static std::optional<SCORE_TYPE> gradeForPointerState(int state);
};
