/*
 * Connects the items of a wardrobe panel to a chef, by tap or by drag. init() finds the lists,
 * binds the items and stores on each what later steps read: its number as tag, its own picture as
 * user string. setDressUpModel() then picks the set to show, and from there the touch handlers do
 * the work, sending both taps and drops through restoreScrolLayer() for the marks and
 * changeCloth() for the chef. A paused list doubles as the sign that one of its items is being
 * dragged, so whoever pauses a list must also resume it.
 */
#include "scenes/restaurant/DressUp.h"

#include <cctype>

#include "document/SceneLookup.h"
#include "document/VoLayerJson.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "framework/TouchBinder.h"
#include "framework/VoActionSetEnabled.h"
#include "framework/VoScrollItem.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/Interaction.h"
#include "scenes/restaurant/Chef.h"
#include "shell/Common.h"
#include "shell/ZOrder.h"

namespace {

using engine::Node;
using engine::Vec2;

// The position in this array is the set number used by currentSet_ and getList(): 0 girl, 1 boy.
constexpr const char* kSetNames[2] = {"girlLayer", "boyLayer"};
// The position here becomes the list's tag, which changeCloth() compares with Chef::kHat, kCloth
// and kShoes, so the order must match those values.
constexpr const char* kListNames[3] = {"hatLayer", "clothLayer", "shoesLayer"};
// Room after the last item of each list, so the last one can be scrolled clear of the edge.
constexpr float kTrailingSpace[3] = {50.f, 70.f, 60.f};
// Worn marks are kept in the item's user tag, apart from its tag, which holds the item number.
constexpr int kWorn = 1;
constexpr int kNotWorn = -1;
constexpr float kPressScale = 1.05f;
constexpr float kPressSeconds = 0.1f;
constexpr float kLiftSeconds = 0.1f;
constexpr float kLiftAboveFinger = 30.f;
constexpr float kVanishSeconds = 0.3f;
constexpr float kReturnSeconds = 0.3f;
constexpr float kShowAllStagger = 0.1f;
constexpr float kShowAllSeconds = 1.5f;

void logDressUp(const char* what, const std::string& name) {
  engine::logPrint(engine::LogPriority::WARN, "DressUp", "%s %s", what, name.c_str());
}

}  // namespace

// When init() fails halfway, the destructor unbinds the items bound so far, because each was
// entered in itemLists_.
DressUp* DressUp::create(VoLayer* panel) {
  auto* dressUp = new DressUp();
  if (!dressUp->init(panel)) {
    delete dressUp;
    return nullptr;
  }
  return dressUp;
}

DressUp::~DressUp() {
  // The panel may outlive this object: its items must not call back into it.
  for (const auto& [node, list] : itemLists_) {
    if (auto* item = dynamic_cast<VoSprite*>(node)) {
      endDrag(item);
      item->setOnTouchAble(nullptr);
      item->setOnWillMoveTo(nullptr);
      item->setOnTouchEnded(nullptr);
      item->setOnClick(nullptr);
    }
  }
}

// Reads the two characters just before ".png": "hat_12.png" gives 1 * 10 + 2 = 12. The length
// check comes first so that both characters exist; "a.png" has only one and gives -1.
int DressUp::itemNumberOf(const std::string& file) {
  const std::string suffix = ".png";
  if (file.size() < suffix.size() + 2 || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return -1;
  }
  const char tens = file[file.size() - suffix.size() - 2];
  const char ones = file[file.size() - suffix.size() - 1];
  // The casts matter because isdigit() is undefined for negative values, which a plain char may
  // hold.
  if (!std::isdigit(static_cast<unsigned char>(tens)) || !std::isdigit(static_cast<unsigned char>(ones))) return -1;
  return (tens - '0') * 10 + (ones - '0');
}

