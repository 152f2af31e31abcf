/*
 * Moves through its phases by callbacks: the bowl's slide starts the tray's slide, and the tray's
 * arrival opens the eggs to touch. EggCracking then handles the eggs and reports back through
 * hooks, where each landing either brings the hint again or, once every egg is done, ends the
 * step. The garnish kinds come from the save data, so the earlier step must have stored them
 * before set-up fills the bowl.
 */
#include "scenes/dishes/P008_02.h"

#include <cmath>
#include <string>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionInstant.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/GameUtils.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "shell/GameSaveData.h"

namespace {

const PBase::Registration<P008_02> s_loader(GAME_P008_02);

constexpr float kHandOverDelay = 2.f;
// The bowl and the egg tray wait this far outside the playable area.
constexpr float kParkedOutside = 400.f;
constexpr float kSlideDelay = 0.5f;
constexpr float kSlideSeconds = 0.5f;
// A piece in the bowl is turned by up to this many degrees either way.
constexpr float kPieceTurn = 90.f;
constexpr int kTurnDraw = 360;
// The finger hint from its start to the drop area.
constexpr float kFirstHintDelay = 1.f;
constexpr float kHintDelay = 3.f;
constexpr float kHintPause = 3.f;
constexpr float kHintSpeed = 500.f;
constexpr SCORE_TYPE kGreat = ScoreKind::Great;
constexpr int kGreatPoints = 100;

}  // namespace

P008_02::P008_02() = default;

// ----- set-up -----

void P008_02::setUpStep() { initScenceDate(); }

// Only the x of the bowl and the tray is changed here; the slides later bring them to their saved
// positions. The bowl starts off the left edge and the tray off the right.
void P008_02::initScenceDate() {
  stage_ = findLayer("thing");
  if (stage_) {
    bowl_ = dynamic_cast<VoSprite*>(findChild(stage_, "bowl_side_back"));
    eggLayer_ = dynamic_cast<VoLayer*>(findChild(stage_, "eggLayer"));
  }
  if (bowl_) bowl_->setPositionX(visibleRect.getMinX() - kParkedOutside);
  if (eggLayer_) eggLayer_->setPositionX(visibleRect.getMaxX() + kParkedOutside);

  EggCracking::Hooks hooks;
  hooks.returned = [this](VoSkeletonAnimation*) { playEggHint(kHintDelay); };
  hooks.landed = [this](VoSkeletonAnimation*) {
    // The egg that has just landed is judged together with the others, so the last one ends the
    // step instead of bringing the hint back.
    if (isCompelteEgg()) {
      compelteGame();
    } else {
      playEggHint(kHintDelay);
    }
  };
  eggs_.setUp(this, EggCrackingTable::snailEggs(), std::move(hooks));

  fillBowl();

  if (stage_) fingerStart_ = findChild(stage_, "finger_start_pos");
  // Both points come from eggs_, so this follows its set-up. Hiding a node leaves its position
  // readable.
  if (engine::Node* crack = eggs_.getCrackPoint()) crack->setVisible(false);
  if (engine::Node* knock = eggs_.getKnockPoint()) knock->setVisible(false);
}

// Kinds 2 and 5, for example, give eight 2s and eight 5s in random order. The halves fill the list
// only while kBowlPieces is even; fillBowl reads exactly that many entries.
std::vector<int> P008_02::bowlGarnish(int firstKind, int secondKind) {
  std::vector<int> kinds(kBowlPieces / 2, firstKind);
  kinds.insert(kinds.end(), kBowlPieces / 2, secondKind);
  GameUtils::MakeRandomVector(kinds);
  return kinds;
}

// Kinds count from 0 and pictures from 1, so kind 3 loads garnish_small04_good.png. Piece k takes
// entry k, and a missing child leaves the other pieces' entries unchanged.
void P008_02::fillBowl() {
  GameSaveData* save = GameSaveData::getInstance();
  const std::vector<int> kinds = bowlGarnish(save->getP008FoodKind1(), save->getP008FoodKind2());
  if (!bowl_) return;
  for (int k = 0; k < kBowlPieces; ++k) {
    auto* piece = dynamic_cast<VoSprite*>(findChild(bowl_, NumberedText::of("garnish_%d", k).c_str()));
    if (!piece) continue;
    piece->loadSpriteTexture(
        NumberedText::of("game/p008_snail/food/garnish_small%02d_good.png", kinds[static_cast<size_t>(k)] + 1), false,
        true);
    // The draw is taken as radians, so the turns spread over both ways.
    piece->setRotation(kPieceTurn * std::sin(static_cast<float>(VoUtils::randomInt(kTurnDraw))));
  }
}

// ----- entrance -----

void P008_02::onEnterTransitionDidFinish() {
  CookingStep::onEnterTransitionDidFinish();
  moveInBowl();
}

// Without a bowl the tray starts at once, so the chain of slides isn't broken.
void P008_02::moveInBowl() {
  if (!bowl_) {
    moveInEggLayer();
    return;
  }
  GameUtils::moveInSlaverLayer(bowl_, bowl_->getSavedPosition(), kSlideDelay, kSlideSeconds,
                               engine::CallFunc::create([this] { moveInEggLayer(); }));
}

// The phase is Tray during the slide and becomes Eggs only on arrival, when touch is switched back
// on. The first hint comes after 1 second, later ones after 3.
void P008_02::moveInEggLayer() {
  phase_ = Phase::Tray;
  if (!eggLayer_) return;
  eggLayer_->setEnabled(false, true);
  GameUtils::moveInSlaverLayer(eggLayer_, eggLayer_->getSavedPosition(), kSlideDelay, kSlideSeconds,
                               engine::CallFunc::create([this] {
                                 phase_ = Phase::Eggs;
                                 eggLayer_->setEnabled(true, true);
                                 playEggHint(kFirstHintDelay);
                               }));
}

void P008_02::playEggHint(float delay) {
  engine::Node* dropArea = eggs_.getDropArea();
  if (!fingerStart_ || !dropArea || !sceneJson) return;
  // The finger lives in the layout's space.
  playFingerTip(sceneJson->convertToNodeSpace(worldPositionOf(fingerStart_)),
                sceneJson->convertToNodeSpace(worldPositionOf(dropArea)), delay, kHintPause, true, 0, kHintSpeed);
}

// ----- the end -----

void P008_02::compelteGame() {
  // Guards against a second score and hand-over. Nothing is measured in this step, so the grade
  // and its 100 points are fixed.
  if (isHandingOver()) return;
  phase_ = Phase::Done;
  if (sceneJson) sceneJson->setEnabled(false, true);
  playStepParticle(bowl_, engine::Vec2::ZERO);
  showScore(kGreat, worldPositionOf(bowl_));
  GameSaveData::getInstance()->addScore(kGreatPoints);
  handOverAfter(kHandOverDelay);
}
