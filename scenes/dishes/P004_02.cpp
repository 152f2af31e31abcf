/*
 * Takes the dish from the side foods to the finished plate in a chain of stages, where the end of
 * one starts the next: side foods, stirring, wings, seasoning, then lid, clock and garnish. The
 * helpers for these stages report back through callbacks handed over at set-up, and they share the
 * glow as the place to aim at. phase_ follows the chain as far as the lid; after that the
 * plating's own phase is consulted. Points gather in stepPoints_ and are saved in pFinshGame
 * together with the dish.
 */
#include "scenes/dishes/P004_02.h"

#include <string>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "engine/skeleton/Animation.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "gameplay/ProgressDefault.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "scenes/dishes/KitchenClock.h"
#include "scenes/dishes/PumpWare.h"
#include "scenes/dishes/SeasoningShaker.h"
#include "scenes/dishes/WokCookingRules.h"
#include "scenes/dishes/WokWorld.h"
#include "shell/Common.h"
#include "shell/Food.h"
#include "shell/GameSaveData.h"
#include "shell/ZOrder.h"

namespace {

const PBase::Registration<P004_02> s_loader(GAME_P004_02);

// Times.
constexpr float kSlideSeconds = 0.5f;
constexpr float kQuick = 0.1f;
constexpr float kOverlayFadeSeconds = 0.3f;
constexpr float kSpatulaFadeSeconds = 0.5f;
// The wings wait until the spatula's half-second fade is over.
constexpr float kLegLayerDelay = 2.f;
constexpr float kClockSmokeDelay = 1.f;
constexpr float kSmokeSoundDelay = 0.1f;
// Scales.
constexpr float kRadiansPerDegree = 3.14159265358979f / 180.f;
// Hints: delay, pause and speed of the finger; the spatula's shake.
constexpr float kHintDelay = 5.f;
constexpr float kHintPause = 5.f;
constexpr float kShortHintPause = 3.f;
constexpr float kSeasoningHintDelay = 3.f;
constexpr float kFingerSpeed = 500.f;
constexpr int kShakeTip = 4;
constexpr float kShakeTipDelay = 1.f;
constexpr float kShakeTipPause = 3.f;
constexpr int kEasedMove = 1;
// Seasoning.
constexpr float kFullPercent = 100.f;
// Also sizes the name list in initSeasoningBoard; raising it without adding names would leave null
// entries there.
constexpr int kSeasoningItemCount = 4;

constexpr const char* kSmoke = "particles/smoke04.plist";
// Started in playSmoke02 and stopped by this same name in stopSmoke02.
constexpr const char* kFrySound = "P008:sfx_04";

}  // namespace

P004_02::P004_02() = default;

P004_02::~P004_02() {
  // The tools let go of their nodes' callbacks before the nodes go with the scene.
  shakers_.clear();
  wares_.clear();
}

// ----- set-up -----

void P004_02::setUpStep() { InitBeforGame(); }

// The order matters. initWokNodes asks wingsPart_ for its rest point, the plating and the
// seasoning take glow_ from initWokNodes, and the seasoning board also needs the bar and both
// seasoning nodes. The wok world comes late because it is built around the glow.
void P004_02::InitBeforGame() {
  initTasks();
  thing_ = findNode("thing");
  // The second callback runs the next stage: when the wings are dealt with, the seasoning board
  // comes in.
  wingsPart_.setUp(this, {[this](engine::Node* from, float delay, float pause) { playHintToGlow(from, delay, pause); },
                          [this] { moveInSeasoningBoard(); }});
  initWokNodes();
  initPlating();

  bar_ = ProgressDefault::create(sceneJson);
  if (bar_) {
    if (engine::Node* place = findNode("progressBar_pos")) bar_->setPosition(place->getPosition());
    sceneJson->addChild(bar_, kProgressBarZOrder);
    // The bar puts itself away once it is full.
    bar_->setOnProgressComplete([this] { bar_->hideProgress(); });
  }

  seasoningNode_ = findNode("seasoningNode");
  seasoningDownNode_ = findNode("seasoningDownNode");
  initSeasoningBoard();
  // The side foods' second callback brings in the spatula and so opens the stirring.
  sideFoods_.setUp(this, {[this](engine::Node* from, float delay, float pause) { playHintToGlow(from, delay, pause); },
                          [this] { moveInTruner(); }});

  // world_ keeps ownership and sideFoods_ receives a plain pointer. Without a glow the ring is
  // centred on the origin.
  world_ = WokWorld::createRing(glow_ ? worldPositionOf(glow_) : engine::Vec2::ZERO, kWokRadius);
  attachNode_ = findNode("attach_node");
  sideFoods_.setWok(world_.get(), glow_, attachNode_);
  wingsPart_.setWok(glow_, attachNode_);
}

