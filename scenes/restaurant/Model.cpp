/*
 * Plays one character of the restaurant, from its figure and voice to its bubbles and meal. A
 * chef's figure is built from a skeleton file, a guest's is taken out of its layout document.
 * Longer scenes such as the hello, the meal and the farewell are chains: a completion listener
 * looks at the track that ended and starts the next step. A seated guest also has an overlay that
 * is a separate node, so animations, facing and fading are passed on to it. Taps end in
 * pSceneDoAction(), which hands the decision to the owning scene.
 */
#include "scenes/restaurant/Model.h"

#include <string>
#include <utility>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "platform/VoUtils.h"
#include "scenes/restaurant/ModelCast.h"
#include "scenes/restaurant/ModelOwner.h"
#include "scenes/restaurant/ThinkBubble.h"
#include "shell/Common.h"
#include "shell/ZOrder.h"

namespace {

using engine::Node;
using engine::Vec2;

// The listeners tell the steps of a chain apart by track number alone, so two steps of one chain
// must not share a track. Different chains may, as the hello and the meal do with tracks 1 and 2.
constexpr int kIdleTrack = 0;
constexpr int kHappyTrack = 1;  // also "aniStop"
constexpr int kBiteTrack = 2;   // also "aniHello"
constexpr int kFullTrack = 3;
constexpr int kLeaveTrack = 10;

void logModel(int modelNO, const char* what, const std::string& name) {
  engine::logPrint(engine::LogPriority::WARN, "Model", "model %d: %s %s", modelNO, what, name.c_str());
}

std::string numbered(const char* stem, int number) { return VoUtils::stringAddInt(stem, number, 2); }

}  // namespace

Model* Model::create(int modelNO) {
  auto* model = new Model();
  if (!model->initWithModelNO(modelNO)) {
    // A failed model is not yet in the autorelease pool, so it is deleted directly. A successful
    // one is returned autoreleased and must be added to a parent or retained to live on.
    delete model;
    return nullptr;
  }
  model->autorelease();
  return model;
}

// Passing the flag at all, even false, picks the version built from a skeleton pair instead of the
// chef or guest version.
Model* Model::create(int modelNO, bool frontLayer) {
  auto* model = new Model();
  if (!model->initWithModelNO(modelNO, frontLayer)) {
    delete model;
    return nullptr;
  }
  model->autorelease();
  return model;
}

Model::Model() = default;

Model::~Model() {
  // The figure may outlive the model (the overlay follows it): it must not call back here.
  if (skeleton_) skeleton_->setCompleteListener(nullptr);
}

const char* Model::voiceGroup(int modelNO) { return ModelCast::voiceGroup(modelNO); }

bool Model::initWithModelNO(int modelNO) {
  if (!VoLayer::init()) return false;
  setAnchorPoint(Vec2::ZERO);
  modelNO_ = modelNO;
  // A chef has no layout document and so gets no shadow and no seat mark. For a guest, a missing
  // document or skeleton refuses the model, while a missing shadow is only logged.
  if (ModelCast::isChef(modelNO)) {
    modelName_ = kChefSkeleton;
    if (!buildFigure(modelName_)) return false;
  } else {
    const ModelCast::GuestRow* row = ModelCast::guest(modelNO);
    if (!row) {
      logModel(modelNO, "is no character;", "refused");
      return false;
    }
    layoutDoc_ = VoLayerJson::create(row->document);
    if (!layoutDoc_) {
      logModel(modelNO, "cannot build its document", row->document);
      return false;
    }
    layoutDoc_->setPosition(Vec2::ZERO);
    addChild(layoutDoc_.get(), 0);
    skeleton_ = layoutDoc_->getSubSkeleton("model_sk");
    if (!skeleton_) {
      logModel(modelNO, "has no skeleton \"model_sk\" in", row->document);
      return false;
    }
    playAniIdle();
    shadow_ = layoutDoc_->getSubNode("shadow");
    if (shadow_) {
      shadow_->setVisible(false);
    } else {
      logModel(modelNO, "has no \"shadow\" in", row->document);
    }
  }
  skeleton_->noClickMoveEffect();
  // The floors beneath still receive the touch, so a drag that starts on a guest scrolls.
  skeleton_->setTouchSwallowsTouches(false);
  touch_.bind(skeleton_.get());
  return true;
}

