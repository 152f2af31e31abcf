#include "scenes/dishes/P005_04.h"

#include <cmath>
#include <limits>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "shell/ParticleSystemQuadEx.h"
#include "gameplay/TipArrowSprite.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/ZOrder.h"

namespace {

const PBase::Registration<P005_04> s_loader(GAME_P005_04);

constexpr const char* kBeltSound = "P070:016";
constexpr const char* kArrowImage = "game/common/arrowSmall.png";
constexpr float kQuick = 0.1f;
constexpr float kTouchScale = 1.1f;
constexpr float kLiftScale = 1.3f;
constexpr int kLiftedCupZOrder = ZOrder::kOverContent;
constexpr float kLiftRatio = 30.f;
constexpr float kLiftCross = 50.f;
constexpr float kLiftDistance = 10.f;
constexpr float kBeltSoundDistance = 20.f;
constexpr float kGlideSeconds = 0.2f;
constexpr float kGlideRate = 0.5f;
constexpr float kCupHomeSeconds = 0.2f;
constexpr float kParkedBelow = -600.f;
constexpr float kLayoutRise = 128.f;
constexpr float kHintLeftOfMiddle = 150.f;
constexpr float kHintBelowCup = 100.f;
constexpr float kHintDelay = 3.f;
constexpr float kHintPause = 5.f;
constexpr float kHintSpeed = 500.f;
constexpr int kBlinkTip = 6;
constexpr float kBlinkPause = 3.f;
constexpr float kFadeInSeconds = 1.f;
constexpr float kFadeFactor = 0.3f;
constexpr int kFadeShow = 1;
const engine::Vec2 kChoiceParticleOffset(0.f, 90.f);
const engine::Vec2 kArrowOffset(100.f, 100.f);
constexpr float kArrowRestRotation = -45.f;
constexpr int kArrowZOrder = ZOrder::kFront;
constexpr float kParkedBeyondEdge = 400.f;

// The drink kinds' pour and fill animations, by kind.
constexpr const char* kPourNames[] = {"aniPour_red", "aniPour_green", "aniPour_blue", "aniPour_yellow",
                                      "aniPour_chocolate"};
constexpr const char* kFillNames[] = {"aniJuice1", "aniJuice2", "aniJuice3", "aniJuice4", "aniJuice5"};
constexpr int kKinds = 5;
constexpr size_t kIdlePrefixLength = 7;

int checkedKind(int kind) { return kind >= 0 && kind < kKinds ? kind : 0; }

}  // namespace

void P005_04::asyncLoadSceneResource() { preloadDocument(kDocument); }

P005_04::~P005_04() = default;

std::string P005_04::getJuicerCupAniName(int kind) { return kPourNames[checkedKind(kind)]; }

std::string P005_04::getCupAniName(int kind) { return kFillNames[checkedKind(kind)]; }

std::string P005_04::getJuicerCupAniName() const {
  return getJuicerCupAniName(GameSaveData::getInstance()->getP005FoodKind1());
}

std::string P005_04::getCupAniName() const { return getCupAniName(GameSaveData::getInstance()->getP005FoodKind1()); }

std::string P005_04::idleNameOf(const std::string& pourName) {
  if (pourName.size() < kIdlePrefixLength) return "aniIdle";
  return "aniIdle" + pourName.substr(kIdlePrefixLength);
}

// ----- set-up -----

void P005_04::setUpStep() { initScenceDate(); }

std::vector<engine::Node*> P005_04::beltCupsOf(VoLayer* view) const {
  std::vector<engine::Node*> cups;
  engine::Node* layer = view ? view->getChildByName("cupLayer") : nullptr;
  if (!layer) return cups;
  for (int n = 1; n <= kCupCount; ++n) {
    for (const char* format : {"cup_%02d", "shadow_%02d"}) {
      if (engine::Node* node = layer->getChildByName(NumberedText::of(format, n))) cups.push_back(node);
    }
  }
  return cups;
}

