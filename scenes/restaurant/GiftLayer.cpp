/*
 * Shows the player's heart progress as a pop-up and gives out a gift when enough hearts are
 * collected. show() clears the flags and calls updateData(), which settles on one of three faces:
 * a row of hearts, an opening gift box or the cup of the top level. The matching animation waits
 * for onDialogShown(). Delayed steps go through runPending(), so close() can cancel them together,
 * and close() then either pops the dialog away or hands the icon to the caller.
 */
#include "scenes/restaurant/GiftLayer.h"

#include <array>
#include <new>
#include <utility>

#include "document/SceneLookup.h"
#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/UserDefault.h"
#include "framework/VoButton.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "platform/VoUtils.h"
#include "scenes/restaurant/HeartLevel.h"
#include "scenes/restaurant/RestaurantPopup.h"
#include "shell/Common.h"
#include "shell/SettingsKeys.h"
#include "shell/ZOrder.h"

namespace {

constexpr const char* kTag = "GiftLayer";
constexpr float kSlotSpacing = 70.f;
constexpr int kShowAtOnce = 10;
constexpr int kShowPop = 3;
// Each phase of the box has its own track, so the single completion listener can tell from the
// track number which phase ended.
constexpr int kBoxInTrack = 2;
constexpr int kBoxOpenTrack = 1;
constexpr int kBoxIdleTrack = 0;
constexpr float kIconAfterShown = 1.9f;
// The icon goes to the caller by itself this long after it popped in, tapped or not.
constexpr float kHandOverAfterIcon = 2.f;
constexpr float kIconStartScale = 0.01f;
constexpr float kLightTurnSeconds = 10.f;
constexpr float kLightPulseScale = 1.2f;
constexpr float kLightPulseSeconds = 1.f;
constexpr int kBursts = 5;
constexpr float kBurstInterval = 0.3f;
constexpr float kCupOkAfterLastBurst = 1.f;
constexpr int kBurstZOrder = ZOrder::kOverPopups;
constexpr float kBoxFadeSeconds = 0.2f;
constexpr float kDialogFadeSeconds = 0.5f;
// The level-up events the store counts: the tenth gift and the last one.
constexpr int kTenthGiftLevel = 9;
constexpr int kLastGiftLevel = 22;

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

void showNode(engine::Node* node, bool visible) {
  if (node) node->setVisible(visible);
}

// The five bursts take the anchors and the particle files in two independent random orders.
std::array<int, kBursts> shuffledBursts() {
  // Shuffles from the end, swapping each place with itself or an earlier one, so each of the five
  // numbers appears exactly once.
  std::array<int, kBursts> order{0, 1, 2, 3, 4};
  for (int i = kBursts - 1; i > 0; --i) std::swap(order[i], order[engine::Random::rand() % (i + 1)]);
  return order;
}

}  // namespace

GiftLayer* GiftLayer::create() { return RestaurantPopup::create(new (std::nothrow) GiftLayer()); }

bool GiftLayer::init() {
  if (!initJson()) return false;
  // Must follow initJson(), which finds the open and close layers searched here.
  initGift();
  if (!RestaurantPopup::hostLayout(this, layout_, false, kTag)) {
    layout_ = nullptr;
    return false;
  }
  return true;
}

// Only a missing layout document makes this fail. Nodes that are not found stay null, and the
// later steps check for that.
bool GiftLayer::initJson() {
  layout_ = RestaurantPopup::createLayout(kTag, getLayoutDocument());
  if (!layout_) return false;
  layout_->setCascadeOpacityEnabled(true);

  const SceneLookup find(kTag, layout_);
  openLayer_ = find.layer("openLayer");
  closeLayer_ = find.layer("closeLayer");
  showNode(openLayer_, false);
  showNode(closeLayer_, true);
  heartRow_ = find.layer("heart_progress");
  heartSlot_ = find.layer("heartLayer");
  showNode(find.child(heartSlot_, "frame"), true);
  // This slot is the template that updateData() clones: frame on, heart off, so a clone needs only
  // its heart switched on.
  showNode(find.child(heartSlot_, "heart"), false);
  GameUtils::setLableString(find.label("fonts"), "p055:heart");

  iconLayer_ = find.layer("iconLayer");
  if (iconLayer_) {
    iconLayer_->noClickMoveEffect();
    iconLayer_->setOnClick([this](engine::Node*, VoTouchEvent*) { onIconClicked(); });
    iconLayer_->setVisible(false);
  }
  for (const char* name : {"ok", "ok_btn"}) {
    if (VoButton* button = find.button(name)) {
      button->setOnClick([this](engine::Node*, VoTouchEvent*) { onOkBtnClicked(); });
    }
  }
  icon_ = find.sprite("icon");
  if (icon_) {
    // The icon node itself is handed to the caller's callback, which may move or scale it;
    // updateData() restores these saved values for the next gift.
    icon_->saveCurrentScale();
    icon_->saveCurrentPosition();
  }
  cupLayer_ = find.layer("cupLayer");
  showNode(cupLayer_, false);
  return true;
}

