// The table arrangement's dressing of the table: the table cloth and the plates off their side
// boards, and the cutlery off the iron plate.

#include <string>
#include <vector>

#include "document/VoLayerJson.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "platform/NumberedText.h"
#include "scenes/minigames/P012.h"
#include "shell/Common.h"
#include "shell/ZOrder.h"

namespace {

using engine::Node;
using engine::Vec2;

// Distance past the right edge of the visible area at which boards and the iron plate wait.
constexpr float kOffRight = 400.f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kQuick = 0.1f;
constexpr float kHoldScale = 1.1f;
constexpr float kClothLiftScale = 1.2f;
constexpr float kClothFadeSeconds = 0.2f;
constexpr float kClothSwellSeconds = 0.25f;
constexpr float kClothSwell = 1.02f;
constexpr float kStartHintDelay = 1.f;
constexpr float kRetryHintDelay = 3.f;
constexpr int kBurstZOrder = ZOrder::kOverPopups;
constexpr int kFlyBackMove = 2;
const Vec2 kHideTarget(-9999.f, -9999.f);

// Where the touch stands in the node's parent.
Vec2 fingerInParent(Node* node, const VoTouchEvent* event) {
  // The event and its touch must not be null; the callers check both before asking.
  Node* parent = node->getParent();
  return parent ? parent->convertToNodeSpace(event->touch->getLocation()) : event->touch->getLocation();
}

// The list a board item scrolls in: the item's parent.
VoScrollLayer* listOf(Node* item) { return item ? dynamic_cast<VoScrollLayer*>(item->getParent()) : nullptr; }

}  // namespace

// ----- set-up -----

void P012::placeBoard(VoLayer* board) {
  Node* sidebar = findChild(board, "sidebar");
  Node* parent = board->getParent();
  if (!sidebar || !parent) return;
  // The board rests with its centre half a sidebar inside the right edge. With the edge at 1000
  // and a sidebar 200 wide, it rests at x = 900 and waits at x = 1400.
  const float w = sidebar->getContentSize().width;
  const float y = worldPositionOf(board).y;
  board->setPositionX(parent->convertToNodeSpace(Vec2(visibleRect.getMaxX() - w / 2.f, y)).x);
  // Saved between the two moves, so the saved position is the resting place and not the waiting
  // place off screen.
  board->saveCurrentPosition();
  board->setPositionX(parent->convertToNodeSpace(Vec2(visibleRect.getMaxX() + kOffRight, y)).x);
}

// `list` and `items` are filled for the caller, and `plates` chooses which set of touch handlers
// the items get. A missing board gives null and leaves both untouched; a missing list still gives
// the board, with no items.
VoLayer* P012::initBoard(const char* name, VoScrollLayer*& list, std::vector<VoSprite*>& items, bool plates) {
  VoLayer* board = findLayer(name);
  if (!board) return nullptr;
  placeBoard(board);
  list = dynamic_cast<VoScrollLayer*>(findChild(board, "ScrollView"));
  for (int n = 1; list && n <= kBoardItems; ++n) {
    auto* item = dynamic_cast<VoSprite*>(findChild(list, NumberedText::of("%02d", n).c_str()));
    if (!item) continue;
    // The tag keeps the item's number from 0, whatever its index in `items`: if "02" is missing,
    // "03" sits at index 1 but has tag 2. Look items up by tag, as `hideTableClothSidebar` does.
    item->setTag(n - 1);
    // `isTouchRightWare` compares this tag with the outlines' tags, so a plate can match plate
    // outlines and no others.
    if (plates) item->setUserTag(static_cast<float>(kPlate));
    item->noClickMoveEffect();
    // The list under it scrolls with the same touch.
    item->setTouchSwallowsTouches(false);
    if (plates) {
      TouchBinder::bind(item, this, &P012::onWareTouchAble, &P012::onWareWillMoveTo, &P012::onWareTouchEnded);
    } else {
      TouchBinder::bind(item, this, &P012::onTableClothTouchAble, &P012::onTableClothWillMoveTo,
                        &P012::onTableClothTouchEnded);
    }
    items.push_back(item);
  }
  board->setEnabled(false, true);
  return board;
}

