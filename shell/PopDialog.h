#pragma once

#include <functional>
#include <string>

#include "engine/base/Types.h"
#include "shell/KuModalDialogEx.h"

class VoLayerJson;
class VoTouchEvent;

// The buttons of a message: 0 only "close", any other value "yes" and "no".
enum eButtonNum : int {
  eButtonNumClose = 0,
  eButtonNumYesNo = 1,
};

// The game's message dialog, built from "game/json/popup.json": an optional icon over a text with
// colour spans, and either a close button or a yes and a no button. A scene makes it once, adds
// it, and for every message fills it (updateData, optionally setSureBtnCallback) and shows it; it
// drops in from above the window and flies back up on any button. While shown, no touch anywhere
// over the window reaches what lies below it.
class PopDialog : public KuModalDialogEx {
 public:
  static constexpr const char* kLayoutFile = "game/json/popup.json";
  // The icon pushes the text this far below its place in the layout.
  static constexpr float kTextBelowIcon = 50.f;

  // A hidden dialog; both arguments are ignored (updateData fills it). Null when the layout cannot
  // be built.
  static PopDialog* create(eButtonNum kind, const std::string& text);

  PopDialog();
  ~PopDialog() override;

  virtual bool init(eButtonNum kind, const std::string& text);
  using KuModalDialogEx::init;
  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  // Any close flies the layout up out of the window; the argument is ignored.
  void close(int type) override;
  using KuModalDialogEx::show;
  // Drops the layout in from above, starting at its place in the middle of the window whatever
  // the last close left; the mask dims at once.
  virtual void show();

  // Fills the dialog: the buttons of the kind, the text (with colour spans) and the icon image
  // ("" for none, which puts the text back at its place).
  void updateData(eButtonNum kind, const std::string& text, const std::string& iconFile);
  // Run by "yes" before the dialog closes; it stays for later messages until it is replaced.
  void setSureBtnCallback(const std::function<void()>& callback) { sureCallback_ = callback; }

  void onSureBtnClicked(engine::Node* node, VoTouchEvent* event);
  void onCancelBtnClicked(engine::Node* node, VoTouchEvent* event);
  void onOkBtnClicked(engine::Node* node, VoTouchEvent* event);
  void onCloseBtnClicked(engine::Node* node, VoTouchEvent* event);
  bool onLayerTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onLayerWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onLayerTouchEnded(engine::Node* node, VoTouchEvent* event);

  VoLayerJson* getLayout() const { return layout_; }

 private:
  VoLayerJson* layout_ = nullptr;  // the content, a child of the dialog
  std::function<void()> sureCallback_;
  engine::Vec2 textHome_;
};
