/*
 * Builds a panel that slides in and out at the right edge of the screen and holds a vertical list
 * of draggable items. Building makes the background first, because the list's window comes from
 * its size, then the items, whose callbacks lead back into the panel's doEvent methods.
 * LayerStatus drives the rest: show starts only from hidden and hide only from shown, while reInit
 * takes either and swaps the list out of sight. The slides all go through runSlide, which stops
 * the panel's running actions, so a new slide replaces the old one together with its unfinished
 * end steps.
 */
#include "gameplay/ScrollLayer.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/platform/Log.h"
#include "framework/VoScrollItem.h"
#include "framework/VoSprite.h"
#include "framework/VoVScrollLayer.h"
#include "platform/VoUtils.h"
#include "shell/Common.h"
#include "shell/ZOrder.h"

namespace {

constexpr float kSlideSeconds = 0.5f;
constexpr float kIntroGlideSeconds = 0.5f;
// The wait between the panel's arrival and the glide. The list stays locked through both, 0.5 +
// 0.5 = 1 second.
constexpr float kIntroGlideDelay = 0.5f;
// Room left free above and below the list inside the background.
constexpr float kListMargin = 35.f;
// How far beyond the window's right edge the rebuild and the move outside put the panel.
constexpr float kReInitHideOffset = 50.f;
constexpr float kReInitStartOffset = 300.f;
constexpr float kMoveOutsideOffset = 150.f;
// One show sound for all panels within this many milliseconds.
constexpr int64_t kShowSoundInterval = 500;
constexpr float kDefaultShowOffset = 65.f;

// The middle of the window's right edge, `beyond` points further right.
engine::Vec2 windowRightMiddle(float beyond) {
  const engine::Size window = engine::Director::getInstance()->getWinSize();
  return engine::Vec2(window.width + beyond, window.height / 2.f);
}

// The middle of the playable area's right edge.
engine::Vec2 playableRightMiddle() {
  const engine::Vec2 origin = Common::getVisibleOrigin();
  const engine::Size visible = Common::getVisibleSize();
  return engine::Vec2(origin.x + visible.width, origin.y + visible.height / 2.f);
}

}  // namespace

ScrollLayer* ScrollLayer::create(const char* keyPrefix, ScrollDragDir dragDir, int32_t itemCount,
                                 bool itemClickAble, bool introScroll) {
  return engine::createAutoreleasedWith<ScrollLayer>([&](ScrollLayer* panel) {
    return panel->init(keyPrefix, dragDir, itemCount, itemClickAble, introScroll);
  });
}

ScrollLayer::ScrollLayer() = default;

ScrollLayer::~ScrollLayer() {
  // An item can outlive the panel (a scene's callback that takes the panel away runs inside the
  // item's touch handler): from then on it raises nothing into the panel.
  for (ScrollItem* item : items_) {
    item->clearCallBacks();
    item->setPScrollLayer(nullptr);
  }
}

// Fails only when the layer or the background fails. Items that cannot be built do not fail it;
// they are left out of the list.
bool ScrollLayer::init(const char* keyPrefix, ScrollDragDir dragDir, int32_t itemCount, bool itemClickAble,
                       bool introScroll) {
  if (!VoLayer::init()) return false;
  if (!initBgSprite()) return false;
  initScrollLayer(keyPrefix, dragDir, itemCount, itemClickAble, introScroll);
  return true;
}

// ----- building -----

bool ScrollLayer::initBgSprite() {
  bgSprite_ = VoSprite::create(kBackgroundFile, true);
  if (!bgSprite_) {
    engine::logPrint(engine::LogPriority::WARN, "ScrollLayer", "the picker has no panel: cannot load \"%s\"",
                     kBackgroundFile);
    return false;
  }
  const engine::Size size = bgSprite_->getContentSize();
  bgSprite_->setPosition(engine::Vec2(size.width / 2.f, size.height / 2.f));
  addChild(bgSprite_, 0);
  setContentSize(size);
  // The panel's position is the middle of its left edge, and the slide targets rely on this. With
  // a playable right edge at x = 1000 and a panel 200 wide, x = 800 shows it whole and x = 1000
  // puts it just outside.
  setAnchorPoint(engine::Vec2(0.f, 0.5f));
  setIgnoreAnchorPointForPosition(false);
  return true;
}

