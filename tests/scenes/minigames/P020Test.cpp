/*
 * Plays the P020 lamp repair with simulated touches and checks what each step leaves behind. The
 * fixture's helpers follow the order of play: burnt bulbs go onto the plate, picker items go onto
 * the holders, the next button leads to the tightening step, and turning all three bulbs enables
 * the light button. They share the fixture's scene pointer, so a test sets it before calling one
 * of them. Two tests stand outside the fixture: one checks the turn direction as plain arithmetic,
 * the other an entry whose layout text is broken.
 */
#include "scenes/minigames/P020.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "framework/VoButton.h"
#include "framework/VoSprite.h"
#include "gameplay/ScrollItem.h"
#include "gameplay/ScrollLayer.h"
#include "MiniGameSupport.h"
#include "shell/Loading.h"
#include "shell/TestGameMenu.h"
#include "support/GameHarness.h"

using engine::Vec2;
using test_support::GameHarness;
using test_support::ScopedSceneRegistration;
using test_support::StandInScene;
using namespace minigame_test;

namespace {

// Walks depth first and adds an item before whatever lies inside it, so the indices the tests use
// follow child order. The starting node itself is not tested.
void collectItems(engine::Node* node, std::vector<ScrollItem*>& out) {
  for (engine::Node* child : node->getChildren()) {
    if (auto* item = dynamic_cast<ScrollItem*>(child)) out.push_back(item);
    collectItems(child, out);
  }
}

// The test menu's lamp repair through the real switch, with the restaurant standing in after it.
class P020Test : public ::testing::Test {
 public:
  // The cast gives null when the switch ends on some other scene, so callers assert the result
  // before using a helper.
  P020* enter() {
    scene = dynamic_cast<P020*>(game.enterScene(GAME_P020));
    return scene;
  }
  void bulbsOntoThePlate() {
    game.stepSeconds(0.6f);
    for (int n = 0; n < 3; ++n) {
      VoSprite* bulb = scene->getBulb(n);
      // Read anew for each bulb, as both the touch and the path must start where that bulb stands
      // now.
      const Vec2 from = GameHarness::worldPoint(bulb);
      dragThrough(game, from, line(from, GameHarness::worldPoint(scene->getPlate()), 12));
      game.stepSeconds(0.5f);
    }
  }
  std::vector<ScrollItem*> pickerItems() {
    std::vector<ScrollItem*> items;
    if (scene->getPicker()) collectItems(scene->getPicker(), items);
    return items;
  }
  // Drags the picker's item out to the left and lets it go at the point.
  void dropItemAt(ScrollItem* item, const Vec2& to) {
    // The finger goes down on the icon and moves left in four steps of 4 points, one frame each,
    // 16 points in all. It stays down through the pause, then takes twelve points to the target,
    // so the whole drag is one touch.
    const Vec2 start = GameHarness::worldPoint(item->getItemIconSprite());
    game.touchBegin(0, start);
    game.step();
    Vec2 at = start;
    for (int i = 1; i <= 4; ++i) {
      at = start + Vec2(-4.f * static_cast<float>(i), 0.f);
      game.touchMove(0, at);
      game.step();
    }
    game.stepSeconds(0.3f);
    for (const Vec2& p : line(at, to, 12)) {
      game.touchMove(0, p);
      game.step();
    }
    game.touchEnd(0, to);
    game.step();
    game.stepSeconds(0.5f);
  }
  void fillHolders() {
    // A failed assertion here leaves only this helper; the calling test carries on with its next
    // line.
    ASSERT_TRUE(game.stepUntil([&] { return scene->getStage() == P020::Stage::NewBulbs; }, 3.f));
    game.stepSeconds(2.f);
    std::vector<ScrollItem*> items = pickerItems();
    ASSERT_GE(items.size(), 4u);
    // Holder n takes item n + 1, so items 1 to 3 are used, item 0 is passed over and at least four
    // must exist. The pointers are gathered once and must stay valid across all three drops.
    for (int n = 0; n < 3; ++n) dropItemAt(items[static_cast<size_t>(n + 1)], GameHarness::worldPoint(scene->getHolder(n)));
  }
  void pressNext() {
    ASSERT_TRUE(game.stepUntil([&] { return scene->nextButton->isVisible() && scene->nextButton->isEnabled(); }, 3.f));
    game.tapAt(GameHarness::worldPoint(scene->nextButton));
    game.step();
  }
  void tightenAll() {
    for (int n = 0; n < 3; ++n) {
      VoSprite* bulb = scene->getBulb(n);
      // Negative degrees turn clockwise: -1440 is four full turns at a radius of 30 points.
      turnAbout(game, anchorInWorld(bulb), 30.f, -1440.f);
    }
  }

