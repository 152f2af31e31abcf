// The staff scene's wardrobe: the clothes list of the chef in front, wearing and taking off.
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
#include "scenes/restaurant/Chef.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/PopDialog.h"
#include "tables/ClothTemplate.h"

namespace {

// Fills the clothes list for the chef in front and tells three gestures on its items apart:
// scrolling the list, tapping an item, and pulling one out to drop it on the chef. updateClothData
// prepares the items, and checkClothItem stores each one's lock state in its user string, which
// the touch handlers and the click read later. clothTouch is the shared gesture state: an accepted
// press takes it out of kIdle and settling brings it back, so one item is handled at a time. Taps
// and drops on the chef both end in onClothItemClicked.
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
// Put on the dragged copy, which is a direct child of sceneJson, so that it draws above siblings
// with a lower order.
constexpr int kFloatingZOrder = 100;
constexpr float kWornFadeSeconds = 0.5f;
// A piece's copy fades with its picture, marks and label.
constexpr int kFadeDepth = 3;
const engine::Vec2 kClothParticleOffset(0.f, 150.f);
constexpr int kDefaultHat = 1;
constexpr int kDefaultCloth = 2;
constexpr int kDefaultShoes = 3;

// The key is the chef's sex and the number padded to three digits: 7 gives "boy:007" or
// "girl:007". Callers must be ready for null when the table has no such row.
const ClothTemplate* clothRow(bool boy, int number) {
  return ConfigDataTemplate<ClothTemplate>::Find(NumberedText::of(boy ? "boy:%03d" : "girl:%03d", number));
}

engine::Node* childOf(engine::Node* parent, const char* name) { return parent ? parent->getChildByName(name) : nullptr; }

}  // namespace

// Pairs each item found with its zero-based place in the numbering, not its place in the result,
// so a missing item does not shift the ones after it. With firstNumber 1, "item03" has index 2 and
// stands for number 3. A null list gives an empty result.
std::vector<std::pair<int, VoLayer*>> P031::listItems(VoScrollLayer* list, int extraEntries, int firstNumber,
                                                      int lastNumber, const char* what) const {
  std::vector<std::pair<int, VoLayer*>> items;
  if (!list) return items;
  const SceneLookup find("P031", sceneJson);
  // The extra entries are counted by the list but are not numbered items, so they are taken off
  // before names are built.
  const int count = list->getItemCount() - extraEntries;
  for (int i = 0; i < count; ++i) {
    const std::string name = NumberedText::of("item%02d", i + 1);
    if (firstNumber + i > lastNumber) {
      engine::log("P031: \"%s\" would be %s number %d, past the table's %d; it is left alone", name.c_str(), what,
                  firstNumber + i, lastNumber);
      continue;
    }
    if (auto* item = find.childAs<VoLayer>(list, name.c_str())) items.emplace_back(i, item);
  }
  return items;
}

std::vector<std::pair<int, VoLayer*>> P031::clothItems() const {
  return listItems(clothScroll, kClothExtraEntries, kFirstClothNumber, kClothRows, "clothes");
}

std::vector<std::pair<int, VoLayer*>> P031::toolItems() const {
  return listItems(itemScroll, kToolExtraEntries, 1, kToolRows, "tools");
}

// The order inside the loop matters: checkClothItem works out the clothes number from the tag, and
// the saved scale and position are what the touch handlers later return the item to. They must
// therefore be taken while the item is at rest.
void P031::updateClothData() {
  clothTouch = ClothTouch::kIdle;
  for (const auto& [index, item] : clothItems()) {
    item->setTag(index);
    item->noClickMoveEffect();
    item->saveCurrentScale();
    item->saveCurrentPosition();
    // The touch is left unswallowed so that the scroll list can receive it too; the move handler
    // then pauses or resumes the list as the gesture becomes clear.
    item->setTouchSwallowsTouches(false);
    TouchBinder::bind(item, this, &P031::onClothItemTouchAble, &P031::onClothItemWillMoveTo,
                      &P031::onClothItemTouchEnded);
    checkClothItem(item);
  }
}

