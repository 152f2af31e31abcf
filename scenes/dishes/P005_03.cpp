/*
 * Runs a blender step: a fruit is dragged from a side board into the jug, ice and lid follow, and
 * holding the button blends until a progress bar is full. Setup hides or disables what is not
 * needed yet, and later stages release it in order, the button last. From the first press on,
 * updateRate turns holding_ and tickCount_ into a speed and from it a shaking level with its
 * animation and sound, while update counts separate juice ticks for the jug. update also asks each
 * frame whether the bar is full; then the timer stops and the time since the first press is
 * scored.
 */
#include "scenes/dishes/P005_03.h"

#include <cmath>
#include <string>

#include "document/VoActionTimeline.h"
#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Touch.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/platform/Log.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "gameplay/ProgressVertical.h"
#include "gameplay/QeClippingNode.h"
#include "gameplay/SimpleBox2d.h"
#include "gameplay/TipArrowSprite.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "scenes/dishes/BlenderRules.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"

namespace {

const PBase::Registration<P005_03> s_loader(GAME_P005_03);

constexpr const char* kRateKey = "updateRate";
constexpr const char* kArrowImage = "game/common/arrowSmall.png";
constexpr const char* kLampSlot = "deng1";
constexpr const char* kLampOff = "new/juicer_base01";
constexpr const char* kLampOn = "new/juicer_base02";
// Indexed by level - 1, so it needs an entry for each level from 1 to BlenderRules::kTopLevel.
constexpr const char* kLoopSounds[] = {"P005:009", "P005:010", "P005:011"};
constexpr float kQuick = 0.1f;
constexpr float kHoldScale = 1.1f;
constexpr float kCarryScale = 1.2f;
constexpr int kLinearMove = 2;
constexpr float kBoardInDelay = 0.2f;
constexpr float kBoardSeconds = 0.5f;
constexpr float kHintDelay = 3.f;
constexpr float kHintPause = 5.f;
constexpr float kHintSpeed = 500.f;
constexpr float kIceDelay = 1.f;
constexpr float kLidDelay = 1.f;
constexpr float kFirstArrowDelay = 1.f;
constexpr float kArrowAgainDelay = 3.f;
constexpr float kArrowPause = 2.f;
constexpr float kHandOverDelay = 3.f;
const engine::Vec2 kArrowOffset(50.f, 50.f);
constexpr float kArrowRestRotation = -45.f;
// A hair under a tick, so that a frame that is one tick long in sum is not read as a hair short.
constexpr double kTickEpsilon = 1e-6;

template <typename Node>
void bindFruit(Node* item, P005_03* scene) {
  item->noClickMoveEffect();
  TouchBinder::bind(item, scene, &P005_03::onGarnishTouchAble, &P005_03::onGarnishWillMoveTo,
                    &P005_03::onGarnishTouchEnded);
}

}  // namespace

P005_03::~P005_03() = default;

void P005_03::setUpStep() { initScenceDate(); }

void P005_03::initScenceDate() {
  bar_ = ProgressVertical::create(sceneJson);
  if (bar_) {
    if (engine::Node* place = findNode("progressBar_pos")) bar_->setPosition(place->getPosition());
    sceneJson->addChild(bar_, kProgressBarZOrder);
    bar_->setScaleRate(kFillRate);
  }
  // Has to be found before the jug, the button and the blender are set up, since they work from
  // this layer.
  juicerLayer_ = findLayer("a001_juicerLayer");
  jug_.setUp(this, juicerLayer_);
  initFruitBoard();
  initButton();
  initBlender();
  lidParticle_ = sceneJson->getSubParticle("ka_position");
  // Stays dark until readyToBlend shows and restarts it.
  if (lidParticle_) {
    lidParticle_->setVisible(false);
  } else {
    findNode("ka_position");  // names it in the log
  }
  dropZone_ = findNode("food_touch_layer");
}

