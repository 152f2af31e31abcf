/*
 * Seasons the fried liver and plates it in three stages, each with a side board that slides in, is
 * used and slides out: pump wares, side dishes, ornaments. The seasoning stage reports every gain
 * of its bar here, and the counts choose the face laid over the liver; SideBoardPlating runs the
 * two item boards, and the next button closes their stages. Copies of the liver, its face and the
 * chosen items gather in the hidden dish_, which finally becomes the food. Each stage's end has a
 * flag of its own, so that it runs once.
 */
#include "scenes/dishes/P007_04.h"

#include <algorithm>

#include "document/SceneLookup.h"
#include "document/VoLayerJson.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "framework/VoLayer.h"
#include "framework/VoScrollItem.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/GameUtils.h"
#include "gameplay/ProgressDefault.h"
#include "gameplay/QeClippingNode.h"
#include "platform/NumberedText.h"
#include "scenes/dishes/PumpWare.h"
#include "scenes/dishes/SideBoardPlating.h"
#include "scenes/dishes/SteakRules.h"
#include "scenes/dishes/LiverRules.h"
#include "shell/Common.h"
#include "shell/Food.h"
#include "shell/GameSaveData.h"
#include "shell/ZOrder.h"

namespace {

const PBase::Registration<P007_04> s_loader(GAME_P007_04);

constexpr float kFullSeasoning = 100.f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kFadeSeconds = 1.f;
// A little longer than the 0.5 s slide, so the old board is gone before the next one comes in.
constexpr float kNextStageDelay = 0.6f;
constexpr float kLiftScale = 1.2f;
// Hints: from a board to the liver.
constexpr float kBoardHintDelay = 0.5f;
constexpr float kHintDelay = 3.f;
constexpr float kHintPause = 3.f;
constexpr float kFingerSpeed = 500.f;

PumpWareStyle liverWare() {
  PumpWareStyle style;
  style.tickTag = P007_04::kPumpTickTag;
  style.liftScale = kLiftScale;
  style.dropFormat = "game/p007_liver/Seasoning/%s.png";
  // The pump's own pour stops with the other pump sound whenever the nozzle leaves the liver.
  style.stopSoundsAway = {"P010:007", "P002:010"};
  return style;
}

}  // namespace

P007_04::P007_04() = default;

P007_04::~P007_04() {
  // The wares let go of their nodes' callbacks before the nodes go with the scene.
  wares_.clear();
}

// Both choices count from 1: the first is set when the seasoning ends, the second when the
// ornament is confirmed.
int P007_04::madeDishIdx() const { return LiverRules::madeDishIdx(choiceA_, choiceB_); }

// ----- set-up -----

void P007_04::setUpStep() {
  // The order matters: initScrollLayer() passes the bar, the liver and the flake layers on to the
  // seasoning stage, so the first two calls must have made them.
  initProgress();
  initGooseLiver();
  initScrollLayer();
}

void P007_04::initProgress() {
  bar_ = ProgressDefault::create(sceneJson);
  if (!bar_) return;
  if (engine::Node* place = findNode("progressBar_pos")) bar_->setPosition(place->getPosition());
  sceneJson->addChild(bar_, kProgressBarZOrder);
  bar_->setOnProgressComplete([this] { bar_->hideProgress(); });
}

void P007_04::initGooseLiver() {
  face_ = findSprite("face_up");
  if (face_) face_->setVisible(false);
  liver_ = findSprite("gooseliver");
  plate_ = findSprite("plate");
  // Collects the clones out of sight until step03Finish() shows it and gives it to the food.
  dish_ = engine::Node::create();
  sceneJson->addChild(dish_);
  dish_->setVisible(false);
  if (!liver_ || !liver_->getParent()) return;
  engine::Node* parent = liver_->getParent();
  const int zOrder = liver_->getLocalZOrder();
  // The flakes on the liver show only inside its outline; those under it only around it.
  if (QeClippingNode* clip = QeClippingNode::create(liver_->getSpriteFileName(), false)) {
    clip->setPosition(liver_->getPosition());
    parent->addChild(clip, zOrder + 1);
    flakesOn_ = clip->getContentLayer();
  } else {
    engine::log("P007_04: no outline of \"%s\" to hold the flakes on the liver", liver_->getSpriteFileName());
  }
  VoLayer* under = VoLayer::create();
  under->setPosition(liver_->getPosition());
  parent->addChild(under, zOrder - 1);
  flakesUnder_ = under;
  // Puts the dish's origin on the liver. The liver's parent need not be the scene, hence the way
  // through world space.
  dish_->setPosition(sceneJson->convertToNodeSpace(liver_->getPositionWorld()));
  addToDish(liver_);
}