void P012::initSettings() {
  // Indexed by `WARE_TOOL_TYPE`, so the order must follow that enum.
  static constexpr const char* kOutlines[] = {"plate", "knife_line", "fork_line", "spoon_line"};
  for (int s = 0; s < kSettings; ++s) {
    VoLayer* setting = findLayer(NumberedText::of("layer_plate%02d", s + 1).c_str());
    settings_[s] = setting;
    if (!setting) continue;
    setting->setVisible(true);
    for (int kind = kPlate; kind <= kSpoon; ++kind) {
      auto* outline = dynamic_cast<VoSprite*>(findChild(setting, kOutlines[kind]));
      if (!outline) continue;
      outline->setVisible(false);
      outline->setUserTag(static_cast<float>(kind));
      // An outline's user data points to the piece laid on it; null means the place is empty.
      // `isPutCompleteWareTool` and `layPiece` rely on this.
      outline->setUserData(nullptr);
      outlines_.push_back(outline);
    }
  }

  ironPlate_ = findLayer("layer_ironPlate");
  if (!ironPlate_) return;
  if (Node* parent = ironPlate_->getParent()) {
    const Vec2 world = worldPositionOf(ironPlate_);
    // Unlike `placeBoard`, this saves nothing: `bringInIronPlate` slides to the saved position,
    // which must not become the one off screen.
    ironPlate_->setPositionX(parent->convertToNodeSpace(Vec2(visibleRect.getMaxX() + kOffRight, world.y)).x);
  }
  static constexpr struct {
    const char* name;
    int kind;
  } kTools[] = {{"knife", kKnife}, {"fork", kFork}, {"spoon_32", kSpoon}};
  for (const auto& entry : kTools) {
    auto* tool = dynamic_cast<VoSprite*>(findChild(ironPlate_, entry.name));
    if (!tool) continue;
    tool->setUserTag(static_cast<float>(entry.kind));
    tool->noClickMoveEffect();
    TouchBinder::bind(tool, this, &P012::onOtherWareTouchAble, &P012::onOtherWareWillMoveTo,
                      &P012::onOtherWareTouchEnded);
    // Places and tools are added in pairs, so there is one place for each tool found when
    // `randomWareToolPos` deals them out.
    toolPlaces_.push_back(tool->getPosition());
    tools_.push_back(tool);
  }
  randomWareToolPos();
  // Nothing on it is taken before it has come in.
  ironPlate_->setEnabled(false, true);
}

// ----- items off a side board -----

void P012::holdBoardItem(Node* node) {
  stopFingerTip();
  // Clears the drop target left by an earlier drag, so letting go without moving cannot count as a
  // drop.
  node->setUserData(nullptr);
  holdBoardTool(VoBase::convertToVoBase(node), kHoldScale);
}

void P012::sendBoardItemBack(VoSprite* item, VoScrollLayer* list, VoLayer* board) {
  item->runAction(engine::ScaleTo::create(kQuick, item->getSavedScaleX(), item->getSavedScaleY()));
  // The item is released, enabled and its list refreshed when the flight ends, not at its start,
  // so it cannot be grabbed again on the way.
  Interaction::move(item, kFlyBackMove, item->getSavedPosition(), 0.f, kQuick, Vec2::ZERO, 1.f, nullptr,
                    engine::CallFunc::create([this, item, list, board] {
                      releaseListItem(item, list, true);
                      item->setEnabled(true, true);
                      if (list) list->updateScrollPosition(0.f, 0);
                      hintFrom(board, kRetryHintDelay);
                    }));
}

void P012::putBackInList(VoSprite* item) {
  // `moveBoardItem` refuses to take out an item that still has a user reference, so this must be
  // cleared before the item can be dragged again.
  item->setUserRef(nullptr);
  item->setScale(item->getSavedScaleX(), item->getSavedScaleY());
  item->setPosition(item->getSavedPosition());
}

