/*
 * Builds a modal pop-up from a layout file and runs it from opening to closing. Setup wires the
 * buttons of the chosen kind but leaves them disabled, then makes a dialog that holds this pop-up
 * and hangs on the parent node. Showing plays the board's entry and enables the buttons at its
 * last frame. An answer runs the caller's callback, plays the click sound and starts the exit, at
 * whose end the dialog is closed. The back key goes through the same click handlers.
 */
#include "shell/BasePopup.h"

#include <new>

#include "document/VoActionTimeline.h"
#include "document/VoLayerJson.h"
#include "engine/nodes/Label.h"
#include "engine/platform/Log.h"
#include "framework/VoSprite.h"
#include "gameplay/SimpleHtmlParse.h"
#include "platform/KuToolbar.h"
#include "shell/Common.h"
#include "shell/KuModalDialogEx.h"

using engine::Node;

BasePopup* BasePopup::create(Node* parent, kPopupType kind) {
  auto* popup = new (std::nothrow) BasePopup();
  if (!popup) return nullptr;
  // A pop-up that fails to set up has not been autoreleased yet, so it is deleted here directly.
  if (!popup->init(parent, kind)) {
    delete popup;
    return nullptr;
  }
  popup->autorelease();
  return popup;
}

BasePopup::BasePopup() = default;

BasePopup::~BasePopup() = default;

void BasePopup::onEnter() { VoLayer::onEnter(); }

void BasePopup::onEnterTransitionDidFinish() { VoLayer::onEnterTransitionDidFinish(); }

bool BasePopup::init(Node* parent, kPopupType kind) {
  if (!VoLayer::init()) return false;
  if (!parent) {
    engine::logPrint(engine::LogPriority::WARN, "BasePopup", "no parent to show the pop-up on");
    return false;
  }
  for (const char* key : {"Common:button", "Common:close", "Common:popup"}) Common::sound.preloadOne(key);
  parent_ = parent;
  kind_ = kind;

  layout_ = VoLayerJson::create(kLayoutFile);
  if (!layout_) {
    engine::logPrint(engine::LogPriority::WARN, "BasePopup", "no layout %s", kLayoutFile);
    return false;
  }
  layout_->setIgnoreAnchorPointForPosition(false);
  layout_->setScale(TO_SCALE_HEIGHT);
  addChild(layout_, 0);

  yes_ = layout_->getSubSprite("yes");
  no_ = layout_->getSubSprite("no");
  back_ = layout_->getSubSprite("back");
  ok_ = layout_->getSubSprite("ok");
  for (VoSprite* sprite : {yes_, no_, back_, ok_}) {
    if (sprite) sprite->setVisible(false);
  }
  // A wired button is visible but takes no taps until the entry has ended; one absent from the
  // layout is skipped.
  auto wire = [](VoSprite* sprite, const VoTouchCallback& click) {
    if (!sprite) return;
    sprite->setOnClick(click);
    sprite->setEnabled(false);
    sprite->setVisible(true);
  };
  if (kind_ != kPopupTypeYesNo) {
    wire(ok_, [this](Node* n, VoTouchEvent* e) { onOkButtonClick(n, e); });
  } else {
    wire(yes_, [this](Node* n, VoTouchEvent* e) { onYesButtonClick(n, e); });
    wire(no_, [this](Node* n, VoTouchEvent* e) { onNoButtonClick(n, e); });
    wire(back_, [this](Node* n, VoTouchEvent* e) { onNoButtonClick(n, e); });
  }

  dialog_ = KuModalDialogEx::create(this, true);
  if (!dialog_) return false;
  parent_->addChild(dialog_, kDialogZOrder);
  // The dialog must not close itself on the back key, as that would bypass the answer callback and
  // the exit animation.
  dialog_->setKeyEscapeClose(false);
  // The key acts only while its button is enabled, so it does nothing during the entry. It passes
  // null for node and event, so the answer callbacks must accept both.
  KuToolbar* backKey = KuToolbar::createBackKey([this]() {
    if (kind_ != kPopupTypeYesNo) {
      if (ok_ && ok_->isEnabled()) onOkButtonClick(nullptr, nullptr);
    } else if (no_ && no_->isEnabled()) {
      onNoButtonClick(nullptr, nullptr);
    }
  });
  if (backKey) addChild(backKey);
  return true;
}

void BasePopup::setButtonsEnabled(bool enabled, bool withOk) {
  for (VoSprite* sprite : {yes_, no_, back_}) {
    if (sprite) sprite->setEnabled(enabled);
  }
  if (withOk && ok_) ok_->setEnabled(enabled);
}

void BasePopup::show() {
  dialog_->show(10);
  dialog_->setOnDialogShown([this](KuModalDialog*) {
    VoActionTimeline* popIn = layout_->playAnimation("popIn", false, false, nullptr, nullptr);
    // Without an entry animation there is no last frame to wait for, so the buttons are enabled at
    // once.
    if (popIn) {
      popIn->setLastFrameCallFunc([this] { setButtonsEnabled(true, true); });
    } else {
      setButtonsEnabled(true, true);
    }
  });
}

void BasePopup::hide() {
  setButtonsEnabled(false, false);
  // The dialog is reached as the parent, since this pop-up is its content; with any other parent
  // the cast gives null and nothing is closed.
  auto closeDialog = [this] {
    if (auto* dialog = dynamic_cast<KuModalDialog*>(getParent())) dialog->close(1);
  };
  VoActionTimeline* popOut = layout_->playAnimation("popOut", false, false, nullptr, nullptr);
  if (popOut) {
    popOut->setLastFrameCallFunc(closeDialog);
  } else {
    closeDialog();
  }
}

// The callback may be unset. It runs before the exit starts, so the pop-up is still open while it
// works.
void BasePopup::onYesButtonClick(Node* node, VoTouchEvent* event) {
  if (onYes_) onYes_(node, event);
  Common::sound.play("Common:button");
  hide();
}

void BasePopup::onOkButtonClick(Node* node, VoTouchEvent* event) {
  if (onOk_) onOk_(node, event);
  Common::sound.play("Common:button");
  hide();
}

void BasePopup::onNoButtonClick(Node* node, VoTouchEvent* event) {
  if (onNo_) onNo_(node, event);
  Common::sound.play("Common:button");
  hide();
}

void BasePopup::setText(const std::string& text) {
  engine::Label* label = layout_->getSubLabel("text");
  if (!label) return;
  label->setHorizontalAlignment(engine::TextHAlignment::CENTER);
  // A parent 600 wide gives lines of at most 450.
  if (Node* parent = label->getParent()) label->setMaxLineWidth(0.75f * parent->getContentSize().width);
  label->setLineBreakWithoutSpace(false);
  SimpleHtmlParse::formatLabelWithColor(label, text);
}

void BasePopup::setTextByKey(const std::string&, const std::string&) { setText("not found message"); }

void BasePopup::setSpriteShow(const std::string& name) {
  if (Node* node = layout_->getSubNode(name.c_str())) node->setVisible(true);
}
