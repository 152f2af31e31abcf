/*
 * Builds one picker item from its table row and turns touches on its icon into taps, list
 * scrolling or a drag-out. The touch-able check resets the per-touch state; each move then leaves
 * the list scrolling or, once the pull in DragDir is far enough, pauses the list and starts the
 * drag. From then on the old icon, hidden, carries the touch and the new object follows it, while
 * a copy takes its place in the item. The end of the touch either completes the drag or sends the
 * object back.
 */
#include "gameplay/ScrollItem.h"

#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Integer.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Touch.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/platform/Log.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/ScrollLayer.h"
#include "platform/VoUtils.h"
#include "shell/Common.h"

namespace {

// A sideways pull counts from this many points on, and stays a pull while the cross drift seen
// so far stays below the limit.
constexpr float kDragOutRatio = 20.f;
constexpr float kDragOutCrossLimit = 20.f;
constexpr float kDragOutDistance = 10.f;
// How far the dragged icon stands out from the finger toward the side.
constexpr float kDragOutLead = 30.f;
constexpr float kIconToFingerSeconds = 0.1f;
constexpr float kObjectGrowSeconds = 0.2f;
constexpr float kObjectStartScale = 0.01f;
constexpr float kTapBounceStep = 0.15f;

// Lets the object go from the carrier it followed: neither holds the other any more (they held
// each other while it was dragged), and the object leaves the scene.
void releaseDragObject(VoSprite* carrier) {
  if (!carrier) return;
  // Held before the user reference is cleared, as that may be the last one keeping the object
  // alive. A second call for the same carrier finds no object and returns.
  const engine::RefPtr<engine::Node> object(dynamic_cast<engine::Node*>(carrier->getUserRef()));
  carrier->setUserRef(nullptr);
  if (!object) return;
  if (VoBase* base = VoBase::convertToVoBase(object)) base->followNode(nullptr);
  if (object->getParent()) object->removeFromParentAndCleanup(false);
}

}  // namespace

ScrollItem::ScrollItem() = default;

// The observer captures a bare this, so none may outlive the item.
ScrollItem::~ScrollItem() { engine::NotificationCenter::getInstance()->removeAllObservers(this); }

// ----- building -----

bool ScrollItem::init(ScrollLayer* panel, const char* keyPrefix, int32_t index, ScrollDragDir dir,
                      bool clickAble) {
  if (!VoLayer::init()) return false;
  PScrollLayer = panel;
  DragDir = dir;
  ItemClickAble = clickAble;
  ItemIndex = index;
  PrimievalKey = keyPrefix ? keyPrefix : "";
  ScrollItemKey = PrimievalKey;
  // Row numbers start at 1 and indexes at 0: index 3 asks for number 4.
  VoUtils::stringAddInt(ScrollItemKey, index + 1, 2);

  ScrollTemplate::InitData();
  const ScrollTemplate* row = ConfigDataTemplate<ScrollTemplate>::Find(ScrollItemKey);
  if (!row) {
    engine::logPrint(engine::LogPriority::WARN, "ScrollItem", "no picker item \"%s\" in the item table",
                     ScrollItemKey.c_str());
    return false;
  }
  Type = row->type;
  ItemFilePath = row->filePath;
  CalcelItem = row->cancelItem;
  ItemMoveAble = row->moveAble;
  ItemIconFile = row->iconFile;

  bgSprite_ = VoSprite::create(kBackgroundFile, true);
  const std::string iconFile = CalcelItem ? kCancelIconFile : ItemIconFile;
  // The icon is tried only when the background loaded, so bgSprite_ tells the message below which
  // of the two files failed.
  VoSprite* icon = bgSprite_ ? VoSprite::create(iconFile, true) : nullptr;
  if (!icon) {
    engine::logPrint(engine::LogPriority::WARN, "ScrollItem", "picker item \"%s\": cannot load \"%s\"",
                     ScrollItemKey.c_str(), bgSprite_ ? iconFile.c_str() : kBackgroundFile);
    // Not yet a child, the background has no parent to keep it alive, so the pointer must not
    // stay.
    bgSprite_ = nullptr;
    return false;
  }
  const engine::Size size = bgSprite_->getContentSize();
  bgSprite_->setPosition(engine::Vec2(size.width / 2.f, size.height / 2.f));
  addChild(bgSprite_);

  icon->setPosition(bgSprite_->getPosition());
  // The saved position and scale are the icon's home: the bounce, the replacement copy and the
  // flight back read them.
  icon->saveCurrentProperties();
  icon->setTag(kIconTag);
  addChild(icon);
  iconSprite_ = icon;

  setContentSize(size);
  setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  setIgnoreAnchorPointForPosition(false);

  icon->setClickAble(ItemClickAble);
  prepareIcon(icon);
  icon->setMoveAble(ItemMoveAble);
  // A cancel item can be clicked whatever clickAble says, and needs its own click callback because
  // _onScrollItemTouchEnded returns at once for it.
  if (CalcelItem) {
    icon->setClickAble(true);
    icon->setOnClick([this](engine::Node* node, VoTouchEvent* event) { _onClickCancelItem(node, event); });
  }
  return true;
}

