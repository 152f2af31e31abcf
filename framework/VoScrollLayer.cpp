/*
 * Runs a list that scrolls by moving the whole layer behind a window that stays put in the parent.
 * Positions count from firstPagePosition_: a horizontal list moves to smaller x to show later
 * items, a vertical one to greater y. Building, editing and settling after a drag are handed to
 * short-lived helpers that work on this list's fields. A touch stops the running slide, moves are
 * damped beyond the ends, and the release either turns a page or lets the list settle. A build
 * must come before pages are shown, as it sets the items, content length and page count they rest
 * on.
 */
#include "framework/VoScrollLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "framework/VoScrollItemEditor.h"
#include "framework/VoScrollItemLayout.h"
#include "framework/VoScrollSettling.h"
#include "framework/VoTrackBar.h"

namespace {

// A layout document's background node among a layer's protected children.
constexpr int kDocumentBackgroundTag = 32020;
// A content length that passes a whole number of windows by no more than this fraction adds no
// page.
constexpr float kPageRemainder = 0.05f;

}  // namespace

// A new list drags horizontally and takes no clicks itself; item clicks reach it through
// onItemClicked.
VoScrollLayer::VoScrollLayer() {
  moveAble_ = true;
  clickAble_ = false;
  touchSwallowsTouches_ = true;
  relativeMove_ = false;
  horizontalMove_ = true;
  verticalMove_ = false;
  moveEffect_ = false;
}

VoScrollLayer::~VoScrollLayer() {
  releaseItems();
  pageTrackbar_ = nullptr;
  backgroundNode_ = nullptr;
  background_ = nullptr;
}

// items_ holds plain pointers with one counted reference each, so they are given back by hand.
// Clearing the vector keeps a later call, such as the destructor's, from releasing them twice.
void VoScrollLayer::releaseItems() {
  for (VoScrollItem* item : items_) item->release();
  items_.clear();
}

// ----- axis helpers -----

float VoScrollLayer::axisScale() { return isHScrollbox() ? getScaleX() : getScaleY(); }

float VoScrollLayer::axisPosition() { return isHScrollbox() ? getPositionX() : getPositionY(); }

// The coordinate across the axis is kept as it is, so a scroll never shifts the list sideways.
engine::Vec2 VoScrollLayer::axisPoint(float position) {
  return isHScrollbox() ? engine::Vec2(position, getPositionY())
                        : engine::Vec2(getPositionX(), position);
}

float VoScrollLayer::firstAxisPosition() const {
  return const_cast<VoScrollLayer*>(this)->isHScrollbox() ? firstPagePosition_.x
                                                          : firstPagePosition_.y;
}

float VoScrollLayer::windowLength() const {
  return const_cast<VoScrollLayer*>(this)->isHScrollbox() ? scrollRect_.size.width
                                                          : scrollRect_.size.height;
}

float VoScrollLayer::contentLength() const {
  return const_cast<VoScrollLayer*>(this)->isHScrollbox() ? contentWidth_ : contentHeight_;
}

void VoScrollLayer::updatePageCount() {
  const float window = windowLength();
  if (window <= 0.f) {
    // A window of no length holds everything on one page rather than dividing by zero.
    pageCount_ = items_.empty() ? 0.f : 1.f;
    return;
  }
  // With a window of 320, a content of 970 is 3.03 windows and stays at 3 pages, while 1000 is
  // 3.125 and makes 4.
  const float pages = contentLength() / window;
  const float whole = std::floor(pages);
  pageCount_ = pages - whole > kPageRemainder ? whole + 1.f : whole;
}

// ----- building -----

void VoScrollLayer::initWithItems(const VoScrollItems& items, const engine::Rect& scrollRect,
                                  const engine::Rect* touchRect, bool lazyLoad,
                                  uint8_t effectOpacity, const engine::Color3B& effectColour,
                                  bool itemsClickAble, bool itemTouchRects, bool clip,
                                  float spacing, float leadingSpace) {
  VoScrollItemLayout(*this).layOutItems(items, scrollRect, touchRect, lazyLoad, effectOpacity,
                                        effectColour, itemsClickAble, itemTouchRects, clip,
                                        spacing, leadingSpace);
}

void VoScrollLayer::initWithSubNodes(bool clip) { VoScrollItemLayout(*this).layOutSubNodes(clip); }

