/*
 * Turns touches into hammer blows that fill a bar, and grades how long that took. onTouch sorts a
 * touch into a miss, a blow or nothing; a blow is credited to a grid cell at once, while its
 * hammer, sound, bar and splash follow as the animation gets there. hammerReady_ is the lock
 * between blows, and the phase decides whether delayed callbacks may open it again. setUp comes
 * first, then start, and only then do touches count.
 */
#include "scenes/dishes/PastryPounding.h"

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "engine/skeleton/Animation.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "gameplay/ProgressDefault.h"
#include "gameplay/QeClippingNode.h"
#include "platform/VoUtils.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/PastryRules.h"
#include "scenes/dishes/SeasoningStage.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"

namespace {

using engine::Vec2;

constexpr const char* kBlowSound = "P006:004";
constexpr const char* kHitParticle = "particles/hit.plist";
constexpr float kHammerFlySeconds = 0.1f;
constexpr float kHammerSpeed = 6.f;
constexpr float kHammerFadeSeconds = 0.5f;
constexpr float kMissFadeSeconds = 0.2f;
constexpr float kSplashDrop = 50.f;
constexpr uint8_t kSplashOpacity = 76;
constexpr float kSplashFadeSeconds = 0.5f;
constexpr float kTapHintAfterBlow = 7.f;
constexpr float kTapHintAtStart = 2.f;
constexpr float kFullBar = 100.f;

}  // namespace

void PastryPounding::setUp(CookingStep* step, ProgressDefault* bar, std::function<void()> full) {
  step_ = step;
  bar_ = bar;
  full_ = std::move(full);
  splash_ = step_->findSprite("splash");
  // Serves as the pattern for the clones: each blow or miss animates its own copy.
  hammer_ = step_->findSkeleton("hammer");
  if ((finger_ = step_->findSkeleton("finger"))) finger_->setVisible(false);
}

void PastryPounding::start(VoSprite* dough, VoSprite* gradeAt) {
  dough02_ = dough;
  gradeAt_ = gradeAt;
  phase_ = Phase::Pounding;
  timerIdle_ = true;
  CookingStep::playTapHint(finger_, kTapHintAtStart);
  // Touches need the cells filled here; while they are empty every cell index is out of range and
  // no blow counts.
  initClliper();
  if (bar_) bar_->showProgress(true);
  step_->sceneJson->setEnabled(true, false);
  hammerReady_ = true;
}

bool PastryPounding::onTouch(VoTouchEvent* event) {
  if (phase_ != Phase::Pounding || !hammerReady_ || !dough02_) return false;
  const Vec2 world = event->touch->getLocation();
  if (!GameUtils::isTouchInsideNode(event->touch, dough02_)) {
    errorHammer(world);
    return true;
  }
  // Inside the dough's node but failing the opacity test is neither blow nor miss: the touch is
  // left untaken and the hammer stays ready.
  if (!GameUtils::isOpacityPoint(dough02_, dough02_->convertToNodeSpace(world), Vec2(1.f, 1.f), true)) return false;
  addBubble(world);
  // Checked after every touch that reaches the grid. With fresh cells at 8 points each, twelve
  // blows make 96 and the thirteenth makes 104, which ends the pounding.
  if (hammerTotal_ >= kFullBar) {
    getJackScore();
    hammerReady_ = false;
    CookingStep::stopTapHint(finger_);
    if (finger_) {
      finger_->removeFromParent();
      // Cleared with the removal, since the parent's reference is gone and the pointer may no
      // longer be valid.
      finger_ = nullptr;
    }
    step_->sceneJson->setEnabled(false, false);
    // Set before full_ runs, so the callee sees the final phase, and the last blow's delayed
    // callback finds the hammer must stay locked.
    phase_ = Phase::Full;
    if (full_) full_();
  }
  return true;
}

void PastryPounding::initClliper() {
  if (!dough02_ || !dough02_->getParent()) return;
  cells_.clear();
  GameUtils::initBubble(dough02_, PastryRules::kGridColumns, PastryRules::kGridRows, cells_, true);
  // The dough's own picture is the stencil. With the same parent and position, one z-order above,
  // it keeps splashes within the dough's outline.
  if ((clipper_ = QeClippingNode::create(dough02_->getSpriteFileName(), false))) {
    clipper_->setPosition(dough02_->getPosition());
    dough02_->getParent()->addChild(clipper_, dough02_->getLocalZOrder() + 1);
    splashLayer_ = clipper_->getContentLayer();
  }
}

void PastryPounding::addBubble(const Vec2& point) {
  const Vec2 inDough = dough02_->convertToNodeSpace(point);
  const int cell = SeasoningStage::cellOf(inDough, dough02_->getContentSize(), PastryRules::kGridColumns, PastryRules::kGridRows);
  // A point that falls in no cell is dropped without a miss, and the hammer stays ready.
  if (cell < 0 || cell >= static_cast<int>(cells_.size())) return;
  int& state = cells_[static_cast<size_t>(cell)];
  // Negative cells count as being beside the dough, so they get the same miss as a touch outside
  // it.
  if (state < 0) {
    errorHammer(point);
    return;
  }
  // The clock starts with the first blow that counts; misses before it cost no time.
  if (timerIdle_) {
    timerIdle_ = false;
    timerStart_ = VoUtils::millisecond();
  }
  // The points depend on the state before this blow, so they are added before the cell is marked.
  // A fresh cell gives 4 + 4 = 8, a struck one still gives 0.5 + 4 = 4.5.
  hammerTotal_ += PastryRules::blowPoints(state);
  state = 1;
  CookingStep::playTapHint(finger_, kTapHintAfterBlow);
  hammerReady_ = false;
  // On the scene: a scene left within the rest is never called back.
  step_->delayExecute(kHammerRestSeconds, [this] {
    if (phase_ == Phase::Pounding) hammerReady_ = true;
  });
  showHammer(point);
}

