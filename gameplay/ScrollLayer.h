#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "framework/VoLayer.h"
#include "framework/VoScrollItem.h"
#include "gameplay/ScrollBase.h"
#include "gameplay/ScrollItem.h"

namespace engine {
class Action;
class Ref;
}  // namespace engine
class VoSprite;
class VoVScrollLayer;

// Where the picker's panel is in its slides.
enum ScrollLayerStatus : int32_t {
  SCROLL_LAYER_SHOWING = 1,
  SCROLL_LAYER_SHOWN = 2,
  SCROLL_LAYER_HIDING = 3,
  SCROLL_LAYER_HIDDEN = 4,
  SCROLL_LAYER_REBUILDING = 5,
};

// The drag-out item picker as a scene sees it: a panel docked at the right edge of the playable
// area holding a vertical list of the items of one key group of the picker item table. It slides
// in and out with eased moves (a call that does not fit its state is ignored), can glide its list
// from the end back to the start the first time it is shown, and raises every event of its items
// through its own callbacks, so a scene sets them once on the panel, before or after the list is
// built.
class ScrollLayer : public VoLayer, public ScrollBase {
 public:
  static constexpr const char* kBackgroundFile = "game/scroll/scroll_b.png";
  // The tag of moveOutSideScene's slide, which is never restarted while it runs.
  static constexpr int kMoveOutsideTag = 5596;

  // A hidden panel with the items prefix + "01" .. prefix + the two-digit count; null (with a log
  // line) when its background picture cannot be loaded. Items without a row are left out.
  static ScrollLayer* create(const char* keyPrefix, ScrollDragDir dragDir, int32_t itemCount,
                             bool itemClickAble, bool introScroll);

  ScrollLayer();
  ~ScrollLayer() override;

  using VoLayer::init;
  virtual bool init(const char* keyPrefix, ScrollDragDir dragDir, int32_t itemCount, bool itemClickAble,
                    bool introScroll);

  virtual bool getCanReInit() const { return CanReInit; }
  virtual void setCanReInit(bool on) { CanReInit = on; }
  virtual ScrollLayerStatus getLayerStatus() const { return LayerStatus; }
  virtual void setLayerStatus(ScrollLayerStatus status) { LayerStatus = status; }

  // False when the background picture cannot be loaded.
  virtual bool initBgSprite();
  // Builds a new list of the group's items (the old one goes).
  virtual void initScrollLayer(const char* keyPrefix, ScrollDragDir dragDir, int32_t itemCount,
                               bool itemClickAble, bool introScroll);
  // Makes the items and appends one list entry per item to `entries` (each entry retained).
  virtual void creatScrollItem(VoScrollItems& entries, int32_t itemCount, const char* keyPrefix,
                               ScrollDragDir dragDir, bool itemClickAble);
  virtual void beginShowLayer();
  virtual void showEnded();
  virtual void endShowLayer(float delay);
  virtual void beginHideLayer();
  virtual void endHideLayer();
  // For a switch a scene adds: shows a hidden panel, hides a shown one.
  virtual void onClickSwitchSprite(engine::Node* node, VoTouchEvent* event);
  virtual void resetSwitchSpritePicture();
  virtual void removeScroll();
  virtual void onGameStartPhotoNotification(engine::Ref* object);
  virtual void onGameEndPhotoNotification(engine::Ref* object);
  virtual void onClickHideSwitch();
  virtual void onClickShowSwtich();

  // Slides a hidden panel in after the delay (the offset is not used).
  virtual void show(float delay, float offset);
  // Slides a shown panel out after the delay, the panel enabled or not meanwhile.
  virtual void hide(float delay, bool enabled);
  // Slides the panel beyond the window's right edge whatever its state.
  void moveOutSideScene(float delay, bool enabledAtEnd);
  // Rebuilds the list with another group, hiding a shown panel first and showing it again.
  void reInit(std::string keyPrefix, ScrollDragDir dragDir, int32_t itemCount, bool itemClickAble,
              bool introScroll, float hideDelay, bool enabled, float showDelay, float showOffset);
  // Raises select for the item at the index with no touch; nothing outside the list.
  void initItemSelectFromIndex(int32_t index);
  bool getScrollIsShowed() const { return LayerStatus == SCROLL_LAYER_SHOWN; }
  // The middle of the shown panel in world space, wherever the panel is now.
  engine::Vec2 getCenterInWorld() const;
  // Where the dragged objects go: the panel's parent.
  engine::Node* getSceneJson() const { return getParent(); }
  // Ties every item's callbacks to the panel's own events.
  void registScrollItemEvent();

  VoSprite* getBgSprite() const { return bgSprite_; }
  VoVScrollLayer* getScrollList() const { return list_; }

  void onEnter() override;
  void onExit() override;
  void onEnterTransitionDidFinish() override;

 protected:
  // A world point in the parent's space (the point itself without a parent).
  engine::Vec2 toParentSpace(const engine::Vec2& world) const;
  // One slide of the panel: the delay, the start of the show (in) or the hide, the eased move to
  // the target (parent space), then the steps after; it replaces the panel's running actions.
  engine::Action* runSlide(float delay, bool in, const engine::Vec2& target,
                           const std::vector<std::function<void()>>& after);
  float panelWidth() const;
  // Puts the list at its end for the intro glide.
  void putListAtEnd();

  VoSprite* bgSprite_ = nullptr;         // a child
  VoVScrollLayer* list_ = nullptr;       // a child of the background
  bool introScroll_ = false;
  bool CanReInit = false;
  ScrollLayerStatus LayerStatus = SCROLL_LAYER_HIDDEN;
};
