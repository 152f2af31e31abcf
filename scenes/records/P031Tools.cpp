// The staff scene's kitchen tools: the tool list of the chef in front and the panel that shows
// and equips one tool.
#include <string>

#include "document/SceneLookup.h"
#include "document/VoLayerJson.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/nodes/Label.h"
#include "engine/platform/Log.h"
#include "framework/TouchBinder.h"
#include "framework/VoButton.h"
#include "framework/VoLayer.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/SimpleHtmlParse.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "scenes/records/P031.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/ZOrder.h"
#include "tables/CookToolTemplate.h"

namespace {

// These three states are kept as each item's user string. checkCookToolItem writes them from the
// level and the save data, and the panel and its button read them back.
constexpr const char* kLock = "lock";
constexpr const char* kEquiped = "equiped";
constexpr const char* kUnlock = "unlock";
constexpr const char* kEquipedMark = "circle";
constexpr const char* kEquipedPicture = "game/p031_information/item_select.png";
constexpr const char* kEquipParticle = "particles/correct01.plist";
const engine::Vec2 kEquipedMarkOffset(35.f, -35.f);
constexpr int kPressTag = 3;
// The pressed scale is 95 percent of the resting one: 0.83 * 0.95 = 0.7885.
constexpr float kPressScale = 0.7885f;
constexpr float kRestScale = 0.83f;
constexpr float kPressSeconds = 0.1f;
// A move this far from the touch start hands the touch to the list.
constexpr float kScrollDistance = 10.f;
constexpr int64_t kItemThrottleMs = 500;
constexpr int64_t kPanelThrottleMs = 1000;
constexpr float kPanelSeconds = 0.5f;
constexpr float kPanelRise = 768.f;
constexpr int kPanelSlideTag = 3104;

// Tool numbers start at 1 and are padded to two digits, so 7 looks up "ct07". The callers test for
// a missing row.
const CookToolTemplate* toolRow(int number) {
  return ConfigDataTemplate<CookToolTemplate>::Find(NumberedText::of("ct%02d", number));
}

void setText(engine::Label* label, const std::string& text) {
  if (label) label->setString(text);
}

void setMarkedText(engine::Label* label, const std::string& text) {
  if (label) SimpleHtmlParse::formatLabelWithColor(label, text);
}

}  // namespace

void P031::updateCookToolData() {
  for (const auto& [index, item] : toolItems()) {
    // The tag holds the 0-based place and the tool number is the tag plus 1. It has to be set
    // before checkCookToolItem, which reads it.
    item->setTag(index);
    item->noClickMoveEffect();
    item->saveCurrentScale();
    // The touch is left available to the list as well, so a drag that begins on an item can still
    // scroll.
    item->setTouchSwallowsTouches(false);
    TouchBinder::bind(item, this, &P031::onCookToolItemTouchAble, &P031::onCookToolItemWillMoveTo,
                      &P031::onCookToolItemTouchEnded);
    checkCookToolItem(item);
  }
}

