/*
 * Builds a bubble from a skeleton and a picture, and turns a finger on it into at most one report
 * to its owner. showBubble plays the appearing animation, and its completion opens the bubble for
 * taps. A touch takes the restaurant lock and enlarges the skeleton; drifting away cancels it,
 * while a release on the skeleton plays the tap feedback and calls the owner. After a reported tap
 * the lock is held a little longer and given back by a delayed step, or by cleanup if the bubble
 * goes first.
 */
#include "scenes/restaurant/ThinkBubble.h"

#include <string>

#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "framework/TouchBinder.h"
#include "framework/VoSprite.h"
#include "gameplay/Interaction.h"
#include "platform/VoUtils.h"
#include "shell/Common.h"
#include "scenes/restaurant/RestaurantTouchLock.h"
#include "tables/SoundTemplate.h"

namespace {

constexpr const char* kSkeleton = "game/skeleton/UI/hint_wants/hint_wants";
constexpr const char* kGeneralSkeleton = "game/skeleton/general/hint_wants";
constexpr const char* kGeneralNoPictureSkeleton = "game/skeleton/general/hint_dialog";
constexpr const char* kBone = "guadian";
constexpr const char* kTapSound = "Common:000";
constexpr int kAppearTrack = 1;
constexpr float kPressedScale = 1.05f;
constexpr float kPressTime = 0.2f;
constexpr float kDishPictureScale = 0.7f;

void logBubble(const char* format, const std::string& what) {
  engine::logPrint(engine::LogPriority::WARN, "ThinkBubble", format, what.c_str());
}

}  // namespace

// The bubble is handed out autoreleased, so a caller that wants to keep it must add it to a parent
// or retain it. A failed setup deletes it at once.
ThinkBubble* ThinkBubble::create(int kind, float direction) {
  auto* bubble = new ThinkBubble();
  if (!bubble->initWithKind(kind, direction)) {
    delete bubble;
    return nullptr;
  }
  bubble->autorelease();
  return bubble;
}

bool ThinkBubble::initWithKind(int kind, float direction) {
  if (!VoLayer::init()) return false;
  // A layer covers the window and turns about its middle; the bubble is only its skeleton, so
  // it has no size of its own and a mirrored bubble turns about its own place, over its owner.
  setContentSize(engine::Size::ZERO);
  kind_ = kind;
  skeleton_ = VoSkeletonAnimation::createWithFile(kSkeleton, 1.f);
  if (!skeleton_) {
    logBubble("the bubble skeleton %s cannot be built", kSkeleton);
    return false;
  }
  skeleton_->setTag(kind);
  addChild(skeleton_.get());

  // Faces and the seat have fixed pictures, and dishes are numbered from 1 in their files, so kind
  // 0 asks for picture 1 and kind 9 for picture 10. kNoPicture matches no branch and leaves
  // picture_ null.
  if (kind == kSeat) {
    addPicture("game/common/think/seat.png", 1.f);
  } else if (kind == kHappyFace || kind == kChefFace) {
    addPicture("game/common/think/face.png", 1.f);
  } else if (kind >= 0) {
    addPicture(VoUtils::createFileName("game/p051_scene/food/p", kind + 1, 3, ".png").c_str(), kDishPictureScale);
  }

  setVisible(false);
  setTouchSwallowsTouches(false);
  TouchBinder::bind(this, this, &ThinkBubble::onThinkBubbleBegin, &ThinkBubble::onThinkBubbleMove,
                    &ThinkBubble::onThinkBubbleEnd);

  showBubble();

  // Mirroring the layer would also mirror the picture, so the picture is flipped a second time.
  // With direction -1, a dish picture scaled 0.7 becomes -0.7 inside a layer scaled -1, and the
  // two signs cancel.
  setScaleX(getScaleX() * direction);
  if (picture_) picture_->setScaleX(picture_->getScaleX() * direction);
  return true;
}

VoSprite* ThinkBubble::addPicture(const char* file, float scale) {
  VoSprite* picture = VoSprite::create(file, true);
  if (!picture) {
    logBubble("the bubble picture %s is missing; the bubble shows none", file);
    return nullptr;
  }
  picture->setScale(scale);
  picture->setTag(kind_);
  skeleton_->addChild(picture);
  // Posed once first, so the bone has its place before the picture is put on it.
  skeleton_->update(0.f);
  skeleton_->bindNodeToBone(picture, kBone, engine::Vec2::ZERO, false, 0.f, false, 1.f);
  picture_ = picture;
  return picture;
}

// Also undoes what a tap left behind: the hidden layer, the disabled touch and the hidden picture.
void ThinkBubble::showBubble() {
  setVisible(true);
  setEnabled(true, true);
  setOpacity(255);
  if (skeleton_) {
    skeleton_->playAnimation("aniApp", false, kAppearTrack);
    skeleton_->setCompleteListener([this](int track, int) {
      // Idle and tap animations run on track 0, and their completions must not open the bubble for
      // taps. Only the end of "aniApp" on track 1 does.
      if (track != kAppearTrack) return;
      skeleton_->playAnimation("aniIdle", true, 0);
      // The tap feedback disables the skeleton, so it has to be enabled again for the next round.
      skeleton_->setEnabled(true);
      clickable_ = true;
      canBubbleCall_ = true;
    });
  }
  if (picture_) picture_->setVisible(true);
}

void ThinkBubble::hideBubble() {
  setEnabled(false, true);
  Interaction::hide(this, 1, 0.f, 1.f, engine::Vec2(-9999.f, -9999.f), false, nullptr, nullptr);
}

