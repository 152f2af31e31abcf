/*
 * Turns touches on the soup pots into a pour over the wok. A dragged pot follows a carrier sprite
 * on the layout, and each further move tests the pot's "touch" point against a circle around the
 * soup face; entering the circle schedules a pour, leaving it calls that off. The pour is one
 * action sequence on the soup face, paused and resumed as pots leave and return, and its end
 * reports back to the step. The flags potStarted_ and potDone_ go from false to true and stay
 * there, while potOverWok_ keeps one mark a pot, so two pots held at once do not stop each other's
 * pour. setUp has to come first, since the touch handlers rely on the step and nodes it stores.
 */
#include "scenes/dishes/SoupPots.h"

#include <utility>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "engine/skeleton/Animation.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "platform/NumberedText.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/SeasoningTool.h"
#include "scenes/dishes/SoupRules.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/ZOrder.h"

namespace {

constexpr float kSlideSeconds = 0.5f;
constexpr float kQuick = 0.1f;
constexpr int kEasedMove = 1;
// The hold scale multiplies a pot's saved scale (0.8 saved gives 0.88 held), while the parked
// scale is used as it stands.
constexpr float kPotHoldScale = 1.1f;
constexpr float kPotParkedScale = 0.9f;
constexpr int kHeldPotZOrder = ZOrder::kOverPopups;
constexpr float kPotBackSeconds = 0.2f;
constexpr float kUseBackTimeScale = 5.f;
constexpr float kPotFadeSeconds = 0.2f;
// The fade and the settling run one after the other, so a pour takes 2 seconds over the wok;
// paused time does not count.
constexpr float kFaceFadeInSeconds = 0.6666667f;
constexpr float kFaceSettleSeconds = 1.3333334f;
constexpr float kFaceSettleScale = 0.95f;
const engine::Vec2 kFaceSettlePlace(1.1f, 49.f);
constexpr const char* kPourSound = "P009:001";
constexpr const char* kGrabSound = "Common:grab_glass";
constexpr const char* kPourParticle = "particles/correct01.plist";
constexpr int kToFingerTag = SeasoningToolStyle::kToFingerTag;

// A missing skeleton or animation counts as zero seconds, so a pour waiting on it starts without a
// tipping delay.
float lengthOf(VoSkeletonAnimation* skeleton, const char* name) {
  const engine::skel::Animation* animation = skeleton ? skeleton->getAnimation(name) : nullptr;
  return animation ? animation->getDuration() : 0.f;
}

}  // namespace

// The faces and the callback are stored before the board is looked up, and a missing board ends
// the set-up there with no pot bound. A missing pot leaves its slot null and the others keep their
// indices.
void SoupPots::setUp(CookingStep* step, VoSprite* soupFace, VoSprite* potFace, std::function<void()> poured) {
  step_ = step;
  soupFace_ = soupFace;
  potFace_ = potFace;
  poured_ = std::move(poured);
  potBoard_ = step->findLayer("layer_sidebar02");
  if (!potBoard_) return;
  step->initBoardLayer(potBoard_);
  potBoard_->setEnabled(false, true);
  for (int k = 0; k < kPots; ++k) {
    auto* pot = step->findChildAs<VoLayer>(potBoard_, NumberedText::of("layer_ware%02d", k + 1).c_str());
    pots_[static_cast<size_t>(k)] = pot;
    if (!pot) continue;
    pot->setTag(k);
    pot->noClickMoveEffect();
    TouchBinder::bind(pot, this, &SoupPots::onWareTouchAble, &SoupPots::onWareWillMoveTo, &SoupPots::onWareTouchEnded);
    if (VoSkeletonAnimation* skeleton = potSkeleton(pot)) step->findChild(skeleton, "touch");
  }
}

// ----- the board -----

