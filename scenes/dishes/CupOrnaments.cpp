/*
 * Lets the player decorate the chosen cup from two side boards, one with ornaments and one with
 * straws. setUp prepares and parks the boards, setCup supplies the cup and its position, and
 * showBoard slides one board in and enables it. Both kinds share the same touch handlers: an item
 * dragged onto the drop area appears on the cup at once, a tapped one sends a copy jumping there
 * first, and any other release returns it to its list. A small Board record carries what differs
 * between the kinds, and an item's zero-based tag links it to its counterpart on the cup.
 */
#include "scenes/dishes/CupOrnaments.h"

#include <cmath>
#include <string>

#include "document/VoLayerJson.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "platform/NumberedText.h"
#include "scenes/dishes/CookingStep.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/ParticleSystemQuadEx.h"
#include "shell/ZOrder.h"

namespace {

constexpr float kQuick = 0.1f;
// Added to the right edge of the visible area, so a parked board's x lies 400 beyond it.
constexpr float kParkedBeyondEdge = 400.f;
constexpr int kLinearMove = 2;
constexpr float kBoardDelay = 0.5f;
constexpr float kBoardSeconds = 0.5f;
constexpr float kBoardScrollSeconds = 0.5f;
constexpr float kBoardHintDelay = 3.f;
constexpr float kBoardHintPause = 5.f;
constexpr float kHintSpeed = 500.f;
constexpr float kItemHoldScale = 1.1f;
constexpr float kDragOutRatio = 20.f;
constexpr float kDragOutCross = 50.f;
constexpr float kDragOutDistance = 10.f;
constexpr int kItemCopyZOrder = ZOrder::kPopup;
constexpr float kJumpSeconds = 0.5f;
constexpr int kJumpParticleZOrder = ZOrder::kAboveSiblings;
constexpr int kLandingParticleZOrder = ZOrder::kOverPopups;
constexpr int kItemFadeIn = 1;

}  // namespace

// ----- set-up -----

void CupOrnaments::setUp(CookingStep* step) {
  step_ = step;
  ornaBoard_ = step_->findLayer("layer_sidebar_01");
  initBoard(ornaBoard_, ornaItems_, "orna_%02d", true);
  strawBoard_ = step_->findLayer("layer_sidebar_02");
  initBoard(strawBoard_, strawItems_, "straw_%02d", false);
}

// Needed before items can be placed: without a cup position no drop area is found and dragged
// items go home, and without a cup nothing is shown on it and no hint plays.
void CupOrnaments::setCup(VoLayer* chosenCup, VoLayer* cupPosition) {
  chosenCup_ = chosenCup;
  cupPosition_ = cupPosition;
}

void CupOrnaments::initBoard(VoLayer* board, std::vector<VoSprite*>& items, const char* itemName, bool plates) {
  if (!board) return;
  if (engine::Node* backdrop = step_->findChild(board, "sidebar")) {
    // Aligns the board with the right edge, using half the scaled width of its backdrop. With the
    // edge at 1000 and a backdrop 200 wide at scale 1.5, x becomes 1000 - 150 = 850.
    board->setPositionX(step_->visibleRect.getMaxX() - backdrop->getContentSize().width * backdrop->getScaleX() / 2.f);
  }
  // Saved between aligning and parking, so the saved position is the on-screen one and not the
  // parked one.
  board->saveCurrentPosition();
  board->setPositionX(step_->visibleRect.getMaxX() + kParkedBeyondEdge);
  // Parked off-screen until it slides in.
  board->setEnabled(false, true);
  auto* list = dynamic_cast<VoScrollLayer*>(step_->findChild(board, "ScrollView"));
  if (!list) return;
  const std::string plate = GameSaveData::getInstance()->getEquipedPlate();
  for (int n = 1; n <= kItemCount; ++n) {
    if (auto* item = dynamic_cast<VoSprite*>(step_->findChild(list, NumberedText::of(itemName, n).c_str()))) {
      // "orna_01" gets tag 0; jumpOntoCup adds the one back to build the name of the item on the
      // cup.
      item->setTag(n - 1);
      item->noClickMoveEffect();
      TouchBinder::bind(item, this, &CupOrnaments::onItemTouchAble, &CupOrnaments::onItemWillMoveTo,
                        &CupOrnaments::onItemTouchEnded);
      items.push_back(item);
    }
    // Plates exist only on the ornament board, where each one takes the texture of the plate
    // currently equipped.
    if (!plates) continue;
    if (auto* dish = dynamic_cast<VoSprite*>(step_->findChild(list, NumberedText::of("plate_%02d", n).c_str()))) {
      dish->loadSpriteTexture(plate.c_str(), false, true);
    }
  }
}

