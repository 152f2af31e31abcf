/*
 * Builds a grid of clickable scene names with a title above and Back below, and shows it in a
 * modal dialog over the running scene. Building works out the positions from the window size and
 * gives each item a click handler holding its scene number. A tapped item jumps to its scene if a
 * loader exists for that number, while Back looks up through the parents for the dialog and closes
 * it.
 */
#include "shell/TestGameMenu.h"

#include <algorithm>
#include <string>

#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scene.h"
#include "platform/KuModalDialog.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/SceneFlow.h"
#include "shell/PLoader.h"

namespace {

constexpr int kItemCount = 48;
constexpr int kColumns = 4;
// The division must come out even, as 48 / 4 = 12 does. With 50 items it would still give 12 while
// the items filled 13 rows, and the last row would run down into the space kept for Back.
constexpr int kRows = kItemCount / kColumns;
constexpr float kColumnWidth = 250.f;
constexpr float kMenuWidth = 1000.f;
constexpr float kRowHeight = 60.f;
constexpr float kTitleFontSize = 28.f;
constexpr float kItemFontSize = 32.f;
// Room kept for the title above the items and for Back below them.
constexpr float kTitleMargin = 40.f;
constexpr float kTitleGap = 60.f;
constexpr float kBackMargin = 40.f;
constexpr float kBackGap = 60.f;
constexpr int kZoomIn = 2;

}  // namespace

void TestGameMenu::show() {
  TestGameMenu* menu = create();
  engine::Scene* running = engine::Director::getInstance()->getRunningScene();
  // The score is reset only after these checks and the dialog's own, so a menu that cannot be
  // shown leaves it as it was.
  if (!menu || !running) {
    return;
  }
  KuModalDialog* dialog = KuModalDialog::create(menu, true);
  if (!dialog) {
    return;
  }
  running->addChild(dialog);
  GameSaveData::getInstance()->setScore(0);
  dialog->show(kZoomIn);
}

TestGameMenu* TestGameMenu::create() { return engine::createAutoreleased<TestGameMenu>(); }

TestGameMenu::~TestGameMenu() = default;

bool TestGameMenu::init() {
  if (!VoLayer::init()) {
    return false;
  }
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  // The title, twelve rows and Back are fitted into the window: laid out 60 apart from a top
  // line above the window, the title and Back would fall off a 768-high screen.
  const float titleY = win.height - kTitleMargin;
  const float top = titleY - kTitleGap;
  const float backY = kBackMargin;
  // Twelve rows have eleven gaps between them. At a height of 768, top is 668 and the last row may
  // go down to 100, so the rows stand 568 / 11, about 51.6, apart; from a height of 860 the full
  // 60 fits.
  const float rowHeight = std::min(kRowHeight, (top - (backY + kBackGap)) / static_cast<float>(kRows - 1));

  if (engine::Label* title = engine::Label::createWithSystemFont("Test Menu", "", kTitleFontSize)) {
    title->setName("Test Menu");
    title->setPosition(win.width / 2.f, titleY);
    addChild(title);
  }
  for (int i = 1; i <= kItemCount; ++i) {
    // The block of columns is centred in the window and each item in its column: 1024 wide, the
    // columns stand at 137, 387, 637 and 887. Item 6 has index 5, so it goes to the second column
    // of the second row.
    const float x = (win.width - kMenuWidth) / 2.f + kColumnWidth / 2.f + kColumnWidth * static_cast<float>((i - 1) % kColumns);
    const float y = top - rowHeight * static_cast<float>((i - 1) / kColumns);
    const GameNumber number = static_cast<GameNumber>(i);
    if (VoLayer* item = addItem(Common::getGameName(number), x, y)) {
      item->setOnClick([this, number](engine::Node* node, VoTouchEvent*) { onMenuItemClick(node, number); });
    }
  }
  if (VoLayer* back = addItem("Back", win.width / 2.f, backY)) {
    back->setOnClick([this](engine::Node* node, VoTouchEvent*) { onMenuItemBackClick(node); });
  }
  return true;
}

VoLayer* TestGameMenu::addItem(const std::string& text, float x, float y) {
  engine::Label* label = engine::Label::createWithSystemFont(text, "", kItemFontSize);
  VoLayer* item = VoLayer::create();
  if (!label || !item) {
    return nullptr;
  }
  const engine::Size size = label->getContentSize();
  item->setName(text);
  item->setContentSize(size);
  // With the anchor in the middle and not ignored, x and y are the item's centre, whatever the
  // length of its text.
  item->setIgnoreAnchorPointForPosition(false);
  item->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  item->setPosition(x, y);
  label->setPosition(size.width / 2.f, size.height / 2.f);
  item->addChild(label);
  addChild(item);
  return item;
}

void TestGameMenu::onMenuItemClick(engine::Node*, GameNumber number) {
  // A number without a loader stays in the menu, but tapping it does nothing.
  if (PLoader::getLoader(number)) {
    SceneFlow::jumpTo(number);
  }
}

void TestGameMenu::onMenuItemBackClick(engine::Node*) {
  for (engine::Node* node = getParent(); node; node = node->getParent()) {
    if (KuModalDialog* dialog = dynamic_cast<KuModalDialog*>(node)) {
      dialog->close(-1);
      return;
    }
  }
}
