/*
 * Drives a lamp repair through the stages in stage_, with the touch callbacks doing the work and a
 * check after a release deciding what comes next. Progress lives in node tags: 0 means still to do
 * and 1 means done, on bulbs in the first and third stages and on holders in the second. The same
 * three bulb nodes serve throughout: they shrink into the plate, go back to their saved places,
 * take a new picture from the picker's item and are then turned. The positions saved in initStep1
 * must therefore stay valid until the last stage, where they are the upper limit of the screwing.
 */
#include "scenes/minigames/P020.h"

#include <cmath>
#include <string>

#include "document/VoLayerJson.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "framework/VoButton.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "gameplay/NoviceFinger.h"
#include "gameplay/ScrollItem.h"
#include "gameplay/ScrollLayer.h"
#include "gameplay/TipArrowSprite.h"
#include "platform/VoUtils.h"
#include "shell/SceneFlow.h"
#include "shell/ZOrder.h"

namespace {

using engine::Node;
using engine::Vec2;

const PBase::Registration<P020> s_loader(GAME_P020);

constexpr float kArrowLift = 50.f;

std::string nodeName(const char* prefix, int n) { return VoUtils::stringAddInt(prefix, n, 1); }

// The unit vector from the node's world position to the touch; zero when they coincide.
Vec2 directionTo(Node* node, const VoTouchEvent* event) {
  // A missing node, parent or touch also gives zero, which the turning code takes as no movement,
  // since its cross product is then 0.
  if (!node || !node->getParent() || !event || !event->touch) return Vec2::ZERO;
  Vec2 direction = event->touch->getLocation() - node->getParent()->convertToWorldSpace(node->getPosition());
  // Normalizing needs a length above zero.
  if (direction.length() <= 0.f) return Vec2::ZERO;
  return direction.getNormalized();
}

// Places a node at a world point, in its parent's space.
void placeAtWorld(Node* node, const Vec2& world) {
  if (node && node->getParent()) node->setPosition(node->getParent()->convertToNodeSpace(world));
}

// Without a parent the result is the world origin, which a caller can't tell from a real position
// there.
Vec2 worldOf(Node* node) {
  return node && node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : Vec2::ZERO;
}

}  // namespace

// ----- set-up and entrance -----

void P020::initStep1() {
  stage_ = Stage::BurntBulbs;
  for (int n = 1; n <= kLamps; ++n) {
    const size_t i = static_cast<size_t>(n - 1);
    VoSprite* bulb = findSprite(nodeName("burntbulb_0", n).c_str());
    bulbs_[i] = bulb;
    if (bulb) {
      bulb->noClickMoveEffect();
      bulb->setOnTouchAble([this](Node* node, VoTouchEvent* event) { return onBulbTouchBegin(node, event); });
      bulb->setOnWillMoveTo([this](Node* node, VoTouchEvent* event) { return onBulbTouchMove(node, event); });
      bulb->setOnTouchEnded([this](Node* node, VoTouchEvent* event) { onBulbTouchEnd(node, event); });
      // This position is the target of a missed drop, the place restored in step1End and the
      // height that step 3 measures the sinking from.
      bulb->saveCurrentPosition();
      bulb->saveCurrentZOrder();
      bulb->setTag(0);
    }
    shades_[i] = findSprite(nodeName("lampshade_0", n).c_str());
    holders_[i] = findNode(nodeName("lampholder_0", n).c_str());
    // 0 marks an empty holder; onItemTouchEnd sets 1 and showNext waits for 1 on all of them.
    if (holders_[i]) holders_[i]->setTag(0);
    darkShades_[i] = findSprite(nodeName("lampshade_dark_0", n).c_str());
    litShades_[i] = findSprite(nodeName("lampshade_bright_0", n).c_str());
    if (darkShades_[i]) darkShades_[i]->setVisible(false);
    if (litShades_[i]) litShades_[i]->setVisible(false);
  }
  plate_ = findSprite("bulb_plate_back");
  if (plate_) {
    // Saved before fadeLampShade moves the plate off the screen, because the entrance slides it
    // back to this point.
    plate_->saveCurrentPosition();
    plate_->setVisible(false);
  }
  if (Node* big = findNode("sidebar_big_bulb")) big->setVisible(false);
  control_ = findSprite("control");
  if (control_) control_->setVisible(false);
}

