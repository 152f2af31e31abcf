/*
 * Runs the layered pastry as a chain of stages that nextStep() walks through, each call judging by
 * the stage just left. Board moves, sheet drops and touches finish in callbacks, and these either
 * call nextStep() or bring on the next board, so a lost callback stops the dish. Cakes and
 * ornaments share one path from touch to drop: the move handler marks the item in itemOnTarget_
 * and the touch-ended handler uses that mark up. layerIndex_ names the cake layer aimed at, while
 * the used flags and the sauce's own record decide the variant recorded at the end.
 */
#include "scenes/dishes/P006_03.h"

#include <cmath>
#include <string>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "engine/skeleton/Animation.h"
#include "framework/VoLayer.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "platform/NumberedText.h"
#include "scenes/dishes/PastryRules.h"
#include "shell/Common.h"
#include "shell/Food.h"
#include "shell/GameSaveData.h"

namespace {

using engine::Vec2;

constexpr float kBoardSeconds = 0.5f;
constexpr float kBoardDelay = 0.5f;
constexpr float kForkBoardFirstDelay = 1.f;
constexpr float kSheetDropDelay = 0.5f;
constexpr float kSheetStartAbove = 300.f;

// The finger from a board to the pastry.
constexpr float kHintDelay = 3.f;
constexpr float kHintPause = 5.f;
constexpr int kHintStrokes = 3;
constexpr float kHintSpeed = 500.f;

// Items in hand.
constexpr float kLiftSeconds = 0.1f;
// This value doubles as a switch: onItemWillMoveTo() takes a lift scale equal to it as absolute
// and a different one as a factor on the item's saved scale. At a saved scale of 0.5 an ornament
// grows to 0.5 * 1.2 = 0.6, while a cake goes to 1. Setting kOrnaLiftScale to 1 as well would make
// ornaments follow the cake's rule.
constexpr float kCakeLiftScale = 1.f;
constexpr float kOrnaLiftScale = 1.2f;
constexpr float kHomeScaleSeconds = 0.1f;
constexpr float kHomeMoveSeconds = 0.2f;
constexpr int kEasedMove = 1;
constexpr float kLaySeconds = 0.5f;
constexpr float kCopyFadeSeconds = 0.5f;
constexpr const char* kLaySound = "P006:006";
constexpr const char* kCakePicture = "game/p006_pastry/cake/cake%02d.png";
constexpr const char* kOrnaSound = "P006:%03d";
constexpr int kFirstOrnaSound = 7;

// A finished level.
constexpr const char* kLevelParticle = "particles/correct03.plist";
constexpr int kLevelParticleZOrder = ZOrder::kOverPopups;
constexpr const char* kFacePicture = "game/p006_pastry/face/face%02d.png";
constexpr float kFaceFadeSeconds = 0.5f;

// Ornaments.
constexpr float kFastOrnament = 50.f;
constexpr const char* kOrnaPuts[] = {"aniPut01", "aniPut02", "aniPut03", "aniPut04"};

// The dish.
constexpr int kDishPoints = 100;
constexpr SCORE_TYPE kDishGrade = ScoreKind::Great;

const PBase::Registration<P006_03> s_loader(GAME_P006_03);

}  // namespace

// ----- set-up -----

void P006_03::setUpStep() { initScenceDate(); }

// Collects the nodes by their numbered names, which count from 1 while the arrays count from 0. A
// name that isn't found, or isn't of the expected type, leaves a null entry that later code has to
// allow for.
void P006_03::initScenceDate() {
  cakeLayer_ = findNode("cake");
  for (int n = 1; n <= 3; ++n) {
    VoSprite* sheet = dynamic_cast<VoSprite*>(findChild(cakeLayer_, NumberedText::of("meringue%02d", n).c_str()));
    if (sheet) sheet->setVisible(false);
    sheets_[static_cast<size_t>(n - 1)] = sheet;
  }
  for (int n = 1; n <= kLevels; ++n) {
    const size_t i = static_cast<size_t>(n - 1);
    cakeLayers_[i] = dynamic_cast<VoSprite*>(findChild(cakeLayer_, NumberedText::of("cake%02d", n).c_str()));
    masks_[i] = dynamic_cast<VoSprite*>(findChild(cakeLayer_, NumberedText::of("mask%02d", n).c_str()));
    faces_[i] = dynamic_cast<VoSprite*>(findChild(cakeLayer_, NumberedText::of("face%02d", n).c_str()));
    if (cakeLayers_[i]) cakeLayers_[i]->setVisible(false);
    if (masks_[i]) masks_[i]->setVisible(false);
  }
  sauce_.makeLayers(masks_);
  if (sheets_[0]) sheets_[0]->setVisible(true);
  for (VoSprite* face : faces_) {
    if (face) face->setVisible(false);
  }
  setUpBoards();
  engine::Node* ornaments = findChild(cakeLayer_, "layer_aniOrna");
  for (int n = 1; n <= kKinds; ++n) {
    auto* ornament = dynamic_cast<VoSkeletonAnimation*>(findChild(ornaments, NumberedText::of("ani_orna%02d", n).c_str()));
    if (ornament) ornament->setVisible(false);
    ornaments_[static_cast<size_t>(n - 1)] = ornament;
  }
}