void P005_04::prepareBeltView(VoLayer* view) {
  engine::Node* layer = findChild(view, "cupLayer");
  if (!layer) return;
  for (int n = 1; n <= kCupCount; ++n) {
    auto* cup = dynamic_cast<VoLayer*>(findChild(layer, NumberedText::of("cup_%02d", n).c_str()));
    engine::Node* shadow = findChild(layer, NumberedText::of("shadow_%02d", n).c_str());
    if (shadow) shadow->setTag(n - 1);
    if (!cup) continue;
    cup->setTag(n - 1);
    cup->saveCurrentProperties();
    cup->setUserData(shadow);
  }
}

void P005_04::initScenceDate() {
  beltView_ = findLayer("cupchooseLayer");
  if (beltView_) {
    beltCupLayer_ = findChild(beltView_, "cupLayer");
    if (beltCupLayer_) {
      for (int n = 1; n <= kCupCount; ++n) {
        auto* cup = dynamic_cast<VoLayer*>(findChild(beltCupLayer_, NumberedText::of("cup_%02d", n).c_str()));
        if (!cup) continue;
        cup->setTag(n - 1);
        cup->noClickMoveEffect();
        cup->saveCurrentProperties();
        TouchBinder::bind(cup, this, &P005_04::onCupTouchAble, &P005_04::onCupWillMoveTo, &P005_04::onCupTouchEnded);
        if (engine::Node* inside = findChild(cup, "cup")) inside->setVisible(false);
      }
      prepareBeltView(beltView_);
    }
    beltViews_[1] = beltView_;
    for (size_t copy : {size_t{0}, size_t{2}}) {
      VoBase* view = beltView_->cloneToNode(sceneJson, beltView_->getLocalZOrder(), true, true);
      beltViews_[copy] = view ? dynamic_cast<VoLayer*>(view) : nullptr;
      if (!beltViews_[copy]) continue;
      beltViews_[copy]->setPositionY(kParkedBelow);
      prepareBeltView(beltViews_[copy]);
    }
  }

  touchLayer_ = findLayer("touchLayer");
  if (touchLayer_) {
    touchLayer_->noClickMoveEffect();
    touchLayer_->saveCurrentProperties();
    if (beltView_) touchLayer_->setLocalZOrder(beltView_->getLocalZOrder() - 1);
    TouchBinder::bind(touchLayer_, this, &P005_04::onScrollTouchAble, &P005_04::onScrollWillMoveTo,
                      &P005_04::onScrollTouchEnded);
  }

  cupPosition_ = findLayer("cupPosition");
  if (cupPosition_) {
    cupPosition_->setVisible(true);
    for (int n = 1; n <= kCupCount; ++n) {
      auto* cup = dynamic_cast<VoLayer*>(findChild(cupPosition_, NumberedText::of("cup%02dLayer", n).c_str()));
      if (!cup) continue;
      cup->setVisible(true);
      cup->setTag(n - 1);
      for (const char* part : {"cup", "cup_f", "cup_b", "shadow", "ani_milkshake"}) {
        if (engine::Node* node = findChild(cup, part)) node->setVisible(false);
      }
      for (auto [layerName, itemFormat] : {std::pair{"ornaLayer", "orna_%02d"}, std::pair{"strawLayer", "straw_%02d"}}) {
        engine::Node* layer = findChild(cup, layerName);
        if (!layer) continue;
        for (int k = 1; k <= kItemCount; ++k) {
          if (engine::Node* item = findChild(layer, NumberedText::of(itemFormat, k).c_str())) item->setVisible(false);
        }
      }
      positionCups_.push_back(cup);
    }
    findChild(cupPosition_, "trigger");
    findChild(cupPosition_, "trigger_2");
  }

  jug_ = findLayer("juicer_cup");
  if (jug_) {
    jug_->setEnabled(false, true);
    jug_->noClickMoveEffect();
    jug_->saveCurrentProperties();
    TouchBinder::bind(jug_, this, &P005_04::onJuicerCupTouchAble, &P005_04::onJuicerCupWillMoveTo,
                      &P005_04::onJuicerCupTouchEnded);
    if (auto* skeleton = dynamic_cast<VoSkeletonAnimation*>(findChild(jug_, "cup"))) {
      skeleton->playAnimation(idleNameOf(getJuicerCupAniName()).c_str(), false, 0);
    }
  }
  findNode("juicer_cup_trigger");
  findNode("juicer_cup_pos");
  findSprite("shadow_juicer");

  for (int n = 1; n <= kCupCount; ++n) {
    if (VoSkeletonAnimation* machine = findSkeleton(NumberedText::of("ani_milkmachine_%02d", n).c_str())) {
      machine->setVisible(false);
    }
  }

  sceneJson->noClickMoveEffect();
  TouchBinder::bind(sceneJson, this, &P005_04::onScenceTouchAble, &P005_04::onScenceWillMoveTo,
                    &P005_04::onScenceTouchEnded);

  ornaBoard_ = findLayer("layer_sidebar_01");
  initBoard(ornaBoard_, ornaItems_, "orna_%02d", true);
  strawBoard_ = findLayer("layer_sidebar_02");
  initBoard(strawBoard_, strawItems_, "straw_%02d", false);

  if (cupPosition_) {
    arrow_ = TipArrowSprite::create(kArrowImage, worldPositionOf(cupPosition_) + kArrowOffset, 0.f, 1.f);
    if (arrow_) {
      sceneJson->addChild(arrow_, kArrowZOrder);
      arrow_->setVisible(false);
      arrow_->updateRotation(kArrowRestRotation);
    }
  }
  for (const char* anchor : {"particle_Node01", "particle_Node02", "particle_Node03"}) findNode(anchor);
}

