/*
 * Runs the step as a chain of callbacks around WokFrying, which does the frying itself. Its poured
 * hook slides in the first board; a garnish dropped over the wok breaks into pieces there and
 * sends its board out, which brings in the second board or, after the second drop, the turner. The
 * fried hook then ends the step. The garnish count ties this together: it chooses the board that
 * leaves, the board the hint points from and the save slot for the kind.
 */
#include "scenes/dishes/P008_01.h"

#include <string>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"

namespace {

const PBase::Registration<P008_01> s_loader(GAME_P008_01);

constexpr float kHandOverDelay = 3.f;
constexpr float kBoardSlideSeconds = 0.5f;
// Multiplies the saved scale, so a garnish laid out at 0.5 is held at 0.6.
constexpr float kHoldScale = 1.2f;
constexpr float kToFingerSeconds = 0.1f;
constexpr float kHomeSeconds = 0.1f;
constexpr int kLinearMove = 2;
constexpr float kSpatulaFadeSeconds = 0.2f;
// The finger hint from a board to the oil.
constexpr float kHintDelay = 3.f;
constexpr float kHintPause = 3.f;
constexpr float kHintSpeed = 500.f;

}  // namespace

P008_01::P008_01() = default;

// ----- set-up -----

void P008_01::setUpStep() { initScenceDate(); }

// The hooks capture this and are handed to wok_, a member of the same object. The poured hook
// passes on its oilStart as the delay before the first board slides in.
void P008_01::initScenceDate() {
  WokFrying::Hooks hooks;
  hooks.poured = [this](float oilStart) { moveInSidebarSmall(0, oilStart); };
  hooks.fried = [this] { compelteGame(); };
  wok_.setUp(this, WokFryingTable::snailGarnish(), std::move(hooks));
  initBoard(0);
  initBoard(1);
  wok_.makeArrows();
}

// Child numbers run on across the boards: board 0 takes 1 to 3 and board 1 takes 4 to 6. A garnish
// is looked up inside its plate, so a missing plate skips its garnish too and leaves that entry of
// garnishes_ null.
void P008_01::initBoard(int board) {
  VoLayer* layer = findLayer(NumberedText::of("layer_sidebar%02d", board + 1).c_str());
  boards_[static_cast<size_t>(board)] = layer;
  if (!layer) return;
  initBoardLayer(layer);
  // Off until it has slid in.
  layer->setEnabled(false, true);
  const std::string plate = GameSaveData::getInstance()->getEquipedPlate();
  for (int n = board * kGarnishesPerBoard + 1; n <= (board + 1) * kGarnishesPerBoard; ++n) {
    auto* plateSprite = dynamic_cast<VoSprite*>(findChild(layer, NumberedText::of("plate_blue_%02d", n).c_str()));
    if (!plateSprite) continue;
    plateSprite->loadSpriteTexture(plate, false, true);
    auto* garnish = dynamic_cast<VoLayer*>(findChild(plateSprite, NumberedText::of("garnish%02d", n).c_str()));
    if (!garnish) continue;
    const int kind = n - 1;
    garnishes_[static_cast<size_t>(kind)] = garnish;
    // The tag carries the zero-based kind through the drag; the drop copies it to the clone, and
    // saving and naming the pieces both read it.
    garnish->setTag(kind);
    garnish->noClickMoveEffect();
    TouchBinder::bind(garnish, this, &P008_01::onGarnishTouchAble, &P008_01::onGarnishWillMoveTo,
                      &P008_01::onGarnishTouchEnded);
  }
}

// ----- entrance -----

void P008_01::onEnterTransitionDidFinish() {
  CookingStep::onEnterTransitionDidFinish();
  wok_.playIntroAnimation();
  // Starts the per-frame calls to update, which pass the time on to the wok.
  scheduleUpdate();
}

void P008_01::update(float dt) { wok_.update(dt); }

// ----- boards -----

