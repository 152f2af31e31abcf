/*
 * Fries the cod in a fixed order, each stage unlocking the next. The side board slides in, the
 * player drops the ginger on the fish, the board leaves, and the wok front may then be carried to
 * its area, which shows the pointer and arms the fire. Lighting the fire starts fryingTime_, from
 * which update() blends the pictures of the fish. The switch and the pointer's end both lead to
 * closeFire(), which freezes the looks, grades by the pointer and lets PFinish() pass picture
 * names and opacities on. The flags gingerPlaced_, wokReady_, fireClosed_ and finished_ keep a
 * stage from running twice.
 */
#include "scenes/dishes/P003_02.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "engine/skeleton/Animation.h"
#include "framework/TouchBinder.h"
#include "framework/VoActionSetEnabled.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/ProgressPointer.h"
#include "gameplay/QeClippingNode.h"
#include "scenes/dishes/CodRules.h"
#include "shell/Common.h"
#include "shell/GameManager.h"
#include "shell/GameSaveData.h"
#include "shell/ZOrder.h"

namespace {

const PBase::Registration<P003_02> s_loader(GAME_P003_02);

// One name for play, isPlaying and stop, so closeFire() ends the same sound turnFireOn() started.
constexpr const char* kFryingSound = "P003:004";
constexpr int kPointerZOrder = ZOrder::kAboveSiblings;
constexpr int kCarriedSeasoningZOrder = ZOrder::kAboveSiblings;
// The pick-up and fly-back of the ginger and the wok front; each new one stops the one before.
constexpr int kPieceMoveTag = 1;
constexpr float kQuick = 0.1f;
constexpr float kPickUpScale = 1.1f;
constexpr float kBoardSlideSeconds = 0.5f;
constexpr float kHintSpeed = 500.f;
constexpr float kHintPause = 3.f;
constexpr float kFirstHintDelay = 0.5f;
constexpr float kHintAgainDelay = 3.f;
constexpr float kGingerFadeSeconds = 0.5f;
constexpr float kGingerGoneDelay = 0.3f;
constexpr float kWokSettleSeconds = 0.2f;
constexpr float kWokSettleDelay = 0.2f;
constexpr float kWokReadyDelay = 0.3f;
constexpr float kCloseLiftScale = 1.1f;
constexpr float kCloseLiftSeconds = 0.2f;
constexpr float kCloseSettleSeconds = 0.2f;
constexpr float kCloseGradeDelay = 0.5f;
constexpr float kHandOverDelay = 3.f;
// Each frying animation of the ginger lasts this long, whatever its own length.
constexpr float kGingerAnimationSeconds = 10.f;

// Gives the world point in the node's parent space, which is what MoveTo expects; a node without a
// parent gets the point unchanged.
engine::Vec2 inParentOf(engine::Node* node, const engine::Vec2& worldPoint) {
  return node->getParent() ? node->getParent()->convertToNodeSpace(worldPoint) : worldPoint;
}

// The 0.1 s lift of a piece to the finger, under the piece's move tag.
void liftToFinger(VoSprite* piece, const VoTouchEvent* event) {
  piece->stopActionByTag(kPieceMoveTag);
  // Without a touch the target is the piece's own position, so it only swells to 1.1 and does not
  // travel.
  const engine::Vec2 target =
      event && event->touch ? inParentOf(piece, event->touch->getLocation()) : piece->getPosition();
  engine::Action* lift = engine::Spawn::create(engine::MoveTo::create(kQuick, target),
                                               engine::ScaleTo::create(kQuick, kPickUpScale), nullptr);
  // The tag lets flyPieceHome() stop a lift that is still running; otherwise two moves would pull
  // the piece to different places.
  lift->setTag(kPieceMoveTag);
  piece->runAction(lift);
}

// The 0.1 s way back of a piece to its saved place and scale, then `arrived`, under the move tag.
void flyPieceHome(VoSprite* piece, const std::function<void()>& arrived) {
  // `arrived` is the last action of the tagged sequence, so stopping the tag on the way also drops
  // the callback. Both users keep their piece untouchable until `arrived` has run, which prevents
  // a new lift from cutting it off.
  piece->stopActionByTag(kPieceMoveTag);
  engine::Action* home = engine::Sequence::create(
      engine::Spawn::create(engine::ScaleTo::create(kQuick, piece->getSavedScale()),
                            engine::MoveTo::create(kQuick, piece->getSavedPosition()), nullptr),
      engine::CallFunc::create(arrived), nullptr);
  home->setTag(kPieceMoveTag);
  piece->runAction(home);
}

template <typename Piece>
void bindPiece(Piece* piece, P003_02* scene, bool (P003_02::*able)(engine::Node*, VoTouchEvent*),
               bool (P003_02::*move)(engine::Node*, VoTouchEvent*),
               void (P003_02::*ended)(engine::Node*, VoTouchEvent*)) {
  piece->noClickMoveEffect();
  TouchBinder::bind(piece, scene, able, move, ended);
}

}  // namespace