// ----- pages -----

void VoScrollLayer::getPageItems(float page, int& first, int& last, float& offset) {
  // Walks the items with a as the running end including spacing and b without it. The first item
  // is the one with more than half its extent past the page start, the last is the one whose end
  // reaches the page end. With a window of 320 and items of 100 without spacing, page 1 gets items
  // 3 to 6 and starts at 300. If no item qualifies, first stays -1 and offset keeps the caller's
  // value.
  first = -1;
  const float window = windowLength();
  const float pageStart = window * page;
  // The one unit taken off lets an item that ends a fraction short of the page end, say at 319.5
  // of 320, still count as the last.
  const float pageEnd = window * (page + 1.f) - 1.f;
  const bool horizontal = isHScrollbox();
  const float scale = axisScale();
  const float firstPosition = firstAxisPosition();
  float a = 0.f, b = 0.f;
  for (size_t i = 0; i < items_.size(); ++i) {
    const float extent = horizontal ? items_[i]->getWidth() : items_[i]->getHeight();
    a += (extent + spacing_) * scale;
    b += extent * scale;
    if (first == -1 && b - pageStart > extent * scale / 2.f) {
      first = static_cast<int>(i);
      const float before = a - (extent + spacing_) * scale;
      // The sign suits showPage, which negates the offset for a horizontal list: first position 20
      // and 300 of items before give 280, so the layer goes to -280.
      offset = horizontal ? before - firstPosition : before + firstPosition;
    }
    if (a >= pageEnd) {
      last = static_cast<int>(i);
      return;
    }
  }
  // The items ran out before the page did, so the page ends with the last item, or with -1 in an
  // empty list.
  last = static_cast<int>(items_.size()) - 1;
}

float VoScrollLayer::getPageFromPosition(float position) {
  const float window = windowLength();
  if (window <= 0.f) return 0.f;
  const float f = firstAxisPosition();
  // The result may be a fraction: moved by 480 in a window of 320, the list is at page 1.5.
  // Positions before the start give negative pages, which are passed on; only the upper end is cut
  // to the last page.
  float page = isHScrollbox() ? (f - position) / window : (position - f) / window;
  if (page >= pageCount_) page = pageCount_ - 1.f;
  return page;
}

float VoScrollLayer::getCurrentPage() {
  // A paging list reports the page it last showed, even in the middle of a drag; a free one works
  // it out from where it stands.
  return paging_ ? currentPage_ : getPageFromPosition(axisPosition());
}

VoScrollItem* VoScrollLayer::getCurrentPageFirstItem() {
  int first = -1, last = -1;
  float offset = 0.f;
  getPageItems(getCurrentPage(), first, last, offset);
  // An empty list, or a page on which no item passes the half mark, gives null.
  return first >= 0 && first < getItemCount() ? items_[static_cast<size_t>(first)] : nullptr;
}

void VoScrollLayer::showPage(float page, bool lazyAsync, bool animated) {
  // With scroll animation on, page numbers stop at the ends; with it off they wrap round. Going on
  // from the last of 3 pages asks for page 3, which becomes 2 in the first case and 0 in the
  // second.
  if (pageScrollAni_) {
    if (page < 0.f) page = pageCount_ > 0.f ? 0.f : pageCount_ - 1.f;
    if (page >= pageCount_) page = pageCount_ - 1.f;
  } else {
    if (page < 0.f) page = pageCount_ - 1.f;
    else if (page >= pageCount_) page = 0.f;
  }
  currentPage_ = page;

  int first = -1, last = -1;
  const bool horizontal = isHScrollbox();
  // A page on which no item has more than half its extent (a short last page of wide items)
  // shows its own start, kept within the bounds so that it never passes the list's end.
  const float f = firstAxisPosition();
  const float window = windowLength();
  // With first position 0, window 320 and content 700 and no extra space at the end, page 2 would
  // start at -640 but is held at -380. Only this fallback is held to the bounds; an item's own
  // start is used as found.
  const float start = std::min(std::max(horizontal ? f - window * page : f + window * page,
                                        getMinPosition()),
                               getMaxPosition());
  float offset = horizontal ? -start : start;
  getPageItems(page, first, last, offset);
  if (lazyLoad_) lazyLoadPage(lazyAsync, page);

  const float target = horizontal ? -offset : offset;
  // The slide reports its stop when it has run out; the jump has no action to do so and reports it
  // at once.
  if (animated && pageScrollAni_) {
    runScrollAction(engine::EaseSineOut::create(engine::MoveTo::create(0.3f, axisPoint(target))));
  } else {
    setPosition(axisPoint(target));
    doEventScrollStoped(this);
  }

  // Compared before previousPage_ is overwritten, so the callback gets both numbers and is called
  // only for a real change. In an animated turn it comes before the slide has ended.
  if (currentPage_ != previousPage_) {
    if (pageTrackbar_) pageTrackbar_->setSelectIndex(static_cast<int>(currentPage_));
    if (onPageChange_) {
      onPageChange_(this, static_cast<int32_t>(currentPage_), static_cast<int32_t>(previousPage_));
    }
  }
  firstPageLoaded_ = true;
  previousPage_ = currentPage_;
}

