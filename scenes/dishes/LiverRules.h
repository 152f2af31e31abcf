#pragma once

#include <cstdint>
#include <vector>

#include "scenes/dishes/GradeLadder.h"
#include "shell/PBase.h"

// The goose liver's rules that need no scene, from the onion to the plate: the grade of the
// slicing time and which chips stand to be taken; the kinds of chip dealt onto the plate; the
// points and grade of the fire switched off over the gauge and how the liver's animations are
// stretched over it; the recipe variant of the seasoning and the ornament chosen.
class LiverRules {
 public:
  // ----- slicing -----
  // The whole seconds from the first knife touch: below 26 perfect, below 31 great, otherwise good.
  static constexpr GradeLadder<int64_t, 2> kSlicingLadder{
      GradeBound::Below, {{{26, ScoreKind::Perfect, 100}, {31, ScoreKind::Great, 80}}}, ScoreKind::Good, 60};
  static SCORE_TYPE gradeForSeconds(int64_t seconds) { return kSlicingLadder.gradeOf(seconds); }
  // Whether a chip's drawn angle (whole degrees) is within 15 degrees of straight up or down.
  static bool isChipAngle(int degrees);

  // ----- the chips on the plate -----
  static constexpr int kChipKinds = 3;
  // Each kind of chip fills at least this many slots, and up to 3 more.
  static constexpr int kLeastChipsOfAKind = 9;
  // The kind (0 carrot, 1 lemon, 2 onion) of the chip laid in each of `slots` plate slots in turn:
  // first a limit of 9 to 12 per kind in kind order, then a kind drawn for each slot, drawn again
  // while it is full; once every kind is full the slots left stay empty (-1).
  static std::vector<int> chipKinds(int slots);

  // ----- frying -----
  // The gauge's running time.
  static constexpr float kGaugeSeconds = 20.f;
  // The points of switching the fire off with the gauge in the state (1 the first area, 2 the
  // second); anything else keeps the points the step stands at.
  static int pointsForGaugeState(int state, int points);
  // The grade those points show: 100 perfect, 80 great, anything else good.
  static SCORE_TYPE gradeForGaugePoints(int points);
  // The liver's time scale that makes an animation of the duration last the fraction of the
  // gauge's running time.
  static float stretchedTimeScale(float duration, float fraction);

  // ----- plating -----
  // The recipe variant (1 to 5) of the dominant seasoning (choice A, 1 to 5) and the ornament
  // (choice B, 1 to n); 0 for a pair that is no recipe.
  static int madeDishIdx(int choiceA, int choiceB);
};
