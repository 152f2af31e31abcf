/*
 * Plays a guest's animations, sounds and bubbles. A play method starts its animation on track 0 of
 * the figure's skeleton and, where the front layer takes part, the same on front_, a second Guest
 * that follows this one; both start in one call so that they stay in step. Where an idle or an end
 * comes next, it is queued behind, and the seconds returned leave that tail out. The guest holds
 * its front layer while the layer follows the guest, so releaseFront has to break that ring in
 * cleanup(), before the destructor could run.
 */
#include "scenes/restaurant/Guest.h"

#include <cmath>
#include <string>

#include "document/VoSkeletonAnimation.h"
#include "engine/skeleton/Animation.h"
#include "engine/platform/Log.h"
#include "framework/VoSprite.h"
#include "gameplay/GameUtils.h"
#include "platform/VoUtils.h"
#include "scenes/restaurant/ThinkBubble.h"
#include "shell/Common.h"
#include "tables/SoundTemplate.h"

namespace {

constexpr const char* kDrinkSlot = "p070_001";
constexpr const char* kDrinkSound = "P103:010";
constexpr const char* kSitSound = "P000:014";
constexpr int kBiteSound = 11;
constexpr int kHelloSound = 12;
constexpr int kEndSound = 13;
// The drink's gulp comes this long into the drinking.
constexpr float kDrinkSoundDelay = 0.8f;
// Model 10 has no voice of its own and borrows model 4's.
constexpr int kBorrowedVoiceModel = 10;
constexpr int kVoiceLender = 4;

const char* endName(bool second) { return second ? "aniEating_end_02" : "aniEating_end_01"; }

}  // namespace

// Autoreleased only once initGuest has succeeded; a failed guest is still owned here and is
// deleted directly.
Guest* Guest::create(int modelNO, bool frontLayer) {
  auto* guest = new Guest();
  if (!guest->initGuest(modelNO, frontLayer)) {
    delete guest;
    return nullptr;
  }
  guest->autorelease();
  return guest;
}

Guest::Guest() = default;

Guest::~Guest() { releaseFront(); }

bool Guest::initGuest(int modelNO, bool frontLayer) {
  if (!initWithModelNO(modelNO, frontLayer)) return false;
  isFrontLayer_ = frontLayer;
  return true;
}

void Guest::onEnter() { Model::onEnter(); }

void Guest::cleanup() {
  releaseFront();
  Model::cleanup();
}

// Runs from both cleanup() and the destructor, so the null check makes a second call do nothing.
// The follow is undone first, as it is the follow that holds this guest.
void Guest::releaseFront() {
  if (!front_) return;
  front_->followNode(nullptr);
  front_->removeFromParentAndCleanup(true);
  front_ = nullptr;
}

void Guest::setSKFront(Guest* front) {
  if (!front) return;
  if (VoSkeletonAnimation* skeleton = front->getSkeleton()) skeleton->clearSlotTexture(kDrinkSlot);
  front->followNode(this, engine::Vec2::ZERO, true, true);
  front_ = front;
}

// ---------------------------------------------------------------- animations

void Guest::showFront(bool shown) {
  if (!front_) return;
  front_->setVisible(shown);
  // Shown again after an idle that hid only its figure.
  if (shown) front_->showFrontSkeleton(true);
}

// Works from either side: on the front layer it switches its own skeleton, on the figure that of
// front_. This is a second switch beside the node's visibility in showFront, and the layer is
// drawn only when both are on.
void Guest::showFrontSkeleton(bool shown) {
  Guest* front = isFrontLayer_ ? this : front_.get();
  if (front && front->getSkeleton()) front->getSkeleton()->setVisible(shown);
}

// Changes no visibility: shownFront just decides whether the front layer plays along, and callers
// show or hide it themselves. The animation in then loops after the first; the returned seconds
// count name alone.
float Guest::playOnBoth(const char* name, bool loop, const char* then, bool shownFront) {
  auto play = [name, loop, then](VoSkeletonAnimation* skeleton) {
    if (!skeleton) return;
    skeleton->playAnimation(name, loop, 0);
    if (then) skeleton->addAnimation(then, true, 0);
  };
  play(skeleton_.get());
  if (front_ && shownFront) play(front_->getSkeleton());
  return getAnimationDuration(name);
}

void Guest::playAnimationIdle() {
  if (skeleton_) skeleton_->playAnimation("aniIdle", true, 0);
  if (front_) front_->showFrontSkeleton(false);
}

