#pragma once

#include "engine/base/Types.h"
#include "shell/PBase.h"

// The cutting's rules that need no scene: how the knife follows the finger along a cut line, where
// a released cut ends and how long the knife takes to get there, and the grade of the cutting time.
//
// A cut line is a layer of the document: its position (in the knife's parent's space) is where the
// cut starts, its content size w x h and rotation r (degrees) give its length. A straight cut runs
// from its start down by h; the slanted cut runs from its start to the left along the rotation.
class CodCuttingRules {
 public:
  // A released knife finishes its cut at this speed, in points per second.
  static constexpr float kFinishSpeed = 600.f;
  // Cutting that takes this long or more is great rather than perfect.
  static constexpr float kPerfectSeconds = 5.f;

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
};
