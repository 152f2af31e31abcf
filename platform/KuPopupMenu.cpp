/*
 * Keeps a main button and two rows of buttons as lists of tags, and looks the buttons up by tag
 * whenever it moves them. Adding a row button only records its tag and creates it at (0, 0); its
 * place is worked out later from the main button's position and size, so the rows cannot be laid
 * out without a main button. Clicks, auto-close touches and direct calls meet in doOpen and
 * doClose, which set the opened flag, move both rows and run the open or close callback. Placing
 * rows at once shares closeRow with closing, but leaves the flag and the callbacks alone.
 */
#include "platform/KuPopupMenu.h"

#include <algorithm>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "framework/VoButton.h"

namespace {

constexpr float kMoveSeconds = 0.2f;
// Has to stay longer than kMoveSeconds, so that a removed button finishes its slide before it
// goes.
constexpr float kRemoveDelaySeconds = 0.5f;

// Drops one entry at most: erasing 7 from {7, 9, 7} leaves {9, 7}, and an absent tag changes
// nothing.
void eraseFirst(std::vector<int>& list, int tag) {
  auto it = std::find(list.begin(), list.end(), tag);
  if (it != list.end()) list.erase(it);
}

// Stops the move still under way first, since two moves on one button would both set its position.
// Stopping a closing sequence also drops its final Hide, so a button reopened halfway stays
// visible.
void runRowAction(engine::Node* button, engine::Action* action) {
  if (button->getActionByTag(KuPopupMenu::kRowActionTag)) {
    button->stopActionByTag(KuPopupMenu::kRowActionTag);
  }
  action->setTag(KuPopupMenu::kRowActionTag);
  button->runAction(action);
}

}  // namespace

KuPopupMenu* KuPopupMenu::create(const VoTouchCallback& clickCallback) {
  auto* menu = new KuPopupMenu();
  if (!menu->init(clickCallback)) {
    delete menu;
    return nullptr;
  }
  menu->autorelease();
  return menu;
}

KuPopupMenu::KuPopupMenu() {
  // A back button may sit hidden in a closed row.
  setInvisibleBackKey(true);
}

KuPopupMenu::~KuPopupMenu() = default;

bool KuPopupMenu::init(const VoTouchCallback& clickCallback) {
  if (!KuToolbar::init(clickCallback)) return false;
  const engine::Size window = engine::Director::getInstance()->getWinSize();
  setClickAble(true);
  noClickMoveEffect();
  setTouchSwallowsTouches(false);
  setCustomizeTouchRect(engine::Rect(0, 0, window.width, window.height), false);
  // The menu layer only watches touches: it never takes one, so each goes on to what lies below.
  setOnTouchAble([this](engine::Node*, VoTouchEvent*) {
    // closeMenu returns early for a menu that is already closed, so touches then report no
    // main-button click.
    if (autoClose_) closeMenu(true, false);
    return false;
  });
  return true;
}

// ----- buttons -----

VoButton* KuPopupMenu::setMainButton(const char* file, float x, float y, int tag, float scale,
                                     const char* selectedSuffix, const char* selectedFile,
                                     int zOrder, int touchPriority) {
  mainButtonTag_ = tag;
  VoButton* button = addButton(file, x, y, tag, scale, selectedSuffix, selectedFile, zOrder, touchPriority);
  if (button) {
    const engine::Size& size = button->getContentSize();
    // Row steps need the size on screen, not the image size: 100 x 60 at scale 0.8 gives 80 x 48.
    // If the button could not be added, the earlier size stays.
    mainButtonSize_ = engine::Size(size.width * button->getScaleX(), size.height * button->getScaleY());
  }
  return button;
}

void KuPopupMenu::setMainButtonTag(int tag) {
  mainButtonTag_ = tag;
  placeRowsClosed(true, true);
}

VoButton* KuPopupMenu::addHorizontalButton(const char* file, int tag, float scale,
                                           const char* selectedSuffix, const char* selectedFile,
                                           int touchPriority) {
  horizontalTags_.push_back(tag);
  return addButton(file, 0, 0, tag, scale, selectedSuffix, selectedFile, 0, touchPriority);
}

VoButton* KuPopupMenu::addVerticalButton(const char* file, int tag, float scale,
                                         const char* selectedSuffix, const char* selectedFile,
                                         int touchPriority) {
  verticalTags_.push_back(tag);
  return addButton(file, 0, 0, tag, scale, selectedSuffix, selectedFile, 0, touchPriority);
}