void P005_04::initBoard(VoLayer* board, std::vector<VoSprite*>& items, const char* itemName, bool plates) {
  if (!board) return;
  if (engine::Node* backdrop = findChild(board, "sidebar")) {
    board->setPositionX(visibleRect.getMaxX() - backdrop->getContentSize().width * backdrop->getScaleX() / 2.f);
  }
  board->saveCurrentPosition();
  board->setPositionX(visibleRect.getMaxX() + kParkedBeyondEdge);
  // Parked off-screen until it slides in.
  board->setEnabled(false, true);
  auto* list = dynamic_cast<VoScrollLayer*>(findChild(board, "ScrollView"));
  if (!list) return;
  const std::string plate = GameSaveData::getInstance()->getEquipedPlate();
  for (int n = 1; n <= kItemCount; ++n) {
    if (auto* item = dynamic_cast<VoSprite*>(findChild(list, NumberedText::of(itemName, n).c_str()))) {
      item->setTag(n - 1);
      item->noClickMoveEffect();
      TouchBinder::bind(item, this, &P005_04::onItemTouchAble, &P005_04::onItemWillMoveTo, &P005_04::onItemTouchEnded);
      items.push_back(item);
    }
    if (!plates) continue;
    if (auto* dish = dynamic_cast<VoSprite*>(findChild(list, NumberedText::of("plate_%02d", n).c_str()))) {
      dish->loadSpriteTexture(plate.c_str(), false, true);
    }
  }
}

void P005_04::onEnterTransitionDidFinish() {
  CookingStep::onEnterTransitionDidFinish();
  VoUtils::hideAds();
  moveInCup();
}

// ----- stages -----

void P005_04::onNextButtonClick() {
  CookingStep::onNextButtonClick();
  nextSetp();
}

void P005_04::showNextBtn() { showNextButton(); }

void P005_04::nextSetp() {
  switch (stage_) {
    case kChoosingCup: {
      if (!chosenCup_) return;
      milkMachine_ = findSkeleton(NumberedText::of("ani_milkmachine_%02d", chosenCup_->getTag() + 1).c_str());
      if (milkMachine_) {
        milkMachine_->setPositionY(visibleRect.getMaxY() + 500.f);
        milkMachine_->setVisible(true);
      }
      beltTouchAllowed_ = false;
      stage_ = kPouring;
      stopAllScroll();
      showFrontCup();
      moveInJuicerCup();
      Common::showAds(false);
      break;
    }
    case kOrnaments:
      stage_ = kStraws;
      moveOutSidebarLayer(ornaBoard_, [this] { showBoard(boardOf(kStraws)); });
      break;
    case kStraws:
      handOver();
      break;
    default:
      // The pour and the machine end by themselves; Next is not shown in them.
      break;
  }
}

