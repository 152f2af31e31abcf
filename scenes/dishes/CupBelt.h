#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/base/Types.h"

namespace engine {
class Node;
}  // namespace engine

class CookingStep;
class VoLayer;
struct VoTouchEvent;

// The cup belt of the drink's serving: three copies of the document's belt stand side by side and
// scroll without end under the finger, gliding on a little after a release. A cup lifted out of
// the belt and let go over the cup position, or tapped, becomes the chosen cup there with its
// parts shown (choosing again swaps it); while a lifted cup hovers over the cup position that
// cup is previewed until the first choice.
class CupBelt {
 public:
  static constexpr int kCupCount = 5;
  static constexpr int kItemCount = 6;
  static constexpr int kBeltViews = 3;
  // A belt glide after a release moves every view this far in the last direction.
  static constexpr float kGlideDistance = 50.f;

  // Looks up the belt "cupchooseLayer" (copied twice), "touchLayer" and "cupPosition" with its
  // cups, each missing one logged and left out; `chosen` runs at every choice of a cup.
  void setUp(CookingStep* step, std::function<void()> chosen);

  // The layout rises with its "cupIn" animation; then the belt takes touches.
  void moveInCup();
  // The choice is over: the belt takes no more touches, sinks and hides, and the chosen cup shows
  // its front.
  void stopAllScroll();
  void showFrontCup();

  void cloneScrollView();
  int getLastScrollViewIndex() const;
  int getFirstScrollViewIndex() const;
  bool changeLeftScrollViewPos();
  bool changeRightScrollViewPos();
  void moveCupByInertia(int direction);
  bool onScrollTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onScrollWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onScrollTouchEnded(engine::Node* node, VoTouchEvent* event);
  bool onCupTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onCupWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onCupTouchEnded(engine::Node* node, VoTouchEvent* event);
  void showCupTip(int tag);
  void hideCupTip();
  void cloneToCupPosition(VoLayer* beltCup);
  void setCupPosNull(VoLayer* beltCup, bool unused1 = false, bool unused2 = false);

  // ----- what the step and a test read (null when the document lacks it) -----
  VoLayer* getBeltView(int index) const { return beltViews_[static_cast<size_t>(index)]; }
  VoLayer* getTouchLayer() const { return touchLayer_; }
  VoLayer* getCupPosition() const { return cupPosition_; }
  VoLayer* getChosenCup() const { return chosenCup_; }
  const std::vector<VoLayer*>& getPositionCups() const { return positionCups_; }
  int getBeltDirection() const { return beltDirection_; }
  bool isBeltTouchAllowed() const { return beltTouchAllowed_; }
  bool arePreviewsAllowed() const { return previewsAllowed_; }
  int getPreviewedCup() const { return previewedCup_; }

 private:
  void setUpBeltCups();
  void setUpCupPosition();
  void prepareBeltView(VoLayer* view);
  // The belt cups "cup_%02d" and their shadows of one view.
  std::vector<engine::Node*> beltCupsOf(VoLayer* view) const;
  void playBeltHint();
  bool isOnTrigger(engine::Node* cup);
  // The cup at the cup position with that tag; null when the document lacks it.
  VoLayer* positionCupOf(int tag) const;
  void flyCupBack(VoLayer* cup);

  CookingStep* step_ = nullptr;
  std::function<void()> chosen_;
  VoLayer* beltView_ = nullptr;
  std::array<VoLayer*, kBeltViews> beltViews_{};
  engine::Node* beltCupLayer_ = nullptr;
  bool cupLifted_ = false;
  int previewedCup_ = -1;
  bool beltTouchAllowed_ = false;
  engine::Vec2 lastTouchPoint_;
  engine::Vec2 touchStartPoint_;
  VoLayer* touchLayer_ = nullptr;
  VoLayer* cupPosition_ = nullptr;
  VoLayer* chosenCup_ = nullptr;
  int beltDirection_ = 0;
  bool previewsAllowed_ = true;
  std::vector<VoLayer*> positionCups_;
  engine::Vec2 hintStartPoint_;
};
