/*
 * Shows a piggy bank whose count climbs to a target one unit per frame, with a bounce for each
 * unit and a new picture for each level. Building loads the document first, then looks up the
 * pictures, the bar and the labels in it. updateProgress() schedules update(), which moves count_
 * and level_ towards their targets and unschedules itself when they are reached. The number panel
 * runs apart from this: a tap toggles it, and its actions share one tag on the document, so a new
 * one replaces the last.
 */
#include "scenes/restaurant/Pig.h"

#include <new>
#include <string>

#include "document/SceneLookup.h"
#include "document/VoActionTimeline.h"
#include "document/VoLayerJson.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/platform/Log.h"
#include "framework/TouchBinder.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "platform/VoUtils.h"
#include "shell/Common.h"
#include "shell/ZOrder.h"

namespace {

constexpr const char* kTag = "Pig";
constexpr float kPressScale = 1.1f;
constexpr float kPressSeconds = 0.2f;
constexpr float kReleaseSeconds = 0.6f;
constexpr float kSlideDistance = 300.f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kBounceScale = 1.1f;
constexpr float kBounceSeconds = 0.2f;
const engine::Vec2 kCentreOffset(37.f, 47.f);

}  // namespace

Pig* Pig::create() {
  auto* pig = new (std::nothrow) Pig();
  if (!pig) return nullptr;
  if (!pig->init()) {
    delete pig;
    return nullptr;
  }
  pig->autorelease();
  return pig;
}

// initPigJson() must come first, because the other two steps search document_. Only a missing
// document makes init() fail; missing nodes leave null pointers that are tested where they are
// used.
bool Pig::init() {
  if (!VoLayer::init()) return false;
  if (!initPigJson()) return false;
  initPig();
  initTouchLayer();
  return true;
}

void Pig::onEnterTransitionDidFinish() { VoLayer::onEnterTransitionDidFinish(); }

bool Pig::initPigJson() {
  document_ = VoLayerJson::create(getLayoutDocument());
  if (!document_) {
    engine::logPrint(engine::LogPriority::WARN, kTag, "no layout document %s: the piggy bank is not made",
                     getLayoutDocument());
    return false;
  }
  // With the anchor at the top right and respected for positioning, the document hangs left and
  // down from this layer's origin.
  document_->setAnchorPoint(engine::Vec2(1.f, 1.f));
  document_->setIgnoreAnchorPointForPosition(false);
  document_->setScale(TO_SCALE_HEIGHT);
  addChild(document_, 0);
  return true;
}

void Pig::initPig() {
  const SceneLookup find(kTag, document_);
  iconLayer_ = find.layer("iconLayer");
  // This is the resting place that show() slides the icon to and hide() measures from.
  if (iconLayer_) iconLayer_->saveCurrentPosition();
  barPicture_ = find.sprite("bar_02");
  if (barPicture_) {
    // The picture itself stays hidden: it supplies the bar's image, position and drawing order.
    barPicture_->setVisible(false);
    bar_ = engine::ProgressTimer::create(barPicture_);
    if (bar_ && iconLayer_) {
      bar_->setType(engine::ProgressTimer::Type::BAR);
      // A midpoint on the left edge and a change along x only make the bar grow from left to
      // right: at 40 percent its left two fifths are visible.
      bar_->setMidpoint(engine::Vec2(0.f, 0.5f));
      bar_->setBarChangeRate(engine::Vec2(1.f, 0.f));
      bar_->setPercentage(0.f);
      bar_->setPosition(barPicture_->getPosition());
      iconLayer_->addChild(bar_, barPicture_->getLocalZOrder());
    }
  }
  barFrame_ = find.sprite("bar_01");
  pigs_.clear();
  for (int stage = 1; stage <= kStages; ++stage) {
    // Pictures that are not found are skipped, so pigs_ can be shorter than kStages.
    if (VoSprite* pig = find.sprite(VoUtils::createFileName("pig_0", stage, 1, "").c_str())) pigs_.push_back(pig);
  }
  updatePigSprite();
}

void Pig::initTouchLayer() {
  const SceneLookup find(kTag, document_);
  touchLayer_ = find.layer("pigLayer");
  if (touchLayer_) {
    touchLayer_->noClickMoveEffect();
    TouchBinder::bind(touchLayer_, this, &Pig::onLayerTouchBegin, &Pig::onLayerTouchMove, &Pig::onLayerTouchEnd);
  }
  haveLabel_ = find.label("have");
  needLabel_ = find.label("need");
}