// ----- stage 0: the belt -----

void P005_04::moveInCup() {
  const float length = sceneJson->getAnimationDuration("cupIn");
  sceneJson->playAnimation("cupIn", false, false, nullptr, {});
  sceneJson->runAction(engine::Sequence::create(
      engine::EaseQuadraticActionOut::create(engine::MoveBy::create(length, engine::Vec2(0.f, kLayoutRise))),
      engine::CallFunc::create([this] {
        cloneScrollView();
        if (beltView_) {
          const engine::Vec2 belt = worldPositionOf(beltView_);
          hintStartPoint_ = engine::Vec2(belt.x + beltView_->getContentSize().width / 2.f - kHintLeftOfMiddle, belt.y);
        }
        playBeltHint();
        beltTouchAllowed_ = true;
      }),
      nullptr));
}

void P005_04::playBeltHint() {
  if (!cupPosition_) return;
  playFingerTip(hintStartPoint_, worldPositionOf(cupPosition_) - engine::Vec2(0.f, kHintBelowCup), kHintDelay,
                kHintPause, true, 0, kHintSpeed);
}

void P005_04::cloneScrollView() {
  if (!beltView_) return;
  const engine::Vec2 at = beltView_->getPosition();
  const float width = beltView_->getContentSize().width;
  if (beltViews_[0]) beltViews_[0]->setPosition(at.x - width, at.y);
  if (beltViews_[2]) beltViews_[2]->setPosition(at.x + width, at.y);
}

int P005_04::getLastScrollViewIndex() const {
  int last = -1;
  for (int i = 0; i < kBeltViews; ++i) {
    VoLayer* view = beltViews_[static_cast<size_t>(i)];
    if (view && (last < 0 || view->getPositionX() > beltViews_[static_cast<size_t>(last)]->getPositionX())) last = i;
  }
  return last;
}

int P005_04::getFirstScrollViewIndex() const {
  int first = -1;
  for (int i = 0; i < kBeltViews; ++i) {
    VoLayer* view = beltViews_[static_cast<size_t>(i)];
    if (view && (first < 0 || view->getPositionX() < beltViews_[static_cast<size_t>(first)]->getPositionX())) first = i;
  }
  return first;
}

bool P005_04::changeLeftScrollViewPos() {
  for (VoLayer* view : beltViews_) {
    if (!view) continue;
    const float width = view->getContentSize().width;
    if (view->getPositionX() < -width) {
      view->setPositionX(beltViews_[static_cast<size_t>(getLastScrollViewIndex())]->getPositionX() + width);
      return true;
    }
  }
  return false;
}

bool P005_04::changeRightScrollViewPos() {
  for (VoLayer* view : beltViews_) {
    if (!view) continue;
    const float width = view->getContentSize().width;
    if (view->getPositionX() > width) {
      view->setPositionX(beltViews_[static_cast<size_t>(getFirstScrollViewIndex())]->getPositionX() - width);
      return true;
    }
  }
  return false;
}

void P005_04::moveCupByInertia(int direction) {
  for (VoLayer* view : beltViews_) {
    if (!view) continue;
    view->stopAllActions();
    const engine::Vec2 to = view->getPosition() + engine::Vec2(kGlideDistance * static_cast<float>(direction), 0.f);
    view->runAction(engine::EaseIn::create(engine::MoveTo::create(kGlideSeconds, to), kGlideRate));
  }
}

bool P005_04::onScrollTouchAble(engine::Node*, VoTouchEvent* event) {
  if (!beltTouchAllowed_ || !event || !event->touch) return false;
  for (VoLayer* view : beltViews_) {
    if (view) view->stopAllActions();
  }
  touchStartPoint_ = lastTouchPoint_ = event->touch->getLocation();
  return true;
}