void GiftLayer::initGift() {
  const SceneLookup find(kTag, layout_);
  boxBack_ = find.childAs<VoSkeletonAnimation>(openLayer_, "ani_gift_back");
  boxFront_ = find.childAs<VoSkeletonAnimation>(openLayer_, "ani_gift_front");
  boxClose_ = find.childAs<VoSkeletonAnimation>(closeLayer_, "ani_gift_close");
}

bool GiftLayer::isMaxLevel() { return HeartLevel::level() >= HeartLevel::kTopLevel; }

// Decides what this showing presents and, on a level-up, saves it straight away. It therefore has
// to run just once per showing, which the visibility check in show() ensures.
void GiftLayer::updateData() {
  const int level = HeartLevel::level();
  if (isMaxLevel()) {
    top_ = true;
    return;
  }
  const int hearts = HeartLevel::count();
  const int target = HeartLevel::target(level);
  // A level without a target (a damaged table) counts and never levels up.
  if (target == HeartLevel::kNoTarget || hearts < target) {
    showNode(closeLayer_, true);
    showNode(openLayer_, false);
    if (!heartRow_) return;
    // Clears the slots of the previous showing, which would otherwise stay beneath the new ones.
    heartRow_->removeAllChildren();
    if (!heartSlot_) return;
    for (int i = 0; i < target; ++i) {
      VoBase* slot = heartSlot_->cloneToNode(heartRow_, VoBase::kKeepZOrder, false, true);
      engine::Node* node = slot ? slot->nodeInstance() : nullptr;
      if (!node) continue;
      // Centres the row on zero: five slots stand at -140, -70, 0, 70 and 140, four at -105, -35,
      // 35 and 105.
      node->setPosition(kSlotSpacing * static_cast<float>(i) - kSlotSpacing / 2.f * static_cast<float>(target - 1), 0.f);
      showNode(node->getChildByName("heart"), i < hearts);
    }
    return;
  }

  // Compared with the level before it is raised, and levels are counted from 0, so 9 is the tenth
  // gift.
  if (level == kLastGiftLevel) VoUtils::umengEvent0("gift_all");
  if (level == kTenthGiftLevel) VoUtils::umengEvent0("gift_10");
  // Surplus hearts carry over: 7 hearts against a target of 5 leave 2. Only one level is gained
  // per showing, so with 12 hearts the remaining 7 count at the next one.
  settings()->setIntegerForKey(SettingsKeys::kHeartCount, hearts - target);
  settings()->setIntegerForKey(SettingsKeys::kHeartLevel, level + 1);
  levelUp_ = true;
  showNode(closeLayer_, false);
  showNode(openLayer_, true);
  // Keeps the gift unseen until showIconLayer() restores the opacity.
  if (iconLayer_) iconLayer_->setOpacity(0);
  if (!icon_) return;
  // Puts the icon back into its layer, with its saved place and size, in case an earlier hand-over
  // left it elsewhere.
  if (iconLayer_) GameUtils::layerChange(icon_, iconLayer_, 0.f);
  icon_->setPosition(icon_->getSavedPosition());
  icon_->setScale(icon_->getSavedScaleX(), icon_->getSavedScaleY());
  icon_->setVisible(true);
  icon_->setOpacity(255);
  // The number is that of the level just reached: leaving level 4 loads icon 5.
  icon_->loadSpriteTexture(VoUtils::createFileName("game/p055_gift/icon/icon", level + 1, 2), false, true);
}

