/*
 * Wraps a layout document in a modal dialog, connects its "yes" and "no" sprites and keeps the
 * advertising banner hidden while the tip is up. Both answers take the same path: the tapped
 * sprite stops taking clicks, a sound plays, the callback runs if one is set, and the dialog
 * closes. The banner's state is noted on entering and used again on closing.
 */
#include "shell/TipDialog.h"

#include <new>

#include "document/VoLayerJson.h"
#include "engine/core/Director.h"
#include "engine/platform/Log.h"
#include "framework/VoSprite.h"
#include "platform/VoUtils.h"
#include "shell/Common.h"

using engine::Node;

TipDialog* TipDialog::create(const std::string& layoutFile) {
  auto* dialog = new (std::nothrow) TipDialog();
  if (!dialog) return nullptr;
  if (!dialog->init(layoutFile)) {
    delete dialog;
    return nullptr;
  }
  dialog->autorelease();
  return dialog;
}

TipDialog::TipDialog() = default;

TipDialog::~TipDialog() = default;

bool TipDialog::init(const std::string& layoutFile) {
  // Both callbacks are emptied here, so they have to be set after create has returned the dialog.
  onOk_ = nullptr;
  onClose_ = nullptr;
  // The layout comes first because initButtonEvent looks up the sprites through layerJson_, which
  // is still null until this succeeds.
  if (!initFromJsonFile(layoutFile)) return false;
  initButtonEvent();
  return true;
}

bool TipDialog::initFromJsonFile(const std::string& layoutFile) {
  VoLayerJson* layout = VoLayerJson::create(layoutFile.c_str());
  if (!layout) {
    engine::logPrint(engine::LogPriority::WARN, "TipDialog", "no layout %s", layoutFile.c_str());
    return false;
  }
  const engine::Size window = engine::Director::getInstance()->getWinSize();
  layout->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  layout->setIgnoreAnchorPointForPosition(false);
  layout->setPosition(window.width / 2.f, window.height / 2.f);
  // A failure leaves the layout to the autorelease pool.
  if (!KuModalDialog::init(layout, true)) return false;
  layerJson_ = layout;
  return true;
}

void TipDialog::initButtonEvent() {
  // A layout may leave out either sprite; the tip then simply lacks that answer.
  if (VoSprite* no = layerJson_->getSubSprite("no")) {
    no->setTag(kCloseButtonTag);
    no->setOnClick([this](Node* n, VoTouchEvent* e) { onClickClose(n, e); });
  }
  if (VoSprite* yes = layerJson_->getSubSprite("yes")) {
    yes->setOnClick([this](Node* n, VoTouchEvent* e) { onClickOkButton(n, e); });
  }
}

void TipDialog::onEnter() {
  VoLayer::onEnter();
  // The state is read before hiding, since afterwards it would always look as if there had been no
  // banner to bring back.
  bannerWasVisible_ = VoUtils::isAdsVisible();
  if (bannerWasVisible_) VoUtils::hideAds();
}

void TipDialog::onEnterTransitionDidFinish() { KuModalDialog::onEnterTransitionDidFinish(); }

void TipDialog::show(KuModalDialogAnimationType type) {
  Common::sound.play("Common:popup");
  KuModalDialog::show(type);
}

namespace {

// The answer is given once: a second tap while the tip closes does nothing more.
void stopClicks(Node* node) {
  VoBase* base = VoBase::convertToVoBase(node);
  if (base && base->isClickAble()) base->setClickAble(false);
}

}  // namespace

void TipDialog::onClickClose(Node* node, VoTouchEvent*) {
  stopClicks(node);
  Common::sound.play("Common:close");
  // The callback runs before the dialog is closed, so the tip it receives is still on screen.
  if (onClose_) onClose_(this);
  closeMySelf();
}

void TipDialog::onClickOkButton(Node* node, VoTouchEvent*) {
  stopClicks(node);
  Common::sound.play("Common:button");
  if (onOk_) onOk_(this);
  closeMySelf();
}

void TipDialog::closeMySelf() {
  close(-1);
  // The banner returns only if this tip found it visible, and is not asked for again when
  // something, such as a callback, has already shown it.
  if (bannerWasVisible_ && !VoUtils::isAdsVisible()) Common::showAds();
}
