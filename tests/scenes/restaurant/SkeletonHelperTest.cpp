/*
 * Drives the restaurant's tappable props (board, heart, plants, balloon, lamps, puddles, dirt and
 * plates) with simulated fingers and checks what they play, save and report. The fixture puts a
 * helper on the test owner, and its click callbacks write into one list that the tests compare. A
 * tap takes the shared touch interlock and gives it back a moment later, so tests let that time
 * pass between taps meant to count. Props keep their state in tags, user tags and user strings,
 * which the tests read directly. The last test repeats the plate tap in the full restaurant.
 */
#include "scenes/restaurant/SkeletonHelper.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "document/VoSkeletonAnimation.h"
#include "engine/nodes/Node.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "platform/VoUtils.h"
#include "RestaurantSupport.h"
#include "shell/GameSaveData.h"

namespace {

using engine::Vec2;
using restaurant_test::look;
using restaurant_test::RestaurantTest;
using test_support::GameHarness;

GameSaveData& save() { return *GameSaveData::getInstance(); }

// The result is an empty string when nothing plays on the track, which tests use to see that an
// animation was cleared.
std::string playing(VoSkeletonAnimation* skeleton, int track) { return skeleton->getPlayingAnimationName(track); }

// The props layer alone on a test scene, with placeholders where the layout would have them.
class SkeletonHelperTest : public RestaurantTest {
 protected:
  // The base set-up has to run first, because it creates the owner that the helper is added to.
  // The callbacks write the entry's number after the kind, so a lamp reports "light 2"; the number
  // is the entry's value, not the floor.
  void SetUp() override {
    RestaurantTest::SetUp();
    helper = SkeletonHelper::create();
    ASSERT_NE(helper, nullptr);
    owner->addChild(helper);
    helper->setLightClickCallBack([this](RestaurantEntry kind) { reported.push_back("light " + std::to_string(static_cast<int>(kind))); });
    helper->setDeskWaterClickCallBack([this](RestaurantEntry kind) { reported.push_back("water " + std::to_string(static_cast<int>(kind))); });
    helper->setDirtyClickCallBack([this](RestaurantEntry kind) { reported.push_back("dirty " + std::to_string(static_cast<int>(kind))); });
    helper->setHeartClickCallBack([this](engine::Node* heart) {
      reported.push_back("heart");
      tappedHeart = heart;
    });
  }

  // Stands for a layout node: a prop built from it takes its position, and the z order is there
  // for tests that check how the prop is stacked.
  engine::Node* placeholder(const Vec2& at, int zOrder = 3) {
    engine::Node* node = engine::Node::create();
    node->setPosition(at);
    owner->addChild(node, zOrder);
    return node;
  }

  // A touch held still for a moment and released: the props' tap.
  void tap(const Vec2& at) {
    game.touchBegin(0, at);
    game.step();
    game.touchEnd(0, at);
    game.step();
  }

  // Past the interlock's release after a tap.
  void settle() { game.stepSeconds(0.2f); }

  // Builds a plate as the helper expects it, with children found by the names cleanLayer,
  // dirtyLayer and plate. updatePlate comes last, when those children exist, and replaces the
  // picture by the one saved for the seat. Layers are 160 wide and 200 apart, so seat 1 stands at
  // x 500 and seat 3 at x 900 without overlapping.
  VoLayer* plateLayer(int seat) {
    VoLayer* layer = VoLayer::create();
    layer->setContentSize(engine::Size(160.f, 90.f));
    layer->setPosition(300.f + 200.f * static_cast<float>(seat), 200.f);
    for (const char* name : {"cleanLayer", "dirtyLayer"}) {
      VoLayer* child = VoLayer::create();
      child->setName(name);
      layer->addChild(child);
    }
    VoSprite* picture = VoSprite::create("game/common/plate/plate_hall01.png", true);
    picture->setName("plate");
    picture->setPosition(80.f, 30.f);
    layer->addChild(picture);
    owner->addChild(layer);
    helper->updatePlate(layer, seat);
    return layer;
  }

  static Vec2 plateCentre(VoLayer* layer) { return GameHarness::worldPoint(layer->getChildByName("plate")); }
  static std::string platePicture(VoLayer* layer) {
    return dynamic_cast<VoSprite*>(layer->getChildByName("plate"))->getSpriteFileName();
  }

  // Builds a lamp from a near and a far placeholder and returns the near one; getFarLight finds
  // the other from it. The icon starts hidden, so a visible icon afterwards is the helper's doing.
  // Pass iconOut when the test needs the icon.
  VoSkeletonAnimation* light(int floor, VoSprite** iconOut = nullptr) {
    VoSprite* icon = VoSprite::create("game/p051_scene/p011_icon.png", true);
    icon->setVisible(false);
    icon->setPosition(900.f, 600.f);
    owner->addChild(icon);
    if (iconOut) *iconOut = icon;
    return helper->getLight(placeholder(Vec2(700.f, 400.f)), placeholder(Vec2(1000.f, 400.f)), floor, icon,
                            "game/skeleton/p051_scene/light_f2_01");
  }