void Pig::updatePigSprite() {
  for (VoSprite* pig : pigs_) pig->setVisible(false);
  currentPig_ = nullptr;
  if (pigs_.empty()) return;
  // A level out of the stages shows the last picture.
  const size_t index = level_ >= 1 && level_ <= kStages ? static_cast<size_t>(level_ - 1) : pigs_.size() - 1;
  // Level 2 takes pigs_[1]. The second bound covers a list shortened by missing pictures, where
  // the last one found is used.
  currentPig_ = pigs_[index < pigs_.size() ? index : pigs_.size() - 1];
  currentPig_->setVisible(true);
}

// The picture's position is in its parent's space, so the parent converts it. The offset is then
// taken off in world units: (500, 400) becomes (463, 353). Without a picture the result is the
// zero vector, which a caller cannot tell from a real position.
engine::Vec2 Pig::getPigCenterPositionInWorld() const {
  if (!currentPig_ || !currentPig_->getParent()) return engine::Vec2::ZERO;
  return currentPig_->getParent()->convertToWorldSpace(currentPig_->getPosition()) - kCentreOffset;
}

void Pig::playPigAni(const std::string& name, engine::FiniteTimeAction* action) {
  if (!document_->playAnimation(name.c_str(), false, false, nullptr, nullptr)) {
    engine::logPrint(engine::LogPriority::WARN, kTag, "%s has no animation \"%s\"", getLayoutDocument(), name.c_str());
  }
  runAction(engine::Sequence::create(engine::DelayTime::create(document_->getAnimationDuration(name.c_str())),
                                     action ? action : engine::CallFunc::create([] {})));
}

// Shows the target, not the running count_, so the panel gives the final number at once while the
// bar is still climbing.
void Pig::changeNum() {
  if (haveLabel_) haveLabel_->setString(std::to_string(targetCount_));
  if (needLabel_) needLabel_->setString(std::to_string(amount_));
}

// One tag covers both panel animations and the delayed closing. Each panel change stops them
// first, or an old timer would close a panel that had just been opened again.
void Pig::stopPanel() { document_->stopAllActionsByTag(kPanelTag); }

void Pig::moveInNum() {
  stopPanel();
  numShown_ = true;
  if (VoActionTimeline* in = document_->playAnimationOnly("numIn", false, false, nullptr, nullptr)) {
    in->setTag(kPanelTag);
  }
  // The panel closes by itself after kPanelSeconds unless a tap closes it sooner; moveOutNum()
  // then cancels this timer through the shared tag.
  auto* moveOut = engine::Sequence::create(engine::DelayTime::create(kPanelSeconds),
                                           engine::CallFunc::create([this] { moveOutNum(); }));
  moveOut->setTag(kPanelTag);
  document_->runAction(moveOut);
}

void Pig::moveOutNum() {
  stopPanel();
  numShown_ = false;
  if (VoActionTimeline* out = document_->playAnimationOnly("numOut", false, false, nullptr, nullptr)) {
    out->setTag(kPanelTag);
  }
}

void Pig::hideNum() {
  stopPanel();
  VoActionTimeline* in = document_->playAnimationOnly("numIn", false, false, nullptr, nullptr);
  if (!in) {
    engine::logPrint(engine::LogPriority::WARN, kTag, "%s has no \"numIn\": the panel stays as it is",
                     getLayoutDocument());
    return;
  }
  in->setTag(kPanelTag);
  // Holding "numIn" at its first frame puts the panel back to how it looks before opening, without
  // playing "numOut". numShown_ is not touched here; show() resets it.
  in->gotoFrameAndPause(in->getAnimationInfo("numIn").startIndex);
}

void Pig::show() {
  numShown_ = false;
  setVisible(true);
  if (iconLayer_) {
    const engine::Vec2 saved = iconLayer_->getSavedPosition();
    iconLayer_->stopAllActions();
    // Starts 300 units above the saved place and moves to that fixed point, so repeated calls,
    // even in the middle of a slide, do not make the icon drift.
    iconLayer_->setPosition(saved + engine::Vec2(0.f, kSlideDistance));
    iconLayer_->runAction(engine::EaseBackOut::create(engine::MoveTo::create(kSlideSeconds, saved)));
  }
  updateProgress();
}