void P012::resumeList(VoScrollLayer* list) {
  if (!list) return;
  list->resumeScroll();
  list->updateScrollPosition(0.f, 0);
}

void P012::offerAgain(VoSprite* item) {
  // Enabled in the end callback, so the item cannot be taken while it is still appearing.
  Interaction::showWithEndFunc(item, 1, engine::CallFunc::create([item] {
                                 item->setUserRef(nullptr);
                                 item->setEnabled(true, true);
                               }));
}

// ----- the table cloth -----

bool P012::onTableClothTouchAble(Node* node, VoTouchEvent*) {
  holdBoardItem(node);
  return true;
}

bool P012::moveBoardItem(VoSprite* item, VoTouchEvent* event, bool cloth) {
  VoScrollLayer* list = listOf(item);
  if (!item || !list || !event || !event->touch) return false;
  // One touch may scroll the list or pull the item out. While the list scrolls, the item stays put
  // until `isListDragOut` reports a pull out of it; the item is then taken, and later moves reach
  // the part below.
  if (!list->isScrollPaused()) {
    if (!isListDragOut(event) || item->getUserRef()) return false;
    Common::sound.play(cloth ? "Common:grab_item" : "Common:grab_plate");
    // A cloth let go from here is a drop, not a tap.
    if (cloth) event->setIsClick(false);
    item->stopAllActions();
    // A cloth grows to 1.2 times its saved scale. A plate goes to scale 1, the same scale at which
    // it is laid on the table.
    item->runAction(cloth ? engine::ScaleTo::create(kQuick, item->getSavedScaleX() * kClothLiftScale,
                                                    item->getSavedScaleY() * kClothLiftScale)
                          : engine::ScaleTo::create(kQuick, 1.f));
    engine::Action* lift = engine::MoveTo::create(kQuick, fingerInParent(item, event));
    lift->setTag(kFollowTag);
    item->runAction(lift);
    takeListItem(item, list, sceneJson, kHeldZOrder);
    // False also on the move that takes the item out, so callers look for a drop target from the
    // next move on.
    return false;
  }
  // The list is paused but this item is not the one taken out, so it must not follow the finger.
  if (!item->getUserRef()) return false;
  item->stopActionByTag(kFollowTag);
  item->setPosition(fingerInParent(item, event));
  return true;
}

bool P012::onTableClothWillMoveTo(Node* node, VoTouchEvent* event) {
  if (!moveBoardItem(dynamic_cast<VoSprite*>(node), event, true)) return false;
  // The finger's position decides here, not the item's, unlike the plates and cutlery, which are
  // tested by their own position.
  const bool over = tableCloth_ && GameUtils::isTouchInsideNode(event->touch, tableCloth_);
  node->setUserData(over ? node : nullptr);
  return false;
}

void P012::onTableClothTouchEnded(Node* node, VoTouchEvent* event) {
  auto* item = dynamic_cast<VoSprite*>(node);
  VoScrollLayer* list = listOf(node);
  if (!item) return;
  if (list) list->restoreSavedZOrder();
  node->stopAllActions();
  const int index = node->getTag();
  // A tap chooses the cloth without a drag. `moveBoardItem` clears the click flag when a cloth is
  // pulled out, so a short drag does not end up here.
  if (event && event->isClick()) {
    showTableCloth(index);
    hideTableClothSidebar(clothItems_, index);
    showNextButton();
    return;
  }
  // Both are needed: the user data says the finger was over the table, the user reference that the
  // item was really taken out of the list.
  if (node->getUserData() && item->getUserRef()) {
    // The clone is claimed before `putBackInList` clears the item's user reference. It fades out
    // where it was dropped while the table's own cloth changes picture.
    if (VoBase* clone = keepListItemClone(item, nullptr, false)) {
      clone->nodeInstance()->stopAllActions();
      clone->runActionFadeOut(kClothFadeSeconds, 0.f, false, 0, false);
    }
    showTableCloth(index);
    putBackInList(item);
    hideTableClothSidebar(clothItems_, index);
    resumeList(list);
    showNextButton();
    return;
  }
  sendBoardItemBack(item, list, clothBoard_);
}

