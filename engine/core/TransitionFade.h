#pragma once

#include "engine/base/Types.h"
#include "engine/core/TransitionScene.h"

namespace engine {

class LayerColor;

// Fades the outgoing scene out into a colour during the first half, and the incoming scene in
// out of the colour during the second half; the switch is at the midpoint (see TransitionScene
// for the order of the life-cycle calls).
class TransitionFade : public TransitionScene {
 public:
  // Null without a scene or with a negative duration.
  static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::BLACK);
  bool initWithDuration(float duration, Scene* scene, const Color3B& color);

  void onExit() override;
  const Color3B& getColor() const { return color_; }

 protected:
  void startTransition() override;

  Color3B color_;
  LayerColor* layer_ = nullptr;  // a child while the fade runs
};

}  // namespace engine
