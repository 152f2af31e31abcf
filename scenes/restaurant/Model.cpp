#include "scenes/restaurant/Model.h"

#include <array>
#include <string>
#include <utility>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "framework/TouchBinder.h"
#include "gameplay/GameUtils.h"
#include "platform/VoUtils.h"
#include "scenes/restaurant/ModelOwner.h"
#include "scenes/restaurant/RestaurantTouchLock.h"
#include "scenes/restaurant/ThinkBubble.h"
#include "shell/Common.h"
#include "shell/Food.h"
#include "shell/GameSaveData.h"
#include "shell/ZOrder.h"

namespace {

using engine::Node;
using engine::Vec2;

struct GuestRow {
  const char* voice;
  const char* document;
  const char* seated;
};

// Guests 0 to 6. The grandpa's skeleton folder is spelled "gradpa" in the app's resources.
constexpr std::array<GuestRow, 7> kGuests = {{
    {"Alien", "game/json/npc_alien.json", "game/skeleton/npc/alien/alien02"},
    {"Grandpa", "game/json/npc_grandpa.json", "game/skeleton/npc/gradpa/gradpa02"},
    {"Mermaid", "game/json/npc_mermaid.json", "game/skeleton/npc/mermaid/mermaid02"},
    {"Seagull", "game/json/npc_seagull.json", "game/skeleton/npc/seagull/seagull02"},
    {"Sister", "game/json/npc_sister.json", "game/skeleton/npc/sister/sister02"},
    {"Smurf", "game/json/npc_smurf.json", "game/skeleton/npc/smurf/smurf02"},
    {"Uncle", "game/json/npc_uncle.json", "game/skeleton/npc/uncle/uncle02"},
}};

// The figures of the skeleton pairs: the figure itself and its front layer. The chefs have no
// front layer; rows 0 and 2 are the same pair.
struct SkeletonPair {
  const char* first;
  const char* second;
};
constexpr std::array<SkeletonPair, 11> kSkeletonPairs = {{
    {"game/skeleton/npc/haiou/haiou01", "game/skeleton/npc/haiou/haiou02"},
    {"game/skeleton/npc/dashu/dashu01", "game/skeleton/npc/dashu/dashu02"},
    {"game/skeleton/npc/haiou/haiou01", "game/skeleton/npc/haiou/haiou02"},
    {"game/skeleton/npc/pangdun/pangdun01", "game/skeleton/npc/pangdun/pangdun02"},
    {"game/skeleton/npc/meirenyu/meirenyu01", "game/skeleton/npc/meirenyu/meirenyu02"},
    {"game/skeleton/npc/laoyeye/laoyeye01", "game/skeleton/npc/laoyeye/laoyeye02"},
    {"game/skeleton/npc/dajiejie/dajiejie01", "game/skeleton/npc/dajiejie/dajiejie02"},
    {"game/skeleton/npc/lanjingling/lanjingling01", "game/skeleton/npc/lanjingling/lanjingling02"},
    {Model::kChefSkeleton, ""},
    {Model::kChefSkeleton, ""},
    {"game/skeleton/npc/xiaochouyu/xiaochouyu01", "game/skeleton/npc/xiaochouyu/xiaochouyu02"},
}};

constexpr int kIdleTrack = 0;
constexpr int kHappyTrack = 1;  // also "aniStop"
constexpr int kBiteTrack = 2;   // also "aniHello"
constexpr int kFullTrack = 3;
constexpr int kLeaveTrack = 10;

// The seated overlay is drawn this far above the figure, over the table.
constexpr int kOverlayZ = 600;

const GuestRow* guestRow(int modelNO) {
  return modelNO >= 0 && modelNO < static_cast<int>(kGuests.size()) ? &kGuests[static_cast<size_t>(modelNO)]
                                                                     : nullptr;
}

bool isChef(int modelNO) { return modelNO == Model::kGirlChef || modelNO == Model::kBoyChef; }

void logModel(int modelNO, const char* what, const std::string& name) {
  engine::logPrint(engine::LogPriority::WARN, "Model", "model %d: %s %s", modelNO, what, name.c_str());
}

std::string numbered(const char* stem, int number) { return VoUtils::stringAddInt(stem, number, 2); }

}  // namespace

