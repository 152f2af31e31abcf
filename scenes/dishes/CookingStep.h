#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "framework/VoBase.h"
#include "scenes/dishes/PlayStep.h"
#include "shell/Food.h"
#include "shell/PBase.h"
#include "shell/ZOrder.h"

namespace engine {
class FiniteTimeAction;
class Touch;
}  // namespace engine
class ProgressDefault;
class QeClippingNode;
class VoSprite;

// What the steps of a dish share beyond the play of a scene: how a stage is graded, the progress
// bar, what a pump pours and copies kept on the plate, the hammer's feedback, dials, the hand-over
// to the next step and how the last step of a dish ends it.
// A step derives from this, names its document and fills in its set-up routine.
class CookingStep : public PlayStep {
 public:
  // Z-order, on the layout root, of a step's progress bar at its "progressBar_pos".
  static constexpr int kProgressBarZOrder = ZOrder::CookingStep::kProgressBar;

  // A progress bar on the layout root at "progressBar_pos" (its z-order kProgressBarZOrder) that
  // slides away once full; null (logged) when none can be made.
  ProgressDefault* createFullHidingBar();

  // ----- grading -----
  // The points a measured stage gives for a grade: 100 perfect, 80 great, 60 good, none for ok.
  static int pointsForGrade(SCORE_TYPE grade);
  // Shows the grade at the point, adds its points and plays the step particle on the layout root.
  void gradeStage(SCORE_TYPE grade, const engine::Vec2& position);
  // A stage with nothing to measure always shows great and adds the full 100.
  void gradeUnmeasuredStage(const engine::Vec2& position);

  // The name of a board item's part: the item's name with its "layer_" prefix replaced
  // ("layer_wine" with "ani_" gives "ani_wine"); a name without the prefix gets it put in front.
  static std::string derivedName(const std::string& itemName, const char* prefix);

  // ----- what a pump pours, and copies kept on the plate -----
  // A pump's two drops of the image at a world point: one on the top layer that settles and
  // fades away, one on the under layer that settles and stays. With a counter the top drop takes
  // its value as z-order and counts it on, the under drop the value after. A missing layer or
  // picture leaves its drop out.
  static void pourPumpDrops(const engine::Vec2& worldPoint, const std::string& image, engine::Node* topLayer,
                            engine::Node* underLayer, int* zOrder = nullptr);
  // A list item's copy is kept where it was dropped: the item goes back at once to its saved
  // place and scale, lets go of the copy and stays hidden; the copy joins `placed` and loses its
  // pressed look (its callbacks are the step's).
  void keepCopyOnPlate(VoBase* item, VoBase* copy, std::vector<VoBase*>& placed);
  // The board item at the index of the copy's tag is shown and on again.
  template <typename Item>
  static void showBoardItemOf(VoBase* copy, const std::vector<Item*>& boardItems) {
    const int index = copy->nodeInstance()->getTag();
    if (index < 0 || index >= static_cast<int>(boardItems.size()) || !boardItems[static_cast<size_t>(index)]) return;
    Item* item = boardItems[static_cast<size_t>(index)];
    item->nodeInstance()->setVisible(true);
    item->setEnabled(true, true);
  }
  // The copy leaves the plate and the tree.
  static void removeFromPlate(VoBase* copy, std::vector<VoBase*>& placed);
  // The next button while something lies on the plate, none otherwise.
  void showNextButtonWhile(bool shown);

  // ----- the hammer's feedback -----
  // A hammer that missed shakes three times across, each shake four 0.03 s moves.
  static engine::FiniteTimeAction* missedBlowShake();

  // ----- amounts -----
  // The index of the largest amount, a later one winning a tie (so equal amounts give the last);
  // 0 for none.
  static int largestLaterWins(std::span<const float> amounts);

  // ----- turning a dial -----
  // The signed turn, in degrees, from the previous to the current finger point about a centre
  // (all in one space): clockwise is positive, as a node's rotation is, and a jump of more than
  // 300 degrees is read as the short way across the 0/360 seam.
  static float turnDegrees(const engine::Vec2& centre, const engine::Vec2& previous, const engine::Vec2& current);
  // The turn one move of the touch gives a dial: both points taken into the dial's parent space
  // about the dial's position. 0 without a dial, a parent or a touch.
  static float getDtDegree(engine::Node* dial, engine::Touch* touch);

  // ----- handing over to the next step -----
  // From here the step is leaving: the back button (and with it the back key) is off, and after
  // the delay the scene runs `handOver` (what it carries to the next step) and asks for its next
  // one. The delay runs on the scene, so a scene left meanwhile carries and asks for nothing; a
  // second call is ignored.
  void handOverAfter(float seconds, std::function<void()> handOver = {});
  bool isHandingOver() const { return handingOver_; }

  // ----- the end of a dish -----
  // Records a recipe variant of the dish; only 1 to 5 are variants, anything else records nothing.
  static void recordVariant(FoodType type, int variant);
  // No more back button or touches; the dish node's clone is stored as the finished food, the
  // variant recorded, and after 1 s the end particle, 3 s later the dish result scene. The delays
  // run on the scene, so a scene left meanwhile asks for nothing.
  void endDish(engine::Node* dish, FoodType type, int variant);
  // The end sequence alone, for a step that stored its food and variant earlier.
  void runDishEndSequence();

  // Hides an outline sprite and puts a clipping node cut to its picture in its place, just above
  // it; null when there is no outline or no clipping node can be made.
  static QeClippingNode* clipToOutline(VoSprite* outline);

 protected:
  CookingStep() = default;

 private:
  bool dishEnding_ = false;
  bool handingOver_ = false;
};
