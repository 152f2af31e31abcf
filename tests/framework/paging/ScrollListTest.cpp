/*
 * Drives horizontal and vertical scroll lists with simulated touches and stepped time, and
 * compares the outcome with numbers worked out by hand. A drag moves the list with the finger, its
 * duration decides how far a glide follows, and settle() usually runs before a resting position is
 * read. The default horizontal list acts as 600 points of items in a 300-point window, so x runs
 * from 0 down to -300. The counters stops and pageChanges pile up in the fixture, so loops that
 * check them reset them first.
 */
#include <algorithm>

#include "framework/VoTrackBar.h"
#include "tests/framework/paging/PagingTestSupport.h"

namespace paging_test {
namespace {

using Strings = std::vector<std::string>;

// In a window 100 wide an extent reads as a percentage of a page. 105 leaves a rest of 5, which is
// not past the limit, so one page is enough; 106 gets a second. By the same rule content of 4 has
// zero pages.
TEST_F(PagingTest, PageCountAddsAPageOnlyPastFivePercent) {
  struct Case {
    float extent;
    float pages;
  };
  const Case cases[] = {{105, 1}, {106, 2}, {100, 1}, {200, 2}, {50, 1}, {4, 0}};
  for (const Case& c : cases) {
    VoHScrollLayer* list = VoHScrollLayer::create();
    list->initWithItems({box(c.extent, 10)}, Rect(0, 0, 100, 10), nullptr, false, 255,
                        engine::Color3B::WHITE, false, false, false);
    EXPECT_EQ(list->getPageCount(), c.pages) << "extent " << c.extent;
  }
}

// The factor is a whole-number division: 150 ms gives 1 and a rest at -40 - 40 = -80, while 250 ms
// gives 0 and no glide. A movement of 30 gets no glide although its factor is 1. At 1 ms the
// factor is 200, and the list ends at its bound, -300.
TEST_F(PagingTest, HorizontalReleaseGlidesByTheWholeNumberFactor) {
  struct Case {
    int ms;
    float finger;  // movement along x
    float expected;
  };
  // The drag itself moves the list by the finger's movement; the glide adds (200 / ms) times it.
  const Case cases[] = {{150, -40, -80},  {100, -40, -120}, {250, -40, -40},
                        {300, -40, -40},  {150, -30, -30},  {1, -40, -300}};
  for (const Case& c : cases) {
    VoHScrollLayer* list = hlist();
    // Reset after hlist(), so that stops from setting up the list or from the previous case do not
    // count.
    stops = 0;
    drag(Vec2(250, 50), Vec2(250 + c.finger, 50), c.ms);
    settle();
    EXPECT_FLOAT_EQ(list->getPositionX(), c.expected) << c.ms << " ms, " << c.finger;
    EXPECT_EQ(list->getPositionY(), 0.f);
    EXPECT_EQ(stops, 1) << c.ms << " ms";
    list->removeFromParent();
  }
}

// Aims of 120 and -400 turn back at 50 and -350, so the overshoot is 50 points here, not the full
// aim. The peak passes within a moment, hence the sampling after each step and the tolerance of
// half a point.
TEST_F(PagingTest, AFlingPastAnEndOvershootsAndBouncesBack) {
  VoHScrollLayer* list = hlist();
  drag(Vec2(100, 50), Vec2(140, 50), 100);  // aims at 40 + 80, past the start
  float highest = list->getPositionX();
  for (int i = 0; i < 60; ++i) {
    harness.step();
    highest = std::max(highest, list->getPositionX());
  }
  EXPECT_NEAR(highest, 50.f, 0.5f);
  EXPECT_FLOAT_EQ(list->getPositionX(), 0.f);

  list->setPosition(Vec2(-280, 0));
  drag(Vec2(200, 50), Vec2(160, 50), 100);  // aims at -320 - 80, past the end
  float lowest = list->getPositionX();
  for (int i = 0; i < 60; ++i) {
    harness.step();
    lowest = std::min(lowest, list->getPositionX());
  }
  EXPECT_NEAR(lowest, -350.f, 0.5f);
  EXPECT_FLOAT_EQ(list->getPositionX(), -300.f);
}

// The share of a finger step that reaches the list is worked out anew for each move and fits 50 /
// (50 + distance beyond the bound). At 50 beyond, 10 points become 5; at 55 beyond, about 4.76.
TEST_F(PagingTest, BeyondABoundTheListFollowsTheFingerLessAndSettlesBack) {
  VoHScrollLayer* list = hlist();
  list->setPosition(Vec2(50, 0));
  harness.touchBegin(0, Vec2(100, 50));
  harness.touchMove(0, Vec2(110, 50));
  EXPECT_FLOAT_EQ(list->getPositionX(), 55.f);  // 50 beyond: half the step
  harness.touchMove(0, Vec2(120, 50));
  EXPECT_FLOAT_EQ(list->getPositionX(), 55.f + 10.f * 50.f / 105.f);
  advanceMs(500);
  harness.touchEnd(0, Vec2(120, 50));
  settle();
  EXPECT_FLOAT_EQ(list->getPositionX(), 0.f);
  EXPECT_EQ(stops, 2);  // the entrance's page and the bounce
}

TEST_F(PagingTest, ANewTouchStopsTheGlideWhereItIs) {
  VoHScrollLayer* list = hlist();
  drag(Vec2(250, 50), Vec2(210, 50), 100);
  harness.step(3);
  const float during = list->getPositionX();
  // The glide must still be under way, past the drag's own -40 and short of its aim at -120. A
  // finished glide would stand still as well and make the check after the touch meaningless.
  ASSERT_LT(during, -40.f);
  ASSERT_GT(during, -120.f);
  harness.touchBegin(0, Vec2(150, 50));
  harness.step(30);
  EXPECT_FLOAT_EQ(list->getPositionX(), during);
  harness.touchEnd(0, Vec2(150, 50));
}

// Vertical positions grow from 0 to 300 as later items come into view. 40 points in 150 ms have
// factor 1 and rest at 80; 260 points in the same time aim at 520 and are held to 300.
TEST_F(PagingTest, VerticalListScrollsUpToShowLaterItems) {
  VoVScrollLayer* list = vlist();
  EXPECT_EQ(list->getMinPosition(), 0.f);
  EXPECT_EQ(list->getMaxPosition(), 300.f);
  drag(Vec2(50, 100), Vec2(50, 140), 150);
  settle();
  EXPECT_FLOAT_EQ(list->getPositionY(), 80.f);
  EXPECT_EQ(list->getPositionX(), 0.f);

  drag(Vec2(50, 200), Vec2(50, 100), 500);  // down past the start, slowly
  settle();
  EXPECT_FLOAT_EQ(list->getPositionY(), 0.f);

  drag(Vec2(50, 20), Vec2(50, 280), 150);  // a long fling upwards ends at the last page
  settle();
  EXPECT_FLOAT_EQ(list->getPositionY(), 300.f);
  EXPECT_EQ(list->getLastPagePosition(), Vec2(0, 300));
}

// The limit is strict: 101 points turn the page and 100 do not. On the first page a finger moving
// right has nowhere to go back to, and 250 points still turn one page, not two.
TEST_F(PagingTest, PagingReleaseTurnsThePageOnlyPastOneHundredPoints) {
  struct Case {
    float finger;
    float page;
    Strings changes;
  };
  const Case cases[] = {{-101, 1, {"0>1"}}, {-100, 0, {}}, {101, 0, {}}, {-250, 1, {"0>1"}}};
  for (const Case& c : cases) {
    VoHScrollLayer* list = hlist();
    list->setPagingEnabled(true);
    pageChanges.clear();
    drag(Vec2(260, 50), Vec2(260 + c.finger, 50), 800, 4);
    settle();
    EXPECT_EQ(list->getCurrentPage(), c.page) << c.finger;
    EXPECT_FLOAT_EQ(list->getPositionX(), -300.f * c.page) << c.finger;
    EXPECT_EQ(pageChanges, c.changes) << c.finger;
    list->removeFromParent();
  }
}

// The sign is opposite to the horizontal list: page 1 lies at y = 300, not at -300. Both drags
// cover 110 points, just past the limit.
TEST_F(PagingTest, VerticalPagingTurnsForwardWhenTheFingerGoesUp) {
  VoVScrollLayer* list = vlist();
  list->setPagingEnabled(true);
  drag(Vec2(50, 50), Vec2(50, 160), 800, 4);
  settle();
  EXPECT_EQ(list->getCurrentPage(), 1.f);
  EXPECT_FLOAT_EQ(list->getPositionY(), 300.f);
  drag(Vec2(50, 250), Vec2(50, 140), 800, 4);
  settle();
  EXPECT_EQ(list->getCurrentPage(), 0.f);
  EXPECT_FLOAT_EQ(list->getPositionY(), 0.f);
  EXPECT_EQ(pageChanges, (Strings{"0>1", "1>0"}));
}

TEST_F(PagingTest, PageDotsFollowTheCurrentPage) {
  VoHScrollLayer* list = hlist(9);
  list->setPagingEnabled(true);
  VoTrackBar* dots = VoTrackBar::create();
  scene->addChild(dots);
  list->setPageChangedTrackbar(dots);
  EXPECT_EQ(dots->getCount(), 3);
  // Setting a count on a bar selects its second dot, so index 0 shows that attaching the bar also
  // passes on the list's current page.
  EXPECT_EQ(dots->getSelectedIndex(), 0);
  EXPECT_TRUE(dots->isVisible());
  list->showNextPage();
  EXPECT_EQ(dots->getSelectedIndex(), 1);
  drag(Vec2(260, 50), Vec2(120, 50), 800, 4);
  settle();
  EXPECT_EQ(dots->getSelectedIndex(), 2);

  VoHScrollLayer* single = hlist(3);
  VoTrackBar* one = VoTrackBar::create();
  single->setPageChangedTrackbar(one);
  EXPECT_FALSE(one->isVisible());
}

// Nine items make pages 0 to 2. With page scrolling on, a request outside that range goes to the
// nearest end, so 7 shows 2; with it off the request goes round, so -1 shows 2 and 3 shows 0.
TEST_F(PagingTest, ShowPageClampsWithPageScrollingAndWrapsWithout) {
  struct Case {
    bool pageScroll;
    float asked;
    float shown;
  };
  const Case cases[] = {{true, -1, 0}, {true, 3, 2}, {true, 7, 2},
                        {false, -1, 2}, {false, 3, 0}, {false, 1, 1}};
  for (const Case& c : cases) {
    VoHScrollLayer* list = hlist(9);
    list->setPagingEnabled(true);
    list->setIsPageScrollAni(c.pageScroll);
    list->showPage(c.asked, false, true);
    EXPECT_EQ(list->getCurrentPage(), c.shown) << c.pageScroll << " " << c.asked;
    if (!c.pageScroll) {
      EXPECT_FLOAT_EQ(list->getPositionX(), -300.f * c.shown);  // no animation
    }
    // The double negative asks for equality: isMoveAble() has to match the page-scroll flag.
    EXPECT_FALSE(list->isMoveAble() != c.pageScroll);
    list->removeFromParent();
  }
}

// Six items make pages 0 and 1, so the request leads nowhere and listeners must not hear of it.
// The log is emptied after showPage() to hold what showNextPage() alone causes.
TEST_F(PagingTest, NextPageOnTheLastPageStaysAndRaisesNoChange) {
  VoHScrollLayer* list = hlist(6);
  list->setPagingEnabled(true);
  list->showPage(1, false, false);
  pageChanges.clear();
  list->showNextPage();
  settle();
  EXPECT_EQ(list->getCurrentPage(), 1.f);
  EXPECT_FLOAT_EQ(list->getPositionX(), -300.f);
  EXPECT_TRUE(pageChanges.empty());
}

// Page 2 would begin at -200, but the content is 210 long and would leave most of the window blank
// there. The list stops at 100 - 210 = -110 instead.
TEST_F(PagingTest, AShortLastPageOfWideItemsStopsAtTheEnd) {
  // 3 x 70 in a window of 100: 3 pages, and no item covers half of the third.
  VoHScrollLayer* list = VoHScrollLayer::create();
  list->initWithItems(boxes(3, 70, 100), Rect(0, 0, 100, 100), nullptr, false, 255,
                      engine::Color3B::WHITE, false, false, false);
  scene->addChild(list);
  ASSERT_EQ(list->getPageCount(), 3.f);
  // Start values that no correct answer here can have, to tell written results from untouched
  // ones. With no first item found, first becomes -1 and offset is left alone, so first has to be
  // checked before offset is used.
  int first = 7, last = 7;
  float offset = 12345.f;
  list->getPageItems(2, first, last, offset);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(last, 2);
  EXPECT_EQ(offset, 12345.f);
  list->showPage(2, false, false);
  EXPECT_FLOAT_EQ(list->getPositionX(), list->getMinPosition());
  EXPECT_FLOAT_EQ(list->getPositionX(), -110.f);
}

// The children cover 0..80, 100..180 and 200..280, so the gaps are split at 90 and 190 and the
// entries are 90, 100 and 90 wide. The last one ends with its child at 280, not at the layer's
// edge. Entry widths ignore the list's scale, while the content width includes it: 280 * 2 = 560.
TEST_F(PagingTest, SubNodeEntriesReachHalfwayIntoTheGaps) {
  VoHScrollLayer* list = VoHScrollLayer::create();
  list->setContentSize(Size(300, 50));
  const float lefts[] = {200, 0, 100};  // added out of order: the build sorts by x
  for (float x : lefts) {
    VoLayer* child = VoLayer::create();
    child->setContentSize(Size(80, 50));
    child->setPosition(Vec2(x, 0));
    list->addChild(child);
  }
  list->setScale(2.f);
  scene->addChild(list);
  list->initWithSubNodes(false);
  ASSERT_EQ(list->getItemCount(), 3);
  const float widths[] = {90, 100, 90};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(list->getItem(i)->getWidth(), widths[i]) << i;
    EXPECT_FLOAT_EQ(list->getItem(i)->getContentNode()->getPositionX(), 100.f * i);
    EXPECT_EQ(list->getItem(i)->getContentNode()->getTag(), i);
  }
  EXPECT_FLOAT_EQ(list->getScrollContentWidth(), 560.f);
  EXPECT_TRUE(list->isBuiltFromSubNodes());
}

// Item 0 is the highest child. The gaps are split at 190 and 90, so the entries span 190..300,
// 90..190 and 0..90. They fill the whole 300, unlike the horizontal build, which leaves out the
// space after its last child.
TEST_F(PagingTest, VerticalSubNodesCountFromTheTop) {
  VoVScrollLayer* list = VoVScrollLayer::create();
  list->setContentSize(Size(50, 300));
  const float bottoms[] = {200, 100, 0};
  for (float y : bottoms) {
    VoLayer* child = VoLayer::create();
    child->setContentSize(Size(50, 80));
    child->setPosition(Vec2(0, y));
    list->addChild(child);
  }
  scene->addChild(list);
  list->initWithSubNodes(false);
  ASSERT_EQ(list->getItemCount(), 3);
  const float heights[] = {300 - 190, 100, 190 - 100 - 0};  // top item reaches the layer's top
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(list->getItem(i)->getHeight(), heights[i]) << i;
  EXPECT_FLOAT_EQ(list->getItem(0)->getContentNode()->getPositionY(), 200.f);
  EXPECT_FLOAT_EQ(list->getScrollContentHeight(), 300.f);
}

TEST_F(PagingTest, ItemClicksCountOnlyInsideTheTouchRectangle) {
  VoHScrollLayer* list = hlist(6, true);
  Strings clicks;
  list->setOnItemClick([&clicks](engine::Node* node, VoTouchEvent*) {
    clicks.push_back(std::to_string(node->getTag()));
  });
  harness.tap(0, Vec2(150, 50));
  advanceMs(500);
  harness.tap(0, Vec2(350, 50));  // item 3, beyond the window
  advanceMs(500);
  // The touch starts on item 2, which must give it up to the list and report no click. At 500 ms
  // the glide factor is 0, so the list rests at exactly -100.
  drag(Vec2(250, 50), Vec2(150, 50), 500, 3);  // a drag that starts on an item scrolls
  settle();
  EXPECT_EQ(clicks, (Strings{"1"}));
  EXPECT_FLOAT_EQ(list->getPositionX(), -100.f);
}

// The list's index and the selected flag on an item's content have to stay in step: a click on
// another item clears the old flag and keeps the old index as the previous selection.
TEST_F(PagingTest, ItemSelectionFollowsClicks) {
  VoHScrollLayer* list = VoHScrollLayer::create();
  list->setItemSelectionEnabled(true);
  list->initWithItems(boxes(3, 100, 100), Rect(0, 0, 300, 100), nullptr, false, 200,
                      engine::Color3B::GRAY, false, false, true);
  scene->addChild(list);
  harness.tap(0, Vec2(250, 50));
  EXPECT_EQ(list->getSelectedItem(), 2);
  EXPECT_TRUE(list->getItem(2)->getContentBase()->isSelected());
  advanceMs(500);
  harness.tap(0, Vec2(50, 50));
  EXPECT_EQ(list->getSelectedItem(), 0);
  EXPECT_EQ(list->getPreSelectedItem(), 2);
  EXPECT_FALSE(list->getItem(2)->getContentBase()->isSelected());
}

// Twelve items make four pages of three, one character per item. Page 0 has one neighbour, hence
// items 0 to 5; page 2 brings in pages 1 to 3, items 3 to 11. showPageAndHideOther() drops the
// neighbours too.
TEST_F(PagingTest, LazyLoadingShowsOnlyThePageAndItsNeighbours) {
  VoHScrollLayer* list = hlist(12, false, true);
  list->setPagingEnabled(true);
  auto visible = [list] {
    std::string shown;
    for (int i = 0; i < list->getItemCount(); ++i) {
      shown += list->getItem(i)->getContentNode()->isVisible() ? '1' : '0';
    }
    return shown;
  };
  EXPECT_EQ(visible(), "111111000000");  // shown on entering
  list->showPage(2, false, false);
  EXPECT_EQ(visible(), "000111111111");
  list->showPage(3, false, false);
  EXPECT_EQ(visible(), "000000111111");
  list->showPageAndHideOther(1);
  EXPECT_EQ(visible(), "000111000000");
}

TEST_F(PagingTest, PausedListTakesNoDragUntilAfterResume) {
  VoHScrollLayer* list = hlist();
  list->pauseScroll();
  drag(Vec2(250, 50), Vec2(150, 50), 500, 3);
  settle();
  EXPECT_EQ(list->getPositionX(), 0.f);
  // Resuming takes effect late: three steps on, the list still counts as paused, and it is free
  // after a further 0.1 seconds. A drag made right after the call cannot be relied on to scroll.
  list->resumeScroll();
  harness.step(3);
  EXPECT_TRUE(list->isScrollPaused());
  harness.stepSeconds(0.1f);
  EXPECT_FALSE(list->isScrollPaused());
  drag(Vec2(250, 50), Vec2(150, 50), 500, 3);
  settle();
  EXPECT_FLOAT_EQ(list->getPositionX(), -100.f);
}

// The resume is still waiting when the second pause comes, so that pause has to cancel it. Half a
// second is well past the delay; a resume left waiting would have freed the list by then.
TEST_F(PagingTest, APauseAfterAResumeStaysPaused) {
  VoHScrollLayer* list = hlist();
  list->pauseScroll();
  list->resumeScroll();
  list->pauseScroll();
  harness.stepSeconds(0.5f);
  EXPECT_TRUE(list->isScrollPaused());
  EXPECT_FALSE(list->isEnabled());
}

// A limit cuts the drag off hard instead of damping it: 60 points to the right stop at the 20
// allowed beyond the start, and with 0 allowed at the other end the list stops at -300.
TEST_F(PagingTest, LimitedScrollClampsTheDragToTheBounds) {
  VoHScrollLayer* list = hlist();
  list->setLimitScroll(true, 20, 0);
  harness.touchBegin(0, Vec2(100, 50));
  harness.touchMove(0, Vec2(160, 50));
  EXPECT_FLOAT_EQ(list->getPositionX(), 20.f);
  harness.touchMove(0, Vec2(-500, 50));
  EXPECT_FLOAT_EQ(list->getPositionX(), -300.f);
  advanceMs(500);
  harness.touchEnd(0, Vec2(-500, 50));
  list->setLimitScroll(false);
  EXPECT_EQ(list->getMoveAbleRect(), Rect(0, 0, 0, 0));
}

// The spaces move the start from 0 to 30 and the end from -300 to -340. An item's scroll position
// is minus its far edge, -200 for item 1, held inside the bounds: item 5 would need -600 and gets
// -340.
TEST_F(PagingTest, SpacesWidenTheBoundsAndItemPositionsStayInside) {
  VoHScrollLayer* list = hlist();
  list->setScrollFirstLastSpace(30, 40);
  EXPECT_EQ(list->getMaxPosition(), 30.f);
  EXPECT_EQ(list->getMinPosition(), -340.f);
  EXPECT_EQ(list->getItemScrollPosition(-1), 0.f);
  EXPECT_EQ(list->getItemScrollPosition(1), -200.f);
  EXPECT_EQ(list->getItemScrollPosition(5), -340.f);
  list->showLast(false, false);
  settle();
  EXPECT_FLOAT_EQ(list->getPositionX(), -340.f);
}

TEST_F(PagingTest, ABackgroundScrollsWithTheItemsBehindThem) {
  VoHScrollLayer* list = hlist();
  VoLayer* back = VoLayer::create();
  list->setBackground(back, 5, 6);
  EXPECT_EQ(back->getParent(), list);
  EXPECT_EQ(back->getLocalZOrder(), -1000);
  VoLayer* other = VoLayer::create();
  list->setBackground(other, 0, 0);
  // The replaced node can still be read because the pool holds it until the step below; after that
  // the pointer must not be used.
  EXPECT_EQ(back->getParent(), nullptr);
  EXPECT_EQ(other->getParent(), list);
  harness.step();  // only the list holds it now
  // Setting the current background again is the delicate case: taking it off the list without
  // holding it would free the node before it is added back.
  list->setBackground(other, 1, 2);
  EXPECT_EQ(other->getParent(), list);
  EXPECT_EQ(other->getPosition(), Vec2(1, 2));
}

// The background's position is relative to the list. With the list at x = -120, the window's
// centre (150, 50) is reached at 150 + 120 = 270.
TEST_F(PagingTest, LockedDocumentBackgroundStaysAtTheWindowCentre) {
  VoHScrollLayer* list = hlist();
  engine::Node* background = engine::Node::create();
  list->getProtectedNode()->addChild(background, 0, 32020);
  list->lockLayerJsonBackground();
  list->setPosition(Vec2(-120, 0));
  harness.step();
  EXPECT_EQ(background->getPosition(), Vec2(270, 50));
}

}  // namespace
}  // namespace paging_test

