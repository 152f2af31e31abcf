#include "scenes/dishes/P004_02.h"

#include <string>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "engine/skeleton/Animation.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "gameplay/ProgressDefault.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "scenes/dishes/KitchenClock.h"
#include "scenes/dishes/PumpWare.h"
#include "scenes/dishes/SeasoningShaker.h"
#include "scenes/dishes/WokCookingRules.h"
#include "scenes/dishes/WokWorld.h"
#include "shell/Common.h"
#include "shell/Food.h"
#include "shell/GameSaveData.h"
#include "shell/ZOrder.h"

namespace {

const PBase::Registration<P004_02> s_loader(GAME_P004_02);

// Places the tools come to and leave for.
constexpr float kClockInset = 120.f;
constexpr float kClockBelowTop = 300.f;
constexpr float kLegLayerRise = 250.f;
constexpr float kGarnishBoardInset = 50.f;
constexpr float kGarnishBoardGoneX = 1700.f;
constexpr float kPlateGoneY = -600.f;
// Depths.
constexpr int kDropHintZOrder = ZOrder::kAboveSiblings;
constexpr int kSpatulaAboveOil = 100;
constexpr int kHeldFoodZOrder = ZOrder::kAboveSiblings;
constexpr int kPieceZOrder = 10;
constexpr int kWingZOrder = 50;
constexpr int kHeldWingZOrder = 100;
constexpr int kSmokeZOrder = ZOrder::kOverPopups;
constexpr int kClockSmokeAboveSpatula = 10;
// Times.
constexpr float kSlideSeconds = 0.5f;
constexpr float kQuick = 0.1f;
constexpr float kPieceGrowSeconds = 0.5f;
constexpr float kOverlayFadeSeconds = 0.3f;
constexpr float kSpatulaFadeSeconds = 0.5f;
constexpr float kLegLayerDelay = 2.f;
constexpr float kLidSettleSeconds = 0.3f;
constexpr float kLidScaleSeconds = 0.33f;
constexpr float kLidWaitSeconds = 0.5f;
constexpr float kLidHomeSeconds = 0.2f;
constexpr float kLidBackSeconds = 0.5f;
constexpr float kClockSmokeDelay = 1.f;
constexpr float kGarnishBoardDelay = 0.5f;
constexpr float kGarnishHomeSeconds = 0.2f;
constexpr float kGarnishFadeSeconds = 0.5f;
constexpr float kSmokeSoundDelay = 0.1f;
// Scales.
constexpr float kHeldFoodScale = 1.3f;
constexpr float kHeldWingScale = 1.1f;
constexpr float kHeldLidScale = 1.1f;
constexpr float kRadiansPerDegree = 3.14159265358979f / 180.f;
// Hints: delay, pause and speed of the finger; the spatula's shake and the wing's drop hint.
constexpr float kHintDelay = 5.f;
constexpr float kHintPause = 5.f;
constexpr float kLidHintDelay = 1.f;
constexpr float kShortHintPause = 3.f;
constexpr float kGarnishHintDelay = 0.5f;
constexpr float kSeasoningHintDelay = 3.f;
constexpr float kFingerSpeed = 500.f;
constexpr int kShakeTip = 4;
constexpr float kShakeTipDelay = 1.f;
constexpr float kShakeTipPause = 3.f;
constexpr int kBlinkTip = 1;
constexpr float kBlinkSeconds = 0.5f;
constexpr int kEasedMove = 1;
constexpr int kLinearMove = 2;
// Seasoning.
constexpr float kFullPercent = 100.f;
constexpr int kSeasoningItemCount = 4;

constexpr const char* kSmoke = "particles/smoke04.plist";
constexpr const char* kFrySound = "P008:sfx_04";



}  // namespace

P004_02::P004_02() = default;

P004_02::~P004_02() {
  // The tools let go of their nodes' callbacks before the nodes go with the scene.
  shakers_.clear();
  wares_.clear();
}

// ----- set-up -----

void P004_02::setUpStep() { InitBeforGame(); }

void P004_02::InitBeforGame() {
  initTasks();
  thing_ = findNode("thing");
  initClock();
  legLayer_ = findLayer("layer_leg");
  restPoint_ = engine::Vec2(legLayer_ ? legLayer_->getPositionX() : 0.f, visibleRect.getMinY() + kLegLayerRise);
  initWokNodes();
  initWings();

  bar_ = ProgressDefault::create(sceneJson);
  if (bar_) {
    if (engine::Node* place = findNode("progressBar_pos")) bar_->setPosition(place->getPosition());
    sceneJson->addChild(bar_, kProgressBarZOrder);
    bar_->setOnProgressComplete([this] { bar_->hideProgress(); });
  }

  seasoningNode_ = findNode("seasoningNode");
  seasoningDownNode_ = findNode("seasoningDownNode");
  initSeasoningBoard();
  initFoodBoards();

  world_ = WokWorld::createRing(glow_ ? worldPositionOf(glow_) : engine::Vec2::ZERO, kWokRadius);
  attachNode_ = findNode("attach_node");
  initSpices();
}

