/*
 * Runs the frying at a wok from its pop-in to the score, as a chain of phases. The end of the
 * intro enables the burner, lighting it brings the bottle, and the bottle over the glow starts the
 * pour, which reports through the poured hook. The owner adds the pieces and calls moveInTruner;
 * spatula moves then drive the physics blade and feed strokes_, whose count browns the pieces.
 * Once the strokes are finished, the end of the touch runs the fried hook. setUp must come first,
 * and update has to be called regularly to advance the physics.
 */
#include "scenes/dishes/WokFrying.h"

#include <utility>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "gameplay/TipArrowSprite.h"
#include "platform/VoUtils.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/OilBottle.h"
#include "scenes/dishes/WokToolMotion.h"
#include "scenes/dishes/WokWorld.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/ZOrder.h"

namespace {

// Tools wait this far outside the screen until they come.
constexpr float kParkedOutside = 400.f;
constexpr float kGlowFadeSeconds = 0.5f;
constexpr float kSpatulaHomeSeconds = 0.1f;
constexpr float kPieceGrowSeconds = 0.5f;
constexpr float kOverlayFadeSeconds = 0.3f;
constexpr float kHalfFadeSeconds = 0.2f;
// Hints.
constexpr int kShakeTip = 4;
constexpr float kTipSeconds = 1.f;
constexpr float kButtonArrowDelay = 0.5f;
constexpr int kWokArrowZOrder = ZOrder::kOverContent;
constexpr int kPopInShow = 3;
constexpr int kEasedMove = 1;

constexpr const char* kBladeShapeFile = "game/box2d/p008_truner.plist";
constexpr const char* kBladeShape = "truner_collision00";
constexpr const char* kStrokeSmoke = "particles/smoke04.plist";

}  // namespace

// The snail garnish is the table's default values; the other dishes start from the same defaults
// and change only what differs.
WokFryingTable WokFryingTable::snailGarnish() { return WokFryingTable(); }

WokFryingTable WokFryingTable::soupOnion() {
  WokFryingTable table;
  table.introNode = "wok_layer";
  table.toolDepthNode = "wok_layer";
  table.pieceContainer = "Onion_layer";
  // A radius above zero makes setUp build the physics ground as a ring around the glow instead of
  // from the wok's shape file. The oil, food and stroke circles use the same 190, so they match
  // that ring.
  table.groundRingRadius = 190.f;
  table.oilDropRadius = 190.f;
  table.foodDropRadius = 190.f;
  table.strokeRadius = 190.f;
  table.smokeSound = "P008:sfx_05";
  table.bottleTakeSound = "Common:grab_glass";
  table.hideSpatulaAtSetUp = false;
  table.parkSpatulaBelowPlayable = true;
  // Its slide's own sound is the only one as it comes.
  table.spatulaArrivalSound.clear();
  table.spatulaArrivalTipDelay = 1.f;
  return table;
}

WokFryingTable WokFryingTable::chickenFrying() {
  WokFryingTable table;
  table.oilDropRadius = 200.f;
  table.foodDropRadius = 180.f;
  table.strokeRadius = 200.f;
  table.bottleTakeSound = "Common:grab_glass";
  // A non-empty on-picture is also what makes WokBurner use a single switch instead of two
  // buttons.
  table.switchOnPicture = "game/p008_snail/switch_open.png";
  table.switchOffPicture = "game/p008_snail/switch_close.png";
  table.toolMotion = ToolMotion::Snap;
  table.bottleArrivalSound = "Common:itemIn";
  table.parkBottleAbovePlayable = true;
  table.raiseSpatula = false;
  table.spatulaArrivalTipDelay = 1.f;
  table.spatulaReturnTipDelay = 1.f;
  return table;
}

// ----- set-up -----

WokFrying::WokFrying() = default;
WokFrying::~WokFrying() = default;

