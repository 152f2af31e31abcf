/*
 * Runs the lamp repair as a series of phases: burnt bulbs go to a plate, new ones are dragged from
 * a side list into the sockets, and then tightening_ and shades_ take over. Steps are chained
 * through action callbacks, so a phase starts when the movement before it has ended. Touch
 * handlers check phase_ together with inputOpen_, which is closed while things move by themselves.
 * socketFilled_ decides when all lamps have a bulb, and placedBulbs_ carries those bulbs on to the
 * lighting of the shades.
 */
#include "scenes/minigames/P011.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "document/VoLayerJson.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoScrollItem.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "gameplay/TipArrowSprite.h"
#include "platform/NumberedText.h"
#include "scenes/minigames/MiniGameEnding.h"
#include "shell/Common.h"
#include "shell/ZOrder.h"
#include "shell/GameSaveData.h"

namespace {

using engine::Node;
using engine::Vec2;

const PBase::Registration<P011> s_loader(GAME_P011);

// Tag of a list bulb's pull-out move, which must end before the bulb follows the finger.
constexpr int kPullOutTag = 2501;
constexpr int kHeldZOrder = ZOrder::kOverContent;
constexpr float kHintDelay = 3.f;
constexpr float kHintPause = 3.f;
constexpr int kHintStrokes = 3;
constexpr const char* kDropIn = "drop in";
constexpr const char* kComplete = "complete";

// Gives the finger's place in the node's own space, so callers pass the parent of whatever they
// want to move. Without a node or a touch the result is the origin.
Vec2 touchIn(Node* node, const VoTouchEvent* event) {
  if (!node || !event || !event->touch) return Vec2::ZERO;
  return node->convertToNodeSpace(event->touch->getLocation());
}

// A node's rectangle in world space, for the drop tests.
engine::Rect worldRect(Node* node) { return GameUtils::getCollideRectInNode(node, nullptr, engine::Size(1.f, 1.f)); }

}  // namespace

// ----- set-up -----

void P011::initGameData() {
  const int room = GameSaveData::getInstance()->getRoomIdxIntoGame();
  // A stored -1 means no room was handed over, and room_ keeps the value it had.
  if (room != -1) room_ = room;
  loadRoomBackground();
  lampLayer_ = findNode("lampout");
  plate_ = findSprite("plate");
  platePlace_ = findNode("pos_plate");
  initBulbsAndSockets();
  initBulbList();
  shades_.init();
  tightening_.init();
}

void P011::loadRoomBackground() {
  if (room_ == 3) {
    for (const char* name : {"bg01", "bg00", "bg10", "bg11"}) {
      VoSprite* background = findSprite(name);
      if (!background) continue;
      const std::string suffix = std::string(name).substr(2);
      // The picture number is one below the room number: for room 3, "bg01" loads "bg/bg02_01.png"
      // from the image folder.
      background->loadSpriteTexture(std::string(kImages) + NumberedText::of("bg/bg%02d_", room_ - 1) + suffix + ".png",
                                    false, true);
    }
  }
}

void P011::initBulbsAndSockets() {
  for (int n = 1; n <= kLamps; ++n) {
    if (VoSprite* bulb = findSprite(NumberedText::of("burntbulb_%02d", n).c_str())) {
      bulb->noClickMoveEffect();
      TouchBinder::bind(bulb, this, &P011::onBulbTouchBegin, &P011::onBulbTouchMove, &P011::onBulbTouchEnd);
      burntBulbs_.push_back(bulb);
    }
    if (VoSprite* slot = findSprite(NumberedText::of("pos_Burntbulb_%02d", n).c_str())) plateSlots_.push_back(slot);
    // Sockets are numbered from 1 in names and tags but from 0 in the array, so lamp 3 is
    // sockets_[2]. Any part of a socket may stay null, and the code that uses it checks for that.
    Socket& socket = sockets_[static_cast<size_t>(n - 1)];
    socket.holder = findNode(NumberedText::of("lampholder_front%02d", n).c_str());
    if (socket.holder) {
      socket.holder->setTag(n);
      socket.zone = findChild(socket.holder, "collisionArea");
    }
    socket.ghost = findSprite(NumberedText::of("pos_bulb_%d", n).c_str());
  }
  // Slots are later taken from the front, so this shuffle is what makes the burnt bulbs land in
  // varying places on the plate.
  GameUtils::MakeRandomVector(plateSlots_);
}