void P004_02::initTasks() {
  dispatch_.bindTo(this);
  dispatch_.addTask({[this](VoTouchEvent* e) { return Do_E_Task_Truner_TouchAble(e); },
                     [this](VoTouchEvent* e) { Do_E_Task_Truner_Moving(e); },
                     [this](VoTouchEvent* e) { Do_E_Task_Truner_TouchEnded(e); }});
  dispatch_.addTask({[this](VoTouchEvent* e) { return Do_E_Task_PotCover_TouchAble(e); },
                     [this](VoTouchEvent* e) { Do_E_Task_PotCover_Moving(e); },
                     [this](VoTouchEvent* e) { Do_E_Task_PotCover_TouchEnded(e); }});
  dispatch_.addTask({[this](VoTouchEvent* e) { return Do_E_Task_Chip_TouchAble(e); },
                     [this](VoTouchEvent* e) { Do_E_Task_Chip_Moving(e); },
                     [this](VoTouchEvent* e) { Do_E_Task_Chip_TouchEnded(e); }});
}

void P004_02::initClock() {
  clockNode_ = findSkeleton("aniClock");
  if (clockNode_) {
    clockNode_->setPositionX(visibleRect.getMaxX() - kClockInset);
    clockNode_->setSavedPosition(engine::Vec2(clockNode_->getPositionX(), visibleRect.getMaxY() - kClockBelowTop));
  }
  clock_ = std::make_unique<KitchenClock>(clockNode_);
}

void P004_02::initWokNodes() {
  glow_ = findSprite("glow");
  endFood_ = findSprite("end_food");
  if (endFood_) {
    endFood_->setCascadeOpacityEnabled(false);
    endFood_->setOpacity(0);
  }
  dropHint_ = findSprite("circle");
  if (dropHint_) {
    dropHint_->setOpacity(0);
    dropHint_->setVisible(true);
    dropHint_->setLocalZOrder(kDropHintZOrder);
  }
  wokOil_ = findSkeleton("wokoilanimation");

  spatula_ = findSprite("truner");
  if (spatula_) {
    spatula_->setSavedPosition(restPoint_);
    spatula_->setLocalZOrder((wokOil_ ? wokOil_->getLocalZOrder() : 0) + kSpatulaAboveOil);
    spatula_->loadSpriteTexture(GameSaveData::getInstance()->getEquipedTurner(), false, true);
    bladePoint_ = VoBase::convertToVoBase(findChild(spatula_, "pos"));
  }

  lid_ = findSprite("wok_pot");
  potRect_ = findNode("pot_rect");
  garnishBoard_ = findSprite("chip_sidebar");
  if (garnishBoard_) {
    garnishBoard_->setSavedPosition(
        engine::Vec2(visibleRect.getMaxX() - kGarnishBoardInset, garnishBoard_->getPositionY()));
    garnish_ = dynamic_cast<VoSprite*>(findChild(garnishBoard_, "ginger"));
  }
}

void P004_02::initWings() {
  if (legLayer_) {
    legLayer_->setSavedPosition(restPoint_);
    plate_ = dynamic_cast<VoSprite*>(findChild(legLayer_, "plate"));
    for (int n = 1;; ++n) {
      // The wings are counted until the first number the document lacks.
      VoSprite* wing = sceneJson->getSubSprite(NumberedText::of("leg%02d", n).c_str());
      if (!wing) break;
      wings_.push_back(wing);
      wing->noClickMoveEffect();
      TouchBinder::bind(wing, this, &P004_02::onChickenWingTouchAble, &P004_02::onChickenWingMoveTo,
                        &P004_02::onChickenWingTouchEnded);
    }
    legLayer_->setEnabled(false, true);
  }
}

void P004_02::initSpices() {
  if (endFood_) {
    spices_ = VoSkeletonAnimation::createWithFile(kSpicesSkeleton, 1.f);
    if (spices_) {
      endFood_->addChild(spices_);
      spices_->setPositionWorld(worldPositionOf(endFood_));
      spices_->setVisible(false);
      spices_->setCompleteListener([this](int track, int loops) { onSomeAniComplete(track, loops, spices_); });
    } else {
      engine::log("P004_02: the spices \"%s\" cannot be loaded; the garnish ends without them", kSpicesSkeleton);
    }
  }
}