void P004_02::initTasks() {
  // One dispatcher serves spatula, lid and garnish in turn. No task is chosen here; moveInTruner
  // selects the spatula's when the spatula has arrived.
  dispatch_.bindTo(this);
  dispatch_.addTask({[this](VoTouchEvent* e) { return Do_E_Task_Truner_TouchAble(e); },
                     [this](VoTouchEvent* e) { Do_E_Task_Truner_Moving(e); },
                     [this](VoTouchEvent* e) { Do_E_Task_Truner_TouchEnded(e); }});
  dispatch_.addTask({[this](VoTouchEvent* e) { return plating_.onLidTouchAble(e); },
                     [this](VoTouchEvent* e) { plating_.onLidMoving(e); },
                     [this](VoTouchEvent* e) { plating_.onLidTouchEnded(e); }});
  dispatch_.addTask({[this](VoTouchEvent* e) { return plating_.onGarnishTouchAble(e); },
                     [this](VoTouchEvent* e) { plating_.onGarnishMoving(e); },
                     [this](VoTouchEvent* e) { plating_.onGarnishTouchEnded(e); }});
}

void P004_02::initWokNodes() {
  glow_ = findSprite("glow");
  wokOil_ = findSkeleton("wokoilanimation");

  spatula_ = findSprite("truner");
  if (spatula_) {
    // Replaces the saved position with the wings' rest point, which makes that the place the
    // spatula slides to and returns to when it is let go.
    spatula_->setSavedPosition(wingsPart_.getRestPoint());
    // Depth is counted from the oil, or from 0 when there is no oil animation.
    spatula_->setLocalZOrder((wokOil_ ? wokOil_->getLocalZOrder() : 0) + ZOrder::P004_02::kSpatulaAboveOil);
    spatula_->loadSpriteTexture(GameSaveData::getInstance()->getEquipedTurner(), false, true);
    // A child of the spatula, so it travels with it; stirring is measured at this point and not at
    // the finger.
    bladePoint_ = VoBase::convertToVoBase(findChild(spatula_, "pos"));
  }
}

void P004_02::initPlating() {
  ChickenPlating::Hooks hooks;
  hooks.hint = [this](engine::Node* from, float delay, float pause) { playHintToGlow(from, delay, pause); };
  // Putting the lid on silences the frying as well as its smoke.
  hooks.lidOn = [this] { stopSmoke02(); };
  hooks.turning = [this](float seconds) { fadeContents(seconds); };
  // The clock smoke is halted before the wok's own smoke and frying sound start again.
  hooks.turned = [this] {
    Common::sound.play("P003:005");
    if (thing_) GameUtils::pauseParticle(thing_, "smoke07");
    playSmoke02();
  };
  hooks.finished = [this] { pFinshGame(); };
  plating_.setUp(this, &dispatch_, glow_, std::move(hooks));
}