// ----- set-up -----

void P003_02::setUpStep() {
  // fire_ has to be set up before its buttons are asked for below. Both buttons share one set of
  // handlers, which tell on from off by visibility.
  initHand();
  initFish();
  initWokFront();
  initProgressPointer();
  fire_.setUp(*this);
  for (VoSprite* button : {fire_.getOnButton(), fire_.getOffButton()}) {
    if (button) bindPiece(button, this, &P003_02::onFireButtonTouchAble, &P003_02::onFireButtonWillMoveTo,
                          &P003_02::onFireButtonTouchEnded);
  }
  wokBack_ = findNode("wok_back");
  fishLayer_ = findNode("layerFish");
  // Wok and fish are hidden until onEnterTransitionDidFinish() puts them on the pop list.
  if (wokBack_) wokBack_->setVisible(false);
  if (fishLayer_) fishLayer_->setVisible(false);
}

void P003_02::initHand() {
  sideBoard_ = findSprite("sidebar");
  if (sideBoard_) {
    sideBoard_->setLocalZOrder(ZOrder::P003_02::kSideBoard);
    sideBoard_->setPosition(visibleRect.getMaxX(), 0.5f * visibleRect.getMaxY());
    // The resting place is kept before the board is pushed out by half its width. With a right
    // edge at 1280 and a board 300 wide, it rests at x 1280 and waits at 1430;
    // handFoodRunOutAction() works out the same parked place.
    sideBoardRest_ = sideBoard_->getPosition();
    sideBoard_->setPositionX(sideBoardRest_.x + 0.5f * sideBoard_->getContentSize().width);
    sideBoard_->setEnabled(false, true);
    if (auto* plate = dynamic_cast<VoSprite*>(findChild(sideBoard_, "plate"))) {
      plate->loadSpriteTexture(GameSaveData::getInstance()->getEquipedPlate(), false, true);
    }
    ginger_ = dynamic_cast<VoSprite*>(findChild(sideBoard_, "ginger"));
    if (ginger_) {
      bindPiece(ginger_, this, &P003_02::onAddedFoodTouchAble, &P003_02::onAddedFoodWillMoveTo,
                &P003_02::onAddedFoodTouchEnded);
      // The saved scale and place are where flyPieceHome() returns the ginger after a miss, and
      // where it is reset after a drop.
      ginger_->saveCurrentScale();
      ginger_->saveCurrentPosition();
    }
  }
  gingerSkeleton_ = sceneJson->getSubSkeleton("ani_ginger");
  if (gingerSkeleton_) {
    gingerSkeleton_->setVisible(false);
  } else {
    findNode("ani_ginger");  // names it in the log
  }
}