void P012::showTableCloth(int index) {
  if (clothDirt_) clothDirt_->setVisible(false);
  // The tag counts from 0 and cloths from 1: index 0 is cloth 1 and loads picture 01.
  clothNumber_ = index + 1;
  if (!tableCloth_) return;
  tableCloth_->stopAllActions();
  tableCloth_->loadSpriteTexture(NumberedText::of(kTableClothPicture, index + 1), false, true);
  // A new choice may cut off the swell of the last one, so the scale is set back before the next
  // swell starts.
  tableCloth_->setScale(1.f);
  tableCloth_->runAction(
      engine::Sequence::create(engine::EaseSineIn::create(engine::ScaleTo::create(kClothSwellSeconds, kClothSwell)),
                               engine::EaseSineOut::create(engine::ScaleTo::create(kClothSwellSeconds, 1.f))));
  const engine::Size box = tableCloth_->getBoundingBox().size;
  onPlayParticle2(tableCloth_, "correct02", Vec2(box.width / 2.f, box.height / 2.f), "correct02", kBurstZOrder);
}

void P012::hideTableClothSidebar(std::vector<VoSprite*> items, int index) {
  for (VoSprite* item : items) {
    // The chosen cloth is hidden and reset in its place; a hidden one with another tag is the
    // earlier choice and is offered again. Choosing tag 1 and then tag 3 hides 3 and brings back
    // 1.
    if (item->getTag() == index) {
      item->setEnabled(false, true);
      item->setVisible(false);
      item->setScale(item->getSavedScaleX(), item->getSavedScaleY());
      item->setPosition(item->getSavedPosition());
      item->setUserRef(nullptr);
    } else if (!item->isVisible()) {
      offerAgain(item);
    }
  }
}

// ----- plates -----

bool P012::onWareTouchAble(Node* node, VoTouchEvent*) {
  holdBoardItem(node);
  return true;
}

bool P012::onWareWillMoveTo(Node* node, VoTouchEvent* event) {
  auto* item = dynamic_cast<VoSprite*>(node);
  // The target is refreshed on moves where the plate follows the finger, and becomes null again
  // when the plate leaves an outline.
  if (moveBoardItem(item, event, false)) node->setUserData(isTouchRightWare(item));
  return false;
}

void P012::onWareTouchEnded(Node* node, VoTouchEvent*) {
  auto* item = dynamic_cast<VoSprite*>(node);
  VoScrollLayer* list = listOf(node);
  if (!item) return;
  if (list) list->restoreSavedZOrder();
  node->stopAllActions();
  auto* outline = static_cast<VoSprite*>(node->getUserData());
  if (!outline) {
    sendBoardItemBack(item, list, plateBoard_);
    return;
  }
  node->setUserData(nullptr);
  // The clone goes to the table while the original returns to the list, so the same plate can be
  // laid on both settings.
  if (VoBase* clone = item->getUserRef() ? keepListItemClone(item, nullptr, false) : nullptr) {
    Node* copy = clone->nodeInstance();
    copy->stopAllActions();
    Common::sound.play("P012:004");
    copy->runAction(engine::ScaleTo::create(kQuick, 1.f));
    layPiece(copy, outline, true, [this] {
      // Asked after landing, when `layPiece` has already entered this plate on its outline. Until
      // each plate outline has one, the hint comes instead of the next button.
      if (isPutCompleteWareTool(kPlate)) {
        showNextButton();
      } else {
        hintFrom(plateBoard_, kRetryHintDelay);
      }
    });
  }
  // The list always offers all six plates: the one laid comes back at once.
  putBackInList(item);
  offerAgain(item);
  resumeList(list);
}