void P011::initBulbList() {
  sidePanel_ = findLayer("sidebar");
  sidePanelPlace_ = findNode("pos_sidebar");
  bulbList_ = sidePanel_ ? dynamic_cast<VoScrollLayer*>(findChild(sidePanel_, "ScrollView")) : nullptr;
  if (sidePanel_ && !bulbList_) engine::log("P011: the side panel has no list \"ScrollView\"; no new bulbs can come");
  if (bulbList_) {
    bulbList_->setTouchSwallowsTouches(false);
    for (VoScrollItem* item : bulbList_->getItems()) {
      VoBase* content = item ? item->getContentBase() : nullptr;
      // The list may hold other things too; an item whose name lacks "bulb" gets no drag handlers.
      if (!content || content->nodeInstance()->getName().find("bulb") == std::string::npos) continue;
      content->noClickMoveEffect();
      content->setTouchPriority(128);
      TouchBinder::bind(content, this, &P011::onGoodBulbTouchBegin, &P011::onGoodBulbTouchMove,
                        &P011::onGoodBulbTouchEnd);
    }
  }
}

void P011::onEnterTransitionDidFinish() {
  PlayStep::onEnterTransitionDidFinish();
  beginGame();
}

void P011::onNextButtonClick() { PBase::onNextButtonClick(); }

void P011::onExit() {
  // A bulb out of the list and its copy hold each other; a scene left mid-drag lets them go.
  if (bulbList_) {
    for (VoScrollItem* item : bulbList_->getItems()) {
      VoBase* content = item ? item->getContentBase() : nullptr;
      if (!content) continue;
      // The copy is reached through the user reference, so its following must end before that
      // reference is cleared.
      if (auto* copy = dynamic_cast<VoBase*>(content->getUserRef())) copy->followNode(nullptr);
      content->setUserRef(nullptr);
    }
  }
  for (VoBase* bulb : placedBulbs_) bulb->followNode(nullptr);
  PlayStep::onExit();
}

// ----- burnt bulbs -----

void P011::beginGame() {
  // The phase is set at once, but inputOpen_ opens only when the plate has arrived, so no bulb can
  // be taken before there is a place to drop it.
  phase_ = Phase::BurntBulbs;
  PlayBrokenParticle();
  if (!plate_ || !platePlace_) {
    engine::log("P011: no plate to take the burnt bulbs; the repair cannot go on");
    return;
  }
  GameUtils::moveInSlaverLayer(plate_, plate_->getPositionFromNode(platePlace_), 1.f, 0.5f,
                               engine::CallFunc::create([this] {
                                 inputOpen_ = true;
                                 playBulbHint();
                               }));
}

void P011::PlayBrokenParticle() {
  Common::sound.play("P020:006");
  for (VoSprite* bulb : burntBulbs_) {
    GameUtils::playParticleToNode(sceneJson, "particles/broken.plist", bulb->getPositionWorld(), true, ZOrder::kOverPopups);
  }
}

// Starts the hint afresh from the bulbs still in their lamps, which is why it is called again
// after a missed drop and after a landing.
void P011::playBulbHint() {
  if (!plate_ || burntBulbs_.empty()) return;
  initFingerTip();
  GameUtils::playFingerTipFromNodes(fingerTip, burntBulbs_, plate_->getPositionWorld(), kHintDelay, kHintPause, true,
                                    kHintStrokes);
}

bool P011::onBulbTouchBegin(Node* node, VoTouchEvent* event) {
  auto* bulb = VoBase::convertToVoBase(node);
  if (!inputOpen_ || !bulb || phase_ != Phase::BurntBulbs) return false;
  Common::sound.play("Common:take");
  stopFingerTip();
  bulb->setEnabled(false, true);
  node->runAction(engine::MoveTo::create(0.1f, touchIn(node->getParent(), event)));
  node->setLocalZOrder(kHeldZOrder);
  return true;
}