void Pig::hide() {
  hideNum();
  if (iconLayer_) {
    iconLayer_->stopAllActions();
    iconLayer_->runAction(engine::EaseBackOut::create(
        engine::MoveTo::create(kSlideSeconds, iconLayer_->getSavedPosition() + engine::Vec2(0.f, kSlideDistance))));
  }
}

void Pig::playAddAction() {
  if (!currentPig_) return;
  // Counting can call this on every frame, long before the 0.4 second bounce is over. Stopping the
  // old one and resetting the scale keeps each bounce starting from 1.
  currentPig_->stopActionByTag(kBounceTag);
  currentPig_->setScale(1.f);
  auto* bounce = engine::Sequence::create(engine::ScaleTo::create(kBounceSeconds, kBounceScale),
                                          engine::ScaleTo::create(kBounceSeconds, 1.f));
  bounce->setTag(kBounceTag);
  currentPig_->runAction(bounce);
  GameUtils::playParticle(currentPig_, "particles/click.plist", engine::Vec2::ZERO, currentPig_->getLocalZOrder() + 1,
                          true);
}

// Expects level_ to be raised already, since updatePigSprite() picks the picture from it.
// doLevelUpCallBack() runs at once, so counting is scheduled again before this method returns.
void Pig::doLevelUp() {
  if (levelUpBegin_) levelUpBegin_();
  levellingUp_ = true;
  updatePigSprite();
  doLevelUpCallBack();
  if (barPicture_) {
    GameUtils::playParticle(barPicture_, "particles/levelup.plist", engine::Vec2::ZERO, ZOrder::Pig::kLevelUpParticle,
                            true);
  }
  Common::sound.play("P104:001");
}

void Pig::doLevelUpCallBack() {
  levellingUp_ = false;
  updateProgress();
}

void Pig::updateProgress() {
  if (!levellingUp_) scheduleUpdate();
}

void Pig::stepCount() {
  ++count_;
  playAddAction();
  changeNum();
  // A count of 3 out of 12 gives 25 percent. An amount of zero or less shows an empty bar instead
  // of dividing by it.
  if (bar_) bar_->setPercentage(amount_ > 0 ? static_cast<float>(count_) / static_cast<float>(amount_) * 100.f : 0.f);
}

// With level 1 of 2 and count 4 of 5, one frame raises the count to 5, sets level 2 and calls
// doLevelUp(). If the begin callback leaves the numbers alone, the next frame finds nothing to do
// and unschedules.
void Pig::update(float) {
  if (level_ == targetLevel_ && count_ < targetCount_) {
    stepCount();
  } else if (level_ < targetLevel_) {
    stepCount();
    if (count_ >= targetCount_) {
      ++level_;
      // Must come before doLevelUp(), which schedules the update again; the other way round,
      // counting would stop after the level-up.
      unscheduleUpdate();
      doLevelUp();
    }
  } else {
    unscheduleUpdate();
  }
  // The last stage has nothing left to fill, so the bar and its frame disappear.
  if (level_ >= kStages) {
    if (bar_) bar_->setVisible(false);
    if (barFrame_) barFrame_->setVisible(false);
  }
}

bool Pig::onLayerTouchBegin(engine::Node* node, VoTouchEvent*) {
  if (!node) return false;
  // Press and release share a tag, so the newer scaling replaces the older and the two never pull
  // against each other.
  node->stopActionByTag(kPressTag);
  auto* press = engine::ScaleTo::create(kPressSeconds, kPressScale);
  press->setTag(kPressTag);
  node->runAction(press);
  return true;
}

bool Pig::onLayerTouchMove(engine::Node*, VoTouchEvent*) { return false; }

void Pig::onLayerTouchEnd(engine::Node* node, VoTouchEvent* event) {
  if (!node) return;
  node->stopActionByTag(kPressTag);
  // Springs back before the finger's place is checked, so a touch that slid off also restores the
  // size. Only one that ends on the layer toggles the panel.
  auto* release = engine::EaseElasticOut::create(engine::ScaleTo::create(kReleaseSeconds, 1.f));
  release->setTag(kPressTag);
  node->runAction(release);
  auto* layer = dynamic_cast<VoBase*>(node);
  if (!layer || !event || !event->touch || !layer->getContentRectInWorld().containsPoint(event->touch->getLocation())) {
    return;
  }
  Common::sound.play("Common:024");
  changeNum();
  if (numShown_) {
    moveOutNum();
  } else {
    moveInNum();
  }
}