void GiftLayer::show() {
  if (isVisible()) return;
  for (engine::Node* node : {static_cast<engine::Node*>(boxBack_), static_cast<engine::Node*>(boxFront_),
                             static_cast<engine::Node*>(cupLayer_), static_cast<engine::Node*>(closeLayer_)}) {
    // Start from hidden; updateData() and onShown() bring back only what this showing needs.
    showNode(node, false);
  }
  soundEnabled = false;
  // updateData() only ever sets levelUp_ and top_ to true, so they must be cleared before it runs.
  closing_ = false;
  levelUp_ = false;
  top_ = false;
  updateData();
  if (top_ && cupLayer_) {
    cupLayer_->setVisible(true);
    // The button stays hidden until showCupLayerEffect() brings it in after the last burst.
    showNode(SceneLookup(kTag, layout_).child(cupLayer_, "ok_btn"), false);
  }
  Common::sound.play(firstShowCupLayer_ ? "P021:applause" : "Common:popup");
  layout_->setVisible(true);
  // An earlier hand-over faded the dialog to 0, so full opacity has to be set again.
  layout_->setOpacity(255);
  setOpacity(255);
  setCascadeOpacityEnabled(false);
  KuModalDialogEx::show(levelUp_ ? kShowAtOnce : kShowPop);
}

void GiftLayer::onDialogShown() {
  KuModalDialogEx::onDialogShown();
  onShown();
}

// Runs once the dialog is up. On a level-up the icon comes 1.9 s later and is handed over 2 s
// after that, so an untouched gift closes itself after about 3.9 s.
void GiftLayer::onShown() {
  if (levelUp_) {
    playBoxOpening();
    runPending(kIconAfterShown, [this] {
      Common::sound.play("P055:box_open");
      showIconLayer();
    });
  } else if (top_) {
    showCupLayerEffect();
  } else {
    Common::sound.play("Dazer:heart");
    showNode(boxBack_, false);
    showNode(boxFront_, false);
    if (boxClose_) boxClose_->playAnimation("aniIdle01", true, kBoxIdleTrack);
  }
}

void GiftLayer::playBoxOpening() {
  Common::sound.play("P055:box_in");
  for (VoSkeletonAnimation* box : {boxFront_, boxBack_}) {
    if (!box) continue;
    box->setVisible(true);
    box->setOpacity(255);
    // Stops the idle loops that an earlier opening left running on the figures.
    box->stopAllAnimation();
    box->playAnimation("aniIn", false, kBoxInTrack);
  }
  if (!boxFront_) return;
  // The front figure alone drives the sequence for both halves: entering, then opening, then an
  // endless idle. Completions of the idle track match neither branch, so the chain ends there.
  boxFront_->setCompleteListener([this](int track, int) {
    if (track == kBoxInTrack) {
      for (VoSkeletonAnimation* box : {boxFront_, boxBack_}) {
        if (box) box->playAnimation("aniOpen01", false, kBoxOpenTrack);
      }
    } else if (track == kBoxOpenTrack) {
      boxFront_->playAnimation("aniOpenIdle01", true, kBoxIdleTrack);
      if (boxBack_) boxBack_->playAnimation("aniOpenIdle02", true, kBoxIdleTrack);
    }
  });
}

void GiftLayer::showIconLayer() {
  Common::sound.play("Dazer:gift");
  if (iconLayer_) {
    iconLayer_->setVisible(true);
    iconLayer_->setOpacity(255);
    iconLayer_->setScale(kIconStartScale);
  }
  if (auto* light = dynamic_cast<VoBase*>(SceneLookup(kTag, layout_).layer("layer_light"))) {
    engine::Node* node = light->nodeInstance();
    // Every showing starts the light afresh; left running, each would turn it faster.
    node->stopAllActions();
    node->setVisible(true);
    // The scale is reset before it is saved. Saved in mid-pulse, say at 1.1, it would become the
    // size the pulse returns to; this way it swings between 1 and 1.2.
    node->setScale(1.f);
    light->saveCurrentScale();
    light->saveCurrentPosition();
    node->runAction(engine::RepeatForever::create(engine::RotateBy::create(kLightTurnSeconds, 360.f)));
    node->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(kLightPulseSeconds, kLightPulseScale),
                                 engine::ScaleTo::create(kLightPulseSeconds, light->getSavedScaleX()))));
  }
  if (iconLayer_) Interaction::show(iconLayer_, 0, 0.f, 1.f, 0.3f, nullptr, nullptr);
  runPending(kHandOverAfterIcon, [this] { close(kCloseHandOver); });
}