void SoupPots::moveInSidebar(float delay) {
  if (!potBoard_) {
    engine::log("P009_02: no pot board \"layer_sidebar02\"; no soup can be poured");
    return;
  }
  // Touches stay off during the slide; the callback at its end turns them on, so no pot can be
  // grabbed from a moving board.
  potBoard_->setEnabled(false, true);
  VoLayer* board = potBoard_;
  step_->moveBoardLayerIn(board, delay, kSlideSeconds,
                          engine::CallFunc::create([board] { board->setEnabled(true, true); }));
}

void SoupPots::moveOutSidebar() {
  if (!potBoard_) return;
  potBoard_->setEnabled(false, true);
  step_->moveBoardLayerOut(potBoard_, 0.f, kSlideSeconds, nullptr);
}

// ----- a pot in the hand -----

int SoupPots::potIndexOf(engine::Node* node) const {
  // The index found here picks the pot's mark, its pending-pour tag and its pictures; -1 makes the
  // touch handlers ignore the node.
  for (int k = 0; k < kPots; ++k) {
    if (pots_[static_cast<size_t>(k)] == node) return k;
  }
  return -1;
}

VoSkeletonAnimation* SoupPots::potSkeleton(VoLayer* pot) const {
  return pot ? SceneLookup("P009_02", nullptr).childAs<VoSkeletonAnimation>(pot, "ani_ware") : nullptr;
}

// Carriers are children of the scene layout, so world points have to be brought into its space
// before they are used as positions.
engine::Vec2 SoupPots::inLayout(const engine::Vec2& worldPoint) const {
  return step_->sceneJson->convertToNodeSpace(worldPoint);
}

VoSprite* SoupPots::carrierOf(VoBase* node) const { return dynamic_cast<VoSprite*>(node->getUserRef()); }

// The carrier is reachable just through the pot's user reference, so it is removed before the
// reference is cleared. A cleared reference also tells the move handler that the pot is not being
// carried.
void SoupPots::dropCarrier(VoBase* node) {
  if (VoSprite* carrier = carrierOf(node)) carrier->removeFromParent();
  node->followNode(nullptr);
  node->setUserRef(nullptr);
}

// The carrier starts at the pot's own place and saved scale, then grows to full size and glides to
// the finger in a tenth of a second, so the pot does not jump. Without a touch it stays where the
// pot was.
void SoupPots::makeCarrier(VoLayer* pot, engine::Touch* touch) {
  VoSprite* carrier = VoSprite::create();
  if (!carrier) return;
  carrier->setPosition(inLayout(pot->getPositionWorld()));
  carrier->setScale(pot->getSavedScaleX(), pot->getSavedScaleY());
  carrier->saveCurrentScale();
  step_->sceneJson->addChild(carrier);
  pot->setUserRef(carrier);
  pot->followNode(carrier, engine::Vec2::ZERO, true, true);
  carrier->stopAllActions();
  carrier->runAction(engine::ScaleTo::create(kQuick, 1.f));
  if (touch) {
    engine::Action* move = engine::MoveTo::create(kQuick, inLayout(touch->getLocation()));
    move->setTag(kToFingerTag);
    carrier->runAction(move);
  }
}

// Leaves out the asking pot, whose own mark may still be set while it is leaving the wok.
bool SoupPots::isAnotherPotOverWok(int index) const {
  for (int k = 0; k < kPots; ++k) {
    if (k != index && potOverWok_[static_cast<size_t>(k)]) return true;
  }
  return false;
}

void SoupPots::stopPourSound() { Common::sound.stop(kPourSound); }

void SoupPots::leaveWok(int index, bool soundToo) {
  // Only this pot's own start is called off; a pot still pouring over the wok keeps its sound and
  // its settling soup.
  step_->stopActionByTag(kPendingPourTag + index);
  if (isAnotherPotOverWok(index)) return;
  if (soundToo) stopPourSound();
  if (soupFace_) soupFace_->pause();
}

