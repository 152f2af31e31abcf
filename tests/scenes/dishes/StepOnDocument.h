#pragma once

#include <string>

#include "scenes/dishes/CookingStep.h"
#include "support/GameHarness.h"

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

  static engine::Node* create(void* data) { return CookingStep::createStep<StepOnDocument<Step>>(data); }
  static void preload() {}

 protected:
  const char* getLayoutDocument() const override { return document.c_str(); }

 private:
  static inline std::string document;
};
