/*
 * Runs the bread, toppings and cheese stages as a one-way state machine: nextStep() switches on
 * stage_, enters the following stage and slides the layers in and out. Set-up finds the nodes and
 * parks the bread layer off screen; the end of the scene transition gives the first push, and
 * later ones come from the second laid slice, the fifth laid topping, the cheese's callback or the
 * Next button. The touch handlers share state through members such as breadOver_ and draggingOut_
 * and through a piece's user reference. counters_ gathers toppings by plate, and finish() turns
 * them into the soup type.
 */
#include "scenes/dishes/P009_03.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "gameplay/ProgressDefault.h"
#include "platform/NumberedText.h"
#include "scenes/dishes/SeasoningTool.h"
#include "scenes/dishes/SoupRules.h"
#include "shell/Common.h"
#include "shell/GameManager.h"
#include "shell/GameSaveData.h"
#include "shell/ZOrder.h"

namespace {

const PBase::Registration<P009_03> s_loader(GAME_P009_03);

// Seconds between finish() and the change of scene, during which the score and the particles play.
constexpr float kHandOverDelay = 3.f;
// Distance beyond the edge of the visible area at which a waiting layer stands; it has to exceed
// what the layer reaches past its own position.
constexpr float kParked = 400.f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kSlideInDelay = 0.5f;
constexpr float kQuick = 0.1f;
constexpr float kToppingBackSeconds = 0.3f;
constexpr float kBreadBackSeconds = 0.2f;
constexpr float kLiftScale = 1.2f;
constexpr float kTouchedGrowth = 0.1f;
constexpr float kDraggedGrowth = 0.2f;
// The list may drift up to this far from where it stood at the touch and still count as
// unscrolled.
constexpr float kListScrolledAbove = 3.f;
// A laid topping's bits spread by up to half again.
constexpr float kScatter = 0.5f;
// Depths.
constexpr int kHeldZOrder = ZOrder::kPopup;
constexpr int kRingZOrder = ZOrder::kOverContent;
constexpr int kPieceTouchPriority = 128;
// The pieces' own action (their swelling and their way out of the list).
constexpr int kPieceActionTag = 1;
constexpr int kToFingerTag = SeasoningToolStyle::kToFingerTag;
// Hints.
constexpr float kFirstHintDelay = 1.f;
constexpr float kHintAgainDelay = 3.f;
constexpr float kHintPause = 3.f;
constexpr float kHintSpeed = 500.f;
constexpr int kRingBlink = 1;
constexpr float kRingBlinkPause = 3.f;
constexpr float kRingBlinkSeconds = 1.f;
constexpr int kEasedMove = 1;
constexpr int kLinearMove = 2;
// Valid soup kinds run from 0 to 3.
constexpr int kSoupKinds = 4;

}  // namespace

// Touch locations are world points, while setPosition() and MoveTo work in the parent's space, so
// a finger position passes through here first. A node without a parent gets the world point back
// unchanged.
engine::Vec2 P009_03::inParentOf(engine::Node* node, const engine::Vec2& worldPoint) {
  engine::Node* parent = node->getParent();
  return parent ? parent->convertToNodeSpace(worldPoint) : worldPoint;
}

// Only one axis changes, so the slide runs straight: above keeps x, the other case keeps y and
// goes right. With the visible top at 640, a layer parked above stands at y 1040.
engine::Vec2 P009_03::parked(engine::Node* node, bool above) const {
  if (above) return engine::Vec2(node->getPositionX(), visibleRect.getMaxY() + kParked);
  return engine::Vec2(visibleRect.getMaxX() + kParked, node->getPositionY());
}

// ----- set-up -----

void P009_03::setUpStep() { initScenceDate(); }