// Clones instead of moving, so the original stays on view. A null node is ignored, and so is any
// call after the dish has been given away.
void P007_04::addToDish(VoBase* node) {
  if (node && dish_) node->cloneToNode(dish_, VoBase::kKeepZOrder, false, true);
}

void P007_04::initScrollLayer() {
  initWares();
  // A board that is not found leaves its plating null, and the code that uses the platings checks
  // for that.
  dishBoard_ = findLayer("layer_sidebar02");
  if (dishBoard_) dishes_ = initItemBoard(dishBoard_, "dishes%02d");
  ornamentBoard_ = findLayer("layer_sidebar03");
  if (ornamentBoard_) ornaments_ = initItemBoard(ornamentBoard_, "orna%02d");
}

VoScrollLayer* P007_04::listOf(engine::Node* board) {
  return board ? SceneLookup("P007_04", nullptr).childAs<VoScrollLayer>(board, "ScrollView") : nullptr;
}

void P007_04::initWares() {
  seasoning_.setStep(this);
  SeasoningStage::Settings settings;
  settings.hintDelay = kHintDelay;
  settings.hintPause = kHintPause;
  settings.hintCount = 0;
  settings.hintSpeed = kFingerSpeed;
  settings.onGain = [this](engine::Node* node, engine::Touch* touch) {
    // The tag is the ware's index, given in the loop below; a null node becomes -1 and is not
    // counted.
    const int index = node ? node->getTag() : -1;
    if (index >= 0 && index < kWareCount) {
      // The post-increment is 0 only at a ware's first gain, so its name is stored once while the
      // count goes on.
      if (wareCounts_[static_cast<size_t>(index)]++ == 0) wareNames_[static_cast<size_t>(index)] = PumpWare::wareNameOf(node->getName());
    }
    if (done_ || !seasoning_.isFull()) return;
    // Only the pump that fills the bar ends its touch; the stage ends once that ware is home.
    done_ = true;
    if (auto* ware = VoBase::convertToVoBase(node); ware && touch) ware->endThisTouch(touch);
  };
  settings.onFullLanding = [this] { step01Finish(); };
  wareBoard_ = findLayer("layer_sidebar01");
  settings.hintFrom = wareBoard_;
  settings.hintTo = liver_;
  seasoning_.setSettings(std::move(settings));
  seasoning_.setZone(liver_);
  seasoning_.setMarkLayer(flakesOn_);
  seasoning_.setBar(bar_);
  if (!wareBoard_) return;
  initBoardLayer(wareBoard_);
  VoScrollLayer* list = listOf(wareBoard_);
  if (!list) {
    findChild(wareBoard_, "ScrollView");
  } else {
    list->pauseScroll();
    for (int i = 0; i < kWareCount; ++i) {
      auto* layer = dynamic_cast<VoLayer*>(
          findChild(list, NumberedText::of("layer_seasoning%02d", i + kFirstWareNumber).c_str()));
      if (!layer) continue;
      // The tag follows the loop index, not the number of wares found. If one layer is absent, the
      // others keep their numbers, and step01Finish() can still turn an index into the right image
      // name.
      layer->setTag(i);
      if (auto ware = PumpWare::create(seasoning_, layer, flakesUnder_, liverWare())) wares_.push_back(std::move(ware));
    }
  }
  done_ = false;
  seasoning_.setProgress(0.f);
  // Disabled until boardRunInAction() has brought it in.
  wareBoard_->setEnabled(false, true);
}