// Used for the first icon and for each copy made by a drag-out, so that the replacement answers
// touches through this same item.
void ScrollItem::prepareIcon(VoSprite* icon) {
  icon->noClickMoveEffect();
  // The list under the icon hears the same touch, so that a vertical drag on the icon scrolls it.
  icon->setTouchSwallowsTouches(false);
  icon->setOnTouchAble([this](engine::Node* node, VoTouchEvent* event) {
    return _onScrollItemTouchAble(node, event);
  });
  icon->setOnWillMoveTo([this](engine::Node* node, VoTouchEvent* event) {
    return _onScrollItemWillMoveTo(node, event);
  });
  icon->setOnTouchEnded([this](engine::Node* node, VoTouchEvent* event) {
    _onScrollItemTouchEnded(node, event);
  });
}

VoScrollLayer* ScrollItem::getList() const { return dynamic_cast<VoScrollLayer*>(getParent()); }

// ----- looks -----

engine::Node* ScrollItem::getDragObject() const {
  // The dragged object hangs on the carrier's user reference, so the answer is null until a pull
  // has succeeded and again once the touch has ended.
  if (!movingSprite_ || (Type != DRAGOUT_SPRITE && Type != DRAGOUT_SKELETON)) return nullptr;
  return dynamic_cast<engine::Node*>(movingSprite_->getUserRef());
}

void ScrollItem::setItemSelect(bool selected) {
  ItemIsSelected = selected;
  if (!bgSprite_) return;
  if (selected) bgSprite_->loadSpriteTextureAddSuffix("_", "l", false);
  else bgSprite_->loadSpriteTextureRemoveSuffix("_", false);
}

void ScrollItem::onSelectScrollItemNotification(engine::Ref* object) {
  // Only an item index means anything here; any other object is someone else's post.
  auto* index = dynamic_cast<engine::Integer*>(object);
  if (!index || !PScrollLayer || !PScrollLayer->getScrollIsShowed()) return;
  // Each item on screen hears the same post: index 3 selects item 3 and clears the others.
  setItemSelect(ItemIndex == index->getValue());
}

float ScrollItem::playItemBounceEffect(engine::Node* node, float d, engine::CallFunc* end) {
  const float last = d * 0.667f;
  if (VoBase* base = VoBase::convertToVoBase(node)) {
    // Steps are multiples of the saved scale, not the current one, so a bounce begun during
    // another still aims at the same final size. A saved scale of 0.5 runs through 0.6, 0.4, 0.55,
    // 0.45 and 0.5.
    const float s = base->getSavedScale();
    node->runAction(engine::Sequence::create(
        engine::ScaleTo::create(d, 1.2f * s), engine::ScaleTo::create(d, 0.8f * s),
        engine::ScaleTo::create(d, 1.1f * s), engine::ScaleTo::create(d, 0.9f * s),
        engine::ScaleTo::create(last, s), end ? end : engine::CallFunc::create(nullptr)));
  }
  // With d = 0.15 this is 0.6 + 0.1, about 0.7 s. The length is returned even when node is no
  // VoBase and neither the bounce nor end has run.
  return 4.f * d + last;
}

void ScrollItem::addParticleIntoItem(int32_t count) {
  // Counts the removals needed: after a count of 3, the first two calls of removeParticle only
  // count down and the third takes the effect away.
  ParticleNum = count;
  engine::ParticleSystemQuad* particle = engine::ParticleSystemQuad::create(kWarnParticleFile);
  if (!particle) {
    engine::logPrint(engine::LogPriority::WARN, "ScrollItem", "picker item \"%s\": cannot load \"%s\"",
                     ScrollItemKey.c_str(), kWarnParticleFile);
    return;
  }
  if (iconSprite_) particle->setPosition(iconSprite_->getPosition());
  particle->setTag(kParticleTag);
  particle->setPositionType(engine::ParticleSystem::PositionType::RELATIVE);
  addChild(particle, kParticleZOrder);
}

