#pragma once

#include "shell/PBase.h"

// The blender's rules that need no scene: how fast it runs after so many ticks of a hold or of a
// release, which shaking level a speed shows, how the two pictures of the juice strip drift and
// wrap, and the grade of the blending time.
class BlenderRules {
 public:
  // The speed never goes past this.
  static constexpr float kTopSpeed = 6.f;
  // Each held tick adds this much to the speed of the hold.
  static constexpr float kSpeedPerHeldTick = 0.5f;
  // The idle level, shown only after a release once the speed is gone.
  static constexpr int kIdleLevel = 0;
  static constexpr int kTopLevel = 3;

  // The speed after `count` ticks of the hold: half a point a tick, capped.
  static float addV(float count);
  // The speed after a released tick that is the `count`th since the release.
  static float subV(float speed, float count);
  // The shaking level of a running blender's speed: 1 below 2, 2 below 4, else 3.
  static int getShackLevel(float speed);
  // The level a tick shows: while held, that of the speed; after a release the idle level once
  // the speed is gone.
  static int levelOf(bool held, float speed);

  // Where the juice strip's two pictures stand after one juice tick. Each drifts 2 points left
  // and rises 1 point while at or below the target height; a picture gone a whole width past the
  // left edge joins the other's right end (1 point of overlap), the first looked at first.
  struct Strip {
    float firstX;
    float firstY;
    float secondX;
    float secondY;
  };
  static constexpr float kDriftPerTick = 2.f;
  static constexpr float kRisePerTick = 1.f;
  static Strip juiceTick(const Strip& strip, float targetY, float width);
  // The height the juice rises to at the bar's fill fraction: half the picture's height per
  // full bar from half the jug below its middle.
  static float juiceTargetY(float rate, float pictureHeight, float jugHeight);

  // The grade of the seconds from the first press: perfect under 10 s, great under 15 s, else good.
  static SCORE_TYPE gradeOf(float seconds);
  // The points of that grade: 100, 80, 60.
  static int pointsOf(SCORE_TYPE grade);
};
