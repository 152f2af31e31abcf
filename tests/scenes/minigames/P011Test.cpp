#include "scenes/minigames/P011.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/VoLayerJson.h"
#include "framework/VoScrollItem.h"
#include "framework/VoScrollLayer.h"
#include "document/VoSkeletonAnimation.h"
#include "framework/VoSprite.h"
#include "gameplay/GameUtils.h"
#include "MiniGameSupport.h"
#include "shell/GameSaveData.h"
#include "shell/Loading.h"
#include "support/GameHarness.h"

using engine::Vec2;
using test_support::GameHarness;
using test_support::ScopedSceneRegistration;
using test_support::StandInScene;
using namespace minigame_test;
using restaurant_test::look;

namespace {

// The lamp repair played through the real switch.
class P011Play : public ::testing::Test {
 public:
  // The room is stored before the switch because the scene takes it from the save data as it
  // opens. The result is null when the scene that came is not a P011; the other helpers use the
  // pointer unchecked, so a test asserts on it first.
  P011* enter(int room = 2) {
    save()->setRoomIdxIntoGame(room);
    scene = dynamic_cast<P011*>(game.enterScene(GAME_P011));
    return scene;
  }
  // The phase alone is not enough: it can have begun while things are still moving into place, and
  // touches made then are not taken.
  bool waitForInput(P011::Phase phase, float timeout = 5.f) {
    return game.stepUntil([&] { return scene->getPhase() == phase && scene->isInputOpen(); }, timeout);
  }
  Vec2 plateCentre() { return GameHarness::worldPoint(scene->getPlate()); }

  // Drags the burnt bulb towards the plate until its touch ends on it, and waits for it to land.
  void dropOnPlate(VoSprite* bulb) {
    // The start is read once, before the drag, since the bulb follows the finger. The twelve steps
    // end exactly on the plate's centre, and the half second covers the landing, after which the
    // scene's list is up to date.
    const Vec2 from = GameHarness::worldPoint(bulb);
    dragThrough(game, from, line(from, plateCentre(), 12));
    game.stepSeconds(0.5f);
  }
  void allBulbsOnPlate() {
    ASSERT_TRUE(waitForInput(P011::Phase::BurntBulbs));
    // A copy, because each bulb that lands leaves the scene's own list while this loop is running.
    const std::vector<VoSprite*> bulbs = scene->getBurntBulbs();
    for (VoSprite* bulb : bulbs) dropOnPlate(bulb);
    ASSERT_TRUE(scene->getBurntBulbs().empty());
  }

  // The list bulb of the node name, when it stands in the panel's view.
  VoBase* listBulb(const std::string& name) {
    // Items may have no content, so that is checked before the name is read. A null result means
    // no item with content bears the name.
    for (VoScrollItem* item : scene->getBulbList()->getItems()) {
      VoBase* content = item->getContentBase();
      if (content && content->nodeInstance()->getName() == name) return content;
    }
    return nullptr;
  }
  // Pulls the list bulb down out of the list and lets it go at the world point.
  void pullTo(VoBase* item, const Vec2& to) {
    const Vec2 from = GameHarness::worldPoint(item->nodeInstance());
    // Forty points straight down in four frames, ten a frame, so that the movement reads as a pull
    // and not as the sideways drag that scrolls the list.
    std::vector<Vec2> path = line(from, from + Vec2(0.f, -40.f), 4);
    game.touchBegin(0, from);
    game.step();
    for (const Vec2& p : path) {
      game.touchMove(0, p);
      game.step();
    }
    // The finger stays down during this wait, so the pull and the way to the target remain one
    // touch. The second part starts where the first ended, without a jump.
    game.stepSeconds(0.15f);
    for (const Vec2& p : line(path.back(), to, 8)) {
      game.touchMove(0, p);
      game.step();
    }
    game.touchEnd(0, to);
    game.step();
  }
  // Sockets are counted from 0 here, while the placed bulbs' tags and node names count from 1.
  Vec2 zoneCentre(int socket) { return GameHarness::worldPoint(scene->getDropZone(socket)); }
  // Name i goes into socket i. A failed ASSERT ends only this helper and the calling test runs on,
  // so callers that depend on the result check the placed bulbs themselves.
  void fillSockets(const std::vector<std::string>& names) {
    ASSERT_TRUE(waitForInput(P011::Phase::NewBulbs, 6.f));
    for (size_t i = 0; i < names.size(); ++i) {
      VoBase* item = listBulb(names[i]);
      ASSERT_NE(item, nullptr) << names[i];
      pullTo(item, zoneCentre(static_cast<int>(i)));
      // Gives the dropped bulb time to settle before the next one is pulled.
      game.stepSeconds(0.6f);
    }
  }
  // The pivot a placed bulb turns about: its anchor raised by half its height.
  static Vec2 pivotOf(VoBase* bulb) {
    // With the anchor at y 300 and a height of 80 the pivot is at y 340. The bulb sinks as it is
    // turned and takes the pivot with it, so ask again before each new turn.
    engine::Node* node = bulb->nodeInstance();
    return anchorInWorld(node) + Vec2(0.f, node->getContentSize().height / 2.f);
  }
  void tightenAll() {
    ASSERT_TRUE(game.stepUntil([&] { return scene->getPhase() == P011::Phase::Tightening; }, 3.f));
    // Four clockwise turns sink a bulb by up to 28 points at 7 points a turn, which is past the 25
    // that make it tight. What is left of the turning then meets a bulb that no longer takes
    // touches.
    for (VoBase* bulb : std::vector<VoBase*>(scene->getPlacedBulbs())) {
      turnAbout(game, pivotOf(bulb), 60.f, -1440.f);
    }
  }

