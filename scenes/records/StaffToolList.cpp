/*
 * Keeps the tool items of the list in step with the save data and sorts touches on them into taps
 * and scrolls. updateCookToolData tags the items with their index and binds the touch handlers;
 * checkCookToolItem then writes the item's state into its user string, which the tool panel later
 * reads to choose its texts and button. A touch shares toolTouch and touchStartPos between its
 * three handlers, and one that stayed a tap opens, refills or closes the panel. initToolList has
 * to come first, since it finds the list that the others walk.
 */
#include "scenes/records/StaffToolList.h"

#include "document/SceneLookup.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/nodes/Label.h"
#include "engine/platform/Log.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "scenes/records/P031.h"
#include "scenes/records/StaffBoard.h"
#include "scenes/records/StaffChefs.h"
#include "scenes/records/StaffToolPanel.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/ZOrder.h"
#include "tables/CookToolTemplate.h"

namespace {

constexpr const char* kEquipedMark = "circle";
constexpr const char* kEquipedPicture = "game/p031_information/item_select.png";
constexpr const char* kEquipParticle = "particles/correct01.plist";
const engine::Vec2 kEquipedMarkOffset(35.f, -35.f);
constexpr int kPressTag = 3;
// Both are absolute scales of the picture, not factors of its current one, so repeated presses
// cannot make it drift.
constexpr float kPressScale = 0.7885f;
constexpr float kRestScale = 0.83f;
constexpr float kPressSeconds = 0.1f;
// A move this far from the touch start hands the touch to the list.
constexpr float kScrollDistance = 10.f;
constexpr int64_t kItemThrottleMs = 500;

}  // namespace

StaffToolList::StaffToolList(P031& scene) : scene_(scene) {}

void StaffToolList::initToolList() {
  const SceneLookup find("P031", scene_.sceneJson);
  itemScroll = find.scrollLayer("itemScroll");
  if (itemScroll) {
    itemScroll->setRelativeMove(true);
    itemScroll->saveCurrentPosition();
  }
}

void StaffToolList::updateCookToolData() {
  for (const auto& [index, item] : scene_.listItems(itemScroll, kToolExtraEntries, 1, kToolRows, "tools")) {
    item->setTag(index);
    item->noClickMoveEffect();
    item->saveCurrentScale();
    item->setTouchSwallowsTouches(false);
    TouchBinder::bind(item, this, &StaffToolList::onCookToolItemTouchAble, &StaffToolList::onCookToolItemWillMoveTo,
                      &StaffToolList::onCookToolItemTouchEnded);
    checkCookToolItem(item);
  }
}

void StaffToolList::checkCookToolItems() {
  for (const auto& [index, item] : scene_.listItems(itemScroll, kToolExtraEntries, 1, kToolRows, "tools")) {
    checkCookToolItem(item);
  }
}

void StaffToolList::checkCookToolItem(VoLayer* item) {
  if (!item) return;
  const SceneLookup find("P031", scene_.sceneJson);
  const bool boy = scene_.chefs().isBoy();
  // Tags count from 0 and tools from 1: the item tagged 4 is tool 5, row ct05.
  const int number = item->getTag() + 1;
  const CookToolTemplate* row = ConfigDataTemplate<CookToolTemplate>::Find(NumberedText::of("ct%02d", number));
  if (!row) {
    engine::log("P031: no tool row ct%02d; its item is left as it is", number);
    return;
  }
  GameSaveData* save = GameSaveData::getInstance();
  engine::Node* mark = find.child(item, "new");
  P031::setShown(mark, false);
  if (save->getOneIsNewCookTool(boy, number)) {
    P031::setShown(mark, true);
    scene_.board().noteNewItem(item->getPositionY());
  }
  // The ring is created anew for the equipped tool below, so the old one goes first; otherwise
  // refreshes would pile rings up and a replaced tool would keep its own.
  item->removeChildByName(kEquipedMark);
  auto* picture = find.childAs<VoSprite>(item, "item");
  engine::Node* levelBack = find.child(item, "level_back");
  auto* level = find.childAs<engine::Label>(item, "level");

  // A tool with unlockLevel 8 is locked at level 7 and free at 8. The locked picture depends on
  // the kind alone, and the early return skips the equipped check.
  if (scene_.chefs().getNpcLevel() < row->unlockLevel) {
    item->setUserString(kLock);
    if (picture) {
      picture->setVisible(true);
      picture->loadSpriteTexture(NumberedText::of("game/p031_information/cooker/item%02d_0.png", row->kind), false, true);
    }
    P031::setShown(levelBack, true);
    P031::setShown(level, true);
    if (level) level->setString(P031::messageWith("p031:level_short", row->unlockLevel));
    return;
  }
  // One grade per kind is equipped: with grade 2 saved for kind 3, the grade 2 item gets the ring
  // and the other grades within the chef's level are free.
  if (row->grade == save->getCookToolEquiped(boy, row->kind)) {
    item->setUserString(kEquiped);
    if (VoSprite* circle = VoSprite::create(kEquipedPicture, true)) {
      circle->setName(kEquipedMark);
      circle->setPosition((picture ? picture->getPosition() : engine::Vec2::ZERO) + kEquipedMarkOffset);
      item->addChild(circle, ZOrder::kAboveSiblings);
    }
    // The burst belongs to the tool open in the panel; once the panel has closed its id is -1 and
    // no tool number matches.
    if (scene_.toolPanel().getDetailToolId() == number) {
      GameUtils::playParticle(item, kEquipParticle, engine::Vec2::ZERO, ZOrder::kOverPopups, true);
    }
  } else {
    item->setUserString(kUnlock);
  }
  if (picture) {
    picture->setVisible(true);
    picture->loadSpriteTexture(
        NumberedText::of("game/p031_information/cooker/item%02d_%d.png", row->kind, row->grade), false, true);
  }
  P031::setShown(levelBack, false);
  P031::setShown(level, false);
}

