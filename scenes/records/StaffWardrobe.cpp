/*
 * Lists the clothes of the chef in front and lets a piece be tapped or dragged onto the chef to be
 * worn. An item's user string says whether it is level-locked or free, while one clothTouch state
 * serves the whole list, so one piece is handled at a time. During a drag the real item is hidden
 * but keeps the touch; a floating copy follows it and a placeholder fills its slot. Taps and drops
 * meet in onClothItemClicked, which hands free pieces to wearOrTakeOff. initWardrobe must run
 * before the list is filled.
 */
#include "scenes/records/StaffWardrobe.h"

#include <cmath>
#include <string>

#include "document/SceneLookup.h"
#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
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
#include "platform/NumberedText.h"
#include "scenes/records/P031.h"
#include "scenes/records/StaffBoard.h"
#include "scenes/records/StaffChefs.h"
#include "scenes/restaurant/Chef.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/PopDialog.h"
#include "shell/ZOrder.h"
#include "tables/ClothTemplate.h"

namespace {

constexpr const char* kLevelLock = "levelLock";
constexpr const char* kUnlock = "unlock";
constexpr const char* kLockPicture = "game/common/lock_small.png";
constexpr const char* kBadgePicture = "game/p031_information/level_back.png";
constexpr const char* kWornPicture = "game/p031_information/cloth_select.png";
constexpr const char* kWornMark = "clothCircle";
constexpr const char* kBadge = "level_back";
constexpr int kPressTag = 1;
constexpr float kPressScale = 1.05f;
constexpr float kPressSeconds = 0.1f;
constexpr float kTapSettleSeconds = 0.1f;
constexpr float kDropSettleSeconds = 0.2f;
// A first move this far decides between pulling the piece out (sideways) and scrolling.
constexpr float kDecideDistance = 5.f;
constexpr float kWornFadeSeconds = 0.5f;
// A piece's copy fades with its picture, marks and label.
constexpr int kFadeDepth = 3;
const engine::Vec2 kClothParticleOffset(0.f, 150.f);
// The chef's look after a reset, and what a part falls back to when its piece is taken off.
constexpr int kDefaultHat = 1;
constexpr int kDefaultCloth = 2;
constexpr int kDefaultShoes = 3;

// Keys take three digits, so number 12 is boy:012 or girl:012. Callers must expect null for a
// number without a row.
const ClothTemplate* clothRow(bool boy, int number) {
  return ConfigDataTemplate<ClothTemplate>::Find(NumberedText::of(boy ? "boy:%03d" : "girl:%03d", number));
}

engine::Node* childOf(engine::Node* parent, const char* name) { return parent ? parent->getChildByName(name) : nullptr; }

}  // namespace

StaffWardrobe::StaffWardrobe(P031& scene) : scene_(scene) {}

void StaffWardrobe::initWardrobe() {
  const SceneLookup find("P031", scene_.sceneJson);
  resetBtn = find.button("board_resetBtn");
  if (resetBtn) {
    resetBtn->setVisible(false);
    resetBtn->setEnabled(false, true);
    resetBtn->setOnClick([this](engine::Node* node, VoTouchEvent* event) { onResetButtonClicked(node, event); });
  }
  clothScroll = find.scrollLayer("clothScroll");
  if (clothScroll) {
    clothScroll->setRelativeMove(true);
    clothScroll->saveCurrentPosition();
  }
}

// ----- the list -----

void StaffWardrobe::updateClothData() {
  clothTouch = ClothTouch::kIdle;
  for (const auto& [index, item] : scene_.listItems(clothScroll, kClothExtraEntries, kFirstClothNumber, kClothRows, "clothes")) {
    item->setTag(index);
    item->noClickMoveEffect();
    item->saveCurrentScale();
    // A released piece goes back to this position and scale, so they are saved before a touch can
    // move it.
    item->saveCurrentPosition();
    item->setTouchSwallowsTouches(false);
    TouchBinder::bind(item, this, &StaffWardrobe::onClothItemTouchAble, &StaffWardrobe::onClothItemWillMoveTo,
                      &StaffWardrobe::onClothItemTouchEnded);
    checkClothItem(item);
  }
}