bool WokFrying::setUp(CookingStep* step, WokFryingTable table, Hooks hooks) {
  step_ = step;
  table_ = std::move(table);
  hooks_ = std::move(hooks);
  // The argument has been moved from by now, so the limits are read from the member.
  strokes_.setUp(table_.strokeLength, table_.strokesToFinish);
  if (!step_ || !step_->sceneJson) return false;
  container_ = step_->findNode(table_.pieceContainer.c_str());

  wok_ = step_->findSprite("wok");
  wokOil_ = step_->findSkeleton("wokoilanimation");
  // The wok and its oil are already looked up, so their names reuse those pointers; these lines
  // must stay below the two lookups.
  introNode_ = table_.introNode == "wok" ? wok_ : step_->findNode(table_.introNode.c_str());
  toolDepthNode_ = table_.toolDepthNode == "wokoilanimation" ? wokOil_ : step_->findNode(table_.toolDepthNode.c_str());
  if (introNode_) introNode_->setVisible(false);
  if (wokOil_) wokOil_->setVisible(false);

  // The callbacks given to the burner and the bottle capture this object, so it must stay at its
  // address while they can run.
  burner_.setUp(step_, table_, [this] { lightUp(); });
  glow_ = step_->findSprite("glow");
  if (glow_) glow_->setOpacity(0);

  // The glow has to be found before this point, because its position is the centre of the ring.
  if (table_.groundRingRadius > 0.f) {
    if (glow_) world_ = WokWorld::createRing(CookingStep::worldPositionOf(glow_), table_.groundRingRadius);
  } else if (wok_) {
    world_ = WokWorld::createOnShape(wok_, table_.groundShapeFile, table_.groundShape);
  }
  if (!world_) engine::log("WokFrying: no physics wok; the pieces will not slide about");

  WokBottle::Hooks bottleHooks;
  bottleHooks.grabbed = [this] { burner_.stopButtonArrowTip(); };
  bottleHooks.overWok = [this] { putOilInWok(); };
  // The bottle keeps a pointer to the table it is given, so it gets the member, which lives as
  // long as this object.
  bottle_.setUp(step_, table_, glow_, toolDepthNode_, std::move(bottleHooks));
  setUpSpatula();
  // Only a missing piece container counts as failure here; a missing glow, spatula or physics
  // world leaves the rest set up.
  return container_ != nullptr;
}

void WokFrying::setUpSpatula() {
  spatula_ = step_->findSprite("truner");
  if (!spatula_) return;
  if (table_.hideSpatulaAtSetUp) spatula_->setVisible(false);
  // The bottle stands one above the same depth node, so three above puts the spatula over it.
  if (table_.raiseSpatula && toolDepthNode_) spatula_->setLocalZOrder(toolDepthNode_->getLocalZOrder() + 3);
  const float bottom = table_.parkSpatulaBelowPlayable ? step_->visibleRect.getMinY() : 0.f;
  spatula_->setPositionY(bottom - kParkedOutside);
  spatula_->noClickMoveEffect();
  TouchBinder::bind(spatula_, this, &WokFrying::onTrunerTouchAble, &WokFrying::onTrunerWillMoveTo,
                    &WokFrying::onTrunerTouchEnded);
  spatula_->loadSpriteTexture(GameSaveData::getInstance()->getEquipedTurner(), false, true);
  // The blade point is the spatula's "pos" child. Without it no built-in stroke is counted and no
  // piece is ever hit.
  bladePoint_ = VoBase::convertToVoBase(step_->findChild(spatula_, "pos"));
}

void WokFrying::makeArrows() {
  // Needs setUp first: the arrows are placed beside the burner's button and the oil found there.
  burner_.makeArrow();
  bottle_.makeArrow(wokOil_, kWokArrowZOrder);
}

// ----- intro -----

void WokFrying::playIntroAnimation() {
  if (!introNode_) return;
  Common::sound.play("Common:popIn");
  // The burner opens only when the pop-in has ended, so it cannot be lit while the wok is still
  // appearing.
  Interaction::showWithEndFunc(introNode_, kPopInShow, engine::CallFunc::create([this] {
                                 phase_ = Phase::Burner;
                                 burner_.enable(kButtonArrowDelay);
                               }));
}