VoSkeletonAnimation* PastryPounding::cloneHammer(float timeScale) {
  VoBase* copy = hammer_ ? hammer_->cloneToNode(step_->sceneJson, cloneZOrder_, false, true) : nullptr;
  auto* clone = copy ? dynamic_cast<VoSkeletonAnimation*>(copy->nodeInstance()) : nullptr;
  if (!clone) {
    if (hammer_) engine::log("P006_01: the hammer could not be cloned; the blow goes on without it");
    return nullptr;
  }
  clone->setTimeScale(timeScale);
  return clone;
}

void PastryPounding::showHammer(const Vec2& point) {
  VoSkeletonAnimation* clone = cloneHammer(kHammerSpeed);
  // Captures the point by value, because it runs after the flight, when the caller's reference may
  // be gone.
  auto struck = [this, clone, point] {
    if (bar_) bar_->setPercentage(hammerTotal_);
    Common::sound.play(kBlowSound);
    // Without a clone there is no beat to wait for, so the splash comes at once and the blow still
    // shows on the bar.
    if (!clone) {
      addMeatToLayer(point);
      return;
    }
    clone->playAnimation("aniBeat", false);
    // The duration is for normal speed while the clone plays six times as fast: a beat of 1.2 s is
    // over after 0.2 s, and only then does the splash appear. An unknown animation waits 0 s.
    const engine::skel::Animation* beat = clone->getAnimation("aniBeat");
    // A faded clone has no further use; it leaves the layout rather than piling up there.
    clone->runAction(
        engine::Sequence::create(engine::DelayTime::create(beat ? beat->getDuration() / kHammerSpeed : 0.f),
                                 engine::CallFunc::create([this, point] { addMeatToLayer(point); }),
                                 engine::FadeOut::create(kHammerFadeSeconds), engine::RemoveSelf::create(), nullptr));
    GameUtils::playParticle(clone, kHitParticle, Vec2::ZERO, clone->getLocalZOrder() - 1, false);
  };
  if (!clone) {
    struck();
    return;
  }
  Interaction::move(clone, 0, step_->sceneJson->convertToNodeSpace(point), 0.f, kHammerFlySeconds, Vec2::ZERO, 1.f,
                    nullptr, engine::CallFunc::create(struck));
}

// A miss adds no points. Its lock lasts until the clone has flown, shaken and faded, rather than
// for the fixed rest of a blow.
void PastryPounding::errorHammer(const Vec2& point) {
  hammerReady_ = false;
  VoSkeletonAnimation* clone = cloneHammer(1.f);
  if (!clone) {
    // With no clone there is no sequence to unlock the hammer later, so it is done here.
    hammerReady_ = true;
    return;
  }
  Interaction::move(
      clone, 0, step_->sceneJson->convertToNodeSpace(point), 0.f, kHammerFlySeconds, Vec2::ZERO, 1.f, nullptr,
      engine::CallFunc::create([this, clone] {
        clone->playAnimation("aniBeat", false);
        clone->runAction(engine::Sequence::create(CookingStep::missedBlowShake(),
                                                  engine::FadeOut::create(kMissFadeSeconds),
                                                  engine::CallFunc::create([this] {
                                                    if (phase_ == Phase::Pounding) hammerReady_ = true;
                                                  }),
                                                  engine::RemoveSelf::create(), nullptr));
      }));
}

void PastryPounding::addMeatToLayer(const Vec2& point) {
  if (!splash_ || !splashLayer_) return;
  VoBase* copy = splash_->clone(false, true);
  if (!copy) return;
  engine::Node* mark = copy->nodeInstance();
  mark->setOpacity(0);
  mark->setVisible(true);
  // The world point is brought into the clipped layer's space, then lowered by 50 units there.
  mark->setPosition(splashLayer_->convertToNodeSpace(point) - Vec2(0.f, kSplashDrop));
  // The counter rises with each splash, so later marks lie over earlier ones.
  splashLayer_->addChild(mark, cloneZOrder_++);
  mark->runAction(engine::FadeTo::create(kSplashFadeSeconds, kSplashOpacity));
}

void PastryPounding::getJackScore() {
  // Milliseconds become seconds for the ladder: 14500 ms is 14.5 s, which is past 12 but under 20,
  // so Great and 80 points.
  const SCORE_TYPE grade = PastryRules::hammeringGrade(static_cast<float>(VoUtils::millisecond() - timerStart_) / 1000.f);
  step_->showScore(grade, CookingStep::worldPositionOf(gradeAt_));
  GameSaveData::getInstance()->addScore(PastryRules::hammeringPoints(grade));
}
