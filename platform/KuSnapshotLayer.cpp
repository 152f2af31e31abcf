/*
 * Shows a captured or loaded picture as a framed photo with buttons, hidden until show() gets a
 * usable texture. The layout in show() runs in a fixed order, because each step measures the one
 * before: the frame is fitted to the picture, the photo is placed in the frame, and the buttons go
 * between the photo's bottom and the frame's. Frame, photo and buttons are then switched on
 * together by setControlVisibleEnabled, either at once or when the flash has ended. Clicks pass
 * through this layer first, so the close button hides the preview before the callback hears of it.
 */
#include "platform/KuSnapshotLayer.h"

#include <string>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Log.h"
#include "engine/renderer/Texture2D.h"
#include "framework/VoButton.h"
#include "platform/KuToolbar.h"
#include "platform/VoUtils.h"

namespace {

using engine::Rect;
using engine::Size;
using engine::Vec2;

constexpr const char* kFrameFile = "snapshotBg.png";
constexpr const char* kFlashFile = "snapshotEffect.png";
// The frame is added at order 0, so the photo lies on it, the buttons on the photo and the flash
// over them all.
constexpr int kPhotoZOrder = 1;
constexpr int kButtonZOrder = 2;
constexpr int kFlashZOrder = 10010;

}  // namespace