bool P005_04::onScrollWillMoveTo(engine::Node*, VoTouchEvent* event) {
  if (!beltTouchAllowed_ || !event || !event->touch) return false;
  const engine::Vec2 now = event->touch->getLocation();
  const float dx = now.x - lastTouchPoint_.x;
  // The belt's sound has no row of its own, so this asks for nothing unless one is added.
  if (std::fabs(touchStartPoint_.x - now.x) > kBeltSoundDistance && !Common::sound.isPlaying(kBeltSound)) {
    Common::sound.play(kBeltSound);
  }
  // The wrap comes before this move's shift; a step without any x change counts as rightward.
  if (now.x - event->touch->getPreviousLocation().x < 0.f) {
    beltDirection_ = -1;
    changeLeftScrollViewPos();
  } else {
    beltDirection_ = 1;
    changeRightScrollViewPos();
  }
  for (VoLayer* view : beltViews_) {
    if (view) view->setPositionX(view->getPositionX() + dx);
  }
  lastTouchPoint_ = now;
  return false;
}

void P005_04::onScrollTouchEnded(engine::Node*, VoTouchEvent* event) {
  if (event && event->isClick()) return;
  moveCupByInertia(beltDirection_);
}

bool P005_04::isOnTrigger(engine::Node* cup) {
  engine::Node* trigger = cupPosition_ ? cupPosition_->getChildByName("trigger") : nullptr;
  return trigger && GameUtils::isNodeIntersectOtherNode(cup, trigger, engine::Size(1.f, 1.f), engine::Size(1.f, 1.f));
}

bool P005_04::onCupTouchAble(engine::Node* node, VoTouchEvent* event) {
  auto* cup = dynamic_cast<VoLayer*>(node);
  if (!beltTouchAllowed_ || !cup) return false;
  stopFingerTip();
  cupLifted_ = false;
  onScrollTouchAble(touchLayer_, event);
  cup->runAction(engine::ScaleTo::create(kQuick, cup->getSavedScaleX() * kTouchScale, cup->getSavedScaleY() * kTouchScale));
  previewedCup_ = -1;
  return true;
}

bool P005_04::onCupWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  auto* cup = dynamic_cast<VoLayer*>(node);
  if (!beltTouchAllowed_ || !cup || !event || !event->touch) return false;
  const bool lift = event->isDragOutUp(kLiftRatio, kLiftCross, kLiftDistance) ||
                    event->isDragOutDown(kLiftRatio, kLiftCross, kLiftDistance);
  const engine::Vec2 finger = event->touch->getLocation();
  if (lift && !cupLifted_) {
    cupLifted_ = true;
    Common::sound.play("Common:grab_glass");
    moveToFinger(cup, finger);
    cup->runAction(engine::ScaleTo::create(kQuick, cup->getSavedScaleX() * kLiftScale, cup->getSavedScaleY() * kLiftScale));
    pickUpBoardTool(cup, 0.f, kLiftedCupZOrder);
    return false;
  }
  if (!cupLifted_) return onScrollWillMoveTo(touchLayer_, event);
  Common::sound.stop(kBeltSound);
  if (auto* shadow = static_cast<engine::Node*>(cup->getUserData())) shadow->setVisible(false);
  if (isOnTrigger(cup)) {
    if (previewedCup_ != cup->getTag()) {
      previewedCup_ = cup->getTag();
      showCupTip(previewedCup_);
    }
  } else {
    // A preview already shown stays until the cup is let go.
    previewedCup_ = -1;
  }
  placeAtFinger(cup, finger);
  return false;
}

void P005_04::flyCupBack(VoLayer* cup) {
  cup->runAction(engine::Sequence::create(
      engine::MoveTo::create(kCupHomeSeconds, cup->getSavedPosition()), engine::CallFunc::create([this, cup] {
        if (auto* shadow = static_cast<engine::Node*>(cup->getUserData())) shadow->setVisible(true);
        releaseListItem(cup, nullptr, false);
        if (!chosenCup_) playBeltHint();
        cup->setVisible(true);
        beltTouchAllowed_ = true;
      }),
      nullptr));
}