// The pot is disabled while held, and its old carrier, mark and actions are cleared first, so a
// grab during an earlier shrink starts afresh. Before any pour has started it just swells here and
// gets its carrier on the first move; afterwards it is carried at once.
bool SoupPots::onWareTouchAble(engine::Node* node, VoTouchEvent* event) {
  const int index = potIndexOf(node);
  if (index < 0) return false;
  VoLayer* pot = pots_[static_cast<size_t>(index)];
  pot->setEnabled(false, true);
  step_->stopFingerTip();
  pot->setLocalZOrder(kHeldPotZOrder);
  potOverWok_[static_cast<size_t>(index)] = false;
  dropCarrier(pot);
  pot->stopAllActions();
  if (potStarted_) {
    Common::sound.play(kGrabSound);
    makeCarrier(pot, event ? event->touch : nullptr);
  } else {
    pot->runAction(
        engine::ScaleTo::create(kQuick, pot->getSavedScaleX() * kPotHoldScale, pot->getSavedScaleY() * kPotHoldScale));
  }
  return true;
}

bool SoupPots::onWareWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  const int index = potIndexOf(node);
  if (index < 0 || !event || !event->touch) return false;
  VoLayer* pot = pots_[static_cast<size_t>(index)];
  // The first move of a pot still on its board just lifts it; the test over the wok begins with
  // the next move.
  if (!carrierOf(pot)) {
    Common::sound.play(kGrabSound);
    if (engine::Node* shadow = pot->getChildByName("shadow")) shadow->setVisible(false);
    makeCarrier(pot, event->touch);
    return false;
  }
  testOverWok(index, potSkeleton(pot));
  if (potDone_) pot->endThisTouch(event->touch);
  if (VoSprite* carrier = carrierOf(pot)) {
    // The glide to the finger is stopped by its tag, or it would keep pulling the carrier away
    // from the place set here; the carrier's scaling carries on.
    carrier->stopActionByTag(kToFingerTag);
    carrier->setPosition(inLayout(event->touch->getLocation()));
  }
  return false;
}

// Whether the pot's test point is over the soup: a pot that comes over it tips and, once tipped,
// pours; one that leaves it stops its start, its sound and the settling soup, and tips back.
void SoupPots::testOverWok(int index, VoSkeletonAnimation* skeleton) {
  engine::Node* point = skeleton ? skeleton->getChildByName("touch") : nullptr;
  if (!point || !soupFace_) return;
  const engine::Vec2 test = skeleton->convertToWorldSpace(point->getPosition());
  // The radius is half the face's width but at least 210: a face 500 wide gives 250, one 400 wide
  // gives 210.
  const float radius = SoupRules::pourRadiusFor(soupFace_->getBoundingBox().size.width);
  const bool over = GameUtils::isPointInsideCircle(test, soupFace_, radius);
  bool& marked = potOverWok_[static_cast<size_t>(index)];
  // The mark makes entering a one-time event: further moves inside the circle neither replay the
  // tipping nor schedule a second pour.
  if (over && !marked) {
    marked = true;
    startOverWok(index, skeleton);
  } else if (!over) {
    leaveWok(index, true);
    if (marked) {
      marked = false;
      skeleton->setTimeScale(kUseBackTimeScale);
      skeleton->playAnimation("aniUseback", false);
    }
  }
}

void SoupPots::startOverWok(int index, VoSkeletonAnimation* skeleton) {
  // The pour reads the pot's index back from this tag, as it is handed the skeleton alone.
  skeleton->setTag(index);
  // Undoes the fivefold speed that an earlier tip back may have left on the skeleton.
  skeleton->setTimeScale(1.f);
  skeleton->playAnimation("aniUse", false);
  skeleton->addAnimation("aniUseidle", true, 0, 0.f);
  // The pour waits for the tipping to play out. Its tag is the pot's own (8890 for index 2), so
  // leaving early cancels this pot's start and no other's.
  engine::Action* start = step_->runActionDelay(lengthOf(skeleton, "aniUse"), [this, skeleton] {
    if (!Common::sound.isPlaying(kPourSound)) {
      stopPourSound();
      Common::sound.play(kPourSound, 0.f, 0.f, true, nullptr, 1.f);
    }
    playPlateFaceAnimation(skeleton);
  });
  if (start) start->setTag(kPendingPourTag + index);
}