void ScrollItem::removeParticle() {
  --ParticleNum;
  if (ParticleNum > 0) return;
  if (engine::Node* particle = getChildByTag(kParticleTag)) particle->removeFromParentAndCleanup(true);
}

void ScrollItem::changeItemIcon(const std::string& file) {
  if (!iconSprite_) return;
  if (!iconSprite_->initWithFile(file, true)) {
    engine::logPrint(engine::LogPriority::WARN, "ScrollItem", "picker item \"%s\": cannot load \"%s\"",
                     ScrollItemKey.c_str(), file.c_str());
  }
}

void ScrollItem::restoreItemIcon() { changeItemIcon(ItemIconFile); }

void ScrollItem::cloneEventTo(ScrollItem* other) {
  // Only callbacks, placement and name are copied; index, key, type and selection stay the other
  // item's own.
  if (!other) return;
  other->touchBeginCallBack_ = touchBeginCallBack_;
  other->touchMoveCallBack_ = touchMoveCallBack_;
  other->touchEndCallBack_ = touchEndCallBack_;
  other->selectCallBack_ = selectCallBack_;
  other->dragOutCallBack_ = dragOutCallBack_;
  other->clickCallBack_ = clickCallBack_;
  other->cancelClickCallBack_ = cancelClickCallBack_;
  other->showEndCallBack_ = showEndCallBack_;
  other->dragOutInitNodeCallBack_ = dragOutInitNodeCallBack_;
  other->dragOutFailedCallBack_ = dragOutFailedCallBack_;
  other->setPosition(getPosition());
  other->setScaleX(getScaleX());
  other->setScaleY(getScaleY());
  other->setRotation(getRotation());
  other->setLocalZOrder(getLocalZOrder());
  other->setAnchorPoint(getAnchorPoint());
  other->setName(getName());
}

// ----- drag-out -----

bool ScrollItem::isScrollDragOut(VoTouchEvent* event, ScrollDragDir dir, float ratioLength,
                                 float crossLimit) {
  if (!event) return false;
  switch (dir) {
    case SCROLL_DRAG_LEFT: return event->isDragOutLeft(ratioLength, crossLimit, kDragOutDistance);
    case SCROLL_DRAG_RIGHT: return event->isDragOutRight(ratioLength, crossLimit, kDragOutDistance);
    case SCROLL_DRAG_UP: return event->isDragOutUp(ratioLength, crossLimit, kDragOutDistance);
    case SCROLL_DRAG_DOWN: return event->isDragOutDown(ratioLength, crossLimit, kDragOutDistance);
  }
  return false;
}

engine::Vec2 ScrollItem::movePointWhenDragOut(ScrollDragDir dir) {
  // A pull to the left gives (-30, 0), which puts the icon's target 30 points out from the finger
  // on that side.
  switch (dir) {
    case SCROLL_DRAG_LEFT: return engine::Vec2(-kDragOutLead, 0.f);
    case SCROLL_DRAG_RIGHT: return engine::Vec2(kDragOutLead, 0.f);
    case SCROLL_DRAG_UP: return engine::Vec2(0.f, kDragOutLead);
    case SCROLL_DRAG_DOWN: return engine::Vec2(0.f, -kDragOutLead);
  }
  return engine::Vec2::ZERO;
}

bool ScrollItem::checkItemMovingAbleWhenMoving(engine::Node*, VoTouchEvent*) { return true; }

engine::Node* ScrollItem::getItem(VoSprite*) {
  // Without a file path a sprite shows the icon's own image; a skeleton has no such fallback. Any
  // other type gives null, and the pull is then refused.
  switch (Type) {
    case DRAGOUT_SPRITE:
      return VoSprite::create(ItemFilePath.empty() ? ItemIconFile : ItemFilePath, true);
    case DRAGOUT_SKELETON:
      return VoSkeletonAnimation::createWithFile(ItemFilePath, 1.0f);
  }
  return nullptr;
}

engine::Node* ScrollItem::_doEventWhenDragOutItemFromScrollLayer(VoSprite* sprite, VoTouchEvent* event,
                                                                 VoScrollLayer*) {
  if (engine::Node* node = doEventScrollDragOutInitNode(this, event)) return node;
  return getItem(sprite);
}

