/*
 * Plays a numbered motion on a dialog's content when it shows or closes. Both directions first
 * stop the content's running actions and measure it, then set a start pose, collect a list of
 * steps and run that list as one sequence whose last step reports the end. Opacity fades run
 * beside the sequence on the content itself, so their times are chosen to fit the steps. The show
 * motions also write the mask's delay, which is why the mask is faded only after the base's show
 * has returned.
 */
#include "shell/KuModalDialogEx.h"

#include "document/VoLayerJson.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/nodes/LayerColor.h"
#include "engine/platform/Log.h"
#include "framework/VoSprite.h"
#include "platform/VoUtils.h"
#include "shell/Common.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::EaseIn;
using engine::EaseOut;
using engine::EaseSineIn;
using engine::EaseSineOut;
using engine::FiniteTimeAction;
using engine::MoveBy;
using engine::MoveTo;
using engine::ScaleTo;
using engine::Sequence;
using engine::Vec2;

namespace {

// The rate easings at rate 1 time linearly; the table of animations names them so.
FiniteTimeAction* easeOut(engine::ActionInterval* action) { return EaseOut::create(action, 1.f); }
FiniteTimeAction* easeIn(engine::ActionInterval* action) { return EaseIn::create(action, 1.f); }

float windowHeight() { return engine::Director::getInstance()->getWinSize().height; }

}  // namespace

// A dialog whose init fails is deleted directly, as it has not yet been given to the autorelease
// pool. The button interval is set here and not in init, so a dialog made by other means keeps 0
// and its buttons pop in together.
KuModalDialogEx* KuModalDialogEx::create(VoBase* content, bool removeOnClose) {
  auto* dialog = new KuModalDialogEx();
  if (!dialog->init(content, removeOnClose)) {
    delete dialog;
    return nullptr;
  }
  dialog->addButtonInterval_ = 0.2f;
  dialog->autorelease();
  return dialog;
}

KuModalDialogEx::KuModalDialogEx() = default;

KuModalDialogEx::~KuModalDialogEx() = default;

// Set the close-done callback after this call, since a successful init drops it.
bool KuModalDialogEx::init(VoBase* content, bool removeOnClose) {
  if (!KuModalDialog::init(content, removeOnClose)) return false;
  onCloseDone_ = nullptr;
  soundEnabled = true;
  return true;
}

void KuModalDialogEx::show(int type) {
  KuModalDialog::show(type);
  // Stops what still runs on the mask, so that two fades do not pull its opacity in different
  // directions.
  mask_->stopAllActions();
  // The delay is read after the base's show: type 8 sets 0.4 s, so the mask reaches its opacity
  // 1.4 s after the show. A type that sets no delay uses the one left from before.
  mask_->runAction(Sequence::create(DelayTime::create(maskDuration_), engine::FadeTo::create(1.f, maskOpacity_)));
}

void KuModalDialogEx::close(int type) { KuModalDialog::close(type); }

void KuModalDialogEx::onDialogShown() { KuModalDialog::onDialogShown(); }

void KuModalDialogEx::onDialogClosedDone() {
  if (onCloseDone_) onCloseDone_(this);
}

void KuModalDialogEx::restoreContentOpacity() {
  // A zero-length fade to the saved opacity walks the content as the close's fade-out did, so
  // each child gets back its own saved opacity; it ends before the next frame is drawn.
  content_->runActionFadeInSavedOpacity(0.f, 0.f, false, 0, false);
}

// The sound plays before the content is looked up, so it is heard even when there is none.
// Stopping the node's actions also drops the end callback of a sequence cut off half way.
KuModalDialogEx::AnimationStart KuModalDialogEx::startContentAnimation(const char* sound) {
  if (soundEnabled) Common::sound.play(sound);
  AnimationStart start;
  start.node = getContentNode();
  if (!start.node) return start;
  // The saved scale is used because the current one may be anything: a close of type 4 leaves it
  // at 0.
  start.s = content_->getSavedScaleX();
  start.node->stopAllActions();
  start.at = start.node->getPosition();
  start.h = start.node->getContentSize().height;
  return start;
}

