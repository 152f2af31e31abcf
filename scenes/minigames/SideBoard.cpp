/*
 * Slides a board of draggable items in and out for P012 and moves its items between the scrolling
 * list and the scene. A touch goes through holdItem, then moveItem, and ends in sendItemBack or
 * putBackInList, as the callbacks given to init decide. Two states steer this: whether the list's
 * scrolling is paused, and the item's user reference, which is set while the item is out. Both
 * must be undone before an item can be dragged out again.
 */
#include "scenes/minigames/SideBoard.h"

#include "document/VoLayerJson.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "framework/VoLayer.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/Interaction.h"
#include "platform/NumberedText.h"
#include "scenes/minigames/P012.h"
#include "shell/Common.h"

namespace {

using engine::Node;
using engine::Vec2;

constexpr float kHoldScale = 1.1f;
constexpr float kClothLiftScale = 1.2f;
constexpr float kOffRight = 400.f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kQuick = 0.1f;
constexpr float kRetryHintDelay = 3.f;
constexpr int kFlyBackMove = 2;

}  // namespace

SideBoard::SideBoard(P012& scene) : scene_(scene) {}

VoScrollLayer* SideBoard::listOf(Node* item) { return item ? dynamic_cast<VoScrollLayer*>(item->getParent()) : nullptr; }

// ----- set-up -----

void SideBoard::place() {
  Node* sidebar = scene_.findChild(layer_, "sidebar");
  Node* parent = layer_->getParent();
  if (!sidebar || !parent) return;
  const float w = sidebar->getContentSize().width;
  const float y = PlayStep::worldPositionOf(layer_).y;
  // With the right edge at 1000 and a sidebar 200 wide, the saved resting place is world x 900 and
  // the parking place 1400. The save has to stand between the two moves, since it records the
  // place on screen.
  layer_->setPositionX(parent->convertToNodeSpace(Vec2(scene_.visibleRect.getMaxX() - w / 2.f, y)).x);
  layer_->saveCurrentPosition();
  layer_->setPositionX(parent->convertToNodeSpace(Vec2(scene_.visibleRect.getMaxX() + kOffRight, y)).x);
}

void SideBoard::init(const char* name, bool plates, const std::function<void(VoSprite*)>& wire) {
  layer_ = scene_.findLayer(name);
  if (!layer_) return;
  place();
  list_ = dynamic_cast<VoScrollLayer*>(scene_.findChild(layer_, "ScrollView"));
  for (int n = 1; list_ && n <= kItems; ++n) {
    auto* item = dynamic_cast<VoSprite*>(scene_.findChild(list_, NumberedText::of("%02d", n).c_str()));
    // Missing items are skipped, so a tag can differ from the index in items_: without "03", item
    // "04" has tag 3 but index 2.
    if (!item) continue;
    item->setTag(n - 1);
    if (plates) item->setUserTag(static_cast<float>(P012::kPlate));
    item->noClickMoveEffect();
    // The list under it scrolls with the same touch.
    item->setTouchSwallowsTouches(false);
    wire(item);
    items_.push_back(item);
  }
  layer_->setEnabled(false, true);
}

// ----- in and out -----

void SideBoard::moveIn(engine::CallFunc* action) {
  // Without a board the action isn't run either, so a caller can't rely on it to continue.
  if (!layer_) return;
  layer_->setEnabled(false, true);
  scene_.moveBoardLayerIn(layer_, kSlideSeconds, kSlideSeconds, action);
}

void SideBoard::moveOut(engine::CallFunc* action) {
  if (!layer_) return;
  layer_->setEnabled(false, true);
  scene_.moveBoardLayerOut(layer_, kSlideSeconds, kSlideSeconds, action);
}

