/*
 * Puts the player's equipped oil bottle in place of the layout's placeholder and runs its pour
 * over the wok. Everything is static and keeps no state: the nodes come in with each call, and a
 * null one only drops its part of the show. A pour is one action sequence on the bottle's layer,
 * while the oil, the puff and the sizzle are timed from the moment the layer reaches the pouring
 * point.
 */
#include "scenes/dishes/OilBottle.h"

#include <string>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/platform/Log.h"
#include "engine/skeleton/Animation.h"
#include "framework/VoLayer.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "scenes/dishes/CookingStep.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"

namespace {

constexpr float kToPourSeconds = 0.3f;
constexpr float kFadeSeconds = 0.2f;
constexpr const char* kSmoke = "particles/smoke02.plist";
constexpr float kHomeSeconds = 0.2f;
constexpr int kStraightMove = 2;

}  // namespace

float OilBottle::lengthOf(VoSkeletonAnimation* skeleton, const char* animation) {
  const engine::skel::Animation* found = skeleton ? skeleton->getAnimation(animation) : nullptr;
  return found ? found->getDuration() : 0.f;
}

VoSkeletonAnimation* OilBottle::equip(CookingStep& step, VoLayer* layer) {
  engine::Node* placeholder = layer ? step.findChild(layer, "oilbottle") : nullptr;
  return takePlaceOf(placeholder, "OilBottle");
}

// The new skeleton is made before the placeholder is touched, so a failed load leaves the layout
// as it was. The name is carried over so that a later lookup by that name finds the bottle. The
// placeholder is destroyed here, so callers must not keep a pointer to it.
VoSkeletonAnimation* OilBottle::takePlaceOf(engine::Node* placeholder, const char* scene) {
  if (!placeholder || !placeholder->getParent()) return nullptr;
  const std::string file = GameSaveData::getInstance()->getEquipedOilBottle();
  VoSkeletonAnimation* bottle = VoSkeletonAnimation::createWithFile(file, 1.f);
  if (!bottle) {
    engine::log("%s: the oil bottle \"%s\" cannot be loaded; the placeholder stays", scene, file.c_str());
    return nullptr;
  }
  bottle->setScale(placeholder->getScaleX(), placeholder->getScaleY());
  bottle->setPosition(placeholder->getPosition());
  bottle->setName(placeholder->getName());
  placeholder->getParent()->addChild(bottle);
  placeholder->removeFromParentAndCleanup(true);
  return bottle;
}

void OilBottle::pour(CookingStep& step, const Pour& pour, const std::function<void(float)>& started) {
  VoLayer* layer = pour.layer;
  if (!layer) return;
  VoSkeletonAnimation* bottle = pour.bottle;
  VoSkeletonAnimation* oil = pour.oil;
  const float run = lengthOf(bottle, "aniAct_02");
  const float oilStart = lengthOf(oil, "aniStart");
  if (bottle) bottle->playAnimation("aniAct_01", false, 0);
  engine::Vec2 target = layer->getPosition();
  // The pouring point may hang under another parent, so its place goes through world space into
  // the space of the layer's parent, which the move needs. Without a point the layer pours where
  // it stands.
  if (pour.pourPoint && layer->getParent()) {
    target = layer->getParent()->convertToNodeSpace(CookingStep::worldPositionOf(pour.pourPoint));
  }
  CookingStep* scene = &step;
  engine::Node* glow = pour.glow;
  const int smokeZOrder = pour.smokeZOrder;
  // The callback runs 0.3 seconds after this method has returned, so it takes copies of the nodes
  // and not the caller's Pour, which may be gone by then.
  auto pourNow = [scene, bottle, oil, glow, run, oilStart, smokeZOrder, started] {
    if (bottle) {
      bottle->playAnimation("aniAct_02", true, 0);
      // With a run of 1 second and an oil start of 0.8, the layer arrives at 0.3, the oil has
      // spread at 1.1, and at 3.3 the bottle turns upright while the layer starts to fade.
      bottle->addAnimation("aniAct_03", false, 0, kPourRuns * run);
    }
    if (oil) {
      oil->setVisible(true);
      oil->playAnimation("aniStart", false, 0);
      oil->addAnimation("aniIdle", true, 0, oilStart);
    }
    Common::sound.play("P004:005");
    // Tied to the scene: a scene left before the oil has spread puffs nothing.
    scene->delayExecute(oilStart, [scene, glow, smokeZOrder] {
      if (!glow || !scene->sceneJson || !scene->sceneJson->getParent()) return;
      GameUtils::playParticleToNode(scene->sceneJson->getParent(), kSmoke, CookingStep::worldPositionOf(glow), true,
                                    smokeZOrder);
    });
    Common::sound.play("P008:sfx_04", 0.f, oilStart, true, nullptr, 1.f);
    if (started) started(oilStart);
  };
  layer->runAction(engine::Sequence::create(
      engine::EaseSineOut::create(engine::MoveTo::create(kToPourSeconds, target)), engine::CallFunc::create(pourNow),
      engine::DelayTime::create(kPourRuns * run), engine::FadeOut::create(kFadeSeconds), nullptr));
}

// The layer's place must have been saved before. Touch comes back before `landed` runs, so the
// callback has the last word on whether the bottle can be taken.
void OilBottle::flyHome(VoLayer* layer, const std::function<void()>& landed) {
  if (!layer) return;
  Interaction::move(layer, kStraightMove, layer->getSavedPosition(), 0.f, kHomeSeconds, engine::Vec2::ZERO, 1.f,
                    nullptr, engine::CallFunc::create([layer, landed] {
                      layer->setEnabled(true, true);
                      if (landed) landed();
                    }));
}
