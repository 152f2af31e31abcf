/*
 * Runs the step in two phases, first sauce, then side dishes. A held pump starts a repeating tick,
 * and each pour that the tick makes raises pumpTotal_; the touch handlers only move the ware and
 * pass the touch to the tick. When the total is full the touch is ended, and the end handler fades
 * the sauce, paints the face and swaps the boards. From there SideBoardPlating handles the dishes
 * until the next button leads to completeGame. wareCounts_ links the phases: it picks the face and
 * later the recipe variant.
 */
#include "scenes/dishes/P002_03.h"

#include <cstring>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/GameUtils.h"
#include "gameplay/ProgressDefault.h"
#include "gameplay/QeClippingNode.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "scenes/dishes/SeasoningTool.h"
#include "scenes/dishes/SideBoardPlating.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/ZOrder.h"

namespace {

const PBase::Registration<P002_03> s_loader(GAME_P002_03);

constexpr float kBoardSlideSeconds = 0.5f;
constexpr float kWareBoardDelay = 1.f;
constexpr float kPumpTickSeconds = 0.2f;
constexpr float kPickedUpScale = 1.2f;
constexpr float kToFingerSeconds = 0.2f;
constexpr float kQuick = 0.1f;
constexpr float kFlyBackSeconds = 0.2f;
constexpr float kSauceFadeSeconds = 1.f;
constexpr float kFaceFadeSeconds = 1.f;
// The two orders mirror each other around zero, so the upper and lower face enclose the steak
// layer's children whose order lies between them.
constexpr int kFaceUpZOrder = ZOrder::kPopup;
constexpr int kFaceDownZOrder = -ZOrder::kPopup;
constexpr float kFullPercent = 100.f;
// Side dishes.
constexpr float kPlateRadius = 190.f;
// About 70 percent of full opacity (178 / 255 = 0.698).
constexpr uint8_t kDishOutOpacity = 178;
constexpr float kDishPlaceSeconds = 0.2f;
constexpr int kPlatedZOrderLift = ZOrder::kOverPopups;
constexpr float kDishHintFirstDelay = 1.f;
constexpr float kDishHintDelay = 3.f;
constexpr float kDishHintPause = 3.f;
constexpr float kDishHintSpeed = 500.f;
constexpr float kBoardDelay = 0.5f;
constexpr int kDishPoints = 200;

}  // namespace

// Constructor and destructor are defined here because dishes_ is a unique_ptr to a type the header
// only declares; destroying it needs the full SideBoardPlating definition.
P002_03::P002_03() = default;
P002_03::~P002_03() = default;

// ----- set-up -----

void P002_03::setUpStep() {
  initFaces();
  initWareBoard();
  initSteakData();
  initSauceBar();
  initDishBoard();
}

void P002_03::initFaces() {
  plate_ = findSprite("plate");
  if (plate_) plate_->setVisible(false);
  // Layout names count from 1 and the arrays from 0, so face_up01 lands in faceUps_[0]. The whole
  // set starts hidden, and showFace reveals only the pair that matches the steak kind.
  for (int n = 1; n <= 3; ++n) {
    faceUps_[n - 1] = findSprite(NumberedText::of("face_up%02d", n).c_str());
    faceDowns_[n - 1] = findSprite(NumberedText::of("face_down%02d", n).c_str());
    for (VoSprite* face : {faceUps_[n - 1], faceDowns_[n - 1]}) {
      if (face) face->setVisible(false);
    }
  }
}

void P002_03::initWareBoard() {
  wareBoard_ = findLayer("layer_sidebar01");
  if (wareBoard_) {
    initBoardLayer(wareBoard_);
    wareList_ = dynamic_cast<VoScrollLayer*>(findChild(wareBoard_, "ScrollView"));
    if (wareList_) {
      // The pumps stand still on their board.
      wareList_->setFirstPageLoaded(true);
      wareList_->pauseScroll();
    }
  }
  // Wares are looked up by their own names, so this runs even when the board layer was not found.
  for (int number = 0; number < SteakRules::kWareCount; ++number) initWare(number);
}