  // Declared before the registration, so the harness is built first and destroyed last.
  GameHarness game;
  ScopedSceneRegistration restaurant{GAME_P051, &StandInScene<GAME_P051>::create, &StandInScene<GAME_P051>::preload};
  P020* scene = nullptr;
};

TEST_F(P020Test, ThreeStepsFromTheDebugMenuBackToTheRestaurantWithoutMusicOrEnding) {
  ASSERT_NE(game.enterScene(GAME_P053), nullptr);
  TestGameMenu::show();
  game.stepSeconds(0.7f);
  ASSERT_TRUE(game.tapNode("P020"));
  // Set by hand because this test arrives through the menu and not through enter(); the helpers
  // below read the same member.
  scene = dynamic_cast<P020*>(game.waitForScene(GAME_P020));
  ASSERT_NE(scene, nullptr);
  // Its first step shows, without the scene base's entrance: no music, no enter time, no event.
  EXPECT_EQ(scene->enterTime, 0);
  EXPECT_EQ(save()->getGameUmengName(), "");
  EXPECT_EQ(scene->getStage(), P020::Stage::BurntBulbs);

  bulbsOntoThePlate();
  // Step 1 ends by itself; the bulbs take no more touches there.
  ASSERT_TRUE(game.stepUntil([&] { return scene->getStage() == P020::Stage::NewBulbs; }, 3.f));
  fillHolders();
  for (int n = 0; n < 3; ++n) EXPECT_EQ(scene->getHolder(n)->getTag(), 1);
  pressNext();
  EXPECT_EQ(scene->getStage(), P020::Stage::Tightening);

  // Step 3 takes touches again although step 1 took the bulbs' listeners away.
  tightenAll();
  for (int n = 0; n < 3; ++n) EXPECT_EQ(scene->getBulb(n)->getTag(), 1) << n;
  ASSERT_TRUE(game.stepUntil([&] { return scene->getLightButton()->isEnabled(); }, 5.f));
  game.tapAt(GameHarness::worldPoint(scene->getLightButton()));
  EXPECT_TRUE(scene->isLightOn());
  for (int n = 0; n < 3; ++n) {
    EXPECT_TRUE(scene->getLitShade(n)->isVisible());
    EXPECT_FALSE(scene->getDarkShade(n)->isVisible());
  }
  // Forgets earlier requests, so the scene number read next can only come from this press.
  game.clearAsked();
  pressNext();
  EXPECT_EQ(game.lastSceneAsked(), GAME_P051);
  ASSERT_NE(game.waitForScene(GAME_P051), nullptr);
  EXPECT_FALSE(save()->getIsMiniGameDone());
  EXPECT_FALSE(game.hasSavedKey("playGameCount"));
  EXPECT_FALSE(game.wasSoundAsked("BGM:p011_repair"));
}

// A drag given up flies the bulb home; caught again on the way, it takes no touch, so no second
// move adds to the first and carries it past its lamp, off the screen, where the step would wait
// for it for good.
TEST_F(P020Test, ABulbCaughtAgainOnItsWayHomeLandsAtItsLampAndTheStepStillEnds) {
  ASSERT_NE(enter(), nullptr);
  game.stepSeconds(0.6f);
  VoSprite* bulb = scene->getBulb(0);
  const Vec2 home = bulb->getSavedPosition();
  // The later comparisons with home mean something only if the bulb starts exactly there.
  ASSERT_EQ(bulb->getPosition(), home);
  const Vec2 from = GameHarness::worldPoint(bulb);
  const Vec2 away = from + Vec2(0.f, -120.f);
  game.touchBegin(0, from);
  game.step();
  for (const Vec2& p : line(from, away, 6)) {
    game.touchMove(0, p);
    game.step();
  }
  // Cancelled instead of ended, so the drag is given up without a drop.
  game.touchCancel(0, away);
  game.step();
  // Each round lets the flight run a little, then touches the bulb where it is at that moment. The
  // flight must outlast three waits of 0.05 seconds and the frames between them, or the assertion
  // inside stops the test.
  for (int again = 0; again < 3; ++again) {
    game.stepSeconds(0.05f);
    ASSERT_NE(bulb->getPosition(), home) << "still on its way";
    EXPECT_FALSE(bulb->isEnabled());
    const Vec2 at = GameHarness::worldPoint(bulb);
    game.touchBegin(0, at);
    game.step();
    game.touchEnd(0, at);
    game.step();
  }
  game.stepSeconds(0.6f);
  EXPECT_EQ(bulb->getPosition(), home);
  EXPECT_TRUE(bulb->isEnabled());
  // No action may be left running, since a leftover move could still shift the bulb after the
  // position was checked.
  EXPECT_EQ(bulb->getNumberOfRunningActions(), 0u);

  bulbsOntoThePlate();
  EXPECT_TRUE(game.stepUntil([&] { return scene->getStage() == P020::Stage::NewBulbs; }, 3.f));
}

TEST_F(P020Test, ADropBetweenTheHoldersCountsForNothingAndARefilledHolderTakesTheNewerPicture) {
  ASSERT_NE(enter(), nullptr);
  bulbsOntoThePlate();
  ASSERT_TRUE(game.stepUntil([&] { return scene->getStage() == P020::Stage::NewBulbs; }, 3.f));
  game.stepSeconds(2.f);
  std::vector<ScrollItem*> items = pickerItems();
  ASSERT_GE(items.size(), 5u);
  const Vec2 between = (GameHarness::worldPoint(scene->getHolder(0)) + GameHarness::worldPoint(scene->getHolder(1))) / 2.f;
  dropItemAt(items[1], between);
  for (int n = 0; n < 3; ++n) EXPECT_EQ(scene->getHolder(n)->getTag(), 0);
  EXPECT_FALSE(scene->nextButton->isVisible());

  // The same item is dragged again, so the missed drop must have left it usable.
  dropItemAt(items[1], GameHarness::worldPoint(scene->getHolder(0)));
  // Copied as text, so the second drop cannot change the value it is compared with.
  const std::string first = scene->getBulb(0)->getSpriteFileName();
  dropItemAt(items[2], GameHarness::worldPoint(scene->getHolder(0)));
  EXPECT_EQ(scene->getHolder(0)->getTag(), 1);
  EXPECT_NE(std::string(scene->getBulb(0)->getSpriteFileName()), first);
  EXPECT_TRUE(scene->getBulb(0)->isVisible());
}

TEST_F(P020Test, CounterClockwiseTurnsLeaveABulbAtItsHeightAndClockwiseOnesStopItThirtyPointsDown) {
  ASSERT_NE(enter(), nullptr);
  bulbsOntoThePlate();
  fillHolders();
  pressNext();
  ASSERT_EQ(scene->getStage(), P020::Stage::Tightening);
  VoSprite* bulb = scene->getBulb(0);
  const float start = bulb->getSavedPosition().y;
  turnAbout(game, anchorInWorld(bulb), 30.f, 720.f);
  EXPECT_FLOAT_EQ(bulb->getPositionY(), start);
  turnAbout(game, anchorInWorld(bulb), 30.f, -360.f, 0.f, true);
  // One clockwise turn must lower the bulb by more than 5 points yet not finish it: its tag is
  // still 0.
  EXPECT_LT(bulb->getPositionY(), start - 5.f);
  EXPECT_EQ(bulb->getTag(), 0);
  // The touch is ended by hand, so the checks above see the bulb while the finger is still down.
  game.touchEnd(0, anchorInWorld(bulb) + Vec2(30.f, 0.f));
  game.step();
  turnAbout(game, anchorInWorld(bulb), 30.f, -1440.f);
  // Four more turns ask for further travel, but the bulb stops at exactly 30 points below its
  // saved height, where it gets tag 1 and takes no more touches.
  EXPECT_FLOAT_EQ(bulb->getPositionY(), start - 30.f);
  EXPECT_EQ(bulb->getTag(), 1);
  EXPECT_FALSE(bulb->isEnabled());
}

TEST_F(P020Test, TheLightButtonTogglesTheShadesAndLeavesTheNextButtonShown) {
  ASSERT_NE(enter(), nullptr);
  bulbsOntoThePlate();
  fillHolders();
  pressNext();
  tightenAll();
  ASSERT_TRUE(game.stepUntil([&] { return scene->getLightButton()->isEnabled(); }, 5.f));
  game.tapAt(GameHarness::worldPoint(scene->getLightButton()));
  // Gives the next button time to appear, so the second tap tests that switching the light off
  // does not hide it.
  game.stepSeconds(1.f);
  ASSERT_TRUE(scene->nextButton->isVisible());
  game.tapAt(GameHarness::worldPoint(scene->getLightButton()));
  EXPECT_FALSE(scene->isLightOn());
  for (int n = 0; n < 3; ++n) {
    EXPECT_FALSE(scene->getLitShade(n)->isVisible());
    EXPECT_TRUE(scene->getDarkShade(n)->isVisible());
  }
  EXPECT_TRUE(scene->nextButton->isVisible());
  game.clearAsked();
  pressNext();
  EXPECT_EQ(game.lastSceneAsked(), GAME_P051);
}

// With d as the start angle minus the end angle, the expected values are clockwise for d between 0
// and 180 and for d below -180, where the turn crosses the half circle: -170 to 170 gives -340,
// clockwise. Fractions drop towards zero first, so 0.5 to -0.5 is 0 - 0, no turn, while 1.5 to
// -1.5 is 1 - (-1) = 2, clockwise.
TEST(P020Rules, ATurnIsClockwiseByTheDifferenceOfItsWholeDegreeAngles) {
  const auto at = [](float degrees) {
    const float r = degrees * 3.1415927f / 180.f;
    return Vec2(std::cos(r), std::sin(r));
  };
  const struct {
    float from, to;
    bool clockwise;
  } cases[] = {
      {10.f, 5.f, true},      {5.f, 10.f, false},    {0.f, 0.f, false},     {170.f, -170.f, false},
      {-170.f, 170.f, true},  {90.f, -89.f, true},   {90.5f, -90.5f, false}, {0.5f, -0.5f, false},
      {-100.f, 100.f, true},  {1.5f, -1.5f, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(P020::isClockwiseTurn(at(c.from), at(c.to)), c.clockwise) << c.from << " to " << c.to;
  }
}

}  // namespace

namespace {

TEST(P020Frame, AFailedInitialisationMakesNoSceneSoTheSwitchShowsItsStandIn) {
  GameHarness game;
  // The broken text must be in place before the scene is entered, because the layout is read
  // during entry.
  ASSERT_TRUE(game.useFileText(P020::kLayoutDocument, "not a document"));
  engine::Node* root = game.enterScene(GAME_P020);
  EXPECT_EQ(dynamic_cast<P020*>(root), nullptr);
  EXPECT_EQ(game.sceneAs<P020>(), nullptr);
}

}  // namespace
