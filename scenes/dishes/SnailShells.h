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
class VoLayer;
class VoSkeletonAnimation;
class VoSprite;
struct VoTouchEvent;

// The snails' four empty shells on their plate and the spoon that fills them: the player dips the
// spoon into the finished filling and carries it to a shell, which fills while the spoon pours and
// flies home. When the last shell is full the spoon fades and, a moment later, the step's hook
// runs. The step owns it for as long as its scene lives.
class SnailShells {
 public:
  static constexpr int kShells = 4;
  // The spoon takes filling this near the finished filling, and fills a shell this near it.
  static constexpr float kSpoonReachesFilling = 130.f;
  static constexpr float kSpoonReachesShell = 60.f;

  // Parks the plate off the left edge and the spoon above the top, binds the spoon and empties the
  // shells, all in the shells' "thing" (logged when missing). The spoon takes its filling at the
  // filling's node; `filled` runs a moment after the last shell is full.
  void setUp(CookingStep* step, engine::Node* thing, engine::Node* filling, std::function<void()> filled);
  // The arrow that points the empty spoon to the filling, beside the mixture.
  void makeBowlArrow(engine::Node* mixture);
  // The filling's picture, by its number, in the shells and on the spoon.
  void showFilling(int imageIndex);
  // The stirring is done: the plate and the spoon slide in.
  void start();

  // ----- what a test and the step read -----
  VoLayer* getSpoon() const { return spoon_; }
  VoSprite* getShell(int i) const { return shells_[static_cast<size_t>(i)]; }
  bool isSpoonBusy() const { return spoonBusy_; }
  bool isSpoonLoaded() const { return spoonLoaded_; }
  bool isShellFilled(int i) const { return shellFilled_[static_cast<size_t>(i)]; }
  // Every shell is full and the spoon has been let go.
  bool isFinished() const { return finished_; }

 private:
  void initShells();
  void moveInPlateSnail();
  void moveInSpoon();
  bool onSpoonTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onSpoonWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onSpoonTouchEnded(engine::Node* node, VoTouchEvent* event);
  void setSpoonSkin();
  void setSpoonSkinNull();
  void pourInto(int shell, engine::Touch* touch);
  void fillShell(size_t shell);
  void moveSpoonToSavePosition();
  void playSpoonWobble();
  void playBowlArrowTip();
  void playAllSnailTipArrow();
  void stopShellArrows();
  // The first empty shell, in order, within reach of the world point; -1 for none.
  int getSpoonTouchSnailIndex(const engine::Vec2& point) const;
  bool isCompleteSpoonToSnail() const;

  CookingStep* step_ = nullptr;
  std::function<void()> filled_;
  engine::Node* thing_ = nullptr;
  engine::Node* filling_ = nullptr;
  int imageIndex_ = -1;
  VoSprite* plate_ = nullptr;
  std::array<VoSprite*, kShells> shells_{};
  std::array<VoSprite*, kShells> shellBacks_{};
  std::array<VoSprite*, kShells> shellCovers_{};
  std::array<TipArrowSprite*, kShells> shellArrows_{};
  VoLayer* spoon_ = nullptr;
  engine::Node* spoonPoint_ = nullptr;
  VoSkeletonAnimation* spoonSkeleton_ = nullptr;
  TipArrowSprite* bowlArrow_ = nullptr;
  bool spoonBusy_ = false;
  // The spoon carries filling from the bowl; a shell has had its filling.
  bool spoonLoaded_ = false;
  std::array<bool, kShells> shellFilled_{};
  bool allFilled_ = false;
  bool finished_ = false;
};
