#pragma once

#include <span>

#include "engine/base/Types.h"
#include "shell/PBase.h"

// The onion soup's rules that need no scene: the grades of the slicing, the frying and the
// stirring, where the slices land, when a pot pours, how far the stirring has turned the soup, and
// which soup the pot and the toppings make.
class SoupRules {
 public:
  // A pot pours while its test point is this near the soup face, or nearer than half the face.
  static constexpr float kPourRadius = 210.f;
  // The stirring is done at this many degrees swept.
  static constexpr float kStirDegrees = 1800.f;

  // The slicing's grade by its seconds: perfect below 3, great below 5, good from then on.
  static SCORE_TYPE sliceGradeOf(float seconds);
  // Where slice `index` (0 to 5) lands, from the place of the slice's template: three columns
  // going left, two rows going down.
  static engine::Vec2 sliceSpot(const engine::Vec2& templatePlace, int index);
  // The frying's grade by its seconds: perfect up to 6, great up to 8, good beyond.
  static SCORE_TYPE fryGradeOf(float seconds);
  // The stirring's grade by its seconds: perfect below 3, great below 5, good from then on.
  static SCORE_TYPE mixGradeOf(float seconds);
  // How far the stirring has turned the soup over, 0 to 255, for the degrees swept so far.
  static int stirShareOf(float degrees);
  // The pour radius around the soup face for the width of its box.
  static float pourRadiusFor(float faceWidth);
  // The soup's type for the soup kind (the pot of step 2) and the pieces laid from each plate: the
  // first row of the kind whose two plates gave more than two pieces; 0 when none does.
  static int soupTypeOf(int soupKind, std::span<const int> counters);
  // Whether a drag counts as pulled sideways out of the list: it went sideways (and three times
  // steeper than up or down), and the list did not scroll under it.
  static bool isSidewaysDrag(const engine::Vec2& dragInWorld, bool listScrolled);
};