// Leaves a fresh icon at home while the old one goes on carrying the touch. Position and scale
// come from the saved values, as the old icon is already on its way to the finger.
void ScrollItem::creatNewSpriteOnScrollSide(VoSprite* sprite, VoScrollLayer*, ScrollDragDir) {
  if (!sprite || !sprite->getParent()) return;
  auto* copy = dynamic_cast<VoSprite*>(sprite->clone(true, true));
  if (!copy) return;
  prepareIcon(copy);
  copy->setPosition(sprite->getSavedPosition());
  copy->saveCurrentPosition();
  copy->setLocalZOrder(sprite->getLocalZOrder());
  copy->saveCurrentZOrder();
  copy->setTag(sprite->getTag());
  copy->setUserTag(sprite->getUserTag());
  copy->setScale(sprite->getSavedScale());
  copy->saveCurrentScale();
  // The old icon was hidden just before it was cloned, so the copy is shown explicitly.
  copy->setVisible(true);
  sprite->getParent()->addChild(copy, sprite->getLocalZOrder());
  iconSprite_ = copy;
}

// ----- touches -----

bool ScrollItem::_onScrollItemTouchAble(engine::Node* icon, VoTouchEvent* event) {
  VoScrollLayer* list = getList();
  // A drag-out pauses the list, so a second touch cannot start another one meanwhile.
  if (!list || !event || !list->containsTouchLocation(event->touch) || list->isScrollPaused()) return false;
  movingSprite_ = dynamic_cast<VoSprite*>(icon);
  // Per-touch state starts afresh here, because a tap ends without clearing it and a refusal lasts
  // until the next touch.
  MovingCollide = false;
  dragOutRefused_ = false;
  return doEventScrollItemTouchBegin(this, event);
}

bool ScrollItem::_onScrollItemWillMoveTo(engine::Node* icon, VoTouchEvent* event) {
  if (CalcelItem || !checkItemMovingAbleWhenMoving(icon, event)) return false;
  VoScrollLayer* list = getList();
  auto* sprite = dynamic_cast<VoSprite*>(icon);
  if (!list || !sprite || !event) return false;
  // Three cases start no new drag: one is already running, this touch was refused before, or the
  // pull does not count as a drag-out.
  if (list->isScrollPaused() || dragOutRefused_ ||
      !isScrollDragOut(event, DragDir, kDragOutRatio, kDragOutCrossLimit)) {
    doEventScrollItemTouchMove(this, event);
    // During a drag-out the icon follows the finger; otherwise it stays and the list scrolls.
    return list->isScrollPaused();
  }

  // The object is made first: a pull that cannot make one leaves the list scrolling as it was.
  engine::Node* scene = PScrollLayer ? PScrollLayer->getSceneJson() : nullptr;
  engine::Node* object = scene ? _doEventWhenDragOutItemFromScrollLayer(sprite, event, list) : nullptr;
  if (!object) {
    engine::logPrint(engine::LogPriority::WARN, "ScrollItem",
                     "picker item \"%s\": nothing to drag out (%s)", ScrollItemKey.c_str(),
                     scene ? "no object could be made" : "its panel is in no scene");
    // Spares the rest of this touch from trying, and logging, again on each move.
    dragOutRefused_ = true;
    return false;
  }

  // The pause also marks the drag as started: the next moves take the branch above and return
  // true.
  list->pauseScroll();
  list->updateScrollPosition(0.f, 0);
  engine::Node* parent = icon->getParent();
  const engine::Vec2 finger = event->touch ? event->touch->getLocation() : event->point;
  // With the finger at (50, 80) in the parent's space, a left pull and no extra offset, the icon
  // heads for (20, 80).
  const engine::Vec2 target = (parent ? parent->convertToNodeSpace(finger) : finger) +
                              movePointWhenDragOut(DragDir) + OffsetWhenDragOut;
  icon->runAction(engine::MoveTo::create(kIconToFingerSeconds, target));

  object->setScale(kObjectStartScale);
  object->runAction(engine::ScaleTo::create(kObjectGrowSeconds, 1.f));
  scene->addChild(object, kDragObjectZOrder);
  if (VoBase* base = VoBase::convertToVoBase(object)) {
    base->followNode(icon, engine::Vec2::ZERO, false, false);
  }

  // Hidden but not removed: it still carries the touch and leads the object, which the user
  // reference then ties to it.
  icon->setVisible(false);
  sprite->setUserRef(object);
  creatNewSpriteOnScrollSide(sprite, list, DragDir);
  // Raised once the object is attached, so getDragObject can already find it inside the callback.
  doEventScrollItemDragOut(this, event);
  _doDragOutFromScrollLayer(this);
  return false;
}