namespace paging_test {
namespace {

// Without a limit this gesture peaks at 50; here the highest sample is 0. One of the two stops
// belongs to the list's entrance, so the fling reports its end even though it moves nothing.
TEST_F(PagingTest, ALimitedFlingPastAnEndWaitsInsteadOfOvershooting) {
  VoHScrollLayer* list = hlist();
  list->setLimitScroll(true);
  drag(Vec2(100, 50), Vec2(140, 50), 100);
  float highest = list->getPositionX();
  for (int i = 0; i < 60; ++i) {
    harness.step();
    highest = std::max(highest, list->getPositionX());
  }
  EXPECT_EQ(highest, 0.f);
  EXPECT_EQ(list->getPositionX(), 0.f);
  EXPECT_EQ(stops, 2);
}

// The window covers y 0 to 100, the touch rectangle -50 to 150. Taps at 130 and -40 miss the items
// but count for the one in that column; a tap at 160 counts for none.
TEST_F(PagingTest, AWiderTouchRectangleGivesLayerItemsTheirWholeColumn) {
  VoHScrollLayer* list = VoHScrollLayer::create();
  const Rect touch(0, -50, 300, 200);
  list->initWithItems(boxes(3, 100, 100), Rect(0, 0, 300, 100), &touch, false, 255,
                      engine::Color3B::WHITE, true, true, true);
  scene->addChild(list);
  std::vector<int> clicks;
  list->setOnItemClick([&clicks](engine::Node* node, VoTouchEvent*) { clicks.push_back(node->getTag()); });
  harness.tap(0, Vec2(150, 130));  // above the item, inside the touch rectangle
  advanceMs(500);
  harness.tap(0, Vec2(250, -40));
  advanceMs(500);
  harness.tap(0, Vec2(250, 160));  // outside it
  EXPECT_EQ(clicks, (std::vector<int>{1, 2}));
  EXPECT_EQ(list->getTouchRect(), touch);
}

// With 600 points of items, a window of 500 puts the end at -100, so a list at -300 is out of
// bounds and has to come back. There the window's left edge meets item 1, the page's first item.
TEST_F(PagingTest, ANewWindowMovesTheTouchAreaAndSettlesTheList) {
  VoHScrollLayer* list = hlist();
  list->setPosition(Vec2(-300, 0));
  list->setScrollRect(Rect(0, 0, 500, 100));  // now the end is at -100
  settle();
  EXPECT_FLOAT_EQ(list->getPositionX(), -100.f);
  EXPECT_EQ(list->getTouchRect(), Rect(0, 0, 500, 100));
  EXPECT_EQ(list->getCurrentPageFirstItem(), list->getItem(1));

  list->setPosition(Vec2(40, 20));
  list->resetScrollRectWithBoundingBox();
  EXPECT_EQ(list->getFirstPagePosition(), Vec2(40, 20));
  EXPECT_EQ(list->getScrollRect(), list->getBoundingBox());
}

}  // namespace
}  // namespace paging_test

