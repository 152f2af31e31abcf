/*
 * Runs what is inside a blender jug: fruit and ice fall as Box2D bodies, and later sink, turn to
 * pulp and give way to rising juice. setUp comes first, as it finds the nodes and builds the world
 * the other methods use. The food and the juice pictures must be in place before initStencil,
 * which moves those present at that moment into layers clipped to the jug. While blending,
 * moveFurit and updateFruit advance the contents, update steps the physics and settle ends the
 * hold. Missing nodes are tolerated: the methods test their pointers and skip that part.
 */
#include "scenes/dishes/BlenderJug.h"

#include <box2d/b2_body.h>

#include <cmath>
#include <string>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/platform/Log.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/GameUtils.h"
#include "gameplay/QeClippingNode.h"
#include "gameplay/SimpleBox2d.h"
#include "document/VoSkeletonAnimation.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "scenes/dishes/BlenderRules.h"
#include "scenes/dishes/CookingStep.h"
#include "shell/Common.h"
#include "shell/ZOrder.h"

namespace {

// The ground body's place is a node's world position divided by this: 320 pixels become 10 metres.
constexpr float kPixelsPerMetre = 32.f;
constexpr float kPieceSpeed = 10.f;
constexpr float kDamping = 0.9f;
constexpr int kRandomRadians = 360;
constexpr float kClipOffsetX = -14.f;
// Each held tick the contents sink for a second; the next tick restarts the move half-way.
constexpr float kSinkSeconds = 1.f;
constexpr float kPiecesSinkPerTick = 10.f;
constexpr float kGroundSinkPerTick = 15.f;
// Each layer gets 5 bits plus a remainder of at most 4, so no more than 9 per call.
constexpr int kFewestBits = 5;
constexpr int kMoreBits = 5;
constexpr int kBitPictures = 3;
constexpr float kBitHeadroom = 50.f;
// The scale is 0.8 plus at most nine steps of 0.1, so it doesn't exceed 1.7.
constexpr float kBitSmallest = 0.8f;
constexpr float kBitScaleStep = 0.1f;
constexpr int kBitScaleSteps = 10;
// 204 of 255 is 80 percent opaque.
constexpr uint8_t kBitOpacity = 204;
constexpr float kBitFadeSeconds = 3.f;
// After a release: the juice settles unless it is already low, and the pulp sinks slowly.
constexpr float kJuiceHighFraction = -0.75f;
constexpr float kJuiceSettle = 20.f;
constexpr float kJuiceSettleSeconds = 0.5f;
constexpr float kPulpSettle = 40.f;
constexpr float kPulpSettleSeconds = 4.f;

// With fixed rotation, collisions push the pieces about without turning them, and damping slows
// their drift. Null is accepted because the result of addBodyByPlist is passed straight in.
void giveBodyTheJugsFeel(b2Body* body) {
  if (!body) return;
  body->SetFixedRotation(true);
  body->SetLinearDamping(kDamping);
  body->SetAngularDamping(kDamping);
}

}  // namespace

BlenderJug::BlenderJug() = default;

BlenderJug::~BlenderJug() {
  // The bodies' nodes go with the scene; their bodies go with the world first.
  for (VoSprite* piece : pieces_) piece->setUserData(nullptr);
  if (jugBodyNode_) jugBodyNode_->setUserData(nullptr);
  world_.reset();
}

// ----- set-up -----

void BlenderJug::setUp(CookingStep* step, VoLayer* juicerLayer) {
  // `step` must not be null once a layer is given, since every lookup goes through it.
  step_ = step;
  juicerLayer_ = juicerLayer;
  if (!juicerLayer_) return;
  jugCup_ = step_->findChild(juicerLayer_, "a002_juicer_cup");
  if (jugCup_) {
    jugCup_->setVisible(false);
    jugShape_ = dynamic_cast<VoSprite*>(step_->findChild(jugCup_, "juicer_temp"));
  }
  // The world is shaped from jugShape_, so this has to follow the search for it.
  setUpWorld();
  for (int i = 1; i <= kFruitCount; ++i) {
    if (engine::Node* juice = step_->findChild(juicerLayer_, NumberedText::of("juicer_%02d", i).c_str())) {
      juice->setVisible(false);
    }
  }
  if (jugCup_) jugSkeleton_ = dynamic_cast<VoSkeletonAnimation*>(step_->findChild(jugCup_, "juicer_02"));
  setUpPulp();
  jugBack_ = step_->findChild(juicerLayer_, "juicer_back");
  if (jugBack_) jugBack_->setVisible(false);
}