void P002_03::initSauceBar() {
  sauceBar_ = ProgressDefault::create(sceneJson);
  if (sauceBar_) {
    if (engine::Node* place = findNode("progressBar_pos")) sauceBar_->setPosition(place->getPosition());
    sceneJson->addChild(sauceBar_, ZOrder::P002_03::kSauceBar);
    sauceBar_->setOnProgressComplete([this] { sauceBar_->hideProgress(); });
  }
}

void P002_03::initWare(int number) {
  VoLayer* ware = findLayer(g_wareName[number]);
  if (!ware) return;
  // The tag is the ware's index into the name and skin tables and into wareCounts_; the touch
  // handlers and the tick read it back from here.
  ware->setTag(number);
  ware->noClickMoveEffect();
  TouchBinder::bind(ware, this, &P002_03::onWareTouchAble, &P002_03::onWareWillMoveTo, &P002_03::onWareTouchEnded);
  // This child only marks where the pump skeleton goes: it is hidden, and its position and scale
  // are copied to the skeleton.
  engine::Node* place = findChild(ware, "sprite");
  if (place) place->setVisible(false);
  findChild(ware, "collision_pos");  // the pump ticks need it; a missing one is named once here

  VoSkeletonAnimation* pump = VoSkeletonAnimation::createWithFile(kWareSkeleton);
  if (!pump) {
    engine::log("P002_03: the pump skeleton \"%s\" cannot be loaded; \"%s\" takes no touch", kWareSkeleton,
                g_wareName[number]);
    // The touch handlers are already bound at this point. Without the skeleton child, wareSkeleton
    // finds nothing, isTouchWareBox answers false and the touch is refused.
    return;
  }
  if (place) {
    pump->setPosition(place->getPosition());
    pump->setScale(place->getScaleX(), place->getScaleY());
  }
  // wareSkeleton rebuilds this same derived name to find the pump, so the two must stay in step.
  pump->setName(derivedName(g_wareName[number], "ani_"));
  ware->addChild(pump);
  pump->setAttachment("t04", g_skinName[number]);
  pump->playAnimation("aniIdle", false, 0);
}

void P002_03::initSteakData() {
  GameSaveData* save = GameSaveData::getInstance();
  // The saved kind counts from 0 and the layout names from 1: kind 0 shows steak01 and looks for
  // pos_steak01_01 and pos_steak01_02.
  const int number = save->getP002FoodKind1() + 1;
  steakLayer_ = findLayer("steakLayer");
  if (!steakLayer_) return;
  steakLayer_->setVisible(false);
  engine::Node* chosen = showOnlyNumberedChild(steakLayer_, "steak%02d", number, 3);
  if (!chosen) return;
  steak_ = findChild(chosen, NumberedText::of("pos_steak%02d_01", number).c_str());
  secondSteak_ = findChild(chosen, NumberedText::of("pos_steak%02d_02", number).c_str());
  // The browning is carried over as two opacities. The cast to uint8_t does not clamp, so the
  // saved values have to lie within 0 to 255.
  if (steak_) steak_->setOpacity(static_cast<uint8_t>(save->getP002FoodOpacity1()));
  if (secondSteak_) secondSteak_->setOpacity(static_cast<uint8_t>(save->getP002FoodOpacity2()));

  auto* outline = dynamic_cast<VoSprite*>(findChild(chosen, NumberedText::of("steak_box%02d", number).c_str()));
  // Sauce on top of the steak goes into the clipping node's content layer, which bounds it by the
  // outline. Without an outline topSauce_ stays null, which is why later loops test both sauce
  // layers.
  if (QeClippingNode* clipping = clipToOutline(outline)) {
    topSauce_ = clipping->getContentLayer();
  }
  if (steak_ && steak_->getParent()) {
    underSauce_ = VoLayer::create();
    underSauce_->setPosition(steak_->getPosition());
    // One order below the steak puts this sauce directly behind it: a steak at order 5 gets its
    // under-sauce at 4.
    steak_->getParent()->addChild(underSauce_, steak_->getLocalZOrder() - 1);
  }
}

// ----- entrance and boards -----

