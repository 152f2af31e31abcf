/*
 * Runs the frying step around wok_, which calls back when the oil has been poured, while the
 * spatula moves and when the frying is over. A piece starts in waitingPieces_ and passes to
 * wokPieces_ once it is released near the glow; the last one to go clears the plate and asks wok_
 * for the spatula. From then on strokes advance the state kept in a piece's user tag, and
 * doneCount_ is compared with the size of wokPieces_ to find the end. compelteGame then grades the
 * time between the first and the last turn and starts the hand-over.
 */
#include "scenes/dishes/P004_01.h"

#include <algorithm>
#include <utility>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "scenes/dishes/WokCookingRules.h"
#include "scenes/dishes/WokWorld.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/ZOrder.h"

namespace {

// Constructed during static initialisation, so the step is tied to its game number without a call
// from elsewhere in these functions.
const PBase::Registration<P004_01> s_loader(GAME_P004_01);

// Outlasts the half-second spatula fade that compelteGame starts, so the spatula is gone before
// the step is left.
constexpr float kHandOverDelay = 3.f;
// Slides and moves.
constexpr float kSlideSeconds = 0.5f;
constexpr float kQuick = 0.1f;
constexpr float kSpatulaFadeSeconds = 0.5f;
constexpr float kOverlaySwellSeconds = 0.15f;
// An absolute scale, as ScaleTo takes it; showTurn brings the overlay back to exactly 1
// afterwards.
constexpr float kOverlaySwell = 1.05f;
constexpr float kOverlayFadeSeconds = 0.3f;
// The leg layer comes up to this far above the playable bottom.
constexpr float kLegLayerRise = 250.f;
// Used together with the plate's own x, so its target lies straight below it.
constexpr float kPlateGoneY = -600.f;
constexpr float kLegLayerDelayAfterOil = 0.5f;
// Hints.
constexpr float kFirstPieceHintDelay = 5.f;
constexpr float kPieceHintDelay = 3.f;
constexpr float kFingerSpeed = 500.f;
// Depths.
constexpr int kSmokeZOrder = ZOrder::kOverPopups;
// Also absolute: a piece with a saved scale of 0.8 grows to 1.1 in the hand, not to 0.88.
constexpr float kHeldPieceScale = 1.1f;

constexpr const char* kSmoke = "particles/smoke04.plist";

}  // namespace

P004_01::P004_01() = default;
P004_01::~P004_01() = default;

// ----- set-up -----

void P004_01::setUpStep() { initScenceDate(); }

void P004_01::initScenceDate() {
  WokFrying::Hooks hooks;
  hooks.poured = [this](float oilStart) { bringUpPieces(oilStart); };
  hooks.fried = [this] { compelteGame(); };
  // The returned flag tells wok_ whether this move finished the last piece.
  hooks.stroke = [this](engine::Touch* touch) { return strokeMoved(touch); };
  // The table passed here is read back later through getTable() for the drop radius and the stroke
  // radius.
  wok_.setUp(this, WokFryingTable::chickenFrying(), std::move(hooks));
  initPieces();
  wok_.makeArrows();
}

void P004_01::initPieces() {
  legLayer_ = findLayer("layer_leg");
  // Its pieces wait below until the oil is in; the layer is switched on when it has come up.
  if (legLayer_) legLayer_->setEnabled(false, true);
  // plate_ stays null when the layer or the plate is absent; the hints and the slide-out both
  // check for that.
  if (legLayer_) plate_ = dynamic_cast<VoSprite*>(findChild(legLayer_, "plate"));
  // A gap ends the count: with leg01, leg02 and leg04 in the document, two pieces are collected
  // and leg04 is left alone.
  for (int n = 1;; ++n) {
    // The pieces are counted until the first number the document lacks; that one is not missing.
    VoSprite* piece = sceneJson->getSubSprite(NumberedText::of("leg%02d", n).c_str());
    if (!piece) break;
    waitingPieces_.push_back(piece);
    piece->noClickMoveEffect();
    // The user tag is the piece's frying state, starting at 0. It is stored as a float, which
    // holds such small whole numbers exactly.
    piece->setUserTag(0.f);
    // The results are dropped here; isNodeCollisionFood looks the overlay up again when the piece
    // turns.
    findChild(piece, "state1");
    findChild(piece, "state2");
    TouchBinder::bind(piece, this, &P004_01::onChickenWingTouchAble, &P004_01::onChickenWingMoveTo,
                      &P004_01::onChickenWingTouchEnded);
  }
  if (waitingPieces_.empty()) engine::log("P004_01: no chicken pieces \"leg01\"...; the frying has nothing to turn");
}