void KuModalDialogEx::doShowAnimation(int type) {
  const AnimationStart start = startContentAnimation(kPopupSound);
  if (!start.node) return;
  if (type == 1 || type == 2) {
    KuModalDialog::doShowAnimation(type);
  } else {
    // Show comes first because most closes end with Hide. The list is therefore never empty, and
    // the end is reported even for types that add no motion.
    std::vector<FiniteTimeAction*> steps{engine::Show::create()};
    addShowMotion(type, start, steps);
    steps.push_back(CallFunc::create([this] { onDialogShown(); }));
    start.node->runAction(Sequence::create(steps));
  }
  playButtonShowAni();
}

void KuModalDialogEx::addShowMotion(int type, const AnimationStart& start, std::vector<FiniteTimeAction*>& steps) {
  // The names bind by position, so they must follow the field order of AnimationStart.
  const auto [node, s, at, h] = start;
  auto fadeIn = [this](float duration) { content_->runActionFadeInSavedOpacity(duration, 0.f, true, 0, false); };
  switch (type) {
    case 3:
    case 4: {
      // Two legs of equal length: with s = 0.8 the content grows to 0.88 and settles at 0.8. For
      // type 3 they last 0.3 s together, as long as its fade; type 4 takes 0.5 s from scale 0.
      const float half = type == 3 ? 0.15f : 0.25f;
      if (type == 3) {
        maskDuration_ = 0.3f;
        fadeIn(0.3f);
      } else {
        restoreContentOpacity();
        node->setScale(0.f);
      }
      steps.insert(steps.end(), {easeOut(ScaleTo::create(half, 1.1f * s)), easeOut(ScaleTo::create(half, s))});
      break;
    }
    case 5:
      maskDuration_ = 0.2f;
      node->setScale(1.5f * s);
      fadeIn(0.2f);
      steps.push_back(easeOut(ScaleTo::create(0.2f, s)));
      break;
    case 6:
    case 7: {
      // From above the window for 6, from below it for 7, past the place and back.
      const float overshoot = type == 6 ? -50.f : 50.f;
      restoreContentOpacity();
      // The 10 units beyond half the height keep content anchored at its middle wholly outside. In
      // a window 640 high, content 400 high that belongs at y 320 starts at 850 for type 6, slides
      // to 270 and comes back up to 320.
      node->setPosition(at.x, type == 6 ? windowHeight() + h / 2.f + 10.f : -h / 2.f - 10.f);
      node->setScale(s);
      steps.insert(steps.end(), {EaseSineOut::create(MoveTo::create(0.3f, Vec2(at.x, at.y + overshoot))),
                                 EaseSineOut::create(MoveBy::create(0.2f, Vec2(0.f, -overshoot)))});
      break;
    }
    case 8:
      maskDuration_ = 0.4f;
      // Starts as a flat strip, widens first and gains most of its height in the second leg; 0.23
      // s and 0.17 s add up to the 0.4 s fade.
      node->setScale(0.3f * s, 0.05f * s);
      fadeIn(0.4f);
      steps.insert(steps.end(), {EaseSineIn::create(ScaleTo::create(0.23f, 0.9f * s, 0.2f * s)),
                                 EaseSineOut::create(ScaleTo::create(0.17f, s, s))});
      break;
    case 9:
      maskDuration_ = 0.5f;
      fadeIn(0.5f);
      // The fade is not part of the sequence, so this wait keeps onDialogShown from running before
      // it is over.
      steps.push_back(DelayTime::create(0.5f));
      break;
    case 10:
      // Cuts off the sound that startContentAnimation has just begun.
      Common::sound.stop(kPopupSound);
      restoreContentOpacity();
      break;
    default:
      // Left hidden, the content could never be tapped or closed, while the visible dialog
      // took every touch of the window: it is shown at once instead.
      engine::logPrint(engine::LogPriority::WARN, "KuModalDialogEx", "unknown show type %d: shown at once", type);
      restoreContentOpacity();
      break;
  }
}

void KuModalDialogEx::doCloseAnimation(int type) {
  const AnimationStart start = startContentAnimation(kCloseSound);
  if (!start.node) return;
  std::vector<FiniteTimeAction*> steps = closeMotion(type, start);
  // An unknown close type leaves the content as it stands.
  if (steps.empty()) return;
  // Added last, so the callback runs after the whole motion, including any Hide.
  steps.push_back(CallFunc::create([this] { onDialogClosedDone(); }));
  start.node->runAction(Sequence::create(steps));
}

