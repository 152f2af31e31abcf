#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "scenes/dishes/PastryRules.h"
#include "scenes/dishes/SeasoningStage.h"
#include "scenes/dishes/SeasoningTool.h"

class CookingStep;
class VoSprite;
namespace engine {
class Node;
class Touch;
}  // namespace engine

// The pastry's sauces: each level's mask clips its own sauce layer, and the forks stamp their
// sauce there until the amounts add up; the sauce stamped most is the level's choice.
class PastrySauce {
 public:
  using Amounts = PastryRules::Amounts;
  using Used = PastryRules::Used;

  static constexpr int kKinds = PastryRules::kKinds;
  static constexpr int kLevels = 2;
  static constexpr int kGridSide = 20;
  // Forks stamp at most this often (milliseconds) and this far apart (mask points).
  static constexpr int64_t kStampGapMilliseconds = 10;
  static constexpr float kStampDistance = 5.f;

  // Stamping: the forks count; Done: this level's sauce is chosen, stamps count no more.
  enum class Phase { Stamping, Done };

  // The fork's feel: lifted to scale 1 and turned, stamping its sauce's picture with its sound.
  static SeasoningToolStyle forkStyle();

  // A clipped sauce layer over each mask, and the mask's grid.
  void makeLayers(const std::array<VoSprite*, kLevels>& masks);
  // The forks under "layer_bottleNN", with the step's hint in `settings`; `levelDone` once a
  // level's sauce is chosen. The step outlives the sauces.
  void setUp(CookingStep* step, SeasoningStage::Settings settings, std::function<void()> levelDone);
  // The level's mask, sheet and sauce layer become the forks' target.
  void aimAt(int level, VoSprite* mask, VoSprite* sheet);
  // The amounts start again for the next level.
  void restart();
  void fadeOut(int level);

  Phase getPhase() const { return phase_; }
  const Amounts& getAmounts() const { return amounts_; }
  const std::vector<int>& getGrid(int level) const { return grids_[static_cast<size_t>(level)]; }
  const SeasoningStage& getStage() const { return stage_; }
  engine::Node* getLayer(int level) const { return layers_[static_cast<size_t>(level)]; }
  int getChoice() const { return choice_; }
  const Used& getUsed() const { return used_; }

 private:
  // A fork's stamp counted: credited to its sauce; the level's end once they add up.
  void onStamp(engine::Node* fork, engine::Touch* touch);

  std::function<void()> levelDone_;
  std::array<engine::Node*, kLevels> layers_{};
  int stampZOrder_ = 500;
  std::array<std::vector<int>, kLevels> grids_;
  Amounts amounts_{};
  Phase phase_ = Phase::Stamping;
  int choice_ = 0;
  Used used_{};

  // The forks' grid, zone, marks and last stamp; one for both levels.
  SeasoningStage stage_;
  std::vector<std::unique_ptr<SeasoningTool>> forks_;
};
