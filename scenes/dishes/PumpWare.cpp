/*
 * Lets the player drag a pump ware over the food and adds to the seasoning stage while it is
 * there. Taking the ware starts a repeating tick that runs until it is let go, and dragging it out
 * makes a copy that follows the layer. The moves only place the ware; each tick looks where the
 * nozzle is and presses, pumps or lets go. The copy's user data marks it as pressed, and busy_
 * holds the pumps back until the press animation ends.
 */
#include "scenes/dishes/PumpWare.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "document/VoSkeletonAnimation.h"
#include "document/SceneLookup.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/SeasoningStage.h"
#include "shell/Common.h"

namespace {

constexpr const char* kPlaceholder = "sprite";
constexpr const char* kNozzle = "collision_pos";
constexpr const char* kShadow = "shadow";
constexpr const char* kPictureSlot = "t04";
constexpr const char* kStreamSlot = "shui";
constexpr const char* kIdle = "aniIdle";
constexpr const char* kPress = "aniUse";
constexpr const char* kPumping = "aniUseidle";
constexpr const char* kLetGo = "aniUseback";
constexpr size_t kLayerPrefixLength = 6;

// The box of a rectangle of world space as seen from the node.
engine::Rect worldRectInNode(const engine::Rect& world, engine::Node* node) {
  // Converting two opposite corners and taking the smaller coordinates keeps the size positive
  // when the node is mirrored: x at 30 and 10 gives an origin of 10 and a width of 20.
  const engine::Vec2 a = node->convertToNodeSpace(world.origin);
  const engine::Vec2 b = node->convertToNodeSpace(world.origin + engine::Vec2(world.size.width, world.size.height));
  return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}


}  // namespace

// The length check keeps substr from throwing on a name shorter than the prefix; such a name gives
// an empty ware name.
std::string PumpWare::wareNameOf(const std::string& layerName) {
  return layerName.size() > kLayerPrefixLength ? layerName.substr(kLayerPrefixLength) : std::string();
}

std::unique_ptr<PumpWare> PumpWare::create(SeasoningStage& stage, VoLayer* layer, engine::Node* underLayer,
                                           PumpWareStyle style) {
  if (!layer) return nullptr;
  const std::string wareName = wareNameOf(layer->getName());
  const std::string skeletonName = style.skeletonPrefix + wareName;
  if (auto* placeholder = dynamic_cast<VoSprite*>(layer->getChildByName(kPlaceholder))) {
    // The touch box, position and scale all come from the placeholder, so they are read before it
    // is removed below.
    layer->setCustomizeTouchRect(worldRectInNode(placeholder->getContentRectInWorld(), layer), true);
    VoSkeletonAnimation* ware = VoSkeletonAnimation::createWithFile(style.skeleton);
    if (!ware) {
      engine::log("PumpWare: the ware skeleton \"%s\" cannot be loaded; \"%s\" is left out", style.skeleton.c_str(),
                  layer->getName().c_str());
      return nullptr;
    }
    ware->setPosition(placeholder->getPosition());
    ware->setName(skeletonName);
    ware->setScale(placeholder->getScaleX(), placeholder->getScaleY());
    layer->addChild(ware);
    ware->setAttachment(kPictureSlot, wareName.c_str());
    ware->playAnimation(kIdle, false, 0);
    placeholder->removeFromParent();
  }
  if (!SceneLookup("PumpWare", nullptr).optionalChildAs<VoSkeletonAnimation>(layer, skeletonName)) {
    engine::log("PumpWare: \"%s\" has no ware \"%s\"; it is left out", layer->getName().c_str(), skeletonName.c_str());
    return nullptr;
  }
  if (!layer->getChildByName(kNozzle)) {
    engine::log("PumpWare: \"%s\" has no \"%s\"; it is left out", layer->getName().c_str(), kNozzle);
    return nullptr;
  }
  return std::unique_ptr<PumpWare>(new PumpWare(stage, layer, underLayer, wareName, std::move(style)));
}

// Members are set in the order of their declaration: skeletonName_ reads the prefix from style
// before style_ moves it away, so style_ must stay declared after it.
PumpWare::PumpWare(SeasoningStage& stage, VoLayer* layer, engine::Node* underLayer, std::string wareName,
                   PumpWareStyle style)
    : stage_(stage),
      layer_(layer),
      node_(layer),
      underLayer_(underLayer),
      wareName_(std::move(wareName)),
      skeletonName_(style.skeletonPrefix + wareName_),
      style_(std::move(style)) {
  layer_->noClickMoveEffect();
  TouchBinder::bind(layer_, this, &PumpWare::onWareTouchAble, &PumpWare::onWareWillMoveTo, &PumpWare::onWareTouchEnded);
}

