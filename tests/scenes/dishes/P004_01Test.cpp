/*
 * Plays the frying step through simulated touches and reads back both the scene's state and the
 * Box2D bodies behind it. The step runs in order: fire on, oil poured, pieces dropped, pieces
 * turned with the spatula until done, then the hand-over to the next scene. Each test repeats the
 * gestures up to the phase it examines through helpers shared with the fixture. Sprites work in
 * pixels and bodies in metres, with 32 pixels to the metre, so the checks convert between the two.
 */
#include "scenes/dishes/P004_01.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_mouse_joint.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "document/VoSkeletonAnimation.h"
#include "engine/platform/Random.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/SimpleBox2d.h"
#include "gameplay/TipArrowSprite.h"
#include "scenes/dishes/WokWorld.h"
#include "shell/GameSaveData.h"
#include "support/GameHarness.h"
#include "FryingFingers.h"

using test_support::GameHarness;
using test_support::ScopedSceneRegistration;

namespace {

// A node's user data holds its body, and the cast does not check this, so pass only nodes of the
// wok world. The result is null for a null node or one with no body at the moment.
b2Body* bodyOf(engine::Node* node) { return node ? static_cast<b2Body*>(node->getUserData()) : nullptr; }

// The frying step playing through the real switch, with the sauté step standing in after it.
class P004_01Test : public ::testing::Test {
 public:
  P004_01* enterStep() { return fingers.enterStep(); }
  engine::Vec2 glowPoint(P004_01* scene) { return fingers.glowPoint(scene); }
  void fireOn(P004_01* scene) { fingers.fireOn(scene); }
  void pour(P004_01* scene) { fingers.pour(scene); }
  void dropEveryPiece(P004_01* scene) { fingers.dropEveryPiece(scene); }
  engine::Vec2 fingerForBladeAt(P004_01* scene, const engine::Vec2& point) { return fingers.fingerForBladeAt(scene, point); }
  bool fryEveryPiece(P004_01* scene) { return fingers.fryEveryPiece(scene); }

  // The finger helpers work on this game, so it has to be declared before them.
  GameHarness game;
  ScopedSceneRegistration sauteStep{GAME_P004_02, &test_support::StandInScene<GAME_P004_02>::create,
                                    &test_support::StandInScene<GAME_P004_02>::preload};
  FryingFingers fingers{game};
};

TEST_F(P004_01Test, TheFireGoesOnOnceAndTheBottlePoursOnlyNearTheGlow) {
  P004_01* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->getPhase(), P004_01::Phase::Fire);
  EXPECT_FALSE(scene->getWokOil()->isVisible());
  EXPECT_EQ(scene->getGlow()->getOpacity(), 0);

  game.clearAsked();
  fireOn(scene);
  EXPECT_TRUE(game.wasSoundAsked("P008:sfx_02"));
  EXPECT_EQ(scene->getSwitch()->getUserString(), "on");
  EXPECT_EQ(scene->getGlow()->getOpacity(), 255);
  // The switch stays off for the player from now on.
  EXPECT_FALSE(scene->getSwitch()->isEnabled());
  // Emptied again, so the switch sound is looked for only after the second tap.
  game.clearAsked();
  game.tapAt(GameHarness::worldPoint(scene->getSwitch()));
  game.step();
  EXPECT_EQ(scene->getSwitch()->getUserString(), "on");
  EXPECT_FALSE(game.wasSoundAsked("Common:switch"));

  // Released far from the glow the bottle flies home and its wok arrow stops.
  VoLayer* bottle = scene->getBottleLayer();
  const engine::Vec2 home = bottle->getSavedPosition();
  const engine::Vec2 glow = glowPoint(scene);
  game.touchBegin(0, GameHarness::worldPoint(bottle));
  game.step();
  EXPECT_TRUE(scene->getWokArrow()->isVisible());
  // 205 lies just outside the pouring radius of 200 and the later 195 just inside, so the two
  // drags pin the limit from both sides.
  game.touchMove(0, glow + engine::Vec2(205.f, 0.f));
  game.step();
  game.touchEnd(0, glow + engine::Vec2(205.f, 0.f));
  game.step();
  EXPECT_FALSE(scene->getWokArrow()->isVisible());
  game.stepSeconds(0.4f);
  EXPECT_LT(bottle->getPosition().distance(home), 1.f);
  EXPECT_TRUE(bottle->isEnabled());
  EXPECT_FALSE(scene->getWokOil()->isVisible());

