/*
 * Reads bezier lists from property lists and turns each curve into path points or into actions.
 * readBezierFile yields one shared point list plus index lists; a curve is a row of indices into
 * those points. Two neighbouring points form a cubic segment: anchor, its toNext, the neighbour's
 * toPrevious, the neighbour's anchor. The point path sizes all segments first and then samples
 * them, with segmentPointCount serving both steps so that they agree. The action path works on the
 * raw indices, because its controls depend on positions in the point list.
 */
#include "platform/VoBezier.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/TweenFunction.h"
#include "engine/base/SaturatingNumbers.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "platform/VoUtils.h"

namespace {

constexpr const char* kTag = "VoUtils";

void debugLog(const char* function, const std::string& message) {
  engine::logPrint(engine::LogPriority::DEBUG, kTag, "%s: %s", function, message.c_str());
}

engine::Vec2 bezierAt(const engine::Vec2& p0, const engine::Vec2& p1, const engine::Vec2& p2,
                      const engine::Vec2& p3, float t) {
  return engine::Vec2(engine::tweenfunc::bezieratFunction(p0.x, p1.x, p2.x, p3.x, t),
                      engine::tweenfunc::bezieratFunction(p0.y, p1.y, p2.y, p3.y, t));
}

// "a|b|c": the text before the first bar, between the first two, and after the second.
bool parsePoint(const std::string& entry, VoBezier::BezierPoint& point) {
  const size_t first = entry.find('|');
  if (first == std::string::npos) return false;
  const size_t second = entry.find('|', first + 1);
  if (second == std::string::npos) return false;
  VoUtils::parsePositionString(entry.substr(0, first), point.anchor.x, point.anchor.y);
  VoUtils::parsePositionString(entry.substr(first + 1, second - first - 1), point.toPrevious.x,
                               point.toPrevious.y);
  VoUtils::parsePositionString(entry.substr(second + 1), point.toNext.x, point.toNext.y);
  // An endless or undefined coordinate makes an endless path.
  for (float v : {point.anchor.x, point.anchor.y, point.toPrevious.x, point.toPrevious.y, point.toNext.x,
                  point.toNext.y}) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

// The most points one path list may make: far more than any path across a screen needs, and
// few enough that points far apart cannot ask for gigabytes.
constexpr size_t kMaxPathPoints = 200000;

// How many points about `spacing` apart one segment gives; the estimate stops one step short of
// the end: the last piece is not counted.
size_t segmentPointCount(const engine::Vec2& p0, const engine::Vec2& p1, const engine::Vec2& p2,
                         const engine::Vec2& p3, float spacing, int samples) {
  // At least two samples, so that the loop below measures at least one piece.
  const int n = samples < 2 ? 2 : samples;
  float length = 0.f;
  engine::Vec2 previous = p0;
  for (int i = 1; i < n; ++i) {
    const engine::Vec2 next = bezierAt(p0, p1, p2, p3, static_cast<float>(i) / static_cast<float>(n));
    length += previous.distance(next);
    previous = next;
  }
  // A zero, negative or undefined spacing counts as 1, which keeps the division valid.
  const float step = spacing > 0.f ? spacing : 1.f;
  // Anchors at x 0 and 300 with controls at 100 and 200 and 10 samples measure 270, up to t = 0.9;
  // a spacing of 50 then gives 5 points. Huge lengths must saturate here, since the callers
  // compare the count with their limit afterwards.
  const int count = engine::saturatingCast<int>(static_cast<double>(length) / step);
  return count <= 0 ? 0 : static_cast<size_t>(count);
}

// The raw lists of a bezier file; false (logged) when the file is not one.
bool readBezierFile(const char* function, const std::string& file,
                    std::vector<VoUtils::BezierPoint>& points, std::vector<std::vector<int>>& curves) {
  const engine::ValueMap root = engine::FileUtils::getInstance()->getValueMapFromFile(file);
  const auto pointsEntry = root.find("points");
  const auto curvesEntry = root.find("curves");
  if (pointsEntry == root.end() || pointsEntry->second.getType() != engine::Value::Type::VECTOR ||
      curvesEntry == root.end() || curvesEntry->second.getType() != engine::Value::Type::VECTOR) {
    debugLog(function, file + " is no bezier list (no \"points\" and \"curves\" arrays)");
    return false;
  }
  for (const engine::Value& value : pointsEntry->second.asValueVector()) {
    VoUtils::BezierPoint point;
    if (value.getType() != engine::Value::Type::STRING || !parsePoint(value.asString(), point)) {
      debugLog(function, file + ": bad point \"" + value.asString() + "\"");
      // Points read so far stay in the caller's list; both callers drop them when they get false.
      return false;
    }
    points.push_back(point);
  }
  for (const engine::Value& value : curvesEntry->second.asValueVector()) {
    std::vector<int> indices;
    VoUtils::parseIntString(value.asString(), indices);
    curves.push_back(std::move(indices));
  }
  return true;
}

// An empty index list passes, so an empty curve is kept as an empty result and not reported.
bool indicesInside(const std::vector<int>& indices, size_t count) {
  for (int index : indices) {
    if (index < 0 || static_cast<size_t>(index) >= count) return false;
  }
  return true;
}

}  // namespace

std::vector<std::vector<VoBezier::BezierPoint>> VoBezier::preReadBezierPlist(const std::string& file) {
  std::vector<BezierPoint> points;
  std::vector<std::vector<int>> curves;
  std::vector<std::vector<BezierPoint>> result;
  if (!readBezierFile("preReadBezierPlist", file, points, curves)) return result;
  for (size_t i = 0; i < curves.size(); ++i) {
    // The entry is added before the check, so result i belongs to curve i even when that curve is
    // refused.
    std::vector<BezierPoint>& curve = result.emplace_back();
    // A curve pointing past the point list is left empty rather than read out of bounds.
    if (!indicesInside(curves[i], points.size())) {
      debugLog("preReadBezierPlist", file + ": curve " + std::to_string(i) + " names a missing point");
      continue;
    }
    for (int index : curves[i]) curve.push_back(points[static_cast<size_t>(index)]);
  }
  return result;
}

std::vector<std::vector<engine::Vec2>> VoBezier::readBezierPonitsFromPlist(const std::string& file,
                                                                         float spacing, int samples) {
  std::vector<std::vector<engine::Vec2>> result;
  const std::vector<std::vector<BezierPoint>> curves = preReadBezierPlist(file);
  // A dry run over the whole file before any point is stored. The total covers all curves
  // together, and passing the limit refuses the file, not just the curve that went over. Testing
  // after each segment also stops the sum long before it could overflow.
  size_t total = 0;
  for (const std::vector<BezierPoint>& curve : curves) {
    for (size_t i = 0; i + 1 < curve.size(); ++i) {
      total += segmentPointCount(curve[i].anchor, curve[i].toNext, curve[i + 1].toPrevious,
                                 curve[i + 1].anchor, spacing, samples);
      if (total > kMaxPathPoints) {
        debugLog("readBezierPonitsFromPlist",
                 file + " would make more than " + std::to_string(kMaxPathPoints) + " points");
        return result;
      }
    }
  }
  for (const std::vector<BezierPoint>& curve : curves) {
    std::vector<engine::Vec2>& points = result.emplace_back();
    if (curve.size() < 2) continue;
    for (size_t i = 0; i + 1 < curve.size(); ++i) {
      getPointVector(points, curve[i].anchor, curve[i].toNext, curve[i + 1].toPrevious, curve[i + 1].anchor,
                     spacing, samples);
    }
    // Each segment leaves out its end, which is where the next one starts, so joints are not
    // doubled. The last anchor has no follower and is added here: a single segment counted as 5
    // gives 6 points.
    points.push_back(curve.back().anchor);
  }
  return result;
}

void VoBezier::getPointVector(std::vector<engine::Vec2>& points, const engine::Vec2& p0, const engine::Vec2& p1,
                             const engine::Vec2& p2, const engine::Vec2& p3, float spacing, int samples) {
  size_t count = segmentPointCount(p0, p1, p2, p3, spacing, samples);
  if (count == 0) return;
  if (count > kMaxPathPoints) {
    debugLog("getPointVector", "a segment of more than " + std::to_string(kMaxPathPoints) +
                                   " points is cut to that many");
    count = kMaxPathPoints;
  }
  // Taken from the count after the cut, so a cut segment is still covered to its end, with wider
  // gaps.
  const float dt = 1.f / static_cast<float>(count);
  float t = 0.f;
  // The steps are equal in t, not in length: with 5 points t is 0, 0.2, 0.4, 0.6 and 0.8, and
  // points lie closer together where the curve moves slowly.
  for (size_t i = 0; i < count; ++i, t += dt) points.push_back(bezierAt(p0, p1, p2, p3, t));
}

std::vector<std::vector<engine::FiniteTimeAction*>> VoBezier::readBezierActionPlist(
    const std::string& file, float duration, bool closed) {
  std::vector<BezierPoint> points;
  std::vector<std::vector<int>> curves;
  std::vector<std::vector<engine::FiniteTimeAction*>> result;
  if (!readBezierFile("readBezierActionPlist", file, points, curves)) return result;
  for (size_t c = 0; c < curves.size(); ++c) {
    std::vector<engine::FiniteTimeAction*>& actions = result.emplace_back();
    const std::vector<int>& k = curves[c];
    if (k.empty()) continue;
    // Every move takes its first control from the point before its target in the point list, so a
    // target 0 has none. The last index of a closed curve is not read.
    const size_t used = closed && k.size() > 1 ? k.size() - 1 : k.size();
    bool valid = true;
    for (size_t i = 0; i < used; ++i) {
      if (k[i] < 0 || static_cast<size_t>(k[i]) >= points.size() || (i > 0 && k[i] == 0)) valid = false;
    }
    if (!valid) {
      debugLog("readBezierActionPlist",
               file + ": curve " + std::to_string(c) + " names a missing point, or point 0 past its start");
      continue;
    }
    auto hold = [&actions](engine::FiniteTimeAction* action) {
      // This is the reference the caller receives and has to release.
      action->retain();
      actions.push_back(action);
    };
    hold(engine::Place::create(points[static_cast<size_t>(k[0])].anchor));
    for (size_t i = 1; i < k.size(); ++i) {
      engine::BezierConfig config;
      if (closed && i + 1 == k.size()) {
        // The closing move joins the last and first points of the whole list, whatever indices the
        // curve names. The list cannot be empty here, because k[0] passed the range check.
        config.endPosition = points.front().anchor;
        config.controlPoint_1 = points.back().toNext;
        config.controlPoint_2 = points.front().toPrevious;
      } else {
        const size_t target = static_cast<size_t>(k[i]);
        config.endPosition = points[target].anchor;
        // A move to point 4 takes the handle of point 3 even if the curve came from point 1. The
        // check above refused target 0, so the subtraction cannot wrap.
        config.controlPoint_1 = points[target - 1].toNext;
        config.controlPoint_2 = points[target].toPrevious;
      }
      hold(engine::BezierTo::create(duration, config));
    }
  }
  return result;
}
