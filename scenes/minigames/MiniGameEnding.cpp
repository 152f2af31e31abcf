#include "scenes/minigames/MiniGameEnding.h"

#include <string>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "framework/VoSprite.h"
#include "platform/VoUtils.h"
#include "scenes/records/DishGrading.h"
#include "shell/GameNumber.h"
#include "shell/GameSaveData.h"
#include "shell/SceneFlow.h"
#include "shell/PBase.h"

void MiniGameEnding::recordMiniGameFinished(PBase* scene) {
  if (scene && scene->backButton) scene->backButton->setEnabled(false, true);
  GameSaveData* save = GameSaveData::getInstance();
  save->setIsMiniGameDone(true);
  DishGrading::countFinishedGame();
  const std::string label = save->getGameUmengLabel();
  const std::string key = save->getGameUmengName();
  if (!label.empty() && !key.empty()) {
    VoUtils::umengEvent1(("gameFinish_" + label).c_str(), key.c_str());
  }
}

void MiniGameEnding::returnToRestaurant(PBase* scene, float leadIn) {
  if (!scene) return;
  const auto back = [from = scene->getGameNumber()] { SceneFlow::moveOn(from, SceneExit::MiniGameDone); };
  if (leadIn <= 0.f) {
    // The lamp repair's return is the game's own delay, not the scene's: it comes whatever
    // becomes of the scene meanwhile, and the switch itself ignores it when another is under way.
    scene->playEndParticle(nullptr, engine::Vec2::ZERO);
    VoUtils::delayExecute(kReturnSeconds, [back](float) { back(); });
    return;
  }
  engine::Action* sequence = engine::Sequence::create(
      engine::DelayTime::create(leadIn),
      engine::CallFunc::create([scene] { scene->playEndParticle(nullptr, engine::Vec2::ZERO); }),
      engine::DelayTime::create(kReturnSeconds), engine::CallFunc::create(back));
  sequence->setTag(kReturnTag);
  scene->runAction(sequence);
}