namespace paging_test {
namespace {

// With spacing, items are placed by their leading edge, and the gap after the last one counts: 3 *
// 110 = 330. Without it the centre anchor stays, so a leading space of 20 puts the first centre at
// 20 + 50 = 70 and is not part of the length. Vertical lists count down from the top: 300 - 20 -
// 50 = 230.
TEST_F(PagingTest, SpacingAnchorsItemsAtTheirLeadingEdge) {
  struct Case {
    bool vertical;
    float spacing;
    float leading;
    std::vector<float> along;
    engine::Vec2 anchor;
    float length;
  };
  // Items are 100 x 100 with anchor (0.5, 0.5); a scroll window of 300 starting at 0.
  const Case cases[] = {
      {false, 10, 0, {0, 110, 220}, {0, 0.5f}, 330},
      {false, 0, 20, {70, 170, 270}, {0.5f, 0.5f}, 300},
      {true, 10, 0, {300, 190, 80}, {0.5f, 1}, 330},
      {true, 0, 20, {230, 130, 30}, {0.5f, 0.5f}, 300},
  };
  for (const Case& c : cases) {
    VoScrollItems items;
    for (int i = 0; i < 3; ++i) {
      VoLayer* layer = VoLayer::create();
      layer->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
      items.push_back(VoScrollItem::create(layer, 100, 100));
    }
    VoScrollLayer* list = c.vertical ? static_cast<VoScrollLayer*>(VoVScrollLayer::create())
                                     : static_cast<VoScrollLayer*>(VoHScrollLayer::create());
    const Rect window = c.vertical ? Rect(0, 0, 100, 300) : Rect(0, 0, 300, 100);
    list->initWithItems(items, window, nullptr, false, 255, engine::Color3B::WHITE, false, false,
                        false, c.spacing, c.leading);
    for (int i = 0; i < 3; ++i) {
      engine::Node* node = list->getItem(i)->getContentNode();
      EXPECT_FLOAT_EQ(c.vertical ? node->getPositionY() : node->getPositionX(), c.along[i])
          << c.vertical << " " << c.spacing << " " << i;
      EXPECT_EQ(node->getAnchorPoint(), c.anchor);
    }
    EXPECT_FLOAT_EQ(c.vertical ? list->getScrollContentHeight() : list->getScrollContentWidth(),
                    c.length);
  }
}

}  // namespace
}  // namespace paging_test

