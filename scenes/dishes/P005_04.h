#pragma once

#include <string>

#include "engine/base/Types.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/CupBelt.h"
#include "scenes/dishes/CupOrnaments.h"
#include "scenes/dishes/MilkshakePour.h"

// The drink's last step, in four stages: the player chooses a cup from a belt that scrolls
// without end (CupBelt); pours the blended drink from the jug into it and has the cup's milkshake
// machine top it with one swipe (MilkshakePour); puts one ornament on the cup and then one straw
// in it (CupOrnaments). The third press of Next hands the finished drink over as the held dish
// and goes to the dish result.
class P005_04 : public CookingStep {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p005_drink_04.json";
  // The stages the Next button follows.
  enum class Stage { ChoosingCup, Pouring, Milkshake, Ornaments, Straws };

  GameNumber getGameNumber() override { return GAME_P005_04; }
  void onEnterTransitionDidFinish() override;
  void onNextButtonClick() override;

  // The two animations of the drink's kind: the jug's pour and the cup's fill.
  std::string getJuicerCupAniName() const;
  std::string getCupAniName() const;

  void nextSetp();
  void showNextBtn();
  void setFood();

  // ----- what the step shows -----
  Stage getStage() const { return stage_; }
  const CupBelt& getBelt() const { return belt_; }
  const MilkshakePour& getPour() const { return pour_; }
  const CupOrnaments& getOrnaments() const { return ornaments_; }

 protected:
  P005_04() = default;
  ~P005_04() override;
  friend class PBase;

  void setUpStep() override;

 private:
  void initScenceDate();
  // The cup is chosen: the belt leaves and the jug comes.
  void startPouring();
  void handOver();
  // The held dish: a copy of the chosen cup, its drink and topping run to their ends.
  void keepFinishedDrink();

  Stage stage_ = Stage::ChoosingCup;
  CupBelt belt_;
  MilkshakePour pour_;
  CupOrnaments ornaments_;
  bool handedOver_ = false;
};