void P004_02::initSeasoningBoard() {
  seasoning_.setStep(this);
  SeasoningStage::Settings settings;
  settings.zoneCentre = glow_;
  settings.zoneRadius = kSeasoningRadius;
  settings.gainBound = kFullPercent;
  settings.hintDelay = kSeasoningHintDelay;
  settings.hintPause = kShortHintPause;
  settings.hintCount = 0;
  settings.onGain = [this](engine::Node* node, engine::Touch* touch) {
    if (!seasoning_.isFull()) return;
    if (seasoningBoard_) seasoningBoard_->setEnabled(false, true);
    if (auto* tool = VoBase::convertToVoBase(node); tool && touch) tool->endThisTouch(touch);
  };
  settings.onFullLanding = [this] { CoverThePot(); };
  seasoningBoard_ = findLayer("layer_sidebar04");
  settings.hintFrom = seasoningBoard_;
  settings.hintTo = glow_;
  seasoning_.setSettings(std::move(settings));
  seasoning_.setMarkLayer(seasoningNode_);
  seasoning_.setBar(bar_);
  if (!seasoningBoard_) return;
  seasoningBoard_->setEnabled(false, true);
  initBoardLayer(seasoningBoard_);
  auto* list = dynamic_cast<VoScrollLayer*>(findChild(seasoningBoard_, "ScrollView"));
  if (!list) return;
  list->pauseScroll();
  const char* names[kSeasoningItemCount] = {"layer_salt", "layer_pepper", "layer_seasoning05", "layer_seasoning06"};
  for (int k = 0; k < kSeasoningItemCount; ++k) {
    auto* item = dynamic_cast<VoLayer*>(findChild(list, names[k]));
    if (!item) continue;
    item->setTag(k);
    if (k < 2) {
      GameSaveData* save = GameSaveData::getInstance();
      const std::string bottle =
          item->getChildByName("bottle_salt") ? save->getEquipedSaltBottle() : save->getEquipedPeperBottle();
      if (auto shaker = SeasoningShaker::create(seasoning_, item, bottle, SeasoningToolStyle::wokShaker())) {
        shakers_.push_back(std::move(shaker));
      }
    } else if (auto ware = PumpWare::create(seasoning_, item, seasoningDownNode_)) {
      wares_.push_back(std::move(ware));
    }
  }
}

void P004_02::initFoodBoards() {
  const std::string plate = GameSaveData::getInstance()->getEquipedPlate();
  int tag = 0;
  for (int b = 0; b < 3; ++b) {
    VoLayer* board = findLayer(NumberedText::of("layer_sidebar%02d", b + 1).c_str());
    foodBoards_[static_cast<size_t>(b)] = board;
    if (!board) continue;
    initBoardLayer(board);
    board->setEnabled(false, true);
    auto* list = dynamic_cast<VoScrollLayer*>(findChild(board, "ScrollView"));
    if (!list) continue;
    list->pauseScroll();
    for (int n = 1;; ++n) {
      auto* dish = dynamic_cast<VoSprite*>(list->getChildByName(NumberedText::of("food%d", n)));
      if (!dish) break;
      dish->loadSpriteTexture(plate, false, true);
      auto* food = dynamic_cast<VoLayer*>(findChild(dish, NumberedText::of("layer_food%d", n).c_str()));
      if (!food) continue;
      ++tag;
      if (!ChickenDishRules::isFoodTag(tag)) {
        // The recipe knows twelve foods; a thirteenth would be a choice that counts for nothing.
        engine::log("P004_02: food tag %d of \"%s\" is past the %d foods; it is left out", tag,
                    food->getName().c_str(), ChickenDishRules::kFoodCount);
        food->setVisible(false);
        continue;
      }
      food->setTag(tag);
      food->noClickMoveEffect();
      TouchBinder::bind(food, this, &P004_02::onFoodChipsTouchAble, &P004_02::onFoodChipsMoveTo,
                        &P004_02::onFoodChipsTouchEnded);
      foodItems_.push_back(food);
    }
  }
}

// ----- entrance -----

void P004_02::onEnterTransitionDidFinish() {
  Common::sound.play("P008:sfx_02");
  CookingStep::onEnterTransitionDidFinish();
  scheduleUpdate();
  playSmoke02();
  moveInFoodBoard();
}

void P004_02::update(float dt) {
  if (world_) world_->update(dt);
}

void P004_02::onNextButtonClick() { hideNextButton(); }

bool P004_02::isNearGlow(const engine::Vec2& worldPoint, float radius) const {
  return glow_ && worldPoint.distance(worldPositionOf(glow_)) <= radius;
}