// Stacks the cooked looks with the raw fish, all at one place and scale, so that frying only has
// to change opacities. Without the raw fish or its parent there is nothing to align to, and
// neither looks nor seasoning are made.
void P003_02::initFish() {
  rawFish_ = findSprite("pos_fish");
  water_ = findSprite("cod_water");
  if (water_) water_->setOpacity(0);
  if (!rawFish_ || !rawFish_->getParent()) return;
  engine::Node* parent = rawFish_->getParent();
  const int zOrder = rawFish_->getLocalZOrder();
  for (auto [look, image] : {std::pair{&cookedFish_, kCookedImage}, std::pair{&secondLookFish_, kSecondLookImage}}) {
    *look = VoSprite::create(image, true);
    // A picture that fails to load leaves its member null; update() and PFinish() check for that,
    // and the other look is still made.
    if (!*look) {
      engine::log("P003_02: no picture \"%s\" for a cooked look; the fish fries without it", image);
      continue;
    }
    (*look)->setScale(rawFish_->getScaleX(), rawFish_->getScaleY());
    (*look)->setPosition(rawFish_->getPosition());
    parent->addChild(*look, zOrder);
  }
  fishClipping_ = QeClippingNode::create(rawFish_->getSpriteFileName(), false);
  if (fishClipping_) {
    if (engine::Sprite* stencil = fishClipping_->getStencilSprite()) {
      // The outline takes the raw fish's scale, or the seasoning would be cut to a shape of
      // another size.
      stencil->setScale(rawFish_->getScaleX(), rawFish_->getScaleY());
    }
    fishClipping_->setPosition(rawFish_->getPosition());
    // One above the z-order shared by the raw and cooked fish, which keeps the seasoning over
    // whichever look is showing.
    parent->addChild(fishClipping_, zOrder + 1);
  }
  // Frying starts from a fully opaque raw fish with both cooked looks invisible; update() changes
  // these values from there.
  if (cookedFish_) cookedFish_->setOpacity(0);
  if (secondLookFish_) secondLookFish_->setOpacity(0);
  rawFish_->setOpacity(255);

  // Only the cutting step's seasoning layer is taken over; anything else carried is not this
  // step's to use or to drop.
  GameManager* carried = GameManager::getInstance();
  auto* seasoning = dynamic_cast<VoLayer*>(carried->getReplaceNode());
  if (seasoning && fishClipping_ && fishClipping_->getContentLayer()) {
    // The marks are cloned into this step's clipping node before releaseReplace() gives up the
    // carried layer, so the fish no longer depends on it.
    carriedSeasoning_ = seasoning->cloneToNode(fishClipping_->getContentLayer(), kCarriedSeasoningZOrder, false, true);
    if (carriedSeasoning_) carriedSeasoning_->nodeInstance()->setPosition(engine::Vec2::ZERO);
    carried->releaseReplace();
  }
}

void P003_02::initWokFront() {
  // The wok front cannot be picked up until the ginger is done and the side board has gone.
  wokReady_ = false;
  wokFront_ = findSprite("wok_front");
  if (!wokFront_) return;
  wokFront_->setLocalZOrder(ZOrder::P003_02::kWokFront);
  wokFront_->saveCurrentScale();
  // This place serves twice: as the way back after a missed drop, and as the spot closeFire()
  // returns the wok front to.
  wokFront_->saveCurrentPosition();
  bindPiece(wokFront_, this, &P003_02::onWokFrontTouchAble, &P003_02::onWokFrontWillMoveTo,
            &P003_02::onWokFrontTouchEnded);
}

void P003_02::initProgressPointer() {
  pointer_ = ProgressPointer::create(sceneJson, "", CodRules::kFryingSeconds, CodRules::kFirstAreaPercent,
                                     CodRules::kSecondAreaPercent);
  if (!pointer_) {
    engine::log("P003_02: the doneness pointer could not be made; the fire goes off only by the switch");
    return;
  }
  if (engine::Node* place = findNode("progressBar_pos")) pointer_->setPosition(place->getPosition());
  sceneJson->addChild(pointer_, kPointerZOrder);
  // The two callbacks frame the player's choice: reaching the score area permits switching off,
  // and reaching the end puts the fire out without the player.
  pointer_->setOnProgressComplete([this] { progressRunFinish(); });
  pointer_->setOnProgressHaveScore([this] { progressRunInScoreArea(); });
}