void P020::onEnterTransitionDidFinish() {
  // Not the scene base's entrance: the test menu's scene plays no music, keeps no enter time and
  // sends no analytics.
  VoLayer::onEnterTransitionDidFinish();
  playIntroAction();
}

void P020::playIntroAction() { fadeLampShade(); }

void P020::fadeLampShade() {
  for (VoSprite* shade : shades_) {
    if (shade) Interaction::hide(shade, 1, 0.f, 1.f, Vec2(-9999.f, -9999.f), false, nullptr, nullptr);
  }
  if (plate_ && plate_->getParent()) {
    plate_->setVisible(true);
    const Vec2 world = worldOf(plate_);
    // Only x changes, so the plate comes in level: with the visible left edge at 0 and a plate 200
    // wide it starts at world x -200, then returns to its saved place.
    placeAtWorld(plate_, Vec2(visibleRect.getMinX() - plate_->getContentSize().width, world.y));
    plate_->restoreSavedPosition(0.5f);
  }
  step1Arrow_ = TipArrowSprite::create(nullptr, Vec2::ZERO, 0.f, 1.f);
  if (step1Arrow_ && sceneJson) {
    step1Arrow_->updateRotation(-90.f);
    // The arrow must have a parent before beginStep1Tip, as placeArrowAtFirstBulb gives up on an
    // arrow without one.
    sceneJson->addChild(step1Arrow_, ZOrder::kOverLayoutChildren);
  }
  beginStep1Tip();
}

// Steps 1 and 3 share this. It takes the first bulb in index order whose tag is 0, so the hint
// moves on as bulbs are finished, and does nothing once none is left.
void P020::placeArrowAtFirstBulb(TipArrowSprite* arrow, int type) {
  if (!arrow || !arrow->getParent()) return;
  for (VoSprite* bulb : bulbs_) {
    if (!bulb || bulb->getTag() != 0) continue;
    // The offset is half of both heights plus the lift: a bulb 100 high and an arrow 60 high give
    // 50 + 30 + 50 = 130 above the bulb's position. It is added in world space and converted
    // afterwards, since bulb and arrow can have different parents.
    const Vec2 top = worldOf(bulb) + Vec2(0.f, bulb->getContentSize().height / 2.f +
                                                   arrow->getContentSize().height / 2.f + kArrowLift);
    arrow->updatePosition(arrow->getParent()->convertToNodeSpace(top));
    arrow->playTipAniDelay(static_cast<KuAniTypeArrow>(type), 3.f);
    return;
  }
}

// ----- step 1 -----

void P020::beginStep1Tip() { placeArrowAtFirstBulb(step1Arrow_, KuAniTypeArrowSlide); }

void P020::endStep1Tip() {
  if (step1Arrow_) step1Arrow_->stopTipAni();
}

bool P020::onBulbTouchBegin(Node* node, VoTouchEvent*) {
  auto* bulb = VoBase::convertToVoBase(node);
  if (!bulb || stage_ != Stage::BurntBulbs) return false;
  endStep1Tip();
  // The click flag is borrowed here to mean "has reached the plate": cleared at the start, set by
  // onBulbTouchMove and read by onBulbTouchEnd.
  bulb->setIsClick(false);
  bulb->setEnabled(false, true);
  // Raised above the layout while it is carried; restoreSavedZOrder undoes this on a miss and in
  // step1End.
  node->setLocalZOrder(ZOrder::kOverLayoutChildren);
  return true;
}

bool P020::onBulbTouchMove(Node* node, VoTouchEvent* event) {
  auto* bulb = VoBase::convertToVoBase(node);
  if (!bulb || !plate_ || !event) return true;
  if (bulb->getContentRectInWorld().intersectsRect(plate_->getContentRectInWorld())) {
    // Touching the plate is enough, the player need not let go over it. The flag is set before the
    // touch is ended because the end handler reads it to tell a hit from a miss.
    bulb->setIsClick(true);
    bulb->endThisTouch(event->touch);
  }
  return true;
}

