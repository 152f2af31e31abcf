/*
 * Plays the hero skeleton's animations through an animation state and compares what the listeners
 * hear, written as lines of text, with the expected order. A Player ties skeleton, mix data, state
 * and log together, and its frame() moves time on by a chosen step, so a test can stop exactly
 * before, on or past a key. Start and end can be reported inside setAnimation or clearTrack,
 * before a frame runs, which is why several tests clear the log first. Other tests read poses, mix
 * state and entry times directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkeletonTestData.h"
#include "engine/platform/Log.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"

using namespace engine::skel;

namespace {

// A skeleton with its state, recording every callback as text.
struct Player {
  // The three objects below are built from this data; declared first, it is constructed before
  // them and destroyed after them.
  HeroData hero;
  std::unique_ptr<Skeleton> skeleton;
  std::unique_ptr<AnimationStateData> stateData;
  std::unique_ptr<AnimationState> state;
  std::vector<std::string> log;

  Player() {
    skeleton = std::make_unique<Skeleton>(*hero.data);
    stateData = std::make_unique<AnimationStateData>(*hero.data);
    state = std::make_unique<AnimationState>(*stateData);
    state->setListener(recorder("state"));
  }

  // The returned listener captures this, so it works only while the Player stays at the same
  // address. It looks up the track's current entry at the moment of the call: a printed name is
  // the entry then in place, or "-" on an empty track.
  AnimationListener recorder(const std::string& who) {
    return [this, who](AnimationState& s, int track, EventType type, const Event* event, int loops) {
      const TrackEntry* entry = s.getCurrent(track);
      std::string name = entry ? entry->animation->getName() : "-";
      std::string text = who + " ";
      switch (type) {
        case EventType::Start: text += "start " + name; break;
        case EventType::End: text += "end"; break;
        case EventType::Complete: text += "complete " + name + " " + std::to_string(loops); break;
        case EventType::Event:
          text += "event " + event->data->name + (event->getString() ? std::string(":") + event->getString() : "");
          break;
      }
      log.push_back(text);
    };
  }

  void frame(float dt) {
    // The pose belongs to the time after the step because update comes before apply. World
    // transforms go last, since they are computed from the local values apply has just written.
    state->update(dt);
    state->apply(*skeleton);
    skeleton->updateWorldTransform();
  }
};

using Log = std::vector<std::string>;

}  // namespace

TEST(AnimationState, AStepReportsTheEventsAndCompletesOfTheIntervalItCrosses) {
  struct Case {
    const char* what;
    // Frames before the log is cleared, then the frames whose callbacks are compared.
    std::vector<float> before;
    std::vector<float> steps;
    Log expected;
  };
  // Walk lasts 2 seconds, with step at 0.5 and hit shortly before 1.6. The 101.8 step ends at
  // 102.3, which is 0.3 into a new pass: the wrapped range meets hit and stops short of step, and
  // 102.3 / 2 gives 51 completed loops.
  const Case cases[] = {
      {"a looping entry reports events and one complete per wrap",
       {},
       {0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
       {"state start walk", "state event step", "state event hit:bam", "state complete walk 1", "state event step"}},
      // 0.5 -> 102.3: fifty loops skipped.
      {"a very large step fires only the wrapped interval",
       {0.5f},
       {101.8f},
       {"state event hit:bam", "state complete walk 51"}},
      // 0.4 -> 1.6 crosses both keys.
      {"events across one frame arrive in key order", {0.4f}, {1.2f}, {"state event step", "state event hit:bam"}},
  };
  for (const Case& c : cases) {
    Player p;
    p.state->setAnimation(0, "walk", true);
    for (float dt : c.before) p.frame(dt);
    // With no frames before, the log keeps the "start walk" line written by setAnimation, which
    // the first case expects.
    if (!c.before.empty()) p.log.clear();
    for (float dt : c.steps) p.frame(dt);
    EXPECT_EQ(p.log, c.expected) << c.what;
  }
}

TEST(AnimationState, EntryListenerRunsBeforeTheStateListener) {
  Player p;
  TrackEntry* entry = p.state->setAnimation(0, "jump", false);
  // Set after setAnimation has reported the start, so this listener hears only what follows.
  entry->listener = p.recorder("entry");
  p.log.clear();
  p.frame(1.f);
  // A step of zero is enough to end the finished jump; the end needs another frame, not more time.
  p.frame(0.f);
  EXPECT_EQ(p.log, (Log{"entry event hit:pow", "state event hit:pow", "entry complete jump 1", "state complete jump 1",
                        "entry end", "state end"}));
  EXPECT_EQ(p.state->getCurrent(0), nullptr);
}

TEST(AnimationState, CompleteComesBeforeTheStartOfTheQueuedEntry) {
  Player p;
  p.state->setAnimation(0, "jump", false);
  TrackEntry* queued = p.state->addAnimation(0, "walk", true, 0.f);
  ASSERT_TRUE(queued);
  EXPECT_FLOAT_EQ(queued->delay, 1.f);  // the end of jump, no mix
  for (int i = 0; i < 3; ++i) p.frame(0.5f);
  EXPECT_EQ(p.log, (Log{"state start jump", "state event hit:pow", "state complete jump 1", "state end",
                        "state start walk"}));
  EXPECT_EQ(p.state->getCurrent(0), queued);
  // Three frames make 1.5 seconds against a delay of 1, yet walk stands at 0: the rest of the
  // frame that switches entries is not credited to the new one.
  EXPECT_FLOAT_EQ(queued->time, 0.f);
}

TEST(AnimationState, QueueOnAnEmptyTrackStartsSilently) {
  Player p;
  // With nothing to wait for, the entry becomes current at once: the delay of 5 is ignored and
  // step fires after the first half second.
  TrackEntry* entry = p.state->addAnimation(2, "walk", true, 5.f);
  EXPECT_EQ(p.state->getCurrent(2), entry);
  // The count is the highest track index in use plus one, so tracks 0 and 1 are included though
  // empty.
  EXPECT_EQ(p.state->getTrackCount(), 3);
  EXPECT_TRUE(p.log.empty());
  p.frame(0.5f);
  EXPECT_EQ(p.log, (Log{"state event step"}));
}

TEST(AnimationState, OneShotEndsOneFrameAfterItsComplete) {
  Player p;
  p.state->setAnimation(0, "jump", false);
  p.frame(0.6f);
  p.frame(0.6f);
  EXPECT_EQ(p.log.back(), "state complete jump 1");
  EXPECT_TRUE(p.state->getCurrent(0));
  p.frame(0.1f);
  EXPECT_EQ(p.log.back(), "state end");
  EXPECT_FALSE(p.state->getCurrent(0));
  EXPECT_EQ(p.state->getTrackCount(), 1);  // clearing one track keeps the count
}

TEST(AnimationState, BackwardsPlay) {
  Player p;
  p.state->setAnimation(0, "walk", true);
  // Stops just short of the wrap at 2, so no complete is reported yet.
  p.frame(2.f - 0.01f);
  EXPECT_EQ(p.log, (Log{"state start walk", "state event step", "state event hit:bam"}));
  p.log.clear();
  p.state->timeScale = -1.f;
  p.frame(0.5f);  // 1.99 -> 1.49: everything outside (1.49, 1.99] fires, and a complete
  // The loop count is 0 because 1.49 holds no full pass of 2 seconds.
  EXPECT_EQ(p.log, (Log{"state event step", "state complete walk 0"}));

  // A one-shot played backwards never completes and is never cleared.
  Player q;
  q.state->setAnimation(0, "jump", false);
  q.frame(0.99f);
  q.state->timeScale = -1.f;
  q.log.clear();
  // Takes the time from 0.99 to about -1.51, far below the start of the animation.
  for (int i = 0; i < 5; ++i) q.frame(0.5f);
  for (const std::string& line : q.log) EXPECT_EQ(line.find("complete"), std::string::npos) << line;
  for (const std::string& line : q.log) EXPECT_EQ(line.find("end"), std::string::npos) << line;
  ASSERT_TRUE(q.state->getCurrent(0));
  // Below the first key the attachment timeline shows its last key's attachment.
  EXPECT_EQ(q.skeleton->findSlot("armSlot")->getAttachment()->getName(), "arm");
}

TEST(AnimationState, MixingWeightsAtMidMix) {
  Player p;
  p.stateData->setMix("walk", "idle", 0.5f);
  p.stateData->setMix("walk", "nothing", 3.f);  // unknown names change nothing
  EXPECT_FLOAT_EQ(p.stateData->getMix(p.hero.data->findAnimation("walk"), p.hero.data->findAnimation("jump")), 0.f);
  p.state->setAnimation(0, "walk", true);
  p.frame(0.f);
  EXPECT_NEAR(p.skeleton->findBone("body")->rotation, 90.f, 1e-4f);
  TrackEntry* idle = p.state->setAnimation(0, "idle", true);
  EXPECT_FLOAT_EQ(idle->mixDuration, 0.5f);
  ASSERT_TRUE(idle->previous);
  p.frame(0.25f);
  // walk at 0.25 poses 90 + 22.5; idle (setup + 30 = 120) mixes over it with alpha 0.5.
  EXPECT_NEAR(p.skeleton->findBone("body")->rotation, 112.5f + (120.f - 112.5f) * 0.5f, 1e-3f);
  // The two quarter seconds fill the 0.5 mix, so the outgoing entry is dropped and idle alone sets
  // the pose.
  p.frame(0.25f);
  EXPECT_FALSE(idle->previous);
  EXPECT_NEAR(p.skeleton->findBone("body")->rotation, 120.f, 1e-3f);
}

TEST(AnimationState, MixedOutEntryFiresNoEvents) {
  Player p;
  p.stateData->setMix("walk", "jump", 1.f);
  p.state->setAnimation(0, "walk", true);
  p.frame(0.f);
  p.state->setAnimation(0, "jump", false);
  p.log.clear();
  // The empty log also needs jump's own hit key to lie beyond 0.6; otherwise the current entry
  // would report it.
  p.frame(0.6f);  // walk passes its step key at 0.5 while mixing out
  EXPECT_TRUE(p.log.empty());
}

TEST(AnimationState, ClearTrackKeepsThePoseAndReportsTheEnd) {
  Player p;
  p.state->setAnimation(0, "walk", true);
  p.frame(0.5f);
  float pose = p.skeleton->findBone("body")->rotation;
  p.log.clear();
  p.state->clearTrack(0);
  p.state->clearTrack(7);  // beyond the tracks in use: nothing
  EXPECT_EQ(p.log, (Log{"state end"}));
  // With the track empty, apply has nothing to write, so the last pose of walk remains.
  p.frame(0.5f);
  EXPECT_FLOAT_EQ(p.skeleton->findBone("body")->rotation, pose);
  p.state->setAnimation(3, "idle", true);
  p.state->clearTracks();
  // Unlike clearTrack, which leaves the count as it was, clearTracks brings it back to 0.
  EXPECT_EQ(p.state->getTrackCount(), 0);
  EXPECT_EQ(p.state->getCurrent(3), nullptr);
}

TEST(AnimationState, SeekingAFreshEntryToItsEndFiresEverything) {
  Player p;
  TrackEntry* entry = p.state->setAnimation(0, "jump", false);
  // The entry has not been applied yet, so the next frame's interval reaches from the start to
  // this time and includes the hit key.
  entry->time = entry->endTime;
  p.log.clear();
  p.frame(0.f);
  EXPECT_EQ(p.log, (Log{"state event hit:pow", "state complete jump 1"}));
  p.frame(0.f);
  EXPECT_EQ(p.log.back(), "state end");
}

TEST(AnimationState, TimeScalesPerStateAndPerEntry) {
  Player p;
  TrackEntry* entry = p.state->setAnimation(0, "walk", true);
  p.state->timeScale = 2.f;
  entry->timeScale = 0.5f;
  p.frame(0.3f);
  // The two scales multiply: 0.3 * 2 * 0.5 = 0.3.
  EXPECT_FLOAT_EQ(entry->time, 0.3f);
  entry->timeScale = 0.f;
  p.frame(1.f);
  EXPECT_FLOAT_EQ(entry->time, 0.3f);
}

TEST(AnimationState, ListenerThatReplacesTheAnimationStopsDelivery) {
  Player p;
  TrackEntry* entry = p.state->setAnimation(0, "jump", false);
  entry->listener = [&p](AnimationState& s, int track, EventType type, const Event*, int) {
    // The test for Event matters: this listener also hears the end of jump, and replacing on that
    // as well would call setAnimation from within itself.
    if (type == EventType::Event) s.setAnimation(track, "walk", true);
  };
  p.log.clear();
  p.frame(1.f);
  // The event's replacement ends jump and starts walk; the state never hears jump's event or complete.
  EXPECT_EQ(p.log, (Log{"state end", "state start walk"}));
}

TEST(AnimationState, UnknownAnimationNameGivesNullAndALogLine) {
  Player p;
  std::vector<std::string> lines;
  engine::setLogToStderr(false);
  engine::setLogSink([&](const engine::LogLine& line) { lines.push_back(line.text); });
  EXPECT_EQ(p.state->setAnimation(0, "fly", true), nullptr);
  EXPECT_EQ(p.state->addAnimation(0, "fly", true, 0.f), nullptr);
  // The sink refers to the local lines, so it has to be removed before the test returns.
  engine::setLogSink(nullptr);
  engine::setLogToStderr(true);
  EXPECT_EQ(lines.size(), 2u);
  EXPECT_EQ(p.state->getCurrent(0), nullptr);
}

TEST(AnimationState, EndListenerThatStartsAnotherAnimationWins) {
  // Called while another call is already replacing the entry, so two choices compete for the
  // track.
  const AnimationListener idleOnEnd = [](AnimationState& s, int track, EventType type, const Event*, int) {
    if (type == EventType::End) s.setAnimation(track, "idle", true);
  };
  Player p;
  TrackEntry* jump = p.state->setAnimation(0, "jump", false);
  jump->listener = idleOnEnd;
  p.state->addAnimation(0, "walk", true, 0.f);
  // Jump is over after two frames and the third brings the switch to walk; the fourth shows that
  // idle is not displaced afterwards.
  for (int i = 0; i < 4; ++i) p.frame(0.5f);  // the queue advance ends jump
  ASSERT_TRUE(p.state->getCurrent(0));
  EXPECT_EQ(p.state->getCurrent(0)->animation->getName(), "idle");
  p.frame(0.5f);

  // Replacing directly: the listener's choice stands and the call reports no entry.
  Player q;
  TrackEntry* first = q.state->setAnimation(0, "jump", false);
  first->listener = idleOnEnd;
  EXPECT_EQ(q.state->setAnimation(0, "walk", true), nullptr);
  EXPECT_EQ(q.state->getCurrent(0)->animation->getName(), "idle");
  q.frame(0.5f);
}
