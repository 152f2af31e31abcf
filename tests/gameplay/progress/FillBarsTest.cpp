/*
 * Checks two kinds of fill bar by stepping frames and reading their percentage, state and
 * callbacks. Each test adds a bar to the running scene through the fixture, which writes
 * completions, and for the default bar hides, into a journal. In these tests the state is 0 before
 * a show and after a hide, 1 once the bar has slid in, and 2 once it is full, whether it was shown
 * or not. Filling and sliding run independently and can overlap, so several tests step to a moment
 * when one has ended and the other has not.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document/VoLayerJson.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Scene.h"
#include "framework/VoLayer.h"
#include "gameplay/ProgressDefault.h"
#include "gameplay/ProgressVertical.h"
#include "support/GameHarness.h"

namespace {

using test_support::GameHarness;

constexpr float kFrame = 1.f / 60.f;
// Longer than either slide of the bars' documents.
constexpr float kSlide = 0.6f;

class FillBarsTest : public ::testing::Test {
 protected:
  // Puts the bar in the running scene so that stepped frames reach it. A test that sets its own
  // completion callback later replaces this one, and its journal then gets no "complete" entry.
  template <typename Bar>
  Bar* add() {
    Bar* bar = Bar::create(nullptr);
    EXPECT_NE(bar, nullptr);
    game.runningScene()->addChild(bar, 10);
    bar->setOnProgressComplete([this] { journal.push_back("complete"); });
    return bar;
  }

  // Hides are recorded for this kind of bar only, so the tests of the upright bar judge a hide by
  // the state instead.
  ProgressDefault* addDefault() {
    ProgressDefault* bar = add<ProgressDefault>();
    bar->setOnProgressHide([this] { journal.push_back("hide"); });
    return bar;
  }

  int count(const std::string& entry) const {
    return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
  }

  GameHarness game;
  std::vector<std::string> journal;
};

TEST_F(FillBarsTest, ANewBarIsHiddenAndEmptyWithATimerWhereTheSpriteBarStood) {
  ProgressDefault* bar = addDefault();
  EXPECT_EQ(bar->getState(), 0);
  EXPECT_FLOAT_EQ(bar->getPercentage(), 0.f);
  // The layout's sprite is gone because the timer has taken its place inside the progress layer.
  EXPECT_EQ(bar->getLayout()->getSubSprite("bar"), nullptr);
  VoLayer* progress = bar->getLayout()->getSubLayer("progress");
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(bar->getTimer()->getParent(), progress);
  EXPECT_EQ(bar->getTimer()->getType(), engine::ProgressTimer::Type::BAR);
  // A midpoint at the left edge and a change rate of (1, 0) make the bar grow from left to right,
  // with its height unchanged.
  EXPECT_EQ(bar->getTimer()->getMidpoint(), engine::Vec2(0, 0));
  EXPECT_EQ(bar->getTimer()->getBarChangeRate(), engine::Vec2(1, 0));
  // The slides work from this saved position, and a show with reset puts the layer back on it.
  EXPECT_EQ(progress->getSavedPosition(), progress->getPosition());
  EXPECT_EQ(bar->getParticleName(), "barend");
}

// Each call is followed by `after` seconds of frames.
struct Move {
  float p;
  float after;
};

TEST_F(FillBarsTest, ThePlainSetterOnlyGrowsTheBarAndReportsEachFillOnce) {
  struct Case {
    const char* name;
    std::vector<Move> moves;
    float percent;
    int completions;
    int state;
  };
  // In the fourth case the second 100 arrives 0.03 s after the first, while the bar is still on
  // its way from 60. Comparing it with the current value would not reject it, yet the fill must be
  // reported once.
  const std::vector<Case> cases = {
      {"a lower value is ignored", {{30, 0.2f}, {20, 0.2f}}, 30, 0, 0},
      {"beyond 100 is clamped", {{150, 0.2f}}, 100, 1, 2},
      {"a full bar ignores another 100", {{100, 0.2f}, {100, 0.2f}}, 100, 1, 2},
      {"two moves to 100 close together fill it once", {{60, 0.2f}, {100, 0.03f}, {100, 0.2f}}, 100, 1, 2},
      {"equal to the current value is ignored", {{40, 0.2f}, {40, 0.2f}}, 40, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one journal, so it is emptied for each. Each case also gets a bar of its
    // own, removed at the end.
    journal.clear();
    ProgressDefault* bar = addDefault();
    for (const Move& m : c.moves) {
      bar->setPercentage(m.p);
      game.stepSeconds(m.after, kFrame);
    }
    EXPECT_NEAR(bar->getPercentage(), c.percent, 0.01f);
    EXPECT_EQ(count("complete"), c.completions);
    EXPECT_EQ(bar->getState(), c.state);
    bar->removeFromParent();
  }
}

TEST_F(FillBarsTest, AGrowingMoveTakesATenthOfASecondAndReportsWhenItEnds) {
  ProgressDefault* bar = addDefault();
  bar->addPercentage(40);
  game.stepSeconds(0.2f, kFrame);
  bar->addPercentage(60);
  // Halfway through the 0.1 s move the value lies between 40 and 100 and nothing is reported yet.
  // The report belongs to the end of the move, not to the call.
  game.stepSeconds(0.05f, kFrame);
  EXPECT_GT(bar->getPercentage(), 40.f);
  EXPECT_LT(bar->getPercentage(), 100.f);
  EXPECT_EQ(count("complete"), 0);
  game.stepSeconds(0.1f, kFrame);
  EXPECT_FLOAT_EQ(bar->getPercentage(), 100.f);
  EXPECT_EQ(count("complete"), 1);
  EXPECT_EQ(bar->getState(), 2);
}

TEST_F(FillBarsTest, TheThreeArgumentFormMovesEitherWayInItsOwnTime) {
  struct Case {
    const char* name;
    float p;
    bool animated;
    float early;  // seconds after which the move is still under way (0: none)
    float done;   // seconds after which it has ended
    float percent;
  };
  const std::vector<Case> cases = {
      {"down to 40 in 0.05 s", 40, true, 0.f, 0.1f, 40},
      {"empty at once", 0, false, 0.f, kFrame, 0},
      {"empty in half a second", 0, true, 0.3f, 0.3f, 0},
      {"below 0 is 0", -20, true, 0.3f, 0.3f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgressDefault* bar = addDefault();
    bar->setPercentage(80);
    game.stepSeconds(0.2f, kFrame);
    // Unlike the plain setter, this form may lower the value. A target of -20 is treated as 0,
    // which is why that case expects the same result as emptying.
    bar->setPercentage(true, c.p, c.animated);
    if (c.early > 0.f) {
      game.stepSeconds(c.early, kFrame);
      EXPECT_GT(bar->getPercentage(), c.percent + 1.f);
    }
    // This time is added to the early part: for the half-second moves the first check falls at 0.3
    // s and this one at 0.6 s.
    game.stepSeconds(c.done, kFrame);
    EXPECT_NEAR(bar->getPercentage(), c.percent, 0.01f);
    bar->removeFromParent();
  }
  ProgressDefault* bar = addDefault();
  // A target of 120 ends at 100, and even without animation the fill is reported. None of the
  // cases above reaches 100, so the journal holds this one report although it was not cleared.
  bar->setPercentage(true, 120, false);
  game.step(2, kFrame);
  EXPECT_FLOAT_EQ(bar->getPercentage(), 100.f);
  EXPECT_EQ(count("complete"), 1);
  EXPECT_EQ(bar->getState(), 2);
}

TEST_F(FillBarsTest, AnEmptiedBarReportsItsNextFillAgain) {
  ProgressDefault* bar = addDefault();
  bar->setPercentage(100);
  game.stepSeconds(0.2f, kFrame);
  // Going back to 0 is what allows the next fill to be reported; without it, another 100 would be
  // ignored. The counts below are running totals, as the journal is not cleared.
  bar->setPercentage(true, 0, false);
  game.stepSeconds(0.1f, kFrame);
  bar->setPercentage(100);
  game.stepSeconds(0.2f, kFrame);
  EXPECT_EQ(count("complete"), 2);
  bar->resetProgress();
  bar->setPercentage(true, 100, true);
  game.stepSeconds(0.2f, kFrame);
  EXPECT_EQ(count("complete"), 3);
}

TEST_F(FillBarsTest, ShowingSlidesInOnceWithTheToolSoundAndOnlyACompleteBarHides) {
  ProgressDefault* bar = addDefault();
  VoLayer* progress = bar->getLayout()->getSubLayer("progress");
  const engine::Vec2 home = progress->getSavedPosition();
  bar->showProgress(false);
  EXPECT_TRUE(bar->isBusy());
  game.stepSeconds(0.1f, kFrame);
  // The sound is not asked for by the call or in the first 0.1 s; it comes later in the show.
  EXPECT_FALSE(game.wasSoundAsked("Common:toolIn"));
  bar->showProgress(false);  // busy
  game.stepSeconds(kSlide, kFrame);
  EXPECT_TRUE(game.wasSoundAsked("Common:toolIn"));
  EXPECT_EQ(bar->getState(), 1);
  EXPECT_FALSE(bar->isBusy());
  EXPECT_NE(progress->getPosition(), home);
  // From here on the record must stay without toolIn. The check at the end of the test thus covers
  // both the repeated show and the hide.
  game.clearAsked();
  bar->showProgress(false);  // already shown
  EXPECT_FALSE(bar->isBusy());

  bar->setPercentage(70);
  game.stepSeconds(0.2f, kFrame);
  bar->hideProgress();  // not complete
  EXPECT_FALSE(bar->isBusy());
  EXPECT_EQ(bar->getState(), 1);

  // Hiding from inside the completion callback works only if the bar already counts as complete
  // when the callback runs, since hideProgress() is ignored on an incomplete bar.
  bar->setOnProgressComplete([bar] { bar->hideProgress(); });
  bar->setPercentage(100);
  // The fill takes 0.1 s, so at 0.15 s the slide out has started but not ended. The hide callback
  // is due at its end.
  game.stepSeconds(0.15f, kFrame);
  EXPECT_TRUE(bar->isBusy());
  EXPECT_EQ(count("hide"), 0);
  game.stepSeconds(kSlide, kFrame);
  EXPECT_EQ(count("hide"), 1);
  EXPECT_EQ(bar->getState(), 0);
  EXPECT_FALSE(bar->isBusy());
  EXPECT_FALSE(game.wasSoundAsked("Common:toolIn"));
}

TEST_F(FillBarsTest, ShowingWithResetEmptiesAShownBarAndSlidesItInAgain) {
  ProgressDefault* bar = addDefault();
  bar->showProgress(false);
  bar->setPercentage(50);
  game.stepSeconds(kSlide, kFrame);
  ASSERT_EQ(bar->getState(), 1);
  game.clearAsked();
  // The reset takes effect within the call: the bar is empty and its layer is back at the saved
  // position before a frame passes. Without it, a show on a shown bar does nothing.
  bar->showProgress(true);
  EXPECT_FLOAT_EQ(bar->getPercentage(), 0.f);
  EXPECT_TRUE(bar->isBusy());
  EXPECT_EQ(bar->getLayout()->getSubLayer("progress")->getPosition(),
            bar->getLayout()->getSubLayer("progress")->getSavedPosition());
  game.stepSeconds(kSlide, kFrame);
  EXPECT_EQ(bar->getState(), 1);
  EXPECT_TRUE(game.wasSoundAsked("Common:toolIn"));
}

TEST_F(FillBarsTest, ABarThatFillsDuringItsSlideInStaysCompleteAndCanBeHidden) {
  ProgressDefault* bar = addDefault();
  bar->showProgress(false);
  bar->setPercentage(100);
  game.stepSeconds(0.15f, kFrame);
  EXPECT_EQ(bar->getState(), 2);
  EXPECT_TRUE(bar->isBusy());
  // The end of the slide must not set the state back from 2 to 1. If it did, hideProgress() below
  // would take the bar for incomplete and ignore the call.
  game.stepSeconds(kSlide, kFrame);
  EXPECT_EQ(bar->getState(), 2);
  bar->hideProgress();
  game.stepSeconds(kSlide, kFrame);
  EXPECT_EQ(count("hide"), 1);
  EXPECT_EQ(bar->getState(), 0);
}

TEST_F(FillBarsTest, TheUprightBarsRateIsKeptOnlyBetweenZeroAndOne) {
  ProgressVertical* bar = add<ProgressVertical>();
  EXPECT_FLOAT_EQ(bar->getScaleRate(), 0.005f);
  struct Case {
    float rate, kept;
  };
  // Both bounds are allowed. A rate outside them is replaced by 0.1 and not moved to the nearest
  // bound: 2 gives 0.1, not 1, and -1 gives 0.1, not 0.
  for (const Case& c : {Case{2, 0.1f}, Case{-1, 0.1f}, Case{0, 0}, Case{1, 1}, Case{0.2f, 0.2f}}) {
    bar->setScaleRate(c.rate);
    EXPECT_FLOAT_EQ(bar->getScaleRate(), c.kept) << c.rate;
  }
}

TEST_F(FillBarsTest, TheUprightBarFillsByItsRateEachFrameWhateverTheFrameTime) {
  // The same frame counts are expected at 60 and at 20 frames a second, because the bar adds its
  // rate per frame and takes no account of elapsed time.
  for (float dt : {1.f / 60.f, 1.f / 20.f}) {
    SCOPED_TRACE(dt);
    journal.clear();
    ProgressVertical* bar = add<ProgressVertical>();
    bar->setScaleRate(0.2f);
    bar->runProcess();
    game.step(100, dt);
    EXPECT_NEAR(bar->getPercentage(), 20.f, 0.3f);
    // This is the filled share, 20 / 100 = 0.2. That it equals the scale rate set above is a
    // coincidence of the numbers.
    EXPECT_NEAR(bar->getCurRate(), 0.2f, 0.003f);
    bar->pauseProcess();
    game.step(50, dt);
    EXPECT_NEAR(bar->getPercentage(), 20.f, 0.3f);
    // A pause stops the growth but keeps the per-frame update scheduled. Only completion takes it
    // off, as checked further down.
    EXPECT_TRUE(bar->isFillScheduled());
    bar->runProcess();
    int frames = 0;
    // The limit of 1000 frames ends the loop if the bar does not fill. From 20 the remaining 80 at
    // 0.2 a frame should take 80 / 0.2 = 400 frames.
    while (!bar->isComplete() && frames < 1000) {
      game.step(1, dt);
      ++frames;
    }
    EXPECT_NEAR(frames, 400, 2);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100.f);
    EXPECT_EQ(count("complete"), 1);
    EXPECT_FALSE(bar->isFillScheduled());
    EXPECT_EQ(bar->getState(), 2);
    bar->runProcess();  // full: nothing
    game.step(10, dt);
    EXPECT_EQ(count("complete"), 1);
    EXPECT_FALSE(bar->isFillScheduled());
    bar->removeFromParent();
  }
}

TEST_F(FillBarsTest, AtRateZeroTheUprightBarNeverFills) {
  ProgressVertical* bar = add<ProgressVertical>();
  bar->setScaleRate(0);
  bar->runProcess();
  game.step(300, kFrame);
  EXPECT_FLOAT_EQ(bar->getPercentage(), 0.f);
  EXPECT_FALSE(bar->isComplete());
}

TEST_F(FillBarsTest, AnUprightBarThatFilledItselfCanBeHiddenAndAfterAResetRunAgain) {
  ProgressVertical* bar = add<ProgressVertical>();
  bar->showProgress();
  game.stepSeconds(kSlide, kFrame);
  ASSERT_EQ(bar->getState(), 1);
  bar->setScaleRate(1);
  bar->runProcess();
  // At rate 1 the bar needs 100 frames; the extra one allows for rounding in the sum.
  game.step(101, kFrame);
  ASSERT_TRUE(bar->isComplete());
  bar->hideProgress();
  EXPECT_TRUE(bar->isBusy());
  game.stepSeconds(kSlide, kFrame);
  EXPECT_EQ(bar->getState(), 0);

  // Hiding leaves the bar full, and a full bar ignores runProcess(). The reset empties it so that
  // it can run and report again, which brings the total to 2.
  bar->resetProgress();
  EXPECT_FALSE(bar->isComplete());
  EXPECT_FLOAT_EQ(bar->getPercentage(), 0.f);
  bar->runProcess();
  EXPECT_TRUE(bar->isFillScheduled());
  game.step(101, kFrame);
  EXPECT_TRUE(bar->isComplete());
  EXPECT_EQ(count("complete"), 2);
}

TEST_F(FillBarsTest, TheUprightBarsMovesTakeOneSecondForTheWholeBarAndReportAFillOnce) {
  ProgressVertical* bar = add<ProgressVertical>();
  bar->setPercentage(50);
  // A whole bar takes 1 s, so the move to 50 takes 0.5 s and is near 25 after half of that. The
  // tolerance of 2.5 allows for one or two frames.
  game.stepSeconds(0.25f, kFrame);
  EXPECT_NEAR(bar->getPercentage(), 25.f, 2.5f);
  game.stepSeconds(0.3f, kFrame);
  EXPECT_FLOAT_EQ(bar->getPercentage(), 50.f);
  bar->setPercentage(30);  // lower: ignored
  // At the pace of the upward moves this drop of 30 would take 0.3 s, but it must be over within
  // 0.1 s.
  bar->setPercentage(true, 20);
  game.stepSeconds(0.1f, kFrame);
  EXPECT_NEAR(bar->getPercentage(), 20.f, 0.01f);

  // A move to 100 while the bar also fills by itself reports one fill.
  bar->setScaleRate(1);
  bar->runProcess();
  // From 20, the move alone needs 0.8 s and the self-filling alone 80 frames, about 1.33 s. Both
  // head for 100 during the second stepped here, and whichever gets there first must keep the
  // other from reporting again.
  bar->setPercentage(100);
  game.stepSeconds(1.f, kFrame);
  EXPECT_TRUE(bar->isComplete());
  EXPECT_EQ(count("complete"), 1);
  EXPECT_EQ(bar->getState(), 2);
}

}  // namespace