// Bundles the layer, the item list and the names used on the cup for one kind. The list is a
// pointer to this object's own member, so copies of the record made for callbacks refer to the
// same items.
CupOrnaments::Board CupOrnaments::boardOf(Kind kind) const {
  if (kind == Kind::Straws) return {strawBoard_, &strawItems_, "strawLayer", "straw_%02d"};
  return {ornaBoard_, &ornaItems_, "ornaLayer", "orna_%02d"};
}

// Recognises a straw by its pointer. Whatever is not in the straw list is treated as an ornament.
CupOrnaments::Board CupOrnaments::boardOfItem(engine::Node* item) const {
  for (VoSprite* straw : strawItems_) {
    if (straw == item) return boardOf(Kind::Straws);
  }
  return boardOf(Kind::Ornaments);
}

// ----- the boards -----

void CupOrnaments::moveInSidebarLayer(VoLayer* board, const std::function<void()>& then) {
  // With no board, `then` is not run, unlike in moveOutSidebarLayer.
  if (!board) return;
  // The board stays disabled while it moves; enabling it again is up to `then`, as showBoard does.
  board->setEnabled(false, true);
  step_->moveBoardLayerIn(board, kBoardDelay, kBoardSeconds, engine::CallFunc::create([then] {
                     if (then) then();
                   }));
}

void CupOrnaments::moveOutSidebarLayer(VoLayer* board, const std::function<void()>& then) {
  if (!board) {
    // Without a board the next one still comes in.
    if (then) then();
    return;
  }
  board->setEnabled(false, true);
  step_->moveBoardLayerOut(board, kBoardDelay, kBoardSeconds, engine::CallFunc::create([then] {
                      if (then) then();
                    }));
}

void CupOrnaments::playBoardHint(const Board& board) {
  if (!board.layer || !chosenCup_) return;
  step_->playFingerTip(board.layer->getPositionWorld(), CookingStep::worldPositionOf(chosenCup_), kBoardHintDelay, kBoardHintPause, true, 0,
                kHintSpeed);
}

void CupOrnaments::showBoard(Kind kind) { showBoard(boardOf(kind)); }

// Starts the list at its maximum scroll position, slides the board in, then scrolls the list to
// its limit. Items become touchable and the hint plays only after that, so nothing can be grabbed
// while the list is moving. Without a list the board is ready as soon as it has arrived.
void CupOrnaments::showBoard(const Board& board) {
  if (!board.layer) return;
  auto* list = step_->findChildAs<VoScrollLayer>(board.layer, "ScrollView");
  if (list) list->setPositionY(list->getMaxPosition());
  moveInSidebarLayer(board.layer, [this, board, list] {
    auto ready = [this, board] {
      board.layer->setEnabled(true, true);
      playBoardHint(board);
    };
    if (list) {
      step_->MadeScrollToLimitPosition(list, engine::CallFunc::create(ready), kBoardScrollSeconds);
    } else {
      ready();
    }
  });
}

// These six only forward. The handlers behind them need no kind, because boardOfItem works it out
// from the item on release.
bool CupOrnaments::onOrnaTouchAble(engine::Node* node, VoTouchEvent* event) { return onItemTouchAble(node, event); }
bool CupOrnaments::onOrnaWillMoveTo(engine::Node* node, VoTouchEvent* event) { return onItemWillMoveTo(node, event); }
void CupOrnaments::onOrnaTouchEnded(engine::Node* node, VoTouchEvent* event) { onItemTouchEnded(node, event); }
bool CupOrnaments::onStrawTouchAble(engine::Node* node, VoTouchEvent* event) { return onItemTouchAble(node, event); }
bool CupOrnaments::onStrawWillMoveTo(engine::Node* node, VoTouchEvent* event) { return onItemWillMoveTo(node, event); }
void CupOrnaments::onStrawTouchEnded(engine::Node* node, VoTouchEvent* event) { onItemTouchEnded(node, event); }

bool CupOrnaments::onItemTouchAble(engine::Node* node, VoTouchEvent*) {
  auto* item = dynamic_cast<VoSprite*>(node);
  auto* list = item ? dynamic_cast<VoScrollLayer*>(item->getParent()) : nullptr;
  // A paused list means an item is already out of it, so a second one is refused.
  if (!item || (list && list->isScrollPaused())) return false;
  step_->stopFingerTip();
  // Disabled for the length of the touch. It is enabled again when it has flown home, or when it
  // fades back in after another item was chosen.
  item->setEnabled(false, true);
  // The user data marks "over the drop area"; clearing it keeps an earlier drag's mark from
  // counting now.
  item->setUserData(nullptr);
  item->runAction(engine::ScaleTo::create(kQuick, item->getSavedScaleX() * kItemHoldScale,
                                          item->getSavedScaleY() * kItemHoldScale));
  return true;
}

