#pragma once

namespace engine {
class Node;
}
class VoSkeletonAnimation;

// The oil bottle the chosen chef has equipped, as the skeleton that pours in the wok steps.
class OilBottle {
 public:
  // The equipped bottle's skeleton in the placeholder's place: it takes the placeholder's scale,
  // position and name in the same parent, and the placeholder goes. Null (logged with the scene's
  // name) when the skeleton cannot be made; the placeholder then stays.
  static VoSkeletonAnimation* takePlaceOf(engine::Node* placeholder, const char* scene);
};