// ----- entrance -----

void P004_01::onEnterTransitionDidFinish() {
  CookingStep::onEnterTransitionDidFinish();
  wok_.playIntroAnimation();
  // Without this, update is not called per frame and the wok's world stands still.
  scheduleUpdate();
}

void P004_01::update(float dt) { wok_.update(dt); }

P004_01::Phase P004_01::getPhase() const {
  // Tested first, so the step reports Done from the start of the hand-over, whatever stage wok_ is
  // in. A finished wok still counts as Frying until then.
  if (handingOver_) return Phase::Done;
  switch (wok_.getPhase()) {
    case WokFrying::Phase::Intro:
      return Phase::Intro;
    case WokFrying::Phase::Burner:
      return Phase::Fire;
    case WokFrying::Phase::Bottle:
    case WokFrying::Phase::Pouring:
      return Phase::Bottle;
    case WokFrying::Phase::Food:
      return Phase::Pieces;
    case WokFrying::Phase::Frying:
    case WokFrying::Phase::Finished:
      break;
  }
  return Phase::Frying;
}

// A point exactly on the radius counts as near. Without a glow the answer is false, so no piece
// can be dropped and no stroke counts as inside.
bool P004_01::isNearGlow(const engine::Vec2& worldPoint, float radius) const {
  VoSprite* glow = wok_.getGlow();
  return glow && worldPoint.distance(worldPositionOf(glow)) <= radius;
}

void P004_01::bringUpPieces(float oilStart) {
  if (!legLayer_) return;
  // Keeps the layer's x and measures the height from the visible bottom: a bottom at 80 gives a
  // target y of 330.
  const engine::Vec2 up(legLayer_->getPositionX(), visibleRect.getMinY() + kLegLayerRise);
  // With oilStart at 1 second, the delay is 1.5 seconds and the slide takes another 0.5.
  GameUtils::moveInSlaverLayer(legLayer_, up, oilStart + kLegLayerDelayAfterOil, kSlideSeconds,
                               engine::CallFunc::create([this] {
                                 // The stage changes together with the enabling of the pieces, so
                                 // the wok expects food from the moment a piece can be picked up.
                                 wok_.setFoodStage();
                                 legLayer_->setEnabled(true, true);
                                 if (VoSprite* glow = wok_.getGlow()) {
                                   playFingerTip(legLayer_->getPositionWorld(), worldPositionOf(glow),
                                                 kFirstPieceHintDelay, kFirstPieceHintDelay, true, 0, kFingerSpeed);
                                 }
                               }));
}

// ----- pieces -----

void P004_01::playPieceHint(float delay, float pause) {
  if (!plate_ || !wok_.getGlow()) return;
  playFingerTip(worldPositionOf(plate_), worldPositionOf(wok_.getGlow()), delay, pause, true, 0, kFingerSpeed);
}

bool P004_01::onChickenWingTouchAble(engine::Node* node, VoTouchEvent* event) {
  auto* piece = dynamic_cast<VoSprite*>(node);
  // The parent is checked because the touch is converted into its space below.
  if (!piece || !event || !event->touch || !piece->getParent()) return false;
  GameUtils::playSound("Common:take");
  piece->runAction(engine::ScaleTo::create(kQuick, kHeldPieceScale));
  piece->setLocalZOrder(ZOrder::P004_01::kHeldPiece);
  // The action moves in the parent's coordinates while the touch is in world coordinates, hence
  // the conversion.
  piece->runActionMoveTo(kQuick, piece->getParent()->convertToNodeSpace(event->touch->getLocation()));
  stopFingerTip();
  return true;
}

// Accepts the move and leaves the piece's position alone.
bool P004_01::onChickenWingMoveTo(engine::Node*, VoTouchEvent*) { return true; }