float Guest::playAnimationWalk() {
  if (skeleton_) skeleton_->playAnimation("aniWalk", true, 0);
  showFront(false);
  return getAnimationDuration("aniWalk");
}

void Guest::playAnimationWalkBack() {
  if (modelNO_ != 3) return;
  if (skeleton_) skeleton_->playAnimation("aniWalk_back", true, 0);
  showFront(false);
}

float Guest::playAnimationHello(bool say) {
  if (say) playAnimationSound(kHelloSound);
  showFront(false);
  return playOnBoth("aniHello", false, "aniIdle", false);
}

float Guest::playAnimationHappy() {
  showFront(false);
  return playOnBoth("aniHappy", false, "aniIdle", false);
}

float Guest::playAnimationSit() {
  Common::sound.play(kSitSound);
  showFront(true);
  return playOnBoth("aniSit", false, "aniIdle_sit", true);
}

// Switches on the front layer's skeleton only, which undoes playAnimationIdle. After a walk the
// node itself is hidden, and it takes showFront(true), as in playAnimationSit, to bring it back.
float Guest::playAnimationReadySit() {
  if (front_) front_->showFrontSkeleton(true);
  return playOnBoth("aniReady_sit", true, nullptr, true);
}

float Guest::playAnimationIdleSit() {
  if (front_) front_->showFrontSkeleton(true);
  return playOnBoth("aniIdle_sit", true, nullptr, true);
}

float Guest::playAnimationHappySit() {
  showFront(true);
  return playOnBoth("aniHappy_sit", false, "aniIdle_sit", true);
}

float Guest::playAnimationScore() {
  showFront(true);
  return playOnBoth("aniScore", false, nullptr, true);
}

float Guest::playAnimationScoreEnd() {
  showFront(true);
  return playOnBoth("aniScore_end", false, "aniIdle_sit", true);
}

// Must follow a playAnimation on the same skeleton, since both entries are appended behind what is
// on the track. Only the figure asks for the sound, so that it is not heard twice when the front
// layer runs the same queue.
void Guest::queueEnd(VoSkeletonAnimation* skeleton, bool second, bool withSound) {
  engine::skel::TrackEntry* end = skeleton->addAnimation(endName(second), false, 0);
  if (end && withSound) skeleton->setTrackStartListener(end, [this](int) { playAnimationSound(kEndSound); });
  skeleton->addAnimation("aniIdle_sit", true, 0);
}

float Guest::playAnimationEat(bool second) {
  if (skeleton_) {
    skeleton_->playAnimation("aniEating", false, 0);
    skeleton_->addAnimation("aniEating", false, 0);
    queueEnd(skeleton_.get(), second, true);
    // Both rounds carry the bite event: the bite is heard once per meal.
    skeleton_->setEventListener([this](int, const engine::skel::Event* event) {
      if (!event || !event->data || event->data->name != "k") return;
      skeleton_->setEventListener(nullptr);
      playAnimationSound(kBiteSound);
    });
  }
  showFront(true);
  if (VoSkeletonAnimation* front = front_ ? front_->getSkeleton() : nullptr) {
    front->playAnimation("aniEating", false, 0);
    front->addAnimation("aniEating", false, 0);
    queueEnd(front, second, false);
  }
  // The end is not counted: with a round of 1.5 seconds this gives 3, which is when the end
  // animation starts.
  return 2.f * getAnimationDuration("aniEating");
}

float Guest::playAnimationDrink(bool second, VoSprite* cup) {
  if (skeleton_) {
    skeleton_->playAnimation("aniDrink", false, 0);
    queueEnd(skeleton_.get(), second, true);
  }
  runActionDelay(kDrinkSoundDelay, [this] {
    // soundOn_ is read when the delay has run out, so turning the sound off in between silences
    // the gulp.
    if (soundOn_) GameUtils::playSound(kDrinkSound);
  });
  if (VoSkeletonAnimation* front = front_ ? front_->getSkeleton() : nullptr) {
    // Posed first, so the slot has its place when the cup goes into it.
    front->update(0.f);
    // Without a cup the slot is left as it was and the drinking still plays. A cup put in is not
    // taken out when the drink ends; clearDrink does that.
    if (cup && cup->getTexture()) front->setSlotTexture(kDrinkSlot, cup->getTexture(), false);
    showFront(true);
    front->playAnimation("aniDrink", false, 0);
    queueEnd(front, second, false);
  }
  return getAnimationDuration("aniDrink");
}