void P008_01::playBoardHint() {
  // A count of 0 points from the first board; once one garnish is in, the second board is used.
  VoLayer* board = boards_[garnishCount_ == 0 ? 0 : 1];
  if (!board || !sceneJson) return;
  // The finger lives in the layout's space.
  playFingerTip(sceneJson->convertToNodeSpace(board->getPositionWorld()),
                sceneJson->convertToNodeSpace(wok_.oilWorldPosition()), kHintDelay, kHintPause, true, 0, kHintSpeed);
}

// Touch and the hint wait for the end of the slide, so a garnish can't be grabbed from a moving
// board. With oilStart at 1, for example, the board opens after 1.5 seconds.
void P008_01::moveInSidebarSmall(int board, float delay) {
  VoLayer* layer = getBoard(board);
  if (!layer) return;
  moveBoardLayerIn(layer, delay, kBoardSlideSeconds, engine::CallFunc::create([this, layer] {
                     layer->setEnabled(true, true);
                     playBoardHint();
                   }));
}

void P008_01::moveOutSidebarSmall(int board, engine::CallFunc* end) {
  VoLayer* layer = getBoard(board);
  if (!layer) {
    // The stage goes on without the board.
    if (end) runAction(end);
    return;
  }
  // Touch goes off first so that no second garnish is taken from a leaving board, and stopping the
  // actions ends a slide-in that may still be running.
  layer->setEnabled(false, true);
  layer->stopAllActions();
  moveBoardLayerOut(layer, 0.f, kBoardSlideSeconds, end ? end : engine::CallFunc::create([] {}));
}

// ----- garnishes -----

bool P008_01::isOverWok(VoLayer* garnish) { return garnish->getUserData() == garnish; }

// Starts a drag. The user data is the drop mark: it points to the garnish itself while the finger
// is over the wok and is null otherwise. It is cleared here so that a touch without a move can't
// reuse the result of an earlier drag.
bool P008_01::onGarnishTouchAble(engine::Node* node, VoTouchEvent* event) {
  auto* garnish = dynamic_cast<VoLayer*>(node);
  if (!garnish || !event || !event->touch || !garnish->getParent()) return false;
  stopFingerTip();
  garnish->setEnabled(false, true);
  garnish->setUserData(nullptr);
  // Scaling from the saved scale, not the current one, keeps repeated grabs from growing the
  // garnish further.
  garnish->runAction(
      engine::ScaleTo::create(kToFingerSeconds, garnish->getSavedScaleX() * kHoldScale, garnish->getSavedScaleY() * kHoldScale));
  garnish->runAction(
      engine::MoveTo::create(kToFingerSeconds, garnish->getParent()->convertToNodeSpace(event->touch->getLocation())));
  return true;
}

bool P008_01::onGarnishWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  auto* garnish = dynamic_cast<VoLayer*>(node);
  if (!garnish || !event || !event->touch || !garnish->getParent()) return false;
  // An empty user ref marks the first move of a drag. That move only picks the garnish up; the
  // position and the drop mark are set from the next move on, so releasing before then counts as a
  // miss.
  if (!garnish->getUserRef()) {
    Common::sound.play("Common:take");
    // The move to the finger from the touch start would otherwise keep overwriting the position
    // set by later moves.
    garnish->stopAllActions();
    pickUpBoardTool(garnish, 0.f, ZOrder::kPopup);
    return false;
  }
  garnish->setPosition(garnish->getParent()->convertToNodeSpace(event->touch->getLocation()));
  // The drop is judged by the finger, which the copy on screen follows.
  const bool over = GameUtils::isTouchInsideCircle(event->touch, wok_.getGlow(), wok_.getTable().foodDropRadius);
  garnish->setUserData(over ? garnish : nullptr);
  return false;
}

