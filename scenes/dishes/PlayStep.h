#pragma once

#include <functional>
#include <string>
#include <vector>

#include "document/SceneLookup.h"
#include "framework/VoBase.h"
#include "gameplay/Interaction.h"
#include "shell/PBase.h"
#include "shell/ZOrder.h"

class b2Body;
class VoScrollLayer;
class VoSkeletonAnimation;
class VoTouchEvent;

// What every scene played on its own layout document shares, the cooking steps and the mini-games
// alike: the set-up order around the document, lookups that name what is missing, places and world
// points, the two ways a thing is dragged (a tool off a side board, an item out of a scrolling
// list) and the tapping finger's hint.
// A scene derives from this, names its document and fills in its set-up routine.
class PlayStep : public PBase {
 public:
  // Fixed z-order, on the layout root, of the clone that follows a dragged board tool.
  static constexpr int kDraggedToolZOrder = ZOrder::kPopup;
  // A board tool in hand swells to this much of its saved scale.
  static constexpr float kHoldScale = 1.1f;
  // A list item counts as dragged out only past these (length ratio, cross limit, distance).
  static constexpr float kDragOutRatio = 20.f;
  static constexpr float kDragOutCross = 50.f;
  static constexpr float kDragOutDistance = 10.f;

  // The preload function of a scene's registration: its layout document, in the background.
  static void preloadDocument(const char* file);

  bool init() override;
  void onExit() override;
  void initSceneJson(const char* file) override;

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

  // ----- the tapping finger -----
  // The tapping finger's hint: hidden and still, or after the delay (at once for none) shown and
  // tapping ("aniClick") until stopped. Nothing for a null finger.
  static void playTapHint(VoSkeletonAnimation* finger, float delay);
  static void stopTapHint(VoSkeletonAnimation* finger);

  // ----- physics -----
  // Sets category and mask to the value (group 0) on every fixture of the body, so that a shape
  // of several parts filters as one; nothing for a null body.
  static void setBodyBitMask(b2Body* body, int value);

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

 protected:
  PlayStep() = default;
  // The scene's set-up, run once its document is in the scene.
  virtual void setUpStep() = 0;

 private:
  // The scene's document lookups, named by the scene's number and document in the log.
  SceneLookup lookup();
  // Lets a dragged tool or list item go of its clone. The two hold each other while it is out,
  // so a scene left mid-drag lets go of them itself.
  static void dropClone(VoBase* tool);

  std::vector<VoBase*> toolsOut_;
};
