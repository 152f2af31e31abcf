/*
 * Runs an onion-cutting step as a chain of callbacks driven by taps on the knife. Set-up records
 * where the cuts and slices go and parks the onion above the view; the entrance slides it in,
 * wraps it in a clipping node and brings the knife to the first cut. A tap plays a press animation
 * whose last action performs the cut, and cutCount_ ties the parts together by selecting the cut
 * place, the stencil position and the slice spot. After the last cut the time since the first tap
 * is graded and the step hands over.
 */
#include "scenes/dishes/P009_01.h"

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Log.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "gameplay/QeClippingNode.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "scenes/dishes/SoupRules.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/ZOrder.h"
#include "tables/SoundTemplate.h"

namespace {

const PBase::Registration<P009_01> s_loader(GAME_P009_01);

constexpr const char* kTapSound = "P007:001";
constexpr float kHandOverDelay = 3.f;
// The onion waits this far above the playable area until it slides in.
constexpr float kParkedAbove = 400.f;
constexpr float kOnionInDelay = 0.2f;
constexpr float kOnionInSeconds = 0.5f;
// Slices lie in columns and rows from the template's place.
// The press: down, the flash, up, then the cut.
constexpr float kPressScale = 0.9f;
constexpr float kPressDownSeconds = 0.032f;
constexpr float kPressUpSeconds = 0.066f;
constexpr float kLightAbove = 90.f;
constexpr float kKnifeMoveSeconds = 0.2f;
constexpr int kLinearMove = 2;
// The onion's end rises and fades when the first tap cuts it off.
constexpr float kEndRise = 40.f;
constexpr float kEndRiseSeconds = 0.2f;
constexpr float kEndFadeSeconds = 0.2f;
constexpr float kOnionFadeSeconds = 0.2f;
// The finger hint waits beside the knife's handle.
const engine::Vec2 kHintOffset(40.f, -20.f);
constexpr float kHintDelay = 3.f;

}  // namespace

// ----- set-up -----

void P009_01::setUpStep() { initScenceDate(); }

void P009_01::initScenceDate() {
  choppingBoard_ = findNode("chopping_board");
  if (choppingBoard_) choppingBoard_->setVisible(false);
  onion_ = findLayer("layer_onion");
  sliceTemplate_ = findLayer("layer_onion_s");
  if (sliceTemplate_) sliceTemplate_->setVisible(false);

  // The cut places are kept as world positions and must be read here, before the onion is parked
  // above the view, or they would all be recorded too high. World positions also stay usable when
  // the clipper later gives the onion a new parent.
  for (int i = 0; i < kCuts; ++i) {
    if (engine::Node* place = onion_ ? findChild(onion_, NumberedText::of("cut%02d", i + 1).c_str()) : nullptr) {
      place->setVisible(false);
      cutPoints_[static_cast<size_t>(i)] = worldPositionOf(place);
    }
    if (sliceTemplate_) sliceSpots_[static_cast<size_t>(i)] = SoupRules::sliceSpot(sliceTemplate_->getPosition(), i);
  }
  if (onion_) onion_->setPositionY(visibleRect.getMaxY() + kParkedAbove);

  knife_ = findSprite("knife");
  if (knife_) {
    knife_->setEnabled(false, true);
    knife_->noClickMoveEffect();
    TouchBinder::bind(knife_, this, &P009_01::onKnifeTouchAble, &P009_01::onKnifeWillMoveTo,
                      &P009_01::onKnifeTouchEnded);
    if (onion_) knife_->setLocalZOrder(onion_->getLocalZOrder() + ZOrder::P009_01::kKnifeAboveOnion);
    knife_->setVisible(false);
    knife_->loadSpriteTexture(GameSaveData::getInstance()->getEquipedKnifeFlat(), false, true);
  }
  light_ = findNode("light");
  if (onion_) onionEnd_ = findChild(onion_, "onion01");
  finger_ = findSkeleton("finger");
  if (finger_) finger_->setVisible(false);
}

// ----- entrance -----

void P009_01::onEnterTransitionDidFinish() {
  CookingStep::onEnterTransitionDidFinish();
  if (choppingBoard_) pushPopNodeToList(choppingBoard_, 1);
  if (knife_) pushPopNodeToList(knife_, 2);
  // The order matters: the clipper copies the onion's position, so it is made after the onion has
  // arrived, and the knife comes last, so that no tap can come before the onion is wrapped.
  showPopNode([this] {
    moveInOnion(kOnionInDelay, [this] {
      createOnionClipper();
      moveKnifeToPosByCutcount(0.f, cutCount_);
    });
  });
}