VoButton* KuPopupMenu::addFixedHorizontalButton(const char* file, int tag, float scale,
                                                const char* selectedSuffix,
                                                const char* selectedFile, int touchPriority) {
  // The tag goes into both lists: the row list decides the button's place when open, the fixed
  // list its place when closed.
  fixedHorizontalTags_.push_back(tag);
  return addHorizontalButton(file, tag, scale, selectedSuffix, selectedFile, touchPriority);
}

VoButton* KuPopupMenu::addFixedVerticalButton(const char* file, int tag, float scale,
                                              const char* selectedSuffix, const char* selectedFile,
                                              int touchPriority) {
  fixedVerticalTags_.push_back(tag);
  return addVerticalButton(file, tag, scale, selectedSuffix, selectedFile, touchPriority);
}

VoButton* KuPopupMenu::setVerticalMoreGameButton(const char* file, int tag, float scale,
                                                 const char* selectedSuffix,
                                                 const char* selectedFile, int,
                                                 int touchPriority) {
  return addFixedVerticalButton(file, tag, scale, selectedSuffix, selectedFile, touchPriority);
}

void KuPopupMenu::setHorizontalButtonTags(const std::vector<int>& tags) {
  // The fixed list is not changed here, so a listed tag that was fixed before is still treated as
  // fixed.
  horizontalTags_ = tags;
  placeRowsClosed(true, false);
}

void KuPopupMenu::setVerticalButtonTags(const std::vector<int>& tags) {
  verticalTags_ = tags;
  placeRowsClosed(false, true);
}

// ----- opening and closing -----

void KuPopupMenu::openMenu(bool clickMain) {
  if (opened_) return;
  doOpen();
  if (clickMain) reportMainClick();
}

void KuPopupMenu::closeMenu(bool clickMain, bool immediate) {
  // An immediate close goes on even when the menu is closed, so it places the rows and runs the
  // close callback again.
  if (!immediate && !opened_) return;
  doClose(immediate);
  if (clickMain) reportMainClick();
}

void KuPopupMenu::toggleMenu(bool clickMain) {
  if (opened_) {
    doClose(false);
  } else {
    doOpen();
  }
  if (clickMain) reportMainClick();
}

void KuPopupMenu::onMenuButtonClick(engine::Node* node, VoTouchEvent* event) {
  // Toggling comes first, so the click callback already sees the new state. The argument is false
  // because the base call below reports this click; true would report it twice.
  if (node && node->getTag() == mainButtonTag_) toggleMenu(false);
  KuToolbar::onMenuButtonClick(node, event);
}

void KuPopupMenu::reportMainClick() {
  // Callbacks take the node as given: without a main button there is nothing to report.
  if (VoButton* main = getButtonByTag(mainButtonTag_)) KuToolbar::onMenuButtonClick(main, nullptr);
}

engine::Vec2 KuPopupMenu::stepTowardsCentre(VoButton* main) const {
  float dx = static_cast<float>(buttonSpace_) + mainButtonSize_.width;
  float dy = static_cast<float>(buttonSpace_) + mainButtonSize_.height;
  // The comparison needs window coordinates, because the menu itself may be moved. With space 10
  // and a main button 80 wide, dx is 90 on the left half or exactly at the centre, and -90 on the
  // right half.
  const engine::Vec2 world = convertToWorldSpace(main->getPosition());
  const engine::Size window = engine::Director::getInstance()->getWinSize();
  if (world.x > window.width / 2) dx = -dx;
  if (world.y > window.height / 2) dy = -dy;
  return engine::Vec2(dx, dy);
}

void KuPopupMenu::doOpen() {
  VoButton* main = getButtonByTag(mainButtonTag_);
  if (opened_ || !main) return;
  // Set before the callback runs, so that isOpened() is already true inside it. Without a main
  // button this point is not reached and no callback runs.
  opened_ = true;
  if (onOpen_) onOpen_();
  const engine::Vec2 step = stepTowardsCentre(main);
  openRow(horizontalTags_, engine::Vec2(step.x, 0));
  openRow(verticalTags_, engine::Vec2(0, step.y));
  refreshMainButtonImage();
}

void KuPopupMenu::openRow(const std::vector<int>& tags, const engine::Vec2& step) {
  VoButton* main = getButtonByTag(mainButtonTag_);
  if (!main) return;
  engine::Vec2 position = main->getPosition();
  for (int tag : tags) {
    VoButton* button = getButtonByTag(tag);
    // A tag without button takes no place in the row.
    if (!button) continue;
    // With the main button at x 400 and a step of -90, the row lands at 310, 220 and so on. Order
    // in the tag list is therefore order on screen.
    position = position + step;
    // Show comes first in the sequence, or a hidden button would slide out unseen.
    runRowAction(button, engine::Sequence::create(
                             engine::Show::create(),
                             engine::EaseBackOut::create(engine::MoveTo::create(kMoveSeconds, position))));
  }
}

