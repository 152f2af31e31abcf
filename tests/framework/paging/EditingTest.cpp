/*
 * Inserts, removes, selects and resizes entries of scroll lists while the harness steps time
 * forward, and checks positions, tags and lengths before and after. An edit changes the item count
 * and the tags at once, while the followers slide; the new scroll length and the callback come
 * only when the slide is over. An inserted node joins the list at that point too. Tests therefore
 * look at the pending state first and then step past delay plus duration.
 */
#include "engine/actions/ActionInterval.h"
#include "tests/framework/paging/PagingTestSupport.h"

namespace paging_test {
namespace {

using Strings = std::vector<std::string>;

// Reads where the node stands at this moment, so during a slide it gives a point in between; the
// tests step past the slide first.
float x(VoScrollLayer* list, int index) { return list->getItem(index)->getContentNode()->getPositionX(); }

TEST_F(PagingTest, InsertionBeyondTheEndAppendsAndJoinsAfterTheSlide) {
  VoHScrollLayer* list = hlist(3);
  VoScrollItem* item = box(100, 100);
  engine::Node* node = item->getContentNode();
  node->setPosition(Vec2(900, 40));
  scene->addChild(node);
  int done = 0;
  // Index 99 is taken as 3, the end of the list. The new extent runs from 300 to 400, so the
  // target is 400 - 100 / 2 = 350, and y stays at the node's own 40.
  const Vec2 target = list->insertItem(99, item, 0.2f, [&done](VoScrollLayer*) { ++done; }, 0.1f);
  // The last entry's node stands at its extent's end minus half its displayed size.
  EXPECT_EQ(target, Vec2(350, 40));
  EXPECT_EQ(list->getItemCount(), 4);
  EXPECT_EQ(node->getTag(), 3);
  EXPECT_FLOAT_EQ(list->getScrollContentWidth(), 300.f);  // pending: the old length
  // The delay of 0.1 and the slide of 0.2 end at 0.3 seconds. At 0.25 the node still belongs to
  // the scene, and the next 0.1 carries it past the end.
  harness.stepSeconds(0.25f);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(node->getParent(), scene);
  harness.stepSeconds(0.1f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(node->getParent(), list);
  EXPECT_EQ(node->getPosition(), Vec2(350, 40));
  EXPECT_EQ(list->getItem(3)->getContentBase()->getSavedPosition(), Vec2(350, 40));
  EXPECT_FLOAT_EQ(list->getScrollContentWidth(), 400.f);
}

TEST_F(PagingTest, InsertionAtANegativeIndexGoesToTheFrontAndShiftsTheOthers) {
  VoHScrollLayer* list = hlist(3);
  engine::Node* formerFirst = list->getItem(0)->getContentNode();
  VoScrollItem* item = box(60, 100);
  const Vec2 target = list->insertItem(-4, item, 0.2f);
  // The index is taken as 0, and half the entry's width of 60 gives 30.
  EXPECT_EQ(target.x, 30.f);
  EXPECT_EQ(list->getItem(0), item);
  EXPECT_EQ(formerFirst->getTag(), 1);
  EXPECT_EQ(list->getItem(3)->getContentNode()->getTag(), 3);
  harness.stepSeconds(0.3f);
  // Insertion shifts by the new extent alone.
  EXPECT_FLOAT_EQ(formerFirst->getPositionX(), 60.f);
  EXPECT_FLOAT_EQ(x(list, 3), 260.f);
  EXPECT_EQ(list->getItem(1)->getContentBase()->getSavedPosition().x, 60.f);
  EXPECT_EQ(item->getContentNode()->getParent(), list);
  EXPECT_FLOAT_EQ(list->getScrollContentWidth(), 360.f);
}

TEST_F(PagingTest, TwoPendingInsertionsBothCompleteInTheOrderOfTheirDelays) {
  VoHScrollLayer* list = hlist(2);
  Strings done;
  list->insertItem(0, box(100, 100), 0.1f, [&done](VoScrollLayer*) { done.push_back("late"); }, 0.3f);
  list->insertItem(0, box(100, 100), 0.1f, [&done](VoScrollLayer*) { done.push_back("early"); }, 0.f);
  harness.stepSeconds(0.6f);
  // The first insertion ends after 0.3 + 0.1 = 0.4 seconds and the second after 0.1, so the one
  // asked for last finishes first and neither cancels the other.
  EXPECT_EQ(done, (Strings{"early", "late"}));
  EXPECT_EQ(list->getItemCount(), 4);
  EXPECT_FLOAT_EQ(list->getScrollContentWidth(), 400.f);
}

TEST_F(PagingTest, RemovalShiftsTheFollowersByTheExtentAndTheSpacing) {
  VoHScrollLayer* list = VoHScrollLayer::create();
  list->initWithItems(boxes(4, 100, 100), Rect(0, 0, 300, 100), nullptr, false, 255,
                      engine::Color3B::WHITE, false, false, true, 10.f);
  watch(list);
  scene->addChild(list);
  EXPECT_FLOAT_EQ(x(list, 3), 330.f);
  EXPECT_FLOAT_EQ(list->getScrollContentWidth(), 440.f);
  engine::Node* removed = list->getItem(1)->getContentNode();
  // Removal with true detaches the node from the list, which may hold its last reference, so the
  // test keeps its own to be able to ask for the parent afterwards.
  removed->retain();
  int done = 0;
  list->removeItem(1, 0.2f, true, [&done](VoScrollLayer*) { ++done; });
  EXPECT_EQ(removed->getParent(), nullptr);
  EXPECT_EQ(list->getItemCount(), 3);
  EXPECT_EQ(list->getItem(1)->getContentNode()->getTag(), 1);
  EXPECT_EQ(list->getItem(2)->getContentNode()->getTag(), 2);
  EXPECT_FLOAT_EQ(list->getScrollContentWidth(), 440.f);
  harness.stepSeconds(0.3f);
  // Entries stand 100 + 10 apart, at 0, 110, 220 and 330. The two followers each move back by 110,
  // and the length falls from 440 to 330.
  EXPECT_FLOAT_EQ(x(list, 1), 110.f);
  EXPECT_FLOAT_EQ(x(list, 2), 220.f);
  EXPECT_FLOAT_EQ(list->getScrollContentWidth(), 330.f);
  EXPECT_EQ(done, 1);
  removed->release();
}

TEST_F(PagingTest, RemovingTheLastItemMovesNothingAndStillRefreshes) {
  VoHScrollLayer* list = hlist(4);
  engine::Node* last = list->getItem(3)->getContentNode();
  int done = 0;
  list->removeItem(last, 0.2f, false, [&done](VoScrollLayer*) { ++done; });
  EXPECT_EQ(last->getParent(), list);  // left for the caller
  // No entry follows the removed one, so no slide is started; the callback and the new length must
  // arrive all the same.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list->getItem(i)->getContentNode()->getNumberOfRunningActions(), 0u);
  harness.stepSeconds(0.3f);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(x(list, 2), 200.f);
  EXPECT_FLOAT_EQ(list->getScrollContentWidth(), 300.f);
}

TEST_F(PagingTest, RemovingWhatIsNotInTheListDoesNothing) {
  VoHScrollLayer* list = hlist(3);
  int done = 0;
  auto count = [&done](VoScrollLayer*) { ++done; };
  VoScrollItem* stranger = box(100, 100);
  list->removeItem(stranger, 0.1f, true, count);
  // Unlike insertion, removal does not pull an index into range: 3 is one past the last entry, and
  // neither it nor -1 removes anything or runs the callback.
  list->removeItem(3, 0.1f, true, count);
  list->removeItem(-1, 0.1f, true, count);
  harness.stepSeconds(0.3f);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(list->getItemCount(), 3);
}

TEST_F(PagingTest, VerticalInsertionSlidesTheFollowersDown) {
  VoVScrollLayer* list = vlist(2);
  engine::Node* second = list->getItem(1)->getContentNode();
  EXPECT_FLOAT_EQ(second->getPositionY(), 100.f);
  VoScrollItem* item = box(100, 50);
  item->getContentNode()->setPosition(Vec2(7, 0));
  const Vec2 target = list->insertItem(1, item, 0.1f);
  // Vertical lists count down from the top of the 300-point window: 100 for the entry above, then
  // half of the new 50. The follower sinks by the full 50, from 100 to 50.
  EXPECT_EQ(target, Vec2(7, 300 - 100 - 25));
  harness.stepSeconds(0.2f);
  EXPECT_FLOAT_EQ(second->getPositionY(), 50.f);
  EXPECT_FLOAT_EQ(list->getScrollContentHeight(), 250.f);
}

TEST_F(PagingTest, SelectingMinusOneClearsThePreviousSelection) {
  VoHScrollLayer* list = hlist(3);
  list->setSelectedItem(1);
  EXPECT_TRUE(list->getItem(1)->getContentBase()->isSelected());
  list->setSelectedItem(-1);
  EXPECT_FALSE(list->getItem(1)->getContentBase()->isSelected());
  EXPECT_EQ(list->getSelectedItem(), -1);
  EXPECT_EQ(list->getPreSelectedItem(), 1);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(list->getItem(i)->getContentBase()->isSelected());
}

TEST_F(PagingTest, RefreshingAPausedListChangesTheLengthWithoutMovingIt) {
  VoHScrollLayer* list = hlist(6);
  // Lies beyond the end on purpose: six entries of 100 in a window of 300 end at 300 - 600 = -300,
  // so an unpaused refresh would pull the list back.
  list->setPosition(Vec2(-500, 0));
  list->pauseScroll();
  list->getItem(0)->setWidth(200);
  list->refreshScrollContent();
  settle();
  EXPECT_FLOAT_EQ(list->getScrollContentWidth(), 700.f);
  EXPECT_EQ(list->getPositionX(), -500.f);

  list->resumeScroll();
  harness.stepSeconds(0.2f);
  list->refreshScrollContent();
  settle();
  // With the first entry widened to 200 the length is 700, so the end lies at 300 - 700 = -400.
  // Setting the length directly afterwards changes only the length, even when it is shorter than
  // the window.
  EXPECT_FLOAT_EQ(list->getPositionX(), -400.f);  // settled at the new end
  list->setScrollContentLength(50);
  EXPECT_FLOAT_EQ(list->getScrollContentWidth(), 50.f);
  EXPECT_FLOAT_EQ(list->getPositionX(), -400.f);
}

TEST_F(PagingTest, AListDestroyedWithAPendingInsertionLetsTheNodeGo) {
  VoHScrollLayer* list = hlist(2);
  VoScrollItem* item = box(100, 100);
  engine::Node* node = item->getContentNode();
  node->retain();
  list->insertItem(0, item, 1.f);
  EXPECT_EQ(node->getReferenceCount(), 3u);  // ours, the pending step's, the pool's
  list->removeFromParent();
  // One frame lets the pool drop its reference, and the destroyed list has given up the pending
  // step's, so only the test's own is left.
  harness.step();
  EXPECT_EQ(node->getReferenceCount(), 1u);
  node->release();
}

}  // namespace
}  // namespace paging_test
