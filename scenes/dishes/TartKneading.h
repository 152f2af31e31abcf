#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace engine {
class Node;
}  // namespace engine

class CookingStep;
class TipArrowSprite;
class VoLayer;
class VoSprite;
struct VoTouchEvent;

// The tart's dough in the bowl: the player turns it with a finger until the bar is full, while the
// floury crumbs and the first two pictures give way to the smooth dough. The whole seconds from the
// first touch are the grade; once it has shown, the bowl moves aside. The step owns it for as long
// as its scene lives.
class TartKneading {
 public:
  // Turning until the bar is full; once full, the next move ends the touch, and letting go after
  // that grades it.
  enum class Phase { Turning, Complete };

  struct Hooks {
    // The bar's new value after a step of kneading.
    std::function<void(float progress)> progressed;
    // The kneading's points, as its grade is shown.
    std::function<void(int points)> scored;
    // The grade has shown and the bowl is on its way aside.
    std::function<void()> done;
  };

  // Looks up the bowl, the dough's pictures and the crumbs (logged when missing) and binds the
  // dough's layer, still off until `start`.
  void setUp(CookingStep* step, Hooks hooks);
  // The entrance: the dough's layer takes touches and the arrow swings.
  void start();

  // ----- what a test and the step read -----
  Phase getPhase() const { return phase_; }
  float getProgress() const { return progress_; }
  int64_t getStartTime() const { return startTime_; }
  // Dough 1 to 3, the floury to the smooth picture; dough 3 is carried and rolled afterwards.
  VoSprite* getDough(int n) const { return n >= 1 && n <= 3 ? dough_[static_cast<size_t>(n - 1)] : nullptr; }

 private:
  bool onDaughLayerTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onDaughLayerWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onDaughLayerTouchEnded(engine::Node* node, VoTouchEvent* event);
  void SetDaughShow();
  void playKneadArrow();
  void grade();

  CookingStep* step_ = nullptr;
  Hooks hooks_;
  engine::Node* bowlIn_ = nullptr;
  engine::Node* posBowl_ = nullptr;
  VoLayer* daughLayer_ = nullptr;
  std::array<VoSprite*, 3> dough_{};
  engine::Node* chipsLayer_ = nullptr;
  VoSprite* spoon_ = nullptr;
  TipArrowSprite* kneadArrow_ = nullptr;

  Phase phase_ = Phase::Turning;
  int64_t startTime_ = 0;
  float progress_ = 0.f;
  float gathered_ = 0.f;
};