// Unlike the other version, this one binds no touch to the figure.
bool Model::initWithModelNO(int modelNO, bool frontLayer) {
  if (!VoLayer::init()) return false;
  setAnchorPoint(Vec2::ZERO);
  modelNO_ = modelNO;
  const ModelCast::SkeletonPair* pair = ModelCast::pair(modelNO);
  if (!pair) {
    logModel(modelNO, "has no skeleton pair;", "refused");
    return false;
  }
  modelName_ = pair->first;
  if (frontLayer) {
    // The front figure starts hidden, so whoever creates it has to make it visible.
    setVisible(false);
    modelName_ = pair->second;
  }
  if (!buildFigure(modelName_)) return false;
  playAniIdle();
  return true;
}

bool Model::buildFigure(const std::string& name) {
  skeleton_ = name.empty() ? nullptr : VoSkeletonAnimation::createWithFile(name, 1.f);
  if (!skeleton_) {
    logModel(modelNO_, "cannot build its skeleton", name.empty() ? std::string("(none)") : name);
    return false;
  }
  skeleton_->saveCurrentProperties();
  addChild(skeleton_.get(), 0);
  if (ModelCast::isChef(modelNO_)) {
    const char* skin = modelNO_ == kBoyChef ? "boy" : "girl";
    // A missing skin does not refuse the chef; the figure stays with the skin it has.
    if (!skeleton_->setSkin(skin)) logModel(modelNO_, "has no skin", skin);
  }
  return true;
}

void Model::setSkeleton(VoSkeletonAnimation* skeleton) { skeleton_ = skeleton; }

void Model::onEnter() { VoLayer::onEnter(); }

void Model::onEnterTransitionDidFinish() { VoLayer::onEnterTransitionDidFinish(); }

// ---------------------------------------------------------------- completion

void Model::setSkeletonCompleteListener(std::function<void(int)> listener) {
  completion_.listen(skeleton_.get(), std::move(listener));
}

void Model::playAndGoOn(const char* name, int track) {
  if (!completion_.playAndGoOn(skeleton_.get(), name, track)) {
    logModel(modelNO_, "has no animation (going on without it):", name);
  }
}

void Model::playVoice(const char* line) const {
  const std::string group = voiceGroup(modelNO_);
  // A character without a voice group stays silent. Otherwise the sound's key is the group, a
  // colon and the line.
  if (group.empty()) return;
  Common::sound.play(group + ":" + line);
}

// The result is null when there is no owner or it is not a ModelOwner, so callers check it before
// use.
ModelOwner* Model::owner() const { return dynamic_cast<ModelOwner*>(owned_); }

// ---------------------------------------------------------------- animations

void Model::playAniIdle() {
  if (skeleton_ && skeleton_->getAnimation("aniIdle")) skeleton_->playAnimation("aniIdle", true, kIdleTrack);
}

void Model::playAniRun(bool run) {
  // False does not stop a run; playAniIdle() does, as it replaces the run on the same track.
  if (run && skeleton_) skeleton_->playAnimation("aniRun", true, kIdleTrack);
}

void Model::playAniHello(bool sayHi, const std::function<void()>& done, bool stopFirst) {
  if (!skeleton_) return;
  // The listener copies done because the reference may be gone by the time the animations end.
  // With stopFirst the chain is "aniStop" on track 1, "aniHello" on track 2, then idle and done;
  // without it the chain begins at "aniHello".
  setSkeletonCompleteListener([this, done](int track) {
    if (track == kHappyTrack) {
      playAndGoOn("aniHello", kBiteTrack);
    } else if (track == kBiteTrack) {
      playAniIdle();
      if (done) done();
    }
  });
  if (stopFirst) {
    skeleton_->stopAllAnimation();
    playAndGoOn("aniStop", kHappyTrack);
  } else {
    playAndGoOn("aniHello", kBiteTrack);
  }
  if (sayHi) playVoice("hi");
}