// Until the item has been taken, the list still scrolls and only a drag to the left, away from the
// board, takes the item out. Once the list is paused, each move places the item at the finger and
// renews its drop mark.
bool CupOrnaments::onItemWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  auto* item = dynamic_cast<VoSprite*>(node);
  if (!item || !event || !event->touch) return false;
  auto* list = dynamic_cast<VoScrollLayer*>(item->getParent());
  const engine::Vec2 finger = event->touch->getLocation();
  if (list && !list->isScrollPaused()) {
    if (event->isDragOutLeft(kDragOutRatio, kDragOutCross, kDragOutDistance) && !item->getUserRef()) {
      Common::sound.play("Common:take");
      // Keeps the release from being read as a tap, which would send the item jumping to the cup
      // wherever it was let go.
      event->setIsClick(false);
      item->stopAllActions();
      CookingStep::moveToFinger(item, finger);
      step_->takeListItem(item, list, step_->sceneJson, kItemCopyZOrder);
    }
    return false;
  }
  CookingStep::placeAtFinger(item, finger);
  engine::Node* drop = cupPosition_ ? cupPosition_->getChildByName("trigger_2") : nullptr;
  // The finger has to be inside the drop area, not the item's outline. The mark is rewritten on
  // every move, so only the last one counts.
  item->setUserData(drop && GameUtils::isTouchInsideNode(event->touch, drop) ? item : nullptr);
  return false;
}

// A click jumps the item to the cup, a taken item with its drop mark is placed there directly, and
// everything else goes back to its saved place.
void CupOrnaments::onItemTouchEnded(engine::Node* node, VoTouchEvent* event) {
  auto* item = dynamic_cast<VoSprite*>(node);
  if (!item) return;
  auto* list = dynamic_cast<VoScrollLayer*>(item->getParent());
  const Board board = boardOfItem(item);
  if (list) list->restoreSavedZOrder();
  item->stopAllActions();
  const int tag = item->getTag();
  if (event && event->isClick()) {
    jumpOntoCup(item, board);
    return;
  }
  if (item->getUserData() && item->getUserRef()) {
    showOnCup(board, tag);
    // Scale and position are reset without animation because hideOrnaSidebar hides the item right
    // after. When it fades in later, it is already in its place.
    item->setScale(item->getSavedScaleX(), item->getSavedScaleY());
    item->setPosition(item->getSavedPosition());
    step_->releaseListItem(item, list, true);
    hideOrnaSidebar(*board.items, tag);
    step_->showNextButton();
    if (list) list->updateScrollPosition(0.f, 0);
    return;
  }
  // Also covers a drag that merely scrolled the list: such an item was not taken, but it was
  // enlarged and disabled at touch-down and has to be restored.
  item->runAction(engine::ScaleTo::create(kQuick, item->getSavedScaleX(), item->getSavedScaleY()));
  Interaction::move(item, kLinearMove, item->getSavedPosition(), 0.f, kQuick, engine::Vec2::ZERO, 1.f, nullptr,
                    engine::CallFunc::create([this, item, list, board] {
                      step_->releaseListItem(item, list, true);
                      item->setEnabled(true, true);
                      if (list) list->updateScrollPosition(0.f, 0);
                      // A visible next button means something has been placed already, so the hint
                      // is no longer repeated.
                      if (!step_->nextButton || !step_->nextButton->isVisible()) playBoardHint(board);
                    }));
}

// The board is updated at once while a copy makes the jump. Tag 2 on the ornament board aims at
// "orna_03" in the cup's "ornaLayer". Without a copy or a target the item is shown on the cup
// directly, with no jump.
void CupOrnaments::jumpOntoCup(VoSprite* item, const Board& board) {
  const int tag = item->getTag();
  Common::sound.play("Common:take");
  hideOrnaSidebar(*board.items, tag);
  step_->showNextButton();
  engine::Node* layer = chosenCup_ ? chosenCup_->getChildByName(board.cupLayer) : nullptr;
  auto* target = layer ? step_->findChildAs<VoBase>(layer, NumberedText::of(board.itemName, tag + 1).c_str()) : nullptr;
  VoBase* copy = item->cloneToNode(step_->sceneJson, kItemCopyZOrder, false, true);
  if (!copy || !target) {
    showOnCup(board, tag);
    return;
  }
  // The board item was hidden just before it was copied, so the copy is made visible explicitly.
  copy->nodeInstance()->setVisible(true);
  const bool straw = board.items == &strawItems_;
  // The copy ends with the target's saved rotation and scale, so the change to the real item is
  // hard to notice. That item appears only after the landing, and an earlier choice stays on the
  // cup until then.
  itemJumpTo(copy->nodeInstance(), target->getPositionWorld(), target->getSavedRotation(), target->getSavedScale(),
             kJumpSeconds, [this, straw, tag] { straw ? showStraw(tag) : showOrna(tag); });
}