void VoScrollLayer::showCurrPage(bool animated) { showPage(currentPage_, true, animated); }
void VoScrollLayer::showNextPage() { showPage(currentPage_ + 1.f, true, true); }
void VoScrollLayer::showPrevPage() { showPage(currentPage_ - 1.f, true, true); }

void VoScrollLayer::loadFirstPageOnce(bool lazyAsync, bool animated) {
  // onEnter comes here each time the list enters the scene; the flag keeps it on the page it had,
  // until a new build clears the flag.
  if (!firstPageLoaded_) showPage(currentPage_, lazyAsync, animated);
}

void VoScrollLayer::showPageAndHideOther(float page) {
  showPage(page, lazyLoad_, false);
  int first = -1, last = -1;
  float offset = 0.f;
  // Asks for currentPage_ and not the argument, because showPage may have clamped or wrapped it.
  // Neighbouring items that lazy loading has just made visible are hidden again below.
  getPageItems(currentPage_, first, last, offset);
  if (first == -1) first = last;
  for (int i = 0; i < getItemCount(); ++i) {
    if (i >= first && i <= last) continue;
    if (engine::Node* node = items_[static_cast<size_t>(i)]->getContentNode()) node->setVisible(false);
  }
}

void VoScrollLayer::showLast(bool lazyAsync, bool animated) {
  if (paging_) {
    showPage(pageCount_ - 1.f, lazyAsync, animated);
    return;
  }
  // The end of the content is the lowest position of a horizontal list but the highest of a
  // vertical one. Both arguments count only for a paging list.
  setPosition(axisPoint(isHScrollbox() ? getMinPosition() : getMaxPosition()));
  updateScrollPosition(0.f, 0);
}

void VoScrollLayer::lazyLoadPage(bool async, float page) {
  int first = -1, last = -1;
  float offset = 0.f;
  int from = -1;
  // The range runs from the first item of the page before to the last item of the page after, so a
  // turn either way finds its items ready. With a window of 320 and twelve items of 100 without
  // spacing, page 1 loads items 0 to 9 and hides 10 and 11.
  if (page > 0.f) {
    getPageItems(page - 1.f, first, last, offset);
    from = first;
  }
  getPageItems(page, first, last, offset);
  // A page that no item covers by half starts at its last item.
  if (from == -1) from = first != -1 ? first : last;
  int to = last;
  if (page < pageCount_ - 1.f) {
    getPageItems(page + 1.f, first, last, offset);
    to = last;
  }
  for (int i = 0; i < getItemCount(); ++i) {
    VoScrollItem* item = items_[static_cast<size_t>(i)];
    engine::Node* node = item->getContentNode();
    if (!node) continue;
    if (i >= from && i <= to) {
      if (VoBase* base = item->getContentBase()) base->loadSpriteTexture(async);
      node->setVisible(true);
    } else {
      // Items outside the range are only hidden; their textures are not unloaded here.
      node->setVisible(false);
    }
  }
}

// ----- positions -----

float VoScrollLayer::getMinPosition() {
  // The bounds are positions of the layer, not of its content. From 0, with content 1000, window
  // 320 and a last space of 20, a horizontal list can go to -700. Content shorter than the window
  // leaves the start as the bound, so nothing scrolls but the extra spaces.
  const float f = firstAxisPosition();
  if (isHScrollbox()) return std::min(f, f - (contentWidth_ - scrollRect_.size.width)) - lastSpace_;
  return f - firstSpace_;
}