bool DressUp::init(VoLayer* panel) {
  auto* document = dynamic_cast<VoLayerJson*>(panel);
  if (!document) {
    logDressUp("the wardrobe needs a panel built from a layout document;", panel ? "it has none" : "none given");
    return false;
  }
  panel_ = panel;
  const SceneLookup find("DressUp", document);
  cancelIcon_ = find.sprite("icon_cancel");
  if (!cancelIcon_) return false;
  for (int set = 0; set < 2; ++set) {
    // A missing set or list fails the whole init(), so later code can use the two sets and six
    // lists without null checks.
    sets_[static_cast<size_t>(set)] = find.layer(kSetNames[set]);
    VoLayer* setLayer = sets_[static_cast<size_t>(set)];
    if (!setLayer) return false;
    setLayer->setVisible(false);
    for (int part = 0; part < 3; ++part) {
      auto* list = find.childAs<VoScrollLayer>(setLayer, kListNames[part]);
      if (!list) return false;
      // Lists lie flat, three to a set: the boy's shoes are at 1 * 3 + 2 = 5. getList() uses the
      // same formula.
      lists_[static_cast<size_t>(set * 3 + part)] = list;
      list->setScrollFirstLastSpace(0.f, kTrailingSpace[part]);
      list->setTag(part);
      for (VoScrollItem* entry : list->getItems()) {
        auto* item = entry ? dynamic_cast<VoSprite*>(entry->getContentNode()) : nullptr;
        if (!item) continue;
        // The saved position, scale and rotation are the resting state to which presses and drags
        // return the item.
        item->noClickMoveEffect();
        item->saveCurrentProperties();
        // The list beneath hears the same touch, so a drag along it scrolls it.
        item->setTouchSwallowsTouches(false);
        TouchBinder::bind(item, this, &DressUp::onClothItemTouchBegin, &DressUp::onClothItemTouchMove,
                          &DressUp::onClothItemTouchEnd);
        item->setOnClick([this](Node* node, VoTouchEvent* event) { onClothItemTouchClick(node, event); });
        const std::string file = item->getSpriteFileName();
        // Keeps the item's own picture name, since the sprite's current one becomes the cancel
        // picture while the item is worn.
        item->setUserString(file);
        // The item's list is kept here, not as the item's user object: the list holds the item,
        // so the item holding its list would keep the whole panel alive for good.
        itemLists_[item] = list;
        const int number = itemNumberOf(file);
        if (number < 0) logDressUp("an item's picture names no item number:", file.empty() ? "(none)" : file);
        item->setTag(number);
      }
    }
  }
  return true;
}

VoScrollLayer* DressUp::getList(int set, int part) const {
  if (set < 0 || set > 1 || part < 0 || part > 2) return nullptr;
  return lists_[static_cast<size_t>(set * 3 + part)];
}

VoScrollLayer* DressUp::listOf(Node* item) const {
  const auto found = itemLists_.find(item);
  return found == itemLists_.end() ? nullptr : found->second;
}

// The chef is held as a plain pointer and must outlive its use here. Passing null lets go of it:
// the lists stay as they are and changeCloth() then does nothing.
void DressUp::setDressUpModel(Chef* chef) {
  chef_ = chef;
  if (!chef) return;
  const bool girl = chef->getModelNO() == Model::kGirlChef;
  const bool boy = chef->getModelNO() == Model::kBoyChef;
  sets_[0]->setVisible(girl);
  sets_[1]->setVisible(boy);
  currentSet_ = girl ? 0 : 1;
  restoreScrolLayer(getList(currentSet_, Chef::kHat), chef->getHatIndex());
  restoreScrolLayer(getList(currentSet_, Chef::kCloth), chef->getClothIndex());
  restoreScrolLayer(getList(currentSet_, Chef::kShoes), chef->getShoesIndex());
}

// Brings the marks of one list in line with the given index. If item 3 was worn and the index is
// 5, item 5 gets the cancel picture, item 3 is recognised by still showing it and gets its own
// picture back, and the others keep theirs without a reload.
void DressUp::restoreScrolLayer(VoScrollLayer* list, int index) {
  if (!list) return;
  const std::string cancelPicture = cancelIcon_->getSpriteFileName();
  for (VoScrollItem* entry : list->getItems()) {
    auto* item = entry ? dynamic_cast<VoSprite*>(entry->getContentNode()) : nullptr;
    if (!item) continue;
    item->setUserTag(kNotWorn);
    if (item->getTag() == index) {
      item->setUserTag(kWorn);
      item->loadSpriteTexture(cancelPicture, false, true);
    } else if (cancelPicture == item->getSpriteFileName()) {
      item->loadSpriteTexture(item->getUserString(), false, true);
    }
  }
}