void P005_03::initFruitBoard() {
  sideBoard_ = findLayer("layer_sidebar");
  if (!sideBoard_) return;
  initBoardLayer(sideBoard_);
  // Parked off-screen until it slides in.
  sideBoard_->setEnabled(false, true);
  auto* list = dynamic_cast<VoScrollLayer*>(findChild(sideBoard_, "ScrollView"));
  if (!list) return;
  // The five fruits all fit: the list never scrolls in this step.
  list->pauseScroll();
  list->setFirstPageLoaded(true);
  const std::string plate = GameSaveData::getInstance()->getEquipedPlate();
  for (int i = 1; i <= kFruitCount; ++i) {
    if (auto* fruit = dynamic_cast<VoLayer*>(findChild(list, NumberedText::of("garnish%02d", i).c_str()))) {
      // The tag is the fruit's kind, counted from 0: garnish03 gets 2. initJucerData later reads
      // it from the dropped copy.
      fruit->setTag(i - 1);
      bindFruit(fruit, this);
      // The list gave its items touch rows as wide as itself; a fruit is taken on its own box.
      fruit->setCustomizeTouchRect(engine::Rect(engine::Vec2::ZERO, fruit->getContentSize()), true);
      fruit->setTouchSwallowsTouches(true);
    }
    // The dishes in the list take the picture of the plate the player has equipped.
    if (auto* dish = dynamic_cast<VoSprite*>(findChild(list, NumberedText::of("plate_blue_%02d", i).c_str()))) {
      dish->loadSpriteTexture(plate.c_str(), false, true);
    }
  }
}

void P005_03::initButton() {
  if (juicerLayer_) button_ = dynamic_cast<VoSprite*>(findChild(juicerLayer_, "Button"));
  if (!button_) return;
  // Two separate gates: the button is shown when the pop-up is over, but it takes no press until
  // readyToBlend enables it.
  button_->setEnabled(false, true);
  TouchBinder::bind(button_, this, &P005_03::onButtonTouchAble, &P005_03::onButtonWillMoveTo,
                    &P005_03::onButtonTouchEnded);
  button_->setVisible(false);
  if (!button_->getParent()) return;
  // The arrow becomes a sibling of the button, so the offset counts in their parent's space: a
  // button at (300, 200) puts it at (350, 250), one step above in drawing order.
  arrow_ = TipArrowSprite::create(kArrowImage, button_->getPosition() + kArrowOffset, 0.f, 1.f);
  if (!arrow_) return;
  button_->getParent()->addChild(arrow_, button_->getLocalZOrder() + 1);
  arrow_->setVisible(false);
  arrow_->updateRotation(kArrowRestRotation);
}

void P005_03::initBlender() {
  if (!juicerLayer_) return;
  shake_ = findChild(juicerLayer_, "shake");
  if (shake_) shake_->setVisible(false);
  // The lid only goes on and shakes: it takes no touch, so it gets no callbacks.
  lid_ = dynamic_cast<VoSkeletonAnimation*>(findChild(juicerLayer_, "juicer_cap"));
  if (lid_) {
    lid_->setEnabled(false, true);
    lid_->setVisible(false);
    lid_->noClickMoveEffect();
  }
  blender_ = dynamic_cast<VoSkeletonAnimation*>(findChild(juicerLayer_, "juicer"));
  if (blender_) blender_->setVisible(false);
  setLamp(false);
}

void P005_03::setLamp(bool on) {
  if (blender_) blender_->setAttachment(kLampSlot, on ? kLampOn : kLampOff);
}

void P005_03::onEnterTransitionDidFinish() {
  CookingStep::onEnterTransitionDidFinish();
  // Starts the calls to update, which steps the jug even before a fruit is in it.
  scheduleUpdate();
  auto popped = [this] {
    if (button_) button_->setVisible(true);
    moveInSidebarSmall();
  };
  bool any = false;
  // The parts that exist go into the pop-up list, with both jug parts sharing order 2. If there
  // are none, popped is called directly, so that the board still comes in.
  for (auto [node, order] :
       {std::pair<engine::Node*, int>{blender_, 1}, {jug_.getJugBack(), 2}, {jug_.getJugCup(), 2}}) {
    if (!node) continue;
    pushPopNodeToList(node, order);
    any = true;
  }
  if (any) {
    showPopNode(popped);
  } else {
    popped();
  }
}

// ----- the fruit -----

void P005_03::playFruitHint() {
  if (sideBoard_ && dropZone_) {
    playFingerTip(sideBoard_->getPositionWorld(), worldPositionOf(dropZone_), kHintDelay, kHintPause, true, 0, kHintSpeed);
  }
}

void P005_03::moveInSidebarSmall() {
  if (!sideBoard_) return;
  sideBoard_->setEnabled(false, true);
  moveBoardLayerIn(sideBoard_, kBoardInDelay, kBoardSeconds, engine::CallFunc::create([this] {
                     sideBoard_->setEnabled(true, true);
                     playFruitHint();
                   }));
}

void P005_03::moveOutSidebarSmall(engine::CallFunc* then) {
  if (!sideBoard_) return;
  sideBoard_->setEnabled(false, true);
  // Ends a slide that is still running, so that two moves do not work on the board at once.
  sideBoard_->stopAllActions();
  moveBoardLayerOut(sideBoard_, 0.f, kBoardSeconds, then);
}