// The index is matched against positions in the list while callers pass a tag, so the list must
// hold its items in tag order without gaps. Choosing index 1 after index 4 hides item 1 and fades
// item 4 back in.
void CupOrnaments::hideOrnaSidebar(std::vector<VoSprite*> items, int index) {
  for (size_t i = 0; i < items.size(); ++i) {
    VoSprite* item = items[i];
    if (static_cast<int>(i) == index) {
      item->setEnabled(false, true);
      item->setVisible(false);
      item->setScale(item->getSavedScaleX(), item->getSavedScaleY());
    } else if (!item->isVisible()) {
      Interaction::showWithEndFunc(item, kItemFadeIn, engine::CallFunc::create([item] {
                                     // Cleared only after the fade: onItemWillMoveTo does not take
                                     // an item that still has a user ref.
                                     item->setUserRef(nullptr);
                                     item->setEnabled(true, true);
                                   }));
    }
  }
}

// Leaves at most one item of a kind visible, so a new choice replaces the old one. Ornaments and
// straws sit in separate layers, so the cup can carry one of each.
void CupOrnaments::showOnCup(const Board& board, int index) {
  if (!chosenCup_) return;
  engine::Node* layer = chosenCup_->getChildByName(board.cupLayer);
  if (!layer) return;
  for (int n = 1; n <= kItemCount; ++n) {
    engine::Node* item = layer->getChildByName(NumberedText::of(board.itemName, n));
    if (!item) continue;
    item->setVisible(n - 1 == index);
    if (n - 1 == index) platParticleOnNode(item);
  }
}

void CupOrnaments::showOrna(int index) { showOnCup(boardOf(Kind::Ornaments), index); }

void CupOrnaments::showStraw(int index) { showOnCup(boardOf(Kind::Straws), index); }

// Both effects play at "particle_Node03", not at the node passed in. The node only has to exist
// and, if it is a VoBase, runs the delay for the second effect; otherwise the step does.
void CupOrnaments::platParticleOnNode(engine::Node* node) {
  engine::Node* anchor = step_->sceneJson->getSubNode("particle_Node03");
  if (!node || !anchor) return;
  ParticleSystemQuadEx* first =
      GameUtils::playParticle(anchor, "particles/change01.plist", engine::Vec2::ZERO, kLandingParticleZOrder, true);
  auto* base = dynamic_cast<VoBase*>(node);
  auto second = [this] {
    if (engine::Node* again = step_->sceneJson->getSubNode("particle_Node03")) {
      GameUtils::playParticle(again, "particles/change02.plist", engine::Vec2::ZERO, kLandingParticleZOrder, true);
    }
  };
  const float wait = first ? first->getDuration() : 0.f;
  if (base) {
    base->runActionDelay(wait, second);
  } else {
    step_->delayExecute(wait, second);
  }
}

// Makes the node jump to a world position while it grows from nothing and turns to the given
// rotation, then hides it and runs `then`. Hiding comes first, so the node is out of sight when
// the callback shows the real item.
void CupOrnaments::itemJumpTo(engine::Node* node, const engine::Vec2& target, float rotation, float scale, float duration,
                         const std::function<void()>& then) {
  if (!node) return;
  const engine::Size size = node->getContentSize();
  GameUtils::onPlayParticle(node, "jump", engine::Vec2(size.width / 2.f, size.height / 2.f), "jump", kJumpParticleZOrder);
  node->stopAllActions();
  node->setScale(0.f);
  // Movement actions work in the parent's coordinates, so the world target is converted first.
  const engine::Vec2 to = CookingStep::inParentSpace(node, target);
  // The jump is as high as the vertical gap between start and target: from y 100 to y 400 it is
  // 300. At equal heights it is 0 and the path is flat.
  const float height = std::fabs(node->getPositionY() - to.y);
  node->runAction(engine::Sequence::create(
      engine::Show::create(),
      engine::Spawn::create(engine::JumpTo::create(duration, to, height, 1), engine::ScaleTo::create(duration, scale),
                            engine::RotateTo::create(duration, rotation), nullptr),
      engine::Hide::create(), engine::CallFunc::create([then] {
        if (then) then();
      }),
      nullptr));
}
