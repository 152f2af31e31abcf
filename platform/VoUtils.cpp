/*
 * Swaps the running scene: a null scene is ignored, and a non-zero duration wraps the new scene in
 * a fade, with a direct swap as the fallback when none is made.
 */
#include "platform/VoUtils.h"

#include "engine/core/Director.h"
#include "engine/core/TransitionFade.h"
#include "engine/nodes/Scene.h"

void VoUtils::showScene(engine::Scene* scene, float duration) {
  if (!scene) return;
  engine::Director* director = engine::Director::getInstance();
  if (duration != 0.f) {
    if (engine::Scene* fade = engine::TransitionFade::create(duration, scene)) {
      director->replaceScene(fade);
      return;
    }
  }
  director->replaceScene(scene);
}

void VoUtils::showScene(engine::Scene* transition) {
  if (transition) engine::Director::getInstance()->replaceScene(transition);
}
