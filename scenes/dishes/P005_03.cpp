#include "scenes/dishes/P005_03.h"

#include <box2d/b2_body.h>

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
constexpr const char* kLoopSounds[] = {"P005:009", "P005:010", "P005:011"};
constexpr float kPixelsPerMetre = 32.f;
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
constexpr float kPieceSpeed = 10.f;
constexpr float kDamping = 0.9f;
constexpr int kRandomRadians = 360;
const engine::Vec2 kArrowOffset(50.f, 50.f);
constexpr float kArrowRestRotation = -45.f;
constexpr float kClipOffsetX = -14.f;
constexpr int kBackPulpZOrder = 9;
constexpr int kPiecesZOrder = 10;
constexpr int kFrontPulpZOrder = 11;
constexpr int kJuiceZOrder = 12;
// Each held tick the contents sink for a second; the next tick restarts the move half-way.
constexpr float kSinkSeconds = 1.f;
constexpr float kPiecesSinkPerTick = 10.f;
constexpr float kGroundSinkPerTick = 15.f;
constexpr int kFewestBits = 5;
constexpr int kMoreBits = 5;
constexpr int kBitPictures = 3;
constexpr float kBitHeadroom = 50.f;
constexpr float kBitSmallest = 0.8f;
constexpr float kBitScaleStep = 0.1f;
constexpr int kBitScaleSteps = 10;
constexpr uint8_t kBitOpacity = 204;
constexpr float kBitFadeSeconds = 3.f;
// After a release: the juice settles unless it is already low, and the pulp sinks slowly.
constexpr float kJuiceHighFraction = -0.75f;
constexpr float kJuiceSettle = 20.f;
constexpr float kJuiceSettleSeconds = 0.5f;
constexpr float kPulpSettle = 40.f;
constexpr float kPulpSettleSeconds = 4.f;
// A hair under a tick, so that a frame that is one tick long in sum is not read as a hair short.
constexpr double kTickEpsilon = 1e-6;

template <typename Node>
void bindFruit(Node* item, P005_03* scene) {
  item->noClickMoveEffect();
  TouchBinder::bind(item, scene, &P005_03::onGarnishTouchAble, &P005_03::onGarnishWillMoveTo,
                    &P005_03::onGarnishTouchEnded);
}

void giveBodyTheJugsFeel(b2Body* body) {
  if (!body) return;
  body->SetFixedRotation(true);
  body->SetLinearDamping(kDamping);
  body->SetAngularDamping(kDamping);
}

}  // namespace

void P005_03::asyncLoadSceneResource() { preloadDocument(kDocument); }

P005_03::~P005_03() {
  // The bodies' nodes go with the scene; their bodies go with the world first.
  for (VoSprite* piece : pieces_) piece->setUserData(nullptr);
  if (jugBodyNode_) jugBodyNode_->setUserData(nullptr);
  world_.reset();
}

void P005_03::setUpStep() { initScenceDate(); }