void StaffWardrobe::checkClothItems() {
  for (const auto& [index, item] : scene_.listItems(clothScroll, kClothExtraEntries, kFirstClothNumber, kClothRows, "clothes")) {
    checkClothItem(item);
  }
}

void StaffWardrobe::checkClothItem(VoLayer* item) {
  Chef* front = scene_.chefs().front();
  if (!item || !front) return;
  const SceneLookup find("P031", scene_.sceneJson);
  const bool boy = scene_.chefs().isBoy();
  const int number = item->getTag() + kFirstClothNumber;
  const ClothTemplate* row = clothRow(boy, number);
  if (!row) {
    engine::log("P031: no clothes row %s:%03d; its item shows nothing new", scene_.chefs().getNpcSex(), number);
    return;
  }
  engine::Node* mark = find.child(item, "new");
  P031::setShown(mark, false);
  if (GameSaveData::getInstance()->getOneIsNewCloth(boy, number)) {
    P031::setShown(mark, true);
    scene_.board().noteNewItem(item->getPositionY());
  }
  auto* picture = find.childAs<VoSprite>(item, "item");
  if (picture && !row->picture.empty()) {
    picture->loadSpriteTexture("game/p031_information/cloth/" + row->picture, false, true);
  }
  // The marks are layered around the picture: with the picture at 5, the lock lies at 6 and the
  // worn mark at 4, behind it.
  const int pictureZ = picture ? picture->getLocalZOrder() : 0;
  auto* lock = find.childAs<VoSprite>(item, "lock");
  if (lock) {
    lock->setVisible(false);
    lock->setLocalZOrder(pictureZ + 1);
    lock->loadSpriteTexture(kLockPicture, false, true);
  }
  auto* badge = find.childAs<VoSprite>(item, kBadge);
  P031::setShown(badge, false);
  auto* level = find.childAs<engine::Label>(item, "level");
  P031::setShown(level, false);
  // Lock, badge, label and worn mark are reset first, because the item may have been locked or
  // worn at the last refresh.
  item->removeChildByName(kWornMark);
  item->setUserString(kUnlock);

  // Level matters for unlockType 1 alone. With unlockLevel 8 a chef at level 7 is locked out and
  // one at 8 is not.
  if (row->unlockType == 1 && scene_.chefs().getNpcLevel() < row->unlockLevel) {
    item->setUserString(kLevelLock);
    P031::setShown(lock, true);
    if (badge) {
      badge->setVisible(true);
      badge->loadSpriteTexture(kBadgePicture, false, true);
    }
    if (level) {
      level->setVisible(true);
      level->setString(P031::messageWith("p031:level", row->unlockLevel));
    }
  }
  if (front->isDressed(number)) {
    if (VoSprite* worn = VoSprite::create(kWornPicture, true)) {
      worn->setName(kWornMark);
      worn->setPosition(lock ? lock->getPosition() : engine::Vec2::ZERO);
      item->addChild(worn, pictureZ - 1);
    }
  }
}

// ----- touches on a piece -----

bool StaffWardrobe::onClothItemTouchAble(engine::Node* node, VoTouchEvent* event) {
  engine::Node* area = scene_.board().scrollTouchArea();
  // Anything but kIdle means a piece is still held or gliding back; a second drag then would
  // overwrite the shared copies.
  if (!event || !event->touch || !area || clothTouch != ClothTouch::kIdle) return false;
  if (!GameUtils::isTouchInsideNode(event->touch, area)) return false;
  clothTouch = ClothTouch::kPressed;
  touchStartPos = event->touch->getLocation();
  node->stopActionByTag(kPressTag);
  engine::Action* press = node->runAction(engine::ScaleTo::create(kPressSeconds, kPressScale));
  press->setTag(kPressTag);
  return true;
}

