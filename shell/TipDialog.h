#pragma once

#include <functional>
#include <string>

#include "platform/KuModalDialog.h"

class VoLayerJson;

// A tip built from any layout document, centred in the window, with a "yes" (OK) and a "no"
// (close, also reached by the back key) sprite; it removes itself once closed and puts the
// banner back when it had hidden it.
class TipDialog : public KuModalDialog {
 public:
  static constexpr int kCloseButtonTag = KuModalDialog::kBackButtonTag2;

  // Null when the layout cannot be built.
  static TipDialog* create(const std::string& layoutFile);

  TipDialog();
  ~TipDialog() override;

  // Hides the banner while the tip is on screen, remembering that it was visible.
  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  using KuModalDialog::show;
  // Plays the pop-up sound and shows with the animation type.
  void show(KuModalDialogAnimationType type) override;

  virtual void initButtonEvent();
  virtual void onClickClose(engine::Node* node, VoTouchEvent* event);
  virtual void onClickOkButton(engine::Node* node, VoTouchEvent* event);
  virtual VoLayerJson* getLayerJson() const { return layerJson_; }
  virtual void setLayerJson(VoLayerJson* layout) { layerJson_ = layout; }
  virtual bool init(const std::string& layoutFile);
  using KuModalDialog::init;
  virtual bool initFromJsonFile(const std::string& layoutFile);

  // Closes as it was shown and brings the banner back when it was visible at entering.
  void closeMySelf();

  void setOnOkCallBack(const std::function<void(TipDialog*)>& callback) { onOk_ = callback; }
  void setOnCloseCallBack(const std::function<void(TipDialog*)>& callback) { onClose_ = callback; }

 private:
  std::function<void(TipDialog*)> onOk_;
  std::function<void(TipDialog*)> onClose_;
  bool bannerWasVisible_ = false;
  VoLayerJson* layerJson_ = nullptr;  // the content, a child of the dialog
};