void P002_03::onEnterTransitionDidFinish() {
  CookingStep::onEnterTransitionDidFinish();
  if (plate_) pushPopNodeToList(plate_, 1);
  if (steakLayer_) pushPopNodeToList(steakLayer_, 2);
  // The steps are chained through callbacks: plate and steak pop in, then the board slides in, and
  // only then does the board accept touches.
  showPopNode([this] {
    moveInSidebar(wareBoard_, kWareBoardDelay, [this] {
      if (sauceBar_) sauceBar_->showProgress(true);
      if (wareBoard_) wareBoard_->setEnabled(true, true);
    });
  });
}

void P002_03::moveInSidebar(VoLayer* layer, float delay, const std::function<void()>& done) {
  // A null layer returns without running done, so whatever the caller chained there does not
  // happen either.
  if (!layer) return;
  // Touches are off while the board moves. Turning them on again is left to the caller's done
  // callback.
  layer->setEnabled(false, true);
  moveBoardLayerIn(layer, delay, kBoardSlideSeconds, done ? engine::CallFunc::create(done) : nullptr);
}

void P002_03::moveOutSidebar(VoLayer* layer, float delay, const std::function<void()>& done) {
  if (!layer) return;
  layer->setEnabled(false, true);
  moveBoardLayerOut(layer, delay, kBoardSlideSeconds, done ? engine::CallFunc::create(done) : nullptr);
}

// ----- sauce pumps -----

VoSkeletonAnimation* P002_03::wareSkeleton(engine::Node* ware) const {
  if (!ware) return nullptr;
  return SceneLookup("P002_03", nullptr)
      .childAs<VoSkeletonAnimation>(ware, derivedName(ware->getName(), "ani_").c_str());
}

VoSkeletonAnimation* P002_03::copySkeleton(VoLayer* ware) const {
  // A lifted ware keeps its dragged copy as its user reference. Before the lift there is none, and
  // the result is null.
  auto* copy = dynamic_cast<VoBase*>(ware->getUserRef());
  return copy ? wareSkeleton(copy->nodeInstance()) : nullptr;
}

bool P002_03::isTouchWareBox(VoSkeletonAnimation* skeleton, const engine::Vec2& point) {
  if (!skeleton) return false;
  // The bone transforms are refreshed first, so that the polygon is tested in the pump's current
  // pose.
  skeleton->updateWorldTransform();
  return GameUtils::isClickInSkeleton(skeleton, skeleton->convertToNodeSpace(point), "box");
}

bool P002_03::isClickSteakIn(const engine::Vec2& point) const { return isWorldPointOn(steak_, point); }

bool P002_03::onWareTouchAble(engine::Node* node, VoTouchEvent* event) {
  auto* ware = dynamic_cast<VoLayer*>(node);
  if (!ware || !event->touch || !isTouchWareBox(wareSkeleton(ware), event->touch->getLocation())) return false;
  holdBoardTool(ware);
  stopFingerTip();
  // The tick belongs to the scene and not to the ware, because the first move calls stopAllActions
  // on the ware and would end it. The delay comes first in the sequence, so a touch shorter than
  // 0.2 seconds pours nothing.
  auto* tick = engine::RepeatForever::create(engine::Sequence::create(
      engine::DelayTime::create(kPumpTickSeconds), engine::CallFunc::create([this, ware] { pumpTick(ware); }),
      nullptr));
  tick->setTag(kPumpTickTag);
  runAction(tick);
  return true;
}

