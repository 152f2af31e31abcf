#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "scenes/dishes/CookingStep.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

// A cooking step built on another layout document than its own: a missing one, or one that has
// none of the step's nodes. It stands under the step's own number while it lives.
template <typename Step>
class StepOnDocument : public Step {
 public:
  class Registration {
   public:
    Registration(GameNumber number, const char* file) : registration_(number, &create, &preload) { document = file; }

   private:
    test_support::ScopedSceneRegistration registration_;
  };

  static engine::Node* create(void* data) { return PBase::createSceneNode<StepOnDocument<Step>>(data); }
  static void preload() {}

 protected:
  const char* getLayoutDocument() const override { return document.c_str(); }

 private:
  static inline std::string document;
};

// The switch to the step's number on a document that cannot be read builds no step (the switch shows
// its stand-in) and names the document in the log.
template <typename Step>
void expectNoStepWithoutItsDocument(test_support::GameHarness& game, GameNumber number, const std::string& missing) {
  typename StepOnDocument<Step>::Registration broken{number, missing.c_str()};
  test_support::LogCapture log;
  EXPECT_EQ(dynamic_cast<Step*>(game.enterScene(number)), nullptr);
  EXPECT_GE(log.count(missing), 1);
}

// Enters the step on the progress bar's document, which has none of the step's nodes, and expects
// each of the names in the log; the step, or null when none was built.
template <typename Step>
Step* enterOnDocumentWithoutItsNodes(test_support::GameHarness& game, GameNumber number,
                                     std::initializer_list<const char*> names) {
  typename StepOnDocument<Step>::Registration bare{number, "game/json/progressDefault.json"};
  test_support::LogCapture log;
  auto* scene = dynamic_cast<Step*>(game.enterScene(number));
  for (const char* name : names) EXPECT_GE(log.count(std::string("\"") + name + "\""), 1) << name;
  return scene;
}