  // From the lamps' entrance to the switch standing ready.
  void playToTheSwitch() {
    allBulbsOnPlate();
    fillSockets({"bulb_01", "bulb_05", "bulb_09"});
    ASSERT_EQ(scene->getPlacedBulbs().size(), 3u);
    tightenAll();
    ASSERT_TRUE(game.stepUntil([&] { return scene->getPhase() == P011::Phase::Switch; }, 5.f));
  }

  // GoogleTest builds a new fixture for each test, so the harness starts afresh every time. The
  // scene pointer below does not own the scene and must not be used once another scene has
  // replaced it.
  GameHarness game;
  P011* scene = nullptr;
};

// The same with the restaurant standing in after it.
class P011Test : public P011Play {
 public:
  ScopedSceneRegistration restaurant{GAME_P051, &StandInScene<GAME_P051>::create, &StandInScene<GAME_P051>::preload};
};

TEST_F(P011Test, TheWholeRepairLightsTheShadesByTheBulbsAndReturnsToTheRestaurant) {
  ASSERT_NE(enter(), nullptr);
  allBulbsOnPlate();
  fillSockets({"bulb_01", "bulb_05", "bulb_09"});
  ASSERT_EQ(scene->getPlacedBulbs().size(), 3u);
  tightenAll();
  EXPECT_EQ(scene->tightening().getTightened(), 3);
  ASSERT_TRUE(game.stepUntil([&] { return scene->getPhase() == P011::Phase::Switch; }, 5.f));
  game.clearAsked();
  JavaBridge::clearRequests();
  game.tapAt(GameHarness::worldPoint(scene->shades().getSwitch()));
  EXPECT_TRUE(save()->getIsMiniGameDone());
  EXPECT_EQ(game.savedInt("playGameCount"), 1);
  // The picture numbers do not follow the sockets: bulb_05 in the second socket gives bright03 and
  // bulb_09 in the third gives bright02, by the digit rule tested further down.
  EXPECT_STREQ(scene->shades().getShade(0)->getSpriteFileName(), "game/p011_repair/p011_repair/lampshade_bright01.png");
  EXPECT_STREQ(scene->shades().getShade(1)->getSpriteFileName(), "game/p011_repair/p011_repair/lampshade_bright03.png");
  EXPECT_STREQ(scene->shades().getShade(2)->getSpriteFileName(), "game/p011_repair/p011_repair/lampshade_bright02.png");
  ASSERT_NE(game.waitForScene(GAME_P051, 10.f), nullptr);
}

}  // namespace