// Serves both the first build and each rebuild. The old list goes first, so that the background
// never carries two; the background itself is kept.
void ScrollLayer::initScrollLayer(const char* keyPrefix, ScrollDragDir dragDir, int32_t itemCount,
                                  bool itemClickAble, bool introScroll) {
  removeScroll();
  if (!bgSprite_) return;
  introScroll_ = introScroll;
  const engine::Size size = getContentSize();

  VoScrollItems entries;
  creatScrollItem(entries, itemCount, keyPrefix, dragDir, itemClickAble);

  list_ = VoVScrollLayer::create();
  if (list_) {
    // A background 600 high gives a list window 530 high that starts at y = 35.
    const engine::Rect window(0.f, kListMargin, size.width, size.height - 2.f * kListMargin);
    list_->initWithItems(entries, window, nullptr, false, 0, engine::Color3B::WHITE, false, false, true, 0.f,
                         0.f);
    list_->setPosition(engine::Vec2(size.width / 2.f, size.height / 2.f));
    bgSprite_->addChild(list_, ZOrder::ScrollLayer::kList);
    // The list waits locked at its far end until endShowLayer glides it back and unlocks it.
    if (introScroll_) {
      list_->setEnabled(false, true);
      putListAtEnd();
    }
  }
  // The background keeps its place on screen; a rebuild finds the anchor there already.
  VoUtils::setNodeAnchorPoint(bgSprite_, engine::Vec2(1.f, 0.5f));
  bgSprite_->saveCurrentProperties();
  // Balances the retain in creatScrollItem. It runs even when no list could be made, so the
  // entries do not leak.
  for (VoScrollItem* entry : entries) entry->release();
}

void ScrollLayer::creatScrollItem(VoScrollItems& entries, int32_t itemCount, const char* keyPrefix,
                                  ScrollDragDir dragDir, bool itemClickAble) {
  items_.clear();
  for (int32_t i = 0; i < itemCount; ++i) {
    ScrollItem* item = engine::createAutoreleasedWith<ScrollItem>([&](ScrollItem* made) {
      return made->init(this, keyPrefix, i, dragDir, itemClickAble);
    });
    // A failed item leaves no gap, but the others keep their own index: if index 1 of 3 fails,
    // items_ holds the items 0 and 2. A position in items_ is therefore not always the item's
    // index.
    if (!item) continue;
    items_.emplace_back(item);
    VoScrollItem* entry = VoScrollItem::create(item, 0.f, item->getContentSize().height);
    // Keeps the entry alive until initScrollLayer has handed it to the list; the caller must
    // release it.
    entry->retain();
    entries.push_back(entry);
  }
  registScrollItemEvent();
}

// The callbacks capture the bare panel pointer, so they must not outlive the panel; the destructor
// clears them for the items it still has.
void ScrollLayer::registScrollItemEvent() {
  for (ScrollItem* item : items_) {
    item->setScrollItemTouchBeginCallBack(
        [this](engine::Node* node, VoTouchEvent* event) { return doEventScrollItemTouchBegin(node, event); });
    item->setScrollItemTouchMoveCallBack(
        [this](engine::Node* node, VoTouchEvent* event) { return doEventScrollItemTouchMove(node, event); });
    item->setScrollItemDragOutCallBack(
        [this](engine::Node* node, VoTouchEvent* event) { doEventScrollItemDragOut(node, event); });
    item->setScrollItemClickCallBack(
        [this](engine::Node* node, VoTouchEvent* event) { doEventScrollItemClick(node, event); });
    item->setSelectScrollItemCallBack(
        [this](engine::Node* node, VoTouchEvent* event) { doEventScrollItemSelect(node, event); });
    item->setClickCancelItemCallBack(
        [this](engine::Node* node, VoTouchEvent* event) { doEventClickCancelItem(node, event); });
    item->setFailedSelectItemCallBack(
        [this](engine::Node* node, VoTouchEvent* event) { doEventScrollDragOutFailed(node, event); });
    item->setScrollItemTouchEndCallBack(
        [this](engine::Node* node, VoTouchEvent* event) { doEventScrollItemTouchEnd(node, event); });
    item->setScrollLayerShowEndCallBack(
        [this](engine::Node* node, VoTouchEvent* event) { doEventScrollLayerShowEnd(node, event); });
    item->setScrollDragOutInitNodeCallBack([this](engine::Node* node, VoTouchEvent* event) {
      return doEventScrollDragOutInitNode(node, event);
    });
  }
}

