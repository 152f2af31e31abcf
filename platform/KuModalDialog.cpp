/*
 * Runs a dialog through its cycle of hidden, shown and closed. init hosts the content disabled,
 * show enables it and starts the mask fade and the content animation, and close disables it again
 * and starts the reverse. The content's enabled state is thus the guard that lets one close
 * through per show. Closing is driven by timed actions on the dialog itself, separate from those
 * on the content and the mask. Back key and outside clicks share one path, invokeOrClose, which
 * prefers the content's back button.
 */
#include "platform/KuModalDialog.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/nodes/LayerColor.h"
#include "engine/platform/Log.h"
#include "platform/KuToolbar.h"
#include "platform/VoUtils.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::ScaleTo;
using engine::Sequence;

namespace {

engine::Rect windowRect() {
  const engine::Size size = engine::Director::getInstance()->getWinSize();
  return engine::Rect(0, 0, size.width, size.height);
}

}  // namespace

KuModalDialog* KuModalDialog::create(VoBase* content, bool removeOnClose) {
  auto* dialog = new KuModalDialog();
  if (!dialog->init(content, removeOnClose)) {
    delete dialog;
    return nullptr;
  }
  dialog->autorelease();
  return dialog;
}

KuModalDialog::KuModalDialog() = default;

KuModalDialog::~KuModalDialog() = default;

bool KuModalDialog::init(VoBase* content, bool removeOnClose) {
  if (!VoLayer::init()) return false;
  engine::Node* contentNode = content ? content->nodeInstance() : nullptr;
  if (!contentNode) {
    engine::logPrint(engine::LogPriority::WARN, "VoUtils", "%s: %s", "KuModalDialog::init",
                     "no content node");
    return false;
  }
  maskOpacity_ = 150;
  maskDuration_ = 0.5f;
  removeOnClose_ = removeOnClose;
  toolbar_ = nullptr;
  onDialogClose_ = nullptr;
  onDialogShownCallback_ = nullptr;
  shown_ = false;
  setVisible(false);

  // The dialog takes every touch over the window that its content does not.
  setClickAble(true);
  noClickMoveEffect();
  setTouchSwallowsTouches(true);
  // The dialog's touch area is the whole window; touchBegan then leaves out the part the content
  // covers.
  setCustomizeTouchRect(windowRect(), false);

  mask_ = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
  mask_->setOpacity(0);
  addChild(mask_, kMaskZOrder);

  content_ = content;
  // The saved scale is the base that the show animations return to. With a saved scale of 0.8, the
  // springy show starts at 0.4, goes to 0.96 and 0.64 and ends at 0.8.
  content->saveCurrentScale();
  content->saveCurrentPosition();
  content->saveCurrentRotation();
  content->setClickAble(true);
  content->noClickMoveEffect();
  content->setTouchSwallowsTouches(true);
  // Disabled until shown; show gives back the state it had.
  content->saveCurrentEnabled(true);
  content->setEnabled(false, true);
  addChild(contentNode, kContentZOrder);

  setKeyEscapeClose(true);
  return true;
}

engine::Node* KuModalDialog::getContentNode() const {
  return content_ ? content_->nodeInstance() : nullptr;
}

void KuModalDialog::onEnterTransitionDidFinish() { VoLayer::onEnterTransitionDidFinish(); }

// ----- callbacks and switches -----

// Setting or clearing a click callback switches a node's click-ability with it; the dialog
// stays click-able whatever its callback, or touches outside the content would reach the nodes
// below it.
void KuModalDialog::setOnClickOutside(const VoTouchCallback& callback) {
  setOnClick(callback);
  setClickAble(true);
}

void KuModalDialog::setClickOutsideClose(bool close) {
  if (close) {
    setOnClickOutside([this](engine::Node*, VoTouchEvent*) { invokeOrClose(); });
  } else {
    setOnClickOutside(VoTouchCallback());
  }
}

// The toolbar pointer doubles as the switch's state, so switching on twice keeps one toolbar. It
// must be cleared on removal, or switching on again would find it set and add nothing.
void KuModalDialog::setKeyEscapeClose(bool close) {
  if (close) {
    if (toolbar_) return;
    toolbar_ = KuToolbar::createBackKey([this]() { invokeOrClose(); });
    if (toolbar_) addChild(toolbar_, kBackKeyZOrder);
  } else if (toolbar_) {
    toolbar_->removeFromParent();
    toolbar_ = nullptr;
  }
}

void KuModalDialog::doEventClosed() {
  if (onDialogClose_) onDialogClose_(this);
}

void KuModalDialog::onDialogShown() {
  shown_ = true;
  if (onDialogShownCallback_) onDialogShownCallback_(this);
}

void KuModalDialog::invokeOrClose() {
  engine::Node* contentNode = getContentNode();
  VoBase* button = nullptr;
  if (contentNode) {
    button = VoBase::convertToVoBase(VoUtils::findChildByTag(contentNode, kBackButtonTag));
    if (!button) button = VoBase::convertToVoBase(VoUtils::findChildByTag(contentNode, kBackButtonTag2));
  }
  // Without a button, or with one that has no click callback, the dialog closes with its show
  // type. A button that has a callback but is disabled or hidden blocks the request instead:
  // nothing is clicked and the dialog stays open.
  if (!button || !button->getOnClick()) {
    close(-1);
    return;
  }
  engine::Node* node = button->nodeInstance();
  if (!button->isEnabled() || !VoUtils::isVisibleInParent(node)) return;
  // A copy: the click may replace the button's callbacks or remove the dialog.
  const VoTouchCallback click = button->getOnClick();
  // The reference held here keeps the dialog alive until the click returns. The callback gets a
  // null touch event, as no touch caused it.
  retain();
  click(node, nullptr);
  release();
}