// Leaves the interlock and the callback alone, so it can be played without a touch. The picture
// stays hidden until showBubble brings it back.
void ThinkBubble::doThinkBubbleClickAction() {
  if (!skeleton_) return;
  skeleton_->setEnabled(false, true);
  if (hasSoundKey(kTapSound)) Common::sound.play(kTapSound);
  if (picture_) picture_->setVisible(false);
  scaleSkeletonTo(1.f);
  skeleton_->playAnimation("aniTap", false, 0);
}

bool ThinkBubble::getCanBubbleCall() { return canBubbleCall_; }

void ThinkBubble::setCanBubbleCall(bool canCall) { canBubbleCall_ = canCall; }

// The same kind is a no-op, which keeps the running animation. Otherwise the new skeleton gets no
// animation and no completion listener here; showBubble supplies both.
void ThinkBubble::changeBubble(int kind) {
  if (kind == kind_) return;
  kind_ = kind;
  if (skeleton_) {
    // The picture is unbound from the bone while its skeleton still exists, before the references
    // to both are replaced.
    if (picture_) skeleton_->removeBindNode(picture_.get());
    skeleton_->removeFromParentAndCleanup(true);
  }
  picture_ = nullptr;
  const char* name = kind == kNoPicture ? kGeneralNoPictureSkeleton : kGeneralSkeleton;
  skeleton_ = VoSkeletonAnimation::createWithFile(name, 1.f);
  if (!skeleton_) {
    logBubble("the bubble skeleton %s cannot be built; the bubble is empty", name);
    return;
  }
  skeleton_->setTag(kind);
  addChild(skeleton_.get());
  if (kind == kNoPicture) return;
  const std::string icon = kind == kSeat ? std::string("game/k01_ui/guestIcon/tip.png")
                                         : VoUtils::createFileName("game/k01_ui/guestIcon/foodicon_", kind, 2, ".png");
  addPicture(icon.c_str(), 1.f);
}

void ThinkBubble::onEnterTransitionDidFinish() { VoLayer::onEnterTransitionDidFinish(); }

void ThinkBubble::cleanup() {
  // Its delayed step dies with it: without this the restaurant would refuse every touch.
  RestaurantTouchLock::releaseHeld(releasePending_);
  VoLayer::cleanup();
}

bool ThinkBubble::onThinkBubbleBegin(engine::Node*, VoTouchEvent* event) {
  // Refuses a touch while the bubble is still appearing for the first time, or while another
  // restaurant item holds the lock. Nothing has been changed at that point, so a refusal needs no
  // undoing.
  if (!clickable_ || RestaurantTouchLock::isTaken() || !event || !event->touch) return false;
  touchStart_ = event->touch->getLocation();
  cancelled_ = false;
  RestaurantTouchLock::take();
  scaleSkeletonTo(kPressedScale);
  return true;
}

bool ThinkBubble::onThinkBubbleMove(engine::Node*, VoTouchEvent* event) {
  if (!event || !event->touch) return false;
  const engine::Vec2 at = event->touch->getLocation();
  // Two things cancel the press: moving as far as the drift limit from the start, or leaving the
  // skeleton's rectangle even by a short move. Both paths return false, so the bubble itself does
  // not follow the finger.
  if (at.distance(touchStart_) < RestaurantTouchLock::kDriftLimit && isOnSkeleton(at)) return false;
  scaleSkeletonTo(1.f);
  // Set before the touch is ended, because onThinkBubbleEnd relies on it to release the lock
  // without reporting a click.
  cancelled_ = true;
  endThisTouch(event->touch);
  return false;
}

void ThinkBubble::onThinkBubbleEnd(engine::Node*, VoTouchEvent* event) {
  // The owner may remove this bubble from inside the click callback.
  engine::RefPtr<ThinkBubble> keep(this);
  if (cancelled_) {
    RestaurantTouchLock::release();
    return;
  }
  const bool onBubble = event && event->touch && isOnSkeleton(event->touch->getLocation());
  if (!onBubble || !clickCallback_) {
    // Nothing is reported, so the bubble stays as after a cancel: visible, able to report the
    // next tap, the restaurant free again. Hiding it here would leave its owner without one.
    RestaurantTouchLock::release();
    setEnabled(true, true);
    scaleSkeletonTo(1.f);
    return;
  }
  canBubbleCall_ = false;
  // Marks the lock as still held before the delayed step is scheduled. cleanup passes on the same
  // flag, so removal during the delay can still free the restaurant.
  releasePending_ = true;
  runActionDelay(RestaurantTouchLock::kReleaseDelay, [this] {
    RestaurantTouchLock::releaseHeld(releasePending_);
    setVisible(false);
  });
  // Further touches are shut out at once, while the bubble stays visible for its tap animation
  // until the delayed step hides it.
  setEnabled(false, true);
  doThinkBubbleClickAction();
  // The call goes through a copy, since the owner may set another callback from inside it and
  // would otherwise replace the function while it runs.
  const ClickCallback callback = clickCallback_;
  callback(this, event);
}

void ThinkBubble::scaleSkeletonTo(float scale) {
  if (!skeleton_) return;
  // A quick tap starts the release scaling while the press scaling may still run. Stopping the
  // earlier one by its tag keeps the two from pulling the scale in different directions.
  skeleton_->stopActionByTag(kPressActionTag);
  engine::Action* action = engine::ScaleTo::create(kPressTime, scale);
  action->setTag(kPressActionTag);
  skeleton_->runAction(action);
}

bool ThinkBubble::isOnSkeleton(const engine::Vec2& world) {
  return skeleton_ && skeleton_->getContentRectInWorld().containsPoint(world);
}