void P009_01::moveInOnion(float delay, const std::function<void()>& arrived) {
  if (!onion_) {
    // Without the onion the knife still comes, so that the step can be left by its taps.
    if (arrived) arrived();
    return;
  }
  GameUtils::moveInSlaverLayer(onion_, onion_->getSavedPosition(), delay, kOnionInSeconds,
                               engine::CallFunc::create([arrived] {
                                 if (arrived) arrived();
                               }));
}

// Puts a clipping node in the onion's place, with its position and z-order, and moves the onion
// inside. The onion then goes to zero, since the clipper already carries the offset and keeping
// both would shift it twice. A second call does nothing once clipper_ is set. If no clipper can be
// made, stencil_ stays null and later cuts lay slices without trimming the onion.
void P009_01::createOnionClipper() {
  if (!onion_ || !onion_->getParent() || clipper_) return;
  QeClippingNode* clipper = QeClippingNode::create(kStencilImage, false);
  if (!clipper) {
    engine::log("P009_01: no clipping node of \"%s\"; the onion is shown whole", kStencilImage);
    return;
  }
  clipper_ = clipper;
  stencil_ = clipper->getStencilSprite();
  clipper->setPosition(onion_->getPosition());
  onion_->getParent()->addChild(clipper, onion_->getLocalZOrder());
  engine::Node* content = clipper->getContentLayer();
  GameUtils::layerChange(onion_, content ? content : clipper, 0.f);
  onion_->setPosition(engine::Vec2::ZERO);
}

// ----- the knife -----

engine::Vec2 P009_01::inKnifeParent(const engine::Vec2& worldPoint) const {
  engine::Node* parent = knife_ ? knife_->getParent() : nullptr;
  return parent ? parent->convertToNodeSpace(worldPoint) : worldPoint;
}

void P009_01::hintAtKnife() { playHintFingerTipAni(knife_->getPositionWorld() + kHintOffset, kHintDelay); }

// Count 0 slides the knife in with its standing picture and accepts taps on arrival; later counts
// jump to their place at once. A count outside 0 to 5 returns before the knife is enabled, which
// keeps it locked after the sixth cut.
void P009_01::moveKnifeToPosByCutcount(float, int count) {
  if (!knife_ || count < 0 || count >= kCuts) return;
  knife_->setEnabled(false, true);
  const engine::Vec2 place = inKnifeParent(cutPoints_[static_cast<size_t>(count)]);
  if (count == 0) {
    knife_->loadSpriteTexture(GameSaveData::getInstance()->getEquipedKnifeStand(), false, true);
    Interaction::move(knife_, kLinearMove, place, 0.f, kKnifeMoveSeconds, engine::Vec2::ZERO, 1.f, nullptr,
                      engine::CallFunc::create([this] {
                        hintAtKnife();
                        knife_->setEnabled(true, true);
                      }));
    return;
  }
  knife_->setPosition(place);
  knife_->setEnabled(true, true);
  hintAtKnife();
}

void P009_01::moveKnifeToStartPos(float) {
  if (!knife_) return;
  knife_->loadSpriteTexture(GameSaveData::getInstance()->getEquipedKnifeFlat(), false, true);
  Interaction::move(knife_, kLinearMove, knife_->getSavedPosition(), 0.f, kKnifeMoveSeconds, engine::Vec2::ZERO, 1.f,
                    nullptr, nullptr);
}

// The clock starts at the first tap, so time spent waiting before it is not graded. The knife is
// disabled until the cut at the end of the press moves it on; otherwise a quick second tap would
// start another press and count twice.
bool P009_01::onKnifeTouchAble(engine::Node*, VoTouchEvent*) {
  if (firstTapPending_) {
    firstTapPending_ = false;
    startTime_ = VoUtils::millisecond();
  }
  if (hasSoundKey(kTapSound)) Common::sound.play(kTapSound);
  stopHintFingerTipAni();
  knife_->setEnabled(false, true);
  knife_->runAction(engine::Sequence::create(
      engine::ScaleTo::create(kPressDownSeconds, kPressScale), engine::CallFunc::create([this] {
        if (!light_) return;
        engine::Node* parent = light_->getParent();
        const engine::Vec2 above = knife_->getPositionWorld() + engine::Vec2(0.f, kLightAbove);
        light_->setPosition(parent ? parent->convertToNodeSpace(above) : above);
        light_->setVisible(true);
      }),
      engine::ScaleTo::create(kPressUpSeconds, 1.f), engine::CallFunc::create([this] { cut(); }), nullptr));
  // A tap never drags the knife: the touch goes no further.
  return false;
}