// ----- entrance -----

void P003_02::onEnterTransitionDidFinish() {
  CookingStep::onEnterTransitionDidFinish();
  if (wokBack_) pushPopNodeToList(wokBack_, 1);
  if (fishLayer_) pushPopNodeToList(fishLayer_, 2);
  // With nothing to pop, the side board is started directly instead of through showPopNode()'s
  // callback.
  if (popNodeList.empty()) {
    handFoodRunInAction();
    return;
  }
  showPopNode([this] { handFoodRunInAction(); });
}

// The hints for the ginger and for the wok front both end at the raw fish; without a start or a
// fish no finger is shown.
void P003_02::playHintToFish(engine::Node* from, float delay) {
  if (!from || !rawFish_) return;
  playFingerTip(worldPositionOf(from), worldPositionOf(rawFish_), delay, kHintPause, true, 0, kHintSpeed);
}

void P003_02::handFoodRunInAction() {
  Common::sound.play("Common:itemIn");
  if (!sideBoard_) return;
  // The board takes touches only once it is at rest, and the hint is started after that, so it
  // begins at the ginger's final place.
  sideBoard_->runAction(engine::Sequence::create(
      engine::EaseBackOut::create(engine::MoveTo::create(kBoardSlideSeconds, sideBoardRest_)),
      VoActionSetEnabled::create(true, true),
      engine::CallFunc::create([this] { playHintToFish(ginger_, kFirstHintDelay); }), nullptr));
}

void P003_02::handFoodRunOutAction() {
  Common::sound.play("Common:itemIn");
  auto ready = [this] {
    wokReady_ = true;
    playHintToFish(wokFront_, kFirstHintDelay);
  };
  // Without a side board there is nothing to wait for, so the wok front is released at once.
  if (!sideBoard_) {
    ready();
    return;
  }
  const engine::Vec2 parked(sideBoardRest_.x + 0.5f * sideBoard_->getContentSize().width, sideBoardRest_.y);
  // Touch goes off before the slide and the wok front is released after it, so the two pieces are
  // never available together.
  sideBoard_->runAction(engine::Sequence::create(
      VoActionSetEnabled::create(false, true),
      engine::EaseBackIn::create(engine::MoveTo::create(kBoardSlideSeconds, parked)), engine::CallFunc::create(ready),
      nullptr));
}

// ----- ginger -----

bool P003_02::onAddedFoodTouchAble(engine::Node*, VoTouchEvent* event) {
  // A copy out (in hand or flying home) holds the ginger; once dropped on the fish it is used up.
  if (ginger_->getUserRef() || gingerPlaced_) return false;
  Common::sound.play("Common:take");
  stopFingerTip();
  // The copy made here is what the user reference tested above stands for; it blocks a second
  // touch until it is released or kept.
  takeListItem(ginger_, nullptr, sceneJson, ZOrder::P003_02::kDraggedGinger);
  liftToFinger(ginger_, event);
  return true;
}

// Unlike the knife in P003_01, the ginger is not placed by its handler; returning true leaves the
// move to the framework.
bool P003_02::onAddedFoodWillMoveTo(engine::Node*, VoTouchEvent*) { return true; }

void P003_02::flyGingerBack() {
  flyPieceHome(ginger_, [this] {
    // Released only on arrival, which makes the ginger touchable again once it is home and not
    // during the flight.
    releaseListItem(ginger_, nullptr, false);
    playHintToFish(ginger_, kHintAgainDelay);
  });
}