void WokFrying::update(float dt) {
  if (world_) world_->update(dt);
}

engine::Vec2 WokFrying::oilWorldPosition() const { return CookingStep::worldPositionOf(wokOil_); }

int WokFrying::toolDepth() const { return toolDepthNode_ ? toolDepthNode_->getLocalZOrder() : 0; }

// ----- burner -----

void WokFrying::lightUp() {
  if (glow_) glow_->runAction(engine::FadeIn::create(kGlowFadeSeconds));
  // The phase is set before the bottle moves, because putOilInWok accepts a pour only in the
  // Bottle phase.
  phase_ = Phase::Bottle;
  bottle_.moveInOilBottle();
}

// ----- oil -----

void WokFrying::putOilInWok() {
  if (!bottle_.getBottleLayer() || phase_ != Phase::Bottle) return;
  // Leaving the Bottle phase at once means a repeated call returns above, so the oil is poured a
  // single time.
  phase_ = Phase::Pouring;
  OilBottle::Pour pour;
  pour.layer = bottle_.getBottleLayer();
  pour.bottle = bottle_.getBottle();
  pour.oil = wokOil_;
  pour.pourPoint = bottle_.getPourPoint();
  pour.glow = glow_;
  // The smoke goes one above the spatula so that the tool does not cover it.
  pour.smokeZOrder = spatula_ ? spatula_->getLocalZOrder() + 1 : ZOrder::OilBottle::kSmoke;
  OilBottle::pour(*step_, pour, [this](float oilStart) {
    if (hooks_.poured) hooks_.poured(oilStart);
  });
}

// ----- pieces -----

bool WokFrying::addPiece(VoSprite* piece, const std::string& overlayFile, const std::string& shapeFile,
                         const std::string& shapeName) {
  if (!piece) return false;
  piece->setMoveAble(true);
  // The tag is how the loops over the container recognise pieces. The piece is not added to a
  // parent here, so it must be put in the container for them to find it.
  piece->setTag(kPieceTag);
  // The piece starts at nothing and grows to full size in place.
  piece->setScale(0.f);
  if (wokOil_) piece->setLocalZOrder(wokOil_->getLocalZOrder() + 2);
  piece->runAction(engine::ScaleTo::create(kPieceGrowSeconds, 1.f));
  if (!overlayFile.empty()) {
    if (VoSprite* overlay = VoSprite::create(overlayFile.c_str(), true)) {
      overlay->setOpacity(0);
      overlay->setRotation(piece->getSavedRotation());
      const engine::Size content = piece->getContentSize();
      // A child's position counts from the piece's lower left corner, so half the content size
      // centres the overlay: (40, 30) for a piece of 80 by 60.
      overlay->setPosition(content.width / 2.f, content.height / 2.f);
      // The browning methods reach the overlay through this reference; a piece without one is
      // passed over by them.
      piece->setUserRef(overlay);
      piece->addChild(overlay);
    }
  }
  // The result tells whether the piece got into the physics world. On false it is still tagged,
  // scaled and given its overlay.
  return world_ && world_->dropPiece(piece, shapeFile, shapeName);
}

void WokFrying::playSmokeAtGlow() {
  if (glow_) playParticleAt(kStrokeSmoke, CookingStep::worldPositionOf(glow_));
}

void WokFrying::playParticleAt(const char* file, const engine::Vec2& worldPoint) {
  if (!step_->sceneJson || !step_->sceneJson->getParent()) return;
  // Particles are drawn one above the spatula, or at 1 when there is none.
  const int zOrder = spatula_ ? spatula_->getLocalZOrder() + 1 : 1;
  GameUtils::playParticleToNode(step_->sceneJson->getParent(), file, worldPoint, true, zOrder);
}

// ----- spatula -----

void WokFrying::shakeSpatula(float delay) {
  Interaction::tip(spatula_, kShakeTip, delay, 0, true, table_.spatulaTipPause, kTipSeconds, nullptr, nullptr);
}

