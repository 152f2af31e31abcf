#include "scenes/dishes/CookingStep.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "document/SceneLookup.h"
#include "document/VoLayerJson.h"
#include "document/VoLayerJsonPreload.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "framework/VoBase.h"
#include "framework/VoLayer.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "gameplay/ProgressDefault.h"
#include "gameplay/QeClippingNode.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "shell/GameSaveData.h"
#include "shell/SceneFlow.h"

namespace {

constexpr float kHoldSeconds = 0.1f;
constexpr int kFlyBackMove = 0;
constexpr int kUnmeasuredPoints = 100;
constexpr float kEndParticleDelay = 1.f;
constexpr float kEndToResultDelay = 3.f;
constexpr int kFirstVariant = 1;
constexpr int kLastVariant = 5;

}  // namespace

void CookingStep::preloadDocument(const char* file) {
  VoLayerJsonPreload::getInstance()->asyncPreload(file, nullptr, {});
}

bool CookingStep::init() {
  if (!PBase::init()) {
    return false;
  }
  initSceneJson(getLayoutDocument());
  if (!sceneJson) {
    // Nothing of a step can run without its document; leaving it to the switch's stand-in keeps
    // the player out of a blank, unleavable scene.
    engine::log("CookingStep: scene %d has no layout document \"%s\"", static_cast<int>(getGameNumber()),
                getLayoutDocument());
    return false;
  }
  return true;
}

void CookingStep::initSceneJson(const char* file) {
  const bool first = sceneJson == nullptr;
  PBase::initSceneJson(file);
  if (first && sceneJson) {
    setUpStep();
  }
}

