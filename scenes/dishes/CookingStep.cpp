/*
 * Carries out the shared work of cooking steps: scoring a stage, pouring drops, keeping copies on
 * a plate, reading dial turns and leaving the scene. A dish ends along one path: endDish stores
 * the food and variant, runDishEndSequence closes the scene to input and waits, and handOverAfter
 * asks SceneFlow for the next scene. Two flags, one for the ending and one for the hand-over, are
 * set once and never cleared here, so a repeated call does nothing.
 */
#include "scenes/dishes/CookingStep.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "framework/VoBase.h"
#include "framework/VoSprite.h"
#include "gameplay/Interaction.h"
#include "gameplay/ProgressDefault.h"
#include "gameplay/QeClippingNode.h"
#include "platform/VoUtils.h"
#include "shell/GameSaveData.h"
#include "shell/SceneFlow.h"

namespace {

// Shown together with great, for which pointsForGrade would give 80, so this stage cannot go
// through gradeStage.
constexpr int kUnmeasuredPoints = 100;
constexpr float kEndParticleDelay = 1.f;
constexpr float kEndToResultDelay = 3.f;
constexpr int kFirstVariant = 1;
constexpr int kLastVariant = 5;

}  // namespace

ProgressDefault* CookingStep::createFullHidingBar() {
  ProgressDefault* bar = sceneJson ? ProgressDefault::create(sceneJson) : nullptr;
  if (!bar) {
    engine::log("CookingStep: scene %d could not make its progress bar; it shows no progress",
                static_cast<int>(getGameNumber()));
    return nullptr;
  }
  // Without a place node the bar is still added, at the position it was created with.
  if (engine::Node* place = findNode("progressBar_pos")) bar->setPosition(place->getPosition());
  sceneJson->addChild(bar, kProgressBarZOrder);
  bar->setOnProgressComplete([bar] { bar->hideProgress(); });
  return bar;
}

// ----- grading -----

int CookingStep::pointsForGrade(SCORE_TYPE grade) {
  switch (grade) {
    case ScoreKind::Perfect:
      return 100;
    case ScoreKind::Great:
      return 80;
    case ScoreKind::Good:
      return 60;
    default:
      return 0;
  }
}

void CookingStep::gradeStage(SCORE_TYPE grade, const engine::Vec2& position) {
  showScore(grade, position, nullptr);
  GameSaveData::getInstance()->addScore(pointsForGrade(grade));
  playStepParticle(sceneJson, engine::Vec2::ZERO);
}

void CookingStep::gradeUnmeasuredStage(const engine::Vec2& position) {
  showScore(ScoreKind::Great, position, nullptr);
  GameSaveData::getInstance()->addScore(kUnmeasuredPoints);
  playStepParticle(sceneJson, engine::Vec2::ZERO);
}

std::string CookingStep::derivedName(const std::string& itemName, const char* prefix) {
  static constexpr std::string_view kItemPrefix = "layer_";
  const std::string_view name(itemName);
  // Only a leading "layer_" is cut off. The views point into itemName, so the result is copied
  // into a new string before returning.
  const std::string_view rest = name.starts_with(kItemPrefix) ? name.substr(kItemPrefix.size()) : name;
  return std::string(prefix ? prefix : "") + std::string(rest);
}

// ----- pump drops and plated copies -----

namespace {

constexpr int kDropTurnRange = 60;
constexpr int kDropTurnDrift = 20;
constexpr float kDropStartScale = 0.8f;
constexpr float kDropFadeInSeconds = 0.5f;
constexpr float kDropTurnSeconds = 2.f;
constexpr float kDropGrowSeconds = 1.f;
constexpr float kDropStaySeconds = 1.f;
constexpr float kDropFadeOutSeconds = 3.f;

}  // namespace