void P003_02::onAddedFoodTouchEnded(engine::Node*, VoTouchEvent* event) {
  // The finger decides, not the picture: the touch point has to lie inside the raw fish, however
  // much the ginger overlaps it.
  const bool onFish = rawFish_ && event && GameUtils::isTouchInsideNode(event->touch, rawFish_);
  if (!onFish) {
    flyGingerBack();
    return;
  }
  // On the fish without a copy: nothing was lifted, so nothing is dropped.
  if (!ginger_->getUserRef()) return;
  // Set before the copy is taken over, so the touch check refuses the ginger from here on whatever
  // happens to its user reference.
  gingerPlaced_ = true;
  VoBase* copy = keepListItemClone(ginger_, nullptr, false);
  Common::sound.play("P003:002");
  if (gingerSkeleton_) {
    gingerSkeleton_->setVisible(true);
    gingerSkeleton_->playAnimation("aniPut", false, 0);
  }
  // The lift may still be running when the drop is quick. It is stopped first, or it would carry
  // the ginger away from the place and scale set next.
  ginger_->stopActionByTag(kPieceMoveTag);
  ginger_->setPosition(ginger_->getSavedPosition());
  ginger_->setScale(ginger_->getSavedScale());
  if (!copy) {
    handFoodRunOutAction();
    return;
  }
  // The copy fades for 0.5 s and waits 0.3 s, so the board leaves 0.8 s after the drop. RemoveSelf
  // comes last because the sequence runs on the copy itself.
  copy->nodeInstance()->runAction(engine::Sequence::create(
      engine::FadeOut::create(kGingerFadeSeconds), engine::DelayTime::create(kGingerGoneDelay),
      engine::CallFunc::create([this] { handFoodRunOutAction(); }), engine::RemoveSelf::create(), nullptr));
}

// ----- wok front -----

bool P003_02::onWokFrontTouchAble(engine::Node*, VoTouchEvent* event) {
  if (!wokReady_) return false;
  Common::sound.play("Common:grab_item");
  stopFingerTip();
  // Cleared for the whole drag and the flight home; only arriving home after a miss sets it again.
  wokReady_ = false;
  liftToFinger(wokFront_, event);
  return true;
}

bool P003_02::onWokFrontWillMoveTo(engine::Node*, VoTouchEvent*) { return true; }

void P003_02::onWokFrontTouchEnded(engine::Node*, VoTouchEvent* event) {
  // Ends a lift still under way before either branch starts its own move.
  wokFront_->stopActionByTag(kPieceMoveTag);
  engine::Node* area = findNode("wokArea");
  if (!area || !event || !GameUtils::isTouchInsideNode(event->touch, area)) {
    flyPieceHome(wokFront_, [this] {
      wokReady_ = true;
      playHintToFish(wokFront_, kHintAgainDelay);
    });
    return;
  }
  Common::sound.play("P003:003");
  // wokReady_ stays false here, so a placed wok front cannot be taken up again. Moving, waiting,
  // shrinking to the saved scale and waiting again take 0.2 + 0.2 + 0.2 + 0.3 = 0.9 s before the
  // pointer shows and the fire is armed.
  wokFront_->runAction(engine::Sequence::create(
      engine::EaseBackIn::create(engine::MoveTo::create(kWokSettleSeconds, inParentOf(wokFront_, worldPositionOf(area)))),
      engine::DelayTime::create(kWokSettleDelay),
      engine::EaseBackIn::create(engine::ScaleTo::create(kWokSettleSeconds, wokFront_->getSavedScale())),
      engine::DelayTime::create(kWokReadyDelay), engine::CallFunc::create([this] {
        if (pointer_) pointer_->showProgress();
        fire_.arm();
      }),
      nullptr));
}

// ----- fire switch -----