bool P011::onBulbTouchMove(Node* node, VoTouchEvent* event) {
  auto* bulb = VoBase::convertToVoBase(node);
  if (!bulb || !plate_ || !event) return true;
  if (bulb->getContentRectInWorld().intersectsRect(plate_->getContentRectInWorld())) {
    // The mark must be set before the touch is ended, because onBulbTouchEnd tells a drop from a
    // miss by it. Touching the plate's rectangle is enough, so the bulb is taken while the finger
    // is still down.
    bulb->setUserString(kDropIn);
    bulb->endThisTouch(event->touch);
  }
  return true;
}

void P011::onBulbTouchEnd(Node* node, VoTouchEvent*) {
  auto* bulb = dynamic_cast<VoSprite*>(node);
  if (!bulb) return;
  if (bulb->getUserString() != kDropIn) {
    // The short move to the finger may still run; the bulb takes no touch until it is home.
    node->stopAllActions();
    bulb->restoreSavedPosition(0.2f, false, true, true);
    bulb->restoreSavedZOrder();
    playBulbHint();
    return;
  }
  // The mark is cleared so that it counts for this one drop.
  bulb->setUserString("");
  Common::sound.play("P020:005");
  // From here on the hint no longer points at this bulb, even though it is still on its way.
  std::erase(burntBulbs_, bulb);
  if (plateSlots_.empty()) {
    // A plate with fewer places than bulbs: the bulb still leaves its lamp.
    engine::log("P011: no free place left on the plate; the bulb is put away");
    bulb->setVisible(false);
    afterBulbLanded();
    return;
  }
  VoSprite* slot = plateSlots_.front();
  // Removing the slot now, not at the landing, keeps the next bulb from heading for the same
  // place.
  plateSlots_.erase(plateSlots_.begin());
  node->stopAllActions();
  node->runAction(engine::Sequence::create(
      engine::Spawn::create(engine::MoveTo::create(0.3f, bulb->getPositionFromNode(slot)),
                            engine::RotateTo::create(0.3f, slot->getRotation())),
      engine::CallFunc::create([this, bulb, slot] {
        // The bulb has taken the slot's position and rotation by now, so hiding it and showing the
        // slot's own sprite swaps one for the other in place.
        bulb->setVisible(false);
        slot->setVisible(true);
        afterBulbLanded();
      })));
}

void P011::afterBulbLanded() {
  if (!burntBulbs_.empty()) {
    playBulbHint();
    return;
  }
  // No burnt bulb is left to drag, so input closes until startNewBulbs has brought in the side
  // panel and its list.
  inputOpen_ = false;
  playStepParticle(nullptr, Vec2::ZERO);
  if (!plate_) return;
  GameUtils::moveOutSlaverLayer(plate_, plate_->getSavedPosition(), 1.f, 0.5f,
                                engine::CallFunc::create([this] { startNewBulbs(); }));
}

// ----- new bulbs -----

void P011::startNewBulbs() {
  phase_ = Phase::NewBulbs;
  if (!sidePanel_ || !bulbList_ || !sidePanelPlace_) {
    engine::log("P011: no side panel with its list and place; the repair cannot go on");
    return;
  }
  bulbList_->setEnabled(false, true);
  // The list is set to its minimum position out of sight, so that the run to the limit position
  // after the slide has a fixed start. Touches open only after both movements.
  bulbList_->setPositionX(bulbList_->getMinPosition());
  delayExecute(0.3f, [] { Common::sound.play("Common:uiIn"); });
  sidePanel_->runAction(engine::Sequence::create(
      engine::EaseBackOut::create(engine::MoveTo::create(0.5f, sidePanel_->getPositionFromNode(sidePanelPlace_))),
      engine::CallFunc::create([this] {
        MadeScrollToLimitPosition(bulbList_, engine::CallFunc::create([this] {
                                    bulbList_->setEnabled(true, true);
                                    inputOpen_ = true;
                                  }),
                                  0.5f);
      })));
}