bool P002_03::onWareWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  auto* ware = dynamic_cast<VoLayer*>(node);
  if (!ware || !event->touch || !ware->getParent()) return false;
  // The tick has no event of its own, so the touch is left here for doPump, which needs it to end
  // the hold when the bar is full.
  ware->setUserData(event->touch);
  const engine::Vec2 finger = ware->getParent()->convertToNodeSpace(event->touch->getLocation());
  // No copy yet means this is the first move of the drag: the ware is lifted once and glides to
  // the finger. Later moves take the other branch.
  if (!ware->getUserRef()) {
    Common::sound.play("Common:saltcellar");
    if (engine::Node* shadow = ware->getChildByName("shadow")) shadow->setVisible(false);
    ware->stopAllActions();
    pickUpBoardTool(ware, kPickedUpScale);
    auto* toFinger = engine::MoveTo::create(kToFingerSeconds, finger);
    toFinger->setTag(SeasoningToolStyle::kToFingerTag);
    ware->runAction(toFinger);
    if (VoSkeletonAnimation* pump = copySkeleton(ware)) {
      const int number = ware->getTag();
      if (number >= 0 && number < SteakRules::kWareCount) {
        pump->setAttachment("t04", g_skinName[number]);
        pump->setAttachment("shui", g_skinName2[number]);
      }
      pump->playAnimation("aniIdle", false, 0);
    }
  } else {
    // The glide must be stopped before the position is set, or it would keep pulling the ware
    // toward the finger's first position.
    ware->stopActionByTag(SeasoningToolStyle::kToFingerTag);
    ware->setPosition(finger);
  }
  return false;
}

void P002_03::stopUsing(VoSkeletonAnimation* skeleton) {
  // The skeleton's user data serves as an in-use mark. Clearing it here makes the release
  // animation play once per use, although the tick calls this every 0.2 seconds while the nozzle
  // is off the steak.
  if (!skeleton || !skeleton->getUserData()) return;
  skeleton->setUserData(nullptr);
  skeleton->stopAllAnimation();
  skeleton->playAnimation("aniUseback", false, 0);
}

void P002_03::pumpTick(VoLayer* ware) {
  engine::Node* nozzle = ware->getChildByName("collision_pos");
  if (!nozzle) return;
  // The nozzle's position decides whether sauce lands, not the finger's.
  const engine::Vec2 point = worldPositionOf(nozzle);
  VoSkeletonAnimation* pump = copySkeleton(ware);
  if (!isClickSteakIn(point)) {
    Common::sound.stop("P002:010");
    stopUsing(pump);
    return;
  }
  const int number = ware->getTag();
  // Counts ticks over the steak, not drops, so the press-down time also weighs in when the best
  // ware is chosen.
  if (number >= 0 && number < SteakRules::kWareCount) ++wareCounts_[number];
  if (pump && !pump->getUserData()) {
    // Any non-null value would do as the mark; the pointer itself is not read back.
    pump->setUserData(pump);
    using_ = true;
    pump->stopAllAnimation();
    pump->playAnimation("aniUse", false, 0);
    pump->setCompleteListener([this, pump](int track, int) {
      // The listener stays attached for later animations, so it checks the name: only the end of
      // the press animation may clear using_ and start the idle loop.
      if (track == 0 && std::strcmp(pump->getAnimationName(0), "aniUse") == 0) {
        using_ = false;
        pump->playAnimation("aniUseidle", true, 0);
      }
    });
  }
  // While the pump is being pressed the tick counts for the sauce but pours nothing.
  if (using_) return;
  GameUtils::playSound("P002:010");
  doPump(point, static_cast<engine::Touch*>(ware->getUserData()), ware);
}

void P002_03::doPump(const engine::Vec2& point, engine::Touch* touch, VoLayer* ware) {
  // The drop is added first because addPumpBubble raises pumpTotal_, and the bar and the full
  // check below need the new value.
  addPumpBubble(point, "game/p002_steak/seasoning/" + derivedName(ware->getName(), "f_") + ".png");
  if (sauceBar_) sauceBar_->setPercentage(pumpTotal_);
  if (pumpTotal_ >= kFullPercent && !pumpFull_) {
    // Set before the touch is ended, because onWareTouchEnded reads it to choose between finishing
    // the sauce and merely flying back. It also keeps the touch from being ended twice.
    pumpFull_ = true;
    if (touch) ware->endThisTouch(touch);
  }
}

void P002_03::addPumpBubble(const engine::Vec2& point, const std::string& image) {
  // The order counter is passed by address and kept in the scene, so the numbering runs on from
  // tick to tick and from one ware to the next.
  pourPumpDrops(point, image, topSauce_, underSauce_, &nextDropZOrder_);
  // Filling the bar takes about 100 / kPumpStep pours, whichever wares they come from.
  pumpTotal_ += SteakRules::kPumpStep;
}

