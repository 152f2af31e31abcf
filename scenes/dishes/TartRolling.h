#pragma once

#include <array>
#include <functional>

#include "engine/base/Types.h"

namespace engine {
class Node;
class Touch;
}  // namespace engine

class CookingStep;
class TipArrowSprite;
class VoBase;
class VoSprite;
struct VoTouchEvent;

// The kneaded dough's way into the mould: the player carries it from the bowl onto the chopping
// board, rolls it flat with a pin that runs along the direction each stroke began in (graded by the
// sheet's size once let go), and lays the sheet into the mould, where it turns into the mould's
// dough. The step owns it for as long as its scene lives.
class TartRolling {
 public:
  // The tag of the rolling pin's settling move and of the held sheet's move to the finger.
  static constexpr int kMoveTag = 2501;

  // Dough 3 is carried; on the board each stroke rolls it; past its largest size it is rolled and
  // the stroke ends. A stroke let go above the graded size, or rolled, is graded and the sheet can
  // be carried into the mould.
  enum class Phase { Carrying, Rolling, Rolled };

  struct Hooks {
    // The finger hint from one node to another after a delay.
    std::function<void(engine::Node* from, engine::Node* to, float delay)> hint;
    // The rolling's points, as its grade is shown.
    std::function<void(int points)> scored;
    // The sheet has turned into the mould's dough and the board is going; the sauces come next.
    std::function<void()> inMould;
  };

  // Looks up the board, the pin, the sheet and the mould (logged when missing), binds dough 3 and
  // the sheet and parks the board and the mould off the left edge.
  void setUp(CookingStep* step, Hooks hooks);
  // The four arrows round the board's drop circle, hidden until the rolling.
  void makeArrows();
  // The kneading is over: the board slides in and dough 3 can be carried.
  void bringBoard();

  // ----- what a test and the step read -----
  Phase getPhase() const { return phase_; }
  const engine::Vec2& getRollAxis() const { return rollAxis_; }
  VoSprite* getMould() const { return cakeMould_; }
  engine::Node* getMouldCentre() const { return cakeO_; }
  VoSprite* getMouldDough() const { return cakeGood_; }

 private:
  bool onDaughTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onDaughWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onDaughTouchEnded(engine::Node* node, VoTouchEvent* event);
  // From the board on, dough 3's touches are strokes of the pin (it takes none once graded).
  bool isRolling() const { return phase_ != Phase::Carrying; }
  void takeRollingPin(VoTouchEvent* event);
  void carryEnded();
  void settleOnBoard();
  void dropCopy(VoBase* node);
  bool rollMoved(engine::Touch* touch);
  void turnPin();
  void rollEnded();
  void RollDaugh();
  void playCircleArrowTip();
  void stopCircleArrowTip();
  bool onDaughGoodTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onDaughGoodWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onDaughGoodTouchEnded(engine::Node* node, VoTouchEvent* event);
  void layInMould();
  void boardsOn();
  void slideIn(engine::Node* node, const std::function<void()>& end);
  void slideOut(engine::Node* node, float seconds);
  void hint(engine::Node* from, engine::Node* to, float delay = 3.f);

  CookingStep* step_ = nullptr;
  Hooks hooks_;
  VoSprite* dough_ = nullptr;
  engine::Node* bowlIn_ = nullptr;
  VoSprite* choppingBoard_ = nullptr;
  engine::Node* posDough_ = nullptr;
  VoSprite* daughGood_ = nullptr;
  VoSprite* stick_ = nullptr;
  engine::Node* hintCircle_ = nullptr;
  engine::Node* nodeTip_ = nullptr;
  VoSprite* cakeMould_ = nullptr;
  engine::Node* cakeO_ = nullptr;
  VoSprite* cakeGood_ = nullptr;
  std::array<TipArrowSprite*, 4> circleArrows_{};

  Phase phase_ = Phase::Carrying;
  engine::Vec2 rollAxis_;
  float rollDistance_ = 0.f;
  float stickDistance_ = 0.f;
};
