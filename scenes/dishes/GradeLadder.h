#pragma once

#include <array>
#include <cstddef>

#include "shell/PBase.h"

// How a measured value is held against a rung's bound: a time or a size is good while it stays
// below (or at most) its bound, a count of strokes or differences while it rises above (or at
// least to) it.
enum class GradeBound { Below, AtMost, Above, AtLeast };

// One grade of a ladder: the bound a value must keep to earn it, and what it is worth.
template <typename T>
struct GradeRung {
  T bound;
  SCORE_TYPE grade;
  int points;
};

// A stage's grading in one value: the rungs from the best grade down, then the grade (and its
// points) of a value that keeps to none of them. A grade asked for that is not on the ladder is
// worth the last points, as the points tables of the dishes always were.
template <typename T, std::size_t N>
struct GradeLadder {
  GradeBound compare;
  std::array<GradeRung<T>, N> rungs;
  SCORE_TYPE lastGrade;
  int lastPoints;

  constexpr SCORE_TYPE gradeOf(T value) const {
    for (const GradeRung<T>& rung : rungs) {
      if (keepsTo(value, rung.bound)) return rung.grade;
    }
    return lastGrade;
  }

  constexpr int pointsOf(SCORE_TYPE grade) const {
    for (const GradeRung<T>& rung : rungs) {
      if (rung.grade == grade) return rung.points;
    }
    return lastPoints;
  }

  constexpr int pointsFor(T value) const { return pointsOf(gradeOf(value)); }

 private:
  constexpr bool keepsTo(T value, T bound) const {
    switch (compare) {
      case GradeBound::Below:
        return value < bound;
      case GradeBound::AtMost:
        return value <= bound;
      case GradeBound::Above:
        return value > bound;
      case GradeBound::AtLeast:
        return value >= bound;
    }
    return false;
  }
};