void P004_02::playHintToGlow(engine::Node* from, float delay, float pause) {
  if (!from || !glow_) return;
  playFingerTip(worldPositionOf(from), worldPositionOf(glow_), delay, pause, true, 0, kFingerSpeed);
}

void P004_02::playSmoke02() {
  Common::sound.play(kFrySound, 0.f, kSmokeSoundDelay, true, nullptr, 1.f);
  if (!thing_ || !glow_) return;
  GameUtils::onPlayParticle(thing_, "smoke02", thing_->convertToNodeSpace(worldPositionOf(glow_)), "smoke02",
                            spatula_ ? spatula_->getLocalZOrder() + 1 : 1);
}

void P004_02::stopSmoke02() {
  Common::sound.stop(kFrySound);
  if (thing_) GameUtils::pauseParticle(thing_, "smoke02");
}

// ----- side foods -----

void P004_02::moveInFoodBoard() {
  VoLayer* board = foodBoards_[static_cast<size_t>(boardNumber_)];
  if (!board) {
    // A board the document lacks is passed over, so the step still reaches the stirring.
    if (boardNumber_ < 2) {
      ++boardNumber_;
      moveInFoodBoard();
    } else {
      madeChickenDishType();
      moveInTruner();
    }
    return;
  }
  moveBoardLayerIn(board, 0.f, kSlideSeconds, engine::CallFunc::create([this, board] {
                     board->setEnabled(true, true);
                     playHintToGlow(board, kHintDelay, kHintPause);
                   }));
}

bool P004_02::onFoodChipsTouchAble(engine::Node* node, VoTouchEvent* event) {
  VoBase* food = VoBase::convertToVoBase(node);
  if (!food || !event || !event->touch || !node->getParent() || node->getActionByTag(kShortMoveTag)) return false;
  GameUtils::playSound("Common:take");
  stopFingerTip();
  if (!food->getUserRef()) {
    pickUpBoardTool(food, 0.f, kHeldFoodZOrder);
    if (VoLayer* board = foodBoards_[static_cast<size_t>(boardNumber_)]) board->setEnabled(false, true);
  }
  engine::Action* toFinger =
      engine::MoveTo::create(kQuick, node->getParent()->convertToNodeSpace(event->touch->getLocation()));
  toFinger->setTag(kShortMoveTag);
  node->runAction(toFinger);
  node->runAction(engine::ScaleTo::create(kQuick, kHeldFoodScale));
  return true;
}

bool P004_02::onFoodChipsMoveTo(engine::Node* node, VoTouchEvent* event) {
  VoBase* food = VoBase::convertToVoBase(node);
  if (!food || !event || !event->touch) return false;
  node->stopActionByTag(kShortMoveTag);
  food->setPositionWorld(event->touch->getLocation());
  return false;
}

void P004_02::onFoodChipsTouchEnded(engine::Node* node, VoTouchEvent*) {
  VoBase* food = VoBase::convertToVoBase(node);
  if (!food) return;
  VoLayer* board = foodBoards_[static_cast<size_t>(boardNumber_)];
  auto* clone = dynamic_cast<VoBase*>(food->getUserRef());
  if (clone && isNearGlow(food->getPositionWorld(), kDropRadius)) {
    keepListItemClone(food, nullptr, false);
    if (board) {
      moveBoardLayerOut(board, 0.f, kSlideSeconds, engine::CallFunc::create([this] {
                          if (boardNumber_ < 2) {
                            ++boardNumber_;
                            moveInFoodBoard();
                            return;
                          }
                          madeChickenDishType();
                          moveInTruner();
                        }));
    }
    const int tag = node->getTag();
    if (ChickenDishRules::isFoodTag(tag)) chosen_[static_cast<size_t>(tag - 1)] = true;
    // A copy is made without its original's tag, and the food's shapes are found by that tag.
    clone->nodeInstance()->setTag(tag);
    putFoodsChipsInPhysicsWorld(clone);
    Common::sound.play("P008:sfx_05");
    if (attachNode_) GameUtils::playParticleToNode(attachNode_, kSmoke, clone->getPositionWorld(), true, kSmokeZOrder);
    return;
  }
  FlyBack home;
  home.moveType = kLinearMove;
  home.moveSeconds = kQuick;
  home.scaleSeconds = kQuick;
  home.arrived = [this, board] {
    if (board) {
      board->setEnabled(true, true);
      playHintToGlow(board, kHintDelay, kHintPause);
    }
  };
  flyBoardToolBack(food, home);
}

