#pragma once

#include <gtest/gtest.h>

#include <string>

#include "shell/PBase.h"
#include "support/GameHarness.h"

namespace step_frame {

// A scene on one of the step frames alone (the play frame, or the cooking frame over it), entered
// under a real number; its document is the test's choice (the progress bar's document stands
// for a real step's).
template <typename Frame>
class FrameStep : public Frame {
 public:
  static inline std::string document = "game/json/progressDefault.json";
  static inline int setUps = 0;

  static void preload() { Frame::preloadDocument(document.c_str()); }
  GameNumber getGameNumber() override { return GAME_P001; }

 protected:
  const char* getLayoutDocument() const override { return document.c_str(); }
  void setUpStep() override { ++setUps; }
};

// The frame's scene registered under the first step's number, and a stand-in for the result scene
// that a dish's end goes to.
template <typename Frame>
class StepFrameTest : public ::testing::Test {
 public:
  using Step = FrameStep<Frame>;

  void SetUp() override {
    Step::document = "game/json/progressDefault.json";
    Step::setUps = 0;
  }

  Step* enterStep() { return dynamic_cast<Step*>(game.enterScene(GAME_P001)); }

  test_support::GameHarness game;
  test_support::ScopedSceneRegistration step{GAME_P001, &PBase::createSceneNode<Step>, &Step::preload};
  test_support::ScopedSceneRegistration result{GAME_P021, &test_support::StandInScene<GAME_P021>::create,
                                               &test_support::StandInScene<GAME_P021>::preload};
};

}  // namespace step_frame
