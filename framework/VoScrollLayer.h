#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "framework/VoLayer.h"
#include "framework/VoScrollItem.h"

namespace engine {
class FiniteTimeAction;
}
class VoTrackBar;
class VoScrollLayer;

using VoScrollItemClickCallback = std::function<void(engine::Node*, VoTouchEvent*)>;
using VoScrollPageChangeCallback = std::function<void(engine::Node*, int32_t, int32_t)>;
using VoScrollStopedCallback = std::function<void(VoScrollLayer*)>;
using VoScrollEditCallback = std::function<void(VoScrollLayer*)>;

// The framework's scrolling list: a layer holding a row or a column of item nodes that is itself
// dragged along one axis. It scrolls freely (fling, rubber band beyond the ends, bounce back) or
// page by page (a page is one scroll-rectangle length), can keep far-away items unloaded, reports
// item clicks, page changes and the end of every scroll, and can drive page dots. Every scroll
// movement runs under action tag kScrollActionTag. VoHScrollLayer and VoVScrollLayer are the two
// directions; "extent" below is an item's width (horizontal) or height (vertical).
class VoScrollLayer : public VoLayer {
 public:
  static constexpr int kScrollActionTag = 3101;

  VoScrollLayer();
  ~VoScrollLayer() override;

  // ----- building -----
  // Lays the items out from the scroll rectangle (parent space) and retains them; a null touch
  // rectangle means the scroll rectangle. The pressed look of the items is off for opacity 255
  // with white. A negative spacing counts as 0. With no items only the old ones are dropped.
  virtual void initWithItems(const VoScrollItems& items, const engine::Rect& scrollRect,
                             const engine::Rect* touchRect, bool lazyLoad, uint8_t effectOpacity,
                             const engine::Color3B& effectColour, bool itemsClickAble,
                             bool itemTouchRects, bool clip, float spacing = 0.f,
                             float leadingSpace = 0.f);
  // Makes the items from the layer's own children (layout documents): each entry reaches halfway
  // into the gaps to its neighbours.
  virtual void initWithSubNodes(bool clip);

  // ----- pages (fractions kept) -----
  // The first and last item index of a page and the scroll offset that shows it; first stays -1
  // (and offset untouched) when no item has more than half its extent on the page.
  virtual void getPageItems(float page, int& first, int& last, float& offset);
  float getPageFromPosition(float position);
  float getCurrentPage();
  // The first item of the current page, null when it has none.
  VoScrollItem* getCurrentPageFirstItem();
  float getPageCount() const { return pageCount_; }
  // Shows a page (clamped with page scrolling on, wrapped with it off), animated or at once,
  // raising the page-change callback when the page differs from the previous one.
  void showPage(float page, bool lazyAsync, bool animated);
  void showCurrPage(bool animated);
  void showNextPage();
  void showPrevPage();
  // Shows the current page unless the first page has been shown already.
  void loadFirstPageOnce(bool lazyAsync, bool animated);
  // Shows the page at once and hides every item outside it.
  void showPageAndHideOther(float page);
  // Shows the end of the list.
  void showLast(bool lazyAsync, bool animated);
  // Loads the items of the page and its neighbours and shows them; hides every other item.
  void lazyLoadPage(bool async, float page);

  // ----- positions along the axis -----
  float getMinPosition();
  float getMaxPosition();
  const engine::Vec2& getFirstPagePosition() const { return firstPagePosition_; }
  engine::Vec2 getLastPagePosition();
  // The scroll position that brings the items up to and including the index past the start.
  virtual float getItemScrollPosition(int index) = 0;
  // Settles the list after a release of `distance` points in `milliseconds`: pages, flings,
  // bounces back inside its bounds, or stays. (0, 0) just settles it.
  void updateScrollPosition(float distance, int64_t milliseconds);
  // A paging list's release: the next or previous page past the turning distance, else back.
  void turnPageAfterDrag(float distance);

  // ----- window -----
  void setScrollRect(const engine::Rect& rect);
  const engine::Rect& getScrollRect() const { return scrollRect_; }
  const engine::Rect& getTouchRect() const { return touchRect_; }
  // The current position shows the first page and the bounding box becomes the window.
  void resetScrollRectWithBoundingBox();
  // Extra room before the first and after the last item; settles the list.
  void setScrollFirstLastSpace(float first, float last);
  // Clamps drags to the bounds widened by the extras (off: no clamp, rubber band instead).
  void setLimitScroll(bool limit, float extraAtStart = 0.f, float extraAtEnd = 0.f);
  // No dragging, no touches, releases ignored, until 0.1 s after resumeScroll.
  void pauseScroll();
  void resumeScroll();
  bool isScrollPaused() const { return paused_; }

  // ----- items -----
  const VoScrollItems& getItems() const { return items_; }
  // The index must be valid.
  VoScrollItem* getItem(int index) const { return items_[static_cast<size_t>(index)]; }
  // The item whose index is the node's tag; null when the tag is out of range.
  VoScrollItem* getItem(engine::Node* node) const;
  int getItemIndex(engine::Node* node) const;
  int getItemCount() const { return static_cast<int>(items_.size()); }
  // The extent of all items along and across the list, after the layer's scale.
  float getScrollContentWidth() const { return contentWidth_; }
  float getScrollContentHeight() const { return contentHeight_; }

  // ----- decoration -----
  // Replaces the background (kept at z-order -1000, scrolling with the items).
  void setBackground(VoBase* background, float x, float y);
  // Keeps a layout document's backgrounds (protected children tagged 32020) at the window's
  // centre while the content scrolls.
  void lockLayerJsonBackground();
  // Page dots that follow the current page; visible only with more than one page.
  void setPageChangedTrackbar(VoTrackBar* trackbar);
  VoTrackBar* getPageChangedTrackbar() const { return pageTrackbar_; }
  // The pressed look given to the items at the next build (borrowed texts).
  void setSpriteItemSelectedSuffix(const char* suffix, const char* file);

