#pragma once

#include <cstdint>
#include <functional>

#include "framework/VoLayer.h"

namespace engine {
class LayerColor;
}

class KuToolbar;

// Show and close animations of a modal dialog: 1 a springy zoom, 2 a back-eased zoom; subclasses
// add more values, and any other value leaves the content without animation here.
enum KuModalDialogAnimationType : int {
  KuModalDialogAnimationTypeNone = 0,
  KuModalDialogAnimationTypeSpring = 1,
  KuModalDialogAnimationTypeZoom = 2,
};

// The maker's modal dialog: a framework layer over the whole window that dims it with a black
// mask and hosts one framework node as its content, shown and closed with a small animation.
// While it is visible nothing below it gets a touch; a touch outside the content can close it
// (or call a callback), and the back key closes it through an invisible back-key toolbar, or
// clicks the content's back button (tag 3103, else 3104) when it has one.
class KuModalDialog : public VoLayer {
 public:
  static constexpr int kContentZOrder = 100;
  static constexpr int kMaskZOrder = 1;
  static constexpr int kBackKeyZOrder = -1;
  static constexpr int kBackButtonTag = 3103;
  static constexpr int kBackButtonTag2 = 3104;

  // A hidden dialog hosting the content; with removeOnClose it removes itself after closing.
  // Null when the content is null or initialisation fails.
  static KuModalDialog* create(VoBase* content, bool removeOnClose);

  KuModalDialog();
  ~KuModalDialog() override;

  // Calls the on-close callback.
  virtual void doEventClosed();
  // Clicks the content's back button when it has a usable one; closes the dialog otherwise.
  virtual void invokeOrClose();
  // Hides the dialog (and removes it, when asked to at creation) once the close animation is over.
  virtual void doCloseHide();
  // The content's show animation of the type; types 1 and 2 end in onDialogShown().
  virtual void doShowAnimation(int type);
  // The content's close animation of the type.
  virtual void doCloseAnimation(int type);
  // Marks the dialog shown and calls the on-shown callback.
  virtual void onDialogShown();
  // Fades the mask in to the mask opacity, and out to nothing.
  virtual void doShowMaskLayer();
  virtual void doHideMaskLayer();
  // Hosts the content (disabled until shown) and switches back-key closing on.
  virtual bool init(VoBase* content, bool removeOnClose);
  using VoLayer::init;
  // Takes touches outside the content only, so that clicks there reach the click callback.
  bool touchBegan(engine::Touch* touch, engine::Event* event) override;
  // Shows the dialog with the animation type; nothing while it is visible.
  virtual void show(KuModalDialogAnimationType type);
  virtual void show(int type);
  // Closes the dialog with the animation type (-1: the type of the latest show); nothing while
  // the content is disabled, so a dialog closes once per show.
  virtual void close(int type);

  void onEnterTransitionDidFinish() override;

  // Whether the dialog is visible, and whether it is visible with its show animation finished.
  bool isShowing() const { return isVisible(); }
  bool isShown() const { return isVisible() && shown_; }

  // A click outside the content calls the callback.
  void setOnClickOutside(const VoTouchCallback& callback);
  // A click outside the content closes the dialog (invokeOrClose), or does nothing.
  void setClickOutsideClose(bool close);
  // Adds (once) or removes the back-key toolbar.
  void setKeyEscapeClose(bool close);
  void setMaskOpacity(uint8_t opacity) { maskOpacity_ = opacity; }
  void setMaskDuration(float seconds) { maskDuration_ = seconds; }
  void setOnDialogClose(const std::function<void(KuModalDialog*)>& callback) { onDialogClose_ = callback; }
  void setOnDialogShown(const std::function<void(KuModalDialog*)>& callback) { onDialogShownCallback_ = callback; }
  // The content's node (null without content).
  engine::Node* getContentNode() const;
  VoBase* getContent() const { return content_; }
  engine::LayerColor* getMaskLayer() const { return mask_; }
  KuToolbar* getBackKeyToolbar() const { return toolbar_; }
  int getShowType() const { return showType_; }

 protected:
  VoBase* content_ = nullptr;  // its node is a child
  uint8_t maskOpacity_ = 150;
  float maskDuration_ = 0.5f;
  bool removeOnClose_ = false;
  bool shown_ = false;
  KuToolbar* toolbar_ = nullptr;      // a child while set
  engine::LayerColor* mask_ = nullptr;  // a child
  int showType_ = 0;
  std::function<void(KuModalDialog*)> onDialogClose_;
  std::function<void(KuModalDialog*)> onDialogShownCallback_;
};