void P009_03::initScenceDate() {
  bar_ = createFullHidingBar();

  int kind = GameSaveData::getInstance()->getP009FoodKind1();
  // The kind picks the bowl's picture, whose file numbers start at 1: kind 2 loads wareface03.png.
  // A value outside 0 to 3 falls back to 0 and so to wareface01.png.
  if (kind < 0 || kind >= kSoupKinds) {
    engine::log("P009_03: soup kind %d is none of the four pots; the first pot's soup is served", kind);
    kind = 0;
  }
  soupLayer_ = findNode("layer_soup");
  if (soupLayer_) {
    bowl_ = dynamic_cast<VoSprite*>(findChild(soupLayer_, "wareface"));
    target_ = findChild(soupLayer_, "pos_area");
  }
  if (bowl_) {
    bowl_->loadSpriteTexture(NumberedText::of("game/p009_soup/face/wareface%02d.png", kind + 1), false, true);
    ringToppings_ = findChild(bowl_, "circle_tip01");
    ringBread_ = findChild(bowl_, "circle_tip02");
  }
  if (target_) target_->setVisible(false);

  breadLayer_ = findLayer("layer_bread");
  if (breadLayer_) {
    // Only the current position changes here. moveInObject() later takes the layer to its saved
    // position, so the place given by the layout is not lost.
    breadLayer_->setPosition(parked(breadLayer_, true));
    for (int n = 0; n < kBreadSlices; ++n) {
      auto* slice = dynamic_cast<VoSprite*>(findChild(breadLayer_, NumberedText::of("bread%02d", n + 1).c_str()));
      bread_[static_cast<size_t>(n)] = slice;
      if (!slice) continue;
      slice->noClickMoveEffect();
      TouchBinder::bind(slice, this, &P009_03::onBreadTouchAble, &P009_03::onBreadWillMoveTo,
                        &P009_03::onBreadTouchEnded);
    }
  }

  board_ = findLayer("layer_sidebar");
  if (board_) {
    findChild(board_, "sidebar");
    initBoardLayer(board_);
    if (soupLayer_) board_->setLocalZOrder(soupLayer_->getLocalZOrder() - 1);
    list_ = dynamic_cast<VoScrollLayer*>(findChild(board_, "foodScroll"));
  }
  initList();

  // The cheese part judges its own drop, with the same radius as the toppings, and reports back
  // through this callback, which moves the step from Cheese to Finished.
  cheese_.setUp(this, bowl_, target_, kDropRadius, [this] { nextStep(); });

  if (ringToppings_) {
    ringToppings_->setLocalZOrder(kRingZOrder);
    ringToppings_->setVisible(false);
  }
  if (ringBread_) ringBread_->setVisible(false);
}

void P009_03::initList() {
  if (!list_) return;
  list_->setTouchSwallowsTouches(false);
  const std::string plate = GameSaveData::getInstance()->getEquipedPlate();
  const int plates = list_->getItemCount();
  if (plates > kPlates) {
    engine::log("P009_03: \"foodScroll\" holds %d plates; only the first %d count", plates, kPlates);
  }
  // Stops at kPlates because the plate number indexes counters_ and both scale tables, which have
  // exactly that many entries.
  for (int n = 0; n < std::min(plates, kPlates); ++n) {
    auto* item = dynamic_cast<VoSprite*>(findChild(list_, NumberedText::of("plate%02d", n + 1).c_str()));
    if (!item) continue;
    item->loadSpriteTexture(plate, false, true);
    for (int k = 0; k < kPiecesPerPlate; ++k) {
      auto* piece = dynamic_cast<VoLayer*>(findChild(item, NumberedText::of("food%02d", k + 1).c_str()));
      if (!piece) continue;
      // The tag carries the plate's index, and the food handlers read it back to choose scales and
      // the counter to raise. Changing it elsewhere would count the topping under another plate.
      piece->setTag(n);
      piece->noClickMoveEffect();
      piece->setTouchSwallowsTouches(true);
      // Earlier pieces lie on top: food01 gets depth 10 and food05 gets 6.
      piece->setLocalZOrder(10 - k);
      piece->setTouchPriority(kPieceTouchPriority);
      TouchBinder::bind(piece, this, &P009_03::onFoodTouchAble, &P009_03::onFoodWillMoveTo, &P009_03::onFoodTouchEnded);
    }
  }
}

// ----- the stages -----