void P020::onBulbTouchEnd(Node* node, VoTouchEvent*) {
  auto* bulb = VoBase::convertToVoBase(node);
  if (!bulb) return;
  // Without a plate there is nowhere to drop, so the bulb goes home as after a miss.
  if (!bulb->isClick() || !plate_) {
    // Disabled until home: a bulb caught again in flight would start a second move that adds to
    // this one and carries it past its lamp.
    bulb->restoreSavedPosition(0.4f, false, true, true);
    bulb->restoreSavedZOrder();
    beginStep1Tip();
    return;
  }
  // Tagged before the flight, so the hint already passes over this bulb and step1End finds it done
  // when the flight's callback runs.
  node->setTag(1);
  // The bulb moves to the plate and shrinks to nothing over the same 0.4 seconds, and only then is
  // it hidden and the step checked.
  node->runAction(engine::Sequence::create(
      engine::Spawn::create(engine::MoveTo::create(0.4f, bulb->getPositionFromNode(plate_)),
                            engine::ScaleTo::create(0.4f, 0.f)),
      engine::Hide::create(), engine::CallFunc::create([this] { step1End(); })));
}

void P020::step1End() {
  // One bulb still tagged 0 keeps the step open and gets the hint. Bulbs absent from the layout
  // don't count as waiting.
  for (VoSprite* bulb : bulbs_) {
    if (bulb && bulb->getTag() == 0) {
      beginStep1Tip();
      return;
    }
  }
  // Guards the particle, the plate's exit and the start of step 2 against running twice.
  if (step1Done_) return;
  step1Done_ = true;
  playParticle(sceneJson, "step01", Vec2::ZERO);
  if (plate_) {
    const Vec2 world = worldOf(plate_);
    // The target is one plate width left of world x 0 at the same height, turned into the parent's
    // space because MoveTo works there.
    Vec2 out(-plate_->getContentSize().width, world.y);
    if (plate_->getParent()) out = plate_->getParent()->convertToNodeSpace(out);
    plate_->runAction(engine::MoveTo::create(0.5f, out));
  }
  for (VoSprite* bulb : bulbs_) {
    if (!bulb) continue;
    // Actions stop first, or a running move or scale would overwrite the values restored below.
    // The scale has to be reset because the flight ends at 0. Nothing here undoes the flight's
    // Hide; onItemTouchEnd shows the bulb again.
    bulb->stopAllActions();
    bulb->setScale(1.f);
    bulb->restoreSavedZOrder();
    bulb->restoreSavedPosition(0.f);
    bulb->setEnabled(false, true);
    bulb->removeTouchEventListener();
  }
  startStep2();
}

// ----- step 2 -----

void P020::startStep2() {
  stage_ = Stage::NewBulbs;
  // Creates the picker and the finger, so it has to come before the tip that uses both.
  initStep2();
  beginStep2_1Tip();
}

void P020::initStep2() {
  picker_ = ScrollLayer::create("burntbulb_", SCROLL_DRAG_LEFT, 10, true, true);
  if (!picker_ || !sceneJson) {
    engine::log("P020: no item picker for the new bulbs");
    return;
  }
  picker_->setScrollItemTouchBeginCallBack([this](Node* node, VoTouchEvent* event) { return onItemTouchBegin(node, event); });
  picker_->setScrollItemTouchMoveCallBack([this](Node* node, VoTouchEvent* event) { return onItemTouchMove(node, event); });
  picker_->setScrollItemTouchEndCallBack([this](Node* node, VoTouchEvent* event) { onItemTouchEnd(node, event); });
  picker_->initItemSelectFromIndex(0);
  picker_->setPosition(Vec2(visibleRect.getMaxX(), visibleSize.height / 2.f));
  sceneJson->addChild(picker_, ZOrder::kOverLayoutChildren);
  picker_->show(0.f, 0.f);
  finger_ = NoviceFinger::create();
  if (finger_) sceneJson->addChild(finger_, ZOrder::kOverLayoutChildren);
  // An arrow is prepared above every holder found, but its animation waits for beginStep2_2Tip,
  // when an item is picked up.
  for (int n = 0; n < kLamps; ++n) {
    Node* holder = holders_[static_cast<size_t>(n)];
    TipArrowSprite* arrow = holder ? TipArrowSprite::create(nullptr, Vec2::ZERO, 0.f, 1.f) : nullptr;
    if (!arrow) continue;
    const Vec2 top = worldOf(holder) + Vec2(0.f, holder->getContentSize().height / 2.f +
                                                     arrow->getContentSize().height / 2.f + kArrowLift);
    sceneJson->addChild(arrow, ZOrder::kOverLayoutChildren);
    arrow->updatePosition(sceneJson->convertToNodeSpace(top));
    arrow->updateRotation(-90.f);
    holderArrows_[static_cast<size_t>(n)] = arrow;
  }
}