float VoScrollLayer::getMaxPosition() {
  const float f = firstAxisPosition();
  if (isHScrollbox()) return f + firstSpace_;
  // The vertical end lies above the start: from 0, with content 1000, window 480 and a last space
  // of 20, it is 540.
  return std::max(f, f + contentHeight_ - scrollRect_.size.height) + lastSpace_;
}

engine::Vec2 VoScrollLayer::getLastPagePosition() {
  return isHScrollbox() ? engine::Vec2(getMinPosition(), getPositionY())
                        : engine::Vec2(getPositionX(), getMaxPosition());
}

void VoScrollLayer::runScrollAction(engine::FiniteTimeAction* move) {
  // Only one scroll action may move the layer at a time. A slide cut off by its tag never reaches
  // its last step, so it reports no stop.
  stopActionByTag(kScrollActionTag);
  engine::Action* action =
      engine::Sequence::create(move, engine::CallFunc::create([this] { doEventScrollStoped(this); }));
  if (!action) return;
  action->setTag(kScrollActionTag);
  runAction(action);
}

void VoScrollLayer::updateScrollPosition(float distance, int64_t milliseconds) {
  // With scroll animation off nothing settles, so callers such as setScrollRect leave the list
  // standing where it is.
  if (!pageScrollAni_) return;
  if (paging_) {
    turnPageAfterDrag(distance);
    return;
  }
  VoScrollSettling(*this).settle(distance, milliseconds);
}

void VoScrollLayer::turnPageAfterDrag(float distance) { VoScrollSettling(*this).turnPage(distance); }

// ----- window -----

void VoScrollLayer::setScrollRect(const engine::Rect& rect) {
  scrollRect_ = rect;
  // The clip switch is read first and put back after the new area is set, so changing the window
  // does not change whether the list clips.
  const bool clip = clipEnabled_;
  setClipArea(rect, true);
  setClipEnabled(clip);
  touchRect_ = rect;
  setCustomizeTouchRect(rect, true);
  updateScrollPosition(0.f, 0);
}

void VoScrollLayer::resetScrollRectWithBoundingBox() {
  // The start must be moved before the window is set, because setScrollRect may settle the list at
  // once and the bounds count from this position.
  firstPagePosition_ = getPosition();
  setScrollRect(getBoundingBox());
}

void VoScrollLayer::setScrollFirstLastSpace(float first, float last) {
  // The spaces widen the range of positions only; the content length and page count do not change.
  firstSpace_ = first;
  lastSpace_ = last;
  updateScrollPosition(0.f, 0);
}

void VoScrollLayer::setLimitScroll(bool limit, float extraAtStart, float extraAtEnd) {
  limit_ = limit;
  if (!limit) {
    setMoveAbleRect(engine::Rect(0.f, 0.f, 0.f, 0.f));
    return;
  }
  // A limited list is held by a rect instead of the damping in doEventWillMoveTo. For a horizontal
  // list with bounds -380 and 0 and extras of 10 at the start and 20 at the end, x may run from
  // -400 to 10. The rect is taken from the bounds as they are at this call, and the wide span
  // across the axis leaves that direction open.
  const float low = getMinPosition() - extraAtEnd;
  const float high = getMaxPosition() + extraAtStart;
  if (isHScrollbox()) setMoveAbleRect(engine::Rect(low, -10000.f, high - low, 20000.f));
  else setMoveAbleRect(engine::Rect(-10000.f, low, 20000.f, high - low));
}

namespace {
constexpr const char* kResumeScrollKey = "resumeScroll";
}

void VoScrollLayer::pauseScroll() {
  // A resume still waiting its 0.1 s would otherwise undo this pause.
  unschedule(kResumeScrollKey);
  // doEventMoveEnded reads this flag, so a drag that ends during the pause does not glide on.
  paused_ = true;
  setHorizontalMove(false);
  setVerticalMove(false);
  setEnabled(false, false);
}

void VoScrollLayer::resumeScroll() {
  scheduleOnce(
      [this](float) {
        paused_ = false;
        // Only the list's own axis is switched back on. Until this step runs the list still counts
        // as paused.
        setHorizontalMove(isHScrollbox());
        setVerticalMove(!isHScrollbox());
        setEnabled(true, false);
      },
      0.1f, kResumeScrollKey);
}