// Brings one item in line with the save data: new mark, state string, picture, equipped circle and
// level label. It can be run repeatedly on the same item.
void P031::checkCookToolItem(VoLayer* item) {
  if (!item) return;
  const SceneLookup find("P031", sceneJson);
  const int number = item->getTag() + 1;
  const CookToolTemplate* row = toolRow(number);
  if (!row) {
    engine::log("P031: no tool row ct%02d; its item is left as it is", number);
    return;
  }
  GameSaveData* save = GameSaveData::getInstance();
  engine::Node* mark = find.child(item, "new");
  setShown(mark, false);
  if (save->getOneIsNewCookTool(isBoy(), number)) {
    setShown(mark, true);
    // Remembered for the board, which scrolls its list to the new items.
    newItemPosY.push_back(item->getPositionY());
  }
  // Removed before the state is decided, so repeated checks do not pile up circles and a tool that
  // is no longer equipped loses its own.
  item->removeChildByName(kEquipedMark);
  auto* picture = find.childAs<VoSprite>(item, "item");
  engine::Node* levelBack = find.child(item, "level_back");
  auto* level = find.childAs<engine::Label>(item, "level");

  // A tool with unlock level 8 is locked at level 7 and open at level 8. The locked branch shows
  // the picture ending in _0 with the needed level and returns before the equipped test.
  if (getNpcLevel() < row->unlockLevel) {
    item->setUserString(kLock);
    if (picture) {
      picture->setVisible(true);
      picture->loadSpriteTexture(NumberedText::of("game/p031_information/cooker/item%02d_0.png", row->kind), false, true);
    }
    setShown(levelBack, true);
    setShown(level, true);
    setText(level, messageWith("p031:level_short", row->unlockLevel));
    return;
  }
  // The save data holds one grade per kind of tool, so equipping another grade of the same kind
  // replaces this one.
  if (row->grade == save->getCookToolEquiped(isBoy(), row->kind)) {
    item->setUserString(kEquiped);
    if (VoSprite* circle = VoSprite::create(kEquipedPicture, true)) {
      circle->setName(kEquipedMark);
      circle->setPosition((picture ? picture->getPosition() : engine::Vec2::ZERO) + kEquipedMarkOffset);
      item->addChild(circle, ZOrder::kAboveSiblings);
    }
    // The burst plays just for the tool shown in the panel. Closing the panel resets detailToolId
    // before its recount, so no burst plays then.
    if (detailToolId == number) {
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
  setShown(levelBack, false);
  setShown(level, false);
}

bool P031::onCookToolItemTouchAble(engine::Node* node, VoTouchEvent* event) {
  if (!event || !event->touch || !scrollTouchArea) return false;
  // An item may reach past the visible window of the list; touches out there are refused.
  if (!GameUtils::isTouchInsideNode(event->touch, scrollTouchArea)) return false;
  if (!VoUtils::canClick("cookItemClick", kItemThrottleMs)) return false;
  if (engine::Node* picture = node->getChildByName("item")) {
    picture->stopActionByTag(kPressTag);
    picture->runAction(engine::ScaleTo::create(kPressSeconds, kPressScale))->setTag(kPressTag);
  }
  touchStartPos = event->touch->getLocation();
  // Cleared for the new touch, or the end of this one would be taken for the end of an earlier
  // scroll.
  isListScrolling = false;
  return true;
}

bool P031::onCookToolItemWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  if (isListScrolling || !event || !event->touch) return false;
  // The list is held still while the finger stays within 10 units, so a slightly unsteady tap does
  // not move it. A move of (6, 8) measures exactly 10 and already counts as a scroll.
  if (itemScroll) itemScroll->pauseScroll();
  if (event->touch->getLocation().distance(touchStartPos) >= kScrollDistance) {
    // Set before the item's touch is ended, so that the end handler does not treat the scroll as a
    // tap.
    isListScrolling = true;
    if (itemScroll) itemScroll->resumeScroll();
    if (VoBase* item = VoBase::convertToVoBase(node)) item->endThisTouch(event->touch);
  }
  return false;
}

void P031::onCookToolItemTouchEnded(engine::Node* node, VoTouchEvent* event) {
  // The picture returns to its resting scale after a scroll as well as after a tap.
  if (engine::Node* picture = node->getChildByName("item")) {
    picture->stopActionByTag(kPressTag);
    picture->runAction(engine::ScaleTo::create(kPressSeconds, kRestScale))->setTag(kPressTag);
  }
  if (isListScrolling) return;
  // A tap that wobbled paused the list; it scrolls again after the tap.
  if (itemScroll && itemScroll->isScrollPaused()) itemScroll->resumeScroll();
  onCookToolItemClicked(node, event);
}

void P031::onCookToolItemClicked(engine::Node* node, VoTouchEvent*) {
  auto* item = dynamic_cast<VoLayer*>(node);
  if (!item || !detailLayer) return;
  // Read before updateDetailLayer, which overwrites detailToolId; afterwards a first tap could not
  // be told from a second one. A second tap on the shown tool closes the panel.
  const int shown = detailToolId;
  updateDetailLayer(item);
  if (shown == item->getTag() + 1) {
    detailLayerRunOutAction(false);
    return;
  }
  Common::sound.play("P031:004");
  detailLayerRunInAction();
}

void P031::updateDetailLayer(VoLayer* item) {
  if (!item || !detailLayer) return;
  const SceneLookup find("P031", sceneJson);
  // The panel's button finds the tool to equip through this reference.
  detailLayer->setUserRef(item);
  const int number = item->getTag() + 1;
  const CookToolTemplate* row = toolRow(number);
  if (!row) return;
  // Showing a tool in the panel counts as having seen it, so its mark and its saved entry are
  // dropped together.
  if (engine::Node* mark = item->getChildByName("new"); mark && mark->isVisible()) {
    mark->setVisible(false);
    GameSaveData::getInstance()->deleteOneNewCookTool(isBoy(), number);
  }
  auto* toolPicture = find.childAs<VoSprite>(item, "item");
  if (auto* picture = find.childAs<VoSprite>(detailLayer, "item"); picture && toolPicture) {
    picture->loadSpriteTexture(toolPicture->getSpriteFileName(), false, true);
  }
  engine::Label* name = find.label("name_txt");
  engine::Label* intro = find.label("intro_txt");
  engine::Label* remark = find.label("remark_txt");
  engine::Label* buttonText = find.label("button_txt");
  VoSprite* button = find.sprite("button_back");
  if (name) name->setHorizontalAlignment(engine::TextHAlignment::CENTER);
  // The button is shown and the remark hidden as a starting point, undoing what the last tool
  // left; the states below change just what differs.
  setShown(button, true);
  setShown(remark, false);
  detailToolId = number;

  const std::string& state = item->getUserString();
  if (state == kLock) {
    setShown(button, false);
    // The locked name is put together from two texts: the one for the kind holds a %s that is
    // replaced by the one for the grade.
    std::string lockName = messageText(NumberedText::of("p031:cook%02d_intro_lock", row->kind));
    VoUtils::replace(lockName, "%s", messageText(NumberedText::of("p031:level%02d", row->grade)));
    setMarkedText(name, lockName);
    setMarkedText(intro, messageWith("p031:talk_lock", row->unlockLevel));
  } else {
    if (state == kEquiped) {
      setShown(remark, true);
      setText(remark, messageText("p031:remark"));
      setShown(button, false);
      setText(buttonText, messageText("p031:ok"));
    } else {
      setText(buttonText, messageText("p031:use"));
    }
    setMarkedText(name, messageText(NumberedText::of("p031:cook%02d_%d_name", row->kind, row->grade)));
    setMarkedText(intro, messageText(NumberedText::of("p031:cook%02d_%d_intro", row->kind, row->grade)));
  }
  fitButtonText();
}

void P031::fitButtonText() {
  const SceneLookup find("P031", sceneJson);
  engine::Label* label = find.label("button_txt");
  VoLayer* box = find.layer("button_limited");
  if (!label || !box) return;
  // A negative value means the layout's own scale has not been read yet. Later fits start from
  // that scale again, so a short text after a long one returns to full size.
  if (buttonTextScale < 0.f) buttonTextScale = label->getScale();
  label->setScale(buttonTextScale);
  const engine::Size text = label->getContentSize();
  const engine::Size room = box->getContentSize();
  if (room.width <= 0.f || room.height <= 0.f) return;
  // A text 200 wide at scale 1 in a room of 160 gives 1.25, and the scale becomes 1 / 1.25 = 0.8.
  const float rw = text.width * label->getScaleX() / room.width;
  const float rh = text.height * label->getScaleY() / room.height;
  // Only ever shrunk, by the side that overflows more.
  if (rw >= rh && rw > 1.f) {
    label->setScale(label->getScale() / rw);
  } else if (rh > rw && rh > 1.f) {
    label->setScale(label->getScale() / rh);
  }
}

void P031::detailLayerRunInAction() {
  if (!detailLayer) return;
  // Choosing another tool while the panel is in view does not repeat the slide sound.
  if (isDetailOut) {
    Common::sound.play("P031:002");
    isDetailOut = false;
  }
  // The board can't be closed by its own button while the panel is in view; the run-out enables it
  // again.
  setScrollLayerEnable(false);
  detailLayer->setVisible(true);
  detailLayer->stopActionByTag(kPanelSlideTag);
  detailLayer->runAction(engine::EaseSineOut::create(engine::MoveTo::create(kPanelSeconds, detailLayer->getSavedPosition())))
      ->setTag(kPanelSlideTag);
}

void P031::detailLayerRunOutAction(bool easedOut) {
  if (!detailLayer) return;
  isDetailOut = true;
  Common::sound.play("P031:002");
  setUILayerEnable(true, true);
  setScrollLayerEnable(true);
  // Has to come before updateCircle, which would otherwise still take this tool as the one on
  // show.
  detailToolId = -1;
  updateCircle();
  const engine::Vec2 parked = detailLayer->getSavedPosition() + engine::Vec2(0.f, kPanelRise);
  engine::ActionInterval* rise = engine::MoveTo::create(kPanelSeconds, parked);
  engine::ActionInterval* eased = easedOut ? static_cast<engine::ActionInterval*>(engine::EaseSineOut::create(rise))
                                           : static_cast<engine::ActionInterval*>(engine::EaseSineIn::create(rise));
  // The callback holds the panel's pointer itself and does not read the member when the slide
  // ends.
  VoLayer* panel = detailLayer;
  auto parkedAtEnd = engine::CallFunc::create([panel, parked] {
    panel->setVisible(false);
    panel->setPosition(parked);
  });
  detailLayer->stopActionByTag(kPanelSlideTag);
  detailLayer->runAction(engine::Sequence::create(eased, parkedAtEnd))->setTag(kPanelSlideTag);
}

void P031::onDetailCloseBtnClicked(engine::Node*, VoTouchEvent*) {
  // The close and the use button pass the same key, so a tap on one also counts against the other.
  if (!VoUtils::canClick("detailClose", kPanelThrottleMs)) return;
  detailLayerRunOutAction(false);
}

void P031::onDetailOkBtnClicked(engine::Node*, VoTouchEvent*) {
  if (!VoUtils::canClick("detailClose", kPanelThrottleMs) || !detailLayer) return;
  auto* item = dynamic_cast<VoLayer*>(detailLayer->getUserRef());
  if (!item) return;
  if (item->getUserString() == kEquiped) {
    detailLayerRunOutAction(false);
  } else if (item->getUserString() != kLock) {
    particleAndSelectedCookTool(item);
  }
}

// The choice is saved first, because updateCircle reads it back to move the circle from the old
// grade to this one and to play the burst. updateDetailLayer then redraws the panel with the
// remark in place of the button.
void P031::particleAndSelectedCookTool(VoLayer* item) {
  if (!item) return;
  const int number = item->getTag() + 1;
  const CookToolTemplate* row = toolRow(number);
  if (!row) return;
  GameSaveData* save = GameSaveData::getInstance();
  save->saveCookToolEquip(isBoy(), row->kind, row->grade);
  save->deleteOneNewCookTool(isBoy(), number);
  item->setUserString(kEquiped);
  updateCircle();
  updateDetailLayer(item);
}

void P031::initDetailLayer() {
  const SceneLookup find("P031", sceneJson);
  isDetailOut = true;
  detailLayer = find.layer("detailLayer");
  if (detailLayer) {
    detailLayer->setVisible(false);
    detailLayer->setUserRef(nullptr);
    // Takes the board's saved height, since the board itself is already parked out of view, so
    // initBoardLayer has to run first. A saved height of 30 parks the panel at 30 + 768 = 798.
    const float boardY = boardLayer ? boardLayer->getSavedPosition().y : detailLayer->getPositionY();
    detailLayer->setPosition(detailLayer->getPositionX(), boardY);
    detailLayer->saveCurrentPosition();
    detailLayer->setPositionY(boardY + kPanelRise);
  }
  detailToolId = -1;
  if (VoButton* close = find.button("detail_closeBtn")) {
    close->setOnClick([this](engine::Node* node, VoTouchEvent* event) { onDetailCloseBtnClicked(node, event); });
  }
  if (VoSprite* ok = find.sprite("button_back")) {
    ok->setOnClick([this](engine::Node* node, VoTouchEvent* event) { onDetailOkBtnClicked(node, event); });
  }
}

void P031::setScrollLayerEnable(bool enabled) {
  // Switches the board's close button and leaves the lists themselves as they are.
  if (boardCloseBtn) boardCloseBtn->setEnabled(enabled, true);
}

void P031::setUILayerEnable(bool enabled, bool apply) {
  if (apply && uiLayer) uiLayer->setEnabled(enabled, true);
}