  // ----- switches -----
  // Off: the list can neither be dragged nor animate pages, and releases do nothing.
  void setIsPageScrollAni(bool on);
  bool getIsPageScrollAni() const { return pageScrollAni_; }
  void setFirstPageLoaded(bool loaded) { firstPageLoaded_ = loaded; }
  // Releases move whole pages (page views of layout documents).
  void setPagingEnabled(bool on) { paging_ = on; }
  bool isPagingEnabled() const { return paging_; }
  // Clicks select items.
  void setItemSelectionEnabled(bool on) { itemSelection_ = on; }
  bool isBuiltFromSubNodes() const { return builtFromSubNodes_; }

  // ----- events -----
  void setOnItemClick(const VoScrollItemClickCallback& callback) { onItemClick_ = callback; }
  void setOnPageChange(const VoScrollPageChangeCallback& callback) { onPageChange_ = callback; }
  void setOnScrollStoped(const VoScrollStopedCallback& callback) { onScrollStoped_ = callback; }
  // Calls the scroll-stopped callback with the list (the node is not used).
  virtual void doEventScrollStoped(engine::Node* node);

  // ----- editing while on screen -----
  // Numbers the delayed completion steps of edits, so that pending edits never replace each other.
  static int32_t s_scheduleNo;
  // Inserts the item (the index clamped to 0..count); the following items slide by its extent
  // after `delay` over `duration`, and when they are done the node joins the list at the
  // returned point, the content length is refreshed and the callback runs.
  engine::Vec2 insertItem(int index, VoScrollItem* item, float duration,
                          const VoScrollEditCallback& callback = {}, float delay = 0.f);
  engine::Vec2 addItem(VoScrollItem* item, float duration, const VoScrollEditCallback& callback = {},
                       float delay = 0.f);
  // Removes the item; the following ones slide back by its extent plus the spacing, and after
  // `duration` the content length is refreshed and the callback runs. Without removeNode the
  // node stays where it is for the caller.
  void removeItem(int index, float duration, bool removeNode,
                  const VoScrollEditCallback& callback = {});
  // The same for an item record; nothing when it is not in the list.
  void removeItem(VoScrollItem* item, float duration, bool removeNode,
                  const VoScrollEditCallback& callback = {});
  // The same for the node whose tag is its index.
  void removeItem(engine::Node* node, float duration, bool removeNode,
                  const VoScrollEditCallback& callback = {});
  // Recomputes the content length from the items and, unless paused, settles the list.
  void refreshScrollContent();
  // Sets the content length along the list; nothing else changes.
  void setScrollContentLength(float length);
  // Moves the selected look to the item (a negative index only clears).
  void setSelectedItem(int index);
  int getSelectedItem() const { return selectedItem_; }
  int getPreSelectedItem() const { return preSelectedItem_; }

  // ----- direction -----
  virtual bool isHScrollbox() = 0;

  // ----- mixin and node -----
  bool doEventTouchAble(engine::Node* node, VoTouchEvent* event) override;
  bool doEventWillMoveTo(engine::Node* node, VoTouchEvent* event) override;
  void doEventMoveEnded(engine::Node* node, VoTouchEvent* event) override;
  // Against the custom touch rectangle in the parent's space (world space when not in node).
  bool containsTouchLocation(engine::Touch* touch) override;
  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

 protected:
  // The build, the edits and the settling work on the list's own state.
  friend class VoScrollItemLayout;
  friend class VoScrollItemEditor;
  friend class VoScrollSettling;

  // The layer's scale and position along the list's axis.
  float axisScale();
  float axisPosition();
  // The layer at this position along the axis (the other coordinate unchanged).
  engine::Vec2 axisPoint(float position);
  // The first-page position along the axis.
  float firstAxisPosition() const;
  // The length of the scroll rectangle along the axis.
  float windowLength() const;
  float contentLength() const;
  void updatePageCount();
  void releaseItems();
  // The click handler the items get.
  void onItemClicked(engine::Node* node, VoTouchEvent* event);
  // A move under the scroll tag that ends in doEventScrollStoped.
  void runScrollAction(engine::FiniteTimeAction* move);

  bool lazyLoad_ = false;
  VoScrollItems items_;
  bool builtFromSubNodes_ = false;
  float contentWidth_ = 0.f;
  float contentHeight_ = 0.f;
  float pageCount_ = 0.f;
  float currentPage_ = 0.f;
  float previousPage_ = 0.f;
  engine::Rect scrollRect_;
  engine::Rect touchRect_;
  int32_t selectedItem_ = -1;
  int32_t preSelectedItem_ = -2;
  float spacing_ = 0.f;
  engine::RefPtr<VoTrackBar> pageTrackbar_;
  VoBase* background_ = nullptr;  // a child, whose node the layer holds
  engine::RefPtr<engine::Node> backgroundNode_;
  VoScrollItemClickCallback onItemClick_;
  VoScrollPageChangeCallback onPageChange_;
  VoScrollStopedCallback onScrollStoped_;
  bool pageScrollAni_ = true;
  bool firstPageLoaded_ = false;
  const char* selectedSuffix_ = nullptr;
  const char* selectedFile_ = nullptr;
  bool paused_ = false;
  bool limit_ = false;
  engine::Vec2 firstPagePosition_;
  engine::Vec2 lastTouchPoint_;
  float firstSpace_ = 0.f;
  float lastSpace_ = 0.f;
  bool paging_ = false;
  bool itemSelection_ = false;
};
