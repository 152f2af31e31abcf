#pragma once

#include <functional>
#include <memory>

#include "engine/base/Types.h"

namespace engine {
class Node;
}  // namespace engine

class CookingStep;
class KitchenClock;
class TouchTaskDispatch;
class VoSkeletonAnimation;
class VoSprite;
struct VoTouchEvent;

// The chicken's end in the wok: the lid is carried onto the pot, the kitchen clock runs while the
// wok turns into the dish, the lid comes off, the garnish board slides in and the garnish is
// carried onto the dish, where the spices are put down. The lid and the garnish take their
// touches through the step's task dispatch. The step owns it for as long as its scene lives.
class ChickenPlating {
 public:
  static constexpr const char* kSpicesSkeleton = "game/skeleton/p004_chicken/spices";
  // How near the glow the garnish must be let go, in world points.
  static constexpr float kGarnishRadius = 190.f;

  // Waiting for the seasoning; the lid is to be carried; the clock runs; the garnish is to be
  // carried; the spices are down.
  enum class Phase { Waiting, Lid, Clock, Garnish, Done };

  struct Hooks {
    // The finger hint from a node to the wok after a delay, pausing between loops.
    std::function<void(engine::Node* from, float delay, float pause)> hint;
    // The lid is on: the frying's smoke stops.
    std::function<void()> lidOn;
    // The clock has started: the wok's contents fade over `seconds` as the dish shows.
    std::function<void(float seconds)> turning;
    // The clock has rung: the frying goes on.
    std::function<void()> turned;
    // The spices are down (or cannot be shown): the dish is handed on.
    std::function<void()> finished;
  };

  // Looks up the clock, the dish, the lid, the pot, the garnish board and the garnish, and loads
  // the spices (each missing one logged or passed over).
  void setUp(CookingStep* step, TouchTaskDispatch* dispatch, VoSprite* glow, Hooks hooks);
  ~ChickenPlating();
  // The seasoning is done: the lid may be carried, and the dish will show as `dishType`.
  void offerLid(int dishType);

  bool onLidTouchAble(VoTouchEvent* event);
  void onLidMoving(VoTouchEvent* event);
  void onLidTouchEnded(VoTouchEvent* event);
  bool onGarnishTouchAble(VoTouchEvent* event);
  void onGarnishMoving(VoTouchEvent* event);
  void onGarnishTouchEnded(VoTouchEvent* event);

  Phase getPhase() const { return phase_; }
  VoSprite* getLid() const { return lid_; }
  engine::Node* getPotRect() const { return potRect_; }
  VoSprite* getGarnish() const { return garnish_; }
  VoSprite* getGarnishBoard() const { return garnishBoard_; }
  VoSprite* getFinishedFood() const { return endFood_; }
  VoSkeletonAnimation* getSpices() const { return spices_; }
  VoSkeletonAnimation* getClockSkeleton() const { return clockNode_; }
  KitchenClock* getClock() const { return clock_.get(); }

 private:
  void initSpices();
  void startClock();
  void runClock();
  void bringGarnishBoard();
  void onSpicesDown(int track);
  bool isNearGlow(const engine::Vec2& worldPoint) const;

  CookingStep* step_ = nullptr;
  TouchTaskDispatch* dispatch_ = nullptr;
  VoSprite* glow_ = nullptr;
  Hooks hooks_;
  Phase phase_ = Phase::Waiting;
  int dishType_ = 0;
  VoSkeletonAnimation* clockNode_ = nullptr;
  std::unique_ptr<KitchenClock> clock_;
  VoSkeletonAnimation* spices_ = nullptr;
  VoSprite* endFood_ = nullptr;
  VoSprite* lid_ = nullptr;
  engine::Node* potRect_ = nullptr;
  VoSprite* garnishBoard_ = nullptr;
  VoSprite* garnish_ = nullptr;
};
