#pragma once

#include <cstdint>
#include <functional>

#include "engine/base/Types.h"

class CookingStep;
class ProgressDefault;
class SeasoningStage;
class VoLayer;
class VoSkeletonAnimation;
class VoSprite;

// The hammer over the chosen steak: a blow on the steak's grid pounds a cell (a new one gains
// more than one pounded before), flies a hammer copy there, leaves a piece of meat on the marks
// layer and now and then a splash below the steak, and rests the hammer a while; a blow beside
// the steak, or on a cell that takes none, is a miss that shakes the copy away.
class SteakHammer {
 public:
  // What a blow adds: a new cell, or one pounded before.
  static constexpr float kNewCellGain = 8.f;
  static constexpr float kPoundedCellGain = 2.f;
  // After a counted blow the hammer rests this long.
  static constexpr float kRestSeconds = 0.5f;

  // What the hammer needs from its step; every node may be missing (its part is left out).
  struct Settings {
    VoSkeletonAnimation* hammer = nullptr;
    VoSprite* meat = nullptr;
    VoSprite* splash = nullptr;
    ProgressDefault* bar = nullptr;
    // The depth of the next mark, shared with the seasoning's marks.
    int* markZOrder = nullptr;
    // After each counted blow.
    std::function<void()> onBlow;
    // The blow that filled the pounding landed and there is no bar to end it.
    std::function<void()> onFilledWithoutBar;
  };

  void setUp(CookingStep& step, SeasoningStage& seasoning, Settings settings);
  // The chosen steak: its box takes the blows, the marks go over it and the splashes below.
  void aimAt(VoSprite* box, VoSkeletonAnimation* steak, VoLayer* marks, VoLayer* under);

  // Takes a blow: not while it rests after one or after a miss.
  bool isReady() const { return ready_; }
  // A blow on the steak's box at the world point; one on a cell that takes none is a miss.
  void pound(const engine::Vec2& point);
  // A blow beside the steak.
  void miss(const engine::Vec2& point);
  // The seconds from the first counted blow until now.
  float secondsPounded() const;
  // The pounding is full: no blow until the rest under way, if any, has ended.
  void putAway() { ready_ = false; }

 private:
  void showBlow(const engine::Vec2& point);
  void addMeat(const engine::Vec2& point);
  void addSplash(const engine::Vec2& point);
  // A hammer copy on the layout root flying to the world point, then `arrived`; `arrived` runs
  // with null at once when there is no hammer to copy.
  void fly(const engine::Vec2& point, const std::function<void(VoSkeletonAnimation*)>& arrived);

  CookingStep* step_ = nullptr;
  SeasoningStage* seasoning_ = nullptr;
  Settings settings_;
  VoSprite* box_ = nullptr;
  VoSkeletonAnimation* steak_ = nullptr;
  VoLayer* marks_ = nullptr;
  VoLayer* under_ = nullptr;
  bool ready_ = true;
  bool firstBlow_ = true;
  int64_t poundStart_ = 0;
};