bool P005_03::onGarnishTouchAble(engine::Node* node, VoTouchEvent*) {
  auto* fruit = dynamic_cast<VoLayer*>(node);
  if (!fruit) return false;
  stopFingerTip();
  // The user data is the drop flag of one drag; a value left over from an earlier drag must not
  // count.
  fruit->setUserData(nullptr);
  holdBoardTool(fruit, kHoldScale);
  return true;
}

bool P005_03::onGarnishWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  auto* fruit = dynamic_cast<VoLayer*>(node);
  if (!fruit || !event || !event->touch) return false;
  const engine::Vec2 finger = event->touch->getLocation();
  // Without a user ref the fruit has not been picked up yet. This first move takes it out and
  // returns before the drop test, so a drop needs at least one more move.
  if (!fruit->getUserRef()) {
    Common::sound.play("Common:take");
    fruit->stopAllActions();
    pickUpBoardTool(fruit, 0.f);
    fruit->runAction(engine::ScaleTo::create(kQuick, fruit->getSavedScaleX() * kCarryScale,
                                             fruit->getSavedScaleY() * kCarryScale));
    moveToFinger(fruit, finger);
    return false;
  }
  placeAtFinger(fruit, finger);
  // The drop is decided here, by the last move, not where the finger lifts.
  const bool over = dropZone_ && GameUtils::isTouchInsideNode(event->touch, dropZone_);
  // The fruit's own address serves as a plain yes; onGarnishTouchEnded tests it against null and
  // does not use it otherwise.
  fruit->setUserData(over ? fruit : nullptr);
  return false;
}

void P005_03::onGarnishTouchEnded(engine::Node* node, VoTouchEvent*) {
  auto* fruit = dynamic_cast<VoLayer*>(node);
  if (!fruit) return;
  fruit->stopAllActions();
  // Both marks are needed: the fruit was picked up, and its last move was over the drop zone.
  if (fruit->getUserRef() && fruit->getUserData() && dropZone_) {
    VoBase* copy = keepListItemClone(fruit, nullptr, false);
    auto* landed = copy ? dynamic_cast<VoLayer*>(copy) : nullptr;
    if (!landed) return;
    landed->stopAllActions();
    // The kind travels in the tag, so the copy must carry it. The saved scale below undoes the
    // enlargement of the drag.
    landed->setTag(fruit->getTag());
    landed->setScale(fruit->getSavedScaleX(), fruit->getSavedScaleY());
    // Half the zone's height above its position, so that the fruit enters from the upper edge: a
    // zone 300 high at y = 400 gives y = 550.
    const engine::Vec2 top =
        worldPositionOf(dropZone_) + engine::Vec2(0.f, dropZone_->getContentSize().height / 2.f);
    Interaction::move(landed, kLinearMove, inParentSpace(landed, top), 0.f, kQuick, engine::Vec2::ZERO, 1.f, nullptr,
                      engine::CallFunc::create([this, landed] {
                        Common::sound.play("P005:006");
                        initJucerData(landed);
                        moveOutSidebarSmall(nullptr);
                      }));
    return;
  }
  FlyBack home;
  home.moveSeconds = kQuick;
  home.moveType = kLinearMove;
  home.scaleSeconds = kQuick;
  // The touch stopped the finger hint, so it starts again once the fruit is back.
  home.arrived = [this] { playFruitHint(); };
  flyBoardToolBack(fruit, home);
}

// Starts a fixed timeline: the fruit goes into the jug at once, the ice after 1 s, the lid one
// second later, and readyToBlend follows the capIn animation. With a capIn of 0.5 s the button is
// ready after 2.5 s.
void P005_03::initJucerData(VoLayer* fruit) {
  if (!fruit) return;
  fruitKind_ = fruit->getTag();
  GameSaveData::getInstance()->setP005FoodKind1(fruitKind_);
  jug_.putFoodInPhysicsWorld(fruit);
  delayExecute(kIceDelay, [this] {
    jug_.putIceInPhysicsWorld(findLayer("iceLayer"));
    moveInProcess();
    capIn(kLidDelay, engine::CallFunc::create([this] { readyToBlend(); }));
  });
}

void P005_03::moveInProcess() {
  if (!bar_) return;
  bar_->setVisible(true);
  bar_->showProgress();
}