// Sets off five bursts 0.3 s apart, at 0, 0.3, 0.6, 0.9 and 1.2 s. The last one schedules the
// button for 1 s later, at about 2.2 s.
void GiftLayer::showCupLayerEffect() {
  if (!cupLayer_) return;
  const std::array<int, kBursts> anchors = shuffledBursts();
  const std::array<int, kBursts> files = shuffledBursts();
  for (int n = 0; n < kBursts; ++n) {
    engine::Node* anchor =
        SceneLookup(kTag, layout_).child(cupLayer_, VoUtils::createFileName("node", anchors[n] + 1, 2, "").c_str());
    if (!anchor) continue;
    const std::string file = VoUtils::createFileName("particles/cheer2_", files[n] + 1, 1, ".plist");
    const engine::Vec2 offset = GameUtils::randomPostion(-40, 40);
    const bool last = n == kBursts - 1;
    anchor->runAction(engine::Sequence::create(
        engine::DelayTime::create(kBurstInterval * static_cast<float>(n)),
        engine::CallFunc::create([this, anchor, file, offset, last] {
          GameUtils::playParticle(anchor, file.c_str(), offset, kBurstZOrder, true);
          Common::sound.play("P021:peng");
          if (!last) return;
          auto* ok = dynamic_cast<VoBase*>(SceneLookup(kTag, layout_).child(cupLayer_, "ok_btn"));
          if (!ok) return;
          // Scheduled on the dialog with the pending tag, so closing before then cancels the
          // button's entrance.
          runPending(kCupOkAfterLastBurst, [ok] {
            engine::Node* node = ok->nodeInstance();
            node->setVisible(true);
            node->setOpacity(0);
            Common::sound.play("Common:007");
            Interaction::show(node, 0, 0.f, 1.f, 0.3f, nullptr, nullptr);
          });
        })));
  }
}

// Runs a step after a delay, as an action of the dialog. The steps share one tag, which is how
// close() stops whatever is still waiting.
void GiftLayer::runPending(float seconds, const std::function<void()>& step) {
  auto* pending = engine::Sequence::create(engine::DelayTime::create(seconds), engine::CallFunc::create(step));
  pending->setTag(kPendingTag);
  runAction(pending);
}

void GiftLayer::onOkBtnClicked() { close(kClosePlain); }

void GiftLayer::onIconClicked() { close(kCloseHandOver); }

// Only the first call of a showing counts: closing_ stays set until the next show(), so a second
// tap during the fade cannot hand the gift over twice.
void GiftLayer::close(int how) {
  if (closing_ || !isVisible()) return;
  closing_ = true;
  Common::sound.play("Common:close");
  // The icon's entrance and the hand-over by delay have no place once the pop-up goes.
  stopAllActionsByTag(kPendingTag);
  // A level-up hands over even on a plain close, because updateData() has already spent the hearts
  // and raised the level.
  if (how == kCloseHandOver || levelUp_) {
    handOver();
    return;
  }
  if (closeCallback_ && firstShowCupLayer_) {
    // Cleared before the callback runs, so the callback happens once even if it leads back here.
    firstShowCupLayer_ = false;
    closeCallback_();
  }
  KuModalDialogEx::close(kShowPop);
}

void GiftLayer::handOver() {
  // The callback may show or drop the pop-up; it lives until this close is done.
  engine::RefPtr<GiftLayer> self(this);
  if (onIconClick_) {
    // Hidden before the callback, which receives the icon and decides how to show it. The icon is
    // null if the layout has none, so the callback must allow for that.
    showNode(iconLayer_, false);
    showNode(icon_, false);
    onIconClick_(icon_);
    for (VoSkeletonAnimation* box : {boxBack_, boxFront_}) {
      if (box) box->runAction(engine::FadeTo::create(kBoxFadeSeconds, 0));
    }
  }
  // The fade takes the place of the pop animation: the base dialog closes at once, but only after
  // 0.5 s. A callback that is not set leaves this part unchanged.
  runAction(engine::Sequence::create(engine::FadeTo::create(kDialogFadeSeconds, 0),
                                     engine::CallFunc::create([this] { KuModalDialogEx::close(kShowAtOnce); })));
}