  // Within 200 the move ends the touch there and the oil goes in.
  game.clearAsked();
  game.touchBegin(0, GameHarness::worldPoint(bottle));
  game.step();
  // The move alone is enough to pour: the finger is not lifted until later, and by then the
  // bottle's touch has already ended.
  game.touchMove(0, glow + engine::Vec2(195.f, 0.f));
  game.step();
  EXPECT_FALSE(bottle->isTouching()) << "the touch ended at the glow";
  // The sound may come in the same step or a little after; the second half runs, and time passes,
  // only if it has not been asked yet.
  EXPECT_TRUE(game.wasSoundAsked("P004:005") || game.stepUntil([&] { return game.wasSoundAsked("P004:005"); }, 1.f));
  EXPECT_TRUE(scene->getWokOil()->isVisible());
  EXPECT_STREQ(scene->getWokOil()->getAnimationName(0), "aniStart");
  game.touchEnd(0, glow + engine::Vec2(195.f, 0.f));
  ASSERT_TRUE(game.stepUntil([&] { return scene->getLegLayer()->isEnabled(); }, 6.f));
  EXPECT_EQ(scene->getPhase(), P004_01::Phase::Pieces);
  EXPECT_NEAR(scene->getLegLayer()->getPositionY(), 250.f, 1.f);
}

TEST_F(P004_01Test, PiecesDroppedNearTheGlowLandWithTheirShapesAndStayInTheWok) {
  P004_01* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  fireOn(scene);
  pour(scene);
  const engine::Vec2 glow = glowPoint(scene);

  // Farther than 180 a piece goes back to the plate.
  VoSprite* first = scene->getWaitingPieces().front();
  const engine::Vec2 home = first->getSavedPosition();
  // The limit for pieces is 180, tighter than the bottle's: 185 sends the piece home and the later
  // 170 lands it.
  game.drag({first->getPositionWorld(), glow + engine::Vec2(185.f, 0.f)}, 0.2f);
  game.stepSeconds(0.3f);
  EXPECT_LT(first->getPosition().distance(home), 1.f);
  EXPECT_EQ(scene->getWokPieces().size(), 0u);

  // Within it the piece lands with a push from two whole draws taken as radians.
  engine::Random::scriptRand({90, 45});
  game.touchBegin(0, first->getPositionWorld());
  game.step();
  game.touchMove(0, glow + engine::Vec2(170.f, 0.f));
  game.step();
  game.touchEnd(0, glow + engine::Vec2(170.f, 0.f));
  game.step();
  engine::Random::scriptRand({});
  ASSERT_EQ(scene->getWokPieces().size(), 1u);
  b2Body* body = bodyOf(first);
  ASSERT_NE(body, nullptr);
  // The world may have stepped once since: the damping slows both alike.
  const b2Vec2 push = body->GetLinearVelocity();
  // Damping scales both components alike, so their ratio is exact: sin(90 rad) is about 0.894 and
  // cos(45 rad) about 0.525, giving 1.70, where degrees would give 1.41.
  EXPECT_NEAR(push.x / push.y, std::sin(90.f) / std::cos(45.f), 1e-3f);
  // The length does shrink with damping, from about 5.18, hence the wider tolerance of 0.2.
  EXPECT_NEAR(push.Length(), 5.f * std::hypot(std::sin(90.f), std::cos(45.f)), 0.2f);
  EXPECT_FLOAT_EQ(body->GetLinearDamping(), 0.9f);
  EXPECT_FLOAT_EQ(body->GetAngularDamping(), 0.9f);
  EXPECT_FALSE(first->isEnabled());
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    // Box2D lets two fixtures collide only if each one's mask holds the other's category, so a
    // piece meets only bodies that carry this same bit.
    EXPECT_EQ(f->GetFilterData().categoryBits, WokWorld::kPieceFilter);
    EXPECT_EQ(f->GetFilterData().maskBits, WokWorld::kPieceFilter);
  }

  dropEveryPiece(scene);
  EXPECT_EQ(scene->getWokPieces().size(), 6u);
  EXPECT_EQ(scene->getPhase(), P004_01::Phase::Frying);
  EXPECT_LT(scene->getPlate()->getPositionY(), -500.f) << "the plate has left";
  // The wings take the wing shape: a body whose box is the wing's, not the leg's.
  VoSprite* wing = scene->getWokPieces().back();
  ASSERT_NE(std::string(wing->getSpriteFileName()).find("wings"), std::string::npos);
  auto* wingShape = static_cast<b2PolygonShape*>(bodyOf(wing)->GetFixtureList()->GetShape());
  // Starts at zero and keeps the smallest x: the shape's left edge, in pixels from the body's
  // origin. -36 pixels are -1.125 metres.
  float left = 0.f;
  for (int i = 0; i < wingShape->m_count; ++i) left = std::min(left, wingShape->m_vertices[i].x * 32.f);
  EXPECT_NEAR(left, -36.f, 0.5f);

  // The world has no gravity: the pieces slide to rest inside the wok's walls.
  game.stepSeconds(4.f);
  for (VoSprite* piece : scene->getWokPieces()) {
    SCOPED_TRACE(piece->getName());
    EXPECT_LT(piece->getPositionWorld().distance(glow), 150.f);
    EXPECT_LT(bodyOf(piece)->GetLinearVelocity().Length(), 0.5f);
  }
}