// Rebuilds the whole look of an item from its row, the save data and the chef's level. It first
// resets every mark to hidden and the state to unlocked, then turns on what applies, so it can be
// run again on the same item after something changed. Without a row it returns early and leaves
// the user string as it was.
void P031::checkClothItem(VoLayer* item) {
  if (!item || !frontNpc) return;
  const SceneLookup find("P031", sceneJson);
  const int number = item->getTag() + kFirstClothNumber;
  const ClothTemplate* row = clothRow(isBoy(), number);
  if (!row) {
    engine::log("P031: no clothes row %s:%03d; its item shows nothing new", getNpcSex(), number);
    return;
  }
  engine::Node* mark = find.child(item, "new");
  setShown(mark, false);
  if (GameSaveData::getInstance()->getOneIsNewCloth(isBoy(), number)) {
    setShown(mark, true);
    newItemPosY.push_back(item->getPositionY());
  }
  auto* picture = find.childAs<VoSprite>(item, "item");
  if (picture && !row->picture.empty()) {
    picture->loadSpriteTexture("game/p031_information/cloth/" + row->picture, false, true);
  }
  // The lock goes one step above the picture and the worn mark one step below it, whatever order
  // the layout gave the picture.
  const int pictureZ = picture ? picture->getLocalZOrder() : 0;
  auto* lock = find.childAs<VoSprite>(item, "lock");
  if (lock) {
    lock->setVisible(false);
    lock->setLocalZOrder(pictureZ + 1);
    lock->loadSpriteTexture(kLockPicture, false, true);
  }
  auto* badge = find.childAs<VoSprite>(item, kBadge);
  setShown(badge, false);
  auto* level = find.childAs<engine::Label>(item, "level");
  setShown(level, false);
  // A worn mark from an earlier check is removed by name first; otherwise repeated checks would
  // stack marks, or leave one on a piece no longer worn.
  item->removeChildByName(kWornMark);
  item->setUserString(kUnlock);

  // Only unlock type 1 is bound to a level, and reaching the level is enough: with unlockLevel 12,
  // a chef of level 11 is locked and one of level 12 is not.
  if (row->unlockType == 1 && getNpcLevel() < row->unlockLevel) {
    item->setUserString(kLevelLock);
    setShown(lock, true);
    if (badge) {
      badge->setVisible(true);
      badge->loadSpriteTexture(kBadgePicture, false, true);
    }
    if (level) {
      level->setVisible(true);
      level->setString(messageWith("p031:level", row->unlockLevel));
    }
  }
  if (frontNpc->isDressed(number)) {
    if (VoSprite* worn = VoSprite::create(kWornPicture, true)) {
      worn->setName(kWornMark);
      // The worn mark borrows the lock's position from the layout; an item without a lock gets it
      // at its own origin.
      worn->setPosition(lock ? lock->getPosition() : engine::Vec2::ZERO);
      item->addChild(worn, pictureZ - 1);
    }
  }
}

// Accepts a press only when no other gesture is running or settling and the finger is inside
// scrollTouchArea, so an item scrolled out of that area does not react. The start point kept here
// is what later moves are measured from.
bool P031::onClothItemTouchAble(engine::Node* node, VoTouchEvent* event) {
  if (!event || !event->touch || !scrollTouchArea || clothTouch != ClothTouch::kIdle) return false;
  if (!GameUtils::isTouchInsideNode(event->touch, scrollTouchArea)) return false;
  clothTouch = ClothTouch::kPressed;
  touchStartPos = event->touch->getLocation();
  // All scale and move actions of an item share one tag, so stopping by tag ends the previous one
  // before the next starts and two never pull at the same scale.
  node->stopActionByTag(kPressTag);
  engine::Action* press = node->runAction(engine::ScaleTo::create(kPressSeconds, kPressScale));
  press->setTag(kPressTag);
  return true;
}

