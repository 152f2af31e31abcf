#pragma once

#include <array>
#include <cstdint>

#include "engine/base/Types.h"
#include "scenes/dishes/CookingStep.h"

class QeClippingNode;
class VoLayer;
class VoSkeletonAnimation;
class VoSprite;

namespace engine {
class Sprite;
}  // namespace engine

// The onion soup's first step: the knife stands at one marked cutting place of the onion after
// the other and every tap brings it down. The first tap drops the onion's end, each later one cuts
// the onion back (it shows through a stencil that moves to the cut) and lays a slice on the board.
// The time from the first tap to the end of the sixth is graded; then the soup's second step.
class P009_01 : public CookingStep {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p009_soup_01.json";
  static constexpr const char* kStencilImage = "game/p009_soup/onion/onion_cut.png";
  static constexpr int kCuts = 6;

  GameNumber getGameNumber() override { return GAME_P009_01; }
  void onEnterTransitionDidFinish() override;

  void moveInOnion(float delay, const std::function<void()>& arrived);
  void createOnionClipper();
  void moveKnifeToPosByCutcount(float delay, int count);
  void moveKnifeToStartPos(float delay);
  void moveStencilByCutcount(int count);
  void addSOnionToBoard(int count);
  void playHintFingerTipAni(const engine::Vec2& worldPoint, float delay);
  void stopHintFingerTipAni();
  // Shows the grade of the time since the first tap; the points.
  int getScore();
  void completeGame();

  bool onKnifeTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onKnifeWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onKnifeTouchEnded(engine::Node* node, VoTouchEvent* event);

  // ----- what the step shows (null when its document lacks it) -----
  VoSprite* getKnife() const { return knife_; }
  VoLayer* getOnion() const { return onion_; }
  engine::Node* getOnionEnd() const { return onionEnd_; }
  QeClippingNode* getClipper() const { return clipper_; }
  engine::Sprite* getStencil() const { return stencil_; }
  VoSkeletonAnimation* getFinger() const { return finger_; }
  int getCutCount() const { return cutCount_; }
  int64_t getStartTime() const { return startTime_; }
  const std::array<engine::Vec2, kCuts>& getCutPoints() const { return cutPoints_; }
  const std::array<engine::Vec2, kCuts>& getSliceSpots() const { return sliceSpots_; }

 protected:
  P009_01() = default;
  friend class PBase;

  void setUpStep() override;

 private:
  void initScenceDate();
  void cut();
  engine::Vec2 inKnifeParent(const engine::Vec2& worldPoint) const;
  void hintAtKnife();

  VoLayer* onion_ = nullptr;
  std::array<engine::Vec2, kCuts> cutPoints_{};
  std::array<engine::Vec2, kCuts> sliceSpots_{};
  VoLayer* sliceTemplate_ = nullptr;
  VoSprite* knife_ = nullptr;
  engine::Node* onionEnd_ = nullptr;
  QeClippingNode* clipper_ = nullptr;
  engine::Sprite* stencil_ = nullptr;
  engine::Node* choppingBoard_ = nullptr;
  engine::Node* light_ = nullptr;
  VoSkeletonAnimation* finger_ = nullptr;
  int cutCount_ = 0;
  bool firstTapPending_ = true;
  int64_t startTime_ = 0;
};