Model* Model::create(int modelNO) {
  auto* model = new Model();
  if (!model->initWithModelNO(modelNO)) {
    delete model;
    return nullptr;
  }
  model->autorelease();
  return model;
}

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

const char* Model::voiceGroup(int modelNO) {
  if (const GuestRow* row = guestRow(modelNO)) return row->voice;
  if (modelNO == kGirlChef) return "Dazer";
  if (modelNO == kBoyChef) return "Jamie";
  return "";
}

bool Model::initWithModelNO(int modelNO) {
  if (!VoLayer::init()) return false;
  setAnchorPoint(Vec2::ZERO);
  modelNO_ = modelNO;
  if (isChef(modelNO)) {
    modelName_ = kChefSkeleton;
    if (!buildFigure(modelName_)) return false;
  } else {
    const GuestRow* row = guestRow(modelNO);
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
  bindSkeletonTouches();
  return true;
}

bool Model::initWithModelNO(int modelNO, bool frontLayer) {
  if (!VoLayer::init()) return false;
  setAnchorPoint(Vec2::ZERO);
  modelNO_ = modelNO;
  if (modelNO < 0 || modelNO >= static_cast<int>(kSkeletonPairs.size())) {
    logModel(modelNO, "has no skeleton pair;", "refused");
    return false;
  }
  const SkeletonPair& pair = kSkeletonPairs[static_cast<size_t>(modelNO)];
  modelName_ = pair.first;
  if (frontLayer) {
    setVisible(false);
    modelName_ = pair.second;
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
  if (isChef(modelNO_)) {
    const char* skin = modelNO_ == kBoyChef ? "boy" : "girl";
    if (!skeleton_->setSkin(skin)) logModel(modelNO_, "has no skin", skin);
  }
  return true;
}

void Model::bindSkeletonTouches() {
  TouchBinder::bind(skeleton_, this, &Model::onSkeletonTouchAble, &Model::onSkeletonWillMoveTo,
                    &Model::onSkeletonTouchEnded);
}

void Model::setSkeleton(VoSkeletonAnimation* skeleton) { skeleton_ = skeleton; }

void Model::onEnter() { VoLayer::onEnter(); }

void Model::onEnterTransitionDidFinish() { VoLayer::onEnterTransitionDidFinish(); }

// ---------------------------------------------------------------- completion

void Model::setSkeletonCompleteListener(std::function<void(int)> listener) {
  ++completeGeneration_;
  completeListener_ = std::move(listener);
  if (!skeleton_) return;
  if (!completeListener_) {
    skeleton_->setCompleteListener(nullptr);
    return;
  }
  skeleton_->setCompleteListener([this](int track, int) {
    // A copy: the listener may replace itself.
    if (std::function<void(int)> listener = completeListener_) listener(track);
  });
}

void Model::playAndGoOn(const char* name, int track) {
  if (!skeleton_ || skeleton_->playAnimation(name, false, track)) return;
  logModel(modelNO_, "has no animation (going on without it):", name);
  const unsigned generation = completeGeneration_;
  skeleton_->runActionDelay(0.f, [this, generation, track] {
    if (generation != completeGeneration_) return;
    if (std::function<void(int)> listener = completeListener_) listener(track);
  });
}


void Model::playVoice(const char* line) const {
  const std::string group = voiceGroup(modelNO_);
  if (group.empty()) return;
  Common::sound.play(group + ":" + line);
}

ModelOwner* Model::owner() const { return dynamic_cast<ModelOwner*>(owned_); }

// ---------------------------------------------------------------- animations

void Model::playAniIdle() {
  if (skeleton_ && skeleton_->getAnimation("aniIdle")) skeleton_->playAnimation("aniIdle", true, kIdleTrack);
}

void Model::playAniRun(bool run) {
  if (run && skeleton_) skeleton_->playAnimation("aniRun", true, kIdleTrack);
}

void Model::playAniHello(bool sayHi, const std::function<void()>& done, bool stopFirst) {
  if (!skeleton_) return;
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
  if (seatSkeleton_) return;
  const GuestRow* row = guestRow(modelNO_);
  if (!row) return;
  Node* parent = getParent();
  if (!parent) {
    logModel(modelNO_, "has no parent for its seated overlay", row->seated);
    return;
  }
  seatSkeleton_ = VoSkeletonAnimation::createWithFile(row->seated, 1.f);
  if (!seatSkeleton_) {
    logModel(modelNO_, "cannot build its seated overlay", row->seated);
    return;
  }
  parent->addChild(seatSkeleton_.get(), getLocalZOrder() + kOverlayZ);
  if (skeleton_) {
    seatSkeleton_->setScaleX(skeleton_->getScaleX());
    seatSkeleton_->followNode(skeleton_.get(), Vec2::ZERO, true, true);
  }
  seatSkeleton_->stopAllAnimation();
  seatSkeleton_->playAnimation("aniSeatidle", true, kIdleTrack);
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
  skeleton_->playAnimation("aniSeatidle", false, kIdleTrack);
  setSkeletonCompleteListener([this](int track) {
    if (track != kIdleTrack) return;
    const char* name = static_cast<float>(engine::Random::randUnit()) >= 0.2f ? "aniSeatidle" : "aniSeatspecial";
    skeleton_->playAnimation(name, false, kIdleTrack);
    playOnOverlay(name);
  });
}

void Model::playOnOverlay(const char* name) {
  if (!seatSkeleton_) return;
  seatSkeleton_->stopAllAnimation();
  seatSkeleton_->playAnimation(name, false, kIdleTrack);
}

void Model::bite(const std::string& eatName) {
  if (eatKind_ == 2 || eatKind_ == 3) {
    Common::sound.play("P051:016");
  } else {
    playVoice("eat");
  }
  playAndGoOn(eatName.c_str(), kBiteTrack);
  playOnOverlay(eatName.c_str());
  eatFood();
}

void Model::playAniEat() {
  if (!skeleton_) return;
  const std::string happy = numbered("aniSeathappy", eatKind_);
  const std::string eat = numbered("aniEat", eatKind_);
  // The soup has no full animation: it sits on, drawing its idle each time.
  auto full = [this] {
    const char* name = "aniFull";
    if (eatKind_ == 3) name = static_cast<float>(engine::Random::randUnit()) < 0.5f ? "aniSeatidle" : "aniSeatspecial";
    skeleton_->playAnimation(name, false, kFullTrack);
    playOnOverlay(name);
  };

  skeleton_->stopAllAnimation();
  if (seatSkeleton_) seatSkeleton_->stopAllAnimation();
  setSkeletonCompleteListener([this, eat, full](int track) {
    if (track == kHappyTrack) {
      bite(eat);
    } else if (track == kBiteTrack) {
      if (biteCount_ < eatCount_) {
        bite(eat);
        return;
      }
      full();
      if (ModelOwner* scene = owner()) scene->guestEatDone(this);
    } else if (track == kFullTrack) {
      full();
    }
  });
  playAndGoOn(happy.c_str(), kHappyTrack);
  if (seatSkeleton_) seatSkeleton_->playAnimation(happy.c_str(), false, kIdleTrack);
  playVoice(static_cast<float>(engine::Random::randUnit()) > 0.5f ? "happy" : "ready");
}

void Model::playAniLeave(float seconds) {
  playVoice(static_cast<float>(engine::Random::randUnit()) > 0.4f ? "thank" : "happy");
  if (!skeleton_) return;
  skeleton_->stopAllAnimation();
  if (seatSkeleton_) seatSkeleton_->stopAllAnimation();
  setSkeletonCompleteListener([this, seconds](int track) {
    if (track != kLeaveTrack) return;
    setSkeletonCompleteListener(nullptr);
    skeleton_->stopAllAnimation();
    if (seatSkeleton_) seatSkeleton_->stopAllAnimation();
    skeleton_->playAnimation("aniFull", false, kFullTrack);
    if (seatSkeleton_) seatSkeleton_->playAnimation("aniFull", false, kIdleTrack);
    fadeOutAndRemove(seconds);
  });
  const char* name = eatKind_ == 2 ? "aniSeathappy02" : "aniSeathappy04";
  playAndGoOn(name, kLeaveTrack);
  if (seatSkeleton_) {
    seatSkeleton_->playAnimation(name, false, kIdleTrack);
    seatSkeleton_->followNode(nullptr);
  }
}

void Model::playAniLevelNoHeart(float seconds) {
  sitBubbleOff_ = true;
  fadeOutAndRemove(seconds);
}

void Model::fadeOutAndRemove(float seconds) {
  if (seatSkeleton_) {
    seatSkeleton_->runAction(
        engine::Sequence::create(engine::FadeOut::create(seconds), engine::RemoveSelf::create(true)));
  }
  runAction(engine::Sequence::create(engine::FadeOut::create(seconds), engine::RemoveSelf::create(true)));
}

// ---------------------------------------------------------------- serving

void Model::addFood(Node* plateLayer) {
  if (wantedFood_ < 0) return;
  biteCount_ = 0;
  eatKind_ = 1;
  eatCount_ = 3;
  auto* food = dynamic_cast<Food*>(GameSaveData::getInstance()->getFood());
  if (!food) {
    logModel(modelNO_, "is served, but no dish is held;", "nothing shown");
    return;
  }
  eatKind_ = food->getEatIndex();
  eatCount_ = food->getEatCount();
  if (!plateLayer) {
    logModel(modelNO_, "is served without a plate layer;", "the dish is not shown");
    return;
  }
  const std::string anchorName = VoUtils::stringAddInt("p", food->getFoodTag(), 3);
  Node* anchor = plateLayer->getChildByName(anchorName);
  Node* plate = plateLayer->getChildByName("plate");
  Node* dish = anchor && anchor->getParent() ? food->getP051Food(eatIndex_) : nullptr;
  if (!dish) {
    logModel(modelNO_, "cannot show its dish at the plate anchor", anchorName);
  } else {
    if (dish->getParent()) dish->removeFromParentAndCleanup(false);
    dish->setPosition(anchor->getPosition());
    dish->setName("showFood");
    anchor->getParent()->addChild(dish, anchor->getLocalZOrder());
  }
  if (food->needHidePlate() && plate) plate->setVisible(false);
  if (dish) GameUtils::onPlayParticle(dish, "hit", Vec2::ZERO, "xxx", 0);
  if (plate) GameUtils::playParticle(plate, "particles/food.plist", Vec2::ZERO, ZOrder::kOverPopups, true);
}

void Model::eatFood() {
  ++biteCount_;
  if (auto* food = dynamic_cast<Food*>(GameSaveData::getInstance()->getFood())) {
    food->eatFood(biteCount_, seatSkeleton_.get());
  }
}

// ---------------------------------------------------------------- bubbles

ThinkBubble* Model::makeBubble(int kind, float direction) {
  removeBubble();
  ThinkBubble* bubble = ThinkBubble::create(kind, direction);
  if (!bubble) return nullptr;
  bubble->setOnThinkBubbleClickCallBack([this](Node* node, VoTouchEvent* event) { onThinkBubbleClicked(node, event); });
  bubble_ = bubble;
  return bubble;
}

bool Model::placeAtMark(ThinkBubble* bubble, const char* mark) {
  Node* node = layoutDoc_ ? layoutDoc_->getSubNode(mark) : nullptr;
  if (!node || !node->getParent()) {
    logModel(modelNO_, "has no bubble mark", mark);
    removeBubble();
    return false;
  }
  bubble->setPosition(node->getPosition());
  node->getParent()->addChild(bubble, node->getLocalZOrder());
  return true;
}

void Model::showStandBubble() {
  ThinkBubble* bubble = makeBubble(ThinkBubble::kSeat, 1.f);
  if (!bubble) return;
  bubble->setScale(1.f);
  placeAtMark(bubble, "bubble_stand_pos");
}

void Model::showSitBubble() {
  removeBubble();
  if (wantedFood_ < 0 || finishFood_ >= 0 || sitBubbleOff_) return;
  if (ThinkBubble* bubble = makeBubble(wantedFood_, -1.f)) placeAtMark(bubble, "bubble_sit_pos");
}

void Model::showHappyBubble(bool visible) {
  ThinkBubble* bubble = makeBubble(ThinkBubble::kHappyFace, -1.f);
  if (bubble && placeAtMark(bubble, "bubble_sit_pos")) bubble->setVisible(visible);
}

void Model::showFaceBubble(Node* anchor, float scale) {
  if (!anchor || !skeleton_) {
    removeBubble();
    logModel(modelNO_, "gets no face bubble:", anchor ? "no figure" : "no anchor");
    return;
  }
  ThinkBubble* bubble = makeBubble(ThinkBubble::kChefFace, 1.f);
  if (!bubble) return;
  const Vec2 world = anchor->getParent() ? anchor->getParent()->convertToWorldSpace(anchor->getPosition())
                                         : anchor->getPosition();
  bubble->setPosition(skeleton_->convertToNodeSpace(world));
  if (scale != 0.f) bubble->setScale(1.f / scale);
  skeleton_->addChild(bubble);
}

void Model::removeBubble() {
  if (!bubble_) return;
  bubble_->removeFromParentAndCleanup(true);
  bubble_ = nullptr;
}

void Model::skeletonClicked() {
  if (!bubble_ || !bubble_->getCanBubbleCall()) return;
  const int kind = bubble_->getType();
  bubble_->setEnabled(false, true);
  bubble_->doThinkBubbleClickAction();
  pSceneDoAction(kind);
}

void Model::onThinkBubbleClicked(Node* node, VoTouchEvent*) {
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
  if (seatSkeleton_) seatSkeleton_->setScaleX(-1.f);
}

void Model::setToRight() {
  if (skeleton_) skeleton_->setScaleX(1.f);
  isLeft_ = false;
  if (seatSkeleton_) seatSkeleton_->setScaleX(1.f);
}

void Model::turnSide() {
  if (isLeft_) {
    setToRight();
  } else {
    setToLeft();
  }
}

// ---------------------------------------------------------------- touches on the figure

bool Model::onSkeletonTouchAble(Node*, VoTouchEvent* event) {
  return RestaurantTouchLock::takeFor(event, touchMoved_, touchStart_);
}

bool Model::onSkeletonWillMoveTo(Node* node, VoTouchEvent* event) {
  RestaurantTouchLock::endOnDrift(node, event, touchMoved_, touchStart_);
  return false;
}

void Model::onSkeletonTouchEnded(Node* node, VoTouchEvent*) {
  // The owner may remove this model from inside the calls below.
  engine::RefPtr<Model> keep(this);
  if (touchMoved_) {
    RestaurantTouchLock::release();
    return;
  }
  RestaurantTouchLock::releaseAfterTap(node);
  VoBase* figure = VoBase::convertToVoBase(node);
  if (bubble_) skeletonClicked();
  if (chefClickCallBack_) {
    if (figure) figure->setEnabled(false, true);
    const std::function<void(RestaurantEntry)> callback = chefClickCallBack_;
    callback(RestaurantEntry::Staff);
  }
}