// The bulb only shrinks here; whether the touch becomes a drag out of the list or a scroll is
// settled in onGoodBulbTouchMove.
bool P011::onGoodBulbTouchBegin(Node* node, VoTouchEvent*) {
  if (!inputOpen_ || phase_ != Phase::NewBulbs) return false;
  stopFingerTip();
  node->runAction(engine::ScaleTo::create(0.1f, 0.8f));
  return true;
}

bool P011::onGoodBulbTouchMove(Node* node, VoTouchEvent* event) {
  auto* item = VoBase::convertToVoBase(node);
  if (!item || !event || !bulbList_) return false;
  // The user reference tells the two states apart: empty means the bulb is still in the list, set
  // means it is out and has a copy. During the pull-out move the position is left alone, since
  // that action sets it in every frame.
  if (item->getUserRef()) {
    if (!node->getActionByTag(kPullOutTag)) node->setPosition(touchIn(node->getParent(), event));
    return false;
  }
  // A paused scroll means a bulb is already out, so this check also limits the player to one bulb
  // at a time.
  if (bulbList_->isScrollPaused() || !event->isDragOutDown(30.f, 50.f, 10.f)) return false;
  bulbList_->pauseScroll();
  Common::sound.play("Common:take");
  // Three nodes share the work from here. The placeholder fills the gap in the list, the copy
  // outside the list is what the player sees, and the original, soon hidden, keeps receiving the
  // touch and leads the copy.
  VoBase* placeholder = item->cloneToNode(node->getParent(), node->getLocalZOrder(), false, true);
  VoBase* copy = sidePanel_ && sidePanel_->getParent()
                     ? item->cloneToNode(sidePanel_->getParent(), kHeldZOrder, false, true)
                     : nullptr;
  if (!copy) {
    engine::log("P011: a list bulb could not be copied; it stays in its list");
    // Everything done since the pause is undone, so the list scrolls again and no doubled bulb
    // stays in it.
    if (placeholder) placeholder->nodeInstance()->removeFromParent();
    bulbList_->resumeScroll();
    return false;
  }
  if (placeholder) placeholders_[item] = placeholder->nodeInstance();
  item->setUserRef(copy->nodeInstance());
  copy->followNode(node, Vec2::ZERO, false, true);
  copy->nodeInstance()->runAction(engine::ScaleTo::create(0.1f, 1.f));
  node->setVisible(false);
  // The hint waits for the end of the pull-out; a drop before that stops the tagged action, and
  // the hint with it.
  engine::Action* pull = engine::Sequence::create(engine::MoveTo::create(0.1f, touchIn(node->getParent(), event)),
                                                  engine::CallFunc::create([this, item] { showHintBulb(item); }));
  pull->setTag(kPullOutTag);
  node->runAction(pull);
  return false;
}

void P011::showHintBulb(VoBase* item) {
  auto* source = dynamic_cast<VoSprite*>(item->nodeInstance());
  for (size_t i = 0; i < sockets_.size(); ++i) {
    VoSprite* ghost = sockets_[i].ghost;
    // Filled sockets show no ghost, though a bulb may still be dropped on them to replace the one
    // there.
    if (socketFilled_[i] || !ghost) continue;
    ghost->setVisible(true);
    // The ghost starts fully transparent, so it does not flash up at full strength before the tip
    // animation runs.
    ghost->setOpacity(0);
    if (source && *source->getSpriteFileName()) ghost->loadSpriteTexture(source->getSpriteFileName(), false, true);
    Interaction::tip(ghost, 1, 0.f, 0, true, 3.f, 0.5f, nullptr, nullptr);
  }
}

void P011::hideHintBulb() {
  for (const Socket& socket : sockets_) {
    if (!socket.ghost) continue;
    Interaction::stopTip(socket.ghost);
    socket.ghost->setVisible(false);
  }
}

// Does nothing for an item without a placeholder, so both ways a drag can end may call it without
// checking.
void P011::dropPlaceholder(VoBase* item) {
  auto found = placeholders_.find(item);
  if (found == placeholders_.end()) return;
  found->second->removeFromParent();
  placeholders_.erase(found);
}

