/*
 * Drives timelines by hand, one sixtieth of a second per tick, and checks the frame reached, the x
 * of a bound node and a log of callbacks. Stage builds a root, a child tagged 5 and a bound
 * timeline; the small helpers build the keyframes and tracks it takes. A test picks a play range,
 * ticks, then reads x and the log. The binding test sets up its own tree, and the nested one runs
 * through the harness and the director. Log sinks and the autorelease pool are shared by the whole
 * process, so tests put them back or empty them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Log.h"
#include "engine/testing/TestHarness.h"
#include "engine/timeline/ActionTimeline.h"
#include "engine/timeline/Frame.h"
#include "engine/timeline/Timeline.h"

using namespace engine;

namespace {

// One timeline frame at speed 1, which lets the tests count in ticks: 30 ticks from frame 10 show
// frame 40.
constexpr float kTick = 1.f / 60.f;

// Y stays 0, so x alone carries the animated value. The tween flag, type and parameters shape the
// segment that leaves this keyframe, not the one that arrives at it.
PositionFrame* position(unsigned index, float x, bool tween = true, int type = 0, std::vector<float> params = {}) {
  PositionFrame* frame = PositionFrame::create();
  frame->setFrameIndex(index);
  frame->setPosition(Vec2(x, 0.f));
  frame->setTween(tween);
  frame->setTweenType(type);
  frame->setEasingParams(params);
  return frame;
}

EventFrame* event(unsigned index, const std::string& name) {
  EventFrame* frame = EventFrame::create();
  frame->setFrameIndex(index);
  frame->setEvent(name);
  return frame;
}

Timeline* track(int tag, std::vector<Frame*> frames) {
  Timeline* timeline = Timeline::create();
  timeline->setActionTag(tag);
  for (Frame* frame : frames) timeline->addFrame(frame);
  return timeline;
}

// A parent with one child tagged 5, and a timeline bound to it, stepped by hand.
struct Stage {
  Node* root = nullptr;
  Node* child = nullptr;
  ActionTimeline* action = nullptr;
  // Entries read "last N" or "event NAME N", where N is the current frame when the callback ran.
  // It can differ from the keyframe's own index: an event at 2 passed by a tick that lands on 5 is
  // logged with 5.
  std::vector<std::string> log;

  // The callbacks capture this, so a Stage has to stay where it was built and must not be copied.
  // The child is tagged and attached before startWithTarget, which gets only the root and has to
  // find the child by the track's tag.
  explicit Stage(int duration, std::vector<Timeline*> tracks = {}) {
    root = Node::create();
    root->retain();
    child = Node::create();
    child->setTag(5);
    root->addChild(child);
    action = ActionTimeline::create();
    action->retain();
    action->setDuration(duration);
    for (Timeline* t : tracks) action->addTimeline(t);
    action->setLastFrameCallFunc([this] { log.push_back("last " + std::to_string(action->getCurrentFrame())); });
    // The cast holds because the tracks used with a Stage report nothing but EventFrame objects
    // here.
    action->setFrameEventCallFunc([this](Frame* f) {
      log.push_back("event " + static_cast<EventFrame*>(f)->getEvent() + " " + std::to_string(action->getCurrentFrame()));
    });
    action->startWithTarget(root);
  }
  // Gives up the Stage's own references first, then clears the shared pool so that the objects
  // really go. The clear also drops anything else still waiting in the pool, so an unretained
  // object made elsewhere does not outlive a Stage.
  ~Stage() {
    action->release();
    root->release();
    AutoreleasePool::getInstance()->clear();
  }
  void tick(int count = 1, float dt = kTick) {
    for (int i = 0; i < count; ++i) action->step(dt);
  }
  float x() const { return child->getPositionX(); }
};

}  // namespace

// The frame shown is the start plus ticks times speed: 10 + 30 * 0.5 = 25. The last case reaches
// 70 exactly, the end of its range. Both tracks rise by 1 per frame, so x must equal the frame
// number.
TEST(ActionTimeline, FrameLengthFollowsTheSpeed) {
  struct Case {
    float speed;
    int ticks;
    int frame;
  } cases[] = {{1.f, 30, 40}, {0.5f, 30, 25}, {2.f, 15, 40}, {1.f, 60, 70}};
  for (const Case& c : cases) {
    Stage stage(100, {track(5, {position(0, 0.f), position(100, 100.f)})});
    stage.action->setTimeSpeed(c.speed);
    stage.action->gotoFrameAndPlay(10, 70, false);
    stage.tick(c.ticks);
    EXPECT_EQ(stage.action->getCurrentFrame(), c.frame) << c.speed;
    EXPECT_FLOAT_EQ(stage.x(), static_cast<float>(c.frame)) << c.speed;
  }
}

TEST(ActionTimeline, LastFrameCallbackRunsOnceOnTheTickShowingTheEnd) {
  for (float speed : {1.f, 0.5f, 2.f}) {
    Stage stage(100, {track(5, {position(0, 0.f), position(100, 100.f)})});
    stage.action->setTimeSpeed(speed);
    stage.action->gotoFrameAndPlay(10, 70, false);
    // The range is 60 frames long, which takes 60, 120 or 30 ticks at the three speeds.
    const int expectedTick = static_cast<int>(std::lround(60 / speed));
    int calledAt = -1;
    // Goes on well past the slowest case's 120 ticks, so that a second call of the callback would
    // show up in the log.
    for (int tick = 1; tick <= 200; ++tick) {
      size_t before = stage.log.size();
      stage.tick();
      if (stage.log.size() != before && calledAt < 0) calledAt = tick;
    }
    EXPECT_EQ(calledAt, expectedTick) << speed;
    EXPECT_EQ(stage.log, (std::vector<std::string>{"last 70"})) << speed;
    EXPECT_FALSE(stage.action->isPlaying());
    EXPECT_TRUE(stage.action->isPlayedToEnd());
    EXPECT_FLOAT_EQ(stage.x(), 70.f);  // the end frame's values stay
  }
}

// The end frame is shown for a full tick before the restart, so a range of 0 to 3 has a cycle of
// four ticks, not three. Ten ticks hold two complete cycles, hence two "last 3" entries.
TEST(ActionTimeline, LoopingRangeRestartsFromItsFirstFrame) {
  Stage stage(10, {track(5, {position(0, 0.f), position(10, 10.f)})});
  stage.action->gotoFrameAndPlay(0, 3, true);
  std::vector<int> frames;
  for (int i = 0; i < 10; ++i) {
    stage.tick();
    frames.push_back(stage.action->getCurrentFrame());
  }
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 0, 1, 2, 3, 0, 1, 2}));
  EXPECT_EQ(std::count(stage.log.begin(), stage.log.end(), "last 3"), 2);
  EXPECT_FALSE(stage.action->isPlayedToEnd());
}

TEST(ActionTimeline, LongTickJumpsToTheEnd) {
  Stage once(100, {track(5, {position(0, 0.f), position(100, 100.f)})});
  once.action->gotoFrameAndPlay(0, 50, false);
  // Two seconds are 120 frames, far past the end at 50. The play stops on the end frame and does
  // not overshoot to 120.
  once.tick(1, 2.f);
  EXPECT_EQ(once.log, (std::vector<std::string>{"last 50"}));
  EXPECT_FLOAT_EQ(once.x(), 50.f);

  Stage looping(100, {track(5, {position(0, 0.f), position(100, 100.f)})});
  looping.action->gotoFrameAndPlay(0, 50, true);
  looping.tick(1, 2.f);
  EXPECT_TRUE(looping.log.empty());  // a looping play restarts without the callback
  EXPECT_EQ(looping.action->getCurrentFrame(), 0);
}

// Frame 0 lies before the first keyframe at 20, yet the child's own -3 is replaced by that
// keyframe's 7. Pausing on a frame applies its values within the call, with no tick needed.
TEST(ActionTimeline, FirstKeyframeValueHoldsBeforeIt) {
  Stage stage(60, {track(5, {position(20, 7.f), position(40, 9.f)})});
  stage.child->setPositionX(-3.f);
  stage.action->gotoFrameAndPause(0);
  EXPECT_FLOAT_EQ(stage.x(), 7.f);
  stage.tick(5);
  EXPECT_FLOAT_EQ(stage.x(), 7.f);  // paused: no tick moves it
  EXPECT_EQ(stage.action->getCurrentFrame(), 0);
}

TEST(ActionTimeline, TweenFlagAndTheFromKeyframesEasing) {
  // Tween off on the from keyframe: a step at the next keyframe's index.
  Stage stepped(20, {track(5, {position(0, 0.f, false), position(10, 100.f)})});
  stepped.action->gotoFrameAndPlay(0, 20, false);
  stepped.tick(9);
  EXPECT_FLOAT_EQ(stepped.x(), 0.f);
  stepped.tick();
  EXPECT_FLOAT_EQ(stepped.x(), 100.f);

  // The segment uses the from keyframe's easing (sine in), not the to keyframe's (back out).
  Stage eased(20, {track(5, {position(0, 0.f, true, 1), position(10, 100.f, true, 26)})});
  eased.action->gotoFrameAndPlay(0, 20, false);
  // Five of ten frames is a progress of 0.5. Sine in turns it into 1 - cos(pi / 4), about 0.293,
  // so x is about 29.3; back out would already be past 100.
  eased.tick(5);
  EXPECT_NEAR(eased.x(), 100.f * (1.f - std::cos(3.14159265f / 4.f)), 1e-3f);
}

// Five ticks of a ten-frame segment give a raw progress of 0.5. The segment runs to 1000, so x /
// 1000 reads back the eased progress directly, and values below 0 or above 1 are expected where a
// curve overshoots.
TEST(ActionTimeline, EachEasingKindShapesTheSegment) {
  struct Case {
    int type;
    std::vector<float> params;
    float expected;  // eased progress at the segment's midpoint
  } cases[] = {
      {0, {}, 0.5f},           {2, {}, std::sin(3.14159265f / 4.f)}, {3, {}, 0.5f},
      {8, {}, 0.875f},         {17, {}, 0.96875f},                   {26, {}, 1.0877f},
      {25, {}, -0.0877f},      {29, {}, 0.765625f},                  {23, {}, 1.0156f},
      {-1, {9, 0, 9, 0, 9, 1, 9, 1}, 0.5f},  // custom: only the Y values count
      {-1, {}, 0.5f},                        // custom without points: the identity
      {23, {0.6f}, 1.f + std::pow(2.f, -5.f) * std::sin(2.f * 3.14159265f * (0.5f - 0.15f) / 0.6f)},
  };
  // The custom row lists four points, X before Y. Its X values of 9 would spoil the result if they
  // were used. The last row passes 0.6 as a parameter and expects 1 - 0.03125 * 0.5, about 0.984,
  // where the same type without parameters gives 1.0156.
  for (const Case& c : cases) {
    Stage stage(20, {track(5, {position(0, 0.f, true, c.type, c.params), position(10, 1000.f)})});
    stage.action->gotoFrameAndPlay(0, 20, false);
    stage.tick(5);
    EXPECT_NEAR(stage.x() / 1000.f, c.expected, 2e-4f) << "type " << c.type;
  }
  // Quadratic in-out at a quarter.
  Stage quarter(20, {track(5, {position(0, 0.f, true, 6), position(8, 1000.f)})});
  quarter.action->gotoFrameAndPlay(0, 20, false);
  quarter.tick(2);
  EXPECT_NEAR(quarter.x(), 125.f, 1e-2f);
}

TEST(ActionTimeline, ElasticWithAZeroPeriodRunsLinearAndLogs) {
  std::vector<std::string> lines;
  setLogToStderr(false);
  setLogSink([&](const LogLine& line) { lines.push_back(line.text); });
  // The first parameter is the zero period. A formula dividing by it would give no usable number,
  // so the segment falls back to linear: 3 of 10 frames is 30. Three ticks leave a single log
  // line, so the message is not repeated on each tick.
  Stage stage(20, {track(5, {position(0, 0.f, true, 22, {0.f, 0.f}), position(10, 100.f)})});
  stage.action->gotoFrameAndPlay(0, 20, false);
  stage.tick(3);
  // The sink refers to the local lines, so it is taken out before the test returns. Standard error
  // is switched on again for the tests that follow.
  setLogSink(nullptr);
  setLogToStderr(true);
  EXPECT_FLOAT_EQ(stage.x(), 30.f);
  EXPECT_EQ(lines.size(), 1u);
}

TEST(ActionTimeline, OvershootingColourAndOpacityStayInByteRange) {
  // This keyframe and fade below are given no index and rely on the default being 0, which puts
  // both segments at frames 0 to 10.
  ColorFrame* from = ColorFrame::create();
  from->setColor(Color3B(255, 255, 0));
  from->setTweenType(25);  // back in dips below the start
  ColorFrame* to = ColorFrame::create();
  to->setFrameIndex(10);
  to->setColor(Color3B(0, 255, 255));
  AlphaFrame* fade = AlphaFrame::create();
  fade->setAlpha(0);
  fade->setTweenType(26);  // back out overshoots past the end
  AlphaFrame* opaque = AlphaFrame::create();
  opaque->setFrameIndex(10);
  opaque->setAlpha(255);
  Stage stage(20, {track(5, {from, to}), track(5, {fade, opaque})});
  stage.action->gotoFrameAndPlay(0, 20, false);
  // Back in at 0.2 is about -0.046, so red comes to 255 + 11.8 and blue to -11.8. Cut down to a
  // byte without clamping, red would wrap to about 10 and blue to about 245.
  stage.tick(2);  // back in at 0.2 is negative: red would exceed 255
  EXPECT_EQ(stage.child->getColor().r, 255);
  EXPECT_EQ(stage.child->getColor().b, 0);
  // Eight ticks in all. Back out at 0.8 is about 1.046, which puts opacity near 267 before it is
  // clamped.
  stage.tick(6);  // back out at 0.8 exceeds 1: opacity would exceed 255
  EXPECT_EQ(stage.child->getOpacity(), 255);
}

TEST(ActionTimeline, FrameEventsFireOncePerPassAndOnLoop) {
  Stage stage(10, {track(5, {event(2, "a"), event(3, "b"), event(6, "c")})});
  stage.action->gotoFrameAndPlay(0, 8, true);
  stage.tick(9);  // frames 1..8, then the restart
  stage.tick(3);  // 1, 2, 3
  EXPECT_EQ(stage.log, (std::vector<std::string>{"event a 2", "event b 3", "event c 6", "last 8", "event a 2",
                                                 "event b 3"}));

  // One tick passing several keyframes still fires each; a slow speed fires once per arrival.
  Stage jump(10, {track(5, {event(2, "a"), event(3, "b"), event(9, "end")})});
  // A tick of five frames goes from 0 straight to 5 and passes the keyframes at 2 and 3. Both fire
  // in order, and both see 5 as the current frame.
  jump.action->gotoFrameAndPlay(0, 10, false);
  jump.tick(1, 5 * kTick);
  EXPECT_EQ(jump.log, (std::vector<std::string>{"event a 5", "event b 5"}));
  jump.log.clear();
  // Twenty ticks at a quarter speed go from frame 5 to 10. Frame 9 is then shown for four ticks in
  // a row, but the event fires on arrival alone.
  jump.action->setTimeSpeed(0.25f);
  jump.tick(20);
  EXPECT_EQ(std::count(jump.log.begin(), jump.log.end(), "event end 9"), 1);

  // Events outside the play range never fire.
  Stage outside(10, {track(5, {event(1, "early"), event(4, "inside")})});
  // Starting at 3 skips over the event at 1 without firing it. The ticks then show 4, 5 and 6, and
  // the fourth finds the play already stopped.
  outside.action->gotoFrameAndPlay(3, 6, false);
  outside.tick(4);
  EXPECT_EQ(outside.log, (std::vector<std::string>{"event inside 4", "last 6"}));
}

TEST(ActionTimeline, EventAtTheStartFiresOnThePlayThatStartsThere) {
  Stage stage(10, {track(5, {event(0, "zero")})});
  stage.action->gotoFrameAndPlay(0, 2, true);
  // The range 0 to 2 has a cycle of three ticks, so six ticks bring the play back to frame 0
  // twice.
  stage.tick(6);
  // Only keyframe of its track, at the range start: the restart does not enter it again.
  EXPECT_EQ(std::count(stage.log.begin(), stage.log.end(), "event zero 0"), 1);
}

TEST(ActionTimeline, NamedRangesAndTheWholeTimeline) {
  Stage stage(60, {track(5, {position(0, 0.f), position(60, 60.f)})});
  stage.action->addAnimationInfo({"walk", 10, 20});
  EXPECT_TRUE(stage.action->isAnimationInfoExists("walk"));
  EXPECT_EQ(stage.action->getAnimationInfo("walk").endIndex, 20);
  // An unknown name yields an entry with end index 0, not an error. Use isAnimationInfoExists to
  // tell it from a real range.
  EXPECT_EQ(stage.action->getAnimationInfo("nope").endIndex, 0);

  std::vector<std::string> lines;
  setLogToStderr(false);
  setLogSink([&](const LogLine& line) { lines.push_back(line.text); });
  // An unknown name logs one line and starts nothing, even with looping asked for, so the ticks
  // that follow leave the callback log empty.
  stage.action->play("nope", true);
  setLogSink(nullptr);
  setLogToStderr(true);
  EXPECT_FALSE(stage.action->isPlaying());
  EXPECT_EQ(lines.size(), 1u);
  stage.tick(5);
  EXPECT_TRUE(stage.log.empty());

  stage.action->play("walk", false);
  EXPECT_FLOAT_EQ(stage.x(), 10.f);  // the first frame shows before any tick
  stage.tick(10);
  EXPECT_EQ(stage.log, (std::vector<std::string>{"last 20"}));

  stage.log.clear();
  stage.action->play(ActionTimeline::kAllAnimationName, false);
  EXPECT_EQ(stage.action->getStartFrame(), 0);
  EXPECT_EQ(stage.action->getEndFrame(), 60);
  stage.tick(60);
  EXPECT_EQ(stage.log, (std::vector<std::string>{"last 60"}));

  // The current frame can only be set inside the range; it shows on the next tick.
  stage.action->gotoFrameAndPlay(10, 20, false);
  // 30 is outside 10 to 20, so the call is ignored rather than clamped to 20, and the current
  // frame stays at 10.
  stage.action->setCurrentFrame(30);
  EXPECT_EQ(stage.action->getCurrentFrame(), 10);
  stage.action->setCurrentFrame(15);
  EXPECT_FLOAT_EQ(stage.x(), 10.f);
  // The tick moves on from 15 before it applies values, so x goes from 10 to 16 and 15 itself is
  // not shown.
  stage.tick();
  EXPECT_FLOAT_EQ(stage.x(), 16.f);
}

TEST(ActionTimeline, BindingAndTrackOrder) {
  // Two nodes with tag 5 in different branches: the later one drives the track.
  Node* root = Node::create();
  Node* first = Node::create();
  first->setTag(5);
  Node* branch = Node::create();
  Node* second = Node::create();
  second->setTag(5);
  root->addChild(first);
  root->addChild(branch);
  branch->addChild(second);
  // Nothing in this test is retained. The nodes, the action and its clone live until the pool is
  // cleared at the end, so a Stage must not be destroyed in between.
  ActionTimeline* action = ActionTimeline::create();
  action->setDuration(10);
  // Two tracks of one property on one node: the later one in the visiting order wins.
  action->addTimeline(track(5, {position(0, 1.f)}));
  action->addTimeline(track(5, {position(0, 2.f)}));
  action->startWithTarget(root);
  action->gotoFrameAndPause(0);
  EXPECT_FLOAT_EQ(first->getPositionX(), 0.f);
  EXPECT_FLOAT_EQ(second->getPositionX(), 2.f);

  // A clone copies tracks in tag order and the ranges, but not the play state or callbacks.
  action->addTimeline(track(1, {position(0, 3.f)}));
  action->addAnimationInfo({"r", 1, 2});
  action->setTimeSpeed(0.5f);
  bool called = false;
  action->setLastFrameCallFunc([&] { called = true; });
  ActionTimeline* copy = action->clone();
  EXPECT_EQ(copy->getTimelines().size(), 3u);
  // The track for tag 1 was added last but comes first in the copy.
  EXPECT_EQ(copy->getTimelines()[0]->getActionTag(), 1);
  EXPECT_EQ(copy->getDuration(), 10);
  EXPECT_FLOAT_EQ(copy->getTimeSpeed(), 0.5f);
  EXPECT_TRUE(copy->isAnimationInfoExists("r"));
  EXPECT_FALSE(copy->isPlaying());
  // The copy has to be bound to a target of its own before it is stepped.
  copy->startWithTarget(root);
  copy->gotoFrameAndPlay(0, 1, false);
  // One second runs far past the one-frame range. The end callback would have set called here if
  // the clone had taken it over.
  copy->step(1.f);
  EXPECT_FALSE(called);
  AutoreleasePool::getInstance()->clear();
}

TEST(ActionTimeline, InnerActionPlaysTheNestedRangeCutToWhatIsLeft) {
  TestHarness harness;
  Scene* scene = Scene::create();
  Director::getInstance()->runWithScene(scene);
  harness.step(1);
  Node* outerRoot = Node::create();
  Node* nested = Node::create();
  nested->setTag(7);
  outerRoot->addChild(nested);
  Node* nestedChild = Node::create();
  nestedChild->setTag(3);
  nested->addChild(nestedChild);
  scene->addChild(outerRoot);

  ActionTimeline* inner = ActionTimeline::create();
  inner->setDuration(30);
  inner->addTimeline(track(3, {position(0, 0.f), position(30, 30.f)}));
  inner->setTag(7);
  // The inner timeline has its node's tag and is already running on that node when the outer one
  // reaches frame 50. The keyframe itself holds just a play type and a range name, not a pointer
  // to the timeline.
  nested->runAction(inner);

  InnerActionFrame* start = InnerActionFrame::create();
  start->setFrameIndex(50);
  start->setInnerActionType(InnerActionFrame::InnerActionType::NoLoopAction);
  start->setAnimationName(ActionTimeline::kAllAnimationName);
  ActionTimeline* outer = ActionTimeline::create();
  outer->setDuration(60);
  // Tag 7 binds the track to the nested node, whose inner timeline the keyframe is to start.
  outer->addTimeline(track(7, {start}));
  outerRoot->runAction(outer);
  outer->gotoFrameAndPlay(0, 60, false);

  harness.step(50);
  EXPECT_TRUE(inner->isPlaying());
  EXPECT_EQ(inner->getStartFrame(), 0);
  EXPECT_EQ(inner->getEndFrame(), 10);  // 60 - 50 frames are left of the outer timeline
  // Played whole, the inner range would go on to 30. Cut to 10 frames it stops there, although
  // twenty more steps are run.
  harness.step(20);
  EXPECT_FLOAT_EQ(nestedChild->getPositionX(), 10.f);
}