// Fills one board: every entry shows the equipped plate, and its item is tagged and added to the
// plating. Without a scroll list it returns null and the board stays disabled.
std::unique_ptr<SideBoardPlating> P007_04::initItemBoard(VoLayer* board, const char* itemFormat) {
  initBoardLayer(board);
  VoScrollLayer* list = listOf(board);
  if (!list) {
    findChild(board, "ScrollView");
    board->setEnabled(false, true);
    return nullptr;
  }
  list->setFirstPageLoaded(true);
  SideBoardPlatingHooks hooks;
  hooks.isPlace = [this](engine::Touch* touch) { return GameUtils::isTouchInsideCircle(touch, plate_, kPlateRadius); };
  // A copy let go stays where it lies on the plate, wherever the finger is.
  hooks.isCopyPlace = [this](VoBase* copy, engine::Touch*) {
    return GameUtils::isPointInsideCircle(copy->getPositionWorld(), plate_, kPlateRadius);
  };
  hooks.hint = [this, board] { playBoardHint(board, kHintDelay); };
  SideBoardPlatingStyle style;
  style.liftScale = kLiftScale;
  style.copyZOrder = ZOrder::SideBoardPlating::kCopy;
  style.copyTakeStopsActions = true;
  auto plating = std::make_unique<SideBoardPlating>(*this, list, sceneJson, style, std::move(hooks));
  const std::string plateImage = GameSaveData::getInstance()->getEquipedPlate();
  int j = 0;
  for (VoScrollItem* entry : list->getItems()) {
    VoBase* content = entry ? entry->getContentBase() : nullptr;
    auto* sprite = content ? dynamic_cast<VoSprite*>(content->nodeInstance()) : nullptr;
    if (sprite) sprite->loadSpriteTexture(plateImage, false, true);
    // Item names count from 1 and tags from 0, so the item named with 03 carries tag 2.
    VoBase* item =
        content ? VoBase::convertToVoBase(findChild(content->nodeInstance(), NumberedText::of(itemFormat, j + 1).c_str()))
                : nullptr;
    if (item) {
      // The touch is passed on, so that a drag beginning on an item can still scroll the list.
      item->setTouchSwallowsTouches(false);
      item->nodeInstance()->setTag(j);
      item->noClickMoveEffect();
    }
    // Every item stands at the index of its tag.
    plating->addItem(item);
    ++j;
  }
  board->setEnabled(false, true);
  return plating;
}

// ----- boards -----

void P007_04::playBoardHint(VoLayer* board, float delay) {
  if (!board || !liver_) return;
  playFingerTip(board->getPositionWorld(), liver_->getPositionWorld(), delay, kHintPause, true, 0, kFingerSpeed);
}

// Slides the board in, then scrolls its list from one end to the other, and only then lets it take
// touches. With a list that is two moves of 0.5 s, so about a second passes before anything can be
// picked.
void P007_04::boardRunInAction(VoLayer* board) {
  if (!board) return;
  VoScrollLayer* list = listOf(board);
  auto ready = [this, board, list] {
    board->setEnabled(true, true);
    // The wares take their touches; their list must not scroll under them.
    if (board == wareBoard_ && list) list->setEnabled(false, false);
    playBoardHint(board, kBoardHintDelay);
  };
  if (list) list->setPositionY(list->getMaxPosition());
  // The callbacks run after this function has returned, so they hold copies of the board, the list
  // and ready.
  moveBoardLayerIn(board, 0.f, kSlideSeconds, engine::CallFunc::create([this, list, ready] {
                     if (!list) {
                       ready();
                       return;
                     }
                     MadeScrollToLimitPosition(list, engine::CallFunc::create(ready), kSlideSeconds);
                   }));
}

void P007_04::boardRunOutAction(VoLayer* board) {
  if (!board) return;
  moveBoardLayerOut(board, 0.f, kSlideSeconds, nullptr);
  // Takes effect at once, so nothing can be picked from a board that is sliding away.
  board->setEnabled(false, true);
}

// ----- seasoning -----

void P007_04::onEnterTransitionDidFinish() {
  CookingStep::onEnterTransitionDidFinish();
  step01Begin();
}

void P007_04::step01Begin() {
  if (!wareBoard_ || wares_.empty()) {
    // Without wares the bar could never fill; setting it full and ending the stage by the usual
    // route lets the plating go ahead.
    engine::log("P007_04: no pump wares to season with; the liver goes on to the plate");
    seasoning_.setProgress(kFullSeasoning);
    step01Finish();
    return;
  }
  boardRunInAction(wareBoard_);
  if (bar_) bar_->showProgress(true);
}

bool P007_04::isClickSteakIn(const engine::Vec2& worldPoint) const { return isWorldPointOn(liver_, worldPoint); }