void P004_02::initSeasoningBoard() {
  seasoning_.setStep(this);
  SeasoningStage::Settings settings;
  settings.zoneCentre = glow_;
  settings.zoneRadius = kSeasoningRadius;
  settings.gainBound = kFullPercent;
  settings.hintDelay = kSeasoningHintDelay;
  settings.hintPause = kShortHintPause;
  settings.hintCount = 0;
  // Does nothing until the seasoning is full. Then the board stops taking touches and the touch in
  // progress is ended, so the player cannot go on seasoning with the tool still in hand.
  settings.onGain = [this](engine::Node* node, engine::Touch* touch) {
    if (!seasoning_.isFull()) return;
    if (seasoningBoard_) seasoningBoard_->setEnabled(false, true);
    if (auto* tool = VoBase::convertToVoBase(node); tool && touch) tool->endThisTouch(touch);
  };
  // Full seasoning leads to the lid only when the tool has landed, not at the moment the bar
  // fills.
  settings.onFullLanding = [this] { CoverThePot(); };
  seasoningBoard_ = findLayer("layer_sidebar04");
  settings.hintFrom = seasoningBoard_;
  settings.hintTo = glow_;
  // The settings are moved away here, so their fields have to be filled in before this line.
  seasoning_.setSettings(std::move(settings));
  seasoning_.setMarkLayer(seasoningNode_);
  seasoning_.setBar(bar_);
  // Leaving early is fine for the flow: moveInSeasoningBoard goes straight to the lid when there
  // is no board.
  if (!seasoningBoard_) return;
  seasoningBoard_->setEnabled(false, true);
  initBoardLayer(seasoningBoard_);
  auto* list = dynamic_cast<VoScrollLayer*>(findChild(seasoningBoard_, "ScrollView"));
  if (!list) return;
  list->pauseScroll();
  const char* names[kSeasoningItemCount] = {"layer_salt", "layer_pepper", "layer_seasoning05", "layer_seasoning06"};
  for (int k = 0; k < kSeasoningItemCount; ++k) {
    auto* item = dynamic_cast<VoLayer*>(findChild(list, names[k]));
    if (!item) continue;
    // The tag is the place in the name list, not a running count: without layer_pepper the others
    // still get 0, 2 and 3.
    item->setTag(k);
    // The first two entries are shakers and the others pumps. A shaker that cannot be created is
    // skipped and is not tried as a pump.
    if (k < 2) {
      GameSaveData* save = GameSaveData::getInstance();
      // Salt or pepper is told by the child node the item contains, not by its index.
      const std::string bottle =
          item->getChildByName("bottle_salt") ? save->getEquipedSaltBottle() : save->getEquipedPeperBottle();
      if (auto shaker = SeasoningShaker::create(seasoning_, item, bottle, SeasoningToolStyle::wokShaker())) {
        // The vector owns the shaker from here on, until the destructor clears it.
        shakers_.push_back(std::move(shaker));
      }
    } else if (auto ware = PumpWare::create(seasoning_, item, seasoningDownNode_)) {
      wares_.push_back(std::move(ware));
    }
  }
}

// ----- entrance -----

void P004_02::onEnterTransitionDidFinish() {
  Common::sound.play("P008:sfx_02");
  CookingStep::onEnterTransitionDidFinish();
  scheduleUpdate();
  playSmoke02();
  // Sets the chain of stages going; the later ones start from callbacks.
  sideFoods_.moveInFoodBoard();
}

void P004_02::update(float dt) {
  // The world is stepped through all stages, not just while stirring.
  if (world_) world_->update(dt);
}

void P004_02::onNextButtonClick() { hideNextButton(); }

bool P004_02::isNearGlow(const engine::Vec2& worldPoint, float radius) const {
  return glow_ && worldPoint.distance(worldPositionOf(glow_)) <= radius;
}

// Does nothing when either end is missing, so callers may pass a node that was not found.
void P004_02::playHintToGlow(engine::Node* from, float delay, float pause) {
  if (!from || !glow_) return;
  playFingerTip(worldPositionOf(from), worldPositionOf(glow_), delay, pause, true, 0, kFingerSpeed);
}