void Guest::addAnimationName(const char* name, bool loop) {
  if (skeleton_) skeleton_->addAnimation(name, loop, 0);
}

float Guest::getAnimationDuration(const char* name) const {
  const engine::skel::Animation* animation = skeleton_ ? skeleton_->getAnimation(name) : nullptr;
  return animation ? animation->getDuration() : 0.f;
}

void Guest::clearDrink() {
  if (VoSkeletonAnimation* front = front_ ? front_->getSkeleton() : nullptr) front->clearSlotTexture(kDrinkSlot);
}

// ---------------------------------------------------------------- sounds

std::string Guest::soundKey(int modelNO, int number) {
  // Model 10 with number 12 gives "Npc04:012"; other models keep their own number.
  const int voice = modelNO == kBorrowedVoiceModel ? kVoiceLender : modelNO;
  return VoUtils::stringAddInt("Npc", voice, 2) + VoUtils::stringAddInt(":", number, 3);
}

void Guest::playAnimationSound(int number) {
  if (!soundOn_) return;
  engine::logPrint(engine::LogPriority::DEBUG, "Guest", "playAnimationSound key = %d", number);
  Common::sound.play(soundKey(modelNO_, number));
}

// Does not look at soundOn_, so a sound begun before the guest was muted can still be stopped.
void Guest::stopAnimationSound(int number) {
  const std::string key = soundKey(modelNO_, number);
  if (hasSoundKey(key)) Common::sound.stop(key);
}

void Guest::stopAllAnimationSound() {
  for (int number : {kBiteSound, kHelloSound, kEndSound}) stopAnimationSound(number);
  if (hasSoundKey(kDrinkSound)) Common::sound.stop(kDrinkSound);
}

// ---------------------------------------------------------------- bubbles

void Guest::counterScale(ThinkBubble* bubble) const {
  // A guest scaled -0.5 by 0.5 gives its bubble -2 by 2, which multiplies back to 1 by 1. The x
  // factor keeps its sign to undo mirroring, the y factor is made positive, and a scale of 0 gives
  // 1 to avoid dividing by zero.
  const float x = getScaleX();
  const float y = getScaleY();
  bubble->setScaleX(x != 0.f ? 1.f / x : 1.f);
  bubble->setScaleY(y != 0.f ? std::fabs(1.f / y) : 1.f);
}

void Guest::creatThinkBubble(const engine::Vec2& worldPoint, int kind) {
  if (isFrontLayer_) return;
  if (skeleton_) skeleton_->update(0.f);
  // Made before the old bubble is removed, so the guest keeps that one when the new one fails.
  ThinkBubble* bubble = ThinkBubble::create(kind, 1.f);
  if (!bubble) return;
  removeBubble();
  addChild(bubble);
  // Comes after addChild because a world point can only be turned into the guest's own space once
  // there is a parent. createTipBubble reuses the resulting position.
  bubble->setPositionWorld(worldPoint);
  counterScale(bubble);
  bubblePosition_ = bubble->getPosition();
  bubbles_.hold(bubble);
}

void Guest::createTipBubble() {
  if (isFrontLayer_) return;
  if (tipBubble_) tipBubble_->removeFromParentAndCleanup(true);
  tipBubble_ = nullptr;
  if (skeleton_) skeleton_->update(0.f);
  ThinkBubble* bubble = ThinkBubble::create(ThinkBubble::kSeat, 1.f);
  if (!bubble) return;
  addChild(bubble);
  bubble->setPosition(bubblePosition_);
  counterScale(bubble);
  bubble->showBubble();
  tipBubble_ = bubble;
}

void Guest::showBubble() {
  if (ThinkBubble* bubble = getBubble()) bubble->showBubble();
}

void Guest::hideBubble() {
  if (ThinkBubble* bubble = getBubble()) bubble->hideBubble();
}

void Guest::setThinkBubbleType(int kind) {
  if (ThinkBubble* bubble = getBubble()) bubble->changeBubble(kind);
}

void Guest::setThinkBubbleTag(int tag) {
  if (ThinkBubble* bubble = getBubble()) bubble->setTag(tag);
}

// The main bubble goes first; the tip bubble is asked only when there is none.
void Guest::doThinkBubbleClickAction() {
  if (ThinkBubble* bubble = getBubble()) {
    bubble->doThinkBubbleClickAction();
  } else if (tipBubble_) {
    tipBubble_->doThinkBubbleClickAction();
  }
}