void P007_04::step01Finish() {
  // Reached from the landing of the last ware or directly from step01Begin(); the flag lets only
  // the first call through.
  if (seasoningOver_) return;
  seasoningOver_ = true;
  seasoning_.close();
  for (engine::Node* layer : {flakesOn_, flakesUnder_}) {
    if (!layer) continue;
    // A fade on the layer reaches the flakes inside it only when opacity cascades to children.
    layer->setCascadeOpacityEnabled(true);
    layer->runAction(engine::FadeOut::create(kFadeSeconds));
  }
  const int best = SteakRules::bestWare(wareCounts_);
  // The index from bestWare() starts at 0: index 2 gives choice 3, while the image number is 2
  // plus kFirstWareNumber.
  choiceA_ = best + 1;
  const std::string name = NumberedText::of("seasoning%02d", best + kFirstWareNumber);
  if (face_) {
    face_->loadSpriteTexture(NumberedText::of("game/p007_liver/face/%s.png", name.c_str()), false, true);
    face_->setVisible(true);
    face_->setOpacity(0);
    // The face is cloned after its fade-in; a clone made earlier would be copied while still
    // partly transparent.
    face_->runAction(engine::Sequence::create(engine::FadeIn::create(kFadeSeconds),
                                              engine::CallFunc::create([this] { addToDish(face_); }), nullptr));
  }
  boardRunOutAction(wareBoard_);
  delayExecute(kNextStageDelay, [this] { step02Begin(); });
}

// ----- plating -----

void P007_04::step02Begin() {
  stage_ = Stage::Dish;
  boardRunInAction(dishBoard_);
}

void P007_04::step02Finish() {
  if (dishesDone_) return;
  dishesDone_ = true;
  boardRunOutAction(dishBoard_);
  delayExecute(kNextStageDelay, [this] { step03Begin(); });
}

void P007_04::step03Begin() {
  // The side dish stays where it lies and can no longer be moved.
  if (dishes_) dishes_->settle();
  // Switches currentPlating() to the ornaments, and with it getPlaced() and what the next button
  // confirms.
  stage_ = Stage::Ornament;
  boardRunInAction(ornamentBoard_);
}

SideBoardPlating* P007_04::currentPlating() const {
  return stage_ == Stage::Ornament ? ornaments_.get() : dishes_.get();
}

const std::vector<VoBase*>& P007_04::getPlaced() const {
  // A reference is returned, so the empty result has to be an object that outlives the call.
  static const std::vector<VoBase*> kNone;
  const SideBoardPlating* plating = currentPlating();
  return plating ? plating->getPlaced() : kNone;
}

const std::vector<VoBase*>& P007_04::getDishItems() const {
  static const std::vector<VoBase*> kNone;
  return dishes_ ? dishes_->getItems() : kNone;
}

const std::vector<VoBase*>& P007_04::getOrnamentItems() const {
  static const std::vector<VoBase*> kNone;
  return ornaments_ ? ornaments_->getItems() : kNone;
}

void P007_04::onNextButtonClick() {
  // Between step02Finish() and step03Begin() stage_ still says Dish for 0.6 s. A second press in
  // that gap would clone the same side dish again, so it is dropped.
  if (finished_ || (stage_ == Stage::Dish && dishesDone_)) return;
  SideBoardPlating* plating = currentPlating();
  // Only the item laid last goes into the dish. For an ornament its tag becomes the choice,
  // counted from 1, so tag 0 gives 1.
  if (VoBase* laid = plating ? plating->lastPlaced() : nullptr) {
    addToDish(laid);
    if (stage_ == Stage::Ornament) choiceB_ = laid->nodeInstance()->getTag() + 1;
  }
  hideNextButton();
  if (stage_ == Stage::Dish) {
    step02Finish();
  } else if (stage_ == Stage::Ornament) {
    step03Finish();
  }
}

// ----- the end -----

void P007_04::step03Finish() {
  if (finished_) return;
  finished_ = true;
  hideBackButton();
  // No touch may change the plate once it is being turned into food.
  sceneJson->setEnabled(false, true);
  boardRunOutAction(ornamentBoard_);
  playStepParticle(sceneJson, engine::Vec2::ZERO);
  // The dish is a plain node, which has no clone of its own: the food takes the node itself.
  dish_->setVisible(true);
  // Holds the node through removeFromParent(), which gives up the parent's reference; this one is
  // released when the function returns.
  engine::RefPtr<engine::Node> dish(dish_);
  Food* food = Food::create(dish_, FOOD_GOOSE_LIVER);
  dish_->removeFromParent();
  // The node has left the scene, and a null dish_ makes addToDish() do nothing from now on.
  dish_ = nullptr;
  GameSaveData* save = GameSaveData::getInstance();
  save->addScore(100);
  showScore(ScoreKind::Great, liver_ ? liver_->getPositionWorld() : engine::Vec2::ZERO, nullptr);
  save->setFood(food);
  // The variant comes from the seasoning and the ornament; the side dish has no part in it.
  recordVariant(FOOD_GOOSE_LIVER, madeDishIdx());
  runDishEndSequence();
}