void P009_03::onEnterTransitionDidFinish() {
  CookingStep::onEnterTransitionDidFinish();
  nextStep();
}

void P009_03::onNextButtonClick() {
  CookingStep::onNextButtonClick();
  nextStep();
}

// Slides a node in and then calls arrived. The node is disabled for the ride, so the callback has
// to enable it again. A null node calls arrived at once, which is why the callbacks passed by
// nextStep() test their layer before using it.
void P009_03::moveInObject(engine::Node* node, float delay, const std::function<void()>& arrived) {
  if (!node) {
    if (arrived) arrived();
    return;
  }
  if (auto* base = VoBase::convertToVoBase(node)) base->setEnabled(false, true);
  GameUtils::moveInSlaverLayer(node, VoBase::convertToVoBase(node) ? VoBase::convertToVoBase(node)->getSavedPosition()
                                                                   : node->getPosition(),
                               delay, kSlideSeconds, engine::CallFunc::create([arrived] {
                                 if (arrived) arrived();
                               }));
}

// Disables the node and slides it to the target; nothing enables it again afterwards. A null node
// is ignored.
void P009_03::moveOutObject(engine::Node* node, const engine::Vec2& target, float delay) {
  if (!node) return;
  if (auto* base = VoBase::convertToVoBase(node)) base->setEnabled(false, true);
  GameUtils::moveOutSlaverLayer(node, target, delay, kSlideSeconds, nullptr);
}

void P009_03::playBreadHint(float delay) {
  if (!breadLayer_ || !soupLayer_) return;
  playFingerTip(breadLayer_->getPositionWorld(), worldPositionOf(soupLayer_), delay, kHintPause, true, 0, kHintSpeed);
}

// Each case but the last sets stage_ before it moves anything, because moveInObject() may call
// back at once and the touch handlers test the stage. Calls are not checked for their source:
// whoever calls, the step goes on by one stage.
void P009_03::nextStep() {
  switch (stage_) {
    case Stage::Entrance:
      stage_ = Stage::Bread;
      moveInObject(breadLayer_, kSlideInDelay, [this] {
        if (!breadLayer_) return;
        breadLayer_->setEnabled(true, true);
        playBreadHint(kFirstHintDelay);
      });
      break;
    case Stage::Bread:
      stage_ = Stage::Toppings;
      if (breadLayer_) moveOutObject(breadLayer_, parked(breadLayer_, true), 0.f);
      if (bar_) bar_->showProgress(true);
      // The list is put at its maximum while the board is still off screen, and starts scrolling
      // to its limit once the board has arrived. The board is enabled in that same callback, after
      // the slide.
      if (list_) list_->setPositionY(list_->getMaxPosition());
      moveInObject(board_, kSlideInDelay, [this] {
        if (!board_) return;
        if (list_) MadeScrollToLimitPosition(list_, nullptr, kSlideSeconds);
        board_->setEnabled(true, true);
      });
      break;
    case Stage::Toppings:
      stage_ = Stage::Cheese;
      if (board_) moveOutObject(board_, parked(board_, false), 0.f);
      cheese_.open();
      moveInObject(cheese_.getLayer(), kSlideInDelay, [this] {
        if (VoLayer* layer = cheese_.getLayer()) layer->setEnabled(true, true);
      });
      break;
    case Stage::Cheese:
      stage_ = Stage::Finished;
      cheese_.close();
      if (VoLayer* layer = cheese_.getLayer()) moveOutObject(layer, parked(layer, true), 0.f);
      // Finished waits for no input, so the step goes straight on into finish() instead of needing
      // another push.
      nextStep();
      break;
    case Stage::Finished:
      finish();
      break;
  }
}

void P009_03::finish() {
  // A further push in the Finished stage ends here while the hand-over is pending, so the 100
  // points are added once.
  if (isHandingOver()) return;
  GameSaveData::getInstance()->addScore(100);
  showScore(ScoreKind::Great, worldPositionOf(bowl_), nullptr);
  playStepParticle(sceneJson, engine::Vec2::ZERO);
  sceneJson->setEnabled(false, true);
  setFood();
  if (!bowl_) engine::log("P009_03: no bowl \"wareface\" to carry; the oven bakes an empty tray");
  // The bowl is carried only as the scene leaves for the oven: a scene left before carries none.
  handOverAfter(kHandOverDelay, [this] {
    if (bowl_) GameManager::getInstance()->setReplaceNode(bowl_, kBowlTag);
  });
}