void P004_01::onChickenWingTouchEnded(engine::Node* node, VoTouchEvent*) {
  auto* piece = dynamic_cast<VoSprite*>(node);
  if (!piece) return;
  // Ends the pick-up's scale and move, which could otherwise still be running against the drop or
  // the way home.
  piece->stopAllActions();
  // A piece enters the wok only while it is listed as waiting. That keeps it from being added to
  // wokPieces_ twice, which would put the size out of doneCount_'s reach.
  if (isNearGlow(piece->getPositionWorld(), wok_.getTable().foodDropRadius) &&
      std::find(waitingPieces_.begin(), waitingPieces_.end(), piece) != waitingPieces_.end()) {
    piece->setEnabled(false, true);
    putFoodInPhysicsWorld(piece);
    std::erase(waitingPieces_, piece);
    wokPieces_.push_back(piece);
    if (!waitingPieces_.empty()) {
      playPieceHint(kPieceHintDelay, kPieceHintDelay);
      return;
    }
    // Reached with the last piece; the spatula is called for even when there is no plate to slide
    // out.
    if (plate_) {
      GameUtils::moveOutSlaverLayer(plate_, engine::Vec2(plate_->getPositionX(), kPlateGoneY), 0.f, kSlideSeconds,
                                    nullptr);
    }
    wok_.moveInTruner();
    return;
  }
  piece->runAction(engine::ScaleTo::create(kQuick, piece->getSavedScaleX(), piece->getSavedScaleY()));
  // No touch until it is home: caught in flight, its move to the finger would add to this one.
  piece->setEnabled(false, true);
  // The saved depth comes back after the move, so the returning piece stays above the others on
  // its way.
  piece->runAction(engine::Sequence::create(engine::MoveTo::create(kQuick, piece->getSavedPosition()),
                                            engine::CallFunc::create([this, piece] {
                                              piece->setEnabled(true, true);
                                              piece->restoreSavedZOrder();
                                              playPieceHint(kPieceHintDelay, kPieceHintDelay);
                                            }),
                                            nullptr));
}

void P004_01::putFoodInPhysicsWorld(VoSprite* piece) {
  // The release point is given up for the glow's centre, so pieces enter the world from one spot
  // however they were dropped.
  if (VoSprite* glow = wok_.getGlow()) piece->setPositionWorld(worldPositionOf(glow));
  piece->setScale(1.f);
  if (WokWorld* world = wok_.getWokWorld()) {
    // The collision shape is chosen by the piece's picture name, so a renamed picture needs a
    // matching entry in the cooking rules.
    const WokCookingRules::Shape shape = WokCookingRules::pieceShape(piece->getSpriteFileName());
    world->dropPiece(piece, shape.file, shape.name);
  }
  Common::sound.play("P004:002");
  GameUtils::playParticleToNode(sceneJson, kSmoke, piece->getPositionWorld(), true, kSmokeZOrder);
}

// ----- spatula -----

bool P004_01::strokeMoved(engine::Touch* touch) {
  const engine::Vec2 at = touch->getLocation();
  const float travel = at.distance(touch->getPreviousLocation());
  // Tested at the finger, while isNodeCollisionFood tests at the blade point.
  const bool inside = isNearGlow(at, wok_.getTable().strokeRadius);
  // The collected length is not cleared here when the blade meets no piece that can turn, so a
  // full stroke is not spent on nothing.
  if (!WokCookingRules::collectStroke(strokeLength_, travel, inside) || !isNodeCollisionFood()) return false;
  // Zero means that nothing has turned yet; later turns leave the start time alone.
  if (firstTurnTime_ == 0) firstTurnTime_ = VoUtils::millisecond();
  strokeLength_ = 0.f;
  if (doneCount_ != static_cast<int>(wokPieces_.size())) return false;
  lastTurnTime_ = VoUtils::millisecond();
  return true;
}