// The touch handlers, the tick and the press listener all lead back to this object, so each is
// taken off here. stage_ is a reference and has to outlive the ware, since stopTick asks it for
// the step.
PumpWare::~PumpWare() {
  stopTick();
  layer_->setOnTouchAble({});
  layer_->setOnWillMoveTo({});
  layer_->setOnTouchEnded({});
  if (VoSkeletonAnimation* copy = copySkeleton()) copy->setCompleteListener({});
}

VoSkeletonAnimation* PumpWare::copySkeleton() const {
  auto* copy = dynamic_cast<engine::Node*>(layer_->getUserRef());
  return copy ? SceneLookup("PumpWare", nullptr).childAs<VoSkeletonAnimation>(copy, skeletonName_.c_str()) : nullptr;
}

void PumpWare::showShadow(bool shown) {
  if (engine::Node* shadow = layer_->getChildByName(kShadow)) shadow->setVisible(shown);
}

bool PumpWare::onWareTouchAble(engine::Node*, VoTouchEvent* event) {
  CookingStep* step = stage_.getStep();
  if (!step || !event || !event->touch || (style_.mayTake && !style_.mayTake())) return false;
  if (style_.onHeld) style_.onHeld(true);
  CookingStep::holdBoardTool(layer_, style_.holdScale, true, style_.scaleTag);
  stage_.stopHint();
  touch_ = event->touch;
  stopTick();
  auto* tick = engine::RepeatForever::create(engine::Sequence::create(
      engine::DelayTime::create(style_.tickSeconds), engine::CallFunc::create([this] { pumpTick(); }), nullptr));
  tick->setTag(style_.tickTag);
  // The tick belongs to the step, not the layer: lift stops all the layer's actions and would stop
  // the tick with them. It waits first, so by default the first pumpTick comes 0.2 s after the
  // touch.
  step->runAction(tick);
  ticking_ = true;
  return true;
}

bool PumpWare::onWareWillMoveTo(engine::Node*, VoTouchEvent* event) {
  CookingStep* step = stage_.getStep();
  engine::Node* parent = layer_->getParent();
  if (!step || !event || !event->touch || !parent) return false;
  const engine::Vec2 finger = parent->convertToNodeSpace(event->touch->getLocation());
  if (!layer_->getUserRef()) {
    const bool out = style_.dragOutLeftOnly
                         ? event->isDragOutLeft(style_.dragOutRatio, style_.dragOutCross, style_.dragOutDistance)
                         : event->isDragOut(style_.dragOutRatio, style_.dragOutCross, style_.dragOutDistance);
    if (!out) return false;
    lift(step, finger);
    if (!style_.liftChased) return false;
  }
  if (layer_->getUserRef()) {
    layer_->stopActionByTag(style_.liftMoveTag);
    touch_ = event->touch;
    layer_->setPosition(finger);
  }
  return false;
}

void PumpWare::lift(CookingStep* step, const engine::Vec2& finger) {
  GameUtils::playSound(style_.liftSound.c_str());
  showShadow(false);
  // Ends the swell from the hold, which would otherwise work against the larger one started next.
  layer_->stopAllActions();
  engine::Action* swell = engine::ScaleTo::create(0.1f, layer_->getSavedScaleX() * style_.liftScale,
                                                  layer_->getSavedScaleY() * style_.liftScale);
  if (style_.scaleTag >= 0) swell->setTag(style_.scaleTag);
  layer_->runAction(swell);
  if (style_.liftChased) {
    engine::Action* toFinger = engine::MoveTo::create(style_.liftMoveSeconds, finger);
    toFinger->setTag(style_.liftMoveTag);
    layer_->runAction(toFinger);
  }
  step->pickUpBoardTool(layer_, 0.f, style_.copyZOrder);
  if (VoSkeletonAnimation* copy = copySkeleton()) {
    copy->playAnimation(kIdle, style_.copyIdleLoops, 0);
    if (style_.copyShowsWare) {
      copy->setAttachment(kPictureSlot, wareName_.c_str());
      copy->setAttachment(kStreamSlot, (std::string(kStreamSlot) + wareName_).c_str());
    }
  }
}