// The physics jug hangs on a hidden copy of the jug's shape. Blending lowers that copy to sink the
// ground, while the original stays put and keeps serving for sizes and coordinates.
void BlenderJug::setUpWorld() {
  if (jugShape_ && jugShape_->getParent()) {
    jugShape_->setVisible(false);
    if (VoBase* copy = jugShape_->cloneToNode(jugShape_->getParent(), 0, false, false)) {
      jugBodyNode_ = dynamic_cast<VoSprite*>(copy);
      copy->nodeInstance()->setVisible(false);
    }
  }
  if (!jugBodyNode_) return;
  world_.reset(SimpleBox2d::creatSimpleBox2d(jugBodyNode_, kShapeFile, "juicer_only"));
  if (!world_) return;
  world_->setBox2dGravity(b2Vec2(0.f, -100.f));
  // update() moves the ground with SetTransform, and a sleeping body would not follow a floor that
  // sinks beneath it.
  world_->setWorldAllowSleeping(false);
}

// The hidden sprites are kept only for their picture file names. "hit003_02" goes into list 2, as
// the names count from 1 and the lists from 0.
void BlenderJug::setUpPulp() {
  engine::Node* hits = step_->findChild(juicerLayer_, "hitLayer");
  if (!hits) return;
  hits->setVisible(false);
  for (int k = 1; k <= kFruitCount; ++k) {
    for (int j = 1; j <= kBitPictures; ++j) {
      if (auto* bit = dynamic_cast<VoSprite*>(step_->findChild(hits, NumberedText::of("hit00%d_%02d", k, j).c_str()))) {
        // A missing picture leaves no gap: later ones move up, so readers must check their index
        // against the list's size.
        pulpTemplates_[static_cast<size_t>(k - 1)].push_back(bit);
      }
    }
  }
}

// One step above the jug's back, or 1 when there is no back.
int BlenderJug::contentsZOrder() const { return (jugBack_ ? jugBack_->getLocalZOrder() : 0) + 1; }

// ----- the fruit and the ice -----

void BlenderJug::putFoodInPhysicsWorld(VoLayer* fruit) {
  if (!fruit) return;
  Common::sound.play("P005:006");
  fruit->setVisible(false);
  if (!juicerLayer_) return;
  // Tags count from 0 and names from 1: tag 2 leads to "garnish_small03_normal".
  const int n = fruit->getTag() + 1;
  const std::string picture = NumberedText::of("game/p005_drink/food/garnish_small%02d_normal.png", n);
  const std::string shape = NumberedText::of("garnish_small%02d_normal", n);
  const int zOrder = contentsZOrder();
  for (int i = 1; i <= kPiecesPerFruit; ++i) {
    engine::Node* place = step_->findChild(fruit, NumberedText::of("garnish_small%02d_normal_%02d", n, i).c_str());
    // A missing place costs only this one piece; the others still fall.
    if (!place) continue;
    VoSprite* piece = VoSprite::create(picture.c_str(), true);
    if (!piece) {
      engine::log("P005_03: no picture \"%s\" for a fruit piece", picture.c_str());
      continue;
    }
    // The place lies under the fruit's layer and the piece under the juicer's, so the position
    // travels through world coordinates.
    piece->setPosition(juicerLayer_->convertToNodeSpace(CookingStep::worldPositionOf(place)));
    juicerLayer_->addChild(piece, zOrder);
    if (world_) {
      b2Body* body = world_->addBodyByPlist(piece, b2_dynamicBody, kShapeFile, shape, 0.f);
      giveBodyTheJugsFeel(body);
      // Whole numbers of radians, as they come: a direction anywhere round the circle.
      const float a = static_cast<float>(VoUtils::randomInt(kRandomRadians));
      const float b = static_cast<float>(VoUtils::randomInt(kRandomRadians));
      // The two components come from separate angles, so each stays within 10 either way and the
      // speed varies, up to about 14.
      if (body) body->SetLinearVelocity(b2Vec2(kPieceSpeed * std::sin(a), kPieceSpeed * std::cos(b)));
    }
    // Pieces are listed even without a physics world, so that initStencil can still move them into
    // the clipped layer.
    pieces_.push_back(piece);
  }
}

void BlenderJug::putIceInPhysicsWorld(VoLayer* iceLayer) {
  if (!iceLayer) return;
  Common::sound.play("P005:016");
  iceLayer->setVisible(false);
  if (!juicerLayer_) return;
  const int zOrder = contentsZOrder();
  for (int i = 1; i <= kIceCount; ++i) {
    // The ice sprites themselves move into the jug, whereas the fruit's places are stood in for by
    // new sprites.
    auto* ice = dynamic_cast<VoSprite*>(step_->findChild(iceLayer, NumberedText::of("ice_%02d", i).c_str()));
    if (!ice) continue;
    ice->setMoveAble(true);
    ice->setScale(1.f);
    GameUtils::layerChange(ice, juicerLayer_, 0.f);
    ice->setLocalZOrder(zOrder);
    if (world_) giveBodyTheJugsFeel(world_->addBodyByPlist(ice, b2_dynamicBody, kIceShapeFile, "ice", 0.f));
    pieces_.push_back(ice);
  }
}

