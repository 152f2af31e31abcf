#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "document/SceneLookup.h"
#include "framework/VoBase.h"
#include "gameplay/Interaction.h"
#include "shell/Food.h"
#include "shell/PBase.h"
#include "shell/ZOrder.h"

class b2Body;
namespace engine {
class FiniteTimeAction;
class Touch;
}  // namespace engine
class ProgressDefault;
class QeClippingNode;
class VoScrollLayer;
class VoSkeletonAnimation;
class VoTouchEvent;

// What every cooking step scene shares: the set-up order around its layout document, the two ways
// a thing is dragged (a tool off a side board, an item out of a scrolling list), how a stage is
// graded and how the last step of a dish ends it.
// A step derives from this, names its document and fills in its set-up routine.
class CookingStep : public PBase {
 public:
  // Fixed z-order, on the layout root, of the clone that follows a dragged board tool.
  static constexpr int kDraggedToolZOrder = ZOrder::kPopup;
  // Z-order, on the layout root, of a step's progress bar at its "progressBar_pos".
  static constexpr int kProgressBarZOrder = 100;
  // A board tool in hand swells to this much of its saved scale.
  static constexpr float kHoldScale = 1.1f;
  // A list item counts as dragged out only past these (length ratio, cross limit, distance).
  static constexpr float kDragOutRatio = 20.f;
  static constexpr float kDragOutCross = 50.f;
  static constexpr float kDragOutDistance = 10.f;

  // The preload function of a step's registration: its layout document, in the background.
  static void preloadDocument(const char* file);

  bool init() override;
  void onExit() override;
  void initSceneJson(const char* file) override;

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

  // ----- dragging a tool off a side board -----
  // The touch is taken: the tool is off for the drag, its actions stop and it swells a little, to
  // the scale times its saved one (or, not from the saved one, to the scale itself). With a tag of
  // 0 or more only the action of that tag stops, and the swelling takes the tag.
  static void holdBoardTool(VoBase* tool, float scale = kHoldScale, bool fromSaved = true, int tag = -1);
  // The first move: a clone on the layout root follows the tool (it is the tool's user object)
  // and the tool itself hides. The tool takes the scale times its saved one first (0: it keeps its
  // scale). Later calls do nothing while the clone is out.
  void pickUpBoardTool(VoBase* tool, float scale, int zOrder = kDraggedToolZOrder);
  // How a board tool flies home: the move's kind and time, and the times its scale and rotation
  // take to go back (0: at once). A scale above 0 replaces the saved one. `arrived` runs once the
  // clone is gone and the tool is shown and on again.
  struct FlyBack {
    float moveSeconds = 0.2f;
    KuAniTypeMove moveType = 0;
    float scaleSeconds = 0.f;
    float rotateSeconds = 0.f;
    float scale = 0.f;
    // The move starts once the scale and the turn have ended, instead of beside them.
    bool moveAfterTurn = false;
    std::function<void()> arrived;
  };
  // Back to its saved scale, rotation and place; when there the clone goes and the tool is on.
  void flyBoardToolBack(VoBase* tool, float duration);
  void flyBoardToolBack(VoBase* tool, const FlyBack& how);
  // The name of a board item's part: the item's name with its "layer_" prefix replaced
  // ("layer_wine" with "ani_" gives "ani_wine"); a name without the prefix gets it put in front.
  static std::string derivedName(const std::string& itemName, const char* prefix);

  // ----- dragging an item out of a list -----
  static bool isListDragOut(const VoTouchEvent* event);
  // The item is out: its list stops scrolling, a clone in the container (the layout root when
  // null) follows the item as its user object, and the item hides. Null when it cannot be cloned.
  VoBase* takeListItem(VoBase* item, VoScrollLayer* list, engine::Node* container, int zOrder);
  // The item is back (or its drop is done): the clone goes, the item shows, and the list scrolls
  // again unless the stage is over.
  void releaseListItem(VoBase* item, VoScrollLayer* list, bool resumeList);
  // The item's drop is used: its clone stays where it lies, no longer following, the item lets
  // go of it and stays hidden, and the list scrolls again unless the stage is over. The clone,
  // or null when the item had none.
  VoBase* keepListItemClone(VoBase* item, VoScrollLayer* list, bool resumeList);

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