void P006_03::setUpBoards() {
  forkBoard_ = findLayer("layer_sidebar01");
  cakeBoard_ = findLayer("layer_sidebar02");
  ornaBoard_ = findLayer("layer_sidebar03");
  for (VoLayer* board : {forkBoard_, cakeBoard_, ornaBoard_}) {
    if (!board) continue;
    initBoardLayer(board);
    if (auto* list = dynamic_cast<VoScrollLayer*>(findChild(board, "ScrollView"))) {
      list->pauseScroll();
      if (board == forkBoard_) list->setFirstPageLoaded(true);
    }
  }

  SeasoningStage::Settings settings;
  settings.hintFrom = forkBoard_;
  settings.hintDelay = kHintDelay;
  settings.hintPause = kHintPause;
  settings.hintCount = kHintStrokes;
  settings.hintSpeed = kHintSpeed;
  // The callback handed over here is the way out of both stamping stages, since nothing else in
  // this class moves them on.
  sauce_.setUp(this, std::move(settings), [this] { nextStep(); });

  auto bindItems = [this](const char* format, std::array<VoSprite*, kKinds>& items, bool cake) {
    for (int n = 1; n <= kKinds; ++n) {
      auto* item = findSprite(NumberedText::of(format, n).c_str());
      items[static_cast<size_t>(n - 1)] = item;
      if (!item) continue;
      // The zero-based tag is the item's kind from here on: it indexes the used flags and the
      // ornaments, and tag + 1 gives the number in picture names, so cake_01 has tag 0 and lays
      // cake01.png.
      item->setTag(n - 1);
      item->noClickMoveEffect();
      item->setOnTouchAble([this](engine::Node* node, VoTouchEvent* event) { return onItemTouchAble(node, event); });
      const float lift = cake ? kCakeLiftScale : kOrnaLiftScale;
      item->setOnWillMoveTo(
          [this, lift](engine::Node* node, VoTouchEvent* event) { return onItemWillMoveTo(node, event, lift); });
      if (cake) {
        item->setOnTouchEnded([this](engine::Node* node, VoTouchEvent* event) { onCakeTouchEnded(node, event); });
      } else {
        item->setOnTouchEnded([this](engine::Node* node, VoTouchEvent* event) { onOrnaTouchEnded(node, event); });
      }
    }
  };
  bindItems("cake_%02d", cakeItems_, true);
  bindItems("orna_%02d", ornaItems_, false);
}

// ----- boards and sheets -----

void P006_03::onEnterTransitionDidFinish() {
  CookingStep::onEnterTransitionDidFinish();
  nextStep();
}

// A board the document lacks (logged at set-up) is only waited for, so that the stages go on.
void P006_03::moveInSidebar(VoLayer* board, float delay, const std::function<void()>& end) {
  if (!board) {
    delayExecute(delay + kBoardSeconds, end);
    return;
  }
  // Off for the whole move, so that nothing is taken from a board on its way; boardIn() switches
  // it on again after arrival.
  board->setEnabled(false, true);
  moveBoardLayerIn(board, delay, kBoardSeconds, end ? engine::CallFunc::create(end) : nullptr);
}

void P006_03::moveOutSidebar(VoLayer* board, float delay, const std::function<void()>& end) {
  if (!board) {
    delayExecute(delay + kBoardSeconds, end);
    return;
  }
  board->setEnabled(false, true);
  moveBoardLayerOut(board, delay, kBoardSeconds, end ? engine::CallFunc::create(end) : nullptr);
}