void P012::layPiece(Node* copy, VoSprite* outline, bool replaces, const std::function<void()>& laid) {
  Node* setting = outline->getParent();
  if (!setting || !copy->getParent()) return;
  // Keeps the piece alive through the flight and the change of parent, as the callback still uses
  // it.
  engine::RefPtr<Node> held(copy);
  // The piece flies within its present parent and joins the setting on landing, so the target is
  // in the old parent's coordinates.
  const Vec2 target = copy->getParent()->convertToNodeSpace(worldPositionOf(outline));
  Interaction::move(copy, kFlyBackMove, target, 0.f, kQuick, Vec2::ZERO, 1.f, nullptr,
                    engine::CallFunc::create([held, outline, setting, replaces, laid] {
                      GameUtils::layerChange(held.get(), setting, 0.f);
                      held->setLocalZOrder(outline->getLocalZOrder() + 1);
                      if (replaces) {
                        // A plate laid over another takes its place: the earlier one is removed.
                        // The burst plays when the outline was empty. Cutlery passes false and
                        // skips both.
                        if (auto* before = static_cast<Node*>(outline->getUserData())) {
                          before->removeFromParent();
                        } else {
                          GameUtils::playParticle(outline, "particles/correct01.plist", Vec2::ZERO, kBurstZOrder, true);
                        }
                      }
                      // Set after the earlier piece is removed and before `laid` runs, because
                      // `laid` may ask whether all places are filled.
                      outline->setUserData(held.get());
                      Interaction::hide(outline, 1, 0.f, 1.f, kHideTarget, false, nullptr, nullptr);
                      if (laid) laid();
                    }));
}

VoSprite* P012::isTouchRightWare(VoBase* piece) {
  Node* node = piece ? piece->nodeInstance() : nullptr;
  if (!node) return nullptr;
  // The piece's own position is tested, not the finger's. It is taken to world space and then into
  // each outline's parent, since the piece and the outlines have different parents.
  const Vec2 world = worldPositionOf(node);
  const int kind = static_cast<int>(piece->getUserTag());
  for (VoSprite* outline : outlines_) {
    Node* parent = outline->getParent();
    if (!parent || static_cast<int>(outline->getUserTag()) != kind) continue;
    if (GameUtils::isPointInsideNode(parent->convertToNodeSpace(world), outline)) return outline;
  }
  return nullptr;
}

bool P012::isPutCompleteWareTool(int kind) const {
  for (VoSprite* outline : outlines_) {
    // One empty outline of the kind is enough to say no. With no outline of that kind in the list,
    // the answer is yes.
    if (static_cast<int>(outline->getUserTag()) == kind && !outline->getUserData()) return false;
  }
  return true;
}

void P012::showWareTip(int kind) {
  for (VoSprite* outline : outlines_) {
    // Outlines already in view are skipped, so their appearing is not played again.
    if (static_cast<int>(outline->getUserTag()) != kind || outline->isVisible()) continue;
    Interaction::show(outline, 1, 0.f, 1.f, 0.3f, nullptr, nullptr);
  }
}

// ----- cutlery -----

bool P012::onOtherWareTouchAble(Node* node, VoTouchEvent* event) {
  if (!event || !event->touch) return false;
  stopFingerTip();
  node->setUserData(nullptr);
  Common::sound.play("Common:grab_item");
  node->runAction(engine::MoveTo::create(kQuick, fingerInParent(node, event)));
  return true;
}

bool P012::onOtherWareWillMoveTo(Node* node, VoTouchEvent* event) {
  VoBase* tool = VoBase::convertToVoBase(node);
  if (!tool || !event || !event->touch) return false;
  // The first move takes the tool up and lets it glide to the finger; from the second on it has a
  // user reference and follows directly.
  if (!tool->getUserRef()) {
    node->stopAllActions();
    engine::Action* lift = engine::MoveTo::create(kQuick, fingerInParent(node, event));
    lift->setTag(kFollowTag);
    node->runAction(lift);
    pickUpBoardTool(tool, 0.f, kHeldZOrder);
    return false;
  }
  node->stopActionByTag(kFollowTag);
  node->setPosition(fingerInParent(node, event));
  node->setUserData(isTouchRightWare(tool));
  return false;
}