void SideBoard::offer(const std::function<void()>& ready) {
  if (!layer_) return;
  VoScrollLayer* list = list_;
  // Set before the slide, so the board already arrives with its list at the end where the run
  // starts.
  if (list) list->setPositionY(list->getMaxPosition());
  // The callback runs after this call has returned, so it keeps its own copy of ready, and the
  // board object must still exist by then.
  moveIn(engine::CallFunc::create([this, list, ready] {
    // The list runs through its whole range once, to show what it holds.
    if (list) {
      scene_.MadeScrollToLimitPosition(list, engine::CallFunc::create(ready), kSlideSeconds);
    } else {
      ready();
    }
  }));
}

// ----- items -----

void SideBoard::holdItem(Node* node) {
  scene_.stopFingerTip();
  node->setUserData(nullptr);
  PlayStep::holdBoardTool(VoBase::convertToVoBase(node), kHoldScale);
}

bool SideBoard::moveItem(VoSprite* item, VoTouchEvent* event, bool cloth) {
  VoScrollLayer* list = listOf(item);
  if (!item || !list || !event || !event->touch) return false;
  // A list still scrolling means the item is not out yet: this move may lift it, and later moves
  // take the path below.
  if (!list->isScrollPaused()) {
    if (!PlayStep::isListDragOut(event) || item->getUserRef()) return false;
    Common::sound.play(cloth ? "Common:grab_item" : "Common:grab_plate");
    // A cloth let go from here is a drop, not a tap.
    if (cloth) event->setIsClick(false);
    // Ends the swelling from holdItem, which would compete with the new scale. A cloth saved at
    // 0.5 grows to 0.6, while a plate goes to scale 1.
    item->stopAllActions();
    item->runAction(cloth ? engine::ScaleTo::create(kQuick, item->getSavedScaleX() * kClothLiftScale,
                                                    item->getSavedScaleY() * kClothLiftScale)
                          : engine::ScaleTo::create(kQuick, 1.f));
    engine::Action* lift = engine::MoveTo::create(kQuick, PlayStep::inParentSpace(item, event->touch->getLocation()));
    // The tag lets the next move stop just this lift, so the finger takes over the position while
    // the scaling runs on.
    lift->setTag(P012::kFollowTag);
    item->runAction(lift);
    scene_.takeListItem(item, list, scene_.sceneJson, P012::kHeldZOrder);
    return false;
  }
  // The list is paused but this item has no reference, so it isn't the one that was taken out.
  if (!item->getUserRef()) return false;
  item->stopActionByTag(P012::kFollowTag);
  item->setPosition(PlayStep::inParentSpace(item, event->touch->getLocation()));
  return true;
}

void SideBoard::sendItemBack(VoSprite* item, VoScrollLayer* list) {
  item->runAction(engine::ScaleTo::create(kQuick, item->getSavedScaleX(), item->getSavedScaleY()));
  VoLayer* board = layer_;
  Interaction::move(item, kFlyBackMove, item->getSavedPosition(), 0.f, kQuick, Vec2::ZERO, 1.f, nullptr,
                    engine::CallFunc::create([this, item, list, board] {
                      scene_.releaseListItem(item, list, true);
                      item->setEnabled(true, true);
                      if (list) list->updateScrollPosition(0.f, 0);
                      scene_.hintFrom(board, kRetryHintDelay);
                    }));
}

// Neither restarts the list nor enables touches; resumeList and offerAgain do that.
void SideBoard::putBackInList(VoSprite* item) {
  item->setUserRef(nullptr);
  item->setScale(item->getSavedScaleX(), item->getSavedScaleY());
  item->setPosition(item->getSavedPosition());
}

void SideBoard::resumeList(VoScrollLayer* list) {
  if (!list) return;
  list->resumeScroll();
  list->updateScrollPosition(0.f, 0);
}

void SideBoard::offerAgain(VoSprite* item) {
  Interaction::showWithEndFunc(item, 1, engine::CallFunc::create([item] {
                                 // Without a reference moveItem can lift the item again.
                                 item->setUserRef(nullptr);
                                 item->setEnabled(true, true);
                               }));
}
