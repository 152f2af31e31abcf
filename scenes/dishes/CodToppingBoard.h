#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "scenes/dishes/CodRules.h"
#include "scenes/dishes/SeasoningStage.h"

class CookingStep;
class ProgressDefault;
class PumpWare;
class SeasoningShaker;
class VoBase;
class VoLayer;
class VoSkeletonAnimation;
class VoSprite;
struct VoTouchEvent;

namespace engine {
class Node;
class Touch;
}  // namespace engine

// The cod's topping board ("layer_sidebar01"): four pump bottles and the pepper shaker, one tool
// at a time, each adding to its own topping and to the one topping total (the seasoning's
// progress, which its bar shows). The tool that fills the bar ends its touch, its copy flies off
// past the right edge and the board tells its step. The step owns it for as long as its scene
// lives.
class CodToppingBoard {
 public:
  // The repeated pump tick, an action of the step.
  static constexpr int kPumpTickTag = 233;
  // The pick-up swelling of a tool.
  static constexpr int kToolScaleTag = 1;

  CodToppingBoard(CookingStep& step, std::function<void()> filled);
  ~CodToppingBoard();
  CodToppingBoard(const CodToppingBoard&) = delete;
  CodToppingBoard& operator=(const CodToppingBoard&) = delete;

  // The tools of the board (its list stands still), off until the board is in.
  void initBoard(VoLayer* board);
  // What the tools work on, once the cod and its layers are there: the pumps are taken on then.
  void initSeasoning(VoSprite* cod, engine::Node* markLayer, engine::Node* underLayer, ProgressDefault* bar);

  VoLayer* getBoard() const { return board_; }
  SeasoningStage& getSeasoning() { return seasoning_; }
  float getTotal() const { return seasoning_.getProgress(); }
  const std::array<float, CodRules::kToppingCount>& getAmounts() const { return amounts_; }
  bool isToolBusy() const { return toolBusy_; }
  bool isDone() const { return done_; }
  // The pump skeleton of a bottle, or of the dragged copy of one.
  static VoSkeletonAnimation* pumpSkeleton(engine::Node* bottle);

  bool onShakerTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onShakerWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onShakerTouchEnded(engine::Node* node, VoTouchEvent* event);

 private:
  void initPumps(engine::Node* underLayer);
  // A pump's or the shaker's gain: its topping's amount, and the end when a pump filled the bar.
  void onGain(engine::Node* node, engine::Touch* touch);
  void finish(VoBase* tool, engine::Touch* touch);
  void sendCopyOff(VoBase* tool);

  CookingStep& step_;
  std::function<void()> filled_;
  VoLayer* board_ = nullptr;
  // The shaker's strokes, grid and marks; the pumps add to its progress too, so that it is the
  // one topping total.
  SeasoningStage seasoning_;
  std::unique_ptr<SeasoningShaker> shaker_;
  std::vector<VoLayer*> bottles_;
  std::vector<std::unique_ptr<PumpWare>> wares_;
  std::array<float, CodRules::kToppingCount> amounts_{};
  bool toolBusy_ = false;
  bool shakerOut_ = false;
  bool done_ = false;
};