bool P003_02::onFireButtonTouchAble(engine::Node*, VoTouchEvent*) {
  // The switch acts on the press itself: a visible off button means the fire is out and gets lit,
  // otherwise a visible on button puts it out. The else keeps one press from doing both, and
  // returning false declines the rest of the touch.
  if (fire_.getOffButton() && fire_.getOffButton()->isVisible()) {
    turnFireOn();
  } else if (fire_.getOnButton() && fire_.getOnButton()->isVisible()) {
    turnFireOff();
  }
  return false;
}

// Here only because bindPiece() takes three handlers; with the press declined, this one and the
// next have no work.
bool P003_02::onFireButtonWillMoveTo(engine::Node*, VoTouchEvent*) { return false; }

void P003_02::onFireButtonTouchEnded(engine::Node*, VoTouchEvent*) {}

void P003_02::turnFireOn() {
  fire_.light(*this);
  Common::sound.play(kFryingSound);
  // Stage and time are reset before playDecoFoodAnimation(), which picks the first animation only
  // from Still.
  gingerStage_ = GingerStage::Still;
  fryingTime_ = 0.f;
  scheduleUpdate();
  if (pointer_) pointer_->runProgress();
  playDecoFoodAnimation();
  fire_.stopArrow();
}

void P003_02::turnFireOff() {
  fire_.switchOff();
  // The pointer is stopped first because gradeFrying() later reads the state it stopped in.
  if (pointer_) pointer_->stopProgress(true);
  closeFire();
}

void P003_02::progressRunInScoreArea() {
  // Called by the pointer on reaching the score area.
  fire_.allowTurningOff();
}

// The pointer ran out with the fire still lit. It differs from turnFireOff() only in how the fire
// goes out; closing and grading are shared.
void P003_02::progressRunFinish() {
  fire_.goOutByItself();
  if (pointer_) pointer_->stopProgress(true);
  closeFire();
}

// ----- frying -----

void P003_02::update(float dt) {
  // The opacities are worked out from the total time, not added up frame by frame, so uneven
  // frames do not make the looks drift.
  fryingTime_ = CodRules::heldFryingTime(fryingTime_ + dt);
  const CodRules::Look look = CodRules::lookAt(fryingTime_);
  // An empty value means this moment says nothing about that picture, and its opacity stays as it
  // was. The seasoning takes the raw fish's value, so both fade together.
  if (look.raw) {
    if (rawFish_) rawFish_->setOpacity(*look.raw);
    if (carriedSeasoning_) carriedSeasoning_->nodeInstance()->setOpacity(*look.raw);
  }
  if (look.water && water_) water_->setOpacity(*look.water);
  if (look.cooked && cookedFish_) cookedFish_->setOpacity(*look.cooked);
  if (look.secondLook && secondLookFish_) secondLookFish_->setOpacity(*look.secondLook);
  // The second frying animation starts in the first frame past the first look.
  if (fryingTime_ > CodRules::kFirstLookSeconds && gingerStage_ == GingerStage::FirstAnimation) {
    playDecoFoodAnimation();
  }
}

// Callers make sure gingerSkeleton_ exists. A missing animation is logged once and not tried
// again, because the stage has already moved on.
void P003_02::playGingerAnimation(const char* name) {
  const engine::skel::Animation* animation = gingerSkeleton_->getAnimation(name);
  if (!animation) {
    engine::log("P003_02: the ginger has no animation \"%s\"; it stays as it is", name);
    return;
  }
  const float duration = animation->getDuration();
  // An animation without length has nothing to stretch; it plays as it is.
  gingerSkeleton_->setTimeScale(duration > 0.f ? kGingerAnimationSeconds / duration : 1.f);
  gingerSkeleton_->playAnimation(name, false, 0);
}