void ScrollLayer::removeScroll() {
  if (!list_) return;
  // The cleanup also stops an intro glide still running on the list, whose last step uses a bare
  // pointer to that list.
  list_->removeFromParentAndCleanup(true);
  list_ = nullptr;
}

void ScrollLayer::putListAtEnd() {
  if (list_) list_->setPositionY(list_->getMaxPosition());
}

// ----- places -----

engine::Vec2 ScrollLayer::toParentSpace(const engine::Vec2& world) const {
  engine::Node* parent = getParent();
  return parent ? parent->convertToNodeSpace(world) : world;
}

float ScrollLayer::panelWidth() const { return bgSprite_ ? bgSprite_->getContentSize().width : 0.f; }

engine::Vec2 ScrollLayer::getCenterInWorld() const {
  return playableRightMiddle() - engine::Vec2(panelWidth() / 2.f, 0.f);
}

// Runs the delay, the status change, the move and then the steps of `after` in their order.
// LayerStatus changes only once the delay has passed: during the delay of a show the panel still
// counts as hidden, and another show passes the check and starts the slide over.
engine::Action* ScrollLayer::runSlide(float delay, bool in, const engine::Vec2& target,
                                      const std::vector<std::function<void()>>& after) {
  std::vector<engine::FiniteTimeAction*> steps;
  steps.push_back(engine::DelayTime::create(delay));
  if (in) {
    steps.push_back(engine::CallFunc::create([this] { beginShowLayer(); }));
    steps.push_back(engine::EaseBackOut::create(engine::MoveTo::create(kSlideSeconds, target)));
  } else {
    steps.push_back(engine::CallFunc::create([this] { beginHideLayer(); }));
    steps.push_back(engine::EaseBackIn::create(engine::MoveTo::create(kSlideSeconds, target)));
  }
  for (const std::function<void()>& step : after) steps.push_back(engine::CallFunc::create(step));
  stopAllActions();
  return runAction(engine::Sequence::create(steps));
}

// ----- showing -----

void ScrollLayer::show(float delay, float) {
  if (LayerStatus != SCROLL_LAYER_HIDDEN) return;
  resetSwitchSpritePicture();
  const engine::Vec2 target = toParentSpace(playableRightMiddle() - engine::Vec2(panelWidth(), 0.f));
  if (introScroll_) putListAtEnd();
  runSlide(delay, true, target, {[this] { showEnded(); }});
  Common::sound.play("Common:uiIn");
}

void ScrollLayer::beginShowLayer() {
  LayerStatus = SCROLL_LAYER_SHOWING;
  if (VoUtils::canClick("playScrollShowSound", kShowSoundInterval)) Common::sound.play("Common:003");
}

void ScrollLayer::showEnded() { endShowLayer(kIntroGlideDelay); }

// The panel counts as shown, and the show-end event is raised, as soon as the slide ends, while
// the list may still be gliding.
void ScrollLayer::endShowLayer(float delay) {
  LayerStatus = SCROLL_LAYER_SHOWN;
  CanReInit = true;
  if (introScroll_ && list_) {
    list_->setEnabled(false, true);
    list_->stopAllActions();
    VoVScrollLayer* list = list_;
    list_->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay),
        engine::EaseSineOut::create(engine::MoveTo::create(
            kIntroGlideSeconds, engine::Vec2(list_->getPositionX(), list_->getMinPosition()))),
        engine::CallFunc::create([list] { list->setEnabled(true, true); })));
  }
  // The glide happens once per build: a later hide and show leaves the list where it was.
  introScroll_ = false;
  doEventScrollLayerShowEnd(this, nullptr);
}

// ----- hiding -----

void ScrollLayer::hide(float delay, bool enabled) {
  if (LayerStatus != SCROLL_LAYER_SHOWN) return;
  setEnabled(enabled, true);
  resetSwitchSpritePicture();
  runSlide(delay, false, toParentSpace(playableRightMiddle()), {[this] { endHideLayer(); }});
}

void ScrollLayer::beginHideLayer() { LayerStatus = SCROLL_LAYER_HIDING; }

void ScrollLayer::endHideLayer() { LayerStatus = SCROLL_LAYER_HIDDEN; }

