/*
 * Exercises the P013 cleaning minigame, first through its pure rule functions and then by playing
 * the scene inside a GameHarness. The rule tests feed tables of inputs to static functions and
 * need no scene. The scene tests share a fixture whose enter() must run before the other helpers,
 * since they all work through the scene pointer it stores. Play goes from Robot through
 * RobotLeaving, Polisher and Tiles to Ending, and the helpers carry a test to the stage it is
 * about. Changes to the layout document have to be made before the scene is entered.
 */
#include "scenes/minigames/P013.h"

#include <gtest/gtest.h>

#include <box2d/b2_body.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "document/VoSkeletonAnimation.h"
#include "engine/platform/Random.h"
#include "framework/VoCanvas.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Joystick.h"
#include "MiniGameSupport.h"
#include "support/GLRequirement.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"
#include "engine/renderer/Image.h"

using engine::Vec2;
using test_support::GameHarness;
using test_support::ScopedSceneRegistration;
using test_support::StandInScene;
using namespace minigame_test;

namespace {

// World units per Box2D metre. putMachineAt divides by it to place a body, and the wall test
// multiplies by it to read a body position back in world units.
constexpr float kMetre = 32.f;

// Graphics are switched on because the stain test needs a real canvas to rub out. Touch points
// such as (681, 384) lie beyond this frame size, so they are not frame pixels.
GameHarness::Options drawing() {
  GameHarness::Options options;
  options.graphics = true;
  options.frameSize = engine::Size(341.f, 192.f);
  return options;
}

// ----- the rules -----

TEST(P013Rules, AnAngleIsBroughtIntoOneTurnKeepingItsFraction) {
  // Whole turns are added or removed until the value lies from 0 up to but not including 360. For
  // example 725.25 - 720 = 5.25, and -3690.5 + 11 * 360 = 269.5, so the fraction survives even
  // over many turns.
  const struct {
    float in, out;
  } cases[] = {{0.f, 0.f},       {45.5f, 45.5f},   {360.f, 0.f},     {725.25f, 5.25f}, {-90.f, 270.f},
               {-0.5f, 359.5f},  {-720.f, 0.f},    {359.75f, 359.75f}, {-3690.5f, 269.5f}};
  for (const auto& c : cases) EXPECT_NEAR(getRealDegree(c.in), c.out, 1e-3f) << c.in;
  EXPECT_NEAR(getRealRadians(-1.5707964f), 4.712389f, 1e-4f);
  EXPECT_NEAR(getRealRadians(7.f), 7.f - 6.2831855f, 1e-4f);
  // Inputs that ordinary wrapping handles badly: NaN must come out as exactly 0, and a negative
  // value near the limit of float must still end up below 360. Only the upper bound is checked
  // there, because at that size the fraction means nothing.
  EXPECT_EQ(getRealDegree(std::nanf("")), 0.f);
  EXPECT_LT(getRealDegree(-3.0e38f), 360.f);
}

// The difference runs from the body's heading to the push, positive to the left
// (counter-clockwise). Pushes to the right keep factor 6 at the angles tried, while to the left it
// falls from 6 at 5 degrees to 5 at 60 and 4 at 120. Without a push the result is a difference of
// 0 and a factor of 1.
TEST(P013Rules, TheTurnFactorFollowsTheSignedAngleDifference) {
  const auto push = [](float degrees) {
    const float r = degrees * 3.1415927f / 180.f;
    return Vec2(std::cos(r), std::sin(r));
  };
  const float up = 3.1415927f / 2.f;
  // The last two rows need wrapping. A push at -80 is the same as 280, which is 10 past a body at
  // 270. In the last row the body stands at -90 plus two full turns, so it also faces 270, and a
  // push at 10 gives 10 - 270 + 360 = 100.
  const struct {
    const char* what;
    Vec2 push;
    float bodyAngle;
    float diffDegrees;
    float factor;
  } cases[] = {
      {"no push", Vec2::ZERO, up, 0.f, 1.f},
      {"straight ahead", push(90.f), up, 0.f, 6.f},
      {"a little to the left", push(95.f), up, 5.f, 6.f},
      {"left", push(150.f), up, 60.f, 5.f},
      {"far to the left", push(210.f), up, 120.f, 4.f},
      {"a little to the right", push(80.f), up, -10.f, 6.f},
      {"far to the right", push(-60.f), up, -150.f, 6.f},
      {"the short way round", push(-80.f), 3.f * up, 10.f, 6.f},
      {"round past a full turn", push(10.f), -up + 12.5663706f, 100.f, 5.f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const P013::Turn turn = P013::steeringTurn(c.push, c.bodyAngle);
    // The difference is returned in radians, hence the conversion before comparing it with the
    // table's degrees.
    EXPECT_NEAR(turn.diff * 57.29578f, c.diffDegrees, 0.05f);
    EXPECT_EQ(turn.factor, c.factor);
  }
}

TEST(P013Rules, ThePointsOfTheSuctionTriangleAreInsideEitherWayRoundEdgesIncluded) {
  // The apex is at the origin and the far side at y = 100, so at height 50 the triangle reaches to
  // x = 25. The point (25, 50) is therefore exactly on an edge and counts as inside, while (30,
  // 50) is out.
  const Vec2 r(0.f, 0.f), a(-50.f, 100.f), b(50.f, 100.f);
  const struct {
    Vec2 point;
    bool inside;
  } cases[] = {{{0.f, 50.f}, true},   {{0.f, 100.f}, true},  {{25.f, 50.f}, true},  {{0.f, 0.f}, true},
               {{30.f, 50.f}, false}, {{0.f, 101.f}, false}, {{0.f, -1.f}, false}, {{-60.f, 100.f}, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(CleaningRobot::isInSuctionTriangle(c.point, r, a, b), c.inside) << c.point.x << "," << c.point.y;
    // Swapping the two far corners reverses the winding, which flips the sign of every edge test;
    // the answer must not depend on it.
    EXPECT_EQ(CleaningRobot::isInSuctionTriangle(c.point, r, b, a), c.inside) << "other winding";
  }
}

TEST(P013Rules, TheRobotLeavesByTheShortestMoveAndOnTiesInTheOrderLeftRightDownUp) {
  // Each expected move is the distance to the chosen edge plus 200. From x = 100 the left edge is
  // 100 away, giving -300; from y = 550 the top is 50 away, giving 250. At (500, 300) down and up
  // are both 300 away, and down wins with -500.
  const Vec2 max(1000.f, 600.f);
  const struct {
    const char* what;
    Vec2 robot;
    Vec2 exit;
  } cases[] = {
      {"near the left", {100.f, 300.f}, {-300.f, 0.f}},
      {"near the right", {900.f, 300.f}, {300.f, 0.f}},
      {"near the bottom", {500.f, 50.f}, {0.f, -250.f}},
      {"near the top", {500.f, 550.f}, {0.f, 250.f}},
      {"left and right alike", {500.f, 300.f}, {0.f, -500.f}},
      {"left and down alike", {100.f, 100.f}, {-300.f, 0.f}},
      {"right and up alike", {900.f, 500.f}, {300.f, 0.f}},
      {"down and up alike", {500.f, 300.f}, {0.f, -500.f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Vec2 exit = CleaningRobot::chooseExitMove(c.robot, max);
    EXPECT_FLOAT_EQ(exit.x, c.exit.x);
    EXPECT_FLOAT_EQ(exit.y, c.exit.y);
  }
}

TEST(P013Rules, APixelIsLeftWhenAnyOfItsBytesIsSet) {
  // Six pixels of four bytes each. The first and last are all zero, and the four between have at
  // least one byte set, in differing positions, so looking at a single channel would miss some of
  // them.
  const uint8_t pixels[] = {0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 9, 0, 255, 255, 255, 255, 0, 0, 0, 0};
  // The length is given in bytes, not pixels. A null buffer counts as 0 whatever length comes with
  // it.
  EXPECT_EQ(FloorPolisher::countLeftPixels(pixels, sizeof(pixels)), 4);
  EXPECT_EQ(FloorPolisher::countLeftPixels(pixels, 4), 0);
  EXPECT_EQ(FloorPolisher::countLeftPixels(nullptr, 8), 0);
}

// ----- the scene -----

class P013Play : public ::testing::Test {
 public:
  // Yields null when the scene entered is not a P013, so callers assert on the result before using
  // any helper that reads the scene pointer.
  P013* enter() {
    scene = dynamic_cast<P013*>(game.enterScene(GAME_P013));
    return scene;
  }
  // Compares for equality, not for "at least this far": waiting for a stage the game has already
  // gone past runs until the timeout and gives false.
  bool waitFor(P013::Stage stage, float timeout = 10.f) {
    return game.stepUntil([&] { return scene->getStage() == stage; }, timeout);
  }
  // Puts the machine's body at a world point, at rest.
  void putMachineAt(const Vec2& world) {
    b2Body* body = scene->getMachineBody();
    // A failed ASSERT in a helper leaves only that helper; the calling test goes on unless it
    // checks for the failure itself.
    ASSERT_NE(body, nullptr);
    // Box2D wants metres. The angle is handed back unchanged, so moving the machine does not alter
    // its heading.
    body->SetTransform(b2Vec2(world.x / kMetre, world.y / kMetre), body->GetAngle());
    // Without clearing both velocities the machine would coast or spin away from the new spot on
    // the next step.
    body->SetLinearVelocity(b2Vec2(0.f, 0.f));
    body->SetAngularVelocity(0.f);
  }
  // The robot's mouth just under the piece, so the piece lies well inside its suction triangle.
  void robotUnder(VoSprite* piece) { putMachineAt(piece->getPositionWorld() - Vec2(0.f, 80.f)); }
  void robotFarAway() { putMachineAt(Vec2(60.f, 740.f)); }
  // Takes pieces in until only the last two lie on the floor.
  void takeAllButTwo() {
    // The stage is checked as well as the count, because the robot starts to leave once two pieces
    // remain and the litter list is then emptied. Several pieces can go in together, so the list
    // is read afresh on each round.
    while (scene->robot().getLitter().size() > 2u && scene->getStage() == P013::Stage::Robot) {
      VoSprite* piece = scene->robot().getLitter().front();
      // Keeps the piece alive while the wait below asks for its state, since being taken removes
      // it from its parent.
      engine::RefPtr<VoSprite> held(piece);
      robotUnder(piece);
      ASSERT_TRUE(game.stepUntil([&] { return scene->robot().getLitterState(piece) == CleaningRobot::LitterState::Taken; }, 2.f));
      game.stepSeconds(0.15f);
    }
  }
  // A joystick touch held for the time, moving a little around where it went down.
  void holdStick(float seconds, const Vec2& at = Vec2(681.f, 384.f)) {
    game.touchBegin(0, at);
    game.step();
    // Assumes 60 steps a second: 0.4 gives 24 frames and 0.6 gives 36, which puts the two lengths
    // used here on either side of the half second that counts as a long touch.
    const int frames = static_cast<int>(seconds * 60.f);
    for (int f = 0; f < frames; ++f) {
      // Shifting by one unit on alternate frames keeps the touch moving without pushing the stick
      // anywhere in particular.
      game.touchMove(0, at + Vec2(f % 2 ? 1.f : 0.f, 0.f));
      game.step();
    }
    game.touchEnd(0, at);
    game.step();
  }

  // Without the stain in the document there is nothing left to rub: the litter taken in, a long
  // enough touch of the stick brings the tiles.
  void withoutStain(const std::function<void(nlohmann::json&)>& editBoards) {
    // Has to run before the scene is entered, as the nodes are built from the edited document. The
    // callback gets the same document afterwards, so a test can change the tile boards in one go.
    ASSERT_TRUE(game.useEditedDocument(P013::kLayoutDocument, [&](nlohmann::json& document) {
      GameHarness::removeDocumentNode(document, "stain");
      editBoards(document);
    }));
  }
  // Needs a document without the stain. The null canvas confirms that, and then the length of the
  // touch alone decides when the Polisher stage ends.
  void playIntoTiles() {
    ASSERT_TRUE(waitFor(P013::Stage::Robot));
    takeAllButTwo();
    ASSERT_TRUE(waitFor(P013::Stage::Polisher, 6.f));
    EXPECT_EQ(scene->polisher().getCanvas(), nullptr);
    // A short touch measures nothing.
    holdStick(0.4f);
    EXPECT_EQ(scene->getStage(), P013::Stage::Polisher);
    holdStick(0.6f);
    ASSERT_EQ(scene->getStage(), P013::Stage::Tiles);
  }
  void layEveryTile() {
    // The code below dereferences begin(), which is not allowed on an empty map.
    ASSERT_FALSE(scene->tiles().getPieceMap().empty());
    ASSERT_TRUE(game.stepUntil([&] { return scene->tiles().getPieceMap().begin()->first->isEnabled(); }, 3.f));
    while (!scene->tiles().getPieceMap().empty()) {
      // Copies the entry instead of binding to it, because laying the piece erases that entry from
      // the map while its piece and target are still in use. The shrinking map is also what ends
      // the loop.
      auto [piece, pair] = *scene->tiles().getPieceMap().begin();
      dragThrough(game, GameHarness::worldPoint(piece), line(GameHarness::worldPoint(piece), anchorInWorld(pair.second), 10));
      // Lets the dropped piece settle and leave the map before the next begin() is read.
      game.stepSeconds(0.3f);
    }
  }

  GameHarness game{drawing()};
  P013* scene = nullptr;
};

// Registers StandInScene under the restaurant's id, so leaving the minigame can be observed
// without running the restaurant itself. DirtTrip derives from P013Play directly because it needs
// the real one.
class P013Test : public P013Play {
 public:
  ScopedSceneRegistration restaurant{GAME_P051, &StandInScene<GAME_P051>::create, &StandInScene<GAME_P051>::preload};
};

TEST_F(P013Test, TwentyPiecesOfLitterLieOutsideTheStartStripNoKindMoreThanThrice) {
  // Every kind draw is 0 as long as the script lasts: the fourth piece of kind 1 is drawn again.
  engine::Random::scriptRand(std::vector<int>(40, 0));
  ASSERT_NE(enter(), nullptr);
  // Ends the script once the litter is laid, so later draws in the test are not forced to 0.
  engine::Random::scriptRand({});
  ASSERT_EQ(scene->robot().getLitter().size(), 20u);
  std::map<std::string, int> kinds;
  for (VoSprite* piece : scene->robot().getLitter()) {
    EXPECT_FALSE(scene->robot().getStartStrip().containsPoint(piece->getPositionWorld()));
    EXPECT_EQ(scene->robot().getLitterState(piece), CleaningRobot::LitterState::Lying);
    ++kinds[piece->getSpriteFileName()];
  }
  // Follows from the limit of three: six kinds could supply only 18 of the 20 pieces, so at least
  // seven must appear.
  EXPECT_GE(kinds.size(), 7u);
  for (const auto& [file, count] : kinds) EXPECT_LE(count, 3) << file;
  EXPECT_EQ(kinds["game/p012_arrangement/ort/ort_01.png"], 3);
}

TEST_F(P013Test, APieceShakesLooseFirstFallsBackWhenLeftAndIsTakenOnlyFromLoose) {
  ASSERT_NE(enter(), nullptr);
  ASSERT_TRUE(waitFor(P013::Stage::Robot));
  ASSERT_NE(scene->getMachineBody(), nullptr);
  EXPECT_TRUE(scene->getJoystick()->isActive());
  // Moves the machine off first, so the chosen piece is met from a known Lying state.
  robotFarAway();
  game.step(2);
  VoSprite* piece = scene->robot().getLitter().back();
  // The test still looks at the piece after it has left the floor, so it must outlive its removal
  // from the parent.
  engine::RefPtr<VoSprite> held(piece);
  robotUnder(piece);
  game.step(2);
  EXPECT_EQ(scene->robot().getLitterState(piece), CleaningRobot::LitterState::Shaking);
  // Shaking, it is not touched again; then loose. Left loose, it must shake again.
  robotFarAway();
  // Long enough for the shaking to finish and for the loose piece, no longer under the robot, to
  // drop back to Lying.
  game.stepSeconds(0.25f);
  EXPECT_EQ(scene->robot().getLitterState(piece), CleaningRobot::LitterState::Lying);
  robotUnder(piece);
  ASSERT_TRUE(game.stepUntil([&] { return scene->robot().getLitterState(piece) == CleaningRobot::LitterState::Taken; }, 1.f));
  game.stepSeconds(0.2f);
  // Pieces lying beside it may go in with it; it has left the floor in any case.
  const std::vector<VoSprite*>& left = scene->robot().getLitter();
  EXPECT_LE(left.size(), 19u);
  EXPECT_EQ(std::count(left.begin(), left.end(), piece), 0);
  EXPECT_EQ(piece->getParent(), nullptr);
  EXPECT_TRUE(game.wasSoundAsked("P013:003"));
}

TEST_F(P013Test, WithTwoPiecesLeftTheRobotLeavesAndThePolisherTakesTheStickAndTheStainGoesWithLongStrokes) {
  POMEL_REQUIRE_GL(game.hasGraphics());
  ASSERT_NE(enter(), nullptr);
  ASSERT_TRUE(waitFor(P013::Stage::Robot));
  takeAllButTwo();
  EXPECT_EQ(scene->getStage(), P013::Stage::RobotLeaving);
  // The last two pieces need not be sucked in; they are cleared from the list when the robot
  // starts to leave.
  EXPECT_TRUE(scene->robot().getLitter().empty());
  EXPECT_FALSE(scene->getJoystick()->isActive());
  ASSERT_TRUE(waitFor(P013::Stage::Polisher, 6.f));
  EXPECT_EQ(scene->getPolishStage(), 1);
  EXPECT_TRUE(scene->getJoystick()->isActive());
  EXPECT_FALSE(scene->getHintArrow()->isVisible());
  ASSERT_NE(scene->polisher().getCanvas(), nullptr);

  // The polisher swept over the whole stain while the finger moves, in a short touch: the stain
  // is gone but nothing is measured.
  VoCanvas* canvas = scene->polisher().getCanvas();
  const engine::Rect box = GameUtils::getCollideRectInNode(canvas, nullptr, engine::Size(1.f, 1.f));
  const Vec2 finger(681.f, 384.f);
  game.touchBegin(0, finger);
  game.step();
  int moves = 0;
  // Visits a grid of points 60 units apart. The extra 1 in both bounds keeps a point that falls on
  // the far edge from being lost to float rounding.
  for (float y = box.getMinY(); y <= box.getMaxY() + 1.f; y += 60.f) {
    for (float x = box.getMinX(); x <= box.getMaxX() + 1.f; x += 60.f) {
      putMachineAt(Vec2(x, y));
      game.step();
      // Alternates the finger between two neighbouring points so that each step of the sweep comes
      // with a real touch move.
      game.touchMove(0, finger + Vec2(static_cast<float>(++moves % 2), 0.f));
    }
  }
  game.touchEnd(0, finger);
  game.step();
  // Twenty steps at 60 a second are a third of a second, below the half second at which a touch is
  // measured. A larger canvas or a finer grid could break this and end the stage too early.
  ASSERT_LE(moves, 20) << "the sweep took longer than the short touch it is meant to be";
  EXPECT_EQ(scene->getStage(), P013::Stage::Polisher);
  // The next touch of over half a second ends the stage.
  holdStick(0.6f);
  EXPECT_EQ(scene->getStage(), P013::Stage::Tiles);
  EXPECT_FALSE(scene->getJoystick()->isActive());
}


TEST_F(P013Test, TheStickTurnsAndPushesTheRobotOnlyWhileTouchedAndTheArrowShowsTheWay) {
  ASSERT_NE(enter(), nullptr);
  ASSERT_TRUE(waitFor(P013::Stage::Robot));
  putMachineAt(Vec2(681.f, 300.f));
  game.step();
  b2Body* body = scene->getMachineBody();
  const float angle = body->GetAngle();
  EXPECT_FALSE(scene->getHintArrow()->isVisible());
  // A push to the right: a clockwise turn (factor 6) and a force along the push.
  const Vec2 finger(500.f, 500.f);
  game.touchBegin(0, finger);
  game.step();
  for (const Vec2& p : line(finger, finger + Vec2(40.f, 0.f), 4)) {
    game.touchMove(0, p);
    game.step();
  }
  EXPECT_TRUE(scene->getHintArrow()->isVisible());
  // Sprite rotation is measured clockwise from pointing up, so a push to the right shows as 90,
  // whereas Box2D angles grow counter-clockwise.
  EXPECT_NEAR(scene->getHintArrow()->getRotation(), 90.f, 0.5f);
  {
    // The arrow reaches well out ahead of the robot, which is drawn over its foot.
    VoSprite* arrow = scene->getHintArrow();
    const engine::AffineTransform toWorld = arrow->getNodeToWorldAffineTransform();
    const engine::Size size = arrow->getContentSize();
    float reach = -1e9f;
    // The arrow is rotated, so which corner lies furthest right is not known beforehand; all four
    // are transformed and the largest x is kept.
    for (const Vec2& corner : {Vec2(0.f, 0.f), Vec2(size.width, 0.f), Vec2(0.f, size.height),
                               Vec2(size.width, size.height)}) {
      reach = std::max(reach, toWorld.apply(corner).x);
    }
    const float robotX = scene->robot().getRobot()->getPositionWorld().x;
    // Half the robot's width as drawn, so the check below wants the arrow to stick out 100 units
    // past the robot's edge, not its centre.
    const float robotHalf = scene->robot().getRobot()->getContentSize().width * scene->robot().getRobot()->getScaleX() / 2.f;
    EXPECT_GT(reach - robotX, robotHalf + 100.f);
    EXPECT_LT(arrow->getLocalZOrder(), scene->robot().getRobot()->getLocalZOrder());
  }
  game.stepSeconds(0.3f);
  // A clockwise turn makes the Box2D angle smaller.
  EXPECT_LT(body->GetAngle(), angle);
  EXPECT_GT(body->GetLinearVelocity().x, 0.f);
  const float x = scene->robot().getRobot()->getPositionWorld().x;
  EXPECT_GT(x, 681.f);
  game.touchEnd(0, finger + Vec2(40.f, 0.f));
  game.step();
  // Let go: the arrow goes, the robot coasts on and slows under its damping.
  EXPECT_FALSE(scene->getHintArrow()->isVisible());
  const float coasting = body->GetLinearVelocity().x;
  EXPECT_GT(coasting, 0.f);
  game.stepSeconds(0.3f);
  EXPECT_GT(scene->robot().getRobot()->getPositionWorld().x, x);
  EXPECT_LT(body->GetLinearVelocity().x, coasting);
}

TEST_F(P013Test, AMachineThatHitsAWallStopsDeadWithoutBouncing) {
  ASSERT_NE(enter(), nullptr);
  ASSERT_TRUE(waitFor(P013::Stage::Robot));
  const engine::Rect play = scene->getPlayRect();
  putMachineAt(Vec2(play.getMinX() + 100.f, 300.f));
  b2Body* body = scene->getMachineBody();
  // 20 metres a second is 640 world units a second, or about 11 a frame, so the wall 100 units
  // away is reached well within the 40 frames watched.
  body->SetLinearVelocity(b2Vec2(-20.f, 0.f));
  float least = 1e9f;
  for (int f = 0; f < 40; ++f) {
    game.step();
    // The machine moves left, so any positive x velocity would be a bounce. Checking each frame
    // also catches a rebound that has died down by the end.
    EXPECT_LE(body->GetLinearVelocity().x, 0.f) << "frame " << f;
    least = std::min(least, body->GetPosition().x * kMetre);
  }
  EXPECT_NEAR(body->GetLinearVelocity().Length(), 0.f, 1e-3f);
  // The body's centre must stay clear of the wall by more than 40 units, so it is stopped by its
  // outline and does not sink in.
  EXPECT_GT(least, play.getMinX() + 40.f);
}

class P013WithoutStain : public P013Test {
 public:
  // The order matters: edit the document, enter the scene that reads it, then play on to the
  // tiles.
  void intoTiles(const std::function<void(nlohmann::json&)>& editBoards) {
    withoutStain(editBoards);
    ASSERT_NE(enter(), nullptr);
    playIntoTiles();
  }
};

// The number is padded to two digits, so 3 looks up "tile01_03". The result is null if no such
// node exists or it is not a VoSprite.
VoSprite* tileNumbered(GameHarness& game, int u) {
  char name[16];
  std::snprintf(name, sizeof(name), "tile01_%02d", u);
  return dynamic_cast<VoSprite*>(game.findNode(name));
}

TEST_F(P013WithoutStain, ATileIsTakenOnlyByItsOwnPlaceJudgedByWhereItsAnchorLies) {
  // Removes the other two boards and gives the second one the first one's name, so the scene has
  // exactly one known board to use.
  intoTiles([](nlohmann::json& document) {
    GameHarness::removeDocumentNode(document, "layer_sidebar01");
    GameHarness::removeDocumentNode(document, "layer_sidebar03");
    (*GameHarness::documentNode(document, "layer_sidebar02"))["Name"] = "layer_sidebar01";
  });
  // Only the second board is left: its later piece for tile 3 is the one used.
  ASSERT_EQ(scene->tiles().getPieceMap().size(), 5u);
  VoSprite* spare = dynamic_cast<VoSprite*>(game.findNode("spare_3"));
  VoSprite* earlier = dynamic_cast<VoSprite*>(game.findNode("piece_3"));
  EXPECT_EQ(scene->tiles().getPieceMap().count(spare), 1u);
  EXPECT_EQ(scene->tiles().getPieceMap().count(earlier), 0u);
  ASSERT_TRUE(game.stepUntil([&] { return spare->isEnabled(); }, 3.f));
  EXPECT_FALSE(earlier->isMoveAble());

  // Onto tile 2: it flies back; the take sound came once, at the first move.
  const Vec2 home = spare->getPosition();
  // Forgets earlier sounds, so the count below covers this one drag. Its ten moves must ask for
  // the take sound once, not once per move.
  game.clearAsked();
  dragThrough(game, GameHarness::worldPoint(spare), line(GameHarness::worldPoint(spare), anchorInWorld(tileNumbered(game, 2)), 10));
  EXPECT_EQ(countOf([&] {
              std::vector<std::string> keys;
              for (const auto& s : game.soundsAsked()) keys.push_back(s.key);
              return keys;
            }(), "Common:take"),
            1);
  game.stepSeconds(0.3f);
  EXPECT_EQ(spare->getPosition(), home);
  EXPECT_EQ(scene->tiles().getPieceMap().count(spare), 1u);

  // Its outline over tile 3 but its anchor just beside it: back again.
  VoSprite* tile3 = tileNumbered(game, 3);
  const engine::Rect rect = tile3->getContentRectInWorld();
  // Five units past the tile's right edge: the picture still overlaps the tile, but the anchor,
  // which decides, is outside.
  const Vec2 beside(rect.getMaxX() + 5.f, rect.getMidY());
  dragThrough(game, GameHarness::worldPoint(spare), line(GameHarness::worldPoint(spare), beside, 10));
  game.stepSeconds(0.3f);
  EXPECT_EQ(scene->tiles().getPieceMap().count(spare), 1u);

  // On it: the piece settles there and the tile shows its new picture.
  dragThrough(game, GameHarness::worldPoint(spare), line(GameHarness::worldPoint(spare), anchorInWorld(tile3), 10));
  game.stepSeconds(0.3f);
  EXPECT_EQ(scene->tiles().getPieceMap().count(spare), 0u);
  EXPECT_FALSE(spare->isVisible());
  EXPECT_EQ(tile3->getOpacity(), 255);
  EXPECT_STREQ(tile3->getSpriteFileName(), "game/p013_hygiene/tile/tile03_03.png");
  EXPECT_TRUE(game.wasSoundAsked("P013:005"));
}

TEST_F(P013WithoutStain, ABoardLackingAPieceLeavesThatTileRenewedFromTheStartAndTheLastPieceEndsTheGame) {
  intoTiles([](nlohmann::json& document) {
    GameHarness::removeDocumentNode(document, "layer_sidebar01");
    GameHarness::removeDocumentNode(document, "layer_sidebar02");
    (*GameHarness::documentNode(document, "layer_sidebar03"))["Name"] = "layer_sidebar01";
  });
  // Five tiles but only four pieces: tile 4 has none, so it already shows its new picture and the
  // player can still finish.
  EXPECT_EQ(scene->tiles().getPieceMap().size(), 4u);
  EXPECT_STREQ(tileNumbered(game, 4)->getSpriteFileName(), "game/p013_hygiene/tile/tile03_04.png");
  EXPECT_EQ(tileNumbered(game, 4)->getOpacity(), 255);
  const int score = save()->getScore();
  layEveryTile();
  EXPECT_EQ(scene->getStage(), P013::Stage::Ending);
  EXPECT_TRUE(save()->getIsMiniGameDone());
  EXPECT_FALSE(scene->backButton->isEnabled());
  // The board goes, the carpet comes back, and only then the points and the step particle.
  EXPECT_EQ(save()->getScore(), score);
  ASSERT_TRUE(game.stepUntil([&] { return save()->getScore() == score + 100; }, 3.f));
  // Harness time in milliseconds at which the points arrived. The end burst is due 1000 later and
  // the change of scene 4000 later, both counted from here, with 40 allowed for the length of the
  // frames.
  const int64_t closed = game.now();
  EXPECT_EQ(scene->getCarpet()->getPosition(), scene->getCarpet()->getSavedPosition());
  EXPECT_FLOAT_EQ(scene->getCarpet()->getScale(), 1.f);
  EXPECT_TRUE(game.wasSoundAsked("P013:006"));
  EXPECT_FALSE(hasEndBurst(scene));
  // Clears the record so that the first scene request found below is the one that leaves the game.
  game.clearAsked();
  ASSERT_TRUE(game.stepUntil([&] { return hasEndBurst(scene); }, 2.f));
  EXPECT_NEAR(static_cast<double>(game.now() - closed), 1000.0, 40.0);
  ASSERT_TRUE(game.stepUntil([&] { return !game.scenesAsked().empty(); }, 5.f));
  EXPECT_EQ(game.lastSceneAsked(), GAME_P051);
  EXPECT_NEAR(static_cast<double>(game.scenesAsked().front().atMilliseconds - closed), 4000.0, 40.0);
}

TEST_F(P013WithoutStain, ABoardWithoutAnyPieceEndsTheTileStageAtOnce) {
  // The boards stay but their children lose the names by which pieces are matched to tiles, so the
  // piece map starts out empty.
  intoTiles([](nlohmann::json& document) {
    for (const char* board : {"layer_sidebar01", "layer_sidebar02", "layer_sidebar03"}) {
      nlohmann::json* node = GameHarness::documentNode(document, board);
      if (!node) continue;
      for (nlohmann::json& child : (*node)["Children"]) child["Name"] = "sidebar";
    }
  });
  EXPECT_TRUE(scene->tiles().getPieceMap().empty());
  ASSERT_TRUE(game.stepUntil([&] { return scene->getStage() == P013::Stage::Ending; }, 2.f));
  // With no pieces to lay, every tile must already be renewed.
  for (int u = 1; u <= 5; ++u) {
    EXPECT_STREQ(tileNumbered(game, u)->getSpriteFileName(),
                 ("game/p013_hygiene/tile/tile03_0" + std::to_string(u) + ".png").c_str());
  }
  ASSERT_NE(game.waitForScene(GAME_P051, 10.f), nullptr);
}

TEST_F(P013Test, AFloorWithRoomForTooLittleLitterLaysWhatFitsAndTheRobotStageStillEnds) {
  // A direction arrow as wide as the window makes the start strip cover every grid point.
  const std::string wide = test_support::scratchFolder("minigames") + "wide_hint.png";
  {
    // Opaque image of 3000 by 1200 pixels at four bytes each, made on the spot and written to the
    // scratch folder for the layout to point to.
    std::vector<uint8_t> pixels(3000u * 1200u * 4u, 255);
    engine::Image image;
    ASSERT_TRUE(image.initWithRawData(pixels.data(), pixels.size(), 3000, 1200));
    ASSERT_TRUE(image.saveToFile(wide, false));
  }
  ASSERT_TRUE(game.useEditedDocument(P013::kLayoutDocument, [&](nlohmann::json& document) {
    nlohmann::json* hint = GameHarness::documentNode(document, "dirtymachine_hint");
    ASSERT_NE(hint, nullptr);
    (*hint)["FileData"]["Path"] = wide;
    (*hint)["Size"] = {{"X", 3000.0}, {"Y", 1200.0}};
  }));
  // Must exist before the scene is entered, because the litter is laid, and the shortage logged,
  // on entry.
  test_support::LogCapture log;
  ASSERT_NE(enter(), nullptr);
  // Confirms that the edited arrow really took on the large size; otherwise an empty floor would
  // prove nothing about the strip.
  ASSERT_GE(scene->getHintArrow()->getContentScaleSize().width, 2000.f);
  ASSERT_GE(scene->getHintArrow()->getContentScaleSize().height, 800.f);
  EXPECT_TRUE(scene->robot().getLitter().empty());
  EXPECT_GE(log.count("room for only 0 of 20"), 1);
  // No litter at all is within the limit of two, so the robot leaves by itself instead of waiting
  // for a piece that cannot come.
  ASSERT_TRUE(waitFor(P013::Stage::RobotLeaving));
  ASSERT_TRUE(waitFor(P013::Stage::Polisher, 6.f));
}

TEST_F(P013Test, TheBackButtonLeavesWithoutRecordingTheGame) {
  ASSERT_NE(enter(), nullptr);
  ASSERT_TRUE(waitFor(P013::Stage::Robot));
  game.clearAsked();
  game.tapAt(GameHarness::worldPoint(scene->backButton));
  ASSERT_NE(game.waitForScene(GAME_P051), nullptr);
  // Leaving early must not mark the game done or count it as played, yet the restaurant still
  // learns which minigame the player came from.
  EXPECT_FALSE(save()->getIsMiniGameDone());
  EXPECT_FALSE(game.hasSavedKey("playGameCount"));
  EXPECT_EQ(save()->getPreGameNumber(), GAME_P013);
}


// From the restaurant's hall: the dirt tapped, cleaned, and the restaurant back without it.
class DirtTrip : public P013Play {};

TEST_F(DirtTrip, TheRestaurantsDirtIsCleanedAndRetired) {
  withoutStain([](nlohmann::json&) {});
  // Makes the dirt show in the hall; after the game is won the index must be -1, so the dirt does
  // not come back.
  save()->setP013ShowIdx(P051::kHall);
  P051* hall = enterRestaurantOn(game, P051::kHall);
  ASSERT_NE(hall, nullptr);
  engine::Node* dirt = hall->sceneJson->getSubNode("dirty");
  ASSERT_NE(dirt, nullptr);
  ASSERT_TRUE(dirt->isVisible());
  game.tapAt(GameHarness::worldPoint(dirt));
  // The scene is reached by tapping the dirt instead of through enter(), so the fixture's pointer
  // is set by hand for the helpers that follow.
  scene = dynamic_cast<P013*>(game.waitForScene(GAME_P013));
  ASSERT_NE(scene, nullptr);
  playIntoTiles();
  layEveryTile();
  expectBackWithTheGameCounted(game);
  EXPECT_EQ(save()->getP013ShowIdx(), -1);
}

}  // namespace
