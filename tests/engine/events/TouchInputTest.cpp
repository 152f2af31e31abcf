/*
 * Sends fingers going down, moving and lifting through the input layer and checks what listeners
 * on scene nodes, or on a separately set dispatcher, receive. Platform finger ids become small
 * slot numbers, and a journal entry such as "n:began0" joins the listener's name, the phase and
 * that slot. A slot is free again once its finger lifts, so the results depend on the exact order
 * of the down and up calls. The last test adds a view and checks the conversion between frame
 * pixels and design points in both directions.
 */
#include "EventTestSupport.h"

namespace events_test {
namespace {

TEST_F(EventsTest, PlatformIdsBecomeTheLowestFreeSlots) {
  Node* node = addNode(scene);
  addTouchListener(node, "n");
  down(5000);
  down(-1);
  up(5000);
  down(77);  // takes the freed slot 0
  auto touches = TouchInput::getAllTouches();
  ASSERT_EQ(touches.size(), 2u);
  EXPECT_EQ(touches[0]->getID(), 0);
  EXPECT_EQ(touches[1]->getID(), 1);
  // Lifting 5000 adds no entry, because this listener does not follow a touch beyond its start.
  EXPECT_EQ(journal, (Journal{"n:began0", "n:began1", "n:began0"}));
}

TEST_F(EventsTest, RepeatedBeganAndUnknownFingersAreIgnored) {
  Node* node = addNode(scene);
  addTouchListener(node, "n", true, true);
  down(1);
  down(1);   // already down
  move(2);   // never went down
  up(2);
  cancel(2);
  up(1);
  up(1);     // gone already
  EXPECT_EQ(journal, (Journal{"n:began0", "n:ended0"}));
  EXPECT_TRUE(TouchInput::getAllTouches().empty());
}

TEST_F(EventsTest, AnEleventhFingerIsIgnored) {
  Node* node = addNode(scene);
  addTouchListener(node, "n");
  // Ids 0 to 9 fill ten slots; id 10 finds none left and leaves neither a touch nor a journal
  // entry.
  for (intptr_t id = 0; id < 11; ++id) down(id);
  EXPECT_EQ(TouchInput::getAllTouches().size(), 10u);
  EXPECT_EQ(journal.size(), 10u);
  EXPECT_EQ(journal.back(), "n:began9");
}

TEST_F(EventsTest, TouchKeepsStartPreviousAndDelta) {
  Node* node = addNode(scene);
  std::vector<Touch> seen;  // copies, as the game keeps them
  auto* listener = addTouchListener(node, "n", true, true);
  // Returning true claims the touch, which is what lets its moves and its end reach the same
  // listener.
  listener->onTouchBegan = [&](Touch* touch, Event*) {
    seen.push_back(*touch);
    return true;
  };
  listener->onTouchMoved = [&](Touch* touch, Event*) { seen.push_back(*touch); };
  listener->onTouchEnded = [&](Touch* touch, Event*) { seen.push_back(*touch); };
  down(3, 10.f, 20.f);
  move(3, 15.f, 18.f);
  move(3, 30.f, 40.f);
  up(3, 31.f, 41.f);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].getLocation(), Vec2(10.f, 20.f));
  EXPECT_EQ(seen[0].getDelta(), Vec2(0.f, 0.f));
  // Delta is the current less the previous location: (15 - 10, 18 - 20).
  EXPECT_EQ(seen[1].getDelta(), Vec2(5.f, -2.f));
  // The previous location advances with every event, while the start stays where the finger went
  // down.
  EXPECT_EQ(seen[2].getPreviousLocation(), Vec2(15.f, 18.f));
  EXPECT_EQ(seen[2].getStartLocation(), Vec2(10.f, 20.f));
  EXPECT_EQ(seen[3].getLocation(), Vec2(31.f, 41.f));
  // A copy counts its own references from 1, whatever the engine holds on the original.
  EXPECT_EQ(seen[3].getReferenceCount(), 1u);
  Touch assigned;
  assigned = seen[1];
  EXPECT_EQ(assigned.getLocation(), Vec2(15.f, 18.f));
  EXPECT_EQ(assigned.getID(), 0);
}

