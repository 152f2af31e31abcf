#include "framework/VoStrokeGeometry.h"

#include "platform/VoUtils.h"

using engine::Vec2;

namespace {

// Corners of a recorded stroke: a turn of more than this many degrees...
constexpr float kCornerMinTurn = 5.f;
// ...after a run of more than this many points.
constexpr float kCornerMinRun = 10.f;

float directionDegrees(const Vec2& from, const Vec2& to) {
  return VoUtils::radianToDegree(VoUtils::twoPointRadianNormal(to, from));
}

// The sharpest point strictly inside the run before `end`, or the end itself when the run has no
// inner point; the first of equal ones wins.
const Vec2* sharpestPoint(const std::vector<Vec2*>& P, size_t runStart, size_t end) {
  const Vec2* corner = P[end];
  float sharpest = 999.f;
  for (size_t m = runStart + 1; m < end; ++m) {
    const float angle =
        VoUtils::subDegree(directionDegrees(*P[m], *P[m - 1]), directionDegrees(*P[m], *P[m + 1]));
    if (angle < sharpest) {
      sharpest = angle;
      corner = P[m];
    }
  }
  return corner;
}

}  // namespace

namespace VoStrokeGeometry {

void computeKeyPoints(std::vector<Vec2*>* points, std::vector<Vec2*>* keyPoints) {
  if (!points || !keyPoints) return;
  VoUtils::clearCcpArray(keyPoints);
  const std::vector<Vec2*>& P = *points;
  const size_t n = P.size();
  if (n <= 2) {
    for (const Vec2* p : P) keyPoints->push_back(new Vec2(*p));
    return;
  }
  keyPoints->push_back(new Vec2(*P[0]));
  Vec2 anchor = *P[0];
  float run = 0.f;
  bool haveReference = false;
  float reference = 0.f;
  size_t runStart = 0;
  for (size_t i = 1; i < n; ++i) {
    if (i == n - 1) {
      keyPoints->push_back(new Vec2(*P[n - 1]));
      return;
    }
    run += P[i]->distance(*P[i - 1]);
    const float theta = directionDegrees(anchor, *P[i]);
    if (!haveReference) {
      reference = theta;
      haveReference = true;
      runStart = i;
      continue;
    }
    const float turn = VoUtils::subDegree(theta, reference);
    if (turn > kCornerMinTurn && run > kCornerMinRun) {
      keyPoints->push_back(new Vec2(*sharpestPoint(P, runStart, i)));
      anchor = *P[i];
      run = 0.f;
      haveReference = false;
    }
  }
}

}  // namespace VoStrokeGeometry
