/*
 * Runs what the floor-cleaning stages have in common: one stick, one gravity-free physics world,
 * and one circle body for the machine being driven. Once a machine has its body, startMachine
 * hands it to the stick. From then on update turns the stick into spin and force, steps the world
 * and lets the robot follow, until stopMachine undoes this. moveStage keeps the stages in order by
 * refusing a move from the wrong one. The ending is a chain: the side board leaves, the carpet
 * returns, and then the score is added.
 */
#include "scenes/minigames/P013.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/platform/Log.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/Joystick.h"
#include "gameplay/SimpleBox2d.h"
#include "scenes/minigames/MiniGameEnding.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"

namespace {

using engine::Node;
using engine::Vec2;

const PBase::Registration<P013> s_loader(GAME_P013);

constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kJoystickRadius = 50.f;
constexpr float kFullForce = 800.f;
constexpr int kEndingScore = 100;

}  // namespace

float getRealDegree(float degrees) {
  // Whole turns are taken off in one step rather than 360 at a time, so a huge angle cannot hang.
  if (!std::isfinite(degrees)) return 0.f;
  float x = degrees;
  // fmod keeps the sign, so a negative angle is lifted by a turn: -90 becomes 270. -360 becomes
  // 360, which the last line folds to 0.
  if (x < 0.f) x = std::fmod(x, 360.f) + 360.f;
  const float whole = std::trunc(x);
  // The whole degrees are wrapped and the fraction added back: 725.5 gives 5 + 0.5.
  return std::fmod(whole, 360.f) + (x - whole);
}

float getRealRadians(float radians) { return getRealDegree(radians * kDegreesPerRadian) * kRadiansPerDegree; }

bool CompareVec2Length(const Vec2& a, const Vec2& b) { return a.length() < b.length(); }

// Defined here because the header only declares SimpleBox2d, while the unique_ptr needs the full
// type to delete it.
P013::~P013() = default;

// ----- set-up and entrance -----

void P013::InitGame() {
  initJoystick();
  playRect_ = visibleRect;
  initHintArrow();
  polisher_.init();
  robot_.init();
  tiles_.initTile();
}

void P013::initJoystick() {
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  VoSprite* thumb = VoSprite::create("game/common/stick.png", true);
  VoSprite* base = VoSprite::create("game/common/base.png", true);
  // Taking the origin off twice leaves the visible width when both margins are equal: a window
  // 1000 wide with origin 50 puts the stick at x 800.
  joystick_ = thumb && base ? Joystick::create(Vec2(win.width - 2.f * visibleOrigin.x - 100.f, 100.f), kJoystickRadius,
                                               thumb, base, true)
                            : nullptr;
  if (joystick_) {
    sceneJson->addChild(joystick_, ZOrder::kOverLayoutChildren);
    joystick_->Inactive();
  } else {
    engine::log("P013: no joystick (its pictures are missing); the machines cannot be steered");
  }
}

void P013::initHintArrow() {
  hintArrow_ = findSprite("dirtymachine_hint");
  carpet_ = findSprite("carpet");
  if (hintArrow_) {
    hintArrow_->setVisible(false);
    hintArrow_->setScale(kMachineScale);
    hintArrow_->setLocalZOrder(ZOrder::kUnderDrivenMachine);
  }
}

void P013::onEnterTransitionDidFinish() {
  PlayStep::onEnterTransitionDidFinish();
  robot_.robotEntrance();
}

void P013::onNextButtonClick() { PBase::onNextButtonClick(); }

void P013::onExit() {
  stopDriving();
  PlayStep::onExit();
}

// ----- per frame: the world, the robot's facing, the suction -----

void P013::update(float dt) {
  if (!driving_) return;
  // Steering comes before the step, which uses up the force applied here. followFrame comes after
  // it, once the body has moved.
  updateRobotLogic(dt);
  if (!physics_) return;
  physics_->update(dt);
  if (polishStage_ != PolishStage::Robot) return;
  robot_.followFrame();
}

// ----- steering -----

P013::Turn P013::steeringTurn(const Vec2& push, float bodyAngle) {
  // Without a push atan2 would give 0 and turn the machine to the right. A zero difference leaves
  // it as it faces.
  if (push.x == 0.f && push.y == 0.f) return {0.f, 1.f};
  const float target = getRealRadians(std::atan2(push.y, push.x));
  const float current = getRealRadians(bodyAngle);
  float diff = target - current;
  // The raw difference can be almost a full turn, so it is brought within half a turn: with a push
  // straight up (90 degrees) and a body at 330, -240 becomes 120. That is 2.094 radians at factor
  // 4, a spin of about 8.38 radians a second.
  if (diff > kPi) {
    diff -= kTwoPi;
  } else if (diff < -kPi) {
    diff += kTwoPi;
  }
  const float degrees = diff * kDegreesPerRadian;
  const float factor = degrees > 100.f ? 4.f : degrees > 10.f ? 5.f : 6.f;
  return {diff, factor};
}