void P005_03::initScenceDate() {
  bar_ = ProgressVertical::create(sceneJson);
  if (bar_) {
    if (engine::Node* place = findNode("progressBar_pos")) bar_->setPosition(place->getPosition());
    sceneJson->addChild(bar_, kProgressBarZOrder);
    bar_->setScaleRate(kFillRate);
  }

  juicerLayer_ = findLayer("a001_juicerLayer");
  if (juicerLayer_) {
    jugCup_ = findChild(juicerLayer_, "a002_juicer_cup");
    if (jugCup_) {
      jugCup_->setVisible(false);
      jugShape_ = dynamic_cast<VoSprite*>(findChild(jugCup_, "juicer_temp"));
    }
  }
  if (jugShape_ && jugShape_->getParent()) {
    jugShape_->setVisible(false);
    if (VoBase* copy = jugShape_->cloneToNode(jugShape_->getParent(), 0, false, false)) {
      jugBodyNode_ = dynamic_cast<VoSprite*>(copy);
      copy->nodeInstance()->setVisible(false);
    }
  }
  if (jugBodyNode_) {
    world_.reset(SimpleBox2d::creatSimpleBox2d(jugBodyNode_, kShapeFile, "juicer_only"));
    if (world_) {
      world_->setBox2dGravity(b2Vec2(0.f, -100.f));
      world_->setWorldAllowSleeping(false);
    }
  }

  sideBoard_ = findLayer("layer_sidebar");
  if (sideBoard_) {
    initBoardLayer(sideBoard_);
    // Parked off-screen until it slides in.
    sideBoard_->setEnabled(false, true);
    auto* list = dynamic_cast<VoScrollLayer*>(findChild(sideBoard_, "ScrollView"));
    if (list) {
      // The five fruits all fit: the list never scrolls in this step.
      list->pauseScroll();
      list->setFirstPageLoaded(true);
      const std::string plate = GameSaveData::getInstance()->getEquipedPlate();
      for (int i = 1; i <= kFruitCount; ++i) {
        if (auto* fruit = dynamic_cast<VoLayer*>(findChild(list, NumberedText::of("garnish%02d", i).c_str()))) {
          fruit->setTag(i - 1);
          bindFruit(fruit, this);
          // The list gave its items touch rows as wide as itself; a fruit is taken on its own box.
          fruit->setCustomizeTouchRect(engine::Rect(engine::Vec2::ZERO, fruit->getContentSize()), true);
          fruit->setTouchSwallowsTouches(true);
        }
        if (auto* dish = dynamic_cast<VoSprite*>(findChild(list, NumberedText::of("plate_blue_%02d", i).c_str()))) {
          dish->loadSpriteTexture(plate.c_str(), false, true);
        }
      }
    }
  }

  if (juicerLayer_) {
    for (int i = 1; i <= kFruitCount; ++i) {
      if (engine::Node* juice = findChild(juicerLayer_, NumberedText::of("juicer_%02d", i).c_str())) {
        juice->setVisible(false);
      }
    }
    button_ = dynamic_cast<VoSprite*>(findChild(juicerLayer_, "Button"));
  }
  if (button_) {
    button_->setEnabled(false, true);
    TouchBinder::bind(button_, this, &P005_03::onButtonTouchAble, &P005_03::onButtonWillMoveTo,
                      &P005_03::onButtonTouchEnded);
    button_->setVisible(false);
  }
  if (jugCup_) jugSkeleton_ = dynamic_cast<VoSkeletonAnimation*>(findChild(jugCup_, "juicer_02"));
  if (button_ && button_->getParent()) {
    arrow_ = TipArrowSprite::create(kArrowImage, button_->getPosition() + kArrowOffset, 0.f, 1.f);
    if (arrow_) {
      button_->getParent()->addChild(arrow_, button_->getLocalZOrder() + 1);
      arrow_->setVisible(false);
      arrow_->updateRotation(kArrowRestRotation);
    }
  }
  if (juicerLayer_) {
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
    if (engine::Node* hits = findChild(juicerLayer_, "hitLayer")) {
      hits->setVisible(false);
      for (int k = 1; k <= kFruitCount; ++k) {
        for (int j = 1; j <= kBitPictures; ++j) {
          if (auto* bit = dynamic_cast<VoSprite*>(findChild(hits, NumberedText::of("hit00%d_%02d", k, j).c_str()))) {
            pulpTemplates_[static_cast<size_t>(k - 1)].push_back(bit);
          }
        }
      }
    }
  }
  lidParticle_ = sceneJson->getSubParticle("ka_position");
  if (lidParticle_) {
    lidParticle_->setVisible(false);
  } else {
    findNode("ka_position");  // names it in the log
  }
  if (juicerLayer_) {
    jugBack_ = findChild(juicerLayer_, "juicer_back");
    if (jugBack_) jugBack_->setVisible(false);
  }
  dropZone_ = findNode("food_touch_layer");
}

void P005_03::setLamp(bool on) {
  if (blender_) blender_->setAttachment(kLampSlot, on ? kLampOn : kLampOff);
}