void DressUp::changeCloth(VoScrollLayer* list, VoSprite*, int index) {
  if (!list || !chef_) return;
  // No item 0 exists: taking a part off puts its default back on rather than saving an item the
  // chef could never be dressed in again.
  const int worn = index == 0 ? 1 : index;
  // The tag is the part number init() gave the list, so the list alone decides which piece of the
  // chef changes.
  switch (list->getTag()) {
    case Chef::kHat:
      chef_->changeHat(worn);
      break;
    case Chef::kCloth:
      chef_->changeCloth(worn);
      break;
    case Chef::kShoes:
      chef_->changeShoes(worn);
      break;
    default:
      break;
  }
}

// Each list jumps to its last page, slides to the first and returns to the last. Starts are
// staggered by 0.1 s, so the shoes begin at 0.2 s and finish at 0.2 + 1.5 + 1.5 = 3.2 s.
void DressUp::runShowAllAction() {
  if (!showAllPending_) return;
  showAllPending_ = false;
  for (int part = 0; part < 3; ++part) {
    VoScrollLayer* list = getList(currentSet_, part);
    const Vec2 first = list->getFirstPagePosition();
    const Vec2 last = list->getLastPagePosition();
    list->setPosition(last);
    // The list takes no touches while it slides; the last action of the sequence enables it again.
    list->setEnabled(false, true);
    list->runAction(engine::Sequence::create(
        engine::DelayTime::create(kShowAllStagger * static_cast<float>(part)),
        engine::EaseBackOut::create(engine::MoveTo::create(kShowAllSeconds, first)),
        engine::EaseBackOut::create(engine::MoveTo::create(kShowAllSeconds, last)),
        VoActionSetEnabled::create(true, true)));
  }
}

// ---------------------------------------------------------------- touches

bool DressUp::onClothItemTouchBegin(Node* node, VoTouchEvent* event) {
  VoScrollLayer* list = listOf(node);
  auto* item = dynamic_cast<VoSprite*>(node);
  if (!list || !item || !event || !event->touch) return false;
  // A paused list already has an item out or flying back, so no second drag can begin in it. A
  // touch outside the list's own area is refused too.
  if (list->isScrollPaused() || !list->containsTouchLocation(event->touch)) return false;
  // Scales from the saved size and not the current one, so quick repeated presses cannot add up.
  item->runAction(engine::ScaleTo::create(kPressSeconds, item->getSavedScaleX() * kPressScale,
                                          item->getSavedScaleY() * kPressScale));
  return true;
}

// Returning true lets the item follow the finger. Until the drag counts as pulled out to the right
// the answer is false and the touch is left to the list's scrolling; the event that lifts the item
// also answers false, and following starts with the next one.
bool DressUp::onClothItemTouchMove(Node* node, VoTouchEvent* event) {
  VoScrollLayer* list = listOf(node);
  auto* item = dynamic_cast<VoSprite*>(node);
  if (!list || !item || !event || !event->touch || !panel_) return false;
  // A worn item cannot be dragged; it reacts to a tap only.
  if (item->getUserTag() == kWorn) return false;
  // Lifted out: the item follows the finger.
  if (list->isScrollPaused()) return true;
  if (!event->isDragOutRight(20.f, 50.f, 10.f)) return false;

  list->pauseScroll();
  // Clears the click mark, because onClothItemTouchEnd() drops an item only when the touch is no
  // longer a click.
  item->setIsClick(false);
  item->stopAllActions();
  Node* parent = item->getParent();
  const Vec2 finger = event->touch->getLocation();
  // The position is relative to the parent, so the finger is converted first: at (200, 100) in the
  // parent, the item goes to (200, 130).
  const Vec2 target = (parent ? parent->convertToNodeSpace(finger) : finger) + Vec2(0.f, kLiftAboveFinger);
  item->runAction(engine::MoveTo::create(kLiftSeconds, target));
  // What the player sees moving is a copy placed on the panel. The item itself is hidden below but
  // keeps moving, and the copy follows it.
  if (VoBase* copy = item->cloneToNode(panel_.get(), ZOrder::DressUp::kDrag, false, true)) {
    copy->followNode(item);
    item->setUserRef(copy->nodeInstance());
  }
  item->setVisible(false);
  return false;
}