ProgressDefault* CookingStep::createFullHidingBar() {
  ProgressDefault* bar = sceneJson ? ProgressDefault::create(sceneJson) : nullptr;
  if (!bar) {
    engine::log("CookingStep: scene %d could not make its progress bar; it shows no progress",
                static_cast<int>(getGameNumber()));
    return nullptr;
  }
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

// ----- board tools -----

void CookingStep::holdBoardTool(VoBase* tool, float scale, bool fromSaved, int tag) {
  if (!tool) return;
  engine::Node* node = tool->nodeInstance();
  tool->setEnabled(false, true);
  if (tag >= 0) {
    node->stopActionByTag(tag);
  } else {
    node->stopAllActions();
  }
  engine::Action* swell = engine::ScaleTo::create(kHoldSeconds, fromSaved ? tool->getSavedScaleX() * scale : scale,
                                                  fromSaved ? tool->getSavedScaleY() * scale : scale);
  if (tag >= 0) swell->setTag(tag);
  node->runAction(swell);
}

void CookingStep::pickUpBoardTool(VoBase* tool, float scale, int zOrder) {
  if (!tool || !sceneJson || tool->getUserRef()) return;
  engine::Node* node = tool->nodeInstance();
  if (scale > 0.f) node->setScale(tool->getSavedScaleX() * scale, tool->getSavedScaleY() * scale);
  VoBase* clone = tool->cloneToNode(sceneJson, zOrder, false, true);
  if (!clone) {
    engine::log("CookingStep: the dragged tool could not be cloned; it stays in place");
    return;
  }
  clone->followNode(node, engine::Vec2::ZERO, true, true);
  tool->setUserRef(clone->nodeInstance());
  toolsOut_.push_back(tool);
  node->setVisible(false);
}

void CookingStep::dropClone(VoBase* tool) {
  if (auto* clone = dynamic_cast<VoBase*>(tool->getUserRef())) {
    clone->followNode(nullptr);
    clone->nodeInstance()->removeFromParent();
  }
  tool->setUserRef(nullptr);
}

void CookingStep::onExit() {
  for (VoBase* tool : toolsOut_) dropClone(tool);
  toolsOut_.clear();
  PBase::onExit();
}

void CookingStep::flyBoardToolBack(VoBase* tool, float duration) {
  FlyBack home;
  home.moveSeconds = duration;
  flyBoardToolBack(tool, home);
}

void CookingStep::flyBoardToolBack(VoBase* tool, const FlyBack& how) {
  if (!tool) return;
  engine::Node* node = tool->nodeInstance();
  const float scaleX = how.scale > 0.f ? how.scale : tool->getSavedScaleX();
  const float scaleY = how.scale > 0.f ? how.scale : tool->getSavedScaleY();
  if (how.scaleSeconds > 0.f) {
    node->runAction(engine::ScaleTo::create(how.scaleSeconds, scaleX, scaleY));
  } else {
    node->setScale(scaleX, scaleY);
  }
  if (how.rotateSeconds > 0.f) {
    node->runAction(engine::RotateTo::create(how.rotateSeconds, tool->getSavedRotation()));
  } else {
    node->setRotation(tool->getSavedRotation());
  }
  std::function<void()> arrived = how.arrived;
  const float moveDelay = how.moveAfterTurn ? std::max(how.scaleSeconds, how.rotateSeconds) : 0.f;
  Interaction::move(node, how.moveType, tool->getSavedPosition(), moveDelay, how.moveSeconds, engine::Vec2::ZERO, 1.f,
                    nullptr, engine::CallFunc::create([this, tool, node, arrived] {
                      dropClone(tool);
                      std::erase(toolsOut_, tool);
                      node->setVisible(true);
                      tool->setEnabled(true, true);
                      if (arrived) arrived();
                    }));
}

std::string CookingStep::derivedName(const std::string& itemName, const char* prefix) {
  static constexpr std::string_view kItemPrefix = "layer_";
  const std::string_view name(itemName);
  const std::string_view rest = name.starts_with(kItemPrefix) ? name.substr(kItemPrefix.size()) : name;
  return std::string(prefix ? prefix : "") + std::string(rest);
}

// ----- list items -----

bool CookingStep::isListDragOut(const VoTouchEvent* event) {
  return event && event->isDragOutLeft(kDragOutRatio, kDragOutCross, kDragOutDistance);
}

VoBase* CookingStep::takeListItem(VoBase* item, VoScrollLayer* list, engine::Node* container, int zOrder) {
  engine::Node* parent = container ? container : sceneJson;
  if (!item || !parent || item->getUserRef()) return nullptr;
  VoBase* clone = item->cloneToNode(parent, zOrder, false, true);
  if (!clone) {
    engine::log("CookingStep: a list item could not be cloned; it stays in its list");
    return nullptr;
  }
  if (list) list->pauseScroll();
  clone->followNode(item->nodeInstance(), engine::Vec2::ZERO, true, true);
  item->setUserRef(clone->nodeInstance());
  toolsOut_.push_back(item);
  item->nodeInstance()->setVisible(false);
  return clone;
}

void CookingStep::releaseListItem(VoBase* item, VoScrollLayer* list, bool resumeList) {
  if (!item) return;
  dropClone(item);
  std::erase(toolsOut_, item);
  item->nodeInstance()->setVisible(true);
  if (list && resumeList) list->resumeScroll();
}

VoBase* CookingStep::keepListItemClone(VoBase* item, VoScrollLayer* list, bool resumeList) {
  if (!item) return nullptr;
  auto* clone = dynamic_cast<VoBase*>(item->getUserRef());
  if (clone) clone->followNode(nullptr);
  item->setUserRef(nullptr);
  std::erase(toolsOut_, item);
  if (list && resumeList) list->resumeScroll();
  return clone;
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
  const float turn = static_cast<float>(kDropTurnRange / 2 - VoUtils::randomInt(kDropTurnRange));
  const float turnTo = turn + static_cast<float>(kDropTurnDrift / 2 - VoUtils::randomInt(kDropTurnDrift));
  auto makeDrop = [&](engine::Node* layer, int z) -> VoSprite* {
    if (!layer) return nullptr;
    VoSprite* drop = VoSprite::create(image.c_str(), true);
    if (!drop) return nullptr;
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
  auto settle = [&] {
    return engine::Spawn::create(engine::FadeIn::create(kDropFadeInSeconds),
                                 engine::RotateTo::create(kDropTurnSeconds, turnTo),
                                 engine::ScaleTo::create(kDropGrowSeconds, 1.f), nullptr);
  };
  if (VoSprite* top = makeDrop(topLayer, zOrder ? (*zOrder)++ : 0)) {
    top->runAction(engine::Sequence::create(settle(), engine::DelayTime::create(kDropStaySeconds),
                                            engine::FadeOut::create(kDropFadeOutSeconds), nullptr));
  }
  if (VoSprite* under = makeDrop(underLayer, zOrder ? *zOrder : 0)) under->runAction(settle());
}

void CookingStep::keepCopyOnPlate(VoBase* item, VoBase* copy, std::vector<VoBase*>& placed) {
  engine::Node* node = item->nodeInstance();
  node->setPosition(item->getSavedPosition());
  node->setScale(item->getSavedScaleX(), item->getSavedScaleY());
  keepListItemClone(item, nullptr, false);
  placed.push_back(copy);
  copy->noClickMoveEffect();
}

void CookingStep::removeFromPlate(VoBase* copy, std::vector<VoBase*>& placed) {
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

// ----- physics -----

void CookingStep::setBodyBitMask(b2Body* body, int value) {
  if (!body) return;
  for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
    b2Filter filter;
    filter.categoryBits = static_cast<uint16>(value);
    filter.maskBits = static_cast<uint16>(value);
    filter.groupIndex = 0;
    fixture->SetFilterData(filter);
  }
}

// ----- the hammer's feedback -----

namespace {

constexpr float kMissShakeSeconds = 0.03f;
constexpr float kMissShakeWidth = 15.f;
constexpr int kMissShakes = 3;

}  // namespace

void CookingStep::stopTapHint(VoSkeletonAnimation* finger) {
  if (!finger) return;
  finger->stopAllActions();
  finger->stopAllAnimation();
  finger->setVisible(false);
}

void CookingStep::playTapHint(VoSkeletonAnimation* finger, float delay) {
  if (!finger) return;
  stopTapHint(finger);
  auto start = [finger] {
    finger->setVisible(true);
    finger->playAnimation("aniClick", true);
  };
  if (delay > 0.f) {
    // An action of the finger: it goes with the finger.
    finger->runActionDelay(delay, start);
  } else {
    start();
  }
}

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
  if (std::fabs(turn) > kSeamJump) turn = turn > 0.f ? -(360.f - std::fabs(turn)) : 360.f - std::fabs(turn);
  return turn;
}

float CookingStep::getDtDegree(engine::Node* dial, engine::Touch* touch) {
  if (!dial || !touch || !dial->getParent()) return 0.f;
  engine::Node* space = dial->getParent();
  return turnDegrees(dial->getPosition(), space->convertToNodeSpace(touch->getPreviousLocation()),
                     space->convertToNodeSpace(touch->getLocation()));
}

// ----- hand-over -----

void CookingStep::handOverAfter(float seconds, std::function<void()> handOver) {
  if (handingOver_) return;
  handingOver_ = true;
  if (backButton) backButton->setEnabled(false, true);
  delayExecute(seconds, [from = getGameNumber(), handOver = std::move(handOver)] {
    if (handOver) handOver();
    SceneFlow::moveOn(from, SceneExit::StepDone);
  });
}

// ----- places -----

engine::Vec2 CookingStep::worldPositionOf(const engine::Node* node) {
  if (!node) return engine::Vec2::ZERO;
  const engine::Node* parent = node->getParent();
  return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

engine::Vec2 CookingStep::inParentSpace(const engine::Node* node, const engine::Vec2& worldPoint) {
  const engine::Node* parent = node ? node->getParent() : nullptr;
  return parent ? parent->convertToNodeSpace(worldPoint) : worldPoint;
}

void CookingStep::moveToFinger(engine::Node* node, const engine::Vec2& worldPoint) {
  if (!node) return;
  engine::Action* toFinger = engine::MoveTo::create(kHoldSeconds, inParentSpace(node, worldPoint));
  toFinger->setTag(kToFingerTag);
  node->runAction(toFinger);
}

void CookingStep::placeAtFinger(engine::Node* node, const engine::Vec2& worldPoint) {
  if (!node) return;
  node->stopActionByTag(kToFingerTag);
  node->setPosition(inParentSpace(node, worldPoint));
}

bool CookingStep::isWorldPointOn(engine::Node* node, const engine::Vec2& worldPoint) {
  if (!node || !node->getParent()) return false;
  return GameUtils::isPointInsideNode(node->getParent()->convertToNodeSpace(worldPoint), node);
}

// ----- the end of a dish -----

void CookingStep::recordVariant(FoodType type, int variant) {
  if (variant < kFirstVariant || variant > kLastVariant) return;
  GameSaveData::getInstance()->setPokedexByFoodIdxAndPokedexIdx(type, variant, 1);
}

void CookingStep::endDish(engine::Node* dish, FoodType type, int variant) {
  if (dishEnding_) return;
  auto* base = dynamic_cast<VoBase*>(dish);
  VoBase* copy = base ? base->clone(false, true) : nullptr;
  if (copy) {
    GameSaveData::getInstance()->setFood(Food::create(copy->nodeInstance(), type));
  } else {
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
  runAction(engine::Sequence::create(engine::DelayTime::create(kEndParticleDelay),
                                     engine::CallFunc::create([this] {
                                       playEndParticle(sceneJson, engine::Vec2::ZERO);
                                       handOverAfter(kEndToResultDelay);
                                     }),
                                     nullptr));
}

// ----- lookups -----

SceneLookup CookingStep::lookup() {
  const std::string scene =
      NumberedText::of("CookingStep: scene %d on \"%s\"", static_cast<int>(getGameNumber()), getLayoutDocument());
  return SceneLookup(scene.c_str(), sceneJson);
}

engine::Node* CookingStep::findNode(const char* name) { return lookup().node(name); }

VoSprite* CookingStep::findSprite(const char* name) { return lookup().sprite(name); }

VoLayer* CookingStep::findLayer(const char* name) { return lookup().layer(name); }

VoScrollLayer* CookingStep::findScrollLayer(const char* name) { return lookup().scrollLayer(name); }

VoSkeletonAnimation* CookingStep::findSkeleton(const char* name) { return lookup().skeleton(name); }

engine::Node* CookingStep::findChild(engine::Node* parent, const char* name) { return lookup().child(parent, name); }

engine::Node* CookingStep::showOnlyNumberedChild(engine::Node* parent, const char* format, int number, int count) {
  engine::Node* shown = nullptr;
  for (int n = 1; n <= count; ++n) {
    engine::Node* child = findChild(parent, NumberedText::of(format, n).c_str());
    if (!child) continue;
    child->setVisible(n == number);
    if (n == number) shown = child;
  }
  if (!shown && parent) {
    engine::log("CookingStep: scene %d has no \"%s\" numbered %d", static_cast<int>(getGameNumber()), format, number);
  }
  return shown;
}

QeClippingNode* CookingStep::clipToOutline(VoSprite* outline) {
  if (!outline || !outline->getParent()) return nullptr;
  outline->setVisible(false);
  QeClippingNode* clipping = QeClippingNode::create(outline->getSpriteFileName(), false);
  if (!clipping) return nullptr;
  clipping->setPosition(outline->getPosition());
  outline->getParent()->addChild(clipping, outline->getLocalZOrder() + 1);
  return clipping;
}
