#pragma once

#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine {
class FiniteTimeAction;
}  // namespace engine

// Bezier path lists read from property lists: their points, evenly spaced points along them and
// the moves that follow them.
class VoBezier {
 public:
  // One path point of a bezier list: the anchor on the path and its two control handles.
  struct BezierPoint {
    engine::Vec2 anchor;     // on the path
    engine::Vec2 toPrevious; // control handle towards the previous point
    engine::Vec2 toNext;     // control handle towards the next point
  };
  // The path points of every curve of a bezier property list, in curve order; empty (with a log
  // line) for a missing or malformed file.
  static std::vector<std::vector<BezierPoint>> preReadBezierPlist(const std::string& file);
  // Every curve of the list as points about `spacing` apart along the path (`samples` steps
  // estimate each segment's length); a curve of fewer than two points gives an empty list.
  static std::vector<std::vector<engine::Vec2>> readBezierPonitsFromPlist(const std::string& file,
                                                                          float spacing,
                                                                          int samples);
  // Appends the points of one cubic bezier (start p0, controls p1 and p2, end p3) about `spacing`
  // apart, the end point left out.
  static void getPointVector(std::vector<engine::Vec2>& points, const engine::Vec2& p0,
                             const engine::Vec2& p1, const engine::Vec2& p2,
                             const engine::Vec2& p3, float spacing, int samples);
  // Every curve of the list as a place action followed by bezier moves of `duration` each (closed:
  // the last one returns to the first point of the list). The caller owns one reference of each.
  static std::vector<std::vector<engine::FiniteTimeAction*>> readBezierActionPlist(
      const std::string& file, float duration, bool closed);
};