// Works from any status, unlike hide. The tag marks the running slide, so a repeated call neither
// restarts it nor changes its enabledAtEnd.
void ScrollLayer::moveOutSideScene(float delay, bool enabledAtEnd) {
  if (getActionByTag(kMoveOutsideTag)) return;
  setEnabled(false, true);
  engine::Action* slide =
      runSlide(delay, false, toParentSpace(windowRightMiddle(kMoveOutsideOffset)),
               {[this] { endHideLayer(); }, [this, enabledAtEnd] { setEnabled(enabledAtEnd, true); }});
  slide->setTag(kMoveOutsideTag);
}

// ----- rebuilding -----

void ScrollLayer::reInit(std::string keyPrefix, ScrollDragDir dragDir, int32_t itemCount, bool itemClickAble,
                         bool introScroll, float hideDelay, bool enabled, float showDelay, float showOffset) {
  if (LayerStatus == SCROLL_LAYER_HIDDEN) {
    CanReInit = false;
    initScrollLayer(keyPrefix.c_str(), dragDir, itemCount, itemClickAble, introScroll);
    show(showDelay, showOffset);
    return;
  }
  if (LayerStatus != SCROLL_LAYER_SHOWN) return;
  CanReInit = false;
  setEnabled(enabled, true);
  resetSwitchSpritePicture();
  // The lambda runs after the slide out, so it holds its own copy of the prefix. With a window
  // 1000 wide and a showOffset of 65, the panel leaves to x = 1050, restarts from 1300 and stops
  // at 935. The status goes from hiding through rebuilding to showing without passing hidden, so
  // show cannot cut in.
  auto rebuild = [this, keyPrefix, dragDir, itemCount, itemClickAble, introScroll, showDelay, showOffset] {
    LayerStatus = SCROLL_LAYER_REBUILDING;
    initScrollLayer(keyPrefix.c_str(), dragDir, itemCount, itemClickAble, introScroll);
    // A derived panel's build may have moved it on already.
    if (LayerStatus != SCROLL_LAYER_REBUILDING) return;
    resetSwitchSpritePicture();
    setPosition(toParentSpace(windowRightMiddle(kReInitStartOffset)));
    saveCurrentPosition();
    if (introScroll_) putListAtEnd();
    // The panel is enabled before showEnded, so the lock that showEnded puts on the list for the
    // glide comes last.
    runSlide(showDelay, true, toParentSpace(windowRightMiddle(-showOffset)),
             {[this] { setEnabled(true, true); }, [this] { showEnded(); }});
  };
  runSlide(hideDelay, false, toParentSpace(windowRightMiddle(kReInitHideOffset)), {rebuild});
}

// No touch is behind this selection, so the select handler gets a null event and must cope with
// it. An index without an item does nothing.
void ScrollLayer::initItemSelectFromIndex(int32_t index) {
  if (ScrollItem* item = getItemFromIndex(index)) doEventScrollItemSelect(item, nullptr);
}

// ----- switch and photos -----

void ScrollLayer::onClickSwitchSprite(engine::Node*, VoTouchEvent*) {
  if (LayerStatus == SCROLL_LAYER_HIDDEN) onClickHideSwitch();
  else if (LayerStatus == SCROLL_LAYER_SHOWN) onClickShowSwtich();
}

void ScrollLayer::resetSwitchSpritePicture() {}

// The name tells the state at the tap, not the result: this runs on a hidden panel and shows it,
// and onClickShowSwtich hides a shown one.
void ScrollLayer::onClickHideSwitch() { show(0.f, kDefaultShowOffset); }

void ScrollLayer::onClickShowSwtich() {
  Common::sound.play("Common:button");
  hide(0.f, true);
}

// Only the visibility changes. LayerStatus and a running slide carry on, so the panel reappears
// wherever it has got to by then.
void ScrollLayer::onGameStartPhotoNotification(engine::Ref*) { setVisible(false); }

void ScrollLayer::onGameEndPhotoNotification(engine::Ref*) { setVisible(true); }

// ----- scene -----

void ScrollLayer::onEnter() { VoLayer::onEnter(); }

void ScrollLayer::onExit() { VoLayer::onExit(); }

void ScrollLayer::onEnterTransitionDidFinish() {
  // Sets the panel's callbacks on the items again, so one that a scene put in their place before
  // the transition ended does not last.
  registScrollItemEvent();
  VoLayer::onEnterTransitionDidFinish();
}
