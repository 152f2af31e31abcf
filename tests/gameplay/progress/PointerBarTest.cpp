/*
 * Runs a pointer along a bar at a steady pace and checks where it is, which area it has reached
 * and which callbacks it raised. The fixture's callbacks write to a journal, so both the order and
 * the number of events can be compared. The state goes from 0 to 1 in the great area, 2 in the
 * good area and 3 at the end. Most tests use frames of an eighth of a second, which place the
 * pointer exactly on an area's border.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "document/VoLayerJson.h"
#include "engine/nodes/Scene.h"
#include "framework/VoSprite.h"
#include "gameplay/ProgressPointer.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace {

using test_support::GameHarness;

// An exact binary fraction, so that eighty frames make ten seconds to the last bit.
constexpr float kDt = 0.125f;

class PointerBarTest : public ::testing::Test {
 protected:
  // With the defaults the pointer covers 100 percent in 20 s, so 5 percent a second and 0.625 a
  // frame of kDt. The great area then starts at 50 percent, after 10 s, and the good area at 80,
  // after 16 s.
  ProgressPointer* add(float duration = 20.f, float a1 = 50.f, float a2 = 80.f) {
    ProgressPointer* bar = ProgressPointer::create(nullptr, "", duration, a1, a2);
    EXPECT_NE(bar, nullptr);
    game.runningScene()->addChild(bar, 10);
    bar->setOnProgressComplete([this] { journal.push_back("complete"); });
    bar->setOnProgressHaveScore([this] { journal.push_back("score"); });
    // The percentage is part of the entry, so one comparison of the journal checks both the order
    // of the events and the place where each happened.
    bar->setOnProgressPause([this, bar] { journal.push_back("pause@" + percent(bar)); });
    return bar;
  }

  static std::string percent(ProgressPointer* bar) {
    char text[32];
    // Three decimals are enough to write a single step of 0.625 percent exactly.
    std::snprintf(text, sizeof text, "%.3f", bar->getCurPercent());
    return text;
  }

  // Runs the pointer for that many seconds of kDt frames.
  void run(float seconds) { game.step(static_cast<int>(seconds / kDt + 0.5f), kDt); }

  int count(const std::string& entry) const {
    return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
  }

  GameHarness game;
  std::vector<std::string> journal;
};

TEST_F(PointerBarTest, TheAreasAreBuiltBackFromTheEndWithTheirMarksAtTheirCentres) {
  ProgressPointer* bar = add(20, 50, 75);
  const float span = bar->getEndPosition().x - bar->getStartPosition().x;
  ASSERT_GT(span, 0.f);
  VoSprite* good = bar->getGoodArea();
  VoSprite* great = bar->getGreatArea();
  // With borders at 50 and 75 both areas are a quarter of the span wide. The width on screen is
  // the sprite's content width times its scale.
  EXPECT_NEAR(good->getContentSize().width * good->getScaleX(), span * 0.25f, 0.01f);
  EXPECT_NEAR(great->getContentSize().width * great->getScaleX(), span * 0.25f, 0.01f);
  EXPECT_NEAR(good->getPositionX(), bar->getEndPosition().x, 0.01f);
  // Both areas are placed by their right edge: the good one ends at 100 percent and the great one
  // a quarter of the span earlier, at 75.
  EXPECT_NEAR(great->getPositionX(), bar->getEndPosition().x - span * 0.25f, 0.01f);
  EXPECT_EQ(good->getOpacity(), 0);
  EXPECT_EQ(great->getOpacity(), 255);
  EXPECT_EQ(good->getLocalZOrder(), 10);
  EXPECT_EQ(great->getLocalZOrder(), 20);
  for (const char* hidden : {"partSprite", "noSprite", "yesSprite"}) {
    EXPECT_FALSE(bar->getLayout()->getSubSprite(hidden)->isVisible()) << hidden;
  }
  int marks = 0;
  for (engine::Node* child : great->getParent()->getChildren()) {
    // Skips the two areas and each child the layout knows by a key. What is left are the marks,
    // which the bar added itself.
    if (child == good || child == great || bar->getLayout()->getSubKeyByNode(child)) continue;
    EXPECT_EQ(child->getLocalZOrder(), 30);
    ++marks;
    const float x = child->getPositionX();
    // A mark sits half an area's width before that area's right edge, so at 62.5 percent for the
    // great area and 87.5 for the good one.
    EXPECT_TRUE(std::abs(x - (great->getPositionX() - span * 0.125f)) < 0.01f ||
                std::abs(x - (good->getPositionX() - span * 0.125f)) < 0.01f)
        << x;
  }
  EXPECT_EQ(marks, 2);
}

TEST_F(PointerBarTest, ThePointerPassesTheAreasInTimeAndStopsAtTheEnd) {
  ProgressPointer* bar = add();
  const float start = bar->getStartPosition().x;
  const float span = bar->getEndPosition().x - start;
  bar->runProgress();
  struct Step {
    float at;  // seconds since the start
    int state;
    int scores;
    int completions;
  };
  float now = 0.f;
  // The times come in pairs one frame apart around each border. At 9.875 s the pointer is at
  // 49.375 percent and the state is 0; at 10 s it is at exactly 50, which already counts as
  // inside. The score is reported on entering the great area and not again for the good one.
  for (const Step& s : {Step{5, 0, 0, 0}, Step{9.875f, 0, 0, 0}, Step{10, 1, 1, 0}, Step{15.875f, 1, 1, 0},
                        Step{16, 2, 1, 0}, Step{19.875f, 2, 1, 0}, Step{20, 3, 1, 1}, Step{25, 3, 1, 1}}) {
    SCOPED_TRACE(s.at);
    // The table holds times since the start, so only the difference to the previous step is run.
    run(s.at - now);
    now = s.at;
    EXPECT_EQ(bar->getProgressState(), s.state);
    EXPECT_EQ(count("score"), s.scores);
    EXPECT_EQ(count("complete"), s.completions);
    EXPECT_NEAR(bar->getPointer()->getPositionX(), start + span * std::min(now, 20.f) / 20.f, 0.01f);
  }
  EXPECT_TRUE(bar->isInCloseArea());
  EXPECT_FALSE(bar->isUpdating());
  EXPECT_FLOAT_EQ(bar->getCurPercent(), 100.f);

  // The way is run once: running it again neither moves nor reports.
  bar->runProgress();
  run(1);
  EXPECT_EQ(count("complete"), 1);
  EXPECT_FALSE(bar->isUpdating());
}

TEST_F(PointerBarTest, AStoppedPointerReportsWhereItStoppedAndResumesFromThere) {
  ProgressPointer* bar = add();
  bar->runProgress();
  run(12);
  // With false the bar only halts and stays where it is; with true, as in the test of showing and
  // hiding, it slides out as well.
  bar->stopProgress(false);
  const float x = bar->getPointer()->getPositionX();
  run(3);
  EXPECT_TRUE(bar->isInGreatArea());
  EXPECT_FALSE(bar->isInGoodArea());
  EXPECT_FLOAT_EQ(bar->getCurPercent(), 60.f);
  EXPECT_FLOAT_EQ(bar->getPointer()->getPositionX(), x);
  // Running resumes from 60 percent, and five more seconds at 5 percent each lead to 85. The three
  // seconds spent stopped do not count.
  bar->runProgress();
  run(5);
  EXPECT_TRUE(bar->isInGoodArea());
  EXPECT_FLOAT_EQ(bar->getCurPercent(), 85.f);
}

TEST_F(PointerBarTest, AFrameThatJumpsPastAnAreaStillReportsTheGreatArea) {
  struct Case {
    float frame;
    int state;
    int completions;
  };
  // One frame of 17 s takes the pointer to 85 percent, beyond the whole great area, and one of 30
  // s beyond the end. The score must be reported in both cases, in the second together with the
  // completion.
  for (const Case& c : {Case{17, 2, 0}, Case{30, 3, 1}}) {
    SCOPED_TRACE(c.frame);
    journal.clear();
    ProgressPointer* bar = add();
    bar->runProgress();
    game.step(1, c.frame);
    EXPECT_EQ(bar->getProgressState(), c.state);
    EXPECT_EQ(count("score"), 1);
    EXPECT_EQ(count("complete"), c.completions);
    // A second long frame must not report the score again. Completions are not counted here, since
    // the first case now reaches the end too.
    game.step(1, c.frame);
    EXPECT_EQ(count("score"), 1);
    bar->removeFromParent();
  }
}

TEST_F(PointerBarTest, ThePausePointAndTheExtraPointFireOnceBelowTheGreatArea) {
  struct Case {
    const char* name;
    bool pause;
    float pauseAt;
    float xPoint;
    std::vector<std::string> expected;
  };
  // In the third case both points lie at 30 percent, reached after 48 frames. Only one fires per
  // frame, so the extra point follows at 30.625. The great area begins at 50 percent, and so an
  // extra point at 50 is no longer below it.
  const std::vector<Case> cases = {
      {"pause alone", true, 30, -1, {"pause@30.000", "score", "complete"}},
      {"extra point alone", false, 0, 37.5f, {"x@37.500", "score", "complete"}},
      {"pause first, the extra point a frame later", true, 30, 30, {"pause@30.000", "x@30.625", "score", "complete"}},
      {"an extra point in the great area never fires", false, 0, 50, {"score", "complete"}},
      {"an unarmed pause point never fires", false, 30, -1, {"score", "complete"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    ProgressPointer* bar = add();
    bar->setNeedPause(c.pause);
    bar->setNeedPausePercent(c.pauseAt);
    if (c.xPoint >= 0.f) {
      bar->setOnProgressXPointFunc(
          [this, bar] { journal.push_back("x@" + percent(bar)); }, c.xPoint);
    }
    bar->runProgress();
    // The way takes 20 s, so one second is to spare. The pointer is not started again after a
    // pause entry, yet the score and the completion follow: raising the pause callback does not
    // itself halt the pointer.
    run(21);
    EXPECT_EQ(journal, c.expected);
    // The request for a pause is used up when it fires, so no case ends with it still set.
    EXPECT_FALSE(bar->getNeedPause());
    bar->removeFromParent();
  }
}

TEST_F(PointerBarTest, ShowingAndHidingSlideOnceEachWithoutTouchingThePointer) {
  ProgressPointer* bar = add();
  bar->showProgress();
  bar->showProgress();
  game.stepSeconds(0.6f);
  EXPECT_TRUE(bar->isShown());
  int toolIn = 0;
  for (const auto& s : game.soundsAsked()) toolIn += s.key == "Common:toolIn";
  EXPECT_EQ(toolIn, 1);
  VoLayer* progress = bar->getLayout()->getSubLayer("progress");
  const engine::Vec2 shown = progress->getPosition();
  bar->runProgress();
  run(4);
  // The bar counts as not shown as soon as the call returns, while its layer still has to slide.
  // The pointer stays at 20 percent, from 4 s at 5 percent each, during the whole slide.
  bar->stopProgress(true);
  EXPECT_FALSE(bar->isShown());
  EXPECT_FALSE(bar->isUpdating());
  game.stepSeconds(0.6f);
  EXPECT_NE(progress->getPosition(), shown);
  EXPECT_FLOAT_EQ(bar->getCurPercent(), 20.f);
  EXPECT_EQ(bar->getProgressState(), 0);
}

TEST_F(PointerBarTest, ADurationOfZeroLogsAndCompletesInTheFirstFrame) {
  test_support::LogTextCapture log;
  // The capture has to start before the bar is created, because the message about the duration is
  // written during creation.
  log.start();
  ProgressPointer* bar = add(0.f);
  log.stop();
  EXPECT_TRUE(log.logged("ProgressPointer"));
  bar->runProgress();
  // With no duration there is no pace to compute a position from, so a single frame must put the
  // pointer at the end and report the completion.
  game.step(1, kDt);
  EXPECT_TRUE(bar->isInCloseArea());
  EXPECT_FLOAT_EQ(bar->getCurPercent(), 100.f);
  EXPECT_FLOAT_EQ(bar->getPointer()->getPositionX(), bar->getEndPosition().x);
  EXPECT_EQ(count("complete"), 1);
}

}  // namespace
