#pragma once

#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/Oven.h"

// The pastry's second step: the pastry goes into the oven, the player turns the dial past the
// switch's mark, presses the switch and watches the five-second bake; the dial's setting at the
// press is the grade, and once the door is open again the pastry goes on to be assembled.
class P006_02 : public CookingStep {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p006_pastry_02.json";
  // Which countdown values of this oven have ticked; cleared whenever the step is made.
  static inline Oven::TickFlags g_bP006PlayTimeSound{};

  GameNumber getGameNumber() override { return GAME_P006_02; }
  void onEnterTransitionDidFinish() override;

  Oven& getOven() { return oven_; }

  // Made by the registration's create function only.
  P006_02();

 protected:
  void setUpStep() override;

 private:
  void initScenceData();
  void setScore();
  void ovenFinish();

  Oven oven_;
};
