/*
 * Drives a ProgressSpecial bar in fixed frames and checks its percents, area flags, marker
 * positions and whether its update is scheduled. A test adds a bar to the harness's running scene,
 * starts markers with runMark or runAllMark, then calls run, which turns seconds into whole frames
 * of kDt. The bool of runMark, getPercent and the area getters picks the marker: false the first,
 * true the second. Percent, flags and marker position can change at different moments, so the
 * order of steps and checks matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/VoLayerJson.h"
#include "engine/nodes/Scene.h"
#include "framework/VoSprite.h"
#include "gameplay/ProgressSpecial.h"
#include "support/GameHarness.h"

namespace {

using test_support::GameHarness;

// An exact binary fraction: with a time of 10 s each frame adds exactly 1.25 %.
constexpr float kDt = 0.125f;

struct Flags {
  bool operate, notGood, halfGood, good, goodLater, burnt, end;
};

// These are EXPECT checks, so one wrong flag does not hide the others. The failure text lacks the
// moment, which is why callers set a SCOPED_TRACE first.
void expectFlags(const ProgressSpecial* bar, bool second, const Flags& f) {
  EXPECT_EQ(bar->isInOperateArea(second), f.operate);
  EXPECT_EQ(bar->isInNotGoodArea(second), f.notGood);
  EXPECT_EQ(bar->isInHalfGoodArea(second), f.halfGood);
  EXPECT_EQ(bar->isInGoodArea(second), f.good);
  EXPECT_EQ(bar->isInGoodLaterArea(second), f.goodLater);
  EXPECT_EQ(bar->isInBurntArea(second), f.burnt);
  EXPECT_EQ(bar->isEnd(second), f.end);
}

class TwoMarkerBarTest : public ::testing::Test {
 protected:
  ProgressSpecial* add(bool twoMarkers, float time = 10.f) {
    ProgressSpecial* bar = ProgressSpecial::create(nullptr, twoMarkers, time);
    EXPECT_NE(bar, nullptr);
    game.runningScene()->addChild(bar, 10);
    return bar;
  }

  // Adding a half before the cast rounds to the nearest frame: 1.5 s is 12 + 0.5, cut to 12
  // frames.
  void run(float seconds) { game.step(static_cast<int>(seconds / kDt + 0.5f), kDt); }

  static float barWidth(ProgressSpecial* bar) { return bar->getLayout()->getSubNode("bar_02")->getContentSize().width; }

  GameHarness game;
};

TEST_F(TwoMarkerBarTest, OneMarkerCrossesTheAreasInItsTimeAndStopsAtTheEnd) {
  ProgressSpecial* bar = add(false);
  EXPECT_FALSE(bar->getMarkSprite(true)->isVisible());
  EXPECT_FLOAT_EQ(bar->getGoogArea(), 0.65f);
  // The saved position is where the marker stands at 0 %. Expected places are counted from it, one
  // full bar width being 100 %.
  const float home = bar->getMarkSprite(false)->getSavedPosition().x;
  bar->runMark(false);
  struct Step {
    float at;
    Flags flags;
  };
  float now = 0.f;
  // One bar goes through all rows, so the times must rise. By these flags 65 % already counts as
  // good, matching the 0.65 read above, and at 85 % good has ended while goodLater holds and burnt
  // has begun.
  for (const Step& s : {Step{2, {false, true, false, false, false, false, false}},
                        Step{5, {true, false, true, false, false, false, false}},
                        Step{6.5f, {true, false, false, true, true, false, false}},
                        Step{8.5f, {true, false, false, false, true, true, false}},
                        Step{10, {true, false, false, false, true, true, true}}}) {
    SCOPED_TRACE(s.at);
    // Row times count from the start, so only the difference is run: from 2 to 5 s that is 3 s, or
    // 24 frames.
    run(s.at - now);
    now = s.at;
    EXPECT_FLOAT_EQ(bar->getPercent(false), s.at * 10.f);
    EXPECT_NEAR(bar->getMarkSprite(false)->getPositionX(), home + barWidth(bar) * s.at / 10.f, 0.01f);
    expectFlags(bar, false, s.flags);
  }
  EXPECT_FALSE(bar->isMarkScheduled());
}

TEST_F(TwoMarkerBarTest, SettingThePercentClampsItAndGlidesTheMarkerThere) {
  struct Case {
    float set, percent;
    Flags flags;
  };
  ProgressSpecial* bar = add(false);
  const float home = bar->getMarkSprite(false)->getSavedPosition().x;
  // The order matters: going from 100 back to 0 shows that the end and burnt flags are cleared
  // again, not only set.
  for (const Case& c : {Case{150, 100, {true, false, false, false, true, true, true}},
                        Case{-5, 0, {false, true, false, false, false, false, false}},
                        Case{70, 70, {true, false, false, true, true, false, false}}}) {
    SCOPED_TRACE(c.set);
    bar->setPercent(c.set, false);
    EXPECT_FLOAT_EQ(bar->getPercent(false), c.percent);
    expectFlags(bar, false, c.flags);
    // Percent and flags are checked before any frame, but the marker needs this time to glide to
    // its place.
    game.stepSeconds(0.15f);
    EXPECT_NEAR(bar->getMarkSprite(false)->getPositionX(), home + barWidth(bar) * c.percent / 100.f, 0.01f);
  }
}

TEST_F(TwoMarkerBarTest, EachMarkerRunsAndPausesOnItsOwnAndTheUpdateStopsWhenNoneRuns) {
  ProgressSpecial* bar = add(true);
  bar->setTime(5, true);
  // The second marker now takes 5 s, while the total time still reports the first marker's 10 s.
  // Two seconds therefore give 20 % and 40 %.
  EXPECT_FLOAT_EQ(bar->getTotalTime(), 10.f);
  bar->runAllMark();
  run(2);
  EXPECT_FLOAT_EQ(bar->getPercent(false), 20.f);
  EXPECT_FLOAT_EQ(bar->getPercent(true), 40.f);
  bar->pauseMark(false);
  // The update must outlive the first pause, because the second marker still depends on it.
  EXPECT_TRUE(bar->isMarkScheduled());
  run(1);
  EXPECT_FLOAT_EQ(bar->getPercent(false), 20.f);
  EXPECT_FLOAT_EQ(bar->getPercent(true), 60.f);
  bar->addPercent(10, false);  // only the running marker, and its flags wait for the next frame
  EXPECT_FLOAT_EQ(bar->getPercent(false), 20.f);
  EXPECT_FLOAT_EQ(bar->getPercent(true), 70.f);
  EXPECT_FALSE(bar->isInGoodArea(true));
  bar->pauseMark(true);
  EXPECT_FALSE(bar->isMarkScheduled());
  run(1);
  EXPECT_FLOAT_EQ(bar->getPercent(true), 70.f);
  // With both markers paused no frame refreshes the flags; updateState works them out from the 70
  // % already set.
  bar->updateState();
  EXPECT_TRUE(bar->isInGoodArea(true));
}

TEST_F(TwoMarkerBarTest, TheSecondMarkerOfAOneMarkerBarNeverRunsYetSchedulesTheUpdate) {
  ProgressSpecial* bar = add(false);
  bar->runMark(true);
  EXPECT_TRUE(bar->isMarkScheduled());
  EXPECT_FALSE(bar->isRunning(true));
  run(1);
  EXPECT_FLOAT_EQ(bar->getPercent(true), 0.f);
  EXPECT_FLOAT_EQ(bar->getPercent(false), 0.f);
}

TEST_F(TwoMarkerBarTest, AnEndedBarRunsAgainOnceItsMarkersAreSetBack) {
  ProgressSpecial* bar = add(false, 1.f);
  bar->runMark(false);
  // At 12.5 % a frame the end comes on the eighth frame; the other four run past it.
  run(1.5f);
  ASSERT_TRUE(bar->isEnd(false));
  EXPECT_FALSE(bar->isMarkScheduled());
  bar->setPercent(0, false);
  bar->runMark(false);
  EXPECT_TRUE(bar->isMarkScheduled());
  // Four frames of 12.5 % make 50 %, so the second run starts from 0 and keeps the 1 s time.
  run(0.5f);
  EXPECT_FLOAT_EQ(bar->getPercent(false), 50.f);
  run(1);
  EXPECT_TRUE(bar->isEnd(false));
}

TEST_F(TwoMarkerBarTest, ATimeOfZeroFillsAtOnce) {
  ProgressSpecial* bar = add(false, 0.f);
  bar->runMark(false);
  run(kDt);
  EXPECT_TRUE(bar->isEnd(false));
  EXPECT_FALSE(bar->isMarkScheduled());
}

TEST_F(TwoMarkerBarTest, SlidesDoNotOverlap) {
  ProgressSpecial* bar = add(false);
  VoLayer* progress = bar->getLayout()->getSubLayer("progress");
  const engine::Vec2 start = progress->getPosition();
  bar->showProgress();
  EXPECT_TRUE(bar->isBusy());
  bar->hideProgress();  // busy: ignored
  // This outlasts the slide, so the bar is free again and the next hideProgress is accepted.
  game.stepSeconds(0.6f);
  EXPECT_FALSE(bar->isBusy());
  const engine::Vec2 shown = progress->getPosition();
  EXPECT_NE(shown, start);
  bar->hideProgress();
  game.stepSeconds(0.6f);
  EXPECT_NE(progress->getPosition(), shown);
}

}  // namespace