void P004_02::putFoodsChipsInPhysicsWorld(VoBase* layer) {
  engine::Node* node = layer->nodeInstance();
  const int tag = node->getTag();
  node->setVisible(false);
  if (glow_) layer->setPositionWorld(worldPositionOf(glow_));
  if (!attachNode_) return;
  const std::string shape = NumberedText::of("food%02d_cook", tag);
  const std::string file = NumberedText::of("game/box2d/p004Chips_%02d.plist", tag);
  auto* model = dynamic_cast<VoSprite*>(findChild(node, "food02"));
  for (int n = 1; n <= ChickenDishRules::kPiecesPerFood; ++n) {
    auto* piece = dynamic_cast<VoSprite*>(node->getChildByName(NumberedText::of("food%02d", n)));
    if (!piece) {
      if (!model || !model->getParent()) continue;
      piece = dynamic_cast<VoSprite*>(model->clone(false, true));
      if (!piece) continue;
      model->getParent()->addChild(piece);
    }
    GameUtils::layerChange(piece, attachNode_, 0.f);
    piece->setScale(0.f);
    piece->setLocalZOrder(kPieceZOrder);
    piece->runAction(engine::ScaleTo::create(kPieceGrowSeconds, 1.f));
    const std::string cooked = WokCookingRules::cookedLook(piece->getSpriteFileName());
    if (!cooked.empty()) {
      if (VoSprite* look = VoSprite::create(cooked, true)) {
        look->setOpacity(0);
        look->setRotation(piece->getSavedRotation());
        const engine::Size size = piece->getContentSize();
        look->setPosition(size.width / 2.f, size.height / 2.f);
        piece->addChild(look);
        piece->setUserRef(look);
      }
    }
    wokPieces_.push_back(piece);
    if (world_) world_->dropPiece(piece, file, shape);
  }
}

void P004_02::madeChickenDishType() { dishType_ = ChickenDishRules::dishType(chosen_); }

// ----- stirring -----

void P004_02::moveInTruner() {
  phase_ = Phase::Stirring;
  if (!spatula_) return;
  Common::sound.play("Common:itemIn");
  spatula_->runAction(engine::Sequence::create(
      engine::EaseBackOut::create(engine::MoveTo::create(kSlideSeconds, spatula_->getSavedPosition())),
      engine::CallFunc::create([this] {
        dispatch_.setTask(kSpatulaTask);
        Interaction::tip(spatula_, kShakeTip, kShakeTipDelay, 0, true, kShakeTipPause, 1.f, nullptr, nullptr);
      }),
      nullptr));
}

bool P004_02::Do_E_Task_Truner_TouchAble(VoTouchEvent* event) {
  if (!spatula_ || !event || !event->touch || !spatula_->containsTouchLocation(event->touch)) return false;
  GameUtils::playSound("Common:grab_item");
  spatula_->setPositionWorld(event->touch->getLocation());
  Interaction::stopTip(spatula_);
  if (world_) world_->holdBlade(bladePoint_, -spatula_->getRotation() * kRadiansPerDegree, kBladeShapeFile, kBladeShape);
  return true;
}

void P004_02::Do_E_Task_Truner_Moving(VoTouchEvent* event) {
  if (!spatula_ || !event || !event->touch || stirringDone_) return;
  const engine::Vec2 touch = event->touch->getLocation();
  spatula_->setPositionWorld(touch);
  if (world_) world_->followBlade();
  const bool inside = bladePoint_ && isNearGlow(bladePoint_->getPositionWorld(), kStirRadius);
  if (!WokCookingRules::collectStroke(strokeLength_, touch.distance(event->touch->getPreviousLocation()), inside)) return;
  if (firstStroke_) {
    firstStroke_ = false;
    firstStrokeTime_ = VoUtils::millisecond();
  }
  ++strokeCount_;
  strokeLength_ = 0.f;
  if (strokeCount_ % ChickenDishRules::kSmokeEvery == 0) {
    engine::log("play smoke particle:%d times", strokeCount_);
    Common::sound.play("P008:sfx_05");
    if (bladePoint_) {
      GameUtils::playParticleToNode(sceneJson, kSmoke, bladePoint_->getPositionWorld(), true,
                                    spatula_->getLocalZOrder() + 1);
    }
  }
  const uint8_t opacity = ChickenDishRules::stirredOpacity(strokeCount_);
  for (VoSprite* piece : wokPieces_) {
    if (auto* look = dynamic_cast<engine::Node*>(piece->getUserRef())) {
      look->runAction(engine::FadeTo::create(kOverlayFadeSeconds, opacity));
    }
  }
  if (strokeCount_ >= ChickenDishRules::kStrokeCount) {
    lastStrokeTime_ = VoUtils::millisecond();
    stirringDone_ = true;
    endThisTouch(event->touch);
  }
}