// Also called by the destructor for items that were never dragged, so it must cope with an item
// that has no copy.
void DressUp::endDrag(VoSprite* item) {
  // The copy holds the item it follows and the item holds the copy: both let go.
  if (VoBase* copy = VoBase::convertToVoBase(dynamic_cast<Node*>(item->getUserRef()))) copy->followNode(nullptr);
  item->setUserRef(nullptr);
}

// Ends a press or a drag. A plain tap only gets its size back here and is handled by
// onClothItemTouchClick(). A drop on the chef dresses it at once; a drop elsewhere sends the item
// home first.
void DressUp::onClothItemTouchEnd(Node* node, VoTouchEvent* event) {
  VoScrollLayer* list = listOf(node);
  auto* item = dynamic_cast<VoSprite*>(node);
  if (!list || !item) return;
  item->setScaleX(item->getSavedScaleX());
  item->setScaleY(item->getSavedScaleY());
  if (!list->isScrollPaused() || item->isClick()) return;

  // Held here because endDrag() makes the item let go of the copy, which is still needed for the
  // closing animation.
  engine::RefPtr<Node> copy(dynamic_cast<Node*>(item->getUserRef()));
  const bool onChef = chef_ && event && event->touch &&
                      chef_->getContentRectInWorld().containsPoint(event->touch->getLocation());
  if (onChef) {
    Common::sound.play("Common:000");
    restoreScrolLayer(list, item->getTag());
    changeCloth(list, item, item->getTag());
    endDrag(item);
    if (copy) {
      // Cut loose from the item, the copy fades, halves its size and turns three times (1080
      // degrees) in 0.3 s, then removes itself.
      copy->stopAllActions();
      copy->runAction(engine::Sequence::create(
          engine::Spawn::create(engine::FadeOut::create(kVanishSeconds), engine::ScaleTo::create(kVanishSeconds, 0.5f),
                                engine::RotateTo::create(kVanishSeconds, 1080.f)),
          engine::RemoveSelf::create(true)));
    }
    // A lift still under way would pull the item back towards the finger, so it is stopped before
    // the position is restored.
    item->stopAllActions();
    item->setPosition(item->getSavedPosition());
    item->setVisible(true);
    Interaction::show(item, 0, 0.f, 1.f, 0.3f, nullptr, nullptr);
    list->resumeScroll();
    return;
  }
  // The item stays disabled and its list paused during the 0.3 s flight home. The hidden item does
  // the flying and the copy goes with it; the final step swaps them back and resumes the list.
  // That step captures no DressUp, as endDrag() is static.
  item->setEnabled(false);
  item->stopAllActions();
  item->runAction(engine::Sequence::create(
      engine::Spawn::create(engine::MoveTo::create(kReturnSeconds, item->getSavedPosition()),
                            engine::ScaleTo::create(kReturnSeconds, item->getSavedScaleX(), item->getSavedScaleY()),
                            engine::RotateTo::create(kReturnSeconds, item->getSavedRotation())),
      engine::CallFunc::create([item, list, copy] {
        endDrag(item);
        if (copy) copy->removeFromParentAndCleanup(true);
        item->setVisible(true);
        item->setEnabled(true);
        list->resumeScroll();
      })));
}

// A tap toggles. An item not worn is marked and put on; a worn one is taken off through index 0.
void DressUp::onClothItemTouchClick(Node* node, VoTouchEvent*) {
  VoScrollLayer* list = listOf(node);
  auto* item = dynamic_cast<VoSprite*>(node);
  if (!list || !item) return;
  Common::sound.play("Common:000");
  if (item->getUserTag() != kWorn) {
    restoreScrolLayer(list, item->getTag());
    changeCloth(list, item, item->getTag());
  } else {
    // The chef must change before its index is read back below: taking off hat 4 makes
    // changeCloth() wear 1, and the hat index then read marks the default.
    changeCloth(list, item, 0);
    // The part's default is worn now, so its item is the one marked.
    const int part = list->getTag();
    restoreScrolLayer(list, !chef_                 ? 0
                            : part == Chef::kHat   ? chef_->getHatIndex()
                            : part == Chef::kCloth ? chef_->getClothIndex()
                                                   : chef_->getShoesIndex());
  }
  Interaction::show(item, 0, 0.f, 1.f, 0.3f, nullptr, nullptr);
}
