/*
 * Opens and closes a menu whose buttons slide out from a main button in a horizontal and a
 * vertical row, and checks their places, visibility and the callbacks in the journal. Opening and
 * closing change the open state at once, while positions and visibility settle over the following
 * frames, so the tests step about 0.3 s before reading them. The first flag of openMenu, closeMenu
 * and toggleMenu asks for a click report of the main button, tag 3101; the second flag of
 * closeMenu forces an immediate close.
 */
#include <string>
#include <vector>

#include "platform/KuPopupMenu.h"
#include "tests/platform/widgets/WidgetTestSupport.h"

namespace widget_test {
namespace {

// Plate buttons are 20 x 10 and the default gap is 10: a row step of 30 across and 20 up.
constexpr float kDx = 30.f;
constexpr float kDy = 20.f;

class PopupMenuTest : public WidgetTest {
 public:
  // Registers the three callbacks under distinct journal words, so a test can tell the state
  // change ("open", "close") from the click report ("menu:<tag>") and check their order.
  KuPopupMenu* addMenu(const Vec2& main, int zOrder = 5) {
    KuPopupMenu* menu = KuPopupMenu::create([this](engine::Node* node, VoTouchEvent*) {
      journal.push_back("menu:" + std::to_string(node->getTag()));
    });
    menu->setOpenMenuCallBack([this]() { journal.push_back("open"); });
    menu->setCloseMenuCallBack([this]() { journal.push_back("close"); });
    menu->setMainButton("plate.png", main.x, main.y);
    scene->addChild(menu, zOrder);
    return menu;
  }