void PumpWare::letGo(VoSkeletonAnimation* skeleton) {
  // Without the mark from press there is nothing to undo, so ticks spent away from the food play
  // the let-go animation once and not every time.
  if (!skeleton || !skeleton->getUserData()) return;
  skeleton->setUserData(nullptr);
  skeleton->stopAllAnimation();
  skeleton->playAnimation(kLetGo, false, 0);
}

void PumpWare::pumpTick() {
  engine::Node* nozzle = layer_->getChildByName(kNozzle);
  if (!nozzle) return;
  const engine::Vec2 point = CookingStep::worldPositionOf(nozzle);
  VoSkeletonAnimation* copy = copySkeleton();
  if (!stage_.isOverTarget(point)) {
    for (const std::string& key : style_.stopSoundsAway) Common::sound.stop(key);
    letGo(copy);
    return;
  }
  if (copy && !copy->getUserData()) press(copy);
  // A tick that starts a press does not pump, as press sets busy_. With a tick of 0.2 s and a
  // press of 0.5 s begun at 0.2 s, the first pump comes at 0.8 s.
  if (!busy_ && copy) doPump(point, touch_);
}

void PumpWare::press(VoSkeletonAnimation* copy) {
  // The pointer serves only as a mark that is not null; nothing here reads through it.
  copy->setUserData(copy);
  busy_ = true;
  copy->stopAllAnimation();
  const int track = style_.pressTrack;
  if (!copy->playAnimation(kPress, false, track)) {
    // Without the press there is nothing to wait for.
    busy_ = false;
    return;
  }
  copy->setCompleteListener([this, copy, track](int done, int) {
    const char* name = copy->getAnimationName(track);
    // The listener stays on for the later animations too, and only the end of the press on its own
    // track may free the pumps.
    if (done != track || !name || std::strcmp(name, kPress) != 0) return;
    busy_ = false;
    copy->playAnimation(kPumping, true, 0);
  });
}

void PumpWare::doPump(const engine::Vec2& point, engine::Touch* touch) {
  char picture[256];
  // The format has to hold one %s and nothing else to fill in; by default "seasoning05" gives
  // "game/p004_chicken/Seasoning/seasoning05.png". A path over 255 characters is cut off.
  std::snprintf(picture, sizeof picture, style_.dropFormat.c_str(), wareName_.c_str());
  addPumpBubble(point, picture);
  // The gain moves the bar and lets the step end the touch once the stage is full.
  stage_.gain(style_.gain, layer_, touch, false);
}

void PumpWare::addPumpBubble(const engine::Vec2& point, const std::string& picture) {
  CookingStep::pourPumpDrops(point, picture, stage_.getMarkLayer(), underLayer_.get());
  GameUtils::playSound(style_.pourSound.c_str());
}

void PumpWare::stopTick() {
  // The flag turns a call with no tick running into nothing, which the destructor and each new
  // touch rely on.
  if (!ticking_) return;
  ticking_ = false;
  if (CookingStep* step = stage_.getStep()) step->stopActionByTag(style_.tickTag);
}

void PumpWare::onWareTouchEnded(engine::Node*, VoTouchEvent*) {
  CookingStep* step = stage_.getStep();
  touch_ = nullptr;
  if (style_.onHeld) style_.onHeld(false);
  layer_->stopAllActions();
  // The copy is there until the landing, so the let-go animation can play on the way home.
  letGo(copySkeleton());
  if (step && !(style_.staysOutWhenFull && stage_.isFull())) {
    CookingStep::FlyBack home;
    home.moveType = 1;
    home.moveSeconds = style_.releaseSeconds;
    home.scaleSeconds = style_.releaseSeconds;
    // Runs after flyBoardToolBack has turned the layer on, so turning it off here lasts. A closed
    // stage is checked first and calls nothing more; a full one calls onFullLanding if that is
    // set; otherwise the hint is asked for again.
    home.arrived = [this] {
      showShadow(true);
      if (stage_.isClosed()) {
        layer_->setEnabled(false, true);
        return;
      }
      if (stage_.isFull() && stage_.getSettings().onFullLanding) {
        layer_->setEnabled(false, true);
        stage_.getSettings().onFullLanding();
        return;
      }
      stage_.hintAgain();
    };
    step->flyBoardToolBack(layer_, home);
  }
  // Outside the branch, so the tick ends even for a ware that stays out.
  stopTick();
}
