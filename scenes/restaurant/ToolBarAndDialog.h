#pragma once

#include <memory>

#include "engine/base/RefPtr.h"
#include "platform/KuToolbar.h"
#include "shell/ZOrder.h"

class KuToolbar;
class VoTouchEvent;

namespace engine {
class Node;
}

// The street view's button bar: the for-parents button in the top left corner, the information
// button, the privacy button and the music switch along the bottom edge. The buttons wait off
// screen and slide in with the street view and out when the player moves into the restaurant;
// while they are in, the platform's more-games button shows too. Some stores and channels go
// without some buttons or dialog entries. The restaurant holds the one handle for the life of the
// scene; the bar itself is a child of the container and dies with it.
class ToolBarAndDialog : public std::enable_shared_from_this<ToolBarAndDialog> {
 public:
  static constexpr int kForParentsTag = 131;
  static constexpr int kInfoTag = 126;
  static constexpr int kPrivacyTag = 132;
  static constexpr int kMusicTag = KuToolbar::kMusicButtonTag;
  static constexpr int kToolbarZOrder = ZOrder::kPopup;
  // How far beyond the bottom (or top) edge a parked button waits.
  static constexpr float kParkDistance = 100.f;

  static std::shared_ptr<ToolBarAndDialog> create(engine::Node* container);
  virtual ~ToolBarAndDialog();

  virtual engine::Node* getContainer() const { return container_.get(); }
  virtual void setContainer(engine::Node* container) { container_ = container; }

  // Builds the bar and adds it to the container; nothing without a container.
  void initToolbar();
  // Takes each button's laid-out place as its saved one and parks it off screen.
  void restoreToolBarPosition();
  // Slides the buttons in (hide false) or out over the duration (0: on the next frame).
  void playBottomAni(bool hide, float duration);
  void onToolbarClick(engine::Node* node, VoTouchEvent* event);
  void showInfoDialog();

  KuToolbar* getToolbar() const { return toolbar_.get(); }

 protected:
  ToolBarAndDialog() = default;

 private:
  engine::RefPtr<KuToolbar> toolbar_;
  engine::RefPtr<engine::Node> container_;
};