void P011::onGoodBulbTouchEnd(Node* node, VoTouchEvent*) {
  auto* item = VoBase::convertToVoBase(node);
  if (!item) return;
  if (!item->getUserRef()) {
    // Touched without being pulled out: it only shrank in its place.
    node->stopActionByTag(kPullOutTag);
    item->restoreSavedScale(0.f);
    return;
  }
  // hit counts from 1, with 0 for a miss. The loop stops at the first zone touched, so a bulb over
  // sockets 2 and 3 goes to 2 and fills socketFilled_[1].
  int hit = 0;
  const engine::Rect rect = worldRect(node);
  for (size_t i = 0; i < sockets_.size() && !hit; ++i) {
    if (sockets_[i].zone && rect.intersectsRect(worldRect(sockets_[i].zone))) hit = static_cast<int>(i) + 1;
  }
  hideHintBulb();
  if (!hit) {
    sendItemBack(item);
    return;
  }
  // This must come before placeNewBulb, which asks IsPutRightIndexComplete whether this drop was
  // the last one needed.
  socketFilled_[static_cast<size_t>(hit - 1)] = true;
  if (auto* copy = dynamic_cast<Node*>(item->getUserRef())) copy->setTag(hit);
  item->setUserString(kComplete);
  item->setUserTag(static_cast<float>(hit));
  placeNewBulb(item, hit);
}

void P011::sendItemBack(VoBase* item) {
  Node* node = item->nodeInstance();
  node->stopActionByTag(kPullOutTag);
  // The hidden original travels home and the copy follows it. Only on arrival are the copy and the
  // placeholder removed and the original shown, and scrolling stays paused until then, so no
  // second bulb can be pulled out meanwhile.
  node->runAction(engine::Sequence::create(engine::MoveTo::create(0.2f, item->getSavedPosition()),
                                           engine::CallFunc::create([this, item, node] {
                                             if (auto* copy = dynamic_cast<VoBase*>(item->getUserRef())) {
                                               copy->followNode(nullptr);
                                               copy->nodeInstance()->removeFromParent();
                                             }
                                             item->setUserRef(nullptr);
                                             dropPlaceholder(item);
                                             node->setVisible(true);
                                             item->restoreSavedScale(0.f);
                                             if (bulbList_) {
                                               bulbList_->resumeScroll();
                                               bulbList_->updateScrollPosition(0.f, 0);
                                             }
                                           })));
}

void P011::placeNewBulb(VoBase* item, int socket) {
  Common::sound.play("P020:005");
  item->setUserString("");
  const bool allFilled = IsPutRightIndexComplete();
  Node* ghost = sockets_[static_cast<size_t>(socket - 1)].ghost;
  const std::string bulbName = NumberedText::of("PutAbulb%d", socket);
  // A bulb already in this socket must give up its name before the new one takes it. When all
  // sockets are filled by this drop, none is looked for.
  if (ghost && ghost->getParent() && !allFilled) retireBulbAt(ghost->getParent(), bulbName);
  inputOpen_ = false;
  // This reference keeps the copy alive while the item lets go of it and while it changes its
  // parent below.
  engine::RefPtr<Node> held(dynamic_cast<Node*>(item->getUserRef()));
  item->setUserRef(nullptr);
  auto* copy = VoBase::convertToVoBase(held.get());
  Node* node = item->nodeInstance();
  node->stopActionByTag(kPullOutTag);
  dropPlaceholder(item);
  // The original goes straight back to its place in the list, visible and at its saved scale, so
  // the same kind of bulb can be used for several sockets.
  node->setPosition(item->getSavedPosition());
  item->restoreSavedScale(0.f);
  node->setVisible(true);
  if (!copy || !lampLayer_ || !ghost) {
    engine::log("P011: the dropped bulb has no socket to go to");
    if (copy) copy->nodeInstance()->removeFromParent();
    // This path ends without a landing, so input and scrolling are reopened here instead of in
    // afterNewBulbLanded.
    inputOpen_ = true;
    if (bulbList_) bulbList_->resumeScroll();
    return;
  }
  copy->followNode(nullptr);
  GameUtils::layerChange(held.get(), lampLayer_, 0.f);
  // The list item's name travels with the bulb because LampShades reads the shade's colour from
  // it; the tag set next tells it which shade to light.
  copy->setUserString(node->getName());
  held->setTag(socket);
  held->setName(bulbName);
  held->setLocalZOrder(ghost->getLocalZOrder());
  // With the anchor at the middle of the bottom edge, the target below is where the bulb's foot
  // goes, whatever its height.
  held->setAnchorPoint(Vec2(0.5f, 0.f));
  placedBulbs_.push_back(copy);
  // The ghost's place is carried into the lamp layer's space through world space, and the bulb
  // aims 40 above it, then drops 20. For a ghost at height 300 it rises to 340 and rests at 320.
  const Vec2 above = lampLayer_->convertToNodeSpace(ghost->getParent()->convertToWorldSpace(ghost->getPosition())) +
                     Vec2(0.f, 40.f);
  held->runAction(engine::Sequence::create(
      engine::EaseSineOut::create(engine::MoveTo::create(0.3f, above)),
      engine::MoveBy::create(0.1f, Vec2(0.f, -20.f)),
      engine::CallFunc::create([this, copy, allFilled] { afterNewBulbLanded(copy, allFilled); })));
}