bool P009_01::onKnifeWillMoveTo(engine::Node*, VoTouchEvent*) { return false; }

void P009_01::onKnifeTouchEnded(engine::Node*, VoTouchEvent*) {}

void P009_01::cut() {
  if (light_) light_->setVisible(false);
  // The old count serves this cut and the raised one the knife's next place. On the first tap
  // count is 0: the onion's end goes, no slice is laid and the knife moves to place 1. On the
  // sixth count is 5: the stencil moves, a slice lands in spot 4 and the raised count 6 ends the
  // step. Six taps thus give five slices.
  const int count = cutCount_;
  moveStencilByCutcount(count);
  addSOnionToBoard(count);
  ++cutCount_;
  moveKnifeToPosByCutcount(0.f, cutCount_);
  if (cutCount_ < kCuts) return;
  knife_->setEnabled(false, true);
  moveKnifeToStartPos(0.f);
  if (onion_) onion_->runActionFadeOut(kOnionFadeSeconds);
  completeGame();
}

void P009_01::moveStencilByCutcount(int count) {
  if (count == 0) {
    if (onionEnd_) {
      onionEnd_->runAction(
          engine::Sequence::create(engine::MoveBy::create(kEndRiseSeconds, engine::Vec2(0.f, kEndRise)),
                                   engine::FadeOut::create(kEndFadeSeconds), nullptr));
    }
    return;
  }
  if (!stencil_ || !clipper_ || count >= kCuts) return;
  // Shifting by half the width puts the stencil's right edge on the cut when its anchor is the
  // centre. A cut at x = 100 and a stencil 300 wide give position -50, so it reaches from -200 to
  // 100.
  const float x = clipper_->convertToNodeSpace(cutPoints_[static_cast<size_t>(count)]).x;
  stencil_->setPositionX(x - stencil_->getContentSize().width / 2.f);
}

void P009_01::addSOnionToBoard(int count) {
  // Cut 0 takes off the end and lays no slice, so the spots lag one behind the cuts: cut 1 fills
  // spot 0.
  if (count <= 0 || count >= kCuts || !sliceTemplate_ || !sliceTemplate_->getParent()) return;
  VoBase* slice = sliceTemplate_->cloneToNode(sliceTemplate_->getParent(), VoBase::kKeepZOrder, false, true);
  if (!slice) {
    engine::log("P009_01: a slice of \"layer_onion_s\" could not be made; the board shows one fewer");
    return;
  }
  engine::Node* node = slice->nodeInstance();
  node->setPosition(sliceSpots_[static_cast<size_t>(count - 1)]);
  node->setRotation(static_cast<float>(VoUtils::randomInt(360)));
  node->setVisible(true);
}

// ----- the finger -----

void P009_01::playHintFingerTipAni(const engine::Vec2& worldPoint, float delay) {
  if (!finger_) return;
  stopHintFingerTipAni();
  engine::Node* parent = finger_->getParent();
  finger_->setPosition(parent ? parent->convertToNodeSpace(worldPoint) : worldPoint);
  if (knife_) finger_->setLocalZOrder(knife_->getLocalZOrder() + 1);
  playTapHint(finger_, delay);
}

void P009_01::stopHintFingerTipAni() { stopTapHint(finger_); }

// ----- the end -----

int P009_01::getScore() {
  // The clock counts milliseconds: a start at 1000 and an end at 5500 give 4.5 seconds. Besides
  // returning the points this shows the grade, so each call shows it again.
  const float seconds = static_cast<float>(VoUtils::millisecond() - startTime_) / 1000.f;
  const SCORE_TYPE grade = SoupRules::sliceGradeOf(seconds);
  showScore(grade, worldPositionOf(sceneJson), nullptr);
  return pointsForGrade(grade);
}

void P009_01::completeGame() {
  GameSaveData::getInstance()->addScore(getScore());
  sceneJson->setEnabled(false, true);
  playStepParticle(sceneJson, engine::Vec2::ZERO);
  handOverAfter(kHandOverDelay);
}