void SoupPots::onWareTouchEnded(engine::Node* node, VoTouchEvent*) {
  const int index = potIndexOf(node);
  if (index < 0) return;
  VoLayer* pot = pots_[static_cast<size_t>(index)];
  if (!isAnotherPotOverWok(index)) stopPourSound();
  // A pot let go over the wok stays there, still disabled and on its carrier, and the settling
  // runs on. After the pour is over, nothing is sent back either.
  if (potDone_ || potOverWok_[static_cast<size_t>(index)]) return;
  leaveWok(index, false);
  dropCarrier(pot);
  pot->stopAllActions();
  // Once a pour has started the board has left, so the pot shrinks and stays where it was dropped,
  // ready to be picked up again.
  if (potStarted_) {
    pot->runAction(engine::ScaleTo::create(kQuick, kPotParkedScale));
    pot->setLocalZOrder(kHeldPotZOrder);
    pot->setEnabled(true, true);
    return;
  }
  pot->runAction(engine::ScaleTo::create(kQuick, pot->getSavedScaleX(), pot->getSavedScaleY()));
  // The pot takes touches again, and gets its depth and shadow back, when it has arrived and not
  // while it flies.
  Interaction::move(pot, kEasedMove, pot->getSavedPosition(), 0.f, kPotBackSeconds, engine::Vec2::ZERO, 1.f, nullptr,
                    engine::CallFunc::create([pot] {
                      pot->setEnabled(true, true);
                      pot->setUserRef(nullptr);
                      pot->restoreSavedZOrder();
                      if (engine::Node* shadow = pot->getChildByName("shadow")) shadow->setVisible(true);
                    }));
}

// ----- the pour -----

void SoupPots::playPlateFaceAnimation(VoSkeletonAnimation* skeleton) {
  pouringSkeleton_ = skeleton;
  // Later pours do not choose the soup again: they let the paused settling run on from where it
  // stopped.
  if (potStarted_) {
    if (soupFace_) soupFace_->resume();
    return;
  }
  potStarted_ = true;
  moveOutSidebar();
  const int index = skeleton ? skeleton->getTag() : 0;
  // The saved kind counts from 0 and the pictures from 1: index 2 is saved as 2 and loads
  // plateface03 and wareface03.
  GameSaveData::getInstance()->setP009FoodKind1(index);
  if (!soupFace_) {
    engine::log("P009_02: no soup face \"plateface\"; the pour ends at once");
    endPour();
    return;
  }
  soupFace_->loadSpriteTexture(NumberedText::of("game/p009_soup/face/plateface%02d.png", index + 1), false, true);
  if (potFace_) {
    potFace_->loadSpriteTexture(NumberedText::of("game/p009_soup/face/wareface%02d.png", index + 1), false, true);
  }
  // Ending the pour from inside the sequence means that pausing the soup face holds back the end
  // as well.
  engine::Action* settle = engine::Sequence::create(
      engine::FadeIn::create(kFaceFadeInSeconds),
      engine::Spawn::create(engine::ScaleTo::create(kFaceSettleSeconds, kFaceSettleScale),
                            engine::MoveTo::create(kFaceSettleSeconds, kFaceSettlePlace), nullptr),
      engine::CallFunc::create([this] { endPour(); }), nullptr);
  settle->setTag(kSettleTag);
  soupFace_->runAction(settle);
}

// The guard lets the step's callback run once. The done flag is set before that callback, so code
// called from it already sees the pour as over.
void SoupPots::endPour() {
  if (potDone_) return;
  if (potFace_) GameUtils::playParticle(potFace_, kPourParticle, engine::Vec2::ZERO, ZOrder::kOverPopups, true);
  potDone_ = true;
  stopPourSound();
  // This is the pot that poured last, which need not be the one that chose the soup.
  if (pouringSkeleton_) pouringSkeleton_->runActionFadeOut(kPotFadeSeconds, 0.f, false, 0, false);
  if (poured_) poured_();
}
