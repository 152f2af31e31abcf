#pragma once

#include <vector>

#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/EggCracking.h"

class VoLayer;
class VoSprite;

// The snail's second step: a bowl slides in holding sixteen pieces of the two garnishes fried in
// the first step, mixed and turned at random; then a tray of three eggs, which the player cracks
// into the bowl one at a time. When the third egg is in, the step is great, and the third step
// follows.
class P008_02 : public CookingStep {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p008_snail_02.json";
  static constexpr int kBowlPieces = 16;

  // What the step is waiting for.
  enum class Phase { Bowl, Tray, Eggs, Done };

  GameNumber getGameNumber() override { return GAME_P008_02; }
  void onEnterTransitionDidFinish() override;

  // The garnish kinds of the bowl's pieces in order: eight of each, mixed by the list shuffle.
  static std::vector<int> bowlGarnish(int firstKind, int secondKind);

  void moveInBowl();
  void moveInEggLayer();
  bool isCompelteEgg() const { return eggs_.isEveryEggDone(); }
  void compelteGame();

  // ----- what a test reads (null when the document lacks it) -----
  Phase getPhase() const { return phase_; }
  EggCracking& getEggs() { return eggs_; }
  VoSprite* getBowl() const { return bowl_; }
  VoLayer* getEggLayer() const { return eggLayer_; }

  // Made by the registration's create function only.
  P008_02();

 protected:
  void setUpStep() override;

 private:
  void initScenceDate();
  void fillBowl();
  // The finger from its start to the drop area.
  void playEggHint(float delay);

  Phase phase_ = Phase::Bowl;
  EggCracking eggs_;
  engine::Node* stage_ = nullptr;
  VoSprite* bowl_ = nullptr;
  VoLayer* eggLayer_ = nullptr;
  engine::Node* fingerStart_ = nullptr;
};