TEST_F(P004_01Test, TheHeldSpatulaHangsOnAJointAndItsTwoPartBladePassesThroughTheWok) {
  P004_01* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  fireOn(scene);
  pour(scene);
  dropEveryPiece(scene);
  // The pieces come to rest first, so the blade meets a still wok.
  game.stepSeconds(3.f);
  WokWorld* world = scene->getWokWorld();
  ASSERT_NE(world, nullptr);
  EXPECT_FALSE(world->isBladeHeld());

  const engine::Vec2 glow = glowPoint(scene);
  game.touchBegin(0, scene->getSpatula()->getPositionWorld());
  game.step();
  ASSERT_TRUE(world->isBladeHeld());
  b2Body* blade = world->getBladeBody();
  // The link runs one way: the blade point's node knows the body, but the body does not know the
  // node.
  EXPECT_EQ(blade->GetUserData().pointer, 0u) << "the world step never moves the blade node";
  EXPECT_EQ(bodyOf(scene->getBladePoint()->nodeInstance()), blade);
  b2MouseJoint* joint = world->getJoint();
  EXPECT_EQ(joint->GetBodyA(), world->getGround());
  EXPECT_NEAR(joint->GetMaxForce(), blade->GetMass() * 2000.f, 0.01f);
  // Box2D skips collisions between two joined bodies unless this is set. With it set, only the
  // fixture filters keep the blade from hitting the wok.
  EXPECT_TRUE(joint->GetCollideConnected());
  int parts = 0;
  // The default filter applies the category and mask rule, so each pair can be asked directly
  // without bringing the bodies together.
  b2ContactFilter filter;
  for (b2Fixture* f = blade->GetFixtureList(); f; f = f->GetNext(), ++parts) {
    for (b2Fixture* g = world->getGround()->GetFixtureList(); g; g = g->GetNext()) {
      EXPECT_FALSE(filter.ShouldCollide(f, g)) << "every part of the blade passes through the wok";
    }
    EXPECT_TRUE(filter.ShouldCollide(f, bodyOf(scene->getWokPieces().front())->GetFixtureList()));
  }
  EXPECT_EQ(parts, 2);

  // Swept across the wok's wall the blade never touches it.
  for (int i = 0; i <= 12; ++i) {
    game.touchMove(0, glow + engine::Vec2(260.f - 10.f * static_cast<float>(i), 0.f));
    game.step();
    // Box2D lists a contact as soon as the bounding boxes overlap, so only IsTouching proves a
    // hit. Either body may be fixture A, so both orders are tested.
    for (b2Contact* c = world->getBox2d()->getWorld()->GetContactList(); c; c = c->GetNext()) {
      const bool bladeAndWok = (c->GetFixtureA()->GetBody() == blade && c->GetFixtureB()->GetBody() == world->getGround()) ||
                               (c->GetFixtureB()->GetBody() == blade && c->GetFixtureA()->GetBody() == world->getGround());
      EXPECT_FALSE(bladeAndWok && c->IsTouching());
    }
    EXPECT_FLOAT_EQ(blade->GetAngularVelocity(), 0.f);
  }
  // The joint's target is where the blade point stood before each move: a second move there
  // brings it along.
  game.touchMove(0, glow + engine::Vec2(250.f, 0.f));
  game.step();
  // The first move puts the blade point at its place but still aims the joint at the old one; one
  // pixel more is enough to aim it at the new.
  game.touchMove(0, glow + engine::Vec2(250.f, 1.f));
  game.step();
  game.stepSeconds(0.5f);
  // The body's position is turned from metres into pixels before it is compared with the node.
  EXPECT_LT(CookingStep::worldPositionOf(scene->getBladePoint()->nodeInstance()).distance(
                engine::Vec2(blade->GetPosition().x * 32.f, blade->GetPosition().y * 32.f)),
            10.f)
      << "the joint pulls the blade after the blade point";

  // Let go early, the spatula flies home; the next touch makes a new body and joint.
  game.touchEnd(0, glow);
  game.step();
  EXPECT_FALSE(world->isBladeHeld());
  // The body goes with the release, so the node's pointer to it has to be cleared as well.
  EXPECT_EQ(scene->getBladePoint()->nodeInstance()->getUserData(), nullptr);
  game.stepSeconds(0.3f);
  EXPECT_LT(scene->getSpatula()->getPosition().distance(scene->getSpatula()->getSavedPosition()), 1.f);
  EXPECT_TRUE(scene->getSpatula()->isEnabled());
  game.touchBegin(0, scene->getSpatula()->getPositionWorld());
  game.step();
  EXPECT_TRUE(world->isBladeHeld());
  game.touchEnd(0, scene->getSpatula()->getPositionWorld());
  game.step();
}