void Model::addSeatSkeleton() {
  // The overlay is built once and hangs beside the model under the same parent, so the model must
  // have been added to the scene before it sits down.
  if (overlay_.skeleton()) return;
  const ModelCast::GuestRow* row = ModelCast::guest(modelNO_);
  if (!row) return;
  Node* parent = getParent();
  if (!parent) {
    logModel(modelNO_, "has no parent for its seated overlay", row->seated);
    return;
  }
  if (!overlay_.build(row->seated, parent, getLocalZOrder() + ZOrder::Model::kOverlayAbove, skeleton_.get())) {
    logModel(modelNO_, "cannot build its seated overlay", row->seated);
  }
}

void Model::playAniSeat() {
  if (!skeleton_) return;
  if (Node* mark = layoutDoc_ ? layoutDoc_->getSubNode("sit_pos") : nullptr) {
    skeleton_->setPosition(mark->getPosition());
  } else {
    logModel(modelNO_, "has no seat mark", "sit_pos");
  }
  addSeatSkeleton();
  if (!skeleton_->getAnimation("aniSeatidle")) return;
  skeleton_->stopAllAnimation();
  // Played once rather than looped, so that each end can draw the next animation.
  skeleton_->playAnimation("aniSeatidle", false, kIdleTrack);
  setSkeletonCompleteListener([this](int track) {
    if (track != kIdleTrack) return;
    // About four draws in five give the plain idle: 0.2 and above picks "aniSeatidle", 0.1 picks
    // "aniSeatspecial". The overlay replays the same name to stay in step with the figure.
    const char* name = static_cast<float>(engine::Random::randUnit()) >= 0.2f ? "aniSeatidle" : "aniSeatspecial";
    skeleton_->playAnimation(name, false, kIdleTrack);
    overlay_.replay(name);
  });
}

void Model::bite(const std::string& eatName) {
  if (meal_.drunk()) {
    Common::sound.play("P051:016");
  } else {
    playVoice("eat");
  }
  playAndGoOn(eatName.c_str(), kBiteTrack);
  overlay_.replay(eatName.c_str());
  // Hands the bite to the meal, whose bitesTaken() is what ends the chain in playAniEat().
  eatFood();
}

void Model::playAniEat() {
  if (!skeleton_) return;
  const std::string happy = numbered("aniSeathappy", meal_.kind());
  const std::string eat = numbered("aniEat", meal_.kind());
  // The soup has no full animation: it sits on, drawing its idle each time.
  auto full = [this] {
    const char* name = "aniFull";
    // Other kinds repeat "aniFull". Each end on the full track calls this again, so the guest
    // keeps sitting until another chain takes over.
    if (meal_.kind() == 3) name = static_cast<float>(engine::Random::randUnit()) < 0.5f ? "aniSeatidle" : "aniSeatspecial";
    skeleton_->playAnimation(name, false, kFullTrack);
    overlay_.replay(name);
  };

  skeleton_->stopAllAnimation();
  overlay_.stop();
  setSkeletonCompleteListener([this, eat, full](int track) {
    if (track == kHappyTrack) {
      bite(eat);
    } else if (track == kBiteTrack) {
      // The end of the happy animation starts the first bite and each bite's end starts the next.
      // With bites() at 3 and each bite counting one, the checks 1 < 3 and 2 < 3 go on, and 3 < 3
      // ends the meal.
      if (meal_.bitesTaken() < meal_.bites()) {
        bite(eat);
        return;
      }
      full();
      // The scene hears of the finished meal once: this branch belongs to the bite track, and from
      // here on only the full track is played. The guest already shows its full look when the call
      // is made.
      if (ModelOwner* scene = owner()) scene->guestEatDone(this);
    } else if (track == kFullTrack) {
      full();
    }
  });
  playAndGoOn(happy.c_str(), kHappyTrack);
  overlay_.play(happy.c_str());
  playVoice(static_cast<float>(engine::Random::randUnit()) > 0.5f ? "happy" : "ready");
}

void Model::playAniLeave(float seconds) {
  playVoice(static_cast<float>(engine::Random::randUnit()) > 0.4f ? "thank" : "happy");
  if (!skeleton_) return;
  skeleton_->stopAllAnimation();
  overlay_.stop();
  setSkeletonCompleteListener([this, seconds](int track) {
    if (track != kLeaveTrack) return;
    setSkeletonCompleteListener(nullptr);
    skeleton_->stopAllAnimation();
    overlay_.stop();
    skeleton_->playAnimation("aniFull", false, kFullTrack);
    overlay_.play("aniFull");
    fadeOutAndRemove(seconds);
  });
  // Only kind 2 has its own farewell; every other kind uses "aniSeathappy04". The fade waits for
  // the end of this animation on track 10.
  const char* name = meal_.kind() == 2 ? "aniSeathappy02" : "aniSeathappy04";
  playAndGoOn(name, kLeaveTrack);
  overlay_.play(name);
  overlay_.leaveFigure();
}