void P006_03::hintFromBoard(VoLayer* board, engine::Node* to) {
  if (!board || !to) return;
  playFingerTip(board->getPositionWorld(), worldPositionOf(to), kHintDelay, kHintPause, true, kHintStrokes, kHintSpeed);
}

// The hint and the switch-on wait for the arrival, because the finger starts from where the board
// stands then. With a delay of 0.5 the board can be used 0.5 + 0.5 = 1 second after the call.
void P006_03::boardIn(VoLayer* board, float delay) {
  moveInSidebar(board, delay, [this, board] {
    hintFromBoard(board, cakeLayer_);
    if (board) board->setEnabled(true, true);
  });
}

void P006_03::moveInMeringue(int index, float delay, const std::function<void()>& end) {
  Common::sound.play(kLaySound, 0.f, 0.5f, false, nullptr, 1.f);
  // An index outside 0 to 2, or a sheet not found, still waits out the usual time and calls end,
  // so the stages go on.
  VoSprite* sheet = index >= 0 && index < 3 ? sheets_[static_cast<size_t>(index)] : nullptr;
  if (!sheet) {
    delayExecute(delay + kBoardSeconds, end);
    return;
  }
  // Only the height changes here: the sheet starts 300 above the top of the visible area and drops
  // to its saved position. With the top at 700 it starts at 1000.
  sheet->setPositionY(visibleRect.getMaxY() + kSheetStartAbove);
  sheet->setVisible(true);
  GameUtils::moveInSlaverLayer(sheet, sheet->getSavedPosition(), delay, kBoardSeconds, engine::CallFunc::create(end));
}

// ----- stages -----

void P006_03::nextStep() {
  // Each case changes the stage before it starts a motion, so touches and callbacks that come
  // during the motion already see the new one.
  switch (stage_) {
    case Stage::Entrance:
      stage_ = Stage::FirstCake;
      layerIndex_ = 0;
      boardIn(cakeBoard_, kBoardDelay);
      break;
    case Stage::FirstCake:
      stage_ = Stage::FirstStamping;
      sauce_.aimAt(0, masks_[0], sheets_[0]);
      // One board leaves before the other comes: the cake board takes 0.5 + 0.5 seconds, then the
      // fork board 1 + 0.5, so the forks are ready 2.5 seconds after the cake was dropped.
      moveOutSidebar(cakeBoard_, kBoardDelay, [this] { boardIn(forkBoard_, kForkBoardFirstDelay); });
      break;
    case Stage::FirstStamping:
      stage_ = Stage::SecondCake;
      completeLevel(0);
      for (VoSprite* cake : cakeItems_) {
        if (cake) cake->setVisible(true);
      }
      moveOutSidebar(forkBoard_, kBoardDelay, [this] {
        moveInMeringue(1, kSheetDropDelay, [this] {
          // Set once the second sheet has landed and before the board comes in, because the drop
          // band is measured from the cake layer this names.
          layerIndex_ = 1;
          boardIn(cakeBoard_, kBoardDelay);
        });
      });
      break;
    case Stage::SecondCake:
      stage_ = Stage::SecondStamping;
      sauce_.restart();
      sauce_.aimAt(1, masks_[1], sheets_[1]);
      moveOutSidebar(cakeBoard_, kBoardDelay, [this] { boardIn(forkBoard_, kBoardDelay); });
      break;
    case Stage::SecondStamping:
      stage_ = Stage::ThirdSheet;
      completeLevel(1);
      moveOutSidebar(forkBoard_, kBoardDelay, [this] { moveInMeringue(2, kSheetDropDelay, [this] { nextStep(); }); });
      break;
    case Stage::ThirdSheet:
      stage_ = Stage::Ornament;
      // layerIndex_ stays at 1, so ornaments are dropped on the second cake layer's band.
      boardIn(ornaBoard_, kBoardDelay);
      break;
    case Stage::Ornament:
      stage_ = Stage::Finished;
      nextStep();
      break;
    case Stage::Finished:
      finishDish();
      break;
    default:
      break;
  }
}

// ----- cakes and ornaments -----

bool P006_03::onItemTouchAble(engine::Node* node, VoTouchEvent*) {
  auto* item = dynamic_cast<VoSprite*>(node);
  if (!item) return false;
  stopFingerTip();
  if (itemOnTarget_ == item) itemOnTarget_ = nullptr;
  holdBoardTool(item);
  return true;
}