TEST_F(P004_01Test, AStrokeThatTurnsNothingKeepsItsLengthAndTheNextPieceReachedTurnsAtOnce) {
  P004_01* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  fireOn(scene);
  pour(scene);
  dropEveryPiece(scene);
  game.stepSeconds(3.f);
  const engine::Vec2 glow = glowPoint(scene);

  // Outside the wok's walls, yet within 200 of the glow: no piece lies under the blade.
  game.touchBegin(0, scene->getSpatula()->getPositionWorld());
  game.step();
  // The offset (190, -30) is about 192 from the glow, inside the 200 within which strokes count.
  game.touchMove(0, fingerForBladeAt(scene, glow + engine::Vec2(190.f, -30.f)));
  game.step();
  // The blade swings 60 up and down, so twelve moves cover 720. Asking for 600 leaves room for a
  // move that is not counted at its full length.
  for (int i = 0; i < 12; ++i) {
    game.touchMove(0, fingerForBladeAt(scene, glow + engine::Vec2(190.f, i % 2 ? -30.f : 30.f)));
    game.step();
  }
  EXPECT_GE(scene->getStrokeLength(), 600.f);
  EXPECT_EQ(scene->getFirstTurnTime(), 0);
  const float collected = scene->getStrokeLength();

  // Moves farther out add nothing.
  game.touchMove(0, glow + engine::Vec2(300.f, 0.f));
  game.step();
  game.touchMove(0, glow + engine::Vec2(300.f, 60.f));
  game.step();
  EXPECT_FLOAT_EQ(scene->getStrokeLength(), collected);

  // The next move that finds a piece under the blade (where the spatula stood before the move)
  // turns it and the length starts again.
  VoSprite* piece = scene->getWokPieces().front();
  // This move only brings the spatula over the piece: the search uses the place it left, so the
  // state stays 0 until the next small move.
  game.touchMove(0, fingerForBladeAt(scene, piece->getPositionWorld()));
  game.step();
  EXPECT_FLOAT_EQ(piece->getUserTag(), 0.f);
  game.touchMove(0, fingerForBladeAt(scene, piece->getPositionWorld()) + engine::Vec2(5.f, 0.f));
  game.step();
  EXPECT_FLOAT_EQ(piece->getUserTag(), 1.f);
  EXPECT_FLOAT_EQ(scene->getStrokeLength(), 0.f);
  EXPECT_GT(scene->getFirstTurnTime(), 0);
  game.touchEnd(0, glow);
  game.step();
}