void P005_04::onCupTouchEnded(engine::Node* node, VoTouchEvent* event) {
  auto* cup = dynamic_cast<VoLayer*>(node);
  if (!beltTouchAllowed_ || !cup) return;
  cup->stopAllActions();
  cup->restoreSavedScale(kQuick);
  if (cupLifted_ && isOnTrigger(cup)) {
    releaseListItem(cup, nullptr, false);
    cup->setPosition(cup->getSavedPosition());
    cup->setVisible(true);
    hideCupTip();
    Common::sound.play("P005:012");
    cloneToCupPosition(cup);
  } else if (cupLifted_) {
    if (previewsAllowed_) hideCupTip();
    beltTouchAllowed_ = false;
    if (chosenCup_) {
      if (engine::Node* shadow = chosenCup_->getChildByName("shadow")) shadow->setVisible(true);
    }
    Common::sound.play("Common:006");
    flyCupBack(cup);
  } else if (!event || !event->isClick()) {
    onScrollTouchEnded(touchLayer_, event);
  } else {
    hideCupTip();
    Common::sound.play("Common:grab_glass");
    cloneToCupPosition(cup);
  }
}

void P005_04::showCupTip(int tag) {
  if (!previewsAllowed_) return;
  for (VoLayer* cup : positionCups_) {
    if (cup->getTag() != tag) {
      Interaction::stopTip(cup);
      cup->setVisible(false);
      continue;
    }
    cup->setVisible(true);
    for (engine::Node* child : cup->getChildren()) child->setVisible(true);
    for (const char* part : {"cup", "ani_milkshake"}) {
      if (engine::Node* node = cup->getChildByName(part)) node->setVisible(false);
    }
    Interaction::tip(cup, kBlinkTip, 0.f, 0, true, kBlinkPause, 1.f, nullptr, nullptr);
  }
}

void P005_04::hideCupTip() {
  stopFingerTip();
  for (VoLayer* cup : positionCups_) {
    Interaction::stopTip(cup);
    cup->setOpacity(255);
    cup->setVisible(false);
    if (engine::Node* shadow = cup->getChildByName("shadow")) shadow->setVisible(false);
  }
}

VoLayer* P005_04::positionCupOf(int tag) const {
  for (VoLayer* cup : positionCups_) {
    if (cup->getTag() == tag) return cup;
  }
  return nullptr;
}

void P005_04::cloneToCupPosition(VoLayer* beltCup) {
  const int i = beltCup->getTag();
  // The cup position's document lacks that cup (its lookup named it): the belt keeps it.
  VoLayer* cup = positionCupOf(i);
  if (!cup) return;
  previewsAllowed_ = false;
  cup->setVisible(true);
  if (engine::Node* drink = cup->getChildByName("cup")) {
    drink->setVisible(false);
    drink->setOpacity(255);
  }
  for (const char* part : {"cup_f", "cup_b", "shadow"}) {
    if (engine::Node* node = cup->getChildByName(part)) node->setVisible(true);
  }
  // The cup chosen before goes; choosing the same cup again keeps it.
  if (chosenCup_ && chosenCup_ != cup) chosenCup_->setVisible(false);
  chosenCup_ = cup;
  if (engine::Node* anchor = findNode("particle_Node01")) {
    const int zOrder = cupPosition_ ? cupPosition_->getLocalZOrder() + 1 : 0;
    ParticleSystemQuadEx* first =
        GameUtils::playParticle(anchor, "particles/change01.plist", kChoiceParticleOffset, zOrder, true);
    delayExecute(first ? first->getDuration() : 0.f, [this, zOrder] {
      if (engine::Node* again = sceneJson->getSubNode("particle_Node01")) {
        GameUtils::playParticle(again, "particles/change02.plist", kChoiceParticleOffset, zOrder, true);
      }
    });
  }
  setCupPosNull(beltCup);
  showNextBtn();
}

void P005_04::setCupPosNull(VoLayer* beltCup, bool, bool) {
  const int i = beltCup->getTag();
  for (VoLayer* view : beltViews_) {
    for (engine::Node* node : beltCupsOf(view)) {
      if (node->getTag() == i) {
        node->setVisible(false);
      } else if (!node->isVisible()) {
        Interaction::show(node, kFadeShow, 0.f, kFadeInSeconds, kFadeFactor, nullptr, nullptr);
      }
    }
  }
}