namespace {

TEST(P011Rules, TheTurnAboutThePivotIsSignedCounterClockwiseAndTinyTurnsAreNone) {
  struct Case {
    const char* what;
    Vec2 previous, current;
    float degrees;
  };
  // Seen from this pivot (150, 100) lies at 0 degrees and (100, 150) at 90, so going from the
  // first to the second is +90 and the way back is -90. Half a turn must come out as +180, not
  // -180, and a finger exactly on the pivot has no direction, which has to give 0.
  const Vec2 pivot(100.f, 100.f);
  const Case cases[] = {
      {"a quarter counter-clockwise", {150.f, 100.f}, {100.f, 150.f}, 90.f},
      {"a quarter clockwise", {100.f, 150.f}, {150.f, 100.f}, -90.f},
      {"the radius does not count", {110.f, 100.f}, {100.f, 300.f}, 90.f},
      {"straight across", {150.f, 100.f}, {50.f, 100.f}, 180.f},
      {"no turn", {150.f, 100.f}, {170.f, 100.f}, 0.f},
      {"a finger on the pivot", {100.f, 100.f}, {150.f, 100.f}, 0.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(BulbTightening::turnAbout(pivot, c.previous, c.current), c.degrees, 1e-3f);
  }
}

// The digits fall into groups three apart: 1, 4, 7 give bright01, then 2, 5, 8 give bright03, and
// 3, 6, 9 give bright02. A name with none of these digits, such as bulb_00, gives an empty string
// and not a default picture.
TEST(P011Rules, EachShadeTakesTheColourOfTheFirstDigitGroupInItsBulbsName) {
  const std::string dir = "game/p011_repair/p011_repair/";
  const struct {
    const char* item;
    std::string shade;
  } cases[] = {
      {"bulb_01", dir + "lampshade_bright01.png"}, {"bulb_04", dir + "lampshade_bright01.png"},
      {"bulb_07", dir + "lampshade_bright01.png"}, {"bulb_02", dir + "lampshade_bright03.png"},
      {"bulb_05", dir + "lampshade_bright03.png"}, {"bulb_08", dir + "lampshade_bright03.png"},
      {"bulb_03", dir + "lampshade_bright02.png"}, {"bulb_06", dir + "lampshade_bright02.png"},
      {"bulb_09", dir + "lampshade_bright02.png"},
      // 1, 4 and 7 are looked for first, whatever the order in the name.
      {"bulb_21", dir + "lampshade_bright01.png"}, {"bulb_93", dir + "lampshade_bright02.png"},
      {"bulb_00", ""}, {"bulb", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(LampShades::litShadeFor(c.item), c.shade) << c.item;
}

TEST_F(P011Test, TheFloorThreeBackgroundsComeForFloorThreeAndForAGameStartedWithoutTheRestaurant) {
  // A stored room of -1 stands for a start without the restaurant and must come out as room 3 with
  // the bg02 pictures. Both bg01 and bg10 are checked, so a set that is only partly exchanged
  // would show.
  const struct {
    int stored;
    int room;
    const char* bg01;
  } cases[] = {
      {-1, 3, "game/p011_repair/p011_repair/bg/bg02_01.png"},
      {3, 3, "game/p011_repair/p011_repair/bg/bg02_01.png"},
      {2, 2, "game/p011_repair/p011_repair/bg/bg01_01.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    ASSERT_NE(enter(c.stored), nullptr);
    EXPECT_EQ(scene->getRoom(), c.room);
    EXPECT_STREQ(dynamic_cast<VoSprite*>(game.findNode("bg01"))->getSpriteFileName(), c.bg01);
    EXPECT_STREQ(dynamic_cast<VoSprite*>(game.findNode("bg10"))->getSpriteFileName(),
                 c.room == 3 ? "game/p011_repair/p011_repair/bg/bg02_10.png"
                             : "game/p011_repair/p011_repair/bg/bg01_10.png");
  }
}

TEST_F(P011Test, BurntBulbsWaitForThePlateAndOneLetGoOffItFliesBackToItsLamp) {
  ASSERT_NE(enter(), nullptr);
  VoSprite* bulb = scene->getBurntBulbs().front();
  // Kept in the parent's coordinates, as getPosition() gives it, so it can be compared exactly: a
  // refused or returned bulb must be on the very same point and not merely near it.
  const Vec2 home = bulb->getPosition();
  // The plate is still coming: the bulb does not take the touch.
  dragThrough(game, GameHarness::worldPoint(bulb), line(GameHarness::worldPoint(bulb), Vec2(681.f, 600.f), 6));
  EXPECT_EQ(bulb->getPosition(), home);
  ASSERT_TRUE(waitForInput(P011::Phase::BurntBulbs));

  // This time the input is open, so the bulb does follow the finger, but the point where it is let
  // go is off the plate. The wait covers the flight home.
  dragThrough(game, GameHarness::worldPoint(bulb), line(GameHarness::worldPoint(bulb), Vec2(681.f, 650.f), 6));
  game.stepSeconds(0.4f);
  EXPECT_EQ(bulb->getPosition(), home);
  EXPECT_TRUE(bulb->isEnabled());
  EXPECT_EQ(scene->getBurntBulbs().size(), 3u);

  // Then onto the plate it lands in a free place and the lamp is empty.
  dropOnPlate(bulb);
  // The bulb is hidden and leaves the list, but its node stays alive, which is why it can still be
  // read here.
  EXPECT_FALSE(bulb->isVisible());
  EXPECT_EQ(scene->getBurntBulbs().size(), 2u);
  EXPECT_TRUE(game.wasSoundAsked("P020:005"));
}

TEST_F(P011Test, AListBulbComesOutOnlyByADownwardPullAndGoesBackWhenDroppedOffEverySocket) {
  ASSERT_NE(enter(), nullptr);
  allBulbsOnPlate();
  ASSERT_TRUE(waitForInput(P011::Phase::NewBulbs, 6.f));
  VoBase* item = listBulb("bulb_02");
  ASSERT_NE(item, nullptr);
  const Vec2 at = GameHarness::worldPoint(item->nodeInstance());

  // Sideways: the list's drag, never a pull.
  game.touchBegin(0, at);
  game.step();
  // Five times as far to the left as down. Some downward movement is therefore not enough; the
  // main direction of the drag decides whether a bulb comes out.
  for (const Vec2& p : line(at, at + Vec2(-60.f, -12.f), 6)) {
    game.touchMove(0, p);
    game.step();
  }
  // An empty user reference together with a visible item is how this test recognises a bulb that
  // is still in its list.
  EXPECT_EQ(item->getUserRef(), nullptr);
  EXPECT_TRUE(item->nodeInstance()->isVisible());
  game.touchEnd(0, at + Vec2(-60.f, -12.f));
  game.stepSeconds(0.6f);

  // Down, then let go between the lamps: back into the list, which scrolls again.
  item = listBulb("bulb_02");
  pullTo(item, Vec2(530.f, 150.f));
  game.stepSeconds(0.5f);
  EXPECT_EQ(item->getUserRef(), nullptr);
  EXPECT_TRUE(item->nodeInstance()->isVisible());
  EXPECT_TRUE(scene->getPlacedBulbs().empty());
  // A pull pauses the scrolling, so a return that forgot to resume it would leave the list stuck
  // for the next bulb.
  EXPECT_FALSE(scene->getBulbList()->isScrollPaused());
  for (int n = 0; n < 3; ++n) EXPECT_FALSE(scene->getGhost(n)->isVisible());

  // Down onto socket 2: a new bulb stands there.
  pullTo(listBulb("bulb_02"), zoneCentre(1));
  game.stepSeconds(0.6f);
  ASSERT_EQ(scene->getPlacedBulbs().size(), 1u);
  // The socket with index 1 gives the name PutAbulb2. The bulb there is a node of its own, and its
  // user string keeps the list name, from which the colour of the shade can be told.
  EXPECT_EQ(scene->getPlacedBulbs().front()->nodeInstance()->getName(), "PutAbulb2");
  EXPECT_EQ(scene->getPlacedBulbs().front()->getUserString(), "bulb_02");
}

TEST_F(P011Test, ABulbOverTwoZonesGoesToTheLowerSocketAndARefilledSocketSwapsItsBulb) {
  ASSERT_NE(enter(), nullptr);
  allBulbsOnPlate();
  ASSERT_TRUE(waitForInput(P011::Phase::NewBulbs, 6.f));
  // Zone 2 moved right beside zone 1, so a drop between them touches both.
  engine::Node* zone1 = scene->getDropZone(0);
  engine::Node* zone2 = scene->getDropZone(1);
  const Vec2 between = anchorInWorld(zone1) + Vec2(zone1->getContentSize().width, 0.f);
  // Positions are set in the parent's space, so the world point has to be converted back first.
  zone2->setPosition(zone2->getParent()->convertToNodeSpace(between));
  const Vec2 overBoth = between + Vec2(0.f, zone1->getContentSize().height / 2.f);
  pullTo(listBulb("bulb_04"), overBoth);
  game.stepSeconds(0.6f);
  ASSERT_EQ(scene->getPlacedBulbs().size(), 1u);
  EXPECT_EQ(scene->getPlacedBulbs().front()->nodeInstance()->getTag(), 1);

  // Socket 1 again: the old bulb fades away, the socket still counts once.
  pullTo(listBulb("bulb_06"), zoneCentre(0));
  // A little longer than after a first drop, because the old bulb also has to fade out before the
  // count is right.
  game.stepSeconds(0.8f);
  ASSERT_EQ(scene->getPlacedBulbs().size(), 1u);
  EXPECT_EQ(scene->getPlacedBulbs().front()->getUserString(), "bulb_06");
  // Two drops were made but only one of three sockets is filled, so the phase must not move on.
  EXPECT_FALSE(scene->IsPutRightIndexComplete());
  EXPECT_EQ(scene->getPhase(), P011::Phase::NewBulbs);
}

TEST_F(P011Test, ABulbSinksOnlyByClockwiseTurnsNeverRisesAboveWhereItSettledAndIsTightPast25Points) {
  ASSERT_NE(enter(), nullptr);
  allBulbsOnPlate();
  fillSockets({"bulb_01", "bulb_02", "bulb_03"});
  ASSERT_TRUE(game.stepUntil([&] { return scene->getPhase() == P011::Phase::Tightening; }, 3.f));
  VoBase* bulb = scene->getPlacedBulbs().front();
  engine::Node* node = bulb->nodeInstance();
  // The saved position is the height at which the bulb settled in its socket; the depths below are
  // measured from it.
  const float settled = bulb->getSavedPosition().y;

  turnAbout(game, pivotOf(bulb), 60.f, 360.f);
  EXPECT_FLOAT_EQ(node->getPositionY(), settled);
  // Two clockwise turns at 7 points each make 14 points. One turn back afterwards leaves 7.
  turnAbout(game, pivotOf(bulb), 60.f, -720.f);
  EXPECT_NEAR(node->getPositionY(), settled - 14.f, 0.6f);
  turnAbout(game, pivotOf(bulb), 60.f, 360.f);
  EXPECT_NEAR(node->getPositionY(), settled - 7.f, 0.6f);
  // Back up past where it settled: the step that would lift it over is not taken.
  turnAbout(game, pivotOf(bulb), 60.f, 720.f);
  // From 7 points down, two turns back would end 7 points too high. One step of 10 degrees moves
  // the bulb about 0.19 points, so refusing the step that would cross the limit leaves it less
  // than half a point below.
  EXPECT_GE(node->getPositionY(), settled - 0.5f);
  EXPECT_LE(node->getPositionY(), settled);
  EXPECT_EQ(scene->tightening().getTightened(), 0);

  // A net 1260 degrees is not yet tight; a little more is.
  const float start = node->getPositionY();
  turnAbout(game, pivotOf(bulb), 60.f, -1260.f - (settled - start) * 360.f / 7.f);
  // 1260 degrees are three and a half turns, or 24.5 points, just short of 25. The 40 degrees that
  // follow add about 0.8 and take it past.
  EXPECT_EQ(scene->tightening().getTightened(), 0);
  EXPECT_TRUE(bulb->isEnabled());
  turnAbout(game, pivotOf(bulb), 60.f, -40.f);
  EXPECT_EQ(scene->tightening().getTightened(), 1);
  EXPECT_FALSE(bulb->isEnabled());
  EXPECT_TRUE(game.wasSoundAsked("P020:007"));
  // The sinking stops with the step that makes the bulb tight, so it ends barely below 25 points.
  EXPECT_GT(node->getPositionY(), settled - 26.f);
}

TEST_F(P011Test, TheEndParticleComesWithTheSwitchAndTheRestaurantThreeSecondsLaterFromTheScene) {
  ASSERT_NE(enter(), nullptr);
  allBulbsOnPlate();
  fillSockets({"bulb_07", "bulb_08", "bulb_06"});
  tightenAll();
  ASSERT_TRUE(game.stepUntil([&] { return scene->getPhase() == P011::Phase::Switch; }, 5.f));
  game.clearAsked();
  EXPECT_FALSE(hasEndBurst(scene));
  game.touchBegin(0, GameHarness::worldPoint(scene->shades().getSwitch()));
  game.step();
  // Taken before the finger is lifted: the ending starts with the touch going down, and the three
  // seconds run from there.
  const int64_t pressed = game.now();
  EXPECT_TRUE(hasEndBurst(scene));
  EXPECT_TRUE(scene->shades().isSwitchedOn());
  EXPECT_STREQ(scene->shades().getSwitch()->getSpriteFileName(), "game/p011_repair/p011_repair/control_green.png");
  game.touchEnd(0, GameHarness::worldPoint(scene->shades().getSwitch()));
  // The back button is off once the ending has begun.
  EXPECT_FALSE(scene->backButton->isEnabled());
  game.pressBack();
  // With the 2.8 seconds nearly used up no scene may have been asked for, which also shows that
  // the back key had no effect.
  game.stepSeconds(2.8f);
  EXPECT_TRUE(game.scenesAsked().empty());
  ASSERT_TRUE(game.stepUntil([&] { return !game.scenesAsked().empty(); }, 1.f));
  EXPECT_EQ(game.lastSceneAsked(), GAME_P051);
  EXPECT_NEAR(static_cast<double>(game.scenesAsked().front().atMilliseconds - pressed), 3000.0, 40.0);
  // A second touch of the switch did nothing.
  EXPECT_EQ(game.savedInt("playGameCount"), 1);
}

// The return after the switch press is the game's own delay: it outlives the repair scene, and
// like every switch it is refused while another is under way.
TEST_F(P011Test, TheReturnComesAfterTheSceneHasGoneAndIsRefusedDuringAnotherSwitch) {
  // After 0.3 seconds the other switch is over well before the return is due at 3 seconds, so the
  // return goes through. After 2.5 seconds it is still under way then, and the return is dropped
  // without being tried again.
  const struct {
    float otherSwitchAfter;  // seconds after the press
    bool restaurantComes;
  } cases[] = {{0.3f, true}, {2.5f, false}};
  ScopedSceneRegistration other{GAME_P002_02, &StandInScene<GAME_P002_02>::create,
                                &StandInScene<GAME_P002_02>::preload};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.otherSwitchAfter);
    // Both cases share one save, and the flag left by the first would make the later check pass by
    // itself.
    save()->setIsMiniGameDone(false);
    ASSERT_NE(enter(), nullptr);
    playToTheSwitch();
    game.tapAt(GameHarness::worldPoint(scene->shades().getSwitch()));
    ASSERT_TRUE(save()->getIsMiniGameDone());
    game.stepSeconds(c.otherSwitchAfter);
    ASSERT_NE(Loading::gotoScene(GAME_P002_02, nullptr), nullptr);
    if (c.restaurantComes) {
      EXPECT_NE(game.waitForScene(GAME_P051, 10.f), nullptr);
    } else {
      ASSERT_NE(game.waitForScene(GAME_P002_02, 10.f), nullptr);
      // Waits well past the moment of the return, so a late one would be noticed.
      game.stepSeconds(3.f);
      EXPECT_EQ(game.runningGameNumber(), GAME_P002_02);
      EXPECT_FALSE(Loading::isSwitching());
    }
  }
}

TEST_F(P011Test, TheBackButtonLeavesForTheRestaurantWithoutRecordingTheGame) {
  ASSERT_NE(enter(), nullptr);
  ASSERT_TRUE(waitForInput(P011::Phase::BurntBulbs));
  game.clearAsked();
  ASSERT_NE(scene->backButton, nullptr);
  game.tapAt(GameHarness::worldPoint(scene->backButton));
  EXPECT_EQ(game.lastSceneAsked(), GAME_P051);
  ASSERT_NE(game.waitForScene(GAME_P051), nullptr);
  EXPECT_FALSE(save()->getIsMiniGameDone());
  EXPECT_FALSE(game.hasSavedKey("playGameCount"));
  // Leaving early records neither the game nor a count, but the restaurant is still told which
  // game the player came from.
  EXPECT_EQ(save()->getPreGameNumber(), GAME_P011);
}

}  // namespace

namespace {

// From the restaurant's second floor: the broken lamp tapped, repaired, and the restaurant back
// with the problem retired.
class LampTrip : public P011Play {};

TEST_F(LampTrip, TheRestaurantsBrokenLampIsRepairedAndRetired) {
  // Must be set before the restaurant opens so that the lamp is there as a problem. The value is
  // back to -1 once the repair has been taken in.
  save()->setP020ShowIdx(P051::kSecondFloor);
  P051* hall = enterRestaurantOn(game, P051::kSecondFloor);
  ASSERT_NE(hall, nullptr);
  ASSERT_NE(look(hall).lamp(P051::kSecondFloor), nullptr);
  game.tapAt(GameHarness::worldPoint(static_cast<engine::Node*>(look(hall).lamp(P051::kSecondFloor))));
  // This scene was opened by the tap and not by enter(), so the pointer the helpers use is set by
  // hand.
  scene = dynamic_cast<P011*>(game.waitForScene(GAME_P011));
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->getRoom(), P051::kSecondFloor);
  EXPECT_EQ(save()->getMiniGameNode(), "light_near_f2");
  playToTheSwitch();
  game.tapAt(GameHarness::worldPoint(scene->shades().getSwitch()));
  expectBackWithTheGameCounted(game);
  EXPECT_EQ(save()->getP020ShowIdx(), -1);
}

}  // namespace