void P002_03::onWareTouchEnded(engine::Node* node, VoTouchEvent*) {
  auto* ware = dynamic_cast<VoLayer*>(node);
  if (!ware) return;
  // Stopped first, so that nothing is poured while the ware flies home.
  stopActionByTag(kPumpTickTag);
  ware->setUserData(nullptr);
  ware->stopAllActions();
  // This has to come before the flight back, since the pump is reached through the copy and the
  // flight removes it.
  stopUsing(copySkeleton(ware));
  if (pumpFull_ && !sauceDone_) {
    finishSauce(ware);
    return;
  }
  flyWareBack(ware, [ware] {
    ware->restoreSavedZOrder();
    if (engine::Node* shadow = ware->getChildByName("shadow")) shadow->setVisible(true);
  });
}

void P002_03::flyWareBack(VoLayer* ware, const std::function<void()>& arrived) {
  FlyBack home;
  home.moveType = 1;
  home.moveSeconds = kFlyBackSeconds;
  home.scaleSeconds = kQuick;
  home.arrived = arrived;
  flyBoardToolBack(ware, home);
}

void P002_03::finishSauce(VoLayer* ware) {
  sauceDone_ = true;
  showScore(ScoreKind::Great, steakLayer_ ? steakLayer_->getPositionWorld() : engine::Vec2::ZERO, nullptr);
  playStepParticle(sceneJson, engine::Vec2::ZERO);
  // The sauce fades out over the same second in which showFace fades the painted face in, so one
  // replaces the other.
  for (VoLayer* sauce : {underSauce_, topSauce_}) {
    if (sauce) sauce->runActionFadeOut(kSauceFadeSeconds);
  }
  showFace();
  flyWareBack(ware, [this, ware] {
    if (engine::Node* shadow = ware->getChildByName("shadow")) shadow->setVisible(true);
    // The board leaves only after the ware is back on it, and the dishes come in only after the
    // board has gone.
    moveOutSidebar(wareBoard_, kBoardDelay, [this] { bringInDishes(); });
  });
}

void P002_03::showFace() {
  const int kind = GameSaveData::getInstance()->getP002FoodKind1();
  // With a kind outside 0 to 2, or no steak layer, no face is painted and the step simply goes on.
  if (kind < 0 || kind >= 3 || !steakLayer_) return;
  const std::string prefix = derivedName(g_wareName[getBestWareIndex()], "face_");
  struct Face {
    VoSprite* sprite;
    int zOrder;
    const char* format;
  };
  for (const Face& face : {Face{faceUps_[kind], kFaceUpZOrder, "game/p002_steak/face/%sUp_%02d.png"},
                           Face{faceDowns_[kind], kFaceDownZOrder, "game/p002_steak/face/%sDown_%02d.png"}}) {
    if (!face.sprite) continue;
    // The faces move into the steak layer because that layer is what endDish turns into the
    // finished dish. For kind 1 their images end in Up_02.png and Down_02.png.
    GameUtils::layerChange(face.sprite, steakLayer_, 0.f);
    face.sprite->setLocalZOrder(face.zOrder);
    face.sprite->loadSpriteTexture(NumberedText::of(face.format, prefix.c_str(), kind + 1), false, true);
    face.sprite->setVisible(true);
    face.sprite->setOpacity(0);
    face.sprite->runAction(engine::FadeIn::create(kFaceFadeSeconds));
  }
}

int P002_03::getBestWareIndex() const { return SteakRules::bestWare(wareCounts_); }

// ----- side dishes -----