// ----- items -----

VoScrollItem* VoScrollLayer::getItem(engine::Node* node) const {
  if (!node) return nullptr;
  // The node must be one of the list's item nodes: its tag is taken as the index and checked for
  // range only.
  const int index = node->getTag();
  return index >= 0 && index < getItemCount() ? items_[static_cast<size_t>(index)] : nullptr;
}

// Gives the bare tag without the range check of getItem, and -1 for null.
int VoScrollLayer::getItemIndex(engine::Node* node) const { return node ? node->getTag() : -1; }

// ----- editing -----

int32_t VoScrollLayer::s_scheduleNo = 0;

engine::Vec2 VoScrollLayer::insertItem(int index, VoScrollItem* item, float duration,
                                       const VoScrollEditCallback& callback, float delay) {
  return VoScrollItemEditor(*this).insert(index, item, duration, callback, delay);
}

engine::Vec2 VoScrollLayer::addItem(VoScrollItem* item, float duration,
                                    const VoScrollEditCallback& callback, float delay) {
  return insertItem(getItemCount(), item, duration, callback, delay);
}

void VoScrollLayer::removeItem(int index, float duration, bool removeNode,
                               const VoScrollEditCallback& callback) {
  VoScrollItemEditor(*this).remove(index, duration, removeNode, callback);
}

void VoScrollLayer::removeItem(VoScrollItem* item, float duration, bool removeNode,
                               const VoScrollEditCallback& callback) {
  auto found = std::find(items_.begin(), items_.end(), item);
  // An item that is not in the list is ignored, and the callback is not called.
  if (!item || found == items_.end()) return;
  removeItem(static_cast<int>(found - items_.begin()), duration, removeNode, callback);
}

void VoScrollLayer::removeItem(engine::Node* node, float duration, bool removeNode,
                               const VoScrollEditCallback& callback) {
  if (!node) return;
  removeItem(node->getTag(), duration, removeNode, callback);
}

void VoScrollLayer::refreshScrollContent() { VoScrollItemEditor(*this).refreshContent(); }

void VoScrollLayer::setScrollContentLength(float length) {
  // Just the length along the axis changes; the page count keeps its value until updatePageCount
  // runs again.
  if (isHScrollbox()) contentWidth_ = length;
  else contentHeight_ = length;
}

void VoScrollLayer::setSelectedItem(int index) { VoScrollItemEditor(*this).select(index); }

// ----- decoration -----

void VoScrollLayer::setBackground(VoBase* background, float x, float y) {
  // Held first, so that giving the current background again does not destroy it on the way.
  const engine::RefPtr<engine::Node> node = background ? background->nodeInstance() : nullptr;
  if (backgroundNode_) {
    backgroundNode_->removeFromParentAndCleanup(true);
    backgroundNode_ = nullptr;
    background_ = nullptr;
  }
  if (!node) return;
  background_ = background;
  backgroundNode_ = node;
  node->setPosition(engine::Vec2(x, y));
  // As a child of the layer the background scrolls along with the items, and its low order draws
  // it behind them, since they are added at 0.
  addChild(node, -1000);
}

void VoScrollLayer::lockLayerJsonBackground() {
  if (!hasProtectedNode()) return;
  scheduleUpdate();
}

// Runs each frame once scheduled, so the document's background stays in the middle of the window
// while the layer moves. The centre is in the parent's coordinates and is taken back through the
// layer's transform: an unscaled layer whose origin has moved from x 0 to -100 needs 260 to show
// at 160.
void VoScrollLayer::update(float) {
  if (!isRunning() || !protectedNode_) return;
  const engine::Vec2 centre(scrollRect_.getMidX(), scrollRect_.getMidY());
  const engine::Vec2 inLayer = getNodeToParentAffineTransform().invert().apply(centre);
  for (engine::Node* child : protectedNode_->getChildren()) {
    if (child->getTag() == kDocumentBackgroundTag) child->setPosition(inLayer);
  }
}

void VoScrollLayer::setPageChangedTrackbar(VoTrackBar* trackbar) {
  pageTrackbar_ = trackbar;
  if (!trackbar) return;
  // The count is copied at this moment, so the list should be built first. A bar for a single page
  // is hidden.
  trackbar->setCount(static_cast<int>(pageCount_));
  trackbar->setSelectIndex(static_cast<int>(currentPage_));
  trackbar->setVisible(pageCount_ > 1.f);
}