// Each call advances one stage: Still to the first animation, the first to the second, and after
// that nothing. The stage moves on even without a skeleton, otherwise update() would call this
// again every frame.
void P003_02::playDecoFoodAnimation() {
  if (gingerStage_ == GingerStage::Still) {
    gingerStage_ = GingerStage::FirstAnimation;
    if (gingerSkeleton_) playGingerAnimation("aniAct01");
  } else if (gingerStage_ == GingerStage::FirstAnimation) {
    gingerStage_ = GingerStage::SecondAnimation;
    if (gingerSkeleton_) {
      gingerSkeleton_->stopAllAnimation();
      gingerSkeleton_->setTimeScale(1.f);
      playGingerAnimation("aniAct02");
    }
  }
}

// Paused, not stopped, so the ginger holds the pose it had when the fire went out.
void P003_02::stopDecoFoodAnimation() {
  if (gingerSkeleton_) gingerSkeleton_->pauseAllAnimation();
}

// ----- the end -----

void P003_02::closeFire() {
  // The switch and the pointer's end can both get here; the fire goes off once.
  if (fireClosed_) return;
  fireClosed_ = true;
  // From here the step hands over: going back now would leave the looks half handed on.
  if (backButton) backButton->setEnabled(false, true);
  // With update() off, the opacities keep their last values until PFinish() reads them.
  unscheduleUpdate();
  stopDecoFoodAnimation();
  fire_.putOut(*this);
  if (Common::sound.isPlaying(kFryingSound)) Common::sound.stop(kFryingSound);
  fire_.stopArrow();
  Common::sound.play("P003:005");
  if (!wokFront_) {
    // Without a wok front the grading still comes after 0.2 + 0.2 + 0.5 = 0.9 s, as long as the
    // lift, the return and the pause take below.
    delayExecute(kCloseLiftSeconds + kCloseSettleSeconds + kCloseGradeDelay, [this] { gradeFrying(); });
    return;
  }
  wokFront_->stopActionByTag(kPieceMoveTag);
  wokFront_->runAction(engine::Sequence::create(
      engine::EaseBackOut::create(engine::ScaleTo::create(kCloseLiftSeconds, kCloseLiftScale)),
      engine::Spawn::create(engine::MoveTo::create(kCloseSettleSeconds, wokFront_->getSavedPosition()),
                            engine::ScaleTo::create(kCloseSettleSeconds, wokFront_->getSavedScale()), nullptr),
      engine::DelayTime::create(kCloseGradeDelay), engine::CallFunc::create([this] { gradeFrying(); }), nullptr));
}

void P003_02::gradeFrying() {
  // Without a pointer the state counts as 0. A state for which CodRules gives no grade gets the
  // closing particles and no score.
  const int state = pointer_ ? pointer_->getProgressState() : 0;
  if (const std::optional<SCORE_TYPE> grade = CodRules::gradeForPointerState(state)) {
    gradeStage(*grade, worldPositionOf(fishLayer_));
  } else {
    playStepParticle(sceneJson, engine::Vec2::ZERO);
  }
  // The frying ends by itself: the button's handler is called directly, with no press needed.
  onNextButtonClick();
}

void P003_02::onNextButtonClick() { PFinish(); }

void P003_02::PFinish() {
  if (finished_) return;
  finished_ = true;
  // Step 3 keeps its own fish when fewer than two looks come, so a missing one is left out.
  std::vector<std::string> names;
  std::vector<float> opacities;
  // The two lists run in parallel, the cooked look before the second one, so entry i of the
  // opacities belongs to entry i of the names. Looks at 255 and 128 give two names and {255, 128};
  // if the cooked picture is missing, the second look becomes entry 0 of both.
  for (VoSprite* look : {cookedFish_, secondLookFish_}) {
    if (!look) continue;
    names.emplace_back(look->getSpriteFileName());
    opacities.push_back(static_cast<float>(look->getOpacity()));
  }
  GameManager* carried = GameManager::getInstance();
  carried->setReplaceNodeNames(names);
  carried->setReplaceNodeOpacitys(opacities);
  // Touch goes off for the whole scene, so nothing can be started in the 3 s before the next step.
  sceneJson->setEnabled(false, true);
  handOverAfter(kHandOverDelay);
}