bool StaffToolList::onCookToolItemTouchAble(engine::Node* node, VoTouchEvent* event) {
  engine::Node* area = scene_.board().scrollTouchArea();
  if (!event || !event->touch || !area) return false;
  if (!GameUtils::isTouchInsideNode(event->touch, area)) return false;
  // Asked last, so touches outside the list's touch area do not reach the throttle.
  if (!VoUtils::canClick("cookItemClick", kItemThrottleMs)) return false;
  if (engine::Node* picture = node->getChildByName("item")) {
    picture->stopActionByTag(kPressTag);
    picture->runAction(engine::ScaleTo::create(kPressSeconds, kPressScale))->setTag(kPressTag);
  }
  touchStartPos = event->touch->getLocation();
  toolTouch = ToolTouch::kPressed;
  return true;
}

bool StaffToolList::onCookToolItemWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  if (toolTouch == ToolTouch::kScrolling || !event || !event->touch) return false;
  // Paused while the touch may still be a tap, so small wobbles do not scroll the list.
  if (itemScroll) itemScroll->pauseScroll();
  // A move of (6, 8) from the start is exactly 10 and already counts as scrolling. The state is
  // set before the touch is ended, so that the end handler takes it for a scroll and not for a
  // tap.
  if (event->touch->getLocation().distance(touchStartPos) >= kScrollDistance) {
    toolTouch = ToolTouch::kScrolling;
    if (itemScroll) itemScroll->resumeScroll();
    if (VoBase* item = VoBase::convertToVoBase(node)) item->endThisTouch(event->touch);
  }
  return false;
}

void StaffToolList::onCookToolItemTouchEnded(engine::Node* node, VoTouchEvent* event) {
  if (engine::Node* picture = node->getChildByName("item")) {
    picture->stopActionByTag(kPressTag);
    picture->runAction(engine::ScaleTo::create(kPressSeconds, kRestScale))->setTag(kPressTag);
  }
  if (toolTouch == ToolTouch::kScrolling) return;
  // A tap that wobbled paused the list; it scrolls again after the tap.
  if (itemScroll && itemScroll->isScrollPaused()) itemScroll->resumeScroll();
  onCookToolItemClicked(node, event);
}

void StaffToolList::onCookToolItemClicked(engine::Node* node, VoTouchEvent*) {
  auto* item = dynamic_cast<VoLayer*>(node);
  StaffToolPanel& panel = scene_.toolPanel();
  if (!item || !panel.layer()) return;
  // Read before the refill, which overwrites the panel's tool id; read afterwards, it would match
  // on a first tap too and close the panel.
  const int shown = panel.getDetailToolId();
  panel.updateDetailLayer(item);
  if (shown == item->getTag() + 1) {
    panel.detailLayerRunOutAction(false);
    return;
  }
  Common::sound.play("P031:004");
  panel.detailLayerRunInAction();
}