TEST_F(P004_01Test, OneStrokeTurnsEveryPieceUnderTheBladeWithOneSmokeAndOneSizzle) {
  P004_01* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  fireOn(scene);
  pour(scene);
  dropEveryPiece(scene);
  game.stepSeconds(4.f);
  // Counts the requests since the last clear, since one sound for three pieces has to be told from
  // three.
  auto countAsked = [&](const std::string& key) {
    int n = 0;
    for (const auto& sound : game.soundsAsked()) n += sound.key == key ? 1 : 0;
    return n;
  };
  // Three pieces under the blade at once; the others far from it.
  const std::vector<VoSprite*>& pieces = scene->getWokPieces();
  const engine::Vec2 under = glowPoint(scene);
  // Puts three pieces under the blade and the rest 120 away. It is repeated before each turn
  // because stepping the world moves the pieces' nodes back to their bodies.
  auto gather = [&] {
    for (size_t i = 0; i < pieces.size(); ++i) {
      pieces[i]->setPositionWorld(i < 3 ? under : under + engine::Vec2(0.f, 120.f));
    }
    scene->getSpatula()->setPositionWorld(fingerForBladeAt(scene, under));
  };
  struct Turn {
    float state;      // every gathered piece after the stroke
    int smokes;       // "P008:sfx_05" asked by it
    int sizzles;      // "P004:001" asked by it
  };
  // Smoke and sizzle come with the even states only, and once for the whole stroke rather than
  // once for each piece.
  for (const Turn& t : std::vector<Turn>{{1.f, 0, 0}, {2.f, 1, 1}, {3.f, 0, 0}, {4.f, 1, 1}}) {
    SCOPED_TRACE(t.state);
    gather();
    game.clearAsked();
    // The turn is called directly, so neither a touch nor a collected stroke length is needed.
    EXPECT_TRUE(scene->isNodeCollisionFood());
    for (size_t i = 0; i < pieces.size(); ++i) EXPECT_FLOAT_EQ(pieces[i]->getUserTag(), i < 3 ? t.state : 0.f);
    EXPECT_EQ(countAsked("P008:sfx_05"), t.smokes);
    EXPECT_EQ(countAsked("P004:001"), t.sizzles);
    // Until the overlays' looks have run, the same pieces cannot turn again.
    if (t.state < 3.f) { EXPECT_FALSE(scene->isNodeCollisionFood()); }
    // Lets the overlays finish, or the next turn would find the pieces still locked.
    game.stepSeconds(0.35f);
  }
  EXPECT_EQ(scene->getDoneCount(), 3);
  gather();
  EXPECT_FALSE(scene->isNodeCollisionFood()) << "done pieces turn no more";
}

TEST_F(P004_01Test, EveryPieceTurnedFourTimesGradesTheFryingAndHandsOverAfterThreeSeconds) {
  P004_01* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  fireOn(scene);
  pour(scene);
  dropEveryPiece(scene);
  game.stepSeconds(3.f);
  GameSaveData* save = GameSaveData::getInstance();
  // The score is compared as a gain, so this test does not depend on what the save held before.
  const int before = save->getScore();

  game.clearAsked();
  ASSERT_TRUE(fryEveryPiece(scene));
  for (VoSprite* piece : scene->getWokPieces()) {
    SCOPED_TRACE(piece->getName());
    EXPECT_FLOAT_EQ(piece->getUserTag(), 4.f);
    // The first overlay shows the browner picture, the second is full.
    auto* first = dynamic_cast<VoSprite*>(piece->getChildByName("state1"));
    EXPECT_NE(std::string(first->getSpriteFileName()).find("_cook02"), std::string::npos);
  }
  EXPECT_TRUE(game.wasSoundAsked("P004:001"));
  EXPECT_TRUE(game.wasSoundAsked("P008:sfx_05"));
  EXPECT_GT(scene->getLastTurnTime(), scene->getFirstTurnTime());
  EXPECT_FALSE(scene->getSpatula()->isTouching()) << "the last turn ends the touch";
  // The scene has already ended the spatula's touch; this only lifts the finger.
  game.touchEnd(0, glowPoint(scene));
  game.step();
  game.stepSeconds(0.6f);
  // Taken at least 0.6 seconds after the last turn, so of the 3 seconds at most about 2.4 remain.
  // The check for 2300 ms allows for the single steps in between.
  const int64_t handOverFrom = game.now();
  for (VoSprite* piece : scene->getWokPieces()) {
    EXPECT_EQ(piece->getChildByName("state2")->getOpacity(), 255);
  }

  EXPECT_EQ(scene->getPhase(), P004_01::Phase::Done);
  EXPECT_EQ(scene->getSwitch()->getUserString(), "off") << "the step turns the fire off";
  EXPECT_EQ(save->getScore(), before + 100) << "a quick frying is perfect";
  ASSERT_NE(scene->backButton, nullptr);
  EXPECT_FALSE(scene->backButton->isEnabled()) << "no way back once the hand-over began";
  game.pressBack();
  // A second later no scene has been asked for, so the back press did nothing and the hand-over
  // does not come early.
  game.stepSeconds(1.f);
  EXPECT_EQ(game.lastSceneAsked(), GAME_NONE);
  ASSERT_TRUE(game.stepUntil([&] { return game.lastSceneAsked() != GAME_NONE; }, 5.f));
  ASSERT_EQ(game.scenesAsked().size(), 1u);
  EXPECT_EQ(game.scenesAsked()[0].number, GAME_P004_02);
  EXPECT_GE(game.scenesAsked()[0].atMilliseconds - handOverFrom, 2300);
  EXPECT_NE(game.waitForScene(GAME_P004_02, 10.f), nullptr);
}

}  // namespace