void P004_02::playSmoke02() {
  // The sound comes before the node check, so the frying is heard even when there is nowhere to
  // show the smoke.
  Common::sound.play(kFrySound, 0.f, kSmokeSoundDelay, true, nullptr, 1.f);
  if (!thing_ || !glow_) return;
  // The glow's world position is converted because the particle is placed in the space of thing_.
  // It is drawn one above the spatula, or at 1 without one.
  GameUtils::onPlayParticle(thing_, "smoke02", thing_->convertToNodeSpace(worldPositionOf(glow_)), "smoke02",
                            spatula_ ? spatula_->getLocalZOrder() + 1 : 1);
}

void P004_02::stopSmoke02() {
  Common::sound.stop(kFrySound);
  if (thing_) GameUtils::pauseParticle(thing_, "smoke02");
}

// ----- stirring -----

void P004_02::moveInTruner() {
  phase_ = Phase::Stirring;
  if (!spatula_) return;
  Common::sound.play("Common:itemIn");
  // The touch task is set after the slide, so the spatula cannot be grabbed while it is still
  // moving in.
  spatula_->runAction(engine::Sequence::create(
      engine::EaseBackOut::create(engine::MoveTo::create(kSlideSeconds, spatula_->getSavedPosition())),
      engine::CallFunc::create([this] {
        dispatch_.setTask(kSpatulaTask);
        Interaction::tip(spatula_, kShakeTip, kShakeTipDelay, 0, true, kShakeTipPause, 1.f, nullptr, nullptr);
      }),
      nullptr));
}

bool P004_02::Do_E_Task_Truner_TouchAble(VoTouchEvent* event) {
  if (!spatula_ || !event || !event->touch || !spatula_->containsTouchLocation(event->touch)) return false;
  GameUtils::playSound("Common:grab_item");
  // The spatula jumps to the finger before the blade is handed to the world, so the blade is taken
  // up where it is really held.
  spatula_->setPositionWorld(event->touch->getLocation());
  Interaction::stopTip(spatula_);
  // The node's rotation is in degrees and the world is given radians with the sign turned round:
  // 30 degrees becomes about -0.524.
  if (world_) world_->holdBlade(bladePoint_, -spatula_->getRotation() * kRadiansPerDegree, kBladeShapeFile, kBladeShape);
  return true;
}

void P004_02::Do_E_Task_Truner_Moving(VoTouchEvent* event) {
  // Moves that still arrive after the last stroke are ignored, so the count and the end time stay
  // put.
  if (!spatula_ || !event || !event->touch || stirringDone_) return;
  const engine::Vec2 touch = event->touch->getLocation();
  spatula_->setPositionWorld(touch);
  // Has to follow the new position, or the blade in the world would lag one move behind the
  // picture.
  if (world_) world_->followBlade();
  const bool inside = bladePoint_ && isNearGlow(bladePoint_->getPositionWorld(), kStirRadius);
  // Travel is the finger's, but whether it counts depends on the blade point being near the glow.
  // Without a blade point nothing is ever inside.
  if (!WokCookingRules::collectStroke(strokeLength_, touch.distance(event->touch->getPreviousLocation()), inside)) return;
  // The clock starts when the first stroke is complete, not when the spatula is picked up.
  if (firstStroke_) {
    firstStroke_ = false;
    firstStrokeTime_ = VoUtils::millisecond();
  }
  ++strokeCount_;
  strokeLength_ = 0.f;
  if (strokeCount_ % ChickenDishRules::kSmokeEvery == 0) {
    engine::log("play smoke particle:%d times", strokeCount_);
    Common::sound.play("P008:sfx_05");
    if (bladePoint_) {
      GameUtils::playParticleToNode(sceneJson, kSmoke, bladePoint_->getPositionWorld(), true,
                                    spatula_->getLocalZOrder() + 1);
    }
  }
  // All pieces share one opacity taken from the stroke count, so they change together wherever the
  // blade has been.
  const uint8_t opacity = ChickenDishRules::stirredOpacity(strokeCount_);
  // A piece's user reference holds the node that shows its look; a piece without one is passed
  // over.
  for (VoSprite* piece : sideFoods_.getWokPieces()) {
    if (auto* look = dynamic_cast<engine::Node*>(piece->getUserRef())) {
      look->runAction(engine::FadeTo::create(kOverlayFadeSeconds, opacity));
    }
  }
  if (strokeCount_ >= ChickenDishRules::kStrokeCount) {
    lastStrokeTime_ = VoUtils::millisecond();
    // Set before the touch is ended, because the touch-ended handler reads it to choose between
    // going home and finishing.
    stirringDone_ = true;
    endThisTouch(event->touch);
  }
}

