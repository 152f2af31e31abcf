/*
 * Steps a sliding item panel through simulated frames and checks its status, position, sounds and
 * callbacks at chosen moments. The fixture's panel, game and journal are shared by the helpers and
 * the tests: a test builds a panel, calls it, advances the clock and then reads what was recorded.
 * Slides and delays move on only with stepped frames, so the seconds stepped are chosen to land
 * before, inside or after each phase. The statuses run hidden, showing, shown, hiding and back to
 * hidden, and much of the checking concerns which calls each one accepts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "framework/VoVScrollLayer.h"
#include "gameplay/picker/PickerFixture.h"
#include "support/LogCapture.h"

namespace {

using picker_test::kFrame;
using picker_test::PickerTest;

class ScrollLayerTest : public PickerTest {
 protected:
  // Each comparison adds 0 or 1, so this gives the number of requests for one key, where
  // wasSoundAsked() tells only whether there was one.
  int soundCount(const std::string& key) const {
    int n = 0;
    for (const auto& sound : game.soundsAsked()) n += sound.key == key;
    return n;
  }

  // The panel is anchored at its left middle, so a position one panel width inside the visible
  // right edge puts its right side exactly on that edge. It reads panel, which must be set before
  // the call.
  engine::Vec2 shownPosition() const {
    const engine::Vec2 origin = Common::getVisibleOrigin();
    const engine::Size visible = Common::getVisibleSize();
    return engine::Vec2(origin.x + visible.width - panel->getContentSize().width,
                        origin.y + visible.height / 2.f);
  }

  // With the left middle as anchor, this places the panel's left side on the visible right edge,
  // so that the whole panel lies just outside.
  engine::Vec2 hiddenPosition() const {
    const engine::Vec2 origin = Common::getVisibleOrigin();
    const engine::Size visible = Common::getVisibleSize();
    return engine::Vec2(origin.x + visible.width, origin.y + visible.height / 2.f);
  }
};

TEST_F(ScrollLayerTest, ANewPanelIsHiddenWithItsGroupInListOrder) {
  panel = makePanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->getLayerStatus(), SCROLL_LAYER_HIDDEN);
  EXPECT_FALSE(panel->getScrollIsShowed());
  EXPECT_FALSE(panel->getCanReInit());
  EXPECT_EQ(panel->getContentSize(), panel->getBgSprite()->getContentSize());
  EXPECT_EQ(panel->getAnchorPoint(), engine::Vec2(0.f, 0.5f));
  // The background hangs by its right middle from the point (width, height / 2). As it has the
  // same size as the panel, it covers the panel exactly.
  EXPECT_EQ(panel->getBgSprite()->getAnchorPoint(), engine::Vec2(1.f, 0.5f));
  EXPECT_EQ(panel->getBgSprite()->getPosition(),
            engine::Vec2(panel->getContentSize().width, panel->getContentSize().height / 2.f));
  EXPECT_EQ(panel->getSceneJson(), game.runningScene());
  ASSERT_EQ(panel->getItemChildCount(), 10);
  ASSERT_EQ(panel->getScrollList()->getItemCount(), 10);
  for (int i = 0; i < 10; ++i) {
    std::string key = "burntbulb_";
    // Keys carry a two-digit number that starts at 1: index 0 gives burntbulb_01, index 8 gives
    // burntbulb_09 and index 9 gives burntbulb_10.
    key += i < 9 ? "0" + std::to_string(i + 1) : "10";
    EXPECT_EQ(panel->getItemFromIndex(i)->getScrollItemKey(), key);
    EXPECT_EQ(panel->getScrollList()->getItem(i)->getContentNode(), panel->getItemFromIndex(i));
  }
  EXPECT_TRUE(panel->getItemFromIndex(0)->getCalcelItem());
  // The list leaves 35 units free at the bottom and 35 at the top, which is why its height is the
  // panel's less 70.
  EXPECT_EQ(panel->getScrollList()->getScrollRect(),
            engine::Rect(0, 35, panel->getContentSize().width, panel->getContentSize().height - 70));
}

TEST_F(ScrollLayerTest, ShowingSlidesInWithItsSoundsThenGlidesTheListBackToItsStart) {
  panel = makePanel();
  VoVScrollLayer* list = panel->getScrollList();
  // The first sound and the list's jump to its end belong to the call itself and are checked
  // before a frame passes. The status and the second sound are checked after one frame, when the
  // slide has begun.
  panel->show(0.f, 65.f);
  EXPECT_TRUE(game.wasSoundAsked("Common:uiIn"));
  EXPECT_FLOAT_EQ(list->getPositionY(), list->getMaxPosition());
  game.step(1, kFrame);
  EXPECT_EQ(panel->getLayerStatus(), SCROLL_LAYER_SHOWING);
  EXPECT_TRUE(game.wasSoundAsked("Common:003"));

  // One frame and 0.3 s into the slide the panel must still be moving; 0.25 s later, about 0.57 s
  // after the call, it must have arrived. The two checks bracket the slide's length without fixing
  // it.
  game.stepSeconds(0.3f, kFrame);
  EXPECT_EQ(panel->getLayerStatus(), SCROLL_LAYER_SHOWING);
  EXPECT_EQ(count("shown"), 0);
  game.stepSeconds(0.25f, kFrame);
  EXPECT_EQ(panel->getLayerStatus(), SCROLL_LAYER_SHOWN);
  EXPECT_TRUE(panel->getScrollIsShowed());
  EXPECT_TRUE(panel->getCanReInit());
  EXPECT_EQ(count("shown"), 1);
  EXPECT_EQ(journal.back().node, panel);
  EXPECT_FALSE(journal.back().withTouch);
  EXPECT_NEAR(panel->getPositionX(), shownPosition().x, 0.01f);
  EXPECT_NEAR(panel->getPositionY(), shownPosition().y, 0.01f);

  // The list waits at its end, disabled, before it glides.
  game.stepSeconds(0.3f, kFrame);
  EXPECT_FLOAT_EQ(list->getPositionY(), list->getMaxPosition());
  EXPECT_FALSE(list->isEnabled());
  EXPECT_FALSE(panel->getItemFromIndex(1)->isEnabled());
  // About 1.37 s after the show the list has left its end but is still disabled. It and its items
  // are enabled once it reaches the minimum position, checked 0.3 s later.
  game.stepSeconds(0.5f, kFrame);
  EXPECT_LT(list->getPositionY(), list->getMaxPosition());
  EXPECT_FALSE(list->isEnabled());
  game.stepSeconds(0.3f, kFrame);
  EXPECT_FLOAT_EQ(list->getPositionY(), list->getMinPosition());
  EXPECT_TRUE(list->isEnabled());
  EXPECT_TRUE(panel->getItemFromIndex(1)->isEnabled());
  EXPECT_EQ(soundCount("Common:uiIn"), 1);
  EXPECT_EQ(soundCount("Common:003"), 1);

  // Only the first show after the build glides.
  panel->hide(0.f, true);
  game.stepSeconds(0.6f, kFrame);
  // The list is at its start as soon as the call returns, so no glide follows. That is why 0.6 s
  // is enough here for the list to be enabled, against about 1.67 s the first time.
  panel->show(0.f, 65.f);
  EXPECT_FLOAT_EQ(list->getPositionY(), list->getMinPosition());
  game.stepSeconds(0.6f, kFrame);
  EXPECT_TRUE(list->isEnabled());
}

TEST_F(ScrollLayerTest, CallsThatDoNotFitTheStateAreIgnored) {
  panel = makePanel();
  panel->hide(0.f, true);
  EXPECT_EQ(panel->getLayerStatus(), SCROLL_LAYER_HIDDEN);
  panel->show(0.f, 65.f);
  game.step(1, kFrame);
  // One frame in, the panel is showing, and neither a second show nor a hide may disturb it. The
  // sound count would reach 2 if the second show were accepted.
  panel->show(0.f, 65.f);
  panel->hide(0.f, true);
  EXPECT_EQ(soundCount("Common:uiIn"), 1);
  game.stepSeconds(0.3f, kFrame);
  // A hide late in the slide is dropped, not kept for later: the panel still ends up shown, and
  // reports it once.
  panel->hide(0.f, true);
  EXPECT_EQ(panel->getLayerStatus(), SCROLL_LAYER_SHOWING);
  game.stepSeconds(0.3f, kFrame);
  EXPECT_EQ(panel->getLayerStatus(), SCROLL_LAYER_SHOWN);
  EXPECT_EQ(count("shown"), 1);
}

TEST_F(ScrollLayerTest, HidingSlidesOutAfterItsDelay) {
  ASSERT_NE(makeShownPanel(), nullptr);
  // The call disables the panel at once, while the status stays shown until the 0.2 s delay is
  // over. The checks fall at 0.1 s (waiting), 0.3 s (sliding out) and 0.8 s (hidden).
  panel->hide(0.2f, false);
  EXPECT_FALSE(panel->isEnabled());
  game.stepSeconds(0.1f, kFrame);
  EXPECT_EQ(panel->getLayerStatus(), SCROLL_LAYER_SHOWN);
  game.stepSeconds(0.2f, kFrame);
  EXPECT_EQ(panel->getLayerStatus(), SCROLL_LAYER_HIDING);
  game.stepSeconds(0.5f, kFrame);
  EXPECT_EQ(panel->getLayerStatus(), SCROLL_LAYER_HIDDEN);
  EXPECT_NEAR(panel->getPositionX(), hiddenPosition().x, 0.01f);
  EXPECT_NEAR(panel->getPositionY(), hiddenPosition().y, 0.01f);
  // Hiding this way asks for no sound. The check also relies on makeShownPanel() leaving the
  // record of sounds empty.
  EXPECT_TRUE(game.soundsAsked().empty());
}

TEST_F(ScrollLayerTest, TwoPanelsShownTogetherPlayTheMoveSoundOnce) {
  panel = makePanel();
  ScrollLayer* second = makePanel("test", 13, false);
  panel->show(0.f, 65.f);
  // The second panel starts 0.1 s after the first, while that one is still sliding. Each show asks
  // for its own uiIn, but the overlapping slides share a single 003. The 0.7 s stepped next covers
  // the delay and the slide.
  second->show(0.1f, 65.f);
  game.stepSeconds(0.7f, kFrame);
  EXPECT_EQ(soundCount("Common:uiIn"), 2);
  EXPECT_EQ(soundCount("Common:003"), 1);
  EXPECT_TRUE(second->getScrollIsShowed());
}

TEST_F(ScrollLayerTest, TheSwitchShowsAHiddenPanelAndHidesAShownOne) {
  panel = makePanel();
  // The handler is called directly with null for both arguments, so it must decide from the
  // panel's status alone.
  panel->onClickSwitchSprite(nullptr, nullptr);
  game.stepSeconds(0.6f, kFrame);
  EXPECT_EQ(panel->getLayerStatus(), SCROLL_LAYER_SHOWN);
  panel->onClickSwitchSprite(nullptr, nullptr);
  EXPECT_TRUE(game.wasSoundAsked("Common:button"));
  game.stepSeconds(0.6f, kFrame);
  EXPECT_EQ(panel->getLayerStatus(), SCROLL_LAYER_HIDDEN);
}

TEST_F(ScrollLayerTest, MovingOutsideTheSceneWorksFromAnyStateAndIsNotRestarted) {
  ASSERT_NE(makeShownPanel(), nullptr);
  const engine::Size window = engine::Director::getInstance()->getWinSize();
  panel->moveOutSideScene(0.f, true);
  EXPECT_FALSE(panel->isEnabled());
  game.step(1, kFrame);
  EXPECT_EQ(panel->getLayerStatus(), SCROLL_LAYER_HIDING);
  game.stepSeconds(0.2f, kFrame);
  // This second call comes about 0.2 s into the move and must change nothing. A restarted move
  // would have only the next 0.4 s to finish, while the first one has had about 0.6 s by then.
  panel->moveOutSideScene(0.f, false);
  game.stepSeconds(0.4f, kFrame);
  EXPECT_EQ(panel->getLayerStatus(), SCROLL_LAYER_HIDDEN);
  // This resting place is 150 units beyond the window's right edge, further out than the one
  // hiddenPosition() gives for an ordinary hide.
  EXPECT_NEAR(panel->getPositionX(), window.width + 150.f, 0.01f);
  EXPECT_NEAR(panel->getPositionY(), window.height / 2.f, 0.01f);
  EXPECT_TRUE(panel->isEnabled());
  // Hidden again, it shows as ever.
  panel->show(0.f, 65.f);
  game.stepSeconds(0.6f, kFrame);
  EXPECT_TRUE(panel->getScrollIsShowed());
}

TEST_F(ScrollLayerTest, RebuildingAShownPanelHidesItFillsItAndShowsItAgain) {
  ASSERT_NE(makeShownPanel(), nullptr);
  const engine::Size window = engine::Director::getInstance()->getWinSize();
  // A shown panel has to slide out before its items are replaced, so a frame later the old ten are
  // still there. By 0.57 s the thirteen new ones are in, and the 0.1 s show delay is running.
  panel->reInit("test", SCROLL_DRAG_LEFT, 13, true, false, 0.f, false, 0.1f, 65.f);
  EXPECT_FALSE(panel->getCanReInit());
  game.step(1, kFrame);
  EXPECT_EQ(panel->getLayerStatus(), SCROLL_LAYER_HIDING);
  EXPECT_EQ(panel->getItemChildCount(), 10);
  game.stepSeconds(0.55f, kFrame);
  // Rebuilt and waiting its show delay beyond the right edge.
  EXPECT_EQ(panel->getItemChildCount(), 13);
  EXPECT_EQ(panel->getItemFromIndex(12)->getScrollItemKey(), "test13");
  EXPECT_EQ(panel->getScrollList()->getItemCount(), 13);
  game.stepSeconds(0.1f, kFrame);
  EXPECT_EQ(panel->getLayerStatus(), SCROLL_LAYER_SHOWING);
  game.stepSeconds(0.55f, kFrame);
  EXPECT_EQ(panel->getLayerStatus(), SCROLL_LAYER_SHOWN);
  EXPECT_TRUE(panel->getCanReInit());
  EXPECT_TRUE(panel->isEnabled());
  // Here the panel rests 65 units, the last argument of reInit(), inside the window's edge, not a
  // full panel width inside as shownPosition() expects.
  EXPECT_NEAR(panel->getPositionX(), window.width - 65.f, 0.01f);
  EXPECT_EQ(count("shown"), 1);

  // The new items raise the panel's callbacks too.
  game.tap(0, iconPoint(panel->getItemFromIndex(2)));
  game.step(1, kFrame);
  EXPECT_EQ(count("click"), 1);
}

TEST_F(ScrollLayerTest, RebuildingAHiddenPanelFillsItAtOnceAndShowsIt) {
  panel = makePanel();
  // With nothing to slide out, the new items are in place when the call returns, without a frame
  // in between.
  panel->reInit("test", SCROLL_DRAG_LEFT, 13, true, true, 0.f, true, 0.f, 65.f);
  EXPECT_EQ(panel->getItemChildCount(), 13);
  EXPECT_TRUE(game.wasSoundAsked("Common:uiIn"));
  game.stepSeconds(picker_test::kShowAndGlide, kFrame);
  EXPECT_TRUE(panel->getScrollIsShowed());
  // Hiding or sliding, a rebuild is ignored.
  panel->hide(0.f, true);
  game.step(1, kFrame);
  // The panel is one frame into hiding, so this request for ten items is dropped and the thirteen
  // stay.
  panel->reInit("burntbulb_", SCROLL_DRAG_LEFT, 10, true, true, 0.f, true, 0.f, 65.f);
  EXPECT_EQ(panel->getItemChildCount(), 13);
}

TEST_F(ScrollLayerTest, SelectingByIndexRaisesSelectOnlyForAnItemOfTheList) {
  panel = makePanel();
  struct Case {
    int index;
    bool raised;
  };
  for (const Case& c : std::vector<Case>{{0, true}, {9, true}, {10, false}, {-1, false}}) {
    SCOPED_TRACE(c.index);
    journal.clear();
    panel->initItemSelectFromIndex(c.index);
    // The check is fatal because journal[0] is read next. Clearing the journal for each case makes
    // that entry belong to the current index. Valid indexes run from 0 to 9.
    ASSERT_EQ(count("select"), c.raised ? 1 : 0);
    if (c.raised) {
      EXPECT_EQ(journal[0].node, panel->getItemFromIndex(c.index));
      EXPECT_FALSE(journal[0].withTouch);
    }
  }
}

TEST_F(ScrollLayerTest, TheCentreInWorldIsWhereTheShownPanelsMiddleLies) {
  struct Case {
    engine::Size frame;
    engine::Vec2 centreWithoutHalfWidth;
  };
  const float width = 200.f;  // the panel picture's width in the pack
  // In the first case the visible right edge is 1363, so the centre is 1363 - 100 = 1263. In the
  // second, 1080 / 768 = 1.40625, so 2160 pixels span 1536 units, 173 more than 1363. Half of
  // that, 86.5, lies on each side, which puts the right edge at 1449.5 and the centre at 1349.5.
  for (const Case& c : std::vector<Case>{{{1363, 768}, {1363, 384}}, {{2160, 1080}, {1449.5f, 384}}}) {
    SCOPED_TRACE(c.frame.width);
    game.tearDown();
    test_support::GameHarness wide({c.frame});
    ScrollLayer* made = ScrollLayer::create("burntbulb_", SCROLL_DRAG_LEFT, 10, true, true);
    ASSERT_NE(made, nullptr);
    ASSERT_FLOAT_EQ(made->getContentSize().width, width);
    // The panel has not been shown yet: the value is where its middle will lie, not where it is
    // now.
    EXPECT_NEAR(made->getCenterInWorld().x, c.centreWithoutHalfWidth.x - width / 2.f, 0.01f);
    EXPECT_NEAR(made->getCenterInWorld().y, c.centreWithoutHalfWidth.y, 0.01f);
    wide.step();
  }
}

TEST_F(ScrollLayerTest, AGroupTheTableLacksGivesAnEmptyPanelAndALogLinePerItem) {
  test_support::LogCapture log;
  panel = makePanel("nosuch_", 3, true);
  ASSERT_NE(panel, nullptr);
  // The pattern has no closing quote, so it matches nosuch_01, nosuch_02 and nosuch_03 alike. The
  // capture is set up before the panel because these lines are written during the build.
  EXPECT_EQ(log.count("no picker item \"nosuch_0"), 3);
  EXPECT_EQ(panel->getItemChildCount(), 0);
  EXPECT_EQ(panel->getScrollList()->getItemCount(), 0);
  panel->initItemSelectFromIndex(0);
  EXPECT_EQ(count("select"), 0);
  panel->show(0.f, 65.f);
  // Even with no items the show must run to its end, or the list would stay disabled.
  game.stepSeconds(picker_test::kShowAndGlide, kFrame);
  EXPECT_TRUE(panel->getScrollIsShowed());
  EXPECT_TRUE(panel->getScrollList()->isEnabled());
}

TEST_F(ScrollLayerTest, AGroupWithMissingRowsKeepsTheItemsItHas) {
  test_support::LogCapture log;
  // The lamp-repair group has ten rows.
  panel = makePanel("burntbulb_", 12, false);
  EXPECT_EQ(panel->getItemChildCount(), 10);
  // The closing quote ties each pattern to one key. Twelve items were asked for, so exactly
  // numbers 11 and 12 are reported, and the ten found are kept.
  EXPECT_EQ(log.count("no picker item \"burntbulb_11\""), 1);
  EXPECT_EQ(log.count("no picker item \"burntbulb_12\""), 1);
}

TEST_F(ScrollLayerTest, PhotoNotificationsHideAndShowThePanel) {
  panel = makePanel();
  panel->onGameStartPhotoNotification(nullptr);
  EXPECT_FALSE(panel->isVisible());
  panel->onGameEndPhotoNotification(nullptr);
  EXPECT_TRUE(panel->isVisible());
}

}  // namespace