void ScrollItem::_onScrollItemTouchEnded(engine::Node* icon, VoTouchEvent* event) {
  if (CalcelItem) return;
  // The scene's callbacks below may take the panel (and this item) off the screen.
  const engine::RefPtr<ScrollItem> hold(this);
  VoScrollLayer* list = getList();
  const engine::RefPtr<VoSprite> sprite(dynamic_cast<VoSprite*>(icon));
  const engine::RefPtr<engine::Node> object(
      sprite ? dynamic_cast<engine::Node*>(sprite->getUserRef()) : nullptr);

  // Read before the list is resumed below; a drag leaves it paused and so is never taken for a
  // tap.
  const bool paused = list && list->isScrollPaused();
  const bool tap = sprite && sprite->isClickAble() && event && event->isClick() && list && !paused &&
                   list->containsTouchLocation(event->touch);
  if (tap) {
    playItemBounceEffect(icon, kTapBounceStep, nullptr);
    doEventScrollItemSelect(this, event);
    doEventScrollItemClick(this, event);
    return;
  }

  if (object) {
    if (list) {
      list->resumeScroll();
      list->updateScrollPosition(0.f, 0);
    }
    // In both outcomes the callbacks run while the object is still attached and movingSprite_
    // still set, so that they can reach it; only then are the ties cut.
    if (MovingCollide) {
      doEventScrollItemSelect(this, event);
      doEventScrollItemTouchEnd(this, event);
      releaseDragObject(sprite);
      sprite->removeFromParentAndCleanup(true);
    } else {
      doEventScrollDragOutFailed(this, event);
      doEventScrollItemTouchEnd(this, event);
      if (!isRunning()) {
        // A callback took the panel away: there is no list to fly back to.
        releaseDragObject(sprite);
        sprite->removeFromParentAndCleanup(true);
      } else {
        flyBack(sprite, object);
      }
    }
  }
  movingSprite_ = nullptr;
  MovingCollide = false;
  ItemUserData = nullptr;
}

void ScrollItem::flyBack(VoSprite* sprite, engine::Node* object) {
  sprite->setEnabled(false, false);
  // Ends the move to the finger, which may still run and would compete with the flight. This has
  // to come before the sequence is started, or it would stop that too.
  sprite->stopAllActions();
  // The captured reference keeps the object alive for the flight. Only the carrier is moved, since
  // the object follows it, and the ties are cut before RemoveSelf takes the carrier away.
  const engine::RefPtr<engine::Node> flying(object);
  VoSprite* carrier = sprite;
  sprite->runAction(engine::Sequence::create(
      engine::MoveTo::create(ItemMovingTimeFailed, sprite->getSavedPosition()),
      engine::CallFunc::create([flying, carrier] {
        if (VoBase* base = VoBase::convertToVoBase(flying)) base->setUserRef(nullptr);
        releaseDragObject(carrier);
      }),
      engine::RemoveSelf::create(true)));
}

void ScrollItem::_onClickCancelItem(engine::Node* icon, VoTouchEvent* event) {
  Common::sound.play("Common:button");
  playItemBounceEffect(icon, kTapBounceStep, nullptr);
  doEventClickCancelItem(this, event);
}

// ----- scene -----

void ScrollItem::onEnter() {
  // Listens only between onEnter and onExit, so an item off screen ignores selection posts.
  engine::NotificationCenter::getInstance()->addObserver(
      this, [this](engine::Ref* object) { onSelectScrollItemNotification(object); },
      kSelectItemNotification);
  VoLayer::onEnter();
}

void ScrollItem::onExit() {
  engine::NotificationCenter::getInstance()->removeObserver(this, kSelectItemNotification);
  // An item taken off the screen in the middle of a drag-out or a fly-back takes the object with
  // it: nothing would ever end that drag, and the object and its carrier would keep each other.
  for (engine::Node* child : getChildren()) releaseDragObject(dynamic_cast<VoSprite*>(child));
  // Covers a carrier that is no longer among the children walked above. The dragged objects were
  // added to the scene, not to this item, so releasing them does not alter that walk.
  if (movingSprite_ && movingSprite_->getParent() != this) releaseDragObject(movingSprite_);
  VoLayer::onExit();
}

void ScrollItem::onEnterTransitionDidFinish() { VoLayer::onEnterTransitionDidFinish(); }
