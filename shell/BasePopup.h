#pragma once

#include <string>

#include "framework/VoLayer.h"
#include "shell/ZOrder.h"

class KuModalDialogEx;
class KuToolbar;
class VoLayerJson;
class VoSprite;

// The pop-up's buttons: 0 yes and no (with a back button), any other value OK.
enum kPopupType : int {
  kPopupTypeYesNo = 0,
  kPopupTypeOk = 1,
};

// A yes/no or OK pop-up built from "game/json/p106_popup.json" and wrapped in an animated modal
// dialog on its parent node: the board pops in, its buttons take taps once it is in, and any
// answer pops it out and closes the dialog, which then removes itself. The back key answers "no"
// (or OK).
class BasePopup : public VoLayer {
 public:
  static constexpr const char* kLayoutFile = "game/json/p106_popup.json";
  static constexpr int kDialogZOrder = ZOrder::kPopup;

  // The pop-up in its dialog on the parent, hidden; null for a null parent or a missing layout.
  static BasePopup* create(engine::Node* parent, kPopupType kind);

  BasePopup();
  ~BasePopup() override;

  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  virtual bool init(engine::Node* parent, kPopupType kind);
  using VoLayer::init;

  // Shows the dialog without a content animation or pop-up sound; the board pops in and then the
  // buttons take taps.
  void show();
  // Pops the board out and closes the dialog at the end of it.
  void hide();

  void onYesButtonClick(engine::Node* node, VoTouchEvent* event);
  void onOkButtonClick(engine::Node* node, VoTouchEvent* event);
  void onNoButtonClick(engine::Node* node, VoTouchEvent* event);
  void setOnYesClick(const VoTouchCallback& callback) { onYes_ = callback; }
  void setOnOKClick(const VoTouchCallback& callback) { onOk_ = callback; }
  void setOnNoClick(const VoTouchCallback& callback) { onNo_ = callback; }

  // The text of "text", centred, wrapped at three quarters of its parent's width, with colour spans.
  void setText(const std::string& text);
  // No text table serves this pop-up: it always says so.
  void setTextByKey(const std::string& group, const std::string& key);
  // Makes the named node of the layout visible.
  void setSpriteShow(const std::string& name);

  KuModalDialogEx* getDialog() const { return dialog_; }
  VoLayerJson* getLayout() const { return layout_; }

 private:
  void setButtonsEnabled(bool enabled, bool withOk);

  engine::Node* parent_ = nullptr;
  KuModalDialogEx* dialog_ = nullptr;  // on the parent; this pop-up is its content
  VoLayerJson* layout_ = nullptr;      // a child
  kPopupType kind_ = kPopupTypeYesNo;
  VoTouchCallback onOk_;
  VoTouchCallback onYes_;
  VoTouchCallback onNo_;
  VoSprite* yes_ = nullptr;
  VoSprite* no_ = nullptr;
  VoSprite* back_ = nullptr;
  VoSprite* ok_ = nullptr;
};