void P002_03::initDishBoard() {
  dishBoard_ = findLayer("layer_sidebar02");
  if (dishBoard_) {
    initBoardLayer(dishBoard_);
    dishList_ = dynamic_cast<VoScrollLayer*>(findChild(dishBoard_, "ScrollView"));
  }
  SideBoardPlatingStyle style;
  style.mostPlated = kMostPlated;
  style.liftScale = kPickedUpScale;
  style.liftOpacity = kDishOutOpacity;
  style.copyZOrder = ZOrder::kPopup;
  style.countsZOrder = true;
  style.layoutMovesItem = false;
  style.restoresListZOrder = true;
  style.laidSeconds = kDishPlaceSeconds;
  SideBoardPlatingHooks hooks;
  // The hooks capture this scene, which owns dishes_, so they do not outlive what they point to.
  hooks.isPlace = [this](engine::Touch* touch) { return isNearPlate(touch); };
  hooks.hint = [this] { playDishHint(kDishHintDelay); };
  dishes_ = std::make_unique<SideBoardPlating>(*this, dishList_, nullptr, style, std::move(hooks));
  const std::string plateImage = GameSaveData::getInstance()->getEquipedPlate();
  for (int n = 1; n <= 8; ++n) {
    VoSprite* dish = findSprite(NumberedText::of("dishes%02d", n).c_str());
    if (dish) {
      dish->setTag(n - 1);
      dish->noClickMoveEffect();
    }
    // A missing dish keeps every other at the index of its tag.
    dishes_->addItem(dish);
    if (VoSprite* plate = findSprite(NumberedText::of("plate%02d", n).c_str())) {
      plate->loadSpriteTexture(plateImage, false, true);
    }
  }
}

// Valid only after setUpStep, which creates dishes_.
const std::vector<VoBase*>& P002_03::getPlatedItems() const { return dishes_->getPlaced(); }

void P002_03::bringInDishes() {
  if (!dishBoard_) return;
  // The list starts at its maximum position, so that it can visibly scroll to its limit once the
  // board is in. The first hint and the touches wait for that scroll to end.
  if (dishList_) dishList_->setPositionY(dishList_->getMaxPosition());
  moveInSidebar(dishBoard_, kBoardDelay, [this] {
    MadeScrollToLimitPosition(dishList_, engine::CallFunc::create([this] {
                                playDishHint(kDishHintFirstDelay);
                                dishBoard_->setEnabled(true, true);
                              }),
                              kBoardSlideSeconds);
  });
}

void P002_03::playDishHint(float delay) {
  // The hint runs from the dish board to the steak, so it needs both. It first shows after 1
  // second; the plating hook asks for it again with a 3 second delay.
  if (!dishBoard_ || !steak_) return;
  playFingerTip(dishBoard_->getPositionWorld(), worldPositionOf(steak_), delay, kDishHintPause, true, 0,
                kDishHintSpeed);
}

bool P002_03::isNearPlate(engine::Touch* touch) const {
  return touch && GameUtils::isTouchInsideCircle(touch, plate_, kPlateRadius);
}

// ----- the end -----

void P002_03::onNextButtonClick() {
  hideNextButton();
  completeGame();
}

void P002_03::completeGame() {
  // A second call would add the points and end the dish again, so the flag is set before anything
  // else happens.
  if (completed_) return;
  completed_ = true;
  hideBackButton();
  sceneJson->setEnabled(false, true);
  moveOutSidebar(dishBoard_, kBoardDelay, nullptr);
  playStepParticle(sceneJson, engine::Vec2::ZERO);
  if (steakLayer_) {
    for (VoBase* copy : dishes_->getPlaced()) {
      engine::Node* node = copy->nodeInstance();
      // The order is read before the move and restored with a fixed lift, so the dishes keep their
      // stacking among themselves: orders 2 and 5 become kOverPopups + 2 and kOverPopups + 5.
      const int zOrder = node->getLocalZOrder();
      GameUtils::layerChange(node, steakLayer_, 0.f);
      node->setLocalZOrder(zOrder + kPlatedZOrderLift);
    }
  }
  for (VoLayer* sauce : {underSauce_, topSauce_}) {
    // The sauce layers sit inside the steak layer, so they are hidden before that layer is handed
    // on and the painted face alone shows the sauce.
    if (sauce) sauce->setVisible(false);
  }
  const int variant =
      SteakRules::steakVariant(GameSaveData::getInstance()->getP002FoodKind1(), getBestWareIndex());
  GameSaveData::getInstance()->addScore(kDishPoints);
  showScore(ScoreKind::Great, steakLayer_ ? steakLayer_->getPositionWorld() : engine::Vec2::ZERO, nullptr);
  // Comes last, when the steak layer holds its faces and dishes and the variant is known.
  endDish(steakLayer_, FOOD_STEAK, variant);
}