void P005_03::onEnterTransitionDidFinish() {
  CookingStep::onEnterTransitionDidFinish();
  scheduleUpdate();
  auto popped = [this] {
    if (button_) button_->setVisible(true);
    moveInSidebarSmall();
  };
  bool any = false;
  for (auto [node, order] : {std::pair<engine::Node*, int>{blender_, 1}, {jugBack_, 2}, {jugCup_, 2}}) {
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
  sideBoard_->stopAllActions();
  moveBoardLayerOut(sideBoard_, 0.f, kBoardSeconds, then);
}

bool P005_03::onGarnishTouchAble(engine::Node* node, VoTouchEvent*) {
  auto* fruit = dynamic_cast<VoLayer*>(node);
  if (!fruit) return false;
  stopFingerTip();
  fruit->setUserData(nullptr);
  holdBoardTool(fruit, kHoldScale);
  return true;
}

bool P005_03::onGarnishWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  auto* fruit = dynamic_cast<VoLayer*>(node);
  if (!fruit || !event || !event->touch) return false;
  const engine::Vec2 finger = event->touch->getLocation();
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
  fruit->setUserData(over ? fruit : nullptr);
  return false;
}

void P005_03::onGarnishTouchEnded(engine::Node* node, VoTouchEvent*) {
  auto* fruit = dynamic_cast<VoLayer*>(node);
  if (!fruit) return;
  fruit->stopAllActions();
  if (fruit->getUserRef() && fruit->getUserData() && dropZone_) {
    VoBase* copy = keepListItemClone(fruit, nullptr, false);
    auto* landed = copy ? dynamic_cast<VoLayer*>(copy) : nullptr;
    if (!landed) return;
    landed->stopAllActions();
    landed->setTag(fruit->getTag());
    landed->setScale(fruit->getSavedScaleX(), fruit->getSavedScaleY());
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
  home.arrived = [this] { playFruitHint(); };
  flyBoardToolBack(fruit, home);
}

void P005_03::initJucerData(VoLayer* fruit) {
  if (!fruit) return;
  fruitKind_ = fruit->getTag();
  GameSaveData::getInstance()->setP005FoodKind1(fruitKind_);
  putFoodInPhysicsWorld(fruit);
  delayExecute(kIceDelay, [this] {
    putIceInPhysicsWorld(findLayer("iceLayer"));
    moveInProcess();
    capIn(kLidDelay, engine::CallFunc::create([this] { readyToBlend(); }));
  });
}

void P005_03::putFoodInPhysicsWorld(VoLayer* fruit) {
  if (!fruit) return;
  Common::sound.play("P005:006");
  fruit->setVisible(false);
  if (!juicerLayer_) return;
  const int n = fruit->getTag() + 1;
  const std::string picture = NumberedText::of("game/p005_drink/food/garnish_small%02d_normal.png", n);
  const std::string shape = NumberedText::of("garnish_small%02d_normal", n);
  const int zOrder = (jugBack_ ? jugBack_->getLocalZOrder() : 0) + 1;
  for (int i = 1; i <= kPiecesPerFruit; ++i) {
    engine::Node* place = findChild(fruit, NumberedText::of("garnish_small%02d_normal_%02d", n, i).c_str());
    if (!place) continue;
    VoSprite* piece = VoSprite::create(picture.c_str(), true);
    if (!piece) {
      engine::log("P005_03: no picture \"%s\" for a fruit piece", picture.c_str());
      continue;
    }
    piece->setPosition(juicerLayer_->convertToNodeSpace(worldPositionOf(place)));
    juicerLayer_->addChild(piece, zOrder);
    if (world_) {
      b2Body* body = world_->addBodyByPlist(piece, b2_dynamicBody, kShapeFile, shape, 0.f);
      giveBodyTheJugsFeel(body);
      // Whole numbers of radians, as they come: a direction anywhere round the circle.
      const float a = static_cast<float>(VoUtils::randomInt(kRandomRadians));
      const float b = static_cast<float>(VoUtils::randomInt(kRandomRadians));
      if (body) body->SetLinearVelocity(b2Vec2(kPieceSpeed * std::sin(a), kPieceSpeed * std::cos(b)));
    }
    pieces_.push_back(piece);
  }
}

void P005_03::putIceInPhysicsWorld(VoLayer* iceLayer) {
  if (!iceLayer) return;
  Common::sound.play("P005:016");
  iceLayer->setVisible(false);
  if (!juicerLayer_) return;
  const int zOrder = (jugBack_ ? jugBack_->getLocalZOrder() : 0) + 1;
  for (int i = 1; i <= kIceCount; ++i) {
    auto* ice = dynamic_cast<VoSprite*>(findChild(iceLayer, NumberedText::of("ice_%02d", i).c_str()));
    if (!ice) continue;
    ice->setMoveAble(true);
    ice->setScale(1.f);
    GameUtils::layerChange(ice, juicerLayer_, 0.f);
    ice->setLocalZOrder(zOrder);
    if (world_) giveBodyTheJugsFeel(world_->addBodyByPlist(ice, b2_dynamicBody, kIceShapeFile, "ice", 0.f));
    pieces_.push_back(ice);
  }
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
  initJuicerByFoodIndex(fruitKind_);
  initStencil();
  if (button_) button_->setEnabled(true, true);
  playButtonArrowTip(kFirstArrowDelay);
  if (lid_) lid_->saveCurrentPosition();
}

void P005_03::initJuicerByFoodIndex(int kind) {
  juicePictures_.clear();
  if (!juicerLayer_) return;
  auto* juice = dynamic_cast<VoSprite*>(findChild(juicerLayer_, NumberedText::of("juicer_%02d", kind + 1).c_str()));
  if (!juice || !juice->getParent()) return;
  juice->setVisible(false);
  juicePictures_.push_back(juice);
  if (VoBase* copy = juice->cloneToNode(juice->getParent(), VoBase::kKeepZOrder, false, true)) {
    copy->nodeInstance()->setPosition(juice->getPosition());
    copy->nodeInstance()->setVisible(false);
    if (auto* second = dynamic_cast<VoSprite*>(copy)) juicePictures_.push_back(second);
  }
}

VoLayer* P005_03::addContentLayer(int zOrder) {
  VoLayer* layer = VoLayer::create();
  if (!layer) return nullptr;
  layer->setAnchorPoint(engine::Vec2::ZERO);
  layer->setPosition(engine::Vec2::ZERO);
  clipping_->addChild(layer, zOrder);
  return layer;
}

void P005_03::initStencil() {
  if (!jugShape_ || !jugShape_->getParent() || clipping_) return;
  clipping_ = QeClippingNode::create(jugShape_->getSpriteFileName(), false);
  if (!clipping_) {
    engine::log("P005_03: the jug's contents cannot be clipped to \"%s\"", jugShape_->getSpriteFileName());
    return;
  }
  clipping_->setAlphaThreshold(0.f);
  clipping_->setPosition(jugShape_->getPosition());
  jugShape_->getParent()->addChild(clipping_);
  const float jugHeight = jugShape_->getContentSize().height;
  if (jugSkeleton_) {
    // Only the bone's place: the contents shake with the jug but stay upright and unscaled.
    jugSkeleton_->bindNodeToBone(clipping_, "bone6", engine::Vec2(kClipOffsetX, jugHeight / 2.f), false, 0.f, false, 1.f);
  }
  piecesLayer_ = addContentLayer(kPiecesZOrder);
  backPulpLayer_ = addContentLayer(kBackPulpZOrder);
  frontPulpLayer_ = addContentLayer(kFrontPulpZOrder);
  firstJuiceLayer_ = addContentLayer(kJuiceZOrder);
  secondJuiceLayer_ = addContentLayer(kJuiceZOrder);
  if (piecesLayer_) {
    for (VoSprite* piece : pieces_) GameUtils::layerChange(piece, piecesLayer_, 0.f);
  }
  std::array<VoLayer*, 2> juiceLayers = {firstJuiceLayer_, secondJuiceLayer_};
  for (size_t i = 0; i < juicePictures_.size() && i < juiceLayers.size(); ++i) {
    VoSprite* juice = juicePictures_[i];
    VoLayer* layer = juiceLayers[i];
    if (!layer) continue;
    juice->setVisible(true);
    juice->retain();
    juice->removeFromParentAndCleanup(false);
    juice->setPosition(engine::Vec2::ZERO);
    layer->addChild(juice);
    juice->release();
    const engine::Size picture = juice->getContentSize();
    layer->setPosition(i == 0 ? 0.f : picture.width, -picture.height / 2.f - jugHeight / 2.f);
  }
}

// ----- the per-frame update -----

void P005_03::update(float dt) {
  if (world_) {
    world_->update(dt);
    if (b2Body* ground = world_->getBodyGround(); ground && jugBodyNode_) {
      const engine::Vec2 at = jugBodyNode_->getPositionWorld() / kPixelsPerMetre;
      ground->SetTransform(b2Vec2(at.x, at.y), -jugBodyNode_->getRotation() * static_cast<float>(M_PI) / 180.f);
    }
  }
  if (!schedulesPending_ && !complete_) {
    juiceClock_ += dt;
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
  tickCount_ = 0.f;
  if (backPulpLayer_) backPulpLayer_->stopAllActions();
  if (frontPulpLayer_) frontPulpLayer_->stopAllActions();
  setLamp(true);
  blenderSoundOn_ = true;
  Common::sound.play("P005:008");
  openSchedule();
  if (firstPressPending_) {
    firstPressPending_ = false;
    firstPressTime_ = VoUtils::millisecond();
  }
  return true;
}

bool P005_03::onButtonWillMoveTo(engine::Node*, VoTouchEvent*) { return false; }

void P005_03::onButtonTouchEnded(engine::Node*, VoTouchEvent*) {
  holding_ = false;
  setLamp(false);
  for (VoSprite* bit : bitsOfHold_) bit->stopAllActions();
  bitsOfHold_.clear();
  tickCount_ = 0.f;
  if (bar_) bar_->pauseProcess();
  if (shake_) shake_->setVisible(false);
  if (button_ && button_->isEnabled()) playButtonArrowTip(kArrowAgainDelay);
  const float juiceHeight = juicePictures_.empty() ? 0.f : juicePictures_.front()->getContentSize().height;
  if (firstJuiceLayer_ && firstJuiceLayer_->getPositionY() >= kJuiceHighFraction * juiceHeight) {
    for (VoLayer* layer : {firstJuiceLayer_, secondJuiceLayer_}) {
      if (!layer) continue;
      layer->stopAllActions();
      layer->runAction(engine::EaseQuadraticActionOut::create(
          engine::MoveBy::create(kJuiceSettleSeconds, engine::Vec2(0.f, -kJuiceSettle))));
    }
  }
  for (VoLayer* layer : {backPulpLayer_, frontPulpLayer_}) {
    if (!layer) continue;
    layer->stopAllActions();
    layer->runAction(engine::EaseQuadraticActionOut::create(
        engine::MoveBy::create(kPulpSettleSeconds, engine::Vec2(0.f, -kPulpSettle))));
  }
  if (jugBodyNode_) jugBodyNode_->stopAllActions();
  blenderSoundOn_ = false;
}

void P005_03::openSchedule() {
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
    moveFurit();
    if (bar_) bar_->runProcess();
  } else {
    speed_ = BlenderRules::subV(speed_, tickCount_);
    playShackAnimation(BlenderRules::levelOf(false, speed_));
  }
}

void P005_03::playOnAll(const char* animation) {
  for (VoSkeletonAnimation* skeleton : {lid_, jugSkeleton_, blender_}) {
    if (skeleton) skeleton->playAnimation(animation, true, 0);
  }
}

void P005_03::playShackAnimation(int level) {
  if (shake_) shake_->setVisible(level == BlenderRules::kTopLevel);
  playShackSound(level);
  if (level >= 1 && level <= BlenderRules::kTopLevel) {
    if (level == currentLevel_) return;
    currentLevel_ = level;
    playOnAll(NumberedText::of("aniLevel%d", level).c_str());
  } else if (level == BlenderRules::kIdleLevel && currentLevel_ != BlenderRules::kIdleLevel) {
    blenderSoundOn_ = false;
    stopShackSound();
    currentLevel_ = BlenderRules::kIdleLevel;
    playOnAll("aniIdle");
  }
}

void P005_03::playShackSound(int level) {
  if (level < 1 || level > BlenderRules::kTopLevel) return;
  const char* key = kLoopSounds[level - 1];
  if (blenderSoundOn_) {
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

void P005_03::moveFurit() {
  if (piecesLayer_) {
    piecesLayer_->stopAllActions();
    piecesLayer_->runAction(engine::MoveBy::create(kSinkSeconds, engine::Vec2(0.f, -kPiecesSinkPerTick)));
  }
  if (jugBodyNode_) {
    jugBodyNode_->stopAllActions();
    jugBodyNode_->runAction(engine::MoveBy::create(kSinkSeconds, engine::Vec2(0.f, -kGroundSinkPerTick)));
  }
  addRandJuicerToLayer2(backPulpLayer_);
  addRandJuicerToLayer2(frontPulpLayer_);
}

void P005_03::addRandJuicerToLayer2(VoLayer* layer) {
  if (!layer || !jugShape_ || fruitKind_ < 0 || fruitKind_ >= kFruitCount) return;
  const std::vector<VoSprite*>& templates = pulpTemplates_[static_cast<size_t>(fruitKind_)];
  const engine::Size jug = jugShape_->getContentSize();
  const float rate = bar_ ? bar_->getCurRate() : 0.f;
  const int count = kFewestBits + VoUtils::randomInt(kMoreBits);
  for (int k = 0; k < count; ++k) {
    const int j = VoUtils::randomInt(kBitPictures);
    const int x = VoUtils::randomInt(static_cast<int>(jug.width));
    const int y = VoUtils::randomInt(static_cast<int>((jug.height + kBitHeadroom) * rate));
    const float rotation = static_cast<float>(VoUtils::randomInt(360));
    const float scale = kBitSmallest + kBitScaleStep * static_cast<float>(VoUtils::randomInt(kBitScaleSteps));
    if (j >= static_cast<int>(templates.size())) continue;
    VoSprite* bit = VoSprite::create(templates[static_cast<size_t>(j)]->getSpriteFileName(), true);
    if (!bit) continue;
    const engine::Vec2 world = jugShape_->convertToWorldSpace(engine::Vec2(static_cast<float>(x), static_cast<float>(y)));
    bit->setPosition(layer->convertToNodeSpace(world));
    bit->setRotation(rotation);
    bit->setScale(scale);
    bit->setOpacity(kBitOpacity);
    layer->addChild(bit);
    bitsOfHold_.push_back(bit);
    bit->runAction(engine::FadeOut::create(kBitFadeSeconds));
  }
}

void P005_03::updateFruit(float) {
  if (!holding_ || !firstJuiceLayer_ || !secondJuiceLayer_ || juicePictures_.empty() || !jugShape_) return;
  const engine::Size picture = juicePictures_.front()->getContentSize();
  const float target =
      BlenderRules::juiceTargetY(bar_ ? bar_->getCurRate() : 0.f, picture.height, jugShape_->getContentSize().height);
  const BlenderRules::Strip next = BlenderRules::juiceTick(
      {firstJuiceLayer_->getPositionX(), firstJuiceLayer_->getPositionY(), secondJuiceLayer_->getPositionX(),
       secondJuiceLayer_->getPositionY()},
      target, picture.width);
  firstJuiceLayer_->setPosition(next.firstX, next.firstY);
  secondJuiceLayer_->setPosition(next.secondX, next.secondY);
}

void P005_03::isCompleteGame() {
  if (complete_ || !bar_ || !bar_->isComplete()) return;
  stopShackSound();
  unschedule(kRateKey);
  complete_ = true;
  if (button_) button_->setEnabled(false, true);
  if (lid_) lid_->setEnabled(false, true);
  if (arrow_) {
    arrow_->stopTipAni();
    arrow_->removeFromParent();
    arrow_ = nullptr;
  }
  if (shake_) shake_->setVisible(false);
  playOnAll("aniIdle");
  completeGame();
}

float P005_03::getScore(float seconds) {
  const SCORE_TYPE grade = BlenderRules::gradeOf(seconds);
  showScore(grade, sceneJson->getPositionWorld(), nullptr);
  return static_cast<float>(pointsForGrade(grade));
}

void P005_03::completeGame() {
  const float seconds = static_cast<float>(VoUtils::millisecond() - firstPressTime_) / 1000.f;
  GameSaveData::getInstance()->addScore(static_cast<int>(getScore(seconds)));
  sceneJson->setEnabled(false, true);
  playStepParticle(sceneJson, engine::Vec2::ZERO);
  handOverAfter(kHandOverDelay);
}