// Sums the plates' counters: two pieces from plate 2 and one from plate 5 give 3.
int P009_03::getPutFoodCount() const { return std::accumulate(counters_.begin(), counters_.end(), 0); }

void P009_03::setFood() {
  GameSaveData::getInstance()->setP009FoodType(SoupRules::soupTypeOf(GameSaveData::getInstance()->getP009FoodKind1(), counters_));
}

// ----- bread -----

int P009_03::breadIndexOf(engine::Node* node) const {
  // A linear search over the slices; -1 tells the handlers that the node is not one of them.
  for (int n = 0; n < kBreadSlices; ++n) {
    if (bread_[static_cast<size_t>(n)] == node) return n;
  }
  return -1;
}

bool P009_03::onBreadTouchAble(engine::Node* node, VoTouchEvent* event) {
  const int n = breadIndexOf(node);
  if (n < 0 || !event || !event->touch) return false;
  VoSprite* slice = bread_[static_cast<size_t>(n)];
  if (ringBread_) {
    Interaction::tip(ringBread_, kRingBlink, 0.f, 0, true, kRingBlinkPause, kRingBlinkSeconds, nullptr, nullptr);
  }
  // The whole bread layer is disabled while a slice is held, so the other one can't be picked up
  // meanwhile. onBreadTouchEnded() enables it again, except after the last slice.
  breadLayer_->setEnabled(false, true);
  stopFingerTip();
  // Cleared at each touch, so a slice released before a second move counts as a miss and glides
  // back.
  breadOver_[static_cast<size_t>(n)] = false;
  Common::sound.play("Common:take");
  // Tagged so that the next moves can stop this glide alone and leave the scaling, which runs as a
  // separate action, to finish.
  engine::Action* toFinger = engine::MoveTo::create(kQuick, inParentOf(slice, event->touch->getLocation()));
  toFinger->setTag(kToFingerTag);
  slice->runAction(toFinger);
  slice->runAction(engine::ScaleTo::create(kQuick, slice->getSavedScaleX() * kLiftScale, slice->getSavedScaleY() * kLiftScale));
  slice->setLocalZOrder(kHeldZOrder);
  return true;
}

bool P009_03::onBreadWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  const int n = breadIndexOf(node);
  if (n < 0 || !event || !event->touch) return false;
  VoSprite* slice = bread_[static_cast<size_t>(n)];
  // The first move leaves the slice gliding to the finger.
  if (!breadDragged_[static_cast<size_t>(n)]) {
    breadDragged_[static_cast<size_t>(n)] = true;
    return false;
  }
  // Tested before the slice is moved, so it judges where the slice stood up to this event, not the
  // finger's new place.
  breadOver_[static_cast<size_t>(n)] = GameUtils::isPointInsideCircle(slice->getPositionWorld(), target_, kBreadRadius);
  slice->stopActionByTag(kToFingerTag);
  slice->setPosition(inParentOf(slice, event->touch->getLocation()));
  return false;
}