// The demonstration drag runs from the picker's centre to the second holder. Only startStep2
// starts it, so after the first touch of an item it doesn't come back.
void P020::beginStep2_1Tip() {
  if (!finger_ || !picker_ || !holders_[1]) return;
  finger_->delayStartMoveFingerTipsForever(picker_->getCenterInWorld(), worldOf(holders_[1]), 0.5f, 3.f);
}

void P020::endStep2_1Tip() {
  if (finger_) finger_->stopMoveFingerTips();
}

void P020::beginStep2_2Tip() {
  for (int n = 0; n < kLamps; ++n) {
    TipArrowSprite* arrow = holderArrows_[static_cast<size_t>(n)];
    Node* holder = holders_[static_cast<size_t>(n)];
    // Filled holders get no arrow, so the hints thin out as the step goes on.
    if (arrow && holder && holder->getTag() == 0) arrow->playTipAni(KuAniTypeArrowSlide, true, 0.f, 0.f, 1.f);
  }
}

void P020::endStep2_2Tip() {
  for (TipArrowSprite* arrow : holderArrows_) {
    if (arrow) arrow->stopTipAni();
  }
}

bool P020::onItemTouchBegin(Node*, VoTouchEvent*) {
  endStep2_1Tip();
  beginStep2_2Tip();
  return true;
}

bool P020::onItemTouchMove(Node* node, VoTouchEvent*) {
  auto* item = dynamic_cast<ScrollItem*>(node);
  if (!item) return true;
  // The item's drag object is what gets tested against the holders, not the item itself.
  Node* dragged = item->getDragObject();
  bool over = false;
  for (Node* holder : holders_) {
    over = over || (dragged && holder &&
                    GameUtils::isNodeIntersectOtherNode(dragged, holder, engine::Size(1.f, 1.f), engine::Size(1.f, 1.f)));
  }
  item->setMovingCollide(over);
  return true;
}

void P020::onItemTouchEnd(Node* node, VoTouchEvent*) {
  endStep2_2Tip();
  auto* item = dynamic_cast<ScrollItem*>(node);
  auto* dragged = VoBase::convertToVoBase(item ? item->getDragObject() : nullptr);
  // Holders are tried in index order and the first overlap takes the drop, so a bulb lying across
  // two holders fills the lower index. A filled holder is not skipped: another drop there replaces
  // its bulb's picture.
  for (int n = 0; n < kLamps && dragged; ++n) {
    Node* holder = holders_[static_cast<size_t>(n)];
    VoSprite* bulb = bulbs_[static_cast<size_t>(n)];
    if (!holder || !bulb || !bulb->getParent() ||
        !GameUtils::isNodeIntersectOtherNode(dragged->nodeInstance(), holder, engine::Size(1.f, 1.f),
                                             engine::Size(1.f, 1.f))) {
      continue;
    }
    holder->setTag(1);
    // The clone is added to the bulb's own parent, so bulb->getPosition() can be used directly as
    // the target of its move.
    VoBase* copy = dragged->cloneToNode(bulb->getParent(), dragged->nodeInstance()->getLocalZOrder(), false, true);
    dragged->nodeInstance()->setVisible(false);
    if (copy) {
      // After 0.2 seconds the hidden bulb takes over the clone's picture and appears in the same
      // place. RemoveSelf comes last because the callback still reads the clone. If no file name
      // can be read, the bulb is shown with the picture it had.
      copy->nodeInstance()->runAction(engine::Sequence::create(
          engine::MoveTo::create(0.2f, bulb->getPosition()), engine::CallFunc::create([bulb, copy] {
            if (auto* picture = dynamic_cast<VoSprite*>(copy->nodeInstance())) {
              const std::string file = picture->getSpriteFileName();
              if (!file.empty()) bulb->initWithFile(file, true);
            }
            bulb->setVisible(true);
          }),
          engine::RemoveSelf::create()));
    }
    break;
  }
  // Runs after misses too, and has no effect until the last holder is tagged.
  showNext();
}

