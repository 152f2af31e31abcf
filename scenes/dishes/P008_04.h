#pragma once

#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/Oven.h"

// The snails' last step: the tray of four filled shells goes into the oven, the player turns the
// dial past the switch's mark, presses the switch and watches the five-second bake while the
// shells turn from raw to baked; the dial's setting at the press is the grade. The garnishes and
// the seasoning decide the recipe, whose decoration dresses the finished plate, and the plate goes
// on to the dish result.
class P008_04 : public CookingStep {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p008_snail_04.json";
  static constexpr int kShells = 4;
  // Which countdown values of this oven have ticked; cleared whenever the step is made.
  static inline Oven::TickFlags g_bP008PlayTimeSound{};

  GameNumber getGameNumber() override { return GAME_P008_04; }
  void onEnterTransitionDidFinish() override;

  Oven& getOven() { return oven_; }
  int getVariant() const { return variant_; }

  // Made by the registration's create function only.
  P008_04();

 protected:
  void setUpStep() override;

 private:
  void initScenceData();
  void startGame();
  void setFood();
  void ovenFinish();

  Oven oven_;
  engine::Node* dish_ = nullptr;
  int variant_ = 0;
};