namespace paging_test {
namespace {

// An empty build clears the items and children but leaves the page count alone, so a count above 0
// does not prove that there are items to index.
TEST_F(PagingTest, AnEmptyListKeepsItsPagesAndSurvivesEveryOperation) {
  VoHScrollLayer* list = hlist(6, true, true);
  list->initWithItems({}, Rect(0, 0, 200, 100), nullptr, true, 255, engine::Color3B::WHITE,
                      true, false, true);
  EXPECT_EQ(list->getItemCount(), 0);
  EXPECT_EQ(list->getPageCount(), 2.f);  // the earlier build's
  EXPECT_EQ(list->getChildrenCount(), 0u);

  VoVScrollLayer* fresh = VoVScrollLayer::create();
  scene->addChild(fresh);
  EXPECT_EQ(fresh->getPageCount(), 0.f);
  EXPECT_EQ(fresh->getCurrentPageFirstItem(), nullptr);
  fresh->showNextPage();
  fresh->showLast(true, true);
  fresh->lazyLoadPage(true, 0);
  fresh->showPageAndHideOther(0);
  fresh->refreshScrollContent();
  fresh->removeItem(0, 0.1f, true);
  fresh->setSelectedItem(0);
  fresh->initWithSubNodes(true);
  EXPECT_EQ(fresh->getScrollContentHeight(), 0.f);
  harness.stepSeconds(0.5f);
  EXPECT_EQ(fresh->getItemCount(), 0);
}

}  // namespace
}  // namespace paging_test

namespace paging_test {
namespace {

// The list itself is the last owner of the items handed in. A rebuild that let go of the old items
// before holding the new ones would free them halfway.
TEST_F(PagingTest, RebuildingWithTheListsOwnItemsKeepsTheirNodes) {
  VoHScrollLayer* list = hlist(4);
  harness.step();  // the pool lets go: only the list holds the items and their nodes
  VoScrollItems same = list->getItems();
  std::reverse(same.begin(), same.end());
  list->initWithItems(same, Rect(0, 0, 200, 100), nullptr, false, 255, engine::Color3B::WHITE,
                      false, false, true);
  ASSERT_EQ(list->getItemCount(), 4);
  EXPECT_EQ(list->getChildrenCount(), 4u);
  EXPECT_EQ(list->getItem(0), same[0]);
  EXPECT_EQ(list->getItem(0)->getContentNode()->getParent(), list);
  EXPECT_FLOAT_EQ(list->getItem(3)->getContentNode()->getPositionX(), 300.f);
  EXPECT_EQ(list->getPageCount(), 2.f);
}

}  // namespace
}  // namespace paging_test