// ----- touches -----

bool KuModalDialog::touchBegan(engine::Touch* touch, engine::Event* event) {
  // A touch on the content is refused here so that the content can take it itself. A hidden or
  // disabled dialog takes none.
  if (isVisible() && isEnabled() && !(content_ && content_->containsTouchLocation(touch))) {
    return VoLayer::touchBegan(touch, event);
  }
  return false;
}

// ----- showing -----

void KuModalDialog::show(KuModalDialogAnimationType type) { show(static_cast<int>(type)); }

void KuModalDialog::show(int type) {
  // A closing dialog stays visible until its delayed hide has run, so a show during that time is
  // ignored too.
  if (isVisible()) return;
  showType_ = type;
  shown_ = false;
  // The content is hidden until its animation begins with Show. A subclass with a type of its own
  // must therefore make the node visible in doShowAnimation, and call onDialogShown at the end if
  // isShown() is to become true.
  if (engine::Node* contentNode = getContentNode()) contentNode->setVisible(false);
  // From here on close can take effect, as it does nothing while the content is disabled.
  if (content_) content_->restoreSavedEnabled(true);
  setVisible(true);

  // The mask's parent space, not its own: its own moves with the position set here, so a
  // second show would put it back at the first one's offset.
  const engine::Rect area = getNodeToWorldAffineTransform().invert().applyRect(windowRect());
  mask_->setPosition(area.origin);
  mask_->setContentSize(area.size);

  doShowMaskLayer();
  doShowAnimation(type);
}

void KuModalDialog::doShowMaskLayer() {
  mask_->stopAllActions();
  mask_->runAction(engine::FadeTo::create(maskDuration_, maskOpacity_));
}

void KuModalDialog::doHideMaskLayer() {
  mask_->stopAllActions();
  mask_->runAction(engine::FadeTo::create(maskDuration_, 0));
}

void KuModalDialog::doShowAnimation(int type) {
  engine::Node* node = getContentNode();
  if (!node) return;
  const float sx = content_->getSavedScaleX();
  const float sy = content_->getSavedScaleY();
  node->stopAllActions();
  node->setScale(0.5f * sx, 0.5f * sy);
  auto shown = CallFunc::create([this]() { onDialogShown(); });
  if (type == KuModalDialogAnimationTypeSpring) {
    content_->runActionFadeInSavedOpacity(0.3f, 0.f, true, 0, false);
    // The steps add up to 0.4 s, after which onDialogShown runs; the zoom below takes 0.5 s.
    node->runAction(Sequence::create(engine::Show::create(), ScaleTo::create(0.2f, 1.2f * sx, 1.2f * sy),
                                     ScaleTo::create(0.1f, 0.8f * sx, 0.8f * sy),
                                     ScaleTo::create(0.1f, sx, sy), shown));
  } else if (type == KuModalDialogAnimationTypeZoom) {
    content_->runActionFadeInSavedOpacity(0.3f, 0.f, true, 0, false);
    node->runAction(Sequence::create(engine::Show::create(),
                                     engine::EaseBackOut::create(ScaleTo::create(0.5f, sx, sy)), shown));
  }
}

// ----- closing -----

void KuModalDialog::close(int type) {
  if (!content_ || !content_->isEnabled()) return;
  content_->setEnabled(false, true);
  // Must come before doCloseHide, whose delayed hide and removal run on this same node and would
  // be cancelled by it.
  stopAllActions();
  doHideMaskLayer();
  // The on-close callback runs before the close animation starts, while the dialog is still
  // visible.
  doEventClosed();
  doCloseHide();
  doCloseAnimation(type == -1 ? showType_ : type);
}

void KuModalDialog::doCloseHide() {
  // 0.6 s outlasts both close animations, 0.4 s for the spring and 0.5 s for the zoom, and the
  // default mask fade of 0.5 s. A longer close animation or mask duration would be cut off here.
  // Removal follows 0.1 s after hiding.
  runAction(Sequence::create(DelayTime::create(0.6f), engine::Hide::create()));
  if (removeOnClose_) {
    runAction(Sequence::create(DelayTime::create(0.7f), engine::RemoveSelf::create(true)));
  }
}

void KuModalDialog::doCloseAnimation(int type) {
  engine::Node* node = getContentNode();
  if (!node) return;
  const float sx = content_->getSavedScaleX();
  const float sy = content_->getSavedScaleY();
  // Ends a show animation still in progress, so that the two do not both change the scale; its
  // onDialogShown call is then dropped.
  node->stopAllActions();
  if (type == KuModalDialogAnimationTypeSpring) {
    content_->runActionFadeOut(0.2f, 0.2f, false);
    node->runAction(Sequence::create(ScaleTo::create(0.2f, 1.3f * sx, 1.3f * sy),
                                     ScaleTo::create(0.2f, 0.1f * sx, 0.1f * sy), engine::Hide::create()));
  } else if (type == KuModalDialogAnimationTypeZoom) {
    content_->runActionFadeOut(0.2f, 0.3f, false);
    node->runAction(Sequence::create(
        engine::Spawn::create(engine::FadeOut::create(0.5f),
                              engine::EaseBackIn::create(ScaleTo::create(0.5f, 0.5f))),
        engine::Hide::create()));
  }
}