void P013::updateRobotLogic(float) {
  if (!joystick_ || !machineBody_) return;
  const Vec2 push = -joystick_->getDirection();
  const float speed = joystick_->getVelocity();
  const bool pushed = push.x != 0.f || push.y != 0.f;
  if (polishStage_ == PolishStage::Robot && hintArrow_) {
    if (pushed && joystick_->isActive()) {
      hintArrow_->setVisible(true);
      // A push straight up gives rotation 0, one to the right 90, one to the left -90.
      hintArrow_->setRotation(90.f - std::atan2(push.y, push.x) * kDegreesPerRadian);
    } else {
      hintArrow_->setVisible(false);
    }
  }
  const Turn turn = steeringTurn(push, machineBody_->GetAngle());
  // Only a finger on the stick drives; let go, the machine coasts to a stop under its damping.
  if (!joystick_->isTouching()) return;
  // The spin is set rather than added and shrinks with the angle left, so the machine eases into
  // the push direction.
  if (machineBody_->GetType() != b2_staticBody) machineBody_->SetAngularVelocity(turn.diff * turn.factor);
  if (machineBody_->GetType() == b2_dynamicBody) {
    const float force = speed * kFullForce / kJoystickRadius;
    machineBody_->ApplyForceToCenter(b2Vec2(push.x * force, push.y * force), true);
  }
}

void P013::startDriving() {
  driving_ = true;
  scheduleUpdate();
}

void P013::stopDriving() {
  driving_ = false;
  unscheduleUpdate();
}

// ----- what the stages share -----

bool P013::moveStage(Stage from, Stage to) {
  if (stage_ != from) return false;
  stage_ = to;
  return true;
}

bool P013::openWorld() {
  stage_ = Stage::Robot;
  physics_.reset(SimpleBox2d::creatSimpleBox2d(playRect_, true, 0.f));
  if (!physics_ || !physics_->getWorld()) {
    engine::log("P013: no physics world; the robot cannot drive");
    return false;
  }
  physics_->setBox2dGravity(b2Vec2(0.f, 0.f));
  physics_->getWorld()->SetContactListener(this);
  return true;
}

b2Body* P013::addMachineBody(VoBase* machine, float radius, float angle) {
  if (!physics_) return nullptr;
  machineBody_ = physics_->addCircleBody(machine, 1.f, 1.f, 1.f, radius, 1.f, 0.8f, angle);
  return machineBody_;
}

void P013::startMachine() {
  if (joystick_) joystick_->Active();
  startDriving();
}

void P013::stopMachine() {
  stopDriving();
  destroyMachineBody();
  if (joystick_) joystick_->Inactive();
}

void P013::startPolishing() {
  polishStage_ = PolishStage::Polisher;
  stage_ = Stage::Polisher;
}

void P013::bringInPolisher() { polisher_.polisherComesIn(); }

void P013::bringInTiles() { tiles_.showSideBoard(); }

void P013::destroyMachineBody() {
  if (!machineBody_ || !physics_ || !physics_->getWorld()) return;
  // The node must forget the body before it is destroyed, or its user data would point at freed
  // memory.
  if (auto* node = reinterpret_cast<VoBase*>(machineBody_->GetUserData().pointer)) {
    if (node->nodeInstance()) node->nodeInstance()->setUserData(nullptr);
  }
  physics_->getWorld()->DestroyBody(machineBody_);
  machineBody_ = nullptr;
}

// ----- contacts -----

void P013::PreSolve(b2Contact* contact, const b2Manifold*) {
  b2Body* a = contact->GetFixtureA()->GetBody();
  b2Body* b = contact->GetFixtureB()->GetBody();
  const bool aHasNode = a->GetUserData().pointer != 0;
  const bool bHasNode = b->GetUserData().pointer != 0;
  // Only a pair with exactly one node is a machine against a wall. Other pairs keep their motion.
  if (aHasNode == bHasNode) return;
  b2Body* machine = aHasNode ? a : b;
  // Box2D calls this before it solves the contact, in each step while the two touch. The stick's
  // force is added after it, so a stopped machine can still be driven away.
  if (machine->GetType() != b2_staticBody) machine->SetLinearVelocity(b2Vec2(0.f, 0.f));
}

// ----- ending -----

void P013::pFinshGame() {
  // A second call must not add the score again.
  if (stage_ == Stage::Ending) return;
  stage_ = Stage::Ending;
  if (joystick_) joystick_->Inactive();
  MiniGameEnding::recordMiniGameFinished(this);
  auto carpetBack = [this] {
    auto points = [this] {
      Common::sound.play("P013:006");
      GameSaveData::getInstance()->addScore(kEndingScore);
      playStepParticle(nullptr, Vec2::ZERO);
      MiniGameEnding::returnToRestaurant(this, 1.f);
    };
    if (!carpet_) {
      points();
      return;
    }
    Common::sound.play("Common:itemIn");
    carpet_->stopAllActions();
    carpet_->setScale(0.1f);
    // The bounce after landing takes 0.5 of the 0.7 seconds, and points runs only when all of it
    // is over.
    carpet_->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(0.2f, 1.f),
                              engine::EaseInOut::create(engine::MoveTo::create(0.2f, carpet_->getSavedPosition()), 1.f)),
        engine::ScaleTo::create(0.2f, 1.05f), engine::ScaleTo::create(0.1f, 1.01f), engine::ScaleTo::create(0.1f, 1.02f),
        engine::ScaleTo::create(0.1f, 1.f), engine::CallFunc::create(points)));
  };
  if (VoLayer* sideBoard = tiles_.getSideBoard()) {
    moveBoardLayerOut(sideBoard, 0.f, 0.5f, engine::CallFunc::create(carpetBack));
  } else {
    carpetBack();
  }
}
