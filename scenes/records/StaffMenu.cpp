/*
 * Turns a press on one of the four menu buttons into a request to the board, and shows for the
 * chef in front which kind holds something new. initFrame looks the buttons up, hooks each plain
 * and highlighted pair to one handler, and both handlers end in press. A press locks the menu
 * through isItemBtnEnabled_, clears the saved flag and its badge, and calls pressMenu. Nothing
 * here unlocks the menu or moves the highlight afterwards: setItemBtnEnabled and showBoard have to
 * be called from outside for that.
 */
#include "scenes/records/StaffMenu.h"

#include "document/SceneLookup.h"
#include "engine/actions/ActionInterval.h"
#include "framework/VoButton.h"
#include "framework/VoSprite.h"
#include "scenes/records/P031.h"
#include "scenes/records/StaffChefs.h"
#include "shell/GameSaveData.h"

namespace {

constexpr float kDesignWidth = 1363.f;
constexpr float kBadgeSwell = 1.1f;
constexpr float kBadgeSeconds = 0.15f;

// The badge pulses for as long as it is shown.
void showBadge(engine::Node* badge, bool shown) {
  if (!badge) return;
  // Stopping first keeps a repeated call from stacking a second endless pulse on the first.
  badge->stopAllActions();
  badge->setVisible(shown);
  if (!shown) return;
  badge->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::ScaleTo::create(kBadgeSeconds, kBadgeSwell), engine::ScaleTo::create(kBadgeSeconds, 1.f))));
}

}  // namespace

StaffMenu::StaffMenu(P031& scene) : scene_(scene) {}

void StaffMenu::initFrame() {
  const SceneLookup find("P031", scene_.sceneJson);
  // Half of the width that is cut off: with 1024 units visible the frame starts at (1363 - 1024) /
  // 2 = 169.5.
  if (VoSprite* frame = find.sprite("frame")) frame->setPositionX((kDesignWidth - scene_.visibleRect.size.width) / 2.f);
  clothBtn = find.button("cloth_btn");
  clothHighlightBtn = find.button("cloth_highlight_btn");
  itemBtn = find.button("item_btn");
  // The button's own name, spelled as the layout spells it.
  itemHighlightBtn = find.button("item_highlitht_btn");
  // Reads the flags of the chef in front, so the stored choice must be known by now.
  checkGotNewNode();
  isItemBtnEnabled_ = true;
  for (VoButton* button : {clothBtn, clothHighlightBtn}) {
    if (button) button->setOnClick([this](engine::Node* node, VoTouchEvent* event) { onClothBtnClicked(node, event); });
  }
  for (VoButton* button : {itemBtn, itemHighlightBtn}) {
    if (button) {
      button->setOnClick([this](engine::Node* node, VoTouchEvent* event) { onCookToolBtnClicked(node, event); });
    }
  }
  showBoard(StaffBoard::BoardType::kNoBoard);
}

// One button of each pair is visible at a time; kNoBoard matches neither kind and leaves both
// plain.
void StaffMenu::showBoard(StaffBoard::BoardType open) {
  const bool clothes = open == StaffBoard::BoardType::kClothBoard;
  const bool tools = open == StaffBoard::BoardType::kToolBoard;
  P031::setShown(clothBtn, !clothes);
  P031::setShown(itemBtn, !tools);
  P031::setShown(clothHighlightBtn, clothes);
  P031::setShown(itemHighlightBtn, tools);
}

void StaffMenu::setItemBtnEnabled(bool enabled) {
  isItemBtnEnabled_ = enabled;
  for (VoButton* button : {clothBtn, itemBtn, clothHighlightBtn, itemHighlightBtn}) {
    if (button) button->setEnabled(enabled, true);
  }
}

void StaffMenu::onClothBtnClicked(engine::Node*, VoTouchEvent*) { press(StaffBoard::BoardType::kClothBoard); }

void StaffMenu::onCookToolBtnClicked(engine::Node*, VoTouchEvent*) { press(StaffBoard::BoardType::kToolBoard); }

void StaffMenu::press(StaffBoard::BoardType type) {
  if (!isItemBtnEnabled_) return;
  const SceneLookup find("P031", scene_.sceneJson);
  const bool clothes = type == StaffBoard::BoardType::kClothBoard;
  const bool boy = scene_.chefs().isBoy();
  // Locked before the board is told, so a further press during its move stops at the check above.
  setItemBtnEnabled(false);
  GameSaveData* save = GameSaveData::getInstance();
  if (clothes) {
    save->setIsGotNewCloth(boy, false);
  } else {
    save->setIsGotNewCookTool(boy, false);
  }
  showBadge(find.node(clothes ? "cloth_new" : "item_new"), false);
  scene_.board().pressMenu(type);
}

void StaffMenu::checkGotNewNode() {
  const SceneLookup find("P031", scene_.sceneJson);
  GameSaveData* save = GameSaveData::getInstance();
  const bool boy = scene_.chefs().isBoy();
  showBadge(find.node("cloth_new"), save->getiIsGotNewCloth(boy));
  showBadge(find.node("item_new"), save->getIsGotNewCookTool(boy));
}