TEST_F(EventsTest, TouchesTheGameRetainsOutliveTheirFinger) {
  Node* node = addNode(scene);
  Touch* kept = nullptr;
  auto* listener = addTouchListener(node, "n", true, true);
  listener->onTouchBegan = [&](Touch* touch, Event*) {
    // The second down runs this callback too, so the guard keeps the pointer on the first touch.
    if (!kept) {
      kept = touch;
      kept->retain();
    }
    return true;
  };
  down(0, 1.f, 2.f);
  up(0, 3.f, 4.f);
  down(0, 50.f, 60.f);  // a new finger in the same slot does not change the kept touch
  // The kept touch still took the position of its own lift, (3, 4), before its finger was gone.
  EXPECT_EQ(kept->getLocation(), Vec2(3.f, 4.f));
  kept->release();
}

TEST_F(EventsTest, KeysAndTouchesGoToTheDispatcherSetForInput) {
  EventDispatcher* own = new EventDispatcher();
  TouchInput::setEventDispatcher(own);
  int heard = 0;
  auto* listener = EventListenerTouchOneByOne::create();
  // Counts the call and claims the touch in one expression, as the incremented count is above 0.
  listener->onTouchBegan = [&](Touch*, Event*) { return ++heard > 0; };
  own->addEventListenerWithFixedPriority(listener, -1);
  Node* node = addNode(scene);
  addTouchListener(node, "director's");
  down(0);
  // Null hands input back to the director's dispatcher. The lift that follows frees the slot, so
  // the next down is a new touch that only the node's listener hears.
  TouchInput::setEventDispatcher(nullptr);
  up(0);
  down(0);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(journal, (Journal{"director's:began0"}));
  own->release();
}

}  // namespace
}  // namespace events_test

namespace events_test {
namespace {

TEST_F(EventsTest, ViewPixelsBecomeDesignPointsThroughTheView) {
  GLView* view = GLView::create("test", Size(2160.f, 1080.f));
  // The fixed height gives 1080 / 768 = 1.40625 pixels per point, so the visible width becomes
  // 2160 / 1.40625 = 1536 points instead of 1363.
  view->setDesignResolutionSize(1363.f, 768.f, ResolutionPolicy::FIXED_HEIGHT);
  Director::getInstance()->setOpenGLView(view);
  Node* node = addNode(scene);
  std::vector<Touch> seen;
  auto* listener = addTouchListener(node, "n", true, true);
  listener->onTouchBegan = [&](Touch* touch, Event*) {
    seen.push_back(*touch);
    return true;
  };
  listener->onTouchEnded = [&](Touch* touch, Event*) { seen.push_back(*touch); };
  const intptr_t id = 9;
  const float x = 216.f, y = 108.f;  // pixels from the top-left corner
  TouchInput::touchesBegin(1, &id, &x, &y);
  // Half of 1536 x 768. The same id ends the touch begun above, this time given in design points.
  const float designX = 768.f, designY = 384.f;
  TouchInput::touchesEndDesign(1, &id, &designX, &designY);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NEAR(seen[0].getLocation().x, 153.6f, 1e-3f);  // 1080 px hold 768 points
  // View y runs down and design y runs up: 768 - 108 / 1.40625 = 768 - 76.8.
  EXPECT_NEAR(seen[0].getLocation().y, 691.2f, 1e-3f);
  EXPECT_EQ(seen[0].getLocationInView(), Vec2(216.f, 108.f));
  EXPECT_NEAR(seen[1].getLocationInView().x, 1080.f, 1e-3f);  // the centre of the frame
  EXPECT_NEAR(seen[1].getLocationInView().y, 540.f, 1e-3f);
}

}  // namespace
}  // namespace events_test