void P004_02::Do_E_Task_Truner_TouchEnded(VoTouchEvent*) {
  if (!spatula_) return;
  if (world_) world_->releaseBlade();
  if (!stirringDone_) {
    Interaction::move(spatula_, kEasedMove, spatula_->getSavedPosition(), 0.f, kQuick, engine::Vec2::ZERO, 1.f, nullptr,
                      engine::CallFunc::create([this] {
                        Interaction::tip(spatula_, kShakeTip, kShakeTipDelay, 0, true, kShakeTipPause, 1.f, nullptr,
                                         nullptr);
                      }));
    return;
  }
  dispatch_.setTask(TouchTaskDispatch::kNoTask);
  phase_ = Phase::Wings;
  spatula_->runAction(engine::FadeOut::create(kSpatulaFadeSeconds));
  const SCORE_TYPE grade = WokCookingRules::gradeForWholeSeconds(VoUtils::millisecond() - firstStrokeTime_);
  const engine::Vec2 glow = glow_ ? worldPositionOf(glow_) : engine::Vec2::ZERO;
  showScore(grade, glow, nullptr);
  playStepParticle(glow_, engine::Vec2::ZERO);
  // The stirring's points reach the save data with the finished dish.
  stepPoints_ += pointsForGrade(grade);
  if (!legLayer_) {
    allWingsIn();
    return;
  }
  GameUtils::moveInSlaverLayer(legLayer_, legLayer_->getSavedPosition(), kLegLayerDelay, kSlideSeconds,
                               engine::CallFunc::create([this] {
                                 legLayer_->setEnabled(true, true);
                                 playHintToGlow(legLayer_, kHintDelay, kHintPause);
                               }));
}

// ----- wings -----

bool P004_02::onChickenWingTouchAble(engine::Node* node, VoTouchEvent* event) {
  auto* wing = dynamic_cast<VoSprite*>(node);
  if (!wing || !wingGate_ || !event || !event->touch || !wing->getParent()) return false;
  wingGate_ = false;
  GameUtils::playSound("Common:take");
  wing->setLocalZOrder(kHeldWingZOrder);
  wing->runAction(engine::MoveTo::create(kQuick, wing->getParent()->convertToNodeSpace(event->touch->getLocation())));
  wing->runAction(engine::ScaleTo::create(kQuick, kHeldWingScale));
  stopFingerTip();
  if (dropHint_) Interaction::tip(dropHint_, kBlinkTip, 0.f, 0, true, kShortHintPause, kBlinkSeconds, nullptr, nullptr);
  return true;
}

bool P004_02::onChickenWingMoveTo(engine::Node*, VoTouchEvent*) { return true; }

void P004_02::onChickenWingTouchEnded(engine::Node* node, VoTouchEvent*) {
  auto* wing = dynamic_cast<VoSprite*>(node);
  if (!wing) return;
  wing->stopAllActions();
  if (dropHint_) Interaction::stopTip(dropHint_);
  wing->restoreSavedZOrder();
  if (isNearGlow(wing->getPositionWorld(), kWingRadius)) {
    wingPutInWok(wing);
    return;
  }
  wing->runAction(engine::ScaleTo::create(kQuick, wing->getSavedScaleX(), wing->getSavedScaleY()));
  wing->runAction(engine::MoveTo::create(kQuick, wing->getSavedPosition()));
  wing->runActionDelay(kQuick, [this] {
    wingGate_ = true;
    playHintToGlow(legLayer_, kHintDelay, kHintPause);
  });
}

void P004_02::wingPutInWok(VoSprite* wing) {
  Common::sound.play("P004:002");
  if (attachNode_) {
    GameUtils::playParticleToNode(attachNode_, kSmoke, wing->getPositionWorld(), true, kSmokeZOrder);
  }
  wing->setEnabled(false, true);
  if (attachNode_) {
    GameUtils::layerChange(wing, attachNode_, 0.f);
    wing->setLocalZOrder(kWingZOrder);
  }
  std::erase(wings_, wing);
  wing->runAction(engine::ScaleTo::create(kQuick, 1.f));
  wingGate_ = true;
  if (!wings_.empty()) {
    playHintToGlow(legLayer_, kHintDelay, kHintPause);
    return;
  }
  allWingsIn();
}

void P004_02::allWingsIn() {
  if (!plate_) {
    moveInSeasoningBoard();
    return;
  }
  GameUtils::moveOutSlaverLayer(plate_, engine::Vec2(plate_->getPositionX(), kPlateGoneY), 0.f, kSlideSeconds,
                                engine::CallFunc::create([this] { moveInSeasoningBoard(); }));
}

// ----- seasoning -----

