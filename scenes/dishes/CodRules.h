#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/base/Types.h"
#include "scenes/dishes/GradeLadder.h"
#include "shell/PBase.h"

// The cod's rules that need no scene, from the cutting to the toppings.
//
// The cutting: how the knife follows the finger along a cut line, where a released cut ends and
// how long the knife takes to get there, and the grade of the cutting time. A cut line is a layer
// of the document: its position (in the knife's parent's space) is where the cut starts, its
// content size w x h and rotation r (degrees) give its length. A straight cut runs from its start
// down by h; the slanted cut runs from its start to the left along the rotation.
//
// The wok frying: how long the fish fries, how its looks cross over with the frying time, and the
// grade of where the doneness pointer stood when the fire went off.
//
// The toppings: which topping shows as the cod's face and which dish and topping pairs are
// recipes of the cod.
class CodRules {
 public:
  // ----- cutting -----
  // A released knife finishes its cut at this speed, in points per second.
  static constexpr float kFinishSpeed = 600.f;
  // Cutting that takes 5 s or more is great rather than perfect.
  static constexpr GradeLadder<float, 1> kCuttingLadder{
      GradeBound::AtLeast, {{{5.f, ScoreKind::Great, 80}}}, ScoreKind::Perfect, 100};

  struct Line {
    engine::Vec2 start;
    engine::Size size;
    float rotation = 0.f;
  };
  // Where the knife goes for one move of the finger, and whether that move reached the line's end
  // (the touch is over then).
  struct KnifeMove {
    engine::Vec2 position;
    bool reachedEnd = false;
  };

  // A straight cut moves only y, by the finger's dy: never above the line's start, and the end
  // is reached at start.y - h or below.
  static KnifeMove straightCutMove(const engine::Vec2& knife, float dy, const Line& line);
  // The slanted cut moves x by the finger's dx, never right of the line's start, the end reached
  // at start.x - cos(r) w or left of it; then y by -tan(r) dx, so that it runs along the line.
  static KnifeMove slantedCutMove(const engine::Vec2& knife, float dx, const Line& line);
  // The slanted line's far end: its start plus (-cos(r) w, sin(r) w).
  static engine::Vec2 slantedCutEnd(const Line& line);
  // How long a released knife takes over the distance left.
  static float finishSeconds(float distance);
  static SCORE_TYPE gradeForCuttingTime(float seconds);

  // ----- frying -----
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

  // ----- toppings -----
  // Lemon, tomato, fish and water from the pumps, pepper from the shaker.
  static constexpr int kToppingCount = 5;
  static constexpr int kPepper = 4;
  // What one pump drop and one pepper particle add to the bar and to their topping.
  static constexpr float kPumpStep = 3.f;
  static constexpr float kShakeStep = 6.f;

  // The board node of topping k ("layer_lemon") and the name its face pictures carry ("lemon").
  static const std::array<const char*, kToppingCount> kToppingNodes;
  static const std::array<const char*, kToppingCount> kToppingNames;

  // The topping with the largest amount; among equal amounts the later one wins, so nothing poured
  // at all gives the pepper.
  static int largestTopping(const std::array<float, kToppingCount>& amounts);
  // The recipe variant (1 to 5) of a dish number (1 to 5) under a topping index; 0 for any other pair.
  static int codVariant(int dishNumber, int topping);
};