void P008_01::onGarnishTouchEnded(engine::Node* node, VoTouchEvent*) {
  auto* garnish = dynamic_cast<VoLayer*>(node);
  if (!garnish) return;
  garnish->stopAllActions();
  // A drop counts only with both the mark and a picked-up garnish; anything else flies home, and
  // the hint returns on arrival.
  if (isOverWok(garnish) && garnish->getUserRef()) {
    garnish->setUserData(nullptr);
    VoBase* copy = keepListItemClone(garnish, nullptr, false);
    engine::Node* copyNode = copy->nodeInstance();
    copyNode->stopAllActions();
    // putFoodInPhysicsWorld gets the copy and reads the kind from its tag, so the tag must be set
    // before that call.
    copyNode->setTag(garnish->getTag());
    copyNode->setScale(garnish->getSavedScaleX(), garnish->getSavedScaleY());
    // Raised before saveFoodKind, which picks the save slot by the new count.
    ++garnishCount_;
    saveFoodKind(garnish->getTag());
    putFoodInPhysicsWorld(dynamic_cast<VoLayer*>(copyNode));
    const int count = garnishCount_;
    // The first drop (count 1) sends out board 0, the second board 1. The count is captured by
    // value, so the callback acts for the drop that started it.
    moveOutSidebarSmall(count - 1, engine::CallFunc::create([this, count] {
                          if (count == 1) {
                            moveInSidebarSmall(1, 0.f);
                            return;
                          }
                          stopFingerTip();
                          wok_.setFoodStage();
                          wok_.moveInTruner();
                        }));
    return;
  }
  FlyBack home;
  home.moveSeconds = kHomeSeconds;
  home.moveType = kLinearMove;
  home.scaleSeconds = kHomeSeconds;
  home.arrived = [this] { playBoardHint(); };
  flyBoardToolBack(garnish, home);
}

// Expects the count to include this garnish already: 1 writes the first slot, any other value the
// second.
void P008_01::saveFoodKind(int kind) {
  if (garnishCount_ == 1) {
    GameSaveData::getInstance()->setP008FoodKind1(kind);
  } else {
    GameSaveData::getInstance()->setP008FoodKind2(kind);
  }
}

// Moves the pieces out of the garnish into the wok's container. Kind 4, for example, gives piece
// number 2, so the children are garnish_small02_normal_01 to _12, while the shape name is
// garnish_small05_normal.
void P008_01::putFoodInPhysicsWorld(VoLayer* garnish) {
  if (!garnish) return;
  const int kind = garnish->getTag();
  const int number = pieceNumberOf(kind);
  // Hides only what stays in the garnish; the pieces are given to another parent below. The
  // garnish is placed at the oil before they leave it.
  garnish->setVisible(false);
  garnish->setPositionWorld(wok_.oilWorldPosition());
  const std::string shape = NumberedText::of("garnish_small%02d_normal", kind + 1);
  engine::Node* container = wok_.getPieceContainer();
  for (int i = 1; i <= kPiecesPerGarnish; ++i) {
    auto* piece = dynamic_cast<VoSprite*>(
        findChild(garnish, NumberedText::of("garnish_small%02d_normal_%02d", number, i).c_str()));
    if (!piece || !container) continue;
    GameUtils::layerChange(piece, container, 0.f);
    std::string overlay = piece->getSpriteFileName();
    // The overlay is the same picture in its "_good" form; a piece without a file name passes an
    // empty overlay.
    if (!overlay.empty()) VoUtils::replace(overlay, "_normal", "_good");
    wok_.addPiece(piece, overlay, kFoodShapes, shape);
  }
  Common::sound.play("P008:sfx_05");
  wok_.playSmokeAtGlow();
}

// ----- the end -----

void P008_01::compelteGame() {
  // Keeps a repeated call from scoring the step and starting the hand-over twice.
  if (isHandingOver()) return;
  wok_.setGameScore();
  if (sceneJson) sceneJson->setEnabled(false, true);
  if (VoSprite* spatula = wok_.getSpatula()) spatula->runAction(engine::FadeOut::create(kSpatulaFadeSeconds));
  playStepParticle(wok_.getWokOil(), engine::Vec2::ZERO);
  handOverAfter(kHandOverDelay);
}