void CookingStep::pourPumpDrops(const engine::Vec2& worldPoint, const std::string& image, engine::Node* topLayer,
                                engine::Node* underLayer, int* zOrder) {
  // Both angles are drawn once and shared by the two drops, so they lie and turn alike. Draws of
  // 10 and 5 give a start of 30 - 10 = 20 degrees and an end of 20 + 10 - 5 = 25.
  const float turn = static_cast<float>(kDropTurnRange / 2 - VoUtils::randomInt(kDropTurnRange));
  const float turnTo = turn + static_cast<float>(kDropTurnDrift / 2 - VoUtils::randomInt(kDropTurnDrift));
  auto makeDrop = [&](engine::Node* layer, int z) -> VoSprite* {
    if (!layer) return nullptr;
    VoSprite* drop = VoSprite::create(image.c_str(), true);
    if (!drop) return nullptr;
    // Converted per layer, so the two drops meet at the same world point even if their layers are
    // placed differently.
    drop->setPosition(layer->convertToNodeSpace(worldPoint));
    if (zOrder) {
      layer->addChild(drop, z);
    } else {
      layer->addChild(drop);
    }
    drop->setScale(kDropStartScale);
    drop->setOpacity(0);
    drop->setRotation(turn);
    return drop;
  };
  // Builds a new action on each call, since one action instance cannot run on two nodes. The spawn
  // lasts as long as its longest part, 2 s, so the top drop is gone after 2 + 1 + 3 = 6 s.
  auto settle = [&] {
    return engine::Spawn::create(engine::FadeIn::create(kDropFadeInSeconds),
                                 engine::RotateTo::create(kDropTurnSeconds, turnTo),
                                 engine::ScaleTo::create(kDropGrowSeconds, 1.f), nullptr);
  };
  // With the counter at 7 the top drop gets 7, the counter becomes 8 and the under drop gets 8
  // without counting on. The counter moves even when the top drop cannot be made.
  if (VoSprite* top = makeDrop(topLayer, zOrder ? (*zOrder)++ : 0)) {
    top->runAction(engine::Sequence::create(settle(), engine::DelayTime::create(kDropStaySeconds),
                                            engine::FadeOut::create(kDropFadeOutSeconds), nullptr));
  }
  if (VoSprite* under = makeDrop(underLayer, zOrder ? *zOrder : 0)) under->runAction(settle());
}

// Both pointers are used unchecked, and the item must have saved its position and scale before, as
// these are what it goes back to.
void CookingStep::keepCopyOnPlate(VoBase* item, VoBase* copy, std::vector<VoBase*>& placed) {
  engine::Node* node = item->nodeInstance();
  node->setPosition(item->getSavedPosition());
  node->setScale(item->getSavedScaleX(), item->getSavedScaleY());
  keepListItemClone(item, nullptr, false);
  placed.push_back(copy);
  copy->noClickMoveEffect();
}

void CookingStep::removeFromPlate(VoBase* copy, std::vector<VoBase*>& placed) {
  // Taken off the list before it leaves the tree, because the removal may free the copy and leave
  // a dangling pointer in `placed`. Callers should not use the copy afterwards.
  std::erase(placed, copy);
  copy->nodeInstance()->removeFromParent();
}

void CookingStep::showNextButtonWhile(bool shown) {
  if (shown) {
    showNextButton();
  } else {
    hideNextButton();
  }
}

// ----- the hammer's feedback -----

namespace {

constexpr float kMissShakeSeconds = 0.03f;
constexpr float kMissShakeWidth = 15.f;
constexpr int kMissShakes = 3;

}  // namespace

// The moves are -15, 0, +15 and 0 points, which add up to nothing, so the node ends where it
// began; the zero moves are short holds. One shake takes 0.12 s and the three 0.36 s. The caller
// has to run the returned action.
engine::FiniteTimeAction* CookingStep::missedBlowShake() {
  using engine::Vec2;
  engine::FiniteTimeAction* shake =
      engine::Sequence::create(engine::MoveBy::create(kMissShakeSeconds, Vec2(-kMissShakeWidth, 0.f)),
                               engine::MoveBy::create(kMissShakeSeconds, Vec2::ZERO),
                               engine::MoveBy::create(kMissShakeSeconds, Vec2(kMissShakeWidth, 0.f)),
                               engine::MoveBy::create(kMissShakeSeconds, Vec2::ZERO), nullptr);
  return engine::Repeat::create(shake, kMissShakes);
}

// ----- amounts -----

int CookingStep::largestLaterWins(std::span<const float> amounts) {
  int best = 0;
  for (size_t k = 1; k < amounts.size(); ++k) {
    // The >= lets a later equal amount win: {3, 6, 6, 0, 0} goes from 0 to 1 to 2. Five zeros end
    // at 4, and an empty span skips the loop and gives 0.
    if (amounts[k] >= amounts[static_cast<size_t>(best)]) best = static_cast<int>(k);
  }
  return best;
}

// ----- dials -----