// Decides once per touch what the drag is. A move of (6, 9) pulls a piece out, since sideways is
// tested first; (2, 9) scrolls the list; (3, 4) is still undecided and may end as a tap. The
// result is true just while the piece is dragged out.
bool StaffWardrobe::onClothItemWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  auto* item = dynamic_cast<VoLayer*>(node);
  if (!item || !event || !event->touch) return false;
  const engine::Vec2 delta = event->touch->getLocation() - touchStartPos;
  const bool scrolling = clothTouch == ClothTouch::kScrolling;
  const bool pulled = clothTouch == ClothTouch::kDraggedOut || clothTouch == ClothTouch::kLockedPull;
  if (!scrolling) {
    if (clothScroll) clothScroll->pauseScroll();
    // An item whose row was missing has neither string and cannot be pulled; a free piece also
    // needs the layout and a parent, which its copies are placed in.
    const bool pullable = item->getUserString() == kLevelLock ||
                          (item->getUserString() == kUnlock && scene_.sceneJson && item->getParent());
    if (std::fabs(delta.x) >= kDecideDistance && !pulled && pullable) return pullOut(item, event);
  }
  if (scrolling && std::fabs(delta.x) >= kDecideDistance) return clothTouch == ClothTouch::kDraggedOut;
  if (std::fabs(delta.y) < kDecideDistance || scrolling || pulled) return clothTouch == ClothTouch::kDraggedOut;
  clothTouch = ClothTouch::kScrolling;
  if (clothScroll) clothScroll->resumeScroll();
  item->endThisTouch(event->touch);
  return false;
}

bool StaffWardrobe::pullOut(VoLayer* item, VoTouchEvent* event) {
  if (item->getUserString() == kLevelLock) {
    // A locked piece stays in its slot. The state is set before the touch ends, so the end handler
    // can tell this pull from a drag and bring up the level dialog.
    clothTouch = ClothTouch::kLockedPull;
    item->endThisTouch(event->touch);
    return false;
  }
  clothTouch = ClothTouch::kDraggedOut;
  // Copied before the item is hidden and starts to move, so the copies take its slot as their
  // place.
  makeCopies(item);
  item->setVisible(false);
  item->stopActionByTag(kPressTag);
  const engine::Vec2 finger = item->getParent()->convertToNodeSpace(event->touch->getLocation());
  engine::Action* lift = item->runAction(
      engine::Spawn::create(engine::ScaleTo::create(kPressSeconds, item->getSavedScaleX(), item->getSavedScaleY()),
                            engine::MoveTo::create(kPressSeconds, finger)));
  lift->setTag(kPressTag);
  return true;
}

void StaffWardrobe::makeCopies(VoLayer* item) {
  VoLayerJson* layout = scene_.sceneJson;
  VoBase* floating = item->clone(false, true);
  VoBase* placeholder = item->clone(false, true);
  if (floating) {
    engine::Node* copy = floating->nodeInstance();
    // The floating copy hangs on the scene layout, outside the list, so its place goes from list
    // to world to layout coordinates.
    copy->setPosition(layout->convertToNodeSpace(item->getParent()->convertToWorldSpace(item->getPosition())));
    layout->addChild(copy, ZOrder::StaffWardrobe::kFloating);
    floating->followNode(item, engine::Vec2::ZERO, true, true);
    for (const char* hidden : {"lock", "new", kWornMark}) P031::setShown(childOf(copy, hidden), false);
  }
  if (placeholder) {
    engine::Node* stand = placeholder->nodeInstance();
    stand->setPosition(item->getPosition());
    item->getParent()->addChild(stand, item->getLocalZOrder());
  }
  clothFloating = floating ? floating->nodeInstance() : nullptr;
  clothPlaceholder = placeholder ? placeholder->nodeInstance() : nullptr;
}

