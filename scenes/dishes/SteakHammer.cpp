/*
 * Turns touches on or beside the steak into hammer blows. pound() looks the point up in the
 * seasoning stage's grid, raises the progress and starts the rest, then showBlow() sends a hammer
 * copy through fly() and adds sounds, meat and splash when it lands. A miss takes the same flight
 * but gains nothing. setUp() has to come first, since the step and the seasoning stage are used
 * without a null check. Both paths clear ready_, but neither tests it: the caller asks isReady()
 * before a blow.
 */
#include "scenes/dishes/SteakHammer.h"

#include <utility>
#include <vector>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/platform/Log.h"
#include "engine/skeleton/Animation.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "gameplay/ProgressDefault.h"
#include "platform/VoUtils.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/SeasoningStage.h"
#include "shell/Common.h"

namespace {

using engine::Vec2;

constexpr float kFlySeconds = 0.1f;
constexpr float kFadeSeconds = 0.5f;
constexpr float kMissFadeSeconds = 0.2f;
constexpr float kMeatShownSeconds = 1.f;
constexpr float kMeatFadeSeconds = 0.1f;
constexpr float kSplashScales[] = {0.6f, 0.8f, 1.f};
// Without a bar the pounding ends when the bar's hiding would have.
constexpr float kBarHideSeconds = 0.5f;

// A child's position is relative to its parent, so a world point has to be converted for the very
// node that will hold the child.
Vec2 placeIn(engine::Node* space, const Vec2& world) { return space->convertToNodeSpace(world); }

}  // namespace

void SteakHammer::setUp(CookingStep& step, SeasoningStage& seasoning, Settings settings) {
  step_ = &step;
  seasoning_ = &seasoning;
  settings_ = std::move(settings);
}

void SteakHammer::aimAt(VoSprite* box, VoSkeletonAnimation* steak, VoLayer* marks, VoLayer* under) {
  box_ = box;
  steak_ = steak;
  marks_ = marks;
  under_ = under;
}

// poundStart_ is 0 until the first counted blow, so the result means something only after one.
float SteakHammer::secondsPounded() const {
  return static_cast<float>(VoUtils::millisecond() - poundStart_) / 1000.f;
}

void SteakHammer::pound(const Vec2& point) {
  std::vector<int>& cells = seasoning_->getCells();
  const int cell = seasoning_->cellAtWorld(point);
  // A negative index ends the call with nothing changed: no sound, no rest and no miss.
  if (cell < 0) return;
  // This refers into the seasoning stage's own vector, so the change below marks the cell there. A
  // negative state takes no blow, 0 is a fresh cell and anything above has been pounded.
  int& state = cells[static_cast<size_t>(cell)];
  if (state < 0) {
    miss(point);
    return;
  }
  // Misses return before this, so they do not start the clock.
  if (firstBlow_) {
    firstBlow_ = false;
    poundStart_ = VoUtils::millisecond();
  }
  // Spreading the blows pays: two on one cell gain 8 + 2 = 10, two on separate fresh cells 16.
  if (state == 0) {
    state = 1;
    seasoning_->setProgress(seasoning_->getProgress() + kNewCellGain);
  } else {
    seasoning_->setProgress(seasoning_->getProgress() + kPoundedCellGain);
  }
  // The hook finds the new progress already stored, but the bar still shows the old one until the
  // hammer copy lands.
  if (settings_.onBlow) settings_.onBlow();
  ready_ = false;
  // On the scene, not the shared timer: a scene left within the rest must not be called back.
  step_->delayExecute(kRestSeconds, [this] { ready_ = true; });
  showBlow(point);
}

void SteakHammer::fly(const Vec2& point, const std::function<void(VoSkeletonAnimation*)>& arrived) {
  VoLayerJson* root = step_->sceneJson;
  // The mark depth is read here without being raised. It is dereferenced as soon as there are a
  // hammer and a root, so it must be set along with them.
  VoBase* copy = settings_.hammer && root ? settings_.hammer->cloneToNode(root, *settings_.markZOrder, false, true)
                                          : nullptr;
  auto* clone = copy ? dynamic_cast<VoSkeletonAnimation*>(copy->nodeInstance()) : nullptr;
  if (!clone) {
    // A hammer the document lacks was named at set-up.
    if (settings_.hammer) engine::log("P002_01: the hammer could not be cloned; the hit goes on without it");
    arrived(nullptr);
    return;
  }
  // The copy is not removed here: both callers end their own sequence on it with RemoveSelf, and a
  // new caller has to do the same.
  Interaction::move(clone, 0, placeIn(root, point), 0.f, kFlySeconds, Vec2::ZERO, 1.f, nullptr,
                    engine::CallFunc::create([clone, arrived] { arrived(clone); }));
}

