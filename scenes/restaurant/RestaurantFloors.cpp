/*
 * Keeps track of which restaurant view shows and moves the layout root to match it. Higher floors
 * are reached by lowering the root: the hall rests at the y given to build, the second floor one
 * floor height below it and the third two. A drag runs from onSceneTouchAble through
 * onSceneWillMoveTo to onSceneTouchEnded, which picks a floor and lets autoMoveFloor scroll there;
 * the goto methods jump without a scroll. Both ways end in enterView, which sets the view and asks
 * the scene for what belongs to it. build has to run first, since the resting heights are measured
 * from its value.
 */
#include "scenes/restaurant/RestaurantFloors.h"

#include "document/VoLayerJson.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "framework/VoTouchEvent.h"
#include "platform/VoUtils.h"
#include "scenes/restaurant/P051.h"
#include "scenes/restaurant/RestaurantProblems.h"
#include "scenes/restaurant/RestaurantStreet.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"

namespace {

using engine::Vec2;

}  // namespace

RestaurantFloors::RestaurantFloors(P051& scene) : scene_(scene), sceneIndex_(P051::kStreet) {}

void RestaurantFloors::build(float hallY) {
  sceneIndex_ = P051::kStreet;
  floorBaseY_ = hallY;
  floorTargetY_ = hallY;
}

// Moves by one floor at most, however far the drag went. With a target of 0 and a threshold of
// 100, a root at -100 goes one floor up, at 100 one floor down, and at -99 springs back; the hall
// has nothing below it and the third floor nothing above.
int RestaurantFloors::floorAfterDrag(int view, float rootY, float targetY, float threshold) {
  const bool lowered = rootY <= targetY - threshold;
  const bool raised = rootY >= targetY + threshold;
  switch (view) {
    case P051::kHall:
      return lowered ? P051::kSecondFloor : P051::kHall;
    case P051::kSecondFloor:
      return lowered ? P051::kThirdFloor : raised ? P051::kHall : P051::kSecondFloor;
    case P051::kThirdFloor:
      return raised ? P051::kSecondFloor : P051::kThirdFloor;
    default:
      return view;
  }
}

float RestaurantFloors::clampFloorDrag(int view, float rootY, float baseY) {
  if (view == P051::kHall && rootY > baseY + P051::kDragOvershoot) {
    return baseY + P051::kDragOvershoot;
  }
  // With a base of 100, a floor height of 500 and an overshoot of 40, the hall stops at 140 and
  // the third floor at 100 - 1000 - 40 = -940.
  const float lowest = baseY - 2.f * P051::kFloorHeight - P051::kDragOvershoot;
  if (view == P051::kThirdFloor && rootY <= lowest) {
    return lowest;
  }
  return rootY;
}

float RestaurantFloors::floorY(int index) const {
  switch (index) {
    case P051::kHall:
      return floorBaseY_;
    case P051::kSecondFloor:
      return floorBaseY_ - P051::kFloorHeight;
    case P051::kThirdFloor:
      return floorBaseY_ - 2.f * P051::kFloorHeight;
    default:
      // The street has no height of its own, so the root keeps its present target.
      return floorTargetY_;
  }
}

// ----- entering a view -----

void RestaurantFloors::changeSceneIndex(int index, bool addGuest) { enterView(index, addGuest, false); }

void RestaurantFloors::enterView(int index, bool addGuest, bool passingThrough) {
  // Set before the scene is called, so that code asking for view() during those calls gets the new
  // view.
  sceneIndex_ = index;
  // Callers may pass addGuest for whichever view they enter; it has an effect in the hall alone.
  if (index == P051::kHall && addGuest) {
    scene_.addOneGuest();
  }
  if (index <= P051::kHall) {
    VoUtils::hideAds();
  } else {
    Common::showAds(false);
  }
  // A view only passed through on the way to a floor gets no problems: a puddle or dirt placed
  // "out of view" there could land on the very floor about to be shown.
  if (!passingThrough) {
    scene_.updateProblemsForView(index);
  }
}

void RestaurantFloors::gotoWaiting(bool addGuest) { showHallAtOnce(addGuest, false); }

void RestaurantFloors::showHallAtOnce(bool addGuest, bool passingThrough) {
  enterView(P051::kHall, addGuest, passingThrough);
  scene_.showPopupMenu();
  scene_.showDisplay(false);
  scene_.street().standAtHall();
  if (scene_.sceneJson) scene_.sceneJson->setEnabled(true, true);
}

