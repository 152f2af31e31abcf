/*
 * Builds a hidden modal dialog around one layout document and reuses it for message after message.
 * init loads and centres the layout, hands it to the base and wires the four buttons; updateData
 * then swaps the text, the icon and the visible buttons, while show and close leave the movement
 * to the base. Each button handler ends in close, and the "yes" handler runs the stored callback
 * before that. updateData and show use the layout without a null check, so they need an init that
 * succeeded.
 */
#include "shell/PopDialog.h"

#include <new>

#include "document/VoLayerJson.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/platform/Log.h"
#include "framework/TouchBinder.h"
#include "framework/VoSprite.h"
#include "gameplay/SimpleHtmlParse.h"

using engine::Node;

namespace {

void showNode(Node* node, bool visible) {
  if (node) node->setVisible(visible);
}

}  // namespace

PopDialog* PopDialog::create(eButtonNum kind, const std::string& text) {
  auto* dialog = new (std::nothrow) PopDialog();
  if (!dialog) return nullptr;
  if (!dialog->init(kind, text)) {
    // The dialog is not in the autorelease pool yet, so a failed init has to free it here.
    delete dialog;
    return nullptr;
  }
  dialog->autorelease();
  return dialog;
}

PopDialog::PopDialog() = default;

PopDialog::~PopDialog() = default;

bool PopDialog::init(eButtonNum, const std::string&) {
  VoLayerJson* layout = VoLayerJson::create(kLayoutFile);
  if (!layout) {
    engine::logPrint(engine::LogPriority::WARN, "PopDialog", "no layout %s", kLayoutFile);
    return false;
  }
  const engine::Size window = engine::Director::getInstance()->getWinSize();
  layout->setIgnoreAnchorPointForPosition(false);
  // With the anchor in the middle, half the window size centres the layout: an 800 by 480 window
  // puts it at (400, 240).
  layout->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  layout->setPosition(window.width / 2.f, window.height / 2.f);
  // Saved while centred, because show goes back to this place before every drop.
  layout->saveCurrentPosition();

  // The base hosts the layout; a failure leaves it to the autorelease pool.
  if (!KuModalDialogEx::init(layout, false)) return false;
  layout_ = layout;

  setTouchSwallowsTouches(true);
  TouchBinder::bind(this, this, &PopDialog::onLayerTouchAble, &PopDialog::onLayerWillMoveTo,
                    &PopDialog::onLayerTouchEnded);
  noClickMoveEffect();
  setCustomizeTouchRect(engine::Rect(0.f, 0.f, window.width, window.height), true);

  layout_->setSubNodeOnClick("yes", [this](Node* n, VoTouchEvent* e) { onSureBtnClicked(n, e); }, -1, 0, true);
  layout_->setSubNodeOnClick("no", [this](Node* n, VoTouchEvent* e) { onCancelBtnClicked(n, e); }, -1, 0, true);
  layout_->setSubNodeOnClick("ok", [this](Node* n, VoTouchEvent* e) { onOkBtnClicked(n, e); }, -1, 0, true);
  layout_->setSubNodeOnClick("close", [this](Node* n, VoTouchEvent* e) { onCloseBtnClicked(n, e); }, -1, 0, true);

  setVisible(false);
  // Taken once, before an icon can shift the text, so updateData measures from the layout's own
  // place and repeated icons do not push the text further down.
  if (Node* text = layout_->getSubNode("text")) textHome_ = text->getPosition();
  return true;
}

void PopDialog::onEnter() { VoLayer::onEnter(); }

void PopDialog::onEnterTransitionDidFinish() { KuModalDialog::onEnterTransitionDidFinish(); }

void PopDialog::show() {
  layout_->restoreSavedPosition(0.f);
  // The base's show: the mask dims at once, without the delay of the animated dialog's show.
  KuModalDialog::show(6);
}

void PopDialog::close(int) { KuModalDialog::close(6); }

void PopDialog::updateData(eButtonNum kind, const std::string& text, const std::string& iconFile) {
  engine::Label* label = layout_->getSubLabel("text");
  VoSprite* icon = layout_->getSubSprite("icon");
  if (iconFile.empty()) {
    showNode(icon, false);
    if (label) label->setPosition(textHome_);
  } else {
    if (icon) {
      icon->setVisible(true);
      icon->loadSpriteTexture(iconFile, false, true);
    }
    if (label) label->setPosition(textHome_.x, textHome_.y - kTextBelowIcon);
  }
  if (label) label->setHorizontalAlignment(engine::TextHAlignment::CENTER);

  const bool yesNo = kind != eButtonNumClose;
  // Hidden for both kinds of message, although its click handler is bound like the others.
  showNode(layout_->getSubNode("ok"), false);
  showNode(layout_->getSubNode("yes"), yesNo);
  showNode(layout_->getSubNode("no"), yesNo);
  showNode(layout_->getSubNode("close"), !yesNo);

  if (label) SimpleHtmlParse::formatLabelWithColor(label, text);
}

void PopDialog::onSureBtnClicked(Node*, VoTouchEvent*) {
  // A copy: the callback may set another one for the next message.
  const std::function<void()> sure = sureCallback_;
  // An empty callback is skipped, and "yes" then just closes.
  if (sure) sure();
  close(6);
}

void PopDialog::onCancelBtnClicked(Node*, VoTouchEvent*) { close(6); }

void PopDialog::onOkBtnClicked(Node*, VoTouchEvent*) { close(6); }

void PopDialog::onCloseBtnClicked(Node*, VoTouchEvent*) { close(6); }

bool PopDialog::onLayerTouchAble(Node*, VoTouchEvent*) { return true; }

// Refusing the move keeps a drag from shifting the dialog.
bool PopDialog::onLayerWillMoveTo(Node*, VoTouchEvent*) { return false; }

void PopDialog::onLayerTouchEnded(Node*, VoTouchEvent*) {}