void P004_02::Do_E_Task_Truner_TouchEnded(VoTouchEvent*) {
  if (!spatula_) return;
  // Let go in both outcomes, so the blade does not keep pushing food after the spatula has left
  // the hand.
  if (world_) world_->releaseBlade();
  // An unfinished stir keeps its strokes: a player who lets go after three carries on from three.
  // The shaking hint returns when the spatula is back in place.
  if (!stirringDone_) {
    Interaction::move(spatula_, kEasedMove, spatula_->getSavedPosition(), 0.f, kQuick, engine::Vec2::ZERO, 1.f, nullptr,
                      engine::CallFunc::create([this] {
                        Interaction::tip(spatula_, kShakeTip, kShakeTipDelay, 0, true, kShakeTipPause, 1.f, nullptr,
                                         nullptr);
                      }));
    return;
  }
  // With no task set, the fading spatula cannot be picked up again.
  dispatch_.setTask(TouchTaskDispatch::kNoTask);
  phase_ = Phase::Wings;
  spatula_->runAction(engine::FadeOut::create(kSpatulaFadeSeconds));
  // The time runs from the first stroke to this release: 5000 to 27400 is graded as 22400
  // milliseconds.
  const SCORE_TYPE grade = WokCookingRules::gradeForWholeSeconds(VoUtils::millisecond() - firstStrokeTime_);
  const engine::Vec2 glow = glow_ ? worldPositionOf(glow_) : engine::Vec2::ZERO;
  showScore(grade, glow, nullptr);
  playStepParticle(glow_, engine::Vec2::ZERO);
  // The stirring's points reach the save data with the finished dish.
  stepPoints_ += pointsForGrade(grade);
  wingsPart_.bringIn(kLegLayerDelay);
}

// ----- seasoning -----

void P004_02::moveInSeasoningBoard() {
  phase_ = Phase::Seasoning;
  if (bar_) bar_->showProgress(true);
  if (!seasoningBoard_) {
    // Without its board the stage has nothing to season with; the lid comes at once.
    CoverThePot();
    return;
  }
  // The board was disabled at set-up and takes touches again only after its slide.
  moveBoardLayerIn(seasoningBoard_, 0.f, kSlideSeconds, engine::CallFunc::create([this] {
                     seasoningBoard_->setEnabled(true, true);
                     // The items take their touches; the list itself must not scroll under them.
                     if (auto* list = findChildAs<VoScrollLayer>(seasoningBoard_, "ScrollView")) {
                       list->setEnabled(false, false);
                     }
                     playHintToGlow(seasoningBoard_, kHintDelay, kHintPause);
                   }));
}