// ----- the juice and the clipping -----

void BlenderJug::initJuicerByFoodIndex(int kind) {
  // Emptied before any early return, so a failed lookup can't leave the previous fruit's juice
  // selected.
  juicePictures_.clear();
  if (!juicerLayer_) return;
  // Kind 0 uses "juicer_01".
  auto* juice = dynamic_cast<VoSprite*>(step_->findChild(juicerLayer_, NumberedText::of("juicer_%02d", kind + 1).c_str()));
  if (!juice || !juice->getParent()) return;
  juice->setVisible(false);
  juicePictures_.push_back(juice);
  // A second copy is needed because two pictures side by side form the moving strip of juice.
  if (VoBase* copy = juice->cloneToNode(juice->getParent(), VoBase::kKeepZOrder, false, true)) {
    copy->nodeInstance()->setPosition(juice->getPosition());
    copy->nodeInstance()->setVisible(false);
    if (auto* second = dynamic_cast<VoSprite*>(copy)) juicePictures_.push_back(second);
  }
}

// Call only once clipping_ exists. A null answer is possible, and the users of these layers test
// for it.
VoLayer* BlenderJug::addContentLayer(int zOrder) {
  VoLayer* layer = VoLayer::create();
  if (!layer) return nullptr;
  layer->setAnchorPoint(engine::Vec2::ZERO);
  layer->setPosition(engine::Vec2::ZERO);
  clipping_->addChild(layer, zOrder);
  return layer;
}

void BlenderJug::initStencil() {
  // An existing clipping node ends the call here, so the contents are never wrapped twice.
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
  piecesLayer_ = addContentLayer(ZOrder::BlenderJug::kPieces);
  backPulpLayer_ = addContentLayer(ZOrder::BlenderJug::kBackPulp);
  frontPulpLayer_ = addContentLayer(ZOrder::BlenderJug::kFrontPulp);
  firstJuiceLayer_ = addContentLayer(ZOrder::BlenderJug::kJuice);
  secondJuiceLayer_ = addContentLayer(ZOrder::BlenderJug::kJuice);
  if (piecesLayer_) {
    for (VoSprite* piece : pieces_) GameUtils::layerChange(piece, piecesLayer_, 0.f);
  }
  std::array<VoLayer*, 2> juiceLayers = {firstJuiceLayer_, secondJuiceLayer_};
  for (size_t i = 0; i < juicePictures_.size() && i < juiceLayers.size(); ++i) {
    VoSprite* juice = juicePictures_[i];
    VoLayer* layer = juiceLayers[i];
    if (!layer) continue;
    juice->setVisible(true);
    // The parent's reference goes with the removal, so this extra one keeps the picture alive
    // until the new layer holds it. The release below balances it.
    juice->retain();
    juice->removeFromParentAndCleanup(false);
    juice->setPosition(engine::Vec2::ZERO);
    layer->addChild(juice);
    juice->release();
    const engine::Size picture = juice->getContentSize();
    // Both start out low, half the picture and half the jug beneath the origin, with the second
    // one picture width to the right. A 200 by 300 picture in a jug 400 high puts them at (0,
    // -350) and (200, -350).
    layer->setPosition(i == 0 ? 0.f : picture.width, -picture.height / 2.f - jugHeight / 2.f);
  }
}

// ----- blending -----

void BlenderJug::moveFurit(int kind, float rate) {
  if (piecesLayer_) {
    // Stopping the old move first keeps quick ticks from adding their speeds; the new MoveBy goes
    // on from wherever the layer has got to.
    piecesLayer_->stopAllActions();
    piecesLayer_->runAction(engine::MoveBy::create(kSinkSeconds, engine::Vec2(0.f, -kPiecesSinkPerTick)));
  }
  // Lowering this node is what lowers the physics floor, since update() copies its place to the
  // ground body.
  if (jugBodyNode_) {
    jugBodyNode_->stopAllActions();
    jugBodyNode_->runAction(engine::MoveBy::create(kSinkSeconds, engine::Vec2(0.f, -kGroundSinkPerTick)));
  }
  addRandJuicerToLayer2(backPulpLayer_, kind, rate);
  addRandJuicerToLayer2(frontPulpLayer_, kind, rate);
}