// Decides once per touch what the gesture is, and returns true only while the piece is dragged
// out. Sideways is tested before vertical, so a move of (6, 20) on an unlocked piece pulls it out,
// (3, 20) scrolls, and (3, 4) stays undecided because neither axis has reached 5.
bool P031::onClothItemWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  auto* item = dynamic_cast<VoLayer*>(node);
  if (!item || !event || !event->touch) return false;
  const engine::Vec2 delta = event->touch->getLocation() - touchStartPos;
  const bool scrolling = clothTouch == ClothTouch::kScrolling;
  const bool pulled = clothTouch == ClothTouch::kDraggedOut || clothTouch == ClothTouch::kLockedPull;
  if (!scrolling) {
    // The list stands still while the gesture is undecided or a piece is pulled; choosing to
    // scroll resumes it below.
    if (clothScroll) clothScroll->pauseScroll();
    if (std::fabs(delta.x) >= kDecideDistance && !pulled) {
      if (item->getUserString() == kLevelLock) {
        // The state is set before the touch is ended, so that the end handler finds the locked
        // pull and treats it as a click, which shows the level dialog.
        clothTouch = ClothTouch::kLockedPull;
        item->endThisTouch(event->touch);
        return false;
      }
      if (item->getUserString() == kUnlock && sceneJson && item->getParent()) {
        clothTouch = ClothTouch::kDraggedOut;
        // Two copies stand in for the item: one floats over the scene and follows it, the other
        // fills its gap in the list. The item itself turns invisible but goes on carrying the
        // touch.
        VoBase* floating = item->clone(false, true);
        VoBase* placeholder = item->clone(false, true);
        if (floating) {
          engine::Node* copy = floating->nodeInstance();
          // The copy has another parent than the item, so the position goes through world space to
          // make it appear exactly where the item was.
          copy->setPosition(sceneJson->convertToNodeSpace(item->getParent()->convertToWorldSpace(item->getPosition())));
          sceneJson->addChild(copy, kFloatingZOrder);
          floating->followNode(item, engine::Vec2::ZERO, true, true);
          // The copy shows only the piece itself; the lock, new and worn marks belong to the list
          // entry.
          for (const char* hidden : {"lock", "new", kWornMark}) setShown(childOf(copy, hidden), false);
        }
        if (placeholder) {
          engine::Node* stand = placeholder->nodeInstance();
          stand->setPosition(item->getPosition());
          item->getParent()->addChild(stand, item->getLocalZOrder());
        }
        item->setVisible(false);
        clothFloating = floating ? floating->nodeInstance() : nullptr;
        clothPlaceholder = placeholder ? placeholder->nodeInstance() : nullptr;
        item->stopActionByTag(kPressTag);
        // MoveTo works in the parent's coordinates, so the finger's position is converted before
        // the item is brought under it. The same action undoes the enlargement of the press.
        const engine::Vec2 finger = item->getParent()->convertToNodeSpace(event->touch->getLocation());
        engine::Action* lift = item->runAction(engine::Spawn::create(
            engine::ScaleTo::create(kPressSeconds, item->getSavedScaleX(), item->getSavedScaleY()),
            engine::MoveTo::create(kPressSeconds, finger)));
        lift->setTag(kPressTag);
        return true;
      }
    }
  }
  // Once scrolling is chosen it is final for this touch: a later sideways move cannot pull the
  // piece out.
  if (scrolling && std::fabs(delta.x) >= kDecideDistance) return clothTouch == ClothTouch::kDraggedOut;
  if (std::fabs(delta.y) < kDecideDistance || scrolling || pulled) return clothTouch == ClothTouch::kDraggedOut;
  clothTouch = ClothTouch::kScrolling;
  if (clothScroll) clothScroll->resumeScroll();
  item->endThisTouch(event->touch);
  return false;
}

// Ends a drag that did not reach the chef, and also runs after a plain tap, when both copies are
// null and only the visibility is set. The copy stops following the item before it is removed.
void P031::settleClothItem(VoLayer* item) {
  if (VoBase* floating = VoBase::convertToVoBase(clothFloating.get())) floating->followNode(nullptr);
  if (clothFloating) clothFloating->removeFromParent();
  if (clothPlaceholder) clothPlaceholder->removeFromParent();
  clothFloating = nullptr;
  clothPlaceholder = nullptr;
  item->setVisible(true);
}

// A scroll only shrinks the item back and frees the state at once. A drop on the chef restores the
// item immediately and counts as a click. In other cases the item glides home first, and the state
// stays busy until it arrives, so new presses are refused meanwhile.
void P031::onClothItemTouchEnded(engine::Node* node, VoTouchEvent* event) {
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
    clothTouch = ClothTouch::kIdle;
    return;
  }
  if (clothScroll) {
    clothScroll->resumeScroll();
    if (event && event->touch) clothScroll->endThisTouch(event->touch);
  }
  VoSkeletonAnimation* figure = frontNpc ? frontNpc->getSkeleton() : nullptr;
  if (touch == ClothTouch::kDraggedOut && event && event->touch && figure &&
      GameUtils::isTouchInsideNode(event->touch, figure)) {
    if (clothPlaceholder) clothPlaceholder->removeFromParent();
    if (VoBase* floating = VoBase::convertToVoBase(clothFloating.get())) {
      floating->followNode(nullptr);
      // The copy stays where it was dropped and fades; the sequence on it waits the same 0.5
      // seconds before removing it, so it does not vanish half faded.
      floating->runActionFadeOut(kWornFadeSeconds, 0.f, true, kFadeDepth);
      clothFloating->runAction(
          engine::Sequence::create(engine::DelayTime::create(kWornFadeSeconds), engine::RemoveSelf::create()));
    }
    // Dropping the references here leaves the fading copy to its parent and lets the next pull
    // begin with empty fields.
    clothFloating = nullptr;
    clothPlaceholder = nullptr;
    item->restoreSavedPosition();
    item->restoreSavedScale();
    item->setVisible(true);
    clothTouch = ClothTouch::kIdle;
    onClothItemClicked(item, event);
    return;
  }
  // A press without a pull and a pull on a locked piece count as clicks; a piece dragged out but
  // released away from the chef just returns.
  const bool click = !pulled || touch == ClothTouch::kLockedPull;
  // Settling and going idle come before the click, so the click handler works on an item that is
  // visible and back in place.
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