void WokFrying::moveInTruner() {
  if (!spatula_) return;
  phase_ = Phase::Frying;
  spatula_->setEnabled(false, true);
  // The table may have hidden the spatula at set-up, so it is shown here in either case.
  spatula_->setVisible(true);
  // Touch opens only on arrival, so a finger cannot take the spatula while it is still being
  // brought in.
  WokToolMotion::bringIn(snaps(), spatula_, spatula_->getSavedPosition(), table_.spatulaArrivalSound, [this] {
    spatula_->setEnabled(true, true);
    shakeSpatula(table_.spatulaArrivalTipDelay);
  });
}

bool WokFrying::onTrunerTouchAble(engine::Node*, VoTouchEvent* event) {
  if (!event || !event->touch) return false;
  // A snapping spatula's grab sound comes even for a second finger on the held spatula.
  if (snaps()) WokToolMotion::playGrabSound(true, "Common:grab_item");
  // With the blade already held, a further touch is accepted but neither grabs the spatula again
  // nor sets up a second hold.
  if (world_ && world_->isBladeHeld()) return true;
  Interaction::stopTip(spatula_);
  spatula_->setEnabled(false, true);
  if (!snaps()) WokToolMotion::playGrabSound(false, "Common:grab_item");
  WokToolMotion::grab(snaps(), spatula_, event->touch);
  if (world_) {
    // The angle is passed in radians with its sign turned: a spatula rotated by 30 degrees gives
    // about -0.52.
    world_->holdBlade(bladePoint_, VoUtils::degreeToRadian(-spatula_->getRotation()), kBladeShapeFile, kBladeShape);
  }
  return true;
}

bool WokFrying::onTrunerWillMoveTo(engine::Node*, VoTouchEvent* event) {
  if (!event || !event->touch) return false;
  // The joint pulls toward where the blade point stood before this move: the blade trails by one.
  if (world_) world_->followBlade();
  // With a stroke hook the dish judges the moves itself and the built-in counting is skipped. The
  // finished test comes first, so the hook is not asked again after it has said the frying is
  // over.
  if (hooks_.stroke) {
    const bool over = !strokes_.isFinished() && hooks_.stroke(event->touch);
    // The spatula is placed before the touch is ended, so it is at the finger when the end handler
    // runs.
    WokToolMotion::putAtFinger(spatula_, event->touch);
    if (over) endFrying(event->touch);
    return false;
  }
  // Counted before the spatula follows, so the blade point is tested where it stood before this
  // move.
  if (!strokes_.isFinished()) countStroke(event->touch);
  WokToolMotion::follow(spatula_, event->touch);
  return false;
}

void WokFrying::endFrying(engine::Touch* touch) {
  // The strokes must be marked finished before the touch is ended, because the end handler checks
  // that mark to choose between the fried hook and the way home.
  strokes_.finish();
  phase_ = Phase::Finished;
  spatula_->endThisTouch(touch);
}

void WokFrying::countStroke(engine::Touch* touch) {
  if (!bladePoint_) return;
  // The blade point decides whether the move is inside the circle, while the length comes from the
  // finger: a move from (100, 100) to (130, 140) offers 50.
  const bool inside = GameUtils::isPointInsideCircle(bladePoint_->getPositionWorld(), glow_, table_.strokeRadius);
  const float travel = touch->getLocation().distance(touch->getPreviousLocation());
  if (!strokes_.collect(travel, inside, [this] { return isNodeCollisionFood(); })) return;
  // Smoke and browning come before the check for the end, so the last stroke shows its effect too.
  playTrunerSmoke(strokes_.getCount());
  setFoodToGoodByTimes(strokes_.getCount());
  if (strokes_.isEnough()) endFrying(touch);
}