void VoScrollLayer::setSpriteItemSelectedSuffix(const char* suffix, const char* file) {
  // prepareItem hands these to the items while building from records, so they must be set before
  // such a build to reach them.
  selectedSuffix_ = suffix;
  selectedFile_ = file;
}

void VoScrollLayer::setIsPageScrollAni(bool on) {
  pageScrollAni_ = on;
  // Dragging goes off together with the animation; pages can then still be shown by call, as
  // jumps.
  setMoveAble(on);
}

// ----- events -----

void VoScrollLayer::doEventScrollStoped(engine::Node*) {
  if (onScrollStoped_) onScrollStoped_(this);
}

void VoScrollLayer::onItemClicked(engine::Node* node, VoTouchEvent* event) {
  if (!event || !event->touch) return;
  const engine::Vec2 location = event->touch->getLocation();
  const engine::Vec2 inParent = getParent() ? getParent()->convertToNodeSpace(location) : location;
  // An item can lie partly outside the window and still get the touch, so clicks beyond the touch
  // area are dropped. The area is in the parent's coordinates and does not move with the layer.
  if (!touchRect_.containsPoint(inParent)) return;
  // The selection is made first, so the click callback already finds the new one.
  if (itemSelection_) setSelectedItem(node->getTag());
  if (onItemClick_) onItemClick_(node, event);
}

// ----- mixin -----

bool VoScrollLayer::doEventTouchAble(engine::Node* node, VoTouchEvent* event) {
  // A finger put down catches a gliding list. Its point is kept as the start for the first step in
  // doEventWillMoveTo.
  stopActionByTag(kScrollActionTag);
  lastTouchPoint_ = touchInParent(event->touch);
  return VoBase::doEventTouchAble(node, event);
}

bool VoScrollLayer::doEventWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  if (limit_) return VoBase::doEventWillMoveTo(node, event);
  const bool horizontal = isHScrollbox();
  const engine::Vec2 finger = touchInParent(event->touch);
  const float step = horizontal ? finger.x - lastTouchPoint_.x : finger.y - lastTouchPoint_.y;
  // Updated inside the bounds too, or the first damped step would count the whole drag so far.
  lastTouchPoint_ = finger;
  const float current = axisPosition();
  const float minimum = getMinPosition();
  const float maximum = getMaxPosition();
  if (current < minimum || current > maximum) {
    // Being 50 beyond the bound halves the step: 10 of finger movement becomes 10 * 50 / 100 = 5.
    // Inside the bounds the event's point is left as it came.
    const float bound = current < minimum ? minimum : maximum;
    // The further beyond the end, the less the list follows the finger.
    const float resisted = current + step * 50.f / (std::fabs(current - bound) + 50.f);
    if (horizontal) event->point.x = resisted;
    else event->point.y = resisted;
  }
  return VoBase::doEventWillMoveTo(node, event);
}

void VoScrollLayer::doEventMoveEnded(engine::Node* node, VoTouchEvent* event) {
  VoBase::doEventMoveEnded(node, event);
  // A list the callback took off the screen does not glide on.
  if (!enabled_ || paused_ || !isRunning()) return;
  const float distance = isHScrollbox() ? event->deltaInWorld.x : event->deltaInWorld.y;
  updateScrollPosition(distance, event->elapsed);
}

bool VoScrollLayer::containsTouchLocation(engine::Touch* touch) {
  if (!touch) return false;
  const engine::Vec2 location = touch->getLocation();
  // The custom rect is tested in the parent's coordinates when so marked, which keeps the touch
  // area at the window while the layer scrolls. The content rect used otherwise moves with the
  // layer.
  if (customizeTouchRectEnabled_) {
    engine::Vec2 p = location;
    if (customizeTouchRectInNode_ && getParent()) p = getParent()->convertToNodeSpace(location);
    return customizeTouchRect_.containsPoint(p);
  }
  return getContentRectInNode().containsPoint(convertToNodeSpace(location));
}

void VoScrollLayer::onEnter() {
  VoLayer::onEnter();
  loadFirstPageOnce(true, false);
}

void VoScrollLayer::onExit() { VoLayer::onExit(); }