  SkeletonHelper* helper = nullptr;
  std::vector<std::string> reported;
  engine::Node* tappedHeart = nullptr;
};

// ----- the interlock -----

struct DriftCase {
  // Horizontal distance in points from where the finger went down to where it is lifted.
  float distance;
  // True when a release at that distance still counts as a tap.
  bool tap;
};

// The limit lies between 19 and 20 points: 19 still taps, 20 no longer does. The tapping case
// stands last because the board's tag stays 1 while its click plays, which would upset a following
// case that expects 0, and because the checks after the loop look at that click.
TEST_F(SkeletonHelperTest, ADriftOfTwentyPointsLeavesThePropAndFreesTheFloorsAtOnce) {
  VoSkeletonAnimation* board = helper->getBoard(placeholder(Vec2(600.f, 400.f)), "game/skeleton/p051_scene/board_head1");
  ASSERT_NE(board, nullptr);
  game.step();
  const Vec2 at = GameHarness::worldPoint(board);
  for (const DriftCase& c : {DriftCase{20.f, false}, DriftCase{25.f, false}, DriftCase{19.f, true}}) {
    SCOPED_TRACE(c.distance);
    // Forgets the sounds of the previous case, so the sound check below speaks for this touch
    // alone.
    game.clearAsked();
    game.touchBegin(0, at);
    game.step();
    EXPECT_TRUE(lockTaken());
    EXPECT_FALSE(floorsMove());
    for (int f = 1; f <= 5; ++f) {
      // Five equal moves, so 20 points go by in steps of 4 and the limit is met by the total
      // drift, not by one jump.
      game.touchMove(0, at + Vec2(c.distance * static_cast<float>(f) / 5.f, 0.f));
      game.step();
    }
    // No prop follows the finger.
    EXPECT_EQ(board->getPosition(), Vec2(600.f, 400.f));
    game.touchEnd(0, at + Vec2(c.distance, 0.f));
    game.step(2);
    EXPECT_EQ(board->getTag(), c.tap ? 1 : 0);
    EXPECT_EQ(game.wasSoundAsked("P051:025"), c.tap);
    // A drift gives everything back at once; a tap keeps it for a moment.
    EXPECT_EQ(lockTaken(), c.tap);
    settle();
    EXPECT_FALSE(lockTaken());
    EXPECT_TRUE(floorsMove());
  }
  // The click plays on track 1 over the idle on track 0, and the tag falls back to 0 when it is
  // done.
  EXPECT_EQ(playing(board, 1), "aniClick");
  ASSERT_TRUE(game.stepUntil([board] { return board->getTag() == 0; }, 2.f));
  EXPECT_EQ(playing(board, 0), "aniIdle");
}

TEST_F(SkeletonHelperTest, ASecondPropTakesNoTouchUntilTheFirstTapHasGivenTheInterlockBack) {
  VoSkeletonAnimation* board = helper->getBoard(placeholder(Vec2(300.f, 400.f)), "game/skeleton/p051_scene/board_head1");
  VoSkeletonAnimation* plant =
      helper->getPlant(placeholder(Vec2(900.f, 400.f)), 2, "game/skeleton/p051_scene/plant01");
  ASSERT_NE(board, nullptr);
  ASSERT_NE(plant, nullptr);
  game.step();
  // Both taps together last four frames, about 0.07 s, well inside the time the first one keeps
  // the interlock. The plant's user tag turns 1 when it shakes, so 0 shows that it was never set
  // off.
  tap(GameHarness::worldPoint(board));
  tap(GameHarness::worldPoint(plant));
  EXPECT_EQ(plant->getUserTag(), 0.f);
  EXPECT_FALSE(game.wasSoundAsked("P051:018"));
  settle();
  tap(GameHarness::worldPoint(plant));
  EXPECT_EQ(plant->getUserTag(), 1.f);
  EXPECT_TRUE(game.wasSoundAsked("P051:018"));
}

TEST_F(SkeletonHelperTest, APropRefusesTheTouchWhileAnotherItemHoldsIt) {
  VoSkeletonAnimation* board = helper->getBoard(placeholder(Vec2(600.f, 400.f)), "game/skeleton/p051_scene/board_head2");
  ASSERT_NE(board, nullptr);
  game.step();
  RestaurantTouchLock::take();
  tap(GameHarness::worldPoint(board));
  EXPECT_EQ(board->getTag(), 0);
  // The interlock belongs to whoever took it: a refused prop must not release it when the finger
  // lifts.
  EXPECT_TRUE(lockTaken());
}

TEST_F(SkeletonHelperTest, AHeartRemovedAtItsTapStillGivesTheInterlockBack) {
  VoSkeletonAnimation* heart = helper->getHeart(placeholder(Vec2(600.f, 400.f)), false);
  ASSERT_NE(heart, nullptr);
  // The callback removes the heart in the middle of its own tap, so the release of the interlock
  // cannot depend on the heart still being in the scene. Without that, both flags would stay
  // locked and the floors would no longer move.
  helper->setHeartClickCallBack([](engine::Node* node) { node->removeFromParentAndCleanup(true); });
  game.step();
  tap(GameHarness::worldPoint(heart));
  settle();
  EXPECT_FALSE(lockTaken());
  EXPECT_TRUE(floorsMove());
}

// ----- the heart, the board, the plants -----

TEST_F(SkeletonHelperTest, AHeartJumpsInOrIdlesAndIsTakenOnce) {
  VoSkeletonAnimation* still = helper->getHeart(placeholder(Vec2(300.f, 400.f)), false);
  ASSERT_NE(still, nullptr);
  EXPECT_EQ(playing(still, 0), "aniIdle");
  EXPECT_FALSE(game.wasSoundAsked("P051:026"));
  // The second argument chooses the entrance: true jumps in with a sound and then idles, false
  // idles silently from the start. The z order 7 is the placeholder's own.
  VoSkeletonAnimation* jumping = helper->getHeart(placeholder(Vec2(700.f, 400.f), 7), true);
  ASSERT_NE(jumping, nullptr);
  EXPECT_EQ(playing(jumping, 0), "aniJump");
  EXPECT_TRUE(game.wasSoundAsked("P051:026"));
  EXPECT_EQ(jumping->getLocalZOrder(), 7);
  ASSERT_TRUE(game.stepUntil([jumping] { return playing(jumping, 0) == "aniIdle"; }, 2.f));

  tap(GameHarness::worldPoint(jumping));
  settle();
  tap(GameHarness::worldPoint(jumping));
  settle();
  // The fixture's callback leaves the heart where it is, so the second tap really lands on it and
  // is ignored because the heart has already been taken.
  EXPECT_EQ(reported, (std::vector<std::string>{"heart"}));
  EXPECT_EQ(tappedHeart, jumping);
  EXPECT_FALSE(lockTaken());
}

TEST_F(SkeletonHelperTest, APlantShakesOnceAndItsButterflyFliesWhileItShakes) {
  // Tracks 1 and 3 carry the plant's idle and shake, tracks 2 and 4 the butterfly's idle and
  // flight. The user tag is 1 while the plant shakes and the tag is 1 while the butterfly flies,
  // so the two can end apart. The placeholder's z order 5 becomes 9 for the plant.
  VoSkeletonAnimation* plant = helper->getPlant(placeholder(Vec2(600.f, 400.f), 5), 3, "game/skeleton/p051_scene/plant02");
  ASSERT_NE(plant, nullptr);
  EXPECT_EQ(plant->getName(), "plant02");
  EXPECT_EQ(plant->getLocalZOrder(), 9);
  EXPECT_EQ(playing(plant, 1), "aniIdle");
  EXPECT_EQ(playing(plant, 2), "aniIdlehudie");
  game.step();
  const Vec2 at = GameHarness::worldPoint(plant);
  tap(at);
  // This wait frees the interlock but ends before the 0.5 s shake does, so the next tap is refused
  // by the shake itself and not by the interlock.
  settle();
  EXPECT_EQ(playing(plant, 3), "aniClick");
  EXPECT_EQ(playing(plant, 4), "aniClickhudie");
  EXPECT_EQ(playing(plant, 2), "");
  // Again while it shakes: nothing.
  tap(at);
  EXPECT_EQ(soundCount("P051:018"), 1);
  // The shake (0.5 s) ends before the flight (0.8 s): the plant shakes again, the flight goes on.
  ASSERT_TRUE(game.stepUntil([plant] { return plant->getUserTag() == 0.f; }, 2.f));
  EXPECT_EQ(plant->getTag(), 1);
  tap(at);
  EXPECT_EQ(soundCount("P051:018"), 2);
  // The second shake runs from about 0.5 s to 1.0 s after the first tap. The first flight ends at
  // 0.8 s, inside that shake, and so starts again; the second ends near 1.6 s, when the plant is
  // still.
  EXPECT_EQ(plant->getUserTag(), 1.f);
  EXPECT_EQ(playing(plant, 4), "aniClickhudie");
  // The flight's end finds the plant shaking and flies once more, then settles with the plant.
  ASSERT_TRUE(game.stepUntil([plant] { return plant->getTag() == 0; }, 5.f));
  EXPECT_EQ(playing(plant, 1), "aniIdle");
  EXPECT_EQ(playing(plant, 2), "aniIdlehudie");
}

TEST_F(SkeletonHelperTest, WhatCannotBeBuiltIsLeftOut) {
  engine::Node* spot = placeholder(Vec2(600.f, 400.f));
  for (int floor : {0, 1, 4}) {
    // Plants exist for floors 2 and 3; another floor number gives null even when the placeholder
    // and the skeleton are good.
    EXPECT_EQ(helper->getPlant(spot, floor, "game/skeleton/p051_scene/plant01"), nullptr) << floor;
  }
  EXPECT_EQ(helper->getBoard(spot, "game/skeleton/p051_scene/missing"), nullptr);
  EXPECT_EQ(helper->getBalloon(nullptr, "game/skeleton/p051_scene/balloon"), nullptr);
  EXPECT_EQ(helper->getBoard(spot, nullptr), nullptr);
  // The refused calls must also leave no half-built prop behind in the placeholder's parent.
  EXPECT_EQ(spot->getParent()->getChildrenCount(), 2u);  // the helper and the placeholder
  // These return nothing to check; the test passes when null nodes are passed over without a
  // crash.
  helper->oneLightBroken(nullptr, nullptr);
  helper->updatePlate(nullptr, 0);
  helper->updateDeskWater(nullptr, 2);
  helper->oneDeskShowWaterIcon(nullptr);
}

// ----- the balloon -----

TEST_F(SkeletonHelperTest, ABalloonTouchSetsOffTheFirstFreeBoxInTheMembersOrder) {
  VoSkeletonAnimation* balloon = helper->getBalloon(placeholder(Vec2(600.f, 400.f)), "game/skeleton/p051_scene/balloon");
  ASSERT_NE(balloon, nullptr);
  game.step(2);
  // Box indexes count from 0 while the names count from 1: index 1 is "box2", and it plays on
  // track 2.
  for (int box = 0; box < 6; ++box) EXPECT_FALSE(helper->isBoxBusy(box)) << box;
  const Vec2 origin = GameHarness::worldPoint(balloon);
  // Inside box 1 and box 2.
  const Vec2 both = origin + Vec2(-60.f, -90.f);
  // Inside box 3 only.
  const Vec2 third = origin + Vec2(100.f, -120.f);
  // isInOneBox takes a point in the balloon's own coordinates, the same offset that was added to
  // the origin for the touch. A name that is not one of its boxes answers false.
  EXPECT_TRUE(SkeletonHelper::isInOneBox(balloon, Vec2(-60.f, -90.f), "box1"));
  EXPECT_TRUE(SkeletonHelper::isInOneBox(balloon, Vec2(-60.f, -90.f), "box2"));
  EXPECT_FALSE(SkeletonHelper::isInOneBox(balloon, Vec2(-60.f, -90.f), "balloon"));
  EXPECT_FALSE(SkeletonHelper::isInOneBox(balloon, Vec2(-60.f, -90.f), "box9"));

  tap(both);
  // The point lies in both boxes, and box2 (index 1) goes before box1 (index 0). The next tap
  // there finds box2 busy and takes box1.
  EXPECT_TRUE(helper->isBoxBusy(1));
  EXPECT_FALSE(helper->isBoxBusy(0));
  EXPECT_EQ(playing(balloon, 2), "box2");
  settle();
  tap(both);
  EXPECT_TRUE(helper->isBoxBusy(0));
  settle();
  // Both playing: the touch sets off nothing.
  tap(both);
  settle();
  tap(third);
  settle();
  tap(third);
  settle();
  // Five taps so far gave three sounds: box2, box1 and box3. The third tap on the shared point and
  // the second on box3 found their boxes busy.
  EXPECT_EQ(soundCount("P051:024"), 3);
  EXPECT_TRUE(helper->isBoxBusy(2));
  ASSERT_TRUE(game.stepUntil([this] { return !helper->isBoxBusy(0) && !helper->isBoxBusy(1) && !helper->isBoxBusy(2); },
                             2.f));
  // With the boxes at rest again the choice starts over, so box2 comes first once more.
  tap(both);
  EXPECT_TRUE(helper->isBoxBusy(1));
  EXPECT_EQ(soundCount("P051:024"), 4);
}

TEST_F(SkeletonHelperTest, ANewBalloonRestsInEveryBox) {
  engine::Node* spot = placeholder(Vec2(600.f, 400.f));
  VoSkeletonAnimation* balloon = helper->getBalloon(spot, "game/skeleton/p051_scene/balloon");
  ASSERT_NE(balloon, nullptr);
  game.step(2);
  tap(GameHarness::worldPoint(balloon) + Vec2(100.f, -120.f));
  ASSERT_TRUE(helper->isBoxBusy(2));
  settle();
  // The balloon goes while box3 still plays, so its animation does not get to finish. The busy
  // marks live in the helper and outlast the balloon; getBalloon has to clear them, or box3 would
  // refuse touches on the new one.
  balloon->removeFromParentAndCleanup(true);
  VoSkeletonAnimation* again = helper->getBalloon(spot, "game/skeleton/p051_scene/balloon");
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(helper->isBoxBusy(2));
  game.step(2);
  tap(GameHarness::worldPoint(again) + Vec2(100.f, -120.f));
  EXPECT_TRUE(helper->isBoxBusy(2));
}

// ----- the lamps -----

TEST_F(SkeletonHelperTest, ALampTappedTwiceWithinItsLockTogglesOnce) {
  // Track 1 holds the lamp's on or off state and track 2 the matching "bad" one. The near and far
  // lamps switch together, and the state is saved per floor.
  VoSkeletonAnimation* near = light(2);
  ASSERT_NE(near, nullptr);
  VoSkeletonAnimation* far = helper->getFarLight(near);
  ASSERT_NE(far, nullptr);
  EXPECT_EQ(far->getPosition(), Vec2(1000.f, 400.f));
  EXPECT_EQ(playing(near, 1), "aniOn");
  EXPECT_EQ(playing(far, 2), "aniBadOn");
  game.step();
  const Vec2 at = GameHarness::worldPoint(near);
  tap(at);
  EXPECT_FALSE(save().getIsLightOnF2());
  EXPECT_EQ(playing(near, 1), "aniOff");
  EXPECT_EQ(playing(far, 1), "aniOff");
  EXPECT_EQ(playing(far, 2), "aniBadOff");
  settle();
  // The interlock is free again by now, so it is the lamp's own, longer lock that refuses this
  // tap. After a further 0.4 s the lamp can be switched again.
  tap(at);
  EXPECT_FALSE(save().getIsLightOnF2());
  EXPECT_EQ(soundCount("P051:022"), 1);
  game.stepSeconds(0.4f);
  tap(at);
  EXPECT_TRUE(save().getIsLightOnF2());
  // Floor 3 has its own flag, which the taps on floor 2 left alone.
  EXPECT_TRUE(save().getIsLightOnF3());
  EXPECT_EQ(soundCount("P051:021"), 1);
  EXPECT_EQ(playing(far, 1), "aniOn");
  // A working lamp toggles without calling the click callback, which is for a broken one.
  EXPECT_TRUE(reported.empty());
}

TEST_F(SkeletonHelperTest, ALampRebuiltAfterItWasSwitchedOffShowsOff) {
  // The flag is set before the lamp is built, because the building reads it to choose the first
  // animation of both lamps.
  save().setIsLightOnF3(false);
  VoSkeletonAnimation* near = light(3);
  ASSERT_NE(near, nullptr);
  EXPECT_EQ(playing(near, 1), "aniOff");
  EXPECT_EQ(playing(helper->getFarLight(near), 1), "aniOff");
  game.step();
  tap(GameHarness::worldPoint(near));
  EXPECT_TRUE(game.wasSoundAsked("P051:021"));
  EXPECT_TRUE(save().getIsLightOnF3());
}

TEST_F(SkeletonHelperTest, ABrokenLampReportsTwoAndShowsItsIcon) {
  // The saved index names the floor with the broken lamp. It equals the floor built here, so the
  // lamp comes up broken with its icon already visible.
  save().setP020ShowIdx(2);
  VoSprite* icon = nullptr;
  VoSkeletonAnimation* near = light(2, &icon);
  ASSERT_NE(near, nullptr);
  EXPECT_EQ(playing(near, 3), "aniOff");
  EXPECT_EQ(playing(near, 4), "aniBadOff");
  EXPECT_TRUE(icon->isVisible());
  game.step();
  tap(GameHarness::worldPoint(near));
  // A broken lamp reports instead of toggling: neither switch sound is asked for and the saved
  // flag stays on.
  EXPECT_EQ(reported, (std::vector<std::string>{"light 2"}));
  EXPECT_FALSE(game.wasSoundAsked("P051:022"));
  EXPECT_FALSE(game.wasSoundAsked("P051:021"));
  EXPECT_TRUE(save().getIsLightOnF2());
}

TEST_F(SkeletonHelperTest, ALampBreaksThenItsIconPopsInAndItComesOnAgain) {
  VoSprite* icon = nullptr;
  VoSkeletonAnimation* near = light(3, &icon);
  ASSERT_NE(near, nullptr);
  VoSkeletonAnimation* far = helper->getFarLight(near);
  // The broken floor is saved before oneLightBroken is called, in the state the icon and the later
  // tap belong to.
  save().setP020ShowIdx(3);
  helper->oneLightBroken(near, icon);
  EXPECT_EQ(playing(near, 5), "aniBroken");
  // The breaking animation plays on track 5, and track 1 is cleared so that the light's on state
  // no longer shows beneath it. The far lamp just goes off.
  EXPECT_EQ(playing(near, 1), "");
  EXPECT_EQ(playing(far, 1), "aniOff");
  EXPECT_TRUE(game.wasSoundAsked("P051:023"));
  // The lamp carries its icon as user reference, which ties the two together for the press checked
  // below.
  EXPECT_EQ(near->getUserRef(), icon);
  EXPECT_FALSE(icon->isVisible());
  ASSERT_TRUE(game.stepUntil([icon] { return icon->isVisible(); }, 1.f));
  ASSERT_TRUE(game.stepUntil([near] { return playing(near, 6) == "aniOff"; }, 2.f));

  // The icon is pressed with the lamp.
  game.stepSeconds(1.f);
  game.touchBegin(0, GameHarness::worldPoint(near));
  game.stepSeconds(0.2f);
  // The finger stays down for 0.2 s so that the shrinking to 0.9 can finish; the wait after the
  // release does the same for the way back to 1.
  EXPECT_NEAR(icon->getScale(), 0.9f, 0.01f);
  game.touchEnd(0, GameHarness::worldPoint(near));
  game.stepSeconds(0.2f);
  EXPECT_NEAR(icon->getScale(), 1.f, 0.01f);
  // The lamp stands on floor 3 and still reports 2, since the number is the kind of entry.
  EXPECT_EQ(reported, (std::vector<std::string>{"light 2"}));

  helper->oneLightOn(near, icon);
  EXPECT_FALSE(icon->isVisible());
  EXPECT_EQ(playing(near, 1), "aniOn");
  EXPECT_EQ(playing(far, 2), "aniBadOn");
}

// ----- puddles and dirt -----

struct ProblemCase {
  // One row holds the puddle's or the dirt's own calls behind the same function types, so a single
  // loop can take both through the same steps. The reported text is what the click callback should
  // write, such as "water 3" for the puddle on floor 2.
  const char* what;
  const char* iconName;
  int floor;
  std::function<void(SkeletonHelper&, VoSprite*, int)> prepare;
  std::function<void(SkeletonHelper&, VoSprite*)> show;
  std::function<void(SkeletonHelper&, VoSprite*)> showIcon;
  std::function<void(SkeletonHelper&, VoSprite*)> hide;
  std::function<void(int)> setShownFloor;
  const char* reported;
};

TEST_F(SkeletonHelperTest, AProblemShowsWithoutItsIconAndTheIconPopsInOnceWhileItStays) {
  const std::vector<ProblemCase> cases = {
      {"puddle", "waterIcon", 2, [](SkeletonHelper& h, VoSprite* s, int f) { h.updateDeskWater(s, f); },
       [](SkeletonHelper& h, VoSprite* s) { h.oneDeskShowWater(s); },
       [](SkeletonHelper& h, VoSprite* s) { h.oneDeskShowWaterIcon(s); },
       [](SkeletonHelper& h, VoSprite* s) { h.oneDeskHideWater(s); }, [](int f) { save().setP012ShowIdx(f); },
       "water 3"},
      {"dirt", "p013_icon", 1, [](SkeletonHelper& h, VoSprite* s, int f) { h.updateDirty(s, f); },
       [](SkeletonHelper& h, VoSprite* s) { h.oneDirtyShowDirty(s); },
       [](SkeletonHelper& h, VoSprite* s) { h.oneDirtyShowDirtyIcon(s); },
       [](SkeletonHelper& h, VoSprite* s) { h.oneDirtyHideDirty(s); }, [](int f) { save().setP013ShowIdx(f); },
       "dirty 4"},
  };
  for (const ProblemCase& c : cases) {
    SCOPED_TRACE(c.what);
    reported.clear();
    // With -1 saved no floor has the problem, so the sprite must be hidden after it is prepared.
    c.setShownFloor(-1);
    VoSprite* sprite = VoSprite::create("game/p051_scene/water.png", true);
    // The sprite carries its floor in its tag, set here as the layout would have it.
    sprite->setTag(c.floor);
    sprite->setPosition(600.f, 300.f);
    VoSprite* icon = VoSprite::create("game/p051_scene/p012_icon.png", true);
    icon->setName(c.iconName);
    icon->setVisible(false);
    sprite->addChild(icon);
    owner->addChild(sprite);
    c.prepare(*helper, sprite, c.floor);
    EXPECT_FALSE(sprite->isVisible());

    c.setShownFloor(c.floor);
    c.show(*helper, sprite);
    EXPECT_TRUE(sprite->isVisible());
    EXPECT_FALSE(icon->isVisible());
    c.showIcon(*helper, sprite);
    // The icon's tag turns 1 as soon as the pop-in is asked for, before the icon is visible, and
    // so blocks a second request.
    EXPECT_EQ(icon->getTag(), 1);
    ASSERT_TRUE(game.stepUntil([icon] { return icon->isVisible(); }, 1.f));
    game.stepSeconds(1.f);
    // Asked again while the problem stays: it does not pop in again.
    icon->setVisible(false);
    // The icon was hidden by hand just before, so a repeated pop-in would make it visible again
    // and be noticed.
    c.showIcon(*helper, sprite);
    game.stepSeconds(0.5f);
    EXPECT_FALSE(icon->isVisible());
    icon->setVisible(true);

    tap(GameHarness::worldPoint(sprite));
    settle();
    EXPECT_EQ(reported, (std::vector<std::string>{c.reported}));

    c.hide(*helper, sprite);
    EXPECT_FALSE(sprite->isVisible());
    // Hiding the problem resets the mark to 0, so the icon can pop in again the next time the
    // problem appears.
    EXPECT_EQ(icon->getTag(), 0);
    // On another floor than the problem's the icon stays away.
    c.show(*helper, sprite);
    // The puddle's floor 2 becomes 7 and the dirt's floor 1 becomes 6, so the saved floor no
    // longer matches the sprite.
    c.setShownFloor(c.floor + 5);
    c.showIcon(*helper, sprite);
    EXPECT_EQ(icon->getTag(), 0);
    // Both cases place their sprite at the same point; the first has to go before the second can
    // be tapped alone.
    sprite->removeFromParent();
  }
}

TEST_F(SkeletonHelperTest, AProblemBuiltWhileItShowsCountsItsIconAsShown) {
  save().setP012ShowIdx(3);
  VoSprite* sprite = VoSprite::create("game/p051_scene/water.png", true);
  sprite->setTag(3);
  VoSprite* icon = VoSprite::create("game/p051_scene/p012_icon.png", true);
  icon->setName("waterIcon");
  sprite->addChild(icon);
  owner->addChild(sprite);
  // The saved floor matches while the puddle is prepared, so it shows at once and its icon is
  // marked as shown, with no pop-in to follow.
  helper->updateDeskWater(sprite, 3);
  EXPECT_TRUE(sprite->isVisible());
  EXPECT_EQ(icon->getTag(), 1);
  EXPECT_EQ(sprite->getName(), "") << "the layout's own name is kept";
  EXPECT_EQ(sprite->getUserString(), "water");
}

// ----- plates -----

TEST_F(SkeletonHelperTest, ACleanPlateCyclesThroughTheSixPlatesAndEachIsStored) {
  save().setUsedPlateByIdx(1, 4);
  VoLayer* plate = plateLayer(1);
  EXPECT_EQ(platePicture(plate), "game/common/plate/plate_hall04.png");
  // The plate's tag packs seat and plate as seat + 10 * plate: seat 1 with plate 4 gives 1 + 40 =
  // 41.
  EXPECT_EQ(plate->getTag(), 41);
  const Vec2 at = plateCentre(plate);
  // Six taps go once round from plate 4: after 6 comes 1, and the last tap is back at 4.
  const std::vector<int> expected = {5, 6, 1, 2, 3, 4};
  for (int next : expected) {
    tap(at);
    settle();
    EXPECT_EQ(save().getUsedPlateByIdx(1), next);
    EXPECT_EQ(plate->getTag(), 1 + 10 * next);
    EXPECT_EQ(platePicture(plate), VoUtils::createFileName("game/common/plate/plate_hall", next, 2, ".png"));
  }
  // The four seats are stored as one string joined by colons; seat 1 is the second number and the
  // others keep plate 1.
  EXPECT_EQ(game.savedString("usedPlate"), "1:4:1:1");
  // A touch beside the plate's picture is not the plate's.
  tap(at + Vec2(0.f, 40.f));
  settle();
  EXPECT_EQ(save().getUsedPlateByIdx(1), 4);
}

TEST_F(SkeletonHelperTest, AStoredPlateThatIsNoPlateShowsTheFirst) {
  // 9 lies outside plates 1 to 6 and counts as plate 1, so the tap moves on to 2.
  save().setUsedPlateByIdx(2, 9);
  VoLayer* plate = plateLayer(2);
  EXPECT_EQ(platePicture(plate), "game/common/plate/plate_hall01.png");
  tap(plateCentre(plate));
  EXPECT_EQ(save().getUsedPlateByIdx(2), 2);
}

TEST_F(SkeletonHelperTest, ADirtyPlateWaitsForItsGuestToLeaveBeforeItIsCleaned) {
  save().setAteFoods({"", "game/p051_scene/food/p003.png", "", ""});
  save().setAteFoodIdxs({-1, 2, -1, -1});
  VoLayer* plate = plateLayer(1);
  plate->setUserString("dirty");
  // The user tag holds the seat that a tap on a dirty plate works with; the tag holds seat and
  // plate together.
  plate->setUserTag(1.f);
  plate->getChildByName("cleanLayer")->setVisible(false);
  plate->getChildByName("dirtyLayer")->setVisible(true);
  VoSprite* ate = VoSprite::create("game/p051_scene/food/p003.png", true);
  ate->setName("ateFood");
  plate->addChild(ate);
  VoLayer* shown = VoLayer::create();
  shown->setName("showFood");
  plate->addChild(shown);
  bool guestSeated = true;
  std::vector<int> asked;
  // The check gets the seat by reference and can veto the cleaning by setting it to -1. Here it
  // does so once, as if a guest still sat there, and lets the second tap through.
  helper->setCheckPlateCallBack([&](int& seat) {
    asked.push_back(seat);
    if (guestSeated) {
      guestSeated = false;
      seat = -1;
    }
  });
  const Vec2 at = plateCentre(plate);
  tap(at);
  settle();
  EXPECT_EQ(plate->getUserString(), "dirty");
  EXPECT_TRUE(plate->getChildByName("dirtyLayer")->isVisible());
  EXPECT_NE(plate->getChildByName("ateFood"), nullptr);
  EXPECT_EQ(save().getAteFoodIdxs()[1], 2);

  tap(at);
  settle();
  EXPECT_EQ(asked, (std::vector<int>{1, 1}));
  EXPECT_EQ(plate->getUserString(), "clean");
  EXPECT_TRUE(plate->getChildByName("cleanLayer")->isVisible());
  EXPECT_FALSE(plate->getChildByName("dirtyLayer")->isVisible());
  // The eaten dish's picture is removed from the plate, whereas the showFood layer is just hidden
  // and stays a child.
  EXPECT_EQ(plate->getChildByName("ateFood"), nullptr);
  EXPECT_FALSE(shown->isVisible());
  EXPECT_EQ(save().getAteFoods()[1], "");
  // The seat's two entries return to their empty values, "" and -1, so the dish does not come back
  // with the saved lists.
  EXPECT_EQ(save().getAteFoodIdxs()[1], -1);
  // Cleaning is not a change of plate.
  EXPECT_EQ(save().getUsedPlateByIdx(1), 1);
}

TEST_F(SkeletonHelperTest, ADirtyPlateWithoutAGuestOrACheckIsCleanedAtOnceAndAnEatingOneIgnoresTaps) {
  // The save says that seat 3 has a dish, but the plate gets no ateFood child, and no check
  // callback is set either.
  save().setAteFoods({"", "", "", "have"});
  VoLayer* plate = plateLayer(3);
  plate->setUserString("eating");
  plate->setUserTag(3.f);
  const Vec2 at = plateCentre(plate);
  tap(at);
  settle();
  EXPECT_EQ(plate->getUserString(), "eating");
  // Still seat 3 with plate 1 (3 + 10 * 1): the tap neither cleaned the plate nor changed it for
  // the next one.
  EXPECT_EQ(plate->getTag(), 13);
  plate->setUserString("dirty");
  tap(at);
  settle();
  EXPECT_EQ(plate->getUserString(), "clean");
  // The eaten dish is forgotten even though its picture never showed.
  EXPECT_EQ(save().getAteFoods()[3], "");

  // A seat outside the lists changes nothing in them.
  save().setAteFoods({"a", "b", "c", "d"});
  plate->setUserString("dirty");
  // Seat 7 is past the four entries, so the cleaning must skip the lists instead of writing beyond
  // their end.
  plate->setUserTag(7.f);
  tap(at);
  settle();
  EXPECT_EQ(save().getAteFoods(), (GameSaveData::StringList{"a", "b", "c", "d"}));
}

// ----- in the restaurant -----

TEST(SkeletonHelperInTheRestaurant, ThePlatesOfTheFloorTakeTapsAndTheirPlatesAreKept) {
  GameHarness game;
  // Set before entering, so that the restaurant opens on the second floor, where the plate of seat
  // 1 can be tapped.
  GameSaveData::getInstance()->setRoomIdxIntoGame(P051::kSecondFloor);
  P051* scene = restaurant_test::enterRestaurant(game);
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(look(scene).props(), nullptr);
  EXPECT_EQ(look(scene).props()->getParent(), look(scene).layout());
  game.stepSeconds(1.f);
  auto* plate = dynamic_cast<VoLayer*>(look(scene).plate(1));
  ASSERT_NE(plate, nullptr);
  // Seat 1 with plate 1, 1 + 10 * 1; the tap below moves it on to plate 2, the second number in
  // the saved string.
  EXPECT_EQ(plate->getTag(), 11);
  game.tapAt(GameHarness::worldPoint(plate->getChildByName("plate")));
  game.stepSeconds(0.5f);
  EXPECT_EQ(game.savedString("usedPlate"), "1:2:1:1");
  EXPECT_FALSE(GameSaveData::getInstance()->getP051TouchedOneItem());
  EXPECT_TRUE(GameSaveData::getInstance()->getP051SceneCanMove());
  // These user strings show that the scene handed its own puddle and dirt to the helper, which
  // marks them with their kind.
  EXPECT_EQ(look(scene).puddle(P051::kSecondFloor)->getUserString(), "water");
  EXPECT_EQ(look(scene).dirt()->getUserString(), "dirty");
}

}  // namespace