void P004_02::moveInSeasoningBoard() {
  phase_ = Phase::Seasoning;
  if (bar_) bar_->showProgress(true);
  if (!seasoningBoard_) {
    // Without its board the stage has nothing to season with; the lid comes at once.
    CoverThePot();
    return;
  }
  moveBoardLayerIn(seasoningBoard_, 0.f, kSlideSeconds, engine::CallFunc::create([this] {
                     seasoningBoard_->setEnabled(true, true);
                     // The items take their touches; the list itself must not scroll under them.
                     if (auto* list = findChildAs<VoScrollLayer>(seasoningBoard_, "ScrollView")) {
                       list->setEnabled(false, false);
                     }
                     playHintToGlow(seasoningBoard_, kHintDelay, kHintPause);
                   }));
}

void P004_02::CoverThePot() {
  if (phase_ != Phase::Seasoning) return;
  phase_ = Phase::Lid;
  seasoning_.close();
  playStepParticle(glow_, engine::Vec2::ZERO);
  // The seasoning earns no points of its own.
  showScore(ScoreKind::Great, glow_ ? worldPositionOf(glow_) : engine::Vec2::ZERO, nullptr);
  auto lidTask = [this] {
    dispatch_.setTask(kLidTask);
    playHintToGlow(lid_, kLidHintDelay, kShortHintPause);
  };
  if (!seasoningBoard_) {
    lidTask();
    return;
  }
  moveBoardLayerOut(seasoningBoard_, 0.f, kSlideSeconds, engine::CallFunc::create(lidTask));
}

// ----- lid -----

bool P004_02::Do_E_Task_PotCover_TouchAble(VoTouchEvent* event) {
  if (!lid_ || !event || !event->touch || !lid_->containsTouchLocation(event->touch)) return false;
  GameUtils::playSound("Common:grab_item");
  lid_->setScale(lid_->getSavedScaleX() * kHeldLidScale, lid_->getSavedScaleY() * kHeldLidScale);
  stopFingerTip();
  return true;
}

void P004_02::Do_E_Task_PotCover_Moving(VoTouchEvent* event) {
  if (lid_ && event && event->touch) lid_->setPositionWorld(event->touch->getLocation());
}

void P004_02::Do_E_Task_PotCover_TouchEnded(VoTouchEvent* event) {
  if (!lid_) return;
  auto* rect = VoBase::convertToVoBase(potRect_);
  if (rect && event && event->touch && rect->containsTouchLocation(event->touch)) {
    dispatch_.setTask(TouchTaskDispatch::kNoTask);
    phase_ = Phase::Clock;
    Common::sound.play("P004:003");
    lid_->runAction(engine::Sequence::create(
        engine::EaseBackOut::create(engine::MoveTo::create(kLidSettleSeconds, lid_->getPositionFromNode(potRect_))),
        engine::EaseBackOut::create(engine::ScaleTo::create(kLidScaleSeconds, lid_->getSavedScaleX(), lid_->getSavedScaleY())),
        engine::DelayTime::create(kLidWaitSeconds), engine::CallFunc::create([this] { startClock(); }), nullptr));
    return;
  }
  lid_->runAction(engine::ScaleTo::create(kLidHomeSeconds, lid_->getSavedScaleX(), lid_->getSavedScaleY()));
  Interaction::move(lid_, kLinearMove, lid_->getSavedPosition(), 0.f, kLidHomeSeconds, engine::Vec2::ZERO, 1.f, nullptr,
                    engine::CallFunc::create([this] { playHintToGlow(lid_, kLidHintDelay, kShortHintPause); }));
}

// ----- clock -----

void P004_02::startClock() {
  stopSmoke02();
  auto run = [this] {
    const float turn = clock_->runSeconds();
    clock_->start(nullptr, [this] {
      Common::sound.play("P003:005");
      if (thing_) GameUtils::pauseParticle(thing_, "smoke07");
      playSmoke02();
      auto garnishBoardIn = [this] {
        auto garnishTask = [this] {
          phase_ = Phase::Garnish;
          dispatch_.setTask(kGarnishTask);
          playHintToGlow(garnish_, kHintDelay, kHintPause);
        };
        if (!garnishBoard_) {
          garnishTask();
          return;
        }
        GameUtils::moveInSlaverLayer(garnishBoard_, garnishBoard_->getSavedPosition(), kGarnishBoardDelay,
                                     kSlideSeconds, engine::CallFunc::create(garnishTask));
      };
      if (!lid_) {
        garnishBoardIn();
        return;
      }
      lid_->runAction(engine::Sequence::create(
          engine::EaseBackOut::create(engine::MoveTo::create(kLidBackSeconds, lid_->getSavedPosition())),
          engine::CallFunc::create(garnishBoardIn), nullptr));
    });
    if (endFood_) {
      endFood_->loadSpriteTexture(NumberedText::of("game/p004_chicken/chicken/chicken%02d.png", dishType_), false, true);
      endFood_->runAction(engine::FadeIn::create(turn));
    }
    for (engine::Node* contents : {attachNode_, seasoningNode_, seasoningDownNode_}) {
      if (!contents) continue;
      contents->setCascadeOpacityEnabled(true);
      contents->runAction(engine::FadeOut::create(turn));
    }
    delayExecute(kClockSmokeDelay, [this] {
      if (!thing_ || !attachNode_) return;
      GameUtils::onPlayParticle(thing_, "smoke07", thing_->convertToNodeSpace(worldPositionOf(attachNode_)), "smoke07",
                                (spatula_ ? spatula_->getLocalZOrder() : 0) + kClockSmokeAboveSpatula);
    });
  };
  if (!clockNode_) {
    run();
    return;
  }
  GameUtils::moveInSlaverLayer(clockNode_, clockNode_->getSavedPosition(), 0.f, kSlideSeconds,
                               engine::CallFunc::create(run));
}

