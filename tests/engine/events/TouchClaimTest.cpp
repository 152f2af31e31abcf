/*
 * Checks how touches are shared out among listeners once they can be claimed, swallowed or
 * stopped. A one-by-one listener decides in its began callback, and only a claimed touch brings it
 * the later phases. Swallowing then hides that touch from listeners further back and from
 * all-at-once listeners. The journals give the exact order, with front nodes ahead of back ones.
 */
#include "EventTestSupport.h"

namespace events_test {
namespace {

TEST_F(EventsTest, SwallowedTouchStopsAtTheClaimingListener) {
  Node* back = addNode(scene);
  // A child is in front of its parent, so it is heard first even though the parent's listener is
  // registered earlier.
  Node* front = addNode(back);
  addTouchListener(back, "back", true, true);
  addTouchListener(front, "front", true, true);
  down(0);
  move(0);
  up(0);
  EXPECT_EQ(journal, (Journal{"front:began0", "front:moved0", "front:ended0"}));
}

TEST_F(EventsTest, ClaimWithoutSwallowPassesTheTouchOn) {
  Node* back = addNode(scene);
  Node* front = addNode(scene);
  addTouchListener(back, "back", true, false);
  // Claims without swallowing, so both nodes claim the same touch and each phase visits front and
  // then back.
  addTouchListener(front, "front", true, false);
  down(0);
  move(0);
  up(0);
  EXPECT_EQ(journal, (Journal{"front:began0", "back:began0", "front:moved0", "back:moved0",
                              "front:ended0", "back:ended0"}));
}

TEST_F(EventsTest, RefusedTouchGoesOnAndRefuserHearsNoMoreOfIt) {
  Node* back = addNode(scene);
  Node* front = addNode(scene);
  addTouchListener(back, "back", true, true);
  // Refuses the touch but has swallowing switched on. Swallowing takes effect only together with a
  // claim, so the back node still gets the touch.
  addTouchListener(front, "front", false, true);
  down(0);
  move(0);
  cancel(0);
  EXPECT_EQ(journal, (Journal{"front:began0", "back:began0", "back:moved0", "back:cancelled0"}));
}

TEST_F(EventsTest, EachFingerIsClaimedOnItsOwn) {
  // The front node takes only touches on the left half.
  Node* back = addNode(scene);
  Node* front = addNode(scene);
  addTouchListener(back, "back", true, true);
  auto* left = addTouchListener(front, "front", true, true);
  // Replaces the whole callback, so the claim value passed above no longer counts, while the
  // swallow setting stays. A touch at x 50 is claimed here; one at x 150 is refused and goes to
  // the back node.
  left->onTouchBegan = [this](Touch* touch, Event*) {
    journal.push_back("front:began" + std::to_string(touch->getID()));
    return touch->getLocation().x < 100.f;
  };
  down(7, 50.f, 10.f);   // id 0, left
  down(8, 150.f, 10.f);  // id 1, right
  move(8);
  move(7);
  up(7);
  up(8);
  EXPECT_EQ(journal, (Journal{"front:began0", "front:began1", "back:began1", "back:moved1",
                              "front:moved0", "front:ended0", "back:ended1"}));
}

TEST_F(EventsTest, SecondFingerReachesAllAtOnceWhileFirstIsClaimed) {
  // A node that holds one finger with a swallowing one-by-one listener, as a draggable item
  // does, and pinches with an all-at-once listener.
  Node* item = addNode(scene);
  bool holding = false;
  auto* drag = addTouchListener(item, "drag", true, true);
  drag->onTouchBegan = [&](Touch* touch, Event*) {
    journal.push_back("drag:began" + std::to_string(touch->getID()));
    // Refuses further fingers while one is held. Touch 0 is claimed and swallowed, so the pinch
    // listener never sees it; touch 1 is refused and reaches the pinch listener as "[1]".
    if (holding) return false;
    holding = true;
    return true;
  };
  addTouchesListener(item, "pinch");
  down(100);
  down(200);
  move(200);
  move(100);
  up(200);
  up(100);
  EXPECT_EQ(journal, (Journal{"drag:began0", "drag:began1", "pinch:began[1]", "pinch:moved[1]",
                              "drag:moved0", "pinch:ended[1]", "drag:ended0"}));
}

TEST_F(EventsTest, AllAtOnceHearsOnlyTheUnswallowedTouchesOfOneEvent) {
  Node* back = addNode(scene);
  Node* front = addNode(scene);
  addTouchesListener(back, "all");
  auto* picky = addTouchListener(front, "front", true, true);
  // Claims just the middle of the three touches and writes nothing, which is why the journal has
  // no began entry for the front node. The all-at-once listener gets the rest of the same event as
  // "[02]", after the one-by-one listener has been served.
  picky->onTouchBegan = [](Touch* touch, Event*) { return touch->getID() == 1; };
  const intptr_t ids[] = {10, 11, 12};
  const float xs[] = {1.f, 2.f, 3.f};
  const float ys[] = {1.f, 2.f, 3.f};
  TouchInput::touchesBeginDesign(3, ids, xs, ys);
  TouchInput::touchesMoveDesign(3, ids, xs, ys);
  EXPECT_EQ(journal, (Journal{"all:began[02]", "front:moved1", "all:moved[02]"}));
}

TEST_F(EventsTest, StopPropagationEndsTheDispatch) {
  Node* back = addNode(scene);
  Node* front = addNode(scene);
  addTouchListener(back, "back");
  addTouchesListener(back, "all");
  auto* stopper = addTouchListener(front, "front");
  stopper->onTouchBegan = [this](Touch*, Event* event) {
    journal.push_back("front:stop");
    event->stopPropagation();
    // Refusing the touch would normally let it travel on, so the silence of both back listeners is
    // due to stopPropagation() alone.
    return false;
  };
  down(0);
  EXPECT_EQ(journal, (Journal{"front:stop"}));
}

TEST_F(EventsTest, ListenerSeesItsNodeAsCurrentTarget) {
  Node* node = addNode(scene);
  Node* seen = nullptr;
  auto* listener = addTouchListener(node, "n");
  listener->onTouchBegan = [&](Touch*, Event* event) {
    // The target is read inside the callback, while the event is being delivered to this listener.
    seen = event->getCurrentTarget();
    return false;
  };
  down(0);
  EXPECT_EQ(seen, node);
}

TEST_F(EventsTest, ClaimOfAFingerThatEndedWhilePausedDoesNotLeakIntoTheNextTouch) {
  Node* node = addNode(scene);
  // With z -1 this listener comes second. It never pauses, so its entries show the full course of
  // both touches.
  Node* other = addNode(scene, -1);
  int began = 0;
  auto* once = addTouchListener(node, "n", true, false);
  once->onTouchBegan = [&](Touch* touch, Event*) {
    journal.push_back("n:began" + std::to_string(touch->getID()));
    // Claims the first touch and refuses the second.
    return ++began == 1;
  };
  addTouchListener(other, "other", true, false);
  down(0);
  dispatcher->pauseEventListenersForTarget(node);
  // The paused listener does not hear this end, although it claimed the touch. Were its claim on
  // id 0 kept, the next touch with that id would bring it "n:moved0" despite the refusal.
  up(0);
  dispatcher->resumeEventListenersForTarget(node);
  down(0);  // the same touch id again, refused this time
  move(0);
  up(0);
  EXPECT_EQ(journal, (Journal{"n:began0", "other:began0", "other:ended0", "n:began0",
                              "other:began0", "other:moved0", "other:ended0"}));
}

}  // namespace
}  // namespace events_test
