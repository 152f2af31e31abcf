#pragma once

#include <array>

#include "engine/base/Types.h"

class P011;
class TipArrowSprite;
class VoTouchEvent;
namespace engine {
class Node;
class Touch;
}  // namespace engine

// The lamp repair's screwing in: each new bulb in its holder is turned by circling a finger about
// it and sinks a little with every turn, until it is tight; a bent arrow over each lamp hints at
// the circling while a bulb is loose.
class BulbTightening {
 public:
  static constexpr int kLamps = 3;
  // Sinking per full turn of a bulb, and the depth past which it is tight.
  static constexpr float kSinkPerTurn = 7.f;
  static constexpr float kTightDepth = 25.f;

  explicit BulbTightening(P011& scene);
  BulbTightening(const BulbTightening&) = delete;
  BulbTightening& operator=(const BulbTightening&) = delete;

  // The signed angle (degrees, counter-clockwise positive) by which the touch turned about the
  // bulb's pivot, its world position raised by half its height, since the touch's last location.
  static float getDtDegree(engine::Touch* touch, engine::Node* bulb);
  // The same from two world points about a pivot.
  static float turnAbout(const engine::Vec2& pivot, const engine::Vec2& previous, const engine::Vec2& current);

  // The bent arrows over the lamps, hidden.
  void init();
  // The placed bulbs take the circling touch, and the arrows hint.
  void start();

  int getTightened() const { return tightened_; }

 private:
  void showBlendArrowTip();
  void hideBlendArrowTip();
  bool onRepairBulbTouchBegin(engine::Node* node, VoTouchEvent* event);
  bool onRepairBulbTouchMove(engine::Node* node, VoTouchEvent* event);
  void onRepairBulbTouchEnd(engine::Node* node, VoTouchEvent* event);

  P011& scene_;
  std::array<TipArrowSprite*, kLamps> bendArrows_{};
  int tightened_ = 0;
};