namespace {

// A turn reported as more than this crossed the 0/360 seam the short way.
constexpr float kSeamJump = 300.f;

}  // namespace

float CookingStep::turnDegrees(const engine::Vec2& centre, const engine::Vec2& previous,
                               const engine::Vec2& current) {
  const float before = VoUtils::radianToDegree(VoUtils::twoPointRadianNormal(previous, centre));
  const float now = VoUtils::radianToDegree(VoUtils::twoPointRadianNormal(current, centre));
  float turn = before - now;
  // From 350 to 10 degrees the difference is 340, read as -20; from 10 to 350 it is -340, read as
  // 20. Differences of up to 300 either way are kept as they are.
  if (std::fabs(turn) > kSeamJump) turn = turn > 0.f ? -(360.f - std::fabs(turn)) : 360.f - std::fabs(turn);
  return turn;
}

float CookingStep::getDtDegree(engine::Node* dial, engine::Touch* touch) {
  if (!dial || !touch || !dial->getParent()) return 0.f;
  // The parent's space is used because the dial's position is given in it and the dial's own
  // rotation does not disturb the points there.
  engine::Node* space = dial->getParent();
  return turnDegrees(dial->getPosition(), space->convertToNodeSpace(touch->getPreviousLocation()),
                     space->convertToNodeSpace(touch->getLocation()));
}

// ----- hand-over -----

void CookingStep::handOverAfter(float seconds, std::function<void()> handOver) {
  if (handingOver_) return;
  handingOver_ = true;
  if (backButton) backButton->setEnabled(false, true);
  // The scene number is taken now, not when the delay ends. The carried work runs before moveOn,
  // so what the next step needs is in place when the change is asked for.
  delayExecute(seconds, [from = getGameNumber(), handOver = std::move(handOver)] {
    if (handOver) handOver();
    SceneFlow::moveOn(from, SceneExit::StepDone);
  });
}

// ----- the end of a dish -----

void CookingStep::recordVariant(FoodType type, int variant) {
  // This also drops the 0 that a recipe lookup such as codVariant gives for a pair that is no
  // recipe.
  if (variant < kFirstVariant || variant > kLastVariant) return;
  GameSaveData::getInstance()->setPokedexByFoodIdxAndPokedexIdx(type, variant, 1);
}

void CookingStep::endDish(engine::Node* dish, FoodType type, int variant) {
  // The flag is only tested here and set in runDishEndSequence; setting it here would make that
  // call return at once and the scene would never move on.
  if (dishEnding_) return;
  auto* base = dynamic_cast<VoBase*>(dish);
  VoBase* copy = base ? base->clone(false, true) : nullptr;
  if (copy) {
    GameSaveData::getInstance()->setFood(Food::create(copy->nodeInstance(), type));
  } else {
    // A null dish or one that is no VoBase ends up here: no food is stored, but the variant is
    // recorded and the sequence still runs, so the player is not left in the scene.
    engine::log("CookingStep: scene %d has no finished dish to hand on", static_cast<int>(getGameNumber()));
  }
  recordVariant(type, variant);
  runDishEndSequence();
}

void CookingStep::runDishEndSequence() {
  if (dishEnding_) return;
  dishEnding_ = true;
  hideBackButton();
  if (sceneJson) sceneJson->setEnabled(false, true);
  // The particle comes after 1 s and the hand-over 3 s after that, 4 s in all. If a hand-over is
  // already under way, handOverAfter ignores this one.
  runAction(engine::Sequence::create(engine::DelayTime::create(kEndParticleDelay),
                                     engine::CallFunc::create([this] {
                                       playEndParticle(sceneJson, engine::Vec2::ZERO);
                                       handOverAfter(kEndToResultDelay);
                                     }),
                                     nullptr));
}

QeClippingNode* CookingStep::clipToOutline(VoSprite* outline) {
  if (!outline || !outline->getParent()) return nullptr;
  // Hidden before the clipping node is made, so the outline stays hidden even when null is
  // returned for a failed one.
  outline->setVisible(false);
  QeClippingNode* clipping = QeClippingNode::create(outline->getSpriteFileName(), false);
  if (!clipping) return nullptr;
  // The position can be taken over as it is because both nodes share one parent; the outline's
  // scale and rotation are not carried over.
  clipping->setPosition(outline->getPosition());
  outline->getParent()->addChild(clipping, outline->getLocalZOrder() + 1);
  return clipping;
}