void P020::showNext() {
  for (Node* holder : holders_) {
    // A missing holder counts as unfilled.
    if (!holder || holder->getTag() != 1) return;
  }
  showNextButton();
}

void P020::step2End() {
  if (picker_) {
    picker_->setEnabled(false, true);
    picker_->hide(0.f, false);
  }
  endStep2_1Tip();
  endStep2_2Tip();
  startStep3();
}

// ----- step 3 -----

void P020::startStep3() {
  stage_ = Stage::Tightening;
  initStep3();
  beginStep3Tip();
}

void P020::initStep3() {
  for (VoSprite* bulb : bulbs_) {
    if (!bulb) continue;
    // Step 1 left these tags at 1; from here 1 means screwed tight.
    bulb->setTag(0);
    bulb->noClickMoveEffect();
    bulb->setEnabled(true, true);
    // step1End removed the listeners and disabled the bulbs, so both are set up anew for turning.
    bulb->setOnTouchAble([this](Node* node, VoTouchEvent* event) { return onRepairBulbTouchBegin(node, event); });
    bulb->setOnWillMoveTo([this](Node* node, VoTouchEvent* event) { return onRepairBulbTouchMove(node, event); });
    bulb->setOnTouchEnded([this](Node* node, VoTouchEvent* event) { onRepairBulbTouchEnd(node, event); });
  }
  step3Arrow_ = TipArrowSprite::create("game/common/arrowBend.png", Vec2::ZERO, 0.f, 1.f);
  if (step3Arrow_ && sceneJson) sceneJson->addChild(step3Arrow_, ZOrder::kOverLayoutChildren);
  lightButton_ = sceneJson ? sceneJson->getSubButton("control_Button") : nullptr;
  if (lightButton_) {
    lightButton_->setOnClick([this](Node* node, VoTouchEvent* event) { onControlClick(node, event); });
  } else {
    engine::log("P020: no light button \"control_Button\"");
  }
  for (VoSprite* shade : darkShades_) {
    if (!shade) continue;
    shade->setVisible(true);
    // The hanging place is saved before the shade is lifted out of sight above the top edge;
    // step3End lowers it to this point.
    shade->saveCurrentPosition();
    const Vec2 world = worldOf(shade);
    placeAtWorld(shade, Vec2(world.x, visibleRect.getMaxY() + shade->getContentSize().height));
  }
}

void P020::beginStep3Tip() { placeArrowAtFirstBulb(step3Arrow_, KuAniTypeArrowSwing); }

void P020::endStep3Tip() {
  if (step3Arrow_) step3Arrow_->stopTipAni();
}

// From 90 to 80 degrees the difference is -10, which is clockwise. The second range handles the
// jump of atan2 at 180 degrees: from -170 to 170 the difference is 340, really a clockwise turn of
// 20. The opposite crossing gives -340 and counts as counterclockwise, as do differences of 0 and
// 180 either way.
bool P020::isClockwiseTurn(const Vec2& reference, const Vec2& current) {
  const int from = static_cast<int>(std::atan2(reference.y, reference.x) * 57.29578f);
  const int to = static_cast<int>(std::atan2(current.y, current.x) * 57.29578f);
  const int difference = to - from;
  return (difference >= -179 && difference <= -1) || (difference >= 181 && difference <= 360);
}

bool P020::onRepairBulbTouchBegin(Node* node, VoTouchEvent* event) {
  if (stage_ != Stage::Tightening) return false;
  endStep3Tip();
  // The first move is measured from here; later moves update it as the bulb sinks or rises.
  reference_ = directionTo(node, event);
  return true;
}