// Places the item under the finger itself and returns false on every path. The user reference
// tells an item in hand from one on the board: without it, a move plays the sound, starts the lift
// and stops there; with it, the item follows the finger and is tested for the drop.
bool P006_03::onItemWillMoveTo(engine::Node* node, VoTouchEvent* event, float liftScale) {
  auto* item = dynamic_cast<VoSprite*>(node);
  if (!item || !event || !event->touch || !item->getParent()) return false;
  const Vec2 inParent = item->getParent()->convertToNodeSpace(event->touch->getLocation());
  if (!item->getUserRef()) {
    Common::sound.play("Common:take");
    // A cake lies at its own size in hand; an ornament grows a little over its board size.
    const bool fromSaved = liftScale != kCakeLiftScale;
    item->runAction(engine::ScaleTo::create(kLiftSeconds, fromSaved ? item->getSavedScaleX() * liftScale : liftScale,
                                            fromSaved ? item->getSavedScaleY() * liftScale : liftScale));
    engine::Action* toFinger = engine::MoveTo::create(kLiftSeconds, inParent);
    // Tagged so that the next move can stop this motion alone and leave the scaling to run on.
    toFinger->setTag(kToFingerTag);
    item->runAction(toFinger);
    pickUpBoardTool(item, 0.f);
    return false;
  }
  item->stopActionByTag(kToFingerTag);
  item->setPosition(inParent);
  VoSprite* layer = layerIndex_ >= 0 ? cakeLayers_[static_cast<size_t>(layerIndex_)] : nullptr;
  // Only the horizontal positions are compared, so the item counts as over the pastry at any
  // height.
  if (layer && PastryRules::isInDropBand(event->touch->getLocation().x, worldPositionOf(layer).x)) {
    // Set before the touch is ended, because the touch-ended handler reads it to tell a drop from
    // a miss.
    itemOnTarget_ = item;
    item->endThisTouch(event->touch);
  }
  return false;
}

void P006_03::resetItem(VoSprite* item) {
  item->setPosition(item->getSavedPosition());
  item->setScale(item->getSavedScaleX(), item->getSavedScaleY());
  item->setEnabled(true, true);
  item->setUserRef(nullptr);
}

void P006_03::flyItemBack(VoSprite* item, VoLayer* board) {
  FlyBack home;
  home.moveSeconds = kHomeMoveSeconds;
  home.moveType = kEasedMove;
  home.scaleSeconds = kHomeScaleSeconds;
  home.arrived = [this, board] {
    if (!nextButton || !nextButton->isVisible()) hintFromBoard(board, cakeLayer_);
  };
  flyBoardToolBack(item, home);
}

void P006_03::onCakeTouchEnded(engine::Node* node, VoTouchEvent*) {
  auto* item = dynamic_cast<VoSprite*>(node);
  if (!item) return;
  // The stage test turns away a cake dropped after its stage has passed, which would otherwise lay
  // another cake and push the stages on too early.
  const bool onTarget = itemOnTarget_ == item && item->getUserRef() &&
                        (stage_ == Stage::FirstCake || stage_ == Stage::SecondCake);
  itemOnTarget_ = nullptr;
  VoSprite* layer = layerIndex_ >= 0 ? cakeLayers_[static_cast<size_t>(layerIndex_)] : nullptr;
  if (!onTarget || !layer) {
    flyItemBack(item, cakeBoard_);
    return;
  }
  Common::sound.play(kLaySound);
  const int tag = item->getTag();
  // A copy makes the flight while the item itself is put back on the board at once. The layer gets
  // its new picture while still hidden and is shown when the copy arrives 0.5 seconds later, at
  // the same place and scale.
  if (VoBase* copy = keepListItemClone(item, nullptr, false)) {
    engine::Node* slab = copy->nodeInstance();
    slab->stopAllActions();
    layer->loadSpriteTexture(NumberedText::of(kCakePicture, tag + 1), false, true);
    const Vec2 target = slab->getParent()->convertToNodeSpace(worldPositionOf(layer));
    slab->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::EaseSineIn::create(engine::MoveTo::create(kLaySeconds, target)),
                              engine::ScaleTo::create(kLaySeconds, layer->getScaleX(), layer->getScaleY()), nullptr),
        engine::CallFunc::create([layer, slab] {
          layer->setVisible(true);
          slab->setVisible(false);
        }),
        nullptr));
  }
  resetItem(item);
  // A flag, not a count: the same cake on both layers leaves a single 1.
  if (tag >= 0 && tag < kKinds) cakeUsed_[static_cast<size_t>(tag)] = 1;
  nextStep();
}

