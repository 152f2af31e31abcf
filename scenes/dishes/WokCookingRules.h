#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Types.h"
#include "shell/PBase.h"

// The rules of frying pieces in the wok that need no scene: how a piece advances through its
// four turns, what its overlays show, which shape a piece's picture gets, when a stroke of the
// spatula counts, and the grade of a measured time.
class WokCookingRules {
 public:
  // A piece is raw at 0 and done at 4.
  static constexpr int kDoneState = 4;
  // Finger travel that makes one stroke of the spatula.
  static constexpr float kStrokeLength = 600.f;
  // A piece is reached when its box meets this circle around the blade point.
  static constexpr float kBladeReach = 20.f;
  // Seconds up to these give perfect, then great; anything longer is good.
  static constexpr int64_t kPerfectSeconds = 10;
  static constexpr int64_t kGreatSeconds = 20;

  // One turn of a piece from its state (0 to 3): the state it reaches, the level its overlay
  // shows (1, 2, 1, 2), whether it works on the second overlay ("state2", for the last turn) and
  // whether the overlay changes its picture instead of fading (the second turn).
  struct Turn {
    int newState;
    int level;
    bool secondOverlay;
    bool swapsPicture;
  };
  static Turn turnFrom(int state);
  // The overlay's opacity at a level: half way, then full.
  static uint8_t overlayOpacity(int level);
  // The browner picture of the first overlay: the first "leg_cook01" becomes "leg_cook02", else
  // the first "wings_cook01" becomes "wings_cook02"; any other name stays as it is.
  static std::string browner(const std::string& picture);
  // The cooked look of a side-food piece: its picture with the first "raw" turned to "cook";
  // empty when the name has no "raw".
  static std::string cookedLook(const std::string& picture);

  // The shape file and shape of a chicken piece by its picture: wings have their own.
  struct Shape {
    std::string file;
    std::string name;
  };
  static Shape pieceShape(const std::string& picture);

  // Whether a stroke is ready: travel inside the wok's circle adds to the collected length, and
  // the test goes on once it reaches a stroke. The collected length is updated.
  static bool collectStroke(float& length, float travel, bool inside);

  // Whether a rectangle and a circle (both in one space) have a point in common.
  static bool rectMeetsCircle(const engine::Rect& rect, const engine::Vec2& centre, float radius);

  // The grade of the time between two clock readings either way round, to the millisecond: the
  // frying of the pieces, where 10.001 s is already past perfect.
  static SCORE_TYPE gradeForMilliseconds(int64_t elapsed);
  // The same in whole seconds, the part of a second dropped: the stirring of the side foods,
  // where 10.999 s still counts as 10.
  static SCORE_TYPE gradeForWholeSeconds(int64_t elapsed);
};