KuSnapshotLayer* KuSnapshotLayer::create(const VoTouchCallback& onButtonClick) {
  auto* layer = new KuSnapshotLayer();
  if (!layer->init(onButtonClick)) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

KuSnapshotLayer::KuSnapshotLayer() = default;
KuSnapshotLayer::~KuSnapshotLayer() = default;

bool KuSnapshotLayer::init(const VoTouchCallback& onButtonClick) {
  if (!VoLayer::init()) return false;
  onButtonClick_ = onButtonClick;
  const Size win = engine::Director::getInstance()->getWinSize();
  setClickAble(true);
  noClickMoveEffect();
  setTouchSwallowsTouches(true);
  setCustomizeTouchRect(Rect(0, 0, win.width, win.height), false);
  setVisible(false);
  // The layer swallows touches over the whole window, so it is disabled while hidden to let them
  // through.
  setEnabled(false, true);

  frame_ = engine::Sprite::create(kFrameFile);
  if (!frame_) {
    engine::logPrint(engine::LogPriority::WARN, "VoUtils", "%s: %s", "KuSnapshotLayer",
                     "no frame picture snapshotBg.png");
    // An empty sprite of window size stands in, because the layout code uses frame_ without a null
    // check.
    frame_ = engine::Sprite::create();
    frame_->setContentSize(win);
  }
  addChild(frame_, 0);
  const Size visible = engine::Director::getInstance()->getVisibleSize();
  const Size f = frame_->getContentSize();
  // A frame 640 wide in a visible width of 960 gives 1.5. A side of zero keeps the factor at 1
  // instead of dividing by it.
  if (f.width > 0.f) scaleToWidth_ = visible.width / f.width;
  if (f.height > 0.f) scaleToHeight_ = visible.height / f.height;

  // The back key node is a child, so this layer outlives every call it makes.
  if (KuToolbar* backKey = KuToolbar::createBackKey([this] { hide(true); })) addChild(backKey);
  return true;
}

VoButton* KuSnapshotLayer::addButton(const char* file, int tag, float scale, float x, float y,
                                     const char* selectedSuffix, const char* selectedFile, int touchPriority) {
  VoButton* button = VoButton::create(file ? file : "");
  if (!button) {
    engine::logPrint(engine::LogPriority::WARN, "VoUtils", "%s: %s", "KuSnapshotLayer::addButton",
                     (std::string("no button from ") + (file ? file : "(null)")).c_str());
    return nullptr;
  }
  button->setGlobalZOrder(getGlobalZOrder());
  button->setTag(tag);
  button->setScale(scale);
  button->setSelectedSpriteSuffix(selectedSuffix, selectedFile, false);
  button->setTouchPriority(touchPriority);
  button->setTouchSwallowsTouches(true);
  // Going through the member function means the callback is read at click time, so one set later
  // by setOnButtonClick also serves buttons added earlier.
  button->setOnClick([this](engine::Node* node, VoTouchEvent* event) { onButtonClick(node, event); });
  if (selectedSuffix && selectedFile) button->noClickMoveEffect();
  button->setEnabled(false, true);
  // The close button is kept out of buttons_, so it takes no place in the row and is positioned on
  // the frame instead.
  if (tag == kCloseButtonTag) {
    backButton_ = button;
  } else {
    buttons_.push_back(button);
  }
  if (x != 0.f || y != 0.f) button->setPosition(Vec2(x, y));
  addChild(button, kButtonZOrder);
  return button;
}

void KuSnapshotLayer::snapShow(engine::Node* node, const Rect& rect, bool animate, bool frameSize) {
  show(VoUtils::captureScreen(node, rect, frameSize), animate);
}

void KuSnapshotLayer::snapShow(engine::Node* node, bool animate, bool frameSize) {
  snapShow(node, Rect::ZERO, animate, frameSize);
}

void KuSnapshotLayer::snapShow(const char* file, bool animate) {
  show(VoUtils::captureScreenFromFile(file ? file : ""), animate);
}

void KuSnapshotLayer::show(engine::Texture2D* texture, bool animate) {
  if (!texture) {
    // A picture that could not be taken or read: nothing to preview.
    engine::logPrint(engine::LogPriority::DEBUG, "VoUtils", "%s: %s", "KuSnapshotLayer::show", "no picture");
    return;
  }
  const Size W = engine::Director::getInstance()->getWinSize();
  const Size V = engine::Director::getInstance()->getVisibleSize();
  const Size px = texture->getContentSizeInPixels();
  const float w = px.width;
  const float h = px.height;
  // The sizes are divisors below. Returning before the old photo is removed leaves the present
  // preview as it was.
  if (w <= 0.f || h <= 0.f) return;
  const bool portrait = W.height > W.width;

  if (photo_) photo_->removeFromParent();
  photo_ = engine::Sprite::createWithTexture(texture);
  addChild(photo_, kPhotoZOrder);

  const Vec2 frameScale = fitFrame(w, h, portrait);
  const Rect R = frame_->getBoundingBox();
  placeBackButton(R, frameScale, portrait);

  // Upright, the photo takes 80% of the visible width: 640 visible and 800 pixels wide gives 0.64,
  // so 512 on screen. Otherwise it takes 77.5% of the visible height.
  const float s = portrait ? V.width / w * 0.8f : V.height / h * 0.775f;
  photo_->setScale(s);
  // Anchored at the middle of its top edge, so photoY below is where the photo's top goes.
  photo_->setAnchorPoint(Vec2(0.5f, 1.f));
  Rect P = photo_->getBoundingBox();
  // Upright, a frame 600 wide at scale 1 and a photo 512 wide leave (600 - 16 - 512) / 2 = 36
  // above the photo. Otherwise 40% of the spare height goes above it.
  const float photoY = portrait ? R.getMaxY() - (R.size.width - 16.f * frameScale.x - P.size.width) * 0.5f
                                : R.getMaxY() - (R.size.height - P.size.height) * 0.4f;
  photo_->setPosition(Vec2(W.width / 2.f, photoY));
  // Measured again, since the first box was taken before the photo had its position and the
  // buttons need the final edges.
  P = photo_->getBoundingBox();
  placeButtons(P, R, (P.getMinY() + R.getMinY() + 34.f * frameScale.y) / 2.f);

  // Shrinks the whole layer, so photo and buttons keep their places in the frame: a frame 1200
  // wide in 960 visible gives 0.8.
  if (R.size.width > V.width) {
    setScale(V.width / R.size.width);
  } else if (R.size.height > V.height) {
    setScale(V.height / R.size.height);
  }

  setVisible(true);
  if (animate) {
    playCameraEffect();
  } else {
    setControlVisibleEnabled(true);
  }
}

Vec2 KuSnapshotLayer::fitFrame(float w, float h, bool portrait) {
  const Size W = engine::Director::getInstance()->getWinSize();
  const Size f = frame_->getContentSize();
  float frameX = scaleToWidth_;
  float frameY = scaleToHeight_;
  if (f.width > 0.f && f.height > 0.f) {
    if (portrait) {
      // The width is set by scaleToWidth_ and the height follows the picture's ratio. A frame 640
      // wide on screen and a picture of ratio h / w = 1.5 give 960 - 15 = 945, divided by the
      // frame's own height to get a scale.
      frameY = (f.width * scaleToWidth_ * h / w - 15.f) / f.height;
    } else {
      frameX = (f.height * scaleToHeight_ * w / h - 20.f) / f.width;
    }
  }
  frame_->setScaleX(frameX);
  frame_->setScaleY(frameY);
  frame_->setPosition(Vec2(W.width / 2.f, W.height / 2.f));
  return Vec2(frameX, frameY);
}

void KuSnapshotLayer::placeBackButton(const Rect& frame, const Vec2& frameScale, bool portrait) {
  if (!backButton_) return;
  if (portrait) {
    backButton_->setAnchorPoint(Vec2(1, 1));
    backButton_->setPosition(Vec2(frame.getMaxX() - 5.f, frame.getMaxY()));
  } else {
    backButton_->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The offsets grow with the frame's scale, so the button stays on the same spot of the frame
    // picture however it is stretched.
    backButton_->setPosition(Vec2(frame.getMaxX() - 66.f * frameScale.x, frame.getMaxY() - 42.f * frameScale.y));
  }
}

void KuSnapshotLayer::placeButtons(const Rect& photo, const Rect& frame, float buttonY) {
  if (buttons_.size() == 1) {
    VoButton* only = buttons_.front();
    // Leaves 20 units to the photo's right edge: with that edge at 800 and a button 100 wide, the
    // centre is at 730.
    only->setPosition(Vec2(photo.getMaxX() - only->getBoundingBox().size.width / 2.f - 20.f, buttonY));
  } else if (buttons_.size() > 1) {
    float total = 0.f;
    for (VoButton* button : buttons_) total += button->getBoundingBox().size.width;
    // One gap more than there are buttons, so both ends get one too. Three buttons of 100 under a
    // photo 600 wide get gaps of 75; with the photo's left edge at 20 the centres are 145, 320 and
    // 495.
    const float gap = (photo.size.width - total) / static_cast<float>(buttons_.size() + 1);
    float x0 = frame.getMinX() + (frame.size.width - photo.size.width) / 2.f;
    for (VoButton* button : buttons_) {
      const float half = button->getBoundingBox().size.width / 2.f;
      const float centre = x0 + gap + half;
      button->setPosition(Vec2(centre, buttonY));
      x0 = centre + half;
    }
  }
}

void KuSnapshotLayer::hide(bool notify) {
  setVisible(false);
  setControlVisibleEnabled(false);
  // Used for the back key, which has no click of its own to report. Without a close button there
  // is no node to pass, so nothing is reported.
  if (notify && backButton_ && onButtonClick_) onButtonClick_(backButton_, nullptr);
}

void KuSnapshotLayer::setControlVisibleEnabled(bool on) {
  setEnabled(on, true);
  if (backButton_) {
    backButton_->setEnabled(on, true);
    backButton_->setVisible(on);
  }
  for (VoButton* button : buttons_) {
    button->setEnabled(on, true);
    // The saved state wins over on, so a button its owner had hidden does not appear with the
    // rest.
    button->setVisible(on && button->getSavedVisible());
  }
  frame_->setVisible(on);
  if (photo_) photo_->setVisible(on);
}

void KuSnapshotLayer::playCameraEffect() {
  using namespace engine;
  if (!flash_) {
    flash_ = Sprite::create(kFlashFile);
    if (!flash_) {
      logPrint(LogPriority::WARN, "VoUtils", "%s: %s", "KuSnapshotLayer", "no flash picture snapshotEffect.png");
      // Without the flash no later call would reveal the controls, so they are shown right away.
      setControlVisibleEnabled(true);
      return;
    }
    flash_->setScale(1000.f);
    addChild(flash_, kFlashZOrder);
  }
  const Size win = Director::getInstance()->getWinSize();
  // The layer may be scaled by show(), so the window's centre is converted into its own
  // coordinates.
  flash_->setPosition(convertToNodeSpace(Vec2(win.width / 2.f, win.height / 2.f)));
  setControlVisibleEnabled(false);
  // A flash still running is dropped with its pending end call, and opacity and visibility are
  // reset because the last run left them at zero and hidden.
  flash_->stopAllActions();
  flash_->setVisible(true);
  flash_->setOpacity(255);
  // The controls come back after 0.25 + 0.3 = 0.55 seconds.
  flash_->runAction(Sequence::create(FadeOut::create(0.25f), Hide::create(), DelayTime::create(0.3f),
                                     CallFunc::create([this] { onCameraEffectEnded(); })));
}

void KuSnapshotLayer::onCameraEffectEnded() { setControlVisibleEnabled(true); }

void KuSnapshotLayer::onButtonClick(engine::Node* node, VoTouchEvent* event) {
  // hide(false), because the next line already reports this click.
  if (node && node->getTag() == kCloseButtonTag) hide(false);
  if (onButtonClick_) onButtonClick_(node, event);
}

void KuSnapshotLayer::onEnter() {
  VoLayer::onEnter();
  // Visibility is saved on the first entry only. Later the buttons may be hidden by
  // setControlVisibleEnabled, and saving that would keep them hidden for good.
  if (!buttonsVisibilityUnsaved_) return;
  buttonsVisibilityUnsaved_ = false;
  for (VoButton* button : buttons_) button->saveCurrentVisible();
}