void P006_03::onOrnaTouchEnded(engine::Node* node, VoTouchEvent*) {
  auto* item = dynamic_cast<VoSprite*>(node);
  if (!item) return;
  const bool onTarget = itemOnTarget_ == item && item->getUserRef() && stage_ == Stage::Ornament;
  itemOnTarget_ = nullptr;
  const int tag = item->getTag();
  if (!onTarget || tag < 0 || tag >= kKinds) {
    flyItemBack(item, ornaBoard_);
    return;
  }
  if (VoBase* copy = keepListItemClone(item, nullptr, false)) {
    engine::Node* slab = copy->nodeInstance();
    slab->stopAllActions();
    slab->runAction(engine::FadeOut::create(kCopyFadeSeconds));
  }
  ornaChoice_ = tag;
  const float duration = playOranAnimation(ornaments_[static_cast<size_t>(tag)], tag, false);
  Common::sound.play(NumberedText::of(kOrnaSound, tag + kFirstOrnaSound));
  resetItem(item);
  ornaUsed_[static_cast<size_t>(tag)] = 1;
  // The stage stays Ornament until the delay below runs out, so the board has to go off now;
  // moveOutSidebar() does that at once, before the board starts to move, and keeps a second
  // ornament from being taken.
  moveOutSidebar(ornaBoard_, kBoardDelay, {});
  // The pastry waits for its ornament to have settled, on the scene: a scene left meanwhile asks
  // for nothing.
  delayExecute(duration, [this] { nextStep(); });
}

float P006_03::playOranAnimation(VoSkeletonAnimation* skeleton, int index, bool fast) {
  if (!skeleton) return 0.f;
  skeleton->setVisible(true);
  if (fast) skeleton->setTimeScale(kFastOrnament);
  const int count = index == 0 ? 4 : 2;
  float total = 0.f;
  for (int i = 0; i < count; ++i) {
    if (i == 0) {
      skeleton->playAnimation(kOrnaPuts[i], false);
    } else {
      skeleton->addAnimation(kOrnaPuts[i], false);
    }
    if (const engine::skel::Animation* animation = skeleton->getAnimation(kOrnaPuts[i])) {
      total += animation->getDuration();
    }
  }
  return total;
}

void P006_03::completeLevel(int level) {
  const size_t i = static_cast<size_t>(level);
  if (VoSprite* face = faces_[i]) {
    GameUtils::playParticle(face, kLevelParticle, Vec2::ZERO, kLevelParticleZOrder, true);
    face->loadSpriteTexture(NumberedText::of(kFacePicture, sauce_.getChoice() + 1), false, true);
    face->setVisible(true);
    face->runActionFadeIn(kFaceFadeSeconds);
  }
  sauce_.fadeOut(level);
}

// ----- the dish -----

void P006_03::setFood() { recordVariant(FOOD_PASTRY, PastryRules::variantOf(ornaUsed_, cakeUsed_, sauce_.getUsed())); }

// Hands the pastry on as a copy of the whole cake layer, then records, scores and ends the step.
// Without a copy just the hand-over is skipped, so the player still gets the variant, the points
// and the ending.
void P006_03::finishDish() {
  hideBackButton();
  auto* cake = dynamic_cast<VoBase*>(cakeLayer_);
  VoBase* copy = cake ? cake->clone(false, true) : nullptr;
  if (copy) {
    engine::Node* dish = copy->nodeInstance();
    engine::Node* ornaments = dish->getChildByName("layer_aniOrna");
    const std::string name = NumberedText::of("ani_orna%02d", ornaChoice_ + 1);
    auto* ornament = ornaments ? findChildAs<VoSkeletonAnimation>(ornaments, name.c_str()) : nullptr;
    // The copy's ornament is at once in its last pose: the dish is looked at, not watched.
    playOranAnimation(ornament, ornaChoice_, true);
    GameSaveData::getInstance()->setFood(Food::create(dish, FOOD_PASTRY));
  } else {
    engine::log("P006_03: no \"cake\" to hand on as the finished pastry");
  }
  setFood();
  sceneJson->setEnabled(false, true);
  playStepParticle(sceneJson, Vec2::ZERO);
  GameSaveData::getInstance()->addScore(kDishPoints);
  showScore(kDishGrade, sceneJson->getPositionWorld());
  runDishEndSequence();
}