void P004_02::CoverThePot() {
  // Lets the stage close once; a later call finds another phase and returns before a second score
  // is shown.
  if (phase_ != Phase::Seasoning) return;
  phase_ = Phase::Lid;
  seasoning_.close();
  playStepParticle(glow_, engine::Vec2::ZERO);
  // The seasoning earns no points of its own.
  showScore(ScoreKind::Great, glow_ ? worldPositionOf(glow_) : engine::Vec2::ZERO, nullptr);
  // Reads the dish type when it runs, which is after the board has left, or at once when there is
  // no board.
  auto lidTask = [this] { plating_.offerLid(sideFoods_.getDishType()); };
  if (!seasoningBoard_) {
    lidTask();
    return;
  }
  moveBoardLayerOut(seasoningBoard_, 0.f, kSlideSeconds, engine::CallFunc::create(lidTask));
}

// ----- under the lid -----

void P004_02::fadeContents(float seconds) {
  for (engine::Node* contents : {attachNode_, seasoningNode_, seasoningDownNode_}) {
    if (!contents) continue;
    // Without cascading, the fade would change the container's own opacity and leave its children
    // fully visible.
    contents->setCascadeOpacityEnabled(true);
    contents->runAction(engine::FadeOut::create(seconds));
  }
  // The clock smoke follows a second later and takes its place from attach_node at that time.
  delayExecute(kClockSmokeDelay, [this] {
    if (!thing_ || !attachNode_) return;
    GameUtils::onPlayParticle(thing_, "smoke07", thing_->convertToNodeSpace(worldPositionOf(attachNode_)), "smoke07",
                              (spatula_ ? spatula_->getLocalZOrder() : 0) + ZOrder::P004_02::kClockSmokeAboveSpatula);
  });
}

P004_02::Phase P004_02::getPhase() const {
  // From the lid on, the plating knows where the step stands.
  if (phase_ != Phase::Lid) return phase_;
  // Plating phases without a counterpart here are reported as Lid.
  switch (plating_.getPhase()) {
    case ChickenPlating::Phase::Clock: return Phase::Clock;
    case ChickenPlating::Phase::Garnish: return Phase::Garnish;
    case ChickenPlating::Phase::Done: return Phase::Done;
    default: return Phase::Lid;
  }
}

// ----- the finished dish -----

void P004_02::pFinshGame() {
  // A second call would store another dish and add the points twice.
  if (finished_) return;
  finished_ = true;
  phase_ = Phase::Done;
  // From here the dish is handed over: going back now would lose it half stored.
  if (backButton) backButton->setEnabled(false, true);
  hideBackButton();
  GameSaveData* save = GameSaveData::getInstance();
  VoSprite* endFood = plating_.getFinishedFood();
  VoSkeletonAnimation* spices = plating_.getSpices();
  // The save data gets a copy, so the node shown in the scene stays where it is.
  VoBase* dish = endFood ? endFood->clone(false, true) : nullptr;
  if (dish) {
    engine::Node* dishNode = dish->nodeInstance();
    // The clone is emptied first, so the spices added below are its only child.
    dishNode->removeAllChildren();
    if (spices) {
      if (auto* copy = dynamic_cast<VoSkeletonAnimation*>(spices->clone(false, true))) {
        dishNode->addChild(copy);
        copy->setPosition(spices->getPosition());
        copy->setVisible(true);
        const engine::skel::Animation* put = copy->getAnimation("aniPut");
        // The copied spices are moved to the end of their animation, so they lie settled on the
        // stored dish instead of starting to fall again. The track entry and the animation are
        // both needed for that.
        if (engine::skel::TrackEntry* entry = copy->playAnimation("aniPut", false, 0); entry && put) {
          copy->seekAnimation(entry, put->getDuration());
        }
      }
    }
    save->setFood(Food::create(dishNode, FOOD_CHICKEN));
  } else {
    engine::log("P004_02: no finished dish \"end_food\" to hand on");
  }
  // The variant and the points are recorded even when no finished dish was found.
  recordVariant(FOOD_CHICKEN, sideFoods_.getDishType());
  stepPoints_ += kDishPoints;
  // One call carries the stirring's points and the dish's points together.
  save->addScore(stepPoints_);
  runDishEndSequence();
}