// A tap on a piece puts it on, and a tap on the piece already worn swaps it for the default of its
// part. A locked piece opens the dialog with the level it needs. The event is ignored, which is
// why the settle callback may pass null.
void P031::onClothItemClicked(engine::Node* node, VoTouchEvent*) {
  auto* item = dynamic_cast<VoLayer*>(node);
  if (!item || !frontNpc) return;
  const SceneLookup find("P031", sceneJson);
  int number = item->getTag() + kFirstClothNumber;
  const ClothTemplate* row = clothRow(isBoy(), number);
  if (!row) return;
  if (item->getUserString() == kLevelLock) {
    auto* picture = find.childAs<VoSprite>(item, "item");
    if (popDialog) {
      popDialog->updateData(eButtonNumClose, messageWith("pop:level", row->unlockLevel),
                            picture ? picture->getSpriteFileName() : "");
      popDialog->show();
    }
    return;
  }
  if (item->getUserString() != kUnlock) return;

  int worn = 0;
  int defaultNumber = 0;
  // The three parts differ only in getter, default and setter, so the branch picks these and one
  // call below does the change.
  void (Chef::*change)(int) = nullptr;
  if (row->part == "hat") {
    worn = frontNpc->getHatIndex();
    defaultNumber = kDefaultHat;
    change = &Chef::changeHat;
  } else if (row->part == "cloth") {
    worn = frontNpc->getClothIndex();
    defaultNumber = kDefaultCloth;
    change = &Chef::changeCloth;
  } else if (row->part == "shoe") {
    worn = frontNpc->getShoesIndex();
    defaultNumber = kDefaultShoes;
    change = &Chef::changeShoes;
  } else {
    engine::log("P031: clothes row %s has no part \"%s\" a chef wears; nothing changes", row->key.c_str(),
                row->part.c_str());
    return;
  }
  // With hat 9 on, tapping 9 again makes the number 1, the default hat, and changeHat gets 1.
  const bool takeOff = number == worn;
  if (takeOff) {
    Common::sound.play("P031:003");
    number = defaultNumber;
  }
  (frontNpc->*change)(number);
  if (!takeOff) {
    playParticle(frontNpc, "cloth", kClothParticleOffset);
    if (randomUnit() > 0.5f) frontNpc->sayHappyEffect();
  }
  GameSaveData::getInstance()->deleteOneNewCloth(isBoy(), number);
  // Both follow the change because the button compares what the chef wears now.
  checkRestButtonEnable();
  updateCircle();
}

// The reset button is enabled as soon as one of the three parts differs from its default.
void P031::checkRestButtonEnable() {
  if (!resetBtn || !frontNpc) return;
  const bool defaults = frontNpc->getHatIndex() == kDefaultHat && frontNpc->getClothIndex() == kDefaultCloth &&
                        frontNpc->getShoesIndex() == kDefaultShoes;
  resetBtn->setEnabled(!defaults, true);
}

// The defaults go on before the board and the button are refreshed, so both see the new clothes;
// the button then ends up disabled if all three were taken.
void P031::onResetButtonClicked(engine::Node*, VoTouchEvent*) {
  if (!frontNpc) return;
  frontNpc->changeHat(kDefaultHat);
  frontNpc->changeCloth(kDefaultCloth);
  frontNpc->changeShoes(kDefaultShoes);
  updateBoardLayerData();
  Common::sound.play("P031:003");
  checkRestButtonEnable();
}
