/*
 * Drives the scene switch from a colour layer's action sequence in place of the base class's
 * timers: the layer turns opaque, hideOutShowIn swaps the scenes behind it, the layer clears and
 * finish hands over.
 */
#include "engine/core/TransitionFade.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/LayerColor.h"

namespace engine {

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
  return createAutoreleasedWith<TransitionFade>(
      [&](TransitionFade* transition) { return transition->initWithDuration(duration, scene, color); });
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
  if (!TransitionScene::initWithDuration(duration, scene)) return false;
  color_ = color;
  return true;
}

void TransitionFade::startTransition() {
  layer_ = LayerColor::create(Color4B(color_, 0));
  if (!layer_) {
    TransitionScene::startTransition();
    return;
  }
  // Above the scene drawn by draw(), which runs before the children of z >= 0.
  addChild(layer_, 0);
  // With a duration of 1 second the switch comes at 0.5 and finish at 1.
  const float half = duration_ / 2.f;
  layer_->runAction(Sequence::create(FadeIn::create(half), CallFunc::create([this] { hideOutShowIn(); }),
                                     FadeOut::create(half), CallFunc::create([this] { finish(); })));
}

void TransitionFade::onExit() {
  TransitionScene::onExit();
  if (layer_) {
    // The sequence's callbacks capture this, so a fade cut short is stopped before the layer goes.
    layer_->stopAllActions();
    removeChild(layer_, true);
    layer_ = nullptr;
  }
}

}  // namespace engine