  // Both helpers dereference the button without a check, so the tag must exist. The menu itself is
  // not moved, so the positions can be compared with window coordinates.
  static Vec2 at(KuPopupMenu* menu, int tag) { return menu->getButtonByTag(tag)->getPosition(); }
  static bool shown(KuPopupMenu* menu, int tag) { return menu->getButtonByTag(tag)->isVisible(); }
};

TEST_F(PopupMenuTest, RowsOpenTowardsTheCentreOfTheWindowAndCloseUnderTheMainButton) {
  struct Case {
    Vec2 main;
    Vec2 step;
  };
  // One main button near each corner of the 400 x 300 window. The row turns towards the centre on
  // each axis separately: from (350, 50) the horizontal row runs left and the vertical one up.
  const Case cases[] = {
      {{50, 50}, {kDx, kDy}},
      {{350, 250}, {-kDx, -kDy}},
      {{350, 50}, {-kDx, kDy}},
      {{50, 250}, {kDx, -kDy}},
  };
  for (const Case& c : cases) {
    KuPopupMenu* menu = addMenu(c.main);
    menu->addHorizontalButton("plate.png", 11);
    menu->addHorizontalButton("plate.png", 12);
    menu->addVerticalButton("plate.png", 21);
    gfx.step();
    menu->onEnter();  // the closed places of the buttons added after entering
    EXPECT_FALSE(shown(menu, 11));
    EXPECT_EQ(at(menu, 12), c.main);

    // Passing false leaves out the click report, which is why the journal below holds just "open"
    // and "close".
    menu->openMenu(false);
    gfx.stepSeconds(0.3f);
    EXPECT_TRUE(menu->isOpened());
    EXPECT_EQ(at(menu, 11), c.main + Vec2(c.step.x, 0));
    // The second button stands two steps out. For the first case that is 50 + 2 * 30 = 110 across,
    // at the height of the main button.
    EXPECT_EQ(at(menu, 12), c.main + Vec2(2 * c.step.x, 0));
    EXPECT_EQ(at(menu, 21), c.main + Vec2(0, c.step.y));
    EXPECT_TRUE(shown(menu, 11) && shown(menu, 12) && shown(menu, 21));
    // The open image's name is formed by putting "_opened" before the extension of the main image.
    EXPECT_STREQ(menu->getButtonByTag(3101)->getSpriteFileName(), "plate_opened.png");

    menu->closeMenu(false, false);
    gfx.stepSeconds(0.3f);
    EXPECT_FALSE(menu->isOpened());
    EXPECT_EQ(at(menu, 12), c.main);
    EXPECT_FALSE(shown(menu, 11) || shown(menu, 12) || shown(menu, 21));
    EXPECT_STREQ(menu->getButtonByTag(3101)->getSpriteFileName(), "plate.png");
    EXPECT_EQ(take(), (Journal{"open", "close"}));
    // The next case adds a menu with the same tags and images, so this one has to leave the scene
    // first.
    menu->removeFromParent();
  }
}

TEST_F(PopupMenuTest, TagWithoutButtonTakesNoPlaceInTheRow) {
  KuPopupMenu* menu = addMenu(Vec2(50, 50));
  menu->addHorizontalButton("plate.png", 11);
  menu->addHorizontalButton("plate.png", 12);
  // Tag 99 belongs to no button. The count still includes it, since it counts tags in the list,
  // but the layout skips it: button 12 takes the second place at 110, not the third at 140.
  menu->setHorizontalButtonTags({11, 99, 12});
  EXPECT_EQ(menu->getHorizontalButtonCount(), 3);
  menu->openMenu(false);
  gfx.stepSeconds(0.3f);
  EXPECT_EQ(at(menu, 12), Vec2(50 + 2 * kDx, 50));
}

TEST_F(PopupMenuTest, FixedButtonStaysVisibleAtItsOwnPlaceWhenClosed) {
  KuPopupMenu* menu = addMenu(Vec2(50, 50));
  // A fixed button belongs to the row but does not retreat when the menu closes. It keeps the
  // first place, 50 + 20 = 70 up, and the ordinary button 22 opens to the second at 90.
  menu->addFixedVerticalButton("plate.png", 21);
  menu->addVerticalButton("plate.png", 22);
  // Entering places the buttons for the closed state. They were added after the menu had entered
  // the scene, so it is called again by hand.
  menu->onEnter();
  EXPECT_TRUE(shown(menu, 21));
  EXPECT_EQ(at(menu, 21), Vec2(50, 50 + kDy));
  EXPECT_FALSE(shown(menu, 22));

  menu->openMenu(false);
  // Read in the middle of the animation on purpose: a fixed button that started from the main
  // button and slid back out would be caught off its place here.
  gfx.stepSeconds(0.1f);
  EXPECT_EQ(at(menu, 21), Vec2(50, 50 + kDy)) << "listed first: it does not move";
  gfx.stepSeconds(0.2f);
  EXPECT_EQ(at(menu, 22), Vec2(50, 50 + 2 * kDy));

  menu->closeMenu(false, false);
  gfx.stepSeconds(0.3f);
  EXPECT_TRUE(shown(menu, 21));
  EXPECT_EQ(at(menu, 21), Vec2(50, 50 + kDy));
  EXPECT_FALSE(shown(menu, 22));
}

TEST_F(PopupMenuTest, MainButtonClickTogglesAndReportsAndClosedRowsStackUnderIt) {
  KuPopupMenu* menu = addMenu(Vec2(50, 50));
  menu->addHorizontalButton("plate.png", 11);
  menu->addHorizontalButton("plate.png", 12);
  menu->onEnter();
  // The orders are compared relative to the main button. Closed buttons lie below it, each one
  // deeper than the one before, so the main button covers the stack and gets the tap.
  const int mainZ = menu->getButtonByTag(3101)->getLocalZOrder();
  EXPECT_EQ(menu->getButtonByTag(11)->getLocalZOrder(), mainZ - 1);
  EXPECT_EQ(menu->getButtonByTag(12)->getLocalZOrder(), mainZ - 2);

  gfx.tap(1, Vec2(50, 50));
  EXPECT_TRUE(menu->isOpened());
  // The state callback runs before the click report.
  EXPECT_EQ(take(), (Journal{"open", "menu:3101"}));
  // Closing at once overtakes the opening move still running.
  gfx.tap(1, Vec2(50, 50));
  // Had the opening move not been stopped, it could still carry button 12 away from the main
  // button during these frames.
  gfx.stepSeconds(0.3f);
  EXPECT_FALSE(menu->isOpened());
  EXPECT_EQ(at(menu, 12), Vec2(50, 50));
  EXPECT_FALSE(shown(menu, 12));
  EXPECT_EQ(take(), (Journal{"close", "menu:3101"}));
}

TEST_F(PopupMenuTest, ClosingAClosedMenuDoesNothingUnlessImmediate) {
  KuPopupMenu* menu = addMenu(Vec2(50, 50));
  // The menu is closed already, so even the requested click report is left out. The immediate form
  // below skips that check and reports a close regardless.
  menu->closeMenu(true, false);
  EXPECT_TRUE(take().empty());
  menu->closeMenu(true, true);
  EXPECT_EQ(take(), (Journal{"close", "menu:3101"}));
  menu->openMenu(true);
  // Opening an open menu is ignored too; the journal holds one pair for both calls.
  menu->openMenu(true);
  EXPECT_EQ(take(), (Journal{"open", "menu:3101"}));
  menu->toggleMenu(true);
  EXPECT_EQ(take(), (Journal{"close", "menu:3101"}));
}

TEST_F(PopupMenuTest, AutoCloseClosesOnATouchAnywhereThatStillReachesTheNodeBelow) {
  KuToolbar* below = addToolbar("below", 1);
  plate(below, 5, Vec2(200, 150));
  KuPopupMenu* menu = addMenu(Vec2(50, 50));
  menu->addHorizontalButton("plate.png", 11);
  menu->setAutoCloseMenu(true);
  menu->openMenu(false);
  gfx.stepSeconds(0.3f);
  take();
  gfx.tap(1, Vec2(200, 150));
  // The touch hits neither the main button nor the row, yet the menu closes and reports the main
  // button's tag. The menu is in front and acts first, then the toolbar below gets its click,
  // because the menu does not swallow the touch.
  EXPECT_FALSE(menu->isOpened());
  EXPECT_EQ(take(), (Journal{"close", "menu:3101", "below:5"}));
  gfx.stepSeconds(0.3f);
  EXPECT_FALSE(shown(menu, 11));

  // Closed, the touch only reaches the node below.
  gfx.tap(1, Vec2(200, 150));
  EXPECT_EQ(take(), Journal{"below:5"});
  menu->setAutoCloseMenu(false);
  menu->openMenu(false);
  // With the setting off again the same touch leaves the menu open.
  gfx.tap(1, Vec2(200, 150));
  EXPECT_TRUE(menu->isOpened());
}

TEST_F(PopupMenuTest, RemovingAButtonOfAnOpenMenuClosesItAndRemovesTheButtonLater) {
  KuPopupMenu* menu = addMenu(Vec2(50, 50));
  menu->addFixedHorizontalButton("plate.png", 11);
  menu->addVerticalButton("plate.png", 21);
  // A second button with the same tag, needed for the duplicate check at the end.
  menu->addVerticalButton("plate.png", 21);
  menu->openMenu(false);
  gfx.stepSeconds(0.3f);
  take();
  // On an open menu the tag leaves both lists and the menu closes during the call, but the button
  // node stays until the closing animation is over. Until then getButtonByTag still finds it.
  menu->removeItem(11);
  EXPECT_FALSE(menu->isOpened());
  EXPECT_EQ(take(), (Journal{"close", "menu:3101"}));
  EXPECT_NE(menu->getButtonByTag(11), nullptr);
  EXPECT_TRUE(menu->getHorizontalButtonTags().empty());
  EXPECT_TRUE(menu->getFixedHorizontalButtonTags().empty());
  gfx.stepSeconds(0.55f);
  EXPECT_EQ(menu->getButtonByTag(11), nullptr);

  // Closed: at once, and only the first occurrence of a tag leaves a list.
  menu->removeItem(21);
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(menu->getVerticalButtonTags(), std::vector<int>{21});
  // An unknown tag changes nothing; the remaining 21 is still counted.
  menu->removeItem(404);
  EXPECT_EQ(menu->getVerticalButtonCount(), 1);
}

TEST_F(PopupMenuTest, BackKeyClicksABackButtonHiddenInAClosedRow) {
  KuPopupMenu* menu = addMenu(Vec2(50, 50));
  menu->addVerticalButton("plate.png", 3103);
  menu->onEnter();
  ASSERT_FALSE(shown(menu, 3103));
  // A hidden button in a plain toolbar is not clicked by the back key unless setInvisibleBackKey
  // is set. This menu clicks it without the test setting the flag, so the key works while the row
  // is closed.
  gfx.pressBack();
  EXPECT_EQ(take(), Journal{"menu:3103"});
}

}  // namespace
}  // namespace widget_test
