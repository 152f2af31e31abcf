/*
 * Turns button clicks and released back and menu keys into calls of the click callback, the back
 * callback or the bridge. Clicks on buttons made by addButton and a back key that finds a usable
 * back button meet in onMenuButtonClick, so both take the same path. The mute setting itself lives
 * in VoUtils; the toolbar picks its music image from it on entering and after a toggle. The key
 * times and the back switch are static, so a key accepted by one toolbar holds back the others.
 */
#include "platform/KuToolbar.h"

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/platform/Log.h"
#include "framework/VoButton.h"
#include "platform/VoUtils.h"

bool KuToolbar::s_backKeyEnabled = true;
int64_t KuToolbar::s_keyBackClickedTime = 0;
int64_t KuToolbar::s_keyMenuClickedTime = 0;

KuToolbar* KuToolbar::create(const VoTouchCallback& clickCallback) {
  auto* toolbar = new KuToolbar();
  // Until autorelease nothing else owns the new toolbar, so a failed init has to delete it here.
  if (!toolbar->init(clickCallback)) {
    delete toolbar;
    return nullptr;
  }
  toolbar->autorelease();
  return toolbar;
}

KuToolbar* KuToolbar::createBackKey(const std::function<void()>& callback) {
  KuToolbar* toolbar = create(VoTouchCallback());
  if (toolbar) toolbar->setOnBackKey(callback);
  return toolbar;
}

void KuToolbar::setBackKeyEnabled(bool enabled) { s_backKeyEnabled = enabled; }

KuToolbar::KuToolbar() = default;

KuToolbar::~KuToolbar() = default;

bool KuToolbar::init(const VoTouchCallback& clickCallback) {
  if (!VoLayer::init()) return false;
  auto* listener = engine::EventListenerKeyboard::create();
  listener->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
    onKeyReleased(code, event);
  };
  // Bound to the node: it hears keys only while the toolbar runs, frontmost first, and goes
  // with the node's cleanup.
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  clickCallback_ = clickCallback;
  return true;
}

VoButton* KuToolbar::addButton(const char* file, float x, float y, int tag, float scale,
                               const char* selectedSuffix, const char* selectedFile, int zOrder,
                               int touchPriority) {
  VoButton* button = VoButton::create(file ? file : "");
  if (!button) {
    engine::logPrint(engine::LogPriority::WARN, "VoUtils", "%s: %s", "KuToolbar::addButton",
                     (std::string("no button from ") + (file ? file : "(null)")).c_str());
    return nullptr;
  }
  button->setPosition(engine::Vec2(x, y));
  button->setScale(scale);
  button->setTag(tag);
  button->setSelectedSpriteSuffix(selectedSuffix, selectedFile, false);
  button->setTouchSwallowsTouches(true);
  button->setTouchPriority(touchPriority);
  // The button is this toolbar's child, so the toolbar outlives every click it raises.
  button->setOnClick([this](engine::Node* node, VoTouchEvent* event) { onMenuButtonClick(node, event); });
  addChild(button, zOrder);
  return button;
}

VoButton* KuToolbar::getButtonByTag(int tag) {
  return dynamic_cast<VoButton*>(getChildByTag(tag));
}

void KuToolbar::setMusicButtonFile(const char* onFile, const char* offFile) {
  musicOnFile_ = onFile ? onFile : "";
  musicOffFile_ = offFile ? offFile : "";
}

void KuToolbar::musicButtonStatus() {
  VoButton* button = getButtonByTag(kMusicButtonTag);
  if (!button) return;
  std::string file;
  if (VoUtils::getIsBGMusicMute()) {
    file = musicOffFile_.empty() ? kDefaultMusicOffFile : musicOffFile_;
  } else {
    file = musicOnFile_.empty() ? kDefaultMusicOnFile : musicOnFile_;
  }
  button->loadSpriteTexture(file, false, true);
}

void KuToolbar::onMenuButtonClick(engine::Node* node, VoTouchEvent* event) {
  if (node && node->getTag() == kMusicButtonTag) {
    const bool mute = !VoUtils::getIsBGMusicMute();
    VoUtils::setIsBGMusicMute(mute);
    // Effects follow the music.
    VoUtils::setIsEffectMute(mute);
    // The image is refreshed before the click callback runs, so the callback finds setting and
    // picture already in step.
    musicButtonStatus();
  }
  if (clickCallback_) clickCallback_(node, event);
}

void KuToolbar::onEnter() {
  VoLayer::onEnter();
  // The mute setting may have changed while the toolbar was off screen.
  musicButtonStatus();
}

void KuToolbar::onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event*) {
  // A hidden toolbar leaves before any key time is written, so the key stays free for a visible
  // one.
  if (!VoUtils::isVisibleInParent(this)) return;
  if (keyCode == engine::EventKeyboard::KeyCode::KEY_BACK) {
    onBackKey();
  } else if (keyCode == engine::EventKeyboard::KeyCode::KEY_MENU) {
    const int64_t now = VoUtils::millisecond();
    // After a key accepted at 1000, one at 1800 is refused and one at 1801 passes. A refused key
    // leaves the time alone, so repeated presses do not extend the wait.
    if (now - s_keyMenuClickedTime > kKeyGuardMilliseconds) {
      s_keyMenuClickedTime = now;
      VoUtils::callaction_void(kMenuKeyAction, "");
    }
  }
}

void KuToolbar::onBackKey() {
  VoButton* button = getButtonByTag(kBackButtonTag);
  if (!button) button = getButtonByTag(kBackButtonTag2);
  if (!button) button = getButtonByTag(kBackButtonTag3);
  if (!s_backKeyEnabled) return;

  const int64_t now = VoUtils::millisecond();
  if (!button) {
    // Without a button or a callback the key is left to the other toolbars.
    if (!onBackKey_) return;
    if (now - s_keyBackClickedTime > kKeyGuardMilliseconds) {
      s_keyBackClickedTime = now;
      // The callback may replace onBackKey_ or remove the toolbar, so a local copy is run and no
      // member is touched afterwards.
      const std::function<void()> callback = onBackKey_;
      callback();
    }
    return;
  }
  if (now - s_keyBackClickedTime <= kKeyGuardMilliseconds) return;
  // The time is taken before the button is examined: a disabled or hidden back button still uses
  // up the key for the other toolbars.
  s_keyBackClickedTime = now;
  // The callbacks may remove this toolbar; it stays alive until they return.
  retain();
  if (button->isEnabled() && (invisibleBackKey_ || VoUtils::isVisibleInParent(button))) {
    // There is no touch behind a key, so the click callback must cope with a null event.
    onMenuButtonClick(button, nullptr);
  }
  // Runs after the click, and also when the click was skipped. The member is read only now, so a
  // callback set during the click is the one called.
  if (onBackKey_) {
    const std::function<void()> callback = onBackKey_;
    callback();
  }
  // This may destroy the toolbar, so it must stay the last statement, and no return may slip in
  // between it and retain.
  release();
}
