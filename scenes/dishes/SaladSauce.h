#pragma once

#include <array>
#include <functional>

#include "scenes/dishes/SaladRules.h"

namespace engine {
class Node;
}  // namespace engine

class CookingStep;
class VoLayer;
class VoScrollLayer;
class VoSprite;
struct VoTouchEvent;

// The salad's sauces: the player pulls a bottle out of the board's list and pours it over the
// bowl; every new cell of the bowl's grid under the bottle's mouth takes a spot of its sauce and
// counts for it, until the bowl is covered. The step owns it for as long as its scene lives.
class SaladSauce {
 public:
  struct Hooks {
    // A new spot: the clock runs.
    std::function<void()> poured;
    // The bowl's coverage after a spot, 0 to 100.
    std::function<void(float percent)> covered;
  };

  // Binds the bottles of the list "saueceScroll" (logged when missing), hidden until the sauce
  // stage, and marks the bowl's cells that count as covered from the start. The spots lie on the
  // spot layer; the circle blinks while a bottle is held.
  void setUp(CookingStep* step, VoLayer* bowl, float bowlRadius, engine::Node* spotLayer, VoSprite* circle,
             Hooks hooks);

  VoScrollLayer* getList() const { return sauceList_; }
  // The sauce used most; the later one on ties.
  int getMostUsed() const { return SaladRules::mostUsedSauce(sauceUses_); }

 private:
  void initSpotRect(float bowlRadius);
  bool onSpotTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onSpotWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onSpotTouchEnded(engine::Node* node, VoTouchEvent* event);
  bool takeBottle(VoBase* bottle, VoTouchEvent* event);
  void addCountToVecSpotCount(int sauce);
  // Marks the grid cell under the pouring point; true when it was new.
  bool pourAt(engine::Node* bottle, int sauce);
  void addSpot(const engine::Vec2& point, int sauce);

  CookingStep* step_ = nullptr;
  Hooks hooks_;
  VoLayer* bowl_ = nullptr;
  engine::Node* spotLayer_ = nullptr;
  VoSprite* circle_ = nullptr;
  VoScrollLayer* sauceList_ = nullptr;
  std::array<std::array<bool, SaladRules::kGridRows>, SaladRules::kGridColumns> cells_{};
  int preMarkedCells_ = 0;
  int markedCells_ = 0;
  std::array<int, SaladRules::kSauceCount> sauceUses_{};
  bool draggedOut_ = false;
  bool sauceComplete_ = false;
};
