#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/TartGarnish.h"
#include "scenes/dishes/TartKneading.h"
#include "scenes/dishes/TartRolling.h"
#include "scenes/dishes/TartRules.h"

class ProgressDefault;
class SeasoningBottles;
struct SeasoningBottleStyle;

// The tart's second step: the player kneads the dough by turning it, carries it to the board, rolls
// it flat with a rolling pin that runs along the stroke's first direction, lays the sheet into the
// mould, sprays sauces from four bottles over it and decorates it with eight garnishes from a list
// of plates. The garnishes decide the tart's type and the sauce used most its sauce; both, with a
// layer of copies of the finished tart, wait for the last step in the tart's record. The step
// conducts its parts: the kneading, the rolling (from the carry to the mould), the sauce bottles
// and the garnish; it keeps the bar, the points of the stages and the hand-over.
class P010_02 : public CookingStep {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p010_tart_2.json";
  static constexpr float kFullBar = 100.f;

  // The dough's stages (the kneading's and the rolling's phases tell where in them), then the
  // sauces until the next button, the garnish, and the end.
  enum class Stage { Kneading, Rolling, Sauces, Garnish, Done };

  GameNumber getGameNumber() override { return GAME_P010_02; }
  void onEnterTransitionDidFinish() override;
  void onNextButtonClick() override;

  // How the sauce bottles pour: one spot per free cell of the mould's outline, the spout sounding
  // on every try, and a hundred spots fill the bar; the spots after that count for no sauce.
  static SeasoningBottleStyle sauceBottles();

  // ----- what a test reads -----
  Stage getStage() const { return stage_; }
  const TartKneading& getKneading() const { return kneading_; }
  const TartRolling& getRolling() const { return rolling_; }
  const TartGarnish& getGarnish() const { return garnish_; }
  float getProgress() const { return kneading_.getProgress(); }
  int getScoreSum() const { return m_iScoreSum; }
  int64_t getStartTime() const { return kneading_.getStartTime(); }
  // The sauce cells over the mould's outline: -1 outside it, 0 free, 1 sauced.
  const std::vector<int>& getGrid() const;
  // Spots counted per sauce 1 to 4, and in all (the bar of the sauces).
  TartRules::SauceCounts getSauceCounts() const;
  float getSauceTotal() const;
  const TartRules::GarnishCounts& getGarnishCounts() const { return garnish_.getGarnishCounts(); }
  const std::vector<VoBase*>& getPlacedGarnish() const { return garnish_.getPlacedGarnish(); }
  const engine::Vec2& getRollAxis() const { return rolling_.getRollAxis(); }
  bool isBottleUsed() const { return m_bBottleUsed; }
  bool isFixingBusy() const { return garnish_.isFixingBusy(); }
  engine::Node* getSauceLayer() const { return sauceLayer_; }

  // Made by the registration's create function only. It starts the tart's record afresh; a
  // collected layer the last step never took goes with it.
  P010_02();
  ~P010_02() override;

 protected:
  void setUpStep() override;

 private:
  void InitGame();
  void initSauceLayer();
  void initBottles();
  void initBar();
  void hint(engine::Node* from, engine::Node* to, float delay);
  void onProgressComplete();
  void bringSauces();
  void startSauces();
  void stepToFixings();
  void madeDishes();
  void endThisStep();

  TartKneading kneading_;
  TartRolling rolling_;
  TartGarnish garnish_;
  // The four sauce bottles; they keep the outline's grid, the spots' total and each sauce's count.
  std::unique_ptr<SeasoningBottles> bottles_;

  VoSprite* maxEdge_ = nullptr;
  VoLayer* souceLayer_ = nullptr;
  // Made by the set-up.
  engine::Node* sauceLayer_ = nullptr;
  ProgressDefault* bar_ = nullptr;

  Stage stage_ = Stage::Kneading;
  int m_iScoreSum = 0;
  bool m_bBottleUsed = false;
};