void Model::playAniLevelNoHeart(float seconds) {
  // This way out has no farewell animation or voice: the wish is silenced and the fade starts at
  // once.
  bubbles_.silenceWish();
  fadeOutAndRemove(seconds);
}

void Model::fadeOutAndRemove(float seconds) {
  // The overlay is not a child of the model, so neither the model's fade nor its removal reaches
  // it, and it needs its own over the same time.
  overlay_.fadeOutAndRemove(seconds);
  runAction(engine::Sequence::create(engine::FadeOut::create(seconds), engine::RemoveSelf::create(true)));
}

// ---------------------------------------------------------------- serving

void Model::addFood(Node* plateLayer) {
  // A negative wanted dish means that the guest has ordered nothing, and no plate is served.
  if (wantedFood_ >= 0) meal_.serve(plateLayer, modelNO_, eatIndex_);
}

void Model::eatFood() { meal_.bite(overlay_.skeleton()); }

// ---------------------------------------------------------------- bubbles

void Model::showStandBubble() { bubbles_.showStand(); }

// The bubble is drawn from the two dish numbers as they are now, so they have to be set before
// this call.
void Model::showSitBubble() { bubbles_.showSit(wantedFood_, finishFood_); }

void Model::showHappyBubble(bool visible) { bubbles_.showHappy(visible); }

void Model::showFaceBubble(Node* anchor, float scale) { bubbles_.showFace(skeleton_.get(), anchor, scale); }

void Model::removeBubble() { bubbles_.remove(); }

// A tap on the figure counts as a tap on its bubble, provided the bubble exists and can be called.
void Model::skeletonClicked() {
  ThinkBubble* bubble = bubbles_.bubble();
  if (!bubble || !bubble->getCanBubbleCall()) return;
  // The kind is read before the bubble reacts, and the bubble is disabled before the scene acts,
  // so a quick second tap does not ask for the same thing again.
  const int kind = bubble->getType();
  bubble->setEnabled(false, true);
  bubble->doThinkBubbleClickAction();
  pSceneDoAction(kind);
}

void Model::onThinkBubbleClicked(Node* node, VoTouchEvent*) {
  // A node that is not a ThinkBubble is ignored.
  if (auto* bubble = dynamic_cast<ThinkBubble*>(node)) pSceneDoAction(bubble->getType());
}

void Model::pSceneDoAction(int kind) {
  ModelOwner* scene = owner();
  if (!scene) return;
  switch (kind) {
    case ThinkBubble::kSeat:
      scene->guestMoveToRoom(this);
      break;
    case ThinkBubble::kHappyFace:
      scene->guestLeave(this);
      break;
    case ThinkBubble::kChefFace:
      scene->gotoOtherScene(RestaurantEntry::Staff);
      break;
    default:
      // Every kind without a case of its own is taken as a food wish.
      scene->gotoFoodScene(this);
      break;
  }
}

void Model::showShadow() {
  if (shadow_) shadow_->setVisible(true);
}

void Model::hideShadow() {
  if (shadow_) shadow_->setVisible(false);
}

// ---------------------------------------------------------------- facing

void Model::setToLeft() {
  if (skeleton_) skeleton_->setScaleX(-1.f);
  isLeft_ = true;
  // The overlay has to be mirrored separately or it would face away from the figure beneath it.
  overlay_.setScaleX(-1.f);
}

void Model::setToRight() {
  if (skeleton_) skeleton_->setScaleX(1.f);
  isLeft_ = false;
  overlay_.setScaleX(1.f);
}

void Model::turnSide() {
  // The side comes from the recorded flag, not from the figure's scale, so facing should be
  // changed through these methods to keep the two in agreement.
  if (isLeft_) {
    setToRight();
  } else {
    setToLeft();
  }
}