// Undoes makeCopies. It also runs after plain taps, when no copies exist, so each step allows for
// null.
void StaffWardrobe::settleClothItem(VoLayer* item) {
  if (VoBase* floating = VoBase::convertToVoBase(clothFloating.get())) floating->followNode(nullptr);
  if (clothFloating) clothFloating->removeFromParent();
  if (clothPlaceholder) clothPlaceholder->removeFromParent();
  clothFloating = nullptr;
  clothPlaceholder = nullptr;
  item->setVisible(true);
}

void StaffWardrobe::onClothItemTouchEnded(engine::Node* node, VoTouchEvent* event) {
  auto* item = dynamic_cast<VoLayer*>(node);
  if (!item) return;
  const ClothTouch touch = clothTouch;
  const bool pulled = touch == ClothTouch::kDraggedOut || touch == ClothTouch::kLockedPull;
  const float seconds = pulled ? kDropSettleSeconds : kTapSettleSeconds;
  item->stopActionByTag(kPressTag);
  if (touch == ClothTouch::kScrolling) {
    engine::Action* back =
        item->runAction(engine::ScaleTo::create(seconds, item->getSavedScaleX(), item->getSavedScaleY()));
    back->setTag(kPressTag);
    // A scrolled item never left its slot, so the state is free at once and no click follows.
    clothTouch = ClothTouch::kIdle;
    return;
  }
  // Moves had paused the list, and since items do not swallow touches the list has its own share
  // of this one to end.
  if (clothScroll) {
    clothScroll->resumeScroll();
    if (event && event->touch) clothScroll->endThisTouch(event->touch);
  }
  Chef* front = scene_.chefs().front();
  VoSkeletonAnimation* figure = front ? front->getSkeleton() : nullptr;
  if (touch == ClothTouch::kDraggedOut && event && event->touch && figure &&
      GameUtils::isTouchInsideNode(event->touch, figure)) {
    dropOnChef(item, event);
    return;
  }
  // A plain tap and a pull on a locked piece count as clicks; a free piece dropped beside the chef
  // just returns.
  const bool click = !pulled || touch == ClothTouch::kLockedPull;
  // Runs when the glide is over, 0.1 s after a tap and 0.2 s after a pull. Until then clothTouch
  // keeps new touches away; stopping the action tagged kPressTag would skip this step and leave
  // the wardrobe refusing touches.
  auto settle = engine::CallFunc::create([this, item, click] {
    settleClothItem(item);
    clothTouch = ClothTouch::kIdle;
    if (click) onClothItemClicked(item, nullptr);
  });
  engine::Action* back = item->runAction(engine::Sequence::create(
      engine::Spawn::create(engine::MoveTo::create(seconds, item->getSavedPosition()),
                            engine::ScaleTo::create(seconds, item->getSavedScaleX(), item->getSavedScaleY())),
      settle));
  back->setTag(kPressTag);
}

void StaffWardrobe::dropOnChef(VoLayer* item, VoTouchEvent* event) {
  if (clothPlaceholder) clothPlaceholder->removeFromParent();
  if (VoBase* floating = VoBase::convertToVoBase(clothFloating.get())) {
    // Unhooked before the item jumps back to its slot, or the fading copy would jump with it.
    floating->followNode(nullptr);
    floating->runActionFadeOut(kWornFadeSeconds, 0.f, true, kFadeDepth);
    // The removal waits out the fade of 0.5 s. The two members are cleared at once, so a new drag
    // can begin while the old copy is still fading.
    clothFloating->runAction(
        engine::Sequence::create(engine::DelayTime::create(kWornFadeSeconds), engine::RemoveSelf::create()));
  }
  clothFloating = nullptr;
  clothPlaceholder = nullptr;
  item->restoreSavedPosition();
  item->restoreSavedScale();
  item->setVisible(true);
  clothTouch = ClothTouch::kIdle;
  onClothItemClicked(item, event);
}