void P012::onOtherWareTouchEnded(Node* node, VoTouchEvent*) {
  VoBase* tool = VoBase::convertToVoBase(node);
  if (!tool) return;
  node->stopAllActions();
  // Read before it is cleared on the next line, so the next drag starts without an old target.
  auto* outline = static_cast<VoSprite*>(node->getUserData());
  node->setUserData(nullptr);
  if (outline && tool->getUserRef()) {
    VoBase* clone = keepListItemClone(tool, nullptr, false);
    if (!clone) return;
    Node* copy = clone->nodeInstance();
    copy->stopAllActions();
    GameUtils::playParticle(copy, "particles/correct02.plist", Vec2::ZERO, kBurstZOrder, true);
    Common::sound.play("P012:005");
    // Taken off the list before the flight, so no other piece can aim at this place meanwhile and
    // the count on landing already leaves it out.
    removeObjectFromList(outline);
    // The tool stays hidden on the iron plate: it is used up.
    layPiece(copy, outline, false, [this] {
      const size_t left = outlines_.size();
      // Two settings have six cutlery outlines. Three laid pieces leave 3, which ends the first
      // round; three more leave 0, which ends the last. The counts hold only if the plate outlines
      // are out of the list by then.
      if (left == 3u || left == 0u) {
        nextStep();
      } else {
        hintFrom(ironPlate_, kRetryHintDelay);
      }
    });
    return;
  }
  if (outline) return;
  FlyBack home;
  home.moveSeconds = kQuick;
  home.moveType = kFlyBackMove;
  // The hint waits until the tool is back on the iron plate.
  home.arrived = [this] { hintFrom(ironPlate_, kRetryHintDelay); };
  flyBoardToolBack(tool, home);
}

void P012::randomWareToolPos() {
  // The places are shuffled, not the tools, so each tool keeps its kind while its position
  // changes.
  GameUtils::MakeRandomVector(toolPlaces_);
  for (size_t i = 0; i < tools_.size() && i < toolPlaces_.size(); ++i) {
    VoSprite* tool = tools_[i];
    // Undoes what the last round left behind: a used tool is hidden and may still have its user
    // reference.
    tool->setVisible(true);
    tool->setEnabled(true, true);
    tool->setUserRef(nullptr);
    tool->setPosition(toolPlaces_[i]);
    // Saved after the move, so a tool dropped off target can fly back to its new place and not to
    // the one from an earlier deal.
    tool->saveCurrentPosition();
  }
}

void P012::bringInIronPlate(float delay) {
  if (!ironPlate_) return;
  GameUtils::moveInSlaverLayer(ironPlate_, ironPlate_->getSavedPosition(), delay, kSlideSeconds,
                               engine::CallFunc::create([this] {
                                 // Outlines were hidden at set-up. Those already filled have left
                                 // the list, so a second round shows only the places still empty.
                                 showWareTip(kFork);
                                 showWareTip(kKnife);
                                 showWareTip(kSpoon);
                                 hintFrom(ironPlate_, kStartHintDelay);
                                 // Ends the block placed on the iron plate at set-up, now that it
                                 // has stopped moving.
                                 ironPlate_->setEnabled(true, true);
                               }));
}

void P012::takeOutIronPlate(const std::function<void()>& gone) {
  if (!ironPlate_ || !ironPlate_->getParent()) return;
  const Vec2 world = worldPositionOf(ironPlate_);
  const float x = ironPlate_->getParent()->convertToNodeSpace(Vec2(visibleRect.getMaxX() + kOffRight, world.y)).x;
  // Only x changes; the plate keeps its height. `gone` runs when the slide is over, so what
  // follows does not overlap it.
  GameUtils::moveOutSlaverLayer(ironPlate_, Vec2(x, ironPlate_->getPositionY()), 0.f, kSlideSeconds,
                                engine::CallFunc::create(gone));
}
