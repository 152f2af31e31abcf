#pragma once

class VoSprite;

namespace engine {
class ProgressTimer;
}

// The chef's experience bar as the result scene and the staff room show it: the layout's bar
// picture becomes a progress timer filling from its left edge, standing in the picture's place.
class ExperienceBar {
 public:
  // Puts the bar, at 0 %, in the place of the picture (which must have a parent) and removes the
  // picture; null, with the picture left as it is, when the bar cannot be made.
  static engine::ProgressTimer* replace(VoSprite* picture);
};
