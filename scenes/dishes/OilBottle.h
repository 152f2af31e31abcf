#pragma once

#include <functional>

#include "shell/ZOrder.h"

namespace engine {
class Node;
}  // namespace engine

class CookingStep;
class VoLayer;
class VoSkeletonAnimation;

// The chef's equipped oil bottle over a wok: the skeleton that takes the place of the layout's
// placeholder on the bottle's layer, and the pour itself: the bottle tips, moves to the pouring
// point, pours a few runs and fades away, while the oil spreads in the wok, simmers, puffs once it
// has spread and sizzles until the scene is left.
class OilBottle {
 public:
  // The bottle pours this many of its pouring runs before it turns upright.
  static constexpr float kPourRuns = 3.f;

  // What a pour moves and where; any node may be missing (its part is left out).
  struct Pour {
    VoLayer* layer = nullptr;
    VoSkeletonAnimation* bottle = nullptr;
    VoSkeletonAnimation* oil = nullptr;
    engine::Node* pourPoint = nullptr;
    engine::Node* glow = nullptr;
    // The depth of the puff on the scene.
    int smokeZOrder = ZOrder::OilBottle::kSmoke;
  };

  // The equipped bottle's skeleton in place of the layer's child "oilbottle", with its scale,
  // position and name; null (logged) when there is no placeholder or the skeleton cannot be made,
  // and then the placeholder stays, so there is still a bottle to pour.
  static VoSkeletonAnimation* equip(CookingStep& step, VoLayer* layer);

  // The equipped bottle's skeleton in the placeholder's place: it takes the placeholder's scale,
  // position and name in the same parent, and the placeholder goes. Null (logged with the scene's
  // name) when the skeleton cannot be made; the placeholder then stays.
  static VoSkeletonAnimation* takePlaceOf(engine::Node* placeholder, const char* scene);

  // Runs the pour on the layer; `started` runs as the oil starts to spread, with the time it
  // takes. The puff is tied to the step's scene. Nothing without a layer.
  static void pour(CookingStep& step, const Pour& pour, const std::function<void(float)>& started);

  // A bottle let go before it poured goes straight home to its saved place in 0.2 s, is on again
  // there and then `landed` runs.
  static void flyHome(VoLayer* layer, const std::function<void()>& landed);

  // The length of the skeleton's animation, 0 without one.
  static float lengthOf(VoSkeletonAnimation* skeleton, const char* animation);
};