// Moves a piece on by at most one state per call, and can do so for several pieces at once. The
// two flags keep smoke and sizzle to one each per call, however many pieces turn.
bool P004_01::isNodeCollisionFood() {
  VoBase* bladePoint = wok_.getBladePoint();
  if (!bladePoint) return false;
  VoSprite* spatula = wok_.getSpatula();
  const engine::Vec2 blade = bladePoint->getPositionWorld();
  bool turned = false;
  bool smoked = false;
  bool sizzled = false;
  for (VoSprite* piece : wokPieces_) {
    const int state = static_cast<int>(piece->getUserTag());
    // Turns start from states up to 3; a higher one is past turning and is not counted again.
    if (state > 3) continue;
    if (!WokCookingRules::rectMeetsCircle(piece->getContentRectInWorld(), blade, WokCookingRules::kBladeReach)) continue;
    const WokCookingRules::Turn turn = WokCookingRules::turnFrom(state);
    // The overlay is fetched before anything changes, because a look still running on it makes the
    // piece sit this stroke out with its state unchanged. Both looks last 0.3 seconds.
    auto* overlay = findChildAs<VoSprite>(piece, turn.secondOverlay ? "state2" : "state1");
    // A piece without its overlay (named once at set-up) still turns, only without its look, so
    // the frying can end.
    if (overlay && overlay->getActionByTag(kOverlayTag)) continue;
    if (overlay) showTurn(overlay, turn.level, turn.swapsPicture);
    // Smoke goes with even new states: a turn from 1 to 2 smokes, one from 2 to 3 does not.
    if (turn.newState % 2 == 0 && !smoked) {
      smoked = true;
      Common::sound.play("P008:sfx_05");
      GameUtils::playParticleToNode(sceneJson, kSmoke, blade, true, spatula ? spatula->getLocalZOrder() + 1 : 1);
    }
    if (turn.level == 2 && !sizzled) {
      sizzled = true;
      Common::sound.play("P004:001");
    }
    piece->setUserTag(static_cast<float>(turn.newState));
    if (turn.newState == WokCookingRules::kDoneState) ++doneCount_;
    engine::log("done:%d, %s, times:%d", doneCount_, piece->getName().c_str(), turn.newState);
    turned = true;
  }
  return turned;
}

void P004_01::showTurn(VoSprite* overlay, int level, bool swapsPicture) {
  engine::Action* look = nullptr;
  if (swapsPicture) {
    // The picture is swapped at the height of the swell. The callback runs as an action of the
    // overlay itself, so its captured pointer is valid then.
    look = engine::Sequence::create(engine::ScaleTo::create(kOverlaySwellSeconds, kOverlaySwell),
                                    engine::CallFunc::create([overlay] {
                                      overlay->loadSpriteTexture(WokCookingRules::browner(overlay->getSpriteFileName()),
                                                                 false, true);
                                    }),
                                    engine::ScaleTo::create(kOverlaySwellSeconds, 1.f), nullptr);
  } else {
    look = engine::FadeTo::create(kOverlayFadeSeconds, WokCookingRules::overlayOpacity(level));
  }
  // isNodeCollisionFood finds the running look by this tag; without it a second turn could start
  // on top of the first.
  look->setTag(kOverlayTag);
  overlay->runAction(look);
}

// ----- the end -----

void P004_01::setGameScore() {
  // Both times come from strokeMoved in milliseconds: a first turn at 10000 and a last at 34500
  // are graded as 24500.
  const SCORE_TYPE grade = WokCookingRules::gradeForMilliseconds(lastTurnTime_ - firstTurnTime_);
  showScore(grade, worldPositionOf(wok_.getWokOil()), nullptr);
  GameSaveData::getInstance()->addScore(pointsForGrade(grade));
}

void P004_01::compelteGame() {
  // A second call must not add the score or schedule the hand-over again.
  if (handingOver_) return;
  handingOver_ = true;
  // From here the step hands over: going back now would leave a half-graded step behind.
  if (backButton) backButton->setEnabled(false, true);
  wok_.switchFire();
  setGameScore();
  if (sceneJson) sceneJson->setEnabled(false, true);
  if (VoSprite* spatula = wok_.getSpatula()) spatula->runAction(engine::FadeOut::create(kSpatulaFadeSeconds));
  if (VoSkeletonAnimation* oil = wok_.getWokOil()) playStepParticle(oil, engine::Vec2::ZERO);
  handOver();
}

void P004_01::handOver() { handOverAfter(kHandOverDelay); }