  // ----- physics -----
  // Sets category and mask to the value (group 0) on every fixture of the body, so that a shape
  // of several parts filters as one; nothing for a null body.
  static void setBodyBitMask(b2Body* body, int value);
  // ----- the hammer's feedback -----
  // The tapping finger's hint: hidden and still, or after the delay (at once for none) shown and
  // tapping ("aniClick") until stopped. Nothing for a null finger.
  static void playTapHint(VoSkeletonAnimation* finger, float delay);
  static void stopTapHint(VoSkeletonAnimation* finger);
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

  // ----- places -----
  // Where the node stands in world space.
  static engine::Vec2 worldPositionOf(const engine::Node* node);
  // The world point in the node's parent space (the point itself for a node without a parent).
  static engine::Vec2 inParentSpace(const engine::Node* node, const engine::Vec2& worldPoint);
  // The tag of a grabbed thing's move to the finger.
  static constexpr int kToFingerTag = 20160802;
  // A grabbed thing's 0.1 s move to the finger's world point, under that tag.
  static void moveToFinger(engine::Node* node, const engine::Vec2& worldPoint);
  // Stops that move and puts the node at the finger's world point.
  static void placeAtFinger(engine::Node* node, const engine::Vec2& worldPoint);
  // Whether a world point lies in the node's box; false for a node outside the tree.
  static bool isWorldPointOn(engine::Node* node, const engine::Vec2& worldPoint);

  // ----- the end of a dish -----
  // Records a recipe variant of the dish; only 1 to 5 are variants, anything else records nothing.
  static void recordVariant(FoodType type, int variant);
  // No more back button or touches; the dish node's clone is stored as the finished food, the
  // variant recorded, and after 1 s the end particle, 3 s later the dish result scene. The delays
  // run on the scene, so a scene left meanwhile asks for nothing.
  void endDish(engine::Node* dish, FoodType type, int variant);
  // The end sequence alone, for a step that stored its food and variant earlier.
  void runDishEndSequence();

  // Document lookups that name what is missing in the log; the callers skip the work then.
  engine::Node* findNode(const char* name);
  VoSprite* findSprite(const char* name);
  VoLayer* findLayer(const char* name);
  VoScrollLayer* findScrollLayer(const char* name);
  VoSkeletonAnimation* findSkeleton(const char* name);
  // A child of the parent by name; null (logged) when either is missing.
  engine::Node* findChild(engine::Node* parent, const char* name);
  // The child as the kind the caller needs; null (logged) when missing or of another kind.
  template <typename T>
  T* findChildAs(engine::Node* parent, const char* name) {
    return lookup().childAs<T>(parent, name);
  }
  // Of the parent's children numbered 1 to `count` by the format ("steak%02d"), shows the one of
  // the number and hides the others; that child, or null (logged) when it is missing.
  engine::Node* showOnlyNumberedChild(engine::Node* parent, const char* format, int number, int count);
  // Hides an outline sprite and puts a clipping node cut to its picture in its place, just above
  // it; null when there is no outline or no clipping node can be made.
  static QeClippingNode* clipToOutline(VoSprite* outline);

 protected:
  CookingStep() = default;
  // The step's layout document.
  virtual const char* getLayoutDocument() const = 0;
  // The step's set-up, run once its document is in the scene.
  virtual void setUpStep() = 0;

 private:
  // The step's document lookups, named by the step's number and document in the log.
  SceneLookup lookup();
  // Lets a dragged tool or list item go of its clone. The two hold each other while it is out,
  // so a scene left mid-drag lets go of them itself.
  static void dropClone(VoBase* tool);

  std::vector<VoBase*> toolsOut_;
  bool dishEnding_ = false;
  bool handingOver_ = false;
};