// ----- garnish -----

bool P004_02::Do_E_Task_Chip_TouchAble(VoTouchEvent* event) {
  if (!garnish_ || !event || !event->touch || !garnish_->containsTouchLocation(event->touch)) return false;
  GameUtils::playSound("Common:take");
  garnish_->setPositionWorld(event->touch->getLocation());
  stopFingerTip();
  return true;
}

void P004_02::Do_E_Task_Chip_Moving(VoTouchEvent* event) {
  if (garnish_ && event && event->touch) garnish_->setPositionWorld(event->touch->getLocation());
}

void P004_02::Do_E_Task_Chip_TouchEnded(VoTouchEvent*) {
  if (!garnish_) return;
  if (isNearGlow(garnish_->getPositionWorld(), kGarnishRadius)) {
    dispatch_.setTask(TouchTaskDispatch::kNoTask);
    garnish_->runActionFadeOut(kGarnishFadeSeconds);
    Common::sound.play("P004:004");
    if (!spices_ || !spices_->playAnimation("aniPut", false, 0)) {
      pFinshGame();
      return;
    }
    spices_->setVisible(true);
    return;
  }
  Interaction::move(garnish_, kLinearMove, garnish_->getSavedPosition(), 0.f, kGarnishHomeSeconds, engine::Vec2::ZERO,
                    1.f, nullptr,
                    engine::CallFunc::create([this] { playHintToGlow(garnish_, kGarnishHintDelay, kShortHintPause); }));
}

void P004_02::onSomeAniComplete(int track, int, VoSkeletonAnimation* skeleton) {
  if (skeleton != spices_ || track != 0 || phase_ != Phase::Garnish) return;
  phase_ = Phase::Done;
  // The garnish's praise carries no points.
  showScore(ScoreKind::Great, glow_ ? worldPositionOf(glow_) : engine::Vec2::ZERO, nullptr);
  playStepParticle(spices_, engine::Vec2::ZERO);
  if (!garnishBoard_) {
    pFinshGame();
    return;
  }
  garnishBoard_->runAction(engine::Sequence::create(
      engine::EaseBackIn::create(
          engine::MoveTo::create(kSlideSeconds, engine::Vec2(kGarnishBoardGoneX, garnishBoard_->getPositionY()))),
      engine::CallFunc::create([this] { pFinshGame(); }), nullptr));
}

// ----- the finished dish -----

void P004_02::pFinshGame() {
  if (finished_) return;
  finished_ = true;
  phase_ = Phase::Done;
  // From here the dish is handed over: going back now would lose it half stored.
  if (backButton) backButton->setEnabled(false, true);
  hideBackButton();
  GameSaveData* save = GameSaveData::getInstance();
  VoBase* dish = endFood_ ? endFood_->clone(false, true) : nullptr;
  if (dish) {
    engine::Node* dishNode = dish->nodeInstance();
    dishNode->removeAllChildren();
    if (spices_) {
      if (auto* spices = dynamic_cast<VoSkeletonAnimation*>(spices_->clone(false, true))) {
        dishNode->addChild(spices);
        spices->setPosition(spices_->getPosition());
        spices->setVisible(true);
        const engine::skel::Animation* put = spices->getAnimation("aniPut");
        if (engine::skel::TrackEntry* entry = spices->playAnimation("aniPut", false, 0); entry && put) {
          spices->seekAnimation(entry, put->getDuration());
        }
      }
    }
    save->setFood(Food::create(dishNode, FOOD_CHICKEN));
  } else {
    engine::log("P004_02: no finished dish \"end_food\" to hand on");
  }
  recordVariant(FOOD_CHICKEN, dishType_);
  stepPoints_ += kDishPoints;
  save->addScore(stepPoints_);
  runDishEndSequence();
}