// ----- wearing -----

void StaffWardrobe::onClothItemClicked(engine::Node* node, VoTouchEvent*) {
  auto* item = dynamic_cast<VoLayer*>(node);
  if (!item || !scene_.chefs().front()) return;
  const SceneLookup find("P031", scene_.sceneJson);
  const int number = item->getTag() + kFirstClothNumber;
  const ClothTemplate* row = clothRow(scene_.chefs().isBoy(), number);
  if (!row) return;
  if (item->getUserString() == kLevelLock) {
    auto* picture = find.childAs<VoSprite>(item, "item");
    if (PopDialog* dialog = scene_.getPopDialog()) {
      dialog->updateData(eButtonNumClose, P031::messageWith("pop:level", row->unlockLevel),
                         picture ? picture->getSpriteFileName() : "");
      dialog->show();
    }
    return;
  }
  if (item->getUserString() != kUnlock) return;
  wearOrTakeOff(*row, number);
}

// Picks the chef's current piece, the default and the setter by part, then makes one change. Hat 7
// tapped while hat 1 is worn calls changeHat(7); tapped again, it equals the worn one and calls
// changeHat(1).
void StaffWardrobe::wearOrTakeOff(const ClothTemplate& row, int number) {
  Chef* front = scene_.chefs().front();
  int worn = 0;
  int defaultNumber = 0;
  void (Chef::*change)(int) = nullptr;
  if (row.part == "hat") {
    worn = front->getHatIndex();
    defaultNumber = kDefaultHat;
    change = &Chef::changeHat;
  } else if (row.part == "cloth") {
    worn = front->getClothIndex();
    defaultNumber = kDefaultCloth;
    change = &Chef::changeCloth;
  } else if (row.part == "shoe") {
    worn = front->getShoesIndex();
    defaultNumber = kDefaultShoes;
    change = &Chef::changeShoes;
  } else {
    // No setter was picked, so going on would call through a null pointer; the row is reported and
    // skipped.
    engine::log("P031: clothes row %s has no part \"%s\" a chef wears; nothing changes", row.key.c_str(),
                row.part.c_str());
    return;
  }
  const bool takeOff = number == worn;
  if (takeOff) {
    Common::sound.play("P031:003");
    number = defaultNumber;
  }
  (front->*change)(number);
  if (!takeOff) {
    scene_.playParticle(front, "cloth", kClothParticleOffset);
    if (P031::randomUnit() > 0.5f) front->sayHappyEffect();
  }
  GameSaveData::getInstance()->deleteOneNewCloth(scene_.chefs().isBoy(), number);
  checkRestButtonEnable();
  scene_.board().updateCircle();
}

// ----- the reset button -----

void StaffWardrobe::showResetButton(bool shown) {
  P031::setShown(resetBtn, shown);
  // The chef in front may have changed while the button was hidden, so its state is worked out
  // again.
  if (shown) checkRestButtonEnable();
}

void StaffWardrobe::checkRestButtonEnable() {
  Chef* front = scene_.chefs().front();
  if (!resetBtn || !front) return;
  // Hat 1, clothes 2 and shoes 3 leave nothing to reset; one different piece enables the button.
  const bool defaults = front->getHatIndex() == kDefaultHat && front->getClothIndex() == kDefaultCloth &&
                        front->getShoesIndex() == kDefaultShoes;
  resetBtn->setEnabled(!defaults, true);
}

void StaffWardrobe::onResetButtonClicked(engine::Node*, VoTouchEvent*) {
  Chef* front = scene_.chefs().front();
  if (!front) return;
  front->changeHat(kDefaultHat);
  front->changeCloth(kDefaultCloth);
  front->changeShoes(kDefaultShoes);
  // Refreshed after the three changes, because the worn marks are read from the chef.
  scene_.board().updateBoardLayerData();
  Common::sound.play("P031:003");
  checkRestButtonEnable();
}