bool P020::onRepairBulbTouchMove(Node* node, VoTouchEvent* event) {
  auto* bulb = VoBase::convertToVoBase(node);
  if (!bulb) return false;
  const Vec2 current = directionTo(node, event);
  // For unit vectors the cross product is the sine of the angle between them, so a move of 30
  // degrees shifts the bulb by 0.5 * 1.6 = 0.8. In small moves the full depth of 30 takes 18.75
  // radians, close to three whole turns.
  const float sink = std::fabs(reference_.x * current.y - reference_.y * current.x) * kTurnFactor;
  const float saved = bulb->getSavedPosition().y;
  const float y = node->getPositionY() + (isClockwiseTurn(reference_, current) ? -sink : sink);
  // The bulb stays between its saved height and kTightDepth below it. At either limit reference_
  // is kept, so the next move is measured from the older direction.
  if (y >= saved) {
    node->setPositionY(saved);
  } else if (y <= saved - kTightDepth) {
    node->setPositionY(saved - kTightDepth);
    // Nothing in this handler clears the tag, so turning back before letting go still leaves the
    // bulb tight.
    node->setTag(1);
  } else {
    node->setPositionY(y);
    reference_ = current;
  }
  return false;
}

void P020::onRepairBulbTouchEnd(Node* node, VoTouchEvent*) {
  if (node->getTag() == 1) {
    step3End();
  } else {
    beginStep3Tip();
  }
}

void P020::step3End() {
  bool loose = false;
  // The loop runs to the end even after finding a loose bulb, so that every tight one is switched
  // off and can't be unscrewed.
  for (VoSprite* bulb : bulbs_) {
    if (!bulb) continue;
    if (bulb->getTag() == 1) {
      bulb->setEnabled(false, true);
    } else {
      loose = true;
    }
  }
  if (loose) {
    beginStep3Tip();
    return;
  }
  if (step3Done_) return;
  step3Done_ = true;
  for (int n = 0; n < kLamps; ++n) {
    if (VoSprite* shade = darkShades_[static_cast<size_t>(n)]) {
      // The first time value grows with the index, 0, 0.5 and 1 second, and the panel below
      // carries on with 1.5.
      Interaction::move(shade, 1, shade->getSavedPosition(), static_cast<float>(n) * 0.5f, 0.f, Vec2::ZERO, 1.f,
                        nullptr, nullptr);
    }
  }
  // Off until the panel's move has finished, when the callback below turns it on.
  if (lightButton_) lightButton_->setEnabled(false, true);
  lightOn_ = false;
  if (!control_ || !control_->getParent()) {
    engine::log("P020: no control panel \"control\"; the light cannot be switched");
    return;
  }
  control_->setVisible(true);
  const Vec2 world = worldOf(control_);
  // The resting place is set first, half the panel's width from the left edge (x 100 for a width
  // of 200), and saved. Then the panel goes below the screen at the same x, so it rises straight
  // up to the saved point.
  placeAtWorld(control_, Vec2(visibleRect.getMinX() + control_->getContentSize().width / 2.f, world.y));
  control_->saveCurrentPosition();
  placeAtWorld(control_, Vec2(worldOf(control_).x, -control_->getContentSize().height));
  Interaction::move(control_, 1, control_->getSavedPosition(), 1.5f, 0.5f, Vec2::ZERO, 1.f, nullptr,
                    engine::CallFunc::create([this] {
                      if (lightButton_) lightButton_->setEnabled(true, true);
                    }));
}

void P020::onControlClick(Node*, VoTouchEvent*) {
  lightOn_ = !lightOn_;
  for (int n = 0; n < kLamps; ++n) {
    // Dark and lit shades take opposite visibility from the one flag, so a lamp shows one of the
    // two.
    if (VoSprite* dark = darkShades_[static_cast<size_t>(n)]) dark->setVisible(!lightOn_);
    if (VoSprite* lit = litShades_[static_cast<size_t>(n)]) lit->setVisible(lightOn_);
  }
  // Asked for whenever the light goes on; switching it off again doesn't withdraw the button.
  if (lightOn_) showNextButton();
}

void P020::onNextButtonClick() {
  PBase::onNextButtonClick();
  // step2End moves stage_ on to Tightening, so the branches must stay exclusive: a second plain if
  // would end the game with the same click. In the first stage only the base handler acts.
  if (stage_ == Stage::NewBulbs) {
    step2End();
  } else if (stage_ == Stage::Tightening) {
    gameEnd();
  }
}

void P020::gameEnd() { SceneFlow::moveOn(GAME_P020, SceneExit::MiniGameDone); }