void P009_03::onBreadTouchEnded(engine::Node* node, VoTouchEvent*) {
  const int n = breadIndexOf(node);
  if (n < 0) return;
  VoSprite* slice = bread_[static_cast<size_t>(n)];
  // Ends the glide and the lift before the scale is restored; a lift still running would work
  // against it.
  slice->stopAllActions();
  slice->restoreSavedScale(kQuick);
  if (ringBread_) Interaction::stopTip(ringBread_);
  if (breadOver_[static_cast<size_t>(n)] && bowl_) {
    breadOver_[static_cast<size_t>(n)] = false;
    Common::sound.play("P009:003");
    ++breadCount_;
    GameUtils::layerChange(slice, bowl_, 0.f);
    slice->setLocalZOrder((ringBread_ ? ringBread_->getLocalZOrder() : 0) + 1);
    // After the first slice the layer is enabled again and the hint returns in three seconds.
    // After the second the layer stays disabled, since nextStep() slides it away.
    if (breadCount_ >= kBreadSlices) {
      nextStep();
      return;
    }
    breadLayer_->setEnabled(true, true);
    playBreadHint(kHintAgainDelay);
    return;
  }
  // A missed slice becomes usable only when it is back: its drag mark, its depth and the layer's
  // enabling are restored in the callback, so it can't be grabbed halfway.
  Interaction::move(slice, kEasedMove, slice->getSavedPosition(), 0.f, kBreadBackSeconds, engine::Vec2::ZERO, 1.f,
                    nullptr, engine::CallFunc::create([this, slice, n] {
                      slice->setEnabled(true, true);
                      breadDragged_[static_cast<size_t>(n)] = false;
                      slice->restoreSavedZOrder();
                      breadLayer_->setEnabled(true, true);
                      playBreadHint(kHintAgainDelay);
                    }));
}

// ----- toppings -----

bool P009_03::isItemDragOut(const VoTouchEvent* event) const {
  return event && SoupRules::isSidewaysDrag(event->deltaInWorld, listScrolled_);
}

bool P009_03::onFoodTouchAble(engine::Node* node, VoTouchEvent*) {
  auto* piece = dynamic_cast<VoLayer*>(node);
  // A user reference means the piece's copy is still out, for instance gliding back after a miss,
  // and a second drag would lose track of that copy.
  if (!piece || piece->getUserRef() || !list_ || stage_ != Stage::Toppings) return false;
  const int plate = std::clamp(piece->getTag(), 0, kPlates - 1);
  if (ringToppings_) {
    Interaction::tip(ringToppings_, kRingBlink, 0.f, 0, true, kRingBlinkPause, kRingBlinkSeconds, nullptr, nullptr);
  }
  piece->stopActionByTag(kPieceActionTag);
  engine::Action* swell = engine::ScaleTo::create(kQuick, g_foodScale1[static_cast<size_t>(plate)] + kTouchedGrowth);
  swell->setTag(kPieceActionTag);
  piece->runAction(swell);
  // Remembers where the list stands, so the moves can tell a scroll from a pull to the side.
  listY_ = list_->getPositionY();
  listScrolled_ = false;
  draggingOut_ = false;
  return true;
}

bool P009_03::onFoodWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  auto* piece = dynamic_cast<VoLayer*>(node);
  if (!piece || !event || !event->touch || !list_) return false;
  // Once set, the mark holds until the next touch, even if the list returns to where it was.
  if (std::fabs(list_->getPositionY() - listY_) > kListScrolledAbove) listScrolled_ = true;
  // Past this point the copy already exists; without this return each further move would make
  // another one.
  if (draggingOut_) return true;
  if (!isItemDragOut(event) || !soupLayer_) return false;
  // The copy lives in the soup layer and is what the player sees. The piece itself stays in the
  // list, hidden, and leads the copy by its own movement.
  VoBase* clone = piece->cloneToNode(soupLayer_, ZOrder::P009_03::kClonedTopping, false, true);
  if (!clone) {
    engine::log("P009_03: a topping could not be copied; it stays on its plate");
    return false;
  }
  draggingOut_ = true;
  Common::sound.play("Common:take");
  list_->pauseScroll();
  // Saved before the piece starts moving, since both endings of the drag put it back at this
  // position.
  piece->saveCurrentPosition();
  piece->setUserRef(clone->nodeInstance());
  piece->setVisible(false);
  clone->followNode(piece, engine::Vec2::ZERO, true, true);
  const int plate = std::clamp(piece->getTag(), 0, kPlates - 1);
  piece->stopActionByTag(kPieceActionTag);
  // Grows the piece to its dragged scale while it catches up with the finger: plate 0 goes to 0.65
  // + 0.2 = 0.85 and shrinks to 0.65 once laid.
  engine::Action* out = engine::Spawn::create(
      engine::MoveTo::create(kQuick, inParentOf(piece, event->touch->getLocation())),
      engine::ScaleTo::create(kQuick, g_foodScale2[static_cast<size_t>(plate)] + kDraggedGrowth), nullptr);
  out->setTag(kPieceActionTag);
  piece->runAction(out);
  return true;
}

