#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/nodes/Node.h"

class CookingStep;
class ProgressDefault;
class QeClippingNode;
class VoSkeletonAnimation;
class VoSprite;
struct VoTouchEvent;

// The pastry's pounding: the folded dough is struck with a hammer, each blow on a fresh cell of
// its grid filling the bar, a blow beside the dough or on a struck cell a miss; the blows leave
// splashes clipped to the dough. Graded by the time from the first blow to the full bar. The step
// owns it for as long as its scene lives.
class PastryPounding {
 public:
  // Blows come at least this far apart.
  static constexpr float kHammerRestSeconds = 0.5f;

  // Before the pounding; blows fill the bar; the bar is full.
  enum class Phase { Waiting, Pounding, Full };

  // Looks up the splash, the hammer and the tap hint's finger; `full` runs once the bar is full.
  void setUp(CookingStep* step, ProgressDefault* bar, std::function<void()> full);
  // The pounding begins on `dough` (graded at the place of `gradeAt`).
  void start(VoSprite* dough, VoSprite* gradeAt);
  // A touch on the layout while pounding; true when the touch was taken.
  bool onTouch(VoTouchEvent* event);

  Phase getPhase() const { return phase_; }
  bool isHammerReady() const { return hammerReady_; }
  float getHammerTotal() const { return hammerTotal_; }
  const std::vector<int>& getCells() const { return cells_; }
  bool isTimerIdle() const { return timerIdle_; }
  int64_t getTimerStart() const { return timerStart_; }

 private:
  void initClliper();
  // The points are world points.
  void addBubble(const engine::Vec2& point);
  void showHammer(const engine::Vec2& point);
  void errorHammer(const engine::Vec2& point);
  void addMeatToLayer(const engine::Vec2& point);
  // A hammer clone on the layout root at the z-order, its skeleton at the speed; null (with the
  // reason logged) when there is none.
  VoSkeletonAnimation* cloneHammer(float timeScale);
  void getJackScore();

  CookingStep* step_ = nullptr;
  ProgressDefault* bar_ = nullptr;
  std::function<void()> full_;
  Phase phase_ = Phase::Waiting;
  VoSprite* dough02_ = nullptr;
  VoSprite* gradeAt_ = nullptr;
  VoSprite* splash_ = nullptr;
  VoSkeletonAnimation* hammer_ = nullptr;
  VoSkeletonAnimation* finger_ = nullptr;
  QeClippingNode* clipper_ = nullptr;
  engine::Node* splashLayer_ = nullptr;
  bool hammerReady_ = false;
  int cloneZOrder_ = 9999;
  float hammerTotal_ = 0.f;
  std::vector<int> cells_;
  bool timerIdle_ = true;
  int64_t timerStart_ = 0;
};