void BlenderJug::addRandJuicerToLayer2(VoLayer* layer, int kind, float rate) {
  // The kind indexes a fixed array, so it is checked before use.
  if (!layer || !jugShape_ || kind < 0 || kind >= kFruitCount) return;
  const std::vector<VoSprite*>& templates = pulpTemplates_[static_cast<size_t>(kind)];
  const engine::Size jug = jugShape_->getContentSize();
  const int count = kFewestBits + VoUtils::randomInt(kMoreBits);
  for (int k = 0; k < count; ++k) {
    // All five draws come before the picture test, so a missing picture doesn't shift the random
    // values of the bits that follow.
    const int j = VoUtils::randomInt(kBitPictures);
    const int x = VoUtils::randomInt(static_cast<int>(jug.width));
    // The rate limits how high bits appear: for a jug 350 high and a rate of 0.5, y stays below
    // (350 + 50) * 0.5 = 200.
    const int y = VoUtils::randomInt(static_cast<int>((jug.height + kBitHeadroom) * rate));
    const float rotation = static_cast<float>(VoUtils::randomInt(360));
    const float scale = kBitSmallest + kBitScaleStep * static_cast<float>(VoUtils::randomInt(kBitScaleSteps));
    if (j >= static_cast<int>(templates.size())) continue;
    VoSprite* bit = VoSprite::create(templates[static_cast<size_t>(j)]->getSpriteFileName(), true);
    if (!bit) continue;
    // The spot is chosen in the jug's own space and converted, because the layer may have been
    // moved since it was made.
    const engine::Vec2 world = jugShape_->convertToWorldSpace(engine::Vec2(static_cast<float>(x), static_cast<float>(y)));
    bit->setPosition(layer->convertToNodeSpace(world));
    bit->setRotation(rotation);
    bit->setScale(scale);
    bit->setOpacity(kBitOpacity);
    layer->addChild(bit);
    // Remembered so that settle() can stop the fade on release.
    bitsOfHold_.push_back(bit);
    bit->runAction(engine::FadeOut::create(kBitFadeSeconds));
  }
}

void BlenderJug::updateFruit(float rate) {
  if (!firstJuiceLayer_ || !secondJuiceLayer_ || juicePictures_.empty() || !jugShape_) return;
  const engine::Size picture = juicePictures_.front()->getContentSize();
  const float target =
      BlenderRules::juiceTargetY(rate, picture.height, jugShape_->getContentSize().height);
  // Both positions are worked out together from the current ones, which keeps the two halves of
  // the strip in step.
  const BlenderRules::Strip next = BlenderRules::juiceTick(
      {firstJuiceLayer_->getPositionX(), firstJuiceLayer_->getPositionY(), secondJuiceLayer_->getPositionX(),
       secondJuiceLayer_->getPositionY()},
      target, picture.width);
  firstJuiceLayer_->setPosition(next.firstX, next.firstY);
  secondJuiceLayer_->setPosition(next.secondX, next.secondY);
}

// ----- the per-frame update and a release -----

void BlenderJug::update(float dt) {
  if (!world_) return;
  world_->update(dt);
  if (b2Body* ground = world_->getBodyGround(); ground && jugBodyNode_) {
    // The ground is placed after the step, so the bodies meet its new position in the next one.
    const engine::Vec2 at = jugBodyNode_->getPositionWorld() / kPixelsPerMetre;
    // The engine turns clockwise in degrees and Box2D counter-clockwise in radians, so 90 becomes
    // minus half pi.
    ground->SetTransform(b2Vec2(at.x, at.y), -jugBodyNode_->getRotation() * static_cast<float>(M_PI) / 180.f);
  }
}

void BlenderJug::settle() {
  // Stopping the fade leaves each bit at the opacity it has reached, so the pulp of this hold
  // remains visible.
  for (VoSprite* bit : bitsOfHold_) bit->stopAllActions();
  bitsOfHold_.clear();
  const float juiceHeight = juicePictures_.empty() ? 0.f : juicePictures_.front()->getContentSize().height;
  // For a picture 300 high the limit is -225: juice at -200 drops by 20, juice at -230 stays.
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
    // The earlier settling is stopped first, so repeated releases don't run two moves on one
    // layer.
    layer->stopAllActions();
    layer->runAction(engine::EaseQuadraticActionOut::create(
        engine::MoveBy::create(kPulpSettleSeconds, engine::Vec2(0.f, -kPulpSettle))));
  }
  // The floor halts where it is, and update() holds the ground body there.
  if (jugBodyNode_) jugBodyNode_->stopAllActions();
}