void P009_03::onFoodTouchEnded(engine::Node* node, VoTouchEvent* event) {
  auto* piece = dynamic_cast<VoLayer*>(node);
  if (!piece) return;
  if (list_) list_->restoreSavedZOrder();
  if (ringToppings_) Interaction::stopTip(ringToppings_);
  auto* clone = dynamic_cast<VoBase*>(piece->getUserRef());
  // The touch was a tap or a scroll, so no copy was made and only the swelling has to be undone.
  if (!draggingOut_ || !clone) {
    piece->stopActionByTag(kPieceActionTag);
    piece->runAction(engine::ScaleTo::create(kQuick, piece->getSavedScaleX(), piece->getSavedScaleY()));
    return;
  }
  draggingOut_ = false;
  const int plate = std::clamp(piece->getTag(), 0, kPlates - 1);
  const bool onBowl = event && GameUtils::isTouchInsideCircle(event->touch, target_, kDropRadius) && bowl_ &&
                      stage_ == Stage::Toppings;
  if (!onBowl) {
    piece->stopActionByTag(kPieceActionTag);
    // The reference keeps the copy alive until the callback removes it, even after the piece's
    // user reference has been cleared there.
    engine::RefPtr<engine::Node> copy(clone->nodeInstance());
    piece->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(kToppingBackSeconds, piece->getSavedPosition()),
                              engine::ScaleTo::create(kToppingBackSeconds, piece->getSavedScaleX(),
                                                      piece->getSavedScaleY()),
                              nullptr),
        engine::CallFunc::create([this, piece, copy] {
          piece->setUserRef(nullptr);
          piece->setVisible(true);
          if (list_) list_->resumeScroll();
          copy->removeFromParent();
        }),
        nullptr));
    return;
  }
  ++counters_[static_cast<size_t>(plate)];
  ++toppingCount_;
  // Two of five toppings show as 40 percent.
  if (bar_) bar_->setPercentage(static_cast<float>(toppingCount_) * 100.f / static_cast<float>(kToppings));
  // The fifth topping starts the cheese stage before it is laid itself. onBowl has been decided by
  // then, so the changed stage doesn't stop the lines below from laying it.
  if (toppingCount_ >= kToppings) nextStep();
  Common::sound.play("P009:003");
  engine::Node* laid = clone->nodeInstance();
  // The copy has to stop following first, or it would be drawn along when the piece returns to its
  // plate below.
  clone->followNode(nullptr);
  GameUtils::layerChange(laid, bowl_, 0.f);
  laid->runAction(engine::ScaleTo::create(kQuick, g_foodScale2[static_cast<size_t>(plate)]));
  laid->setLocalZOrder((ringToppings_ ? ringToppings_->getLocalZOrder() : 0) + 1);
  const int bits = static_cast<int>(laid->getChildrenCount());
  if (bits > 1) {
    // One random factor between 1 and 1.5 serves the whole topping, so its bits move apart but
    // keep their arrangement: at 1.2 a bit at (10, -5) goes to (12, -6).
    const float g = 1.f + kScatter * engine::Random::uniform01();
    for (int k = 1; k <= bits; ++k) {
      if (engine::Node* bit = laid->getChildByName(NumberedText::of("%02d", k))) bit->setPosition(bit->getPosition() * g);
    }
  }
  if (list_) list_->resumeScroll();
  // The piece goes back to its place and scale but, unlike after a miss, is not shown again, so a
  // used topping leaves a gap on its plate.
  piece->stopAllActions();
  piece->setPosition(piece->getSavedPosition());
  piece->setScale(piece->getSavedScaleX(), piece->getSavedScaleY());
  piece->setUserRef(nullptr);
}