void RestaurantFloors::gotoRoom01() { gotoRoom(P051::kSecondFloor); }

void RestaurantFloors::gotoRoom02() { gotoRoom(P051::kThirdFloor); }

void RestaurantFloors::gotoRoom(int floor) {
  // The hall's setup (menu, display, street) is needed for the upper floors too. Passing through
  // leaves its problems out, so they are updated once, for the floor that will show.
  showHallAtOnce(false, true);
  changeSceneIndex(floor, true);
  // The target has to follow the jump, since the next drag's release is measured from it.
  floorTargetY_ = floorY(floor);
  if (scene_.sceneJson) scene_.sceneJson->setPositionY(floorTargetY_);
}

void RestaurantFloors::gotoOneRoomScene(int room) {
  if (room > 0) {
    // A number above the third floor enters no view, but the stored room is still used up below.
    if (room == P051::kHall) {
      gotoWaiting(true);
    } else if (room == P051::kSecondFloor) {
      gotoRoom01();
    } else if (room == P051::kThirdFloor) {
      gotoRoom02();
    }
    // The room is good for one visit; -1 makes a later call choose by the seat instead.
    GameSaveData::getInstance()->setRoomIdxIntoGame(-1);
    return;
  }
  // Seats are numbered floor by floor, so one comparison tells the second floor's seats from the
  // third's.
  if (GameSaveData::getInstance()->getEatIdxIntoGame() < P051::kFirstSeatOfThirdFloor) {
    gotoRoom01();
  } else {
    gotoRoom02();
  }
}

void RestaurantFloors::autoMoveFloor(int index, bool useDuration, float duration) {
  VoLayerJson* root = scene_.sceneJson;
  if (!root) {
    return;
  }
  // A release moves the floors with its sound; a spring-back uses the release up too, so a later
  // change that no drag caused stays silent.
  const bool released = drag_ == Drag::Released;
  drag_ = Drag::Idle;
  if (index != sceneIndex_) {
    if (released) Common::sound.play("P051:017");
    scene_.problems().updateGameStatesWhenScroll();
    // Changed for a new floor only; a spring-back keeps the old target and so returns the root to
    // where the drag began.
    floorTargetY_ = floorY(index);
  }
  // The layout takes no touches until the scroll ends, so a new drag cannot compete with the
  // running move.
  root->setEnabled(false, true);
  const float seconds = useDuration ? duration : P051::kFloorMoveSeconds;
  root->runAction(engine::Sequence::create(
      engine::EaseSineOut::create(engine::MoveTo::create(seconds, Vec2(root->getPositionX(), floorTargetY_))),
      engine::CallFunc::create([this, index, root] {
        // The view changes at the end of the scroll, so view() still names the old floor on the
        // way. A spring-back comes through here as well and enters its own view again.
        changeSceneIndex(index, true);
        root->setEnabled(true, true);
      }),
      nullptr));
}

// ----- the drag of the floors -----

bool RestaurantFloors::onSceneTouchAble(engine::Node*, VoTouchEvent*) {
  if (sceneIndex_ == P051::kStreet) {
    return false;
  }
  drag_ = Drag::Held;
  return true;
}

bool RestaurantFloors::onSceneWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  if (!GameSaveData::getInstance()->getP051SceneCanMove() || !event || !event->touch) {
    return false;
  }
  // The vertical change since the previous touch point; sideways movement is ignored.
  const float step = event->touch->getLocation().y - event->touch->getPreviousLocation().y;
  node->setPositionY(clampFloorDrag(sceneIndex_, node->getPositionY() + step, floorBaseY_));
  return false;
}

void RestaurantFloors::onSceneTouchEnded(engine::Node* node, VoTouchEvent* event) {
  if (!GameSaveData::getInstance()->getP051SceneCanMove()) {
    return;
  }
  drag_ = Drag::Released;
  // A slow drag and a quick flick have different thresholds; without an event the release counts
  // as quick.
  const bool slow = event && event->elapsed >= P051::kSlowDragMilliseconds;
  const float threshold = slow ? P051::kSlowDragThreshold : P051::kQuickDragThreshold;
  // The 0.5 has no effect here: with useDuration false the scroll takes kFloorMoveSeconds.
  autoMoveFloor(floorAfterDrag(sceneIndex_, node->getPositionY(), floorTargetY_, threshold), false, 0.5f);
}