void WokFrying::onTrunerTouchEnded(engine::Node*, VoTouchEvent*) {
  spatula_->stopAllActions();
  // The blade is let go on both paths, so the physics hold does not outlast the touch.
  if (world_) world_->releaseBlade();
  // After the last stroke the spatula is neither sent home nor enabled again here; what follows is
  // up to the fried hook.
  if (strokes_.isFinished()) {
    if (hooks_.fried) hooks_.fried();
    return;
  }
  // The strokes and the travel collected so far carry over to the next hold.
  Interaction::move(spatula_, kEasedMove, spatula_->getSavedPosition(), 0.f, kSpatulaHomeSeconds, engine::Vec2::ZERO,
                    1.f, nullptr, engine::CallFunc::create([this] {
                      shakeSpatula(table_.spatulaReturnTipDelay);
                      // Touch comes back only after the way home, so the spatula cannot be caught
                      // in between.
                      spatula_->setEnabled(true, true);
                    }));
}

bool WokFrying::isNodeCollisionFood() {
  if (!container_ || !bladePoint_) return false;
  const engine::Size whole(1.f, 1.f);
  for (engine::Node* piece : container_->getChildren()) {
    if (piece->getTag() != kPieceTag) continue;
    // One piece under the blade is enough, so the search stops at the first.
    if (GameUtils::isNodeIntersectOtherNode(bladePoint_->nodeInstance(), piece, whole, whole)) return true;
  }
  return false;
}

void WokFrying::setFoodToGoodByTimes(int count) {
  if (!container_) return;
  // The opacity follows from the count and the strokes needed, not from what an overlay shows now,
  // so every tagged piece with an overlay fades to the same look, whenever it was added.
  const int opacity = WokStrokes::cookedOpacity(count, table_.strokesToFinish);
  for (engine::Node* piece : container_->getChildren()) {
    if (piece->getTag() != kPieceTag) continue;
    VoBase* base = VoBase::convertToVoBase(piece);
    auto* overlay = base ? dynamic_cast<VoSprite*>(base->getUserRef()) : nullptr;
    if (overlay) overlay->runActionFadeTo(kOverlayFadeSeconds, opacity, 0.f, false, 0, false);
  }
}

void WokFrying::setFoodToHalf() {
  if (!container_) return;
  // Works like setFoodToGoodByTimes, but takes the current count itself and fades in 0.2 s instead
  // of 0.3 s.
  const int opacity = WokStrokes::halfCookedOpacity(strokes_.getCount());
  for (engine::Node* piece : container_->getChildren()) {
    if (piece->getTag() != kPieceTag) continue;
    VoBase* base = VoBase::convertToVoBase(piece);
    auto* overlay = base ? dynamic_cast<VoSprite*>(base->getUserRef()) : nullptr;
    if (overlay) overlay->runActionFadeTo(kHalfFadeSeconds, opacity, 0.f, false, 0, false);
  }
}

void WokFrying::setFoodToGood() {
  if (!container_) return;
  for (engine::Node* node : container_->getChildren()) {
    if (node->getTag() != kPieceTag) continue;
    auto* piece = dynamic_cast<VoSprite*>(node);
    // A piece whose picture name is empty has nothing to derive the new name from and is left
    // alone.
    if (!piece || !*piece->getSpriteFileName()) continue;
    // The piece's own picture changes here, not its overlay: a name ending in "onion_normal.png"
    // becomes "onion_good.png".
    const std::string good = VoUtils::replace(piece->getSpriteFileName(), "_normal", "_good");
    piece->loadSpriteTexture(good, false, true);
  }
}

void WokFrying::playTrunerSmoke(int count) {
  if (!WokStrokes::isSmokeStroke(count, table_.smokeEvery)) return;
  // The sound plays on a smoke stroke even without a blade point; only the particle needs a place.
  Common::sound.play(table_.smokeSound);
  if (bladePoint_) playParticleAt(kStrokeSmoke, bladePoint_->getPositionWorld());
}

void WokFrying::setGameScore() {
  // One grade feeds both the score shown at the oil and the points saved, so the two agree. Each
  // call adds points again, so it should run once per frying.
  const SCORE_TYPE grade = strokes_.grade();
  step_->showScore(grade, oilWorldPosition());
  GameSaveData::getInstance()->addScore(WokStrokes::pointsOf(grade));
}