std::vector<FiniteTimeAction*> KuModalDialogEx::closeMotion(int type, const AnimationStart& start) {
  const auto [node, s, at, h] = start;
  auto fadeOut = [this](float duration, float delay) { content_->runActionFadeOut(duration, delay, false, 0, false); };
  switch (type) {
    case 1:
      // The fade waits out the growing leg and runs during the shrinking one.
      fadeOut(0.2f, 0.2f);
      return {ScaleTo::create(0.2f, 1.3f * s), ScaleTo::create(0.2f, 0.1f * s), engine::Hide::create()};
    case 2:
      fadeOut(0.2f, 0.3f);
      return {engine::Spawn::create(engine::FadeOut::create(0.5f), engine::EaseBackIn::create(ScaleTo::create(0.5f, 0.5f))),
              engine::Hide::create()};
    case 3:
    case 4:
      fadeOut(type == 3 ? 0.3f : 0.5f, 0.f);
      node->setScale(s);
      return {easeIn(ScaleTo::create(0.15f, 1.1f * s)), easeIn(ScaleTo::create(0.15f, type == 3 ? s : 0.f)),
              engine::Hide::create()};
    case 5:
      fadeOut(0.2f, 0.f);
      node->setScale(s);
      return {easeIn(ScaleTo::create(0.2f, 1.5f * s)), engine::Hide::create()};
    case 6:
    case 7: {
      // Up and out of the top of the window for 6, down and out of its bottom for 7.
      const float lift = type == 6 ? -50.f : 50.f;
      // With the numbers of the show, type 6 dips from 320 to 270 and then leaves to 850. There is
      // no fade or Hide here, as the content ends outside the window.
      node->setScale(s);
      return {engine::Show::create(), EaseSineOut::create(MoveBy::create(0.2f, Vec2(0.f, lift))),
              EaseSineOut::create(MoveTo::create(0.3f, Vec2(at.x, type == 6 ? windowHeight() + h / 2.f + 10.f : -h / 2.f - 10.f)))};
    }
    case 8:
      fadeOut(0.4f, 0.f);
      node->setScale(s);
      // The show's two legs in reverse order, 0.17 s and then 0.23 s, ending together with the
      // fade.
      return {engine::Show::create(), EaseSineIn::create(ScaleTo::create(0.17f, 0.9f * s, 0.2f * s)),
              EaseSineOut::create(ScaleTo::create(0.23f, 0.3f * s, 0.05f * s))};
    case 9:
      node->setScale(s);
      fadeOut(0.5f, 0.f);
      return {DelayTime::create(0.5f), engine::Hide::create()};
    case 10:
      Common::sound.stop(kCloseSound);
      return {engine::Hide::create()};
    default:
      // The empty list makes doCloseAnimation return early, so the close-done callback does not
      // run.
      return {};
  }
}

void KuModalDialogEx::playButtonShowAni() {
  if (buttonNames_.empty()) return;
  auto* document = dynamic_cast<VoLayerJson*>(getContentNode());
  if (!document) return;
  // The delay goes by the index, so a name without a sprite leaves a gap in the rhythm. At an
  // interval of 0.2 s the third button starts after 0.6 s and is done after 0.9 s.
  for (size_t i = 0; i < buttonNames_.size(); ++i) {
    VoSprite* sprite = document->getSubSprite(buttonNames_[i].c_str());
    if (!sprite) continue;
    // Read from the saved scale, since an earlier pop-in may have left the current one at 0 or
    // half way.
    const float sx = sprite->getSavedScaleX();
    const float sy = sprite->getSavedScaleY();
    sprite->setScale(0.f);
    sprite->runAction(Sequence::create(DelayTime::create(0.2f + addButtonInterval_ * static_cast<float>(i)),
                                       easeOut(ScaleTo::create(0.15f, 1.1f * sx, 1.1f * sy)),
                                       easeOut(ScaleTo::create(0.15f, sx, sy))));
  }
}
