#pragma once

#include <memory>

#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/SeasoningBottles.h"
#include "scenes/dishes/SnailRules.h"
#include "scenes/dishes/SnailShells.h"
#include "scenes/dishes/SnailStirring.h"

namespace engine {
class Node;
}  // namespace engine
class ProgressDefault;
class VoLayer;
class VoSprite;

// The snails' third step: the mixture of the first two steps lies in a bowl, strewn with the two
// garnishes. The player seasons it from four bottles (the one used most counts), stirs it one way
// until it turns into the filling and then back, and spoons the filling into four shells. The
// seasoning and the filling's picture go on to the oven. The step conducts its parts: the bottles
// on their board, the stirring and the shells.
class P008_03 : public CookingStep {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p008_snail_03.json";
  static constexpr int kBottles = 4;
  static constexpr int kShells = SnailShells::kShells;
  static constexpr int kGarnishPieces = 20;

  // The stirring and what comes after it.
  using Stage = SnailRules::Stage;

  GameNumber getGameNumber() override { return GAME_P008_03; }
  void onEnterTransitionDidFinish() override;
  void onNextButtonClick() override;

  // ----- what a test reads -----
  SeasoningBottles& getBottles() { return *bottles_; }
  ProgressDefault* getBar() const { return bar_; }
  Stage getStage() const { return shells_.isFinished() ? SnailRules::kShellsFilled : stirring_.getStage(); }
  float getTurnedAngle() const { return stirring_.getTurnedAngle(); }
  int getImageIndex() const { return imageIndex_; }
  VoSprite* getBowl() const { return stirring_.getBowl(); }
  VoLayer* getSpoon() const { return shells_.getSpoon(); }
  VoSprite* getShell(int i) const { return shells_.getShell(i); }
  bool isSpoonBusy() const { return shells_.isSpoonBusy(); }
  bool isSpoonLoaded() const { return shells_.isSpoonLoaded(); }
  bool isShellFilled(int i) const { return shells_.isShellFilled(i); }

  // Made by the registration's create function only.
  P008_03();

 protected:
  void setUpStep() override;

 private:
  void initScenceDate();
  void initBar();
  void initBottles();
  void strewGarnish();
  void moveInBottle();
  void moveOutBottle();
  void loadImageTexture();
  void stirred();
  void moveRightBottle(float delay);
  void gameComplete();

  VoLayer* step3_ = nullptr;
  VoLayer* step4_ = nullptr;
  engine::Node* thing3_ = nullptr;
  engine::Node* thing4_ = nullptr;
  VoLayer* board_ = nullptr;
  ProgressDefault* bar_ = nullptr;
  std::unique_ptr<SeasoningBottles> bottles_;
  SnailStirring stirring_;
  SnailShells shells_;
  int imageIndex_ = -1;
};