void P005_03::capIn(float delay, engine::CallFunc* then) {
  if (lid_) lid_->setVisible(true);
  // Held by the delayed calls, so that a scene left meanwhile lets go of it too.
  engine::RefPtr<engine::CallFunc> next(Interaction::orEmpty(then));
  // An absent callback was replaced above, because execute is called here without a null test.
  delayExecute(delay, [this, next] {
    sceneJson->playAnimation("capIn", false, false, nullptr, {});
    delayExecute(sceneJson->getAnimationDuration("capIn"), [next] { next->execute(); });
  });
}

void P005_03::readyToBlend() {
  Common::sound.play("P005:007");
  if (lidParticle_) {
    lidParticle_->setVisible(true);
    lidParticle_->resetSystem();
  }
  // The jug is prepared for the chosen fruit before the button is enabled, since a press makes use
  // of it right away.
  jug_.initJuicerByFoodIndex(fruitKind_);
  jug_.initStencil();
  if (button_) button_->setEnabled(true, true);
  playButtonArrowTip(kFirstArrowDelay);
  // Saved after capIn has run, so that the saved position is the one the lid ends up in.
  if (lid_) lid_->saveCurrentPosition();
}

// ----- the per-frame update -----

void P005_03::update(float dt) {
  // The jug steps in each frame, also before the first press and after completion.
  jug_.update(dt);
  if (!schedulesPending_ && !complete_) {
    juiceClock_ += dt;
    // Turns uneven frame times into juice ticks of a fixed length and carries the rest over. With
    // an interval of 0.1 s, a frame of 0.25 s would give two ticks and leave 0.05 s for the next
    // frame.
    while (juiceClock_ + kTickEpsilon >= kJuiceInterval) {
      juiceClock_ -= kJuiceInterval;
      updateFruit(kJuiceInterval);
    }
  }
  isCompleteGame();
}

// ----- blending -----

void P005_03::playButtonArrowTip(float delay) {
  if (!arrow_) return;
  // Stops a nudge that is already running, so that two do not overlap and the new delay counts.
  arrow_->stopTipAni();
  arrow_->setVisible(true);
  arrow_->playTipAni(KuAniTypeArrowNudge, true, delay, kArrowPause, 1.f);
}

void P005_03::stopButtonArrowTip() {
  if (arrow_) arrow_->stopTipAni();
}

bool P005_03::onButtonTouchAble(engine::Node*, VoTouchEvent*) {
  stopButtonArrowTip();
  holding_ = true;
  // Ticks count from this press, so the speed climbs from the start of its ramp again with each
  // hold.
  tickCount_ = 0.f;
  // Actions left running on the pulp layers would work against the movement of the new hold.
  if (VoLayer* back = jug_.getBackPulpLayer()) back->stopAllActions();
  if (VoLayer* front = jug_.getFrontPulpLayer()) front->stopAllActions();
  setLamp(true);
  // Lets playShackSound start the loops; while this is false it fades them instead.
  blenderSoundOn_ = true;
  Common::sound.play("P005:008");
  openSchedule();
  if (firstPressPending_) {
    // The graded time begins here, and later presses do not reset it.
    firstPressPending_ = false;
    firstPressTime_ = VoUtils::millisecond();
  }
  return true;
}

bool P005_03::onButtonWillMoveTo(engine::Node*, VoTouchEvent*) { return false; }

// The rate timer is not stopped here. It goes on with holding_ false and brings speed_ down from
// the value the hold had reached.
void P005_03::onButtonTouchEnded(engine::Node*, VoTouchEvent*) {
  holding_ = false;
  setLamp(false);
  // From here the ticks count the time since the release, which subV takes together with the
  // current speed.
  tickCount_ = 0.f;
  if (bar_) bar_->pauseProcess();
  if (shake_) shake_->setVisible(false);
  // Completion disables the button, so a finger lifted after the end does not bring the arrow
  // back.
  if (button_ && button_->isEnabled()) playButtonArrowTip(kArrowAgainDelay);
  jug_.settle();
  blenderSoundOn_ = false;
}

void P005_03::openSchedule() {
  // One flag starts both clocks: it opens the rate timer here and lets update count juice ticks.
  // Later presses find them open.
  if (!schedulesPending_) return;
  schedulesPending_ = false;
  schedule([this](float dt) { updateRate(dt); }, kRateInterval, kRateKey);
  // The juice ticks are counted in update from here on.
  juiceClock_ = 0.0;
}