void KuPopupMenu::doClose(bool immediate) {
  // Unlike opening, closing does not depend on a main button: without one the rows stay where they
  // are, but the flag is cleared and the callback still runs.
  opened_ = false;
  if (VoButton* main = getButtonByTag(mainButtonTag_)) {
    const engine::Vec2 step = stepTowardsCentre(main);
    closeRow(horizontalTags_, fixedHorizontalTags_, engine::Vec2(step.x, 0), immediate);
    closeRow(verticalTags_, fixedVerticalTags_, engine::Vec2(0, step.y), immediate);
  }
  if (onClose_) onClose_();
  refreshMainButtonImage();
}

void KuPopupMenu::closeRow(const std::vector<int>& tags, const std::vector<int>& fixed,
                           const engine::Vec2& step, bool immediate) {
  VoButton* main = getButtonByTag(mainButtonTag_);
  if (!main) return;
  const engine::Vec2 mainPosition = main->getPosition();
  for (size_t i = 0; i < tags.size(); ++i) {
    VoButton* button = getButtonByTag(tags[i]);
    if (!button) continue;
    auto it = std::find(fixed.begin(), fixed.end(), tags[i]);
    const bool isFixed = it != fixed.end();
    // A fixed button's closed place follows its index in the fixed list, not in the row. In a row
    // {5, 6} with 6 as the only fixed tag, button 6 opens two steps out and closes to one step
    // out.
    const float k = isFixed ? static_cast<float>(it - fixed.begin()) : -1.f;
    const engine::Vec2 target = isFixed ? mainPosition + step * (k + 1.f) : mainPosition;
    if (immediate) {
      // A move left running would carry the button away from the position set below.
      if (button->getActionByTag(kRowActionTag)) button->stopActionByTag(kRowActionTag);
      if (!isFixed) button->setVisible(false);
      button->setPosition(target);
      // The row stacks under the main button.
      button->setLocalZOrder(main->getLocalZOrder() - static_cast<int>(i + 1));
    } else if (isFixed) {
      runRowAction(button, engine::MoveTo::create(kMoveSeconds, target));
    } else {
      // Hide comes last, so the button vanishes only once it has reached the main button.
      runRowAction(button, engine::Sequence::create(engine::MoveTo::create(kMoveSeconds, target),
                                                    engine::Hide::create()));
    }
  }
}

void KuPopupMenu::placeRowsClosed(bool horizontal, bool vertical) {
  VoButton* main = getButtonByTag(mainButtonTag_);
  if (!main) return;
  const engine::Vec2 step = stepTowardsCentre(main);
  // Closing through closeRow directly runs no close callback and does not change the main button's
  // picture.
  if (horizontal) closeRow(horizontalTags_, fixedHorizontalTags_, engine::Vec2(step.x, 0), true);
  if (vertical) closeRow(verticalTags_, fixedVerticalTags_, engine::Vec2(0, step.y), true);
}

void KuPopupMenu::refreshMainButtonImage() {
  // Looked up afresh, because the open or close callback has run since the rows moved.
  VoButton* main = getButtonByTag(mainButtonTag_);
  if (!main) return;
  if (opened_) {
    main->loadSpriteTextureAddSuffix("_", "opened", false);
  } else {
    main->loadSpriteTextureRemoveSuffix("_", false);
  }
}

void KuPopupMenu::removeItem(int tag) {
  VoButton* button = getButtonByTag(tag);
  if (!button) return;
  if (opened_) {
    // Closes while the tag is still in its lists, so the button slides back with the rest. The
    // delayed removal below carries no row tag, so opening the menu again within the delay does
    // not cancel it.
    closeMenu(true, false);
    button->runAction(engine::Sequence::create(engine::DelayTime::create(kRemoveDelaySeconds),
                                               engine::RemoveSelf::create(true)));
  } else {
    button->removeFromParentAndCleanup(true);
  }
  eraseFirst(horizontalTags_, tag);
  eraseFirst(verticalTags_, tag);
  eraseFirst(fixedHorizontalTags_, tag);
  eraseFirst(fixedVerticalTags_, tag);
}

void KuPopupMenu::onEnter() {
  KuToolbar::onEnter();
  // Row buttons were created at (0, 0) and visible; this puts them under the main button, hides
  // those that are not fixed and sets their drawing order.
  placeRowsClosed(true, true);
}