void SteakHammer::showBlow(const Vec2& point) {
  fly(point, [this, point](VoSkeletonAnimation* clone) {
    // The progress rose in pound(), before the flight; the bar follows only now so that it moves
    // with the impact.
    if (settings_.bar) settings_.bar->setPercentage(seasoning_->getProgress());
    if (clone) {
      clone->playAnimation("aniBeat", false);
      const engine::skel::Animation* beat = clone->getAnimation("aniBeat");
      // The meat appears when the beat has played out, and only then does the copy fade. An
      // unknown animation counts as 0 s, which brings the meat without a wait.
      clone->runAction(engine::Sequence::create(
          engine::DelayTime::create(beat ? beat->getDuration() : 0.f),
          engine::CallFunc::create([this, point] { addMeat(point); }), engine::FadeOut::create(kFadeSeconds),
          engine::RemoveSelf::create(), nullptr));
    } else {
      addMeat(point);
    }
    Common::sound.play("P002:002");
    if (steak_) steak_->playAnimation("aniBeat", false);
    addSplash(point);
    if (clone) GameUtils::playParticle(clone, "particles/hit.plist", Vec2::ZERO, clone->getLocalZOrder() - 1, false);
    if (!settings_.bar && seasoning_->isFull() && settings_.onFilledWithoutBar) {
      step_->delayExecute(kBarHideSeconds, settings_.onFilledWithoutBar);
    }
  });
}

void SteakHammer::miss(const Vec2& point) {
  Common::sound.play("P002:003");
  // No timer ends this rest. The hammer is ready again once the copy has shaken and faded.
  ready_ = false;
  fly(point, [this](VoSkeletonAnimation* clone) {
    if (!clone) {
      // Without a copy there is no sequence to set the flag later, so the hammer would stay locked
      // if this were left out.
      ready_ = true;
      return;
    }
    clone->playAnimation("aniBeat", false);
    clone->runAction(engine::Sequence::create(CookingStep::missedBlowShake(), engine::FadeOut::create(kMissFadeSeconds),
                                              engine::CallFunc::create([this] { ready_ = true; }),
                                              engine::RemoveSelf::create(), nullptr));
  });
}

void SteakHammer::addMeat(const Vec2& point) {
  if (!settings_.meat || !marks_) return;
  VoBase* copy = settings_.meat->clone(false, true);
  if (!copy) return;
  engine::Node* piece = copy->nodeInstance();
  piece->setPosition(placeIn(marks_, point));
  // Raising the shared depth with each piece puts a later one above those before it.
  marks_->addChild(piece, (*settings_.markZOrder)++);
  // A faded piece is gone for good; it must not travel on with the seasoning layer.
  piece->runAction(engine::Sequence::create(engine::DelayTime::create(kMeatShownSeconds),
                                            engine::FadeOut::create(kMeatFadeSeconds), engine::RemoveSelf::create(),
                                            nullptr));
}

void SteakHammer::addSplash(const Vec2& point) {
  // Only a draw of 1 goes on, so some blows leave neither splash nor sound.
  if (VoUtils::randomInt(2) != 1) return;
  // The sound goes with the draw, not the picture: it plays even when the splash node or its layer
  // is missing.
  Common::sound.play("P002:004");
  if (!settings_.splash || !under_) return;
  VoBase* copy = settings_.splash->clone(false, true);
  if (!copy) return;
  engine::Node* splash = copy->nodeInstance();
  splash->setPosition(placeIn(under_, point));
  // The draw is an index into the scale table, so the 3 must change with the number of entries.
  splash->setScale(kSplashScales[VoUtils::randomInt(3)]);
  splash->setRotation(static_cast<float>(VoUtils::randomInt(360)));
  under_->addChild(splash, *settings_.markZOrder);
}