void P005_03::updateRate(float) {
  if (complete_) return;
  tickCount_ += 1.f;
  if (holding_) {
    speed_ = BlenderRules::addV(tickCount_);
    playShackAnimation(BlenderRules::getShackLevel(speed_));
    // Uses the bar's rate from before this tick's runProcess.
    jug_.moveFurit(fruitKind_, bar_ ? bar_->getCurRate() : 0.f);
    // The bar is run on held ticks alone, so letting go costs time and gains no progress.
    if (bar_) bar_->runProcess();
  } else {
    speed_ = BlenderRules::subV(speed_, tickCount_);
    playShackAnimation(BlenderRules::levelOf(false, speed_));
  }
}

// Lid, jug and blender start the same loop at the same moment and so move together; a missing one
// is passed over.
void P005_03::playOnAll(const char* animation) {
  for (VoSkeletonAnimation* skeleton : {lid_, jug_.getJugSkeleton(), blender_}) {
    if (skeleton) skeleton->playAnimation(animation, true, 0);
  }
}

void P005_03::playShackAnimation(int level) {
  if (shake_) shake_->setVisible(level == BlenderRules::kTopLevel);
  // Called on each tick and not just when the level changes: that is how a loop that has run out
  // starts again, and how a release gets its fade.
  playShackSound(level);
  if (level >= 1 && level <= BlenderRules::kTopLevel) {
    // Playing the same animation again would throw it back to its start on each tick.
    if (level == currentLevel_) return;
    currentLevel_ = level;
    playOnAll(NumberedText::of("aniLevel%d", level).c_str());
  } else if (level == BlenderRules::kIdleLevel && currentLevel_ != BlenderRules::kIdleLevel) {
    blenderSoundOn_ = false;
    // Loops of levels passed on the way may still be sounding, so the whole table is faded and not
    // just one entry.
    stopShackSound();
    currentLevel_ = BlenderRules::kIdleLevel;
    playOnAll("aniIdle");
  }
}

void P005_03::playShackSound(int level) {
  // Keeps level - 1 inside the table: level 2 picks P005:010, and the idle level has no loop of
  // its own.
  if (level < 1 || level > BlenderRules::kTopLevel) return;
  const char* key = kLoopSounds[level - 1];
  if (blenderSoundOn_) {
    // The test keeps repeated ticks from stacking the same loop.
    if (!Common::sound.isPlaying(key)) Common::sound.play(key);
  } else if (Common::sound.isPlaying(key)) {
    Common::sound.setVolumeFadeTo(key, 1.f, 0.f, 0.f, true, nullptr);
  }
}

void P005_03::stopShackSound() {
  for (const char* key : kLoopSounds) {
    if (Common::sound.isPlaying(key)) Common::sound.setVolumeFadeTo(key, 1.f, 0.f, 0.f, true, nullptr);
  }
}

void P005_03::updateFruit(float) {
  // Juice ticks go on after a release, but the jug's contents change only while the button is
  // held.
  if (holding_) jug_.updateFruit(bar_ ? bar_->getCurRate() : 0.f);
}

void P005_03::isCompleteGame() {
  // update asks in each frame; complete_ lets the part below run once.
  if (complete_ || !bar_ || !bar_->isComplete()) return;
  stopShackSound();
  unschedule(kRateKey);
  complete_ = true;
  if (button_) button_->setEnabled(false, true);
  if (lid_) lid_->setEnabled(false, true);
  if (arrow_) {
    arrow_->stopTipAni();
    arrow_->removeFromParent();
    // The parent may have held the last reference, so the pointer is cleared; the arrow methods
    // test it for null.
    arrow_ = nullptr;
  }
  if (shake_) shake_->setVisible(false);
  // Set directly, because the timer that would have wound the level down to idle is gone.
  playOnAll("aniIdle");
  completeGame();
}

// Shows the grade as well as returning its points, so it is called once per game.
float P005_03::getScore(float seconds) {
  const SCORE_TYPE grade = BlenderRules::gradeOf(seconds);
  showScore(grade, sceneJson->getPositionWorld(), nullptr);
  return static_cast<float>(BlenderRules::pointsOf(grade));
}

void P005_03::completeGame() {
  // Counts from the first press and includes the pauses between holds: 8400 ms gives 8.4 s. The
  // press time is known here, since the bar is run from updateRate, whose timer the first press
  // starts.
  const float seconds = static_cast<float>(VoUtils::millisecond() - firstPressTime_) / 1000.f;
  GameSaveData::getInstance()->addScore(static_cast<int>(getScore(seconds)));
  sceneJson->setEnabled(false, true);
  playStepParticle(sceneJson, engine::Vec2::ZERO);
  handOverAfter(kHandOverDelay);
}