void P011::retireBulbAt(Node* holder, const std::string& bulbName) {
  auto* old = VoBase::convertToVoBase(holder->getChildByName(bulbName));
  if (!old) return;
  // The old bulb leaves the list at once, so the lighting of the shades ignores it while it fades.
  // Its name is emptied too, or a search by name could still find it during that half second.
  std::erase(placedBulbs_, old);
  old->nodeInstance()->setName("");
  old->nodeInstance()->runAction(engine::Sequence::create(engine::FadeOut::create(0.5f), engine::RemoveSelf::create()));
}

void P011::afterNewBulbLanded(VoBase* copy, bool allFilled) {
  // The resting place becomes the saved position, replacing the one the copy had from the list.
  copy->saveCurrentPosition();
  if (!allFilled) {
    inputOpen_ = true;
    if (bulbList_) {
      // A touch still held on the list is cancelled before scrolling resumes, so the list does not
      // pick up a drag begun during the landing.
      bulbList_->cancelThisTouch(nullptr);
      bulbList_->resumeScroll();
    }
    return;
  }
  if (!sidePanel_) {
    initTightenBulb();
    return;
  }
  delayExecute(0.3f, [] { Common::sound.play("Common:uiOut"); });
  sidePanel_->runAction(engine::Sequence::create(
      engine::EaseBackIn::create(engine::MoveTo::create(0.5f, sidePanel_->getSavedPosition())),
      engine::CallFunc::create([this] { initTightenBulb(); })));
}

// Asks only whether each socket has a bulb, not which one, so every choice of bulbs completes the
// step.
bool P011::IsPutRightIndexComplete() const {
  return std::all_of(socketFilled_.begin(), socketFilled_.end(), [](bool filled) { return filled; });
}

// ----- tightening -----

void P011::initTightenBulb() {
  phase_ = Phase::Tightening;
  // Input was closed when the last bulb was dropped and must be open again before the tightening
  // starts.
  inputOpen_ = true;
  tightening_.start();
}

// ----- shades, switch, end -----

void P011::bringDownShades() {
  // The phase changes at once, a second before the shades move, so touches meant for the earlier
  // phases are refused during the wait.
  phase_ = Phase::Shades;
  runActionDelay(1.f, [this] {
    Common::sound.play("P020:003");
    shades_.moveInLampShade();
  });
}

// Lets the helper objects move the phase on; LampShades uses it when its switch has arrived.
void P011::enterPhase(Phase phase) { phase_ = phase; }

// Called by LampShades once the shades are lit. Ended comes first, so the switch refuses further
// touches, and the game is recorded before the return begins. The lead-in of 0 plays the end
// particle at once and leaves the return to the game-wide delay.
void P011::pFinshGame() {
  phase_ = Phase::Ended;
  MiniGameEnding::recordMiniGameFinished(this);
  MiniGameEnding::returnToRestaurant(this, 0.f);
}
