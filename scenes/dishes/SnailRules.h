#pragma once

#include "shell/PBase.h"

// The snails' rules that need no scene: which filling (and so which recipe) the garnishes and the
// seasoning make, and how the stirring of the filling is graded.
class SnailRules {
 public:
  // The filling's stages in the third step: stirred one way, then back, then spooned into shells.
  enum Stage { kStirOneWay = 0, kStirBack = 1, kStirred = 2, kShellsFilled = 3 };
  // Each way of stirring counts this many degrees.
  static constexpr float kStirDegrees = 1440.f;

  // The picture of the filling (0 to 5) for the two garnishes and the seasoning used most: the
  // first row that holds, else 0.
  static int getSnailEggImageIndex(int garnish1, int garnish2, int seasoning);
  // The recipe of the same three: the filling was chosen by the same rows, so the recipe is the
  // filling's picture.
  static int variantOf(int garnish1, int garnish2, int seasoning);
  // The counted angle after a turn in the stage: it grows only in the stage's direction (clockwise
  // first, then back) and never passes 0 the other way.
  static float countedAngle(Stage stage, float angle, float turn);
  // The grade of the stirring by the seconds it took.
  static SCORE_TYPE stirGrade(float seconds);
};
