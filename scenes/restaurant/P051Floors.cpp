// The restaurant's views: entering the hall and the floors at once or by a scroll, and the drag
// of the floors on the layout root.
#include "document/VoLayerJson.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "platform/VoUtils.h"
#include "scenes/restaurant/P051.h"
#include "scenes/restaurant/UILayer.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"

namespace {

using engine::Vec2;

// A missing layer is skipped, so the remaining layers still move.
void shiftX(engine::Node* node, float dx) {
  if (node) node->setPositionX(node->getPositionX() + dx);
}

}  // namespace

// Picks the view a released drag ends in, at most one step away. Higher floors lie at a lower root
// y. With a target of 100 and a threshold of 50, a release at y 50 or below goes one floor up, 150
// or above one floor down, and anything between springs back. The hall ignores an upward pull and
// the third floor a downward one.
int P051::floorAfterDrag(int view, float rootY, float targetY, float threshold) {
  const bool lowered = rootY <= targetY - threshold;
  const bool raised = rootY >= targetY + threshold;
  switch (view) {
    case kHall:
      return lowered ? kSecondFloor : kHall;
    case kSecondFloor:
      return lowered ? kThirdFloor : raised ? kHall : kSecondFloor;
    case kThirdFloor:
      return raised ? kSecondFloor : kThirdFloor;
    default:
      return view;
  }
}

// Limits the drag only at the two ends of the building. With a base of 0, a floor height of 1000
// and an overshoot of 80, the hall stops at 80 and the third floor at -2080; other positions pass
// unchanged.
float P051::clampFloorDrag(int view, float rootY, float baseY) {
  if (view == kHall && rootY > baseY + kDragOvershoot) {
    return baseY + kDragOvershoot;
  }
  const float lowest = baseY - 2.f * kFloorHeight - kDragOvershoot;
  if (view == kThirdFloor && rootY <= lowest) {
    return lowest;
  }
  return rootY;
}

float P051::floorY(int index) const {
  switch (index) {
    case kHall:
      return floorBaseY;
    case kSecondFloor:
      return floorBaseY - kFloorHeight;
    case kThirdFloor:
      return floorBaseY - 2.f * kFloorHeight;
    default:
      // An index that is no floor keeps the present target, so the layout is not sent elsewhere.
      return floorTargetY;
  }
}

// ----- entering a view -----

void P051::changeSceneIndex(int index, bool addGuest) { enterView(index, addGuest, false); }

void P051::enterView(int index, bool addGuest, bool passingThrough) {
  // Set before the guest is called: startArrival compares sceneIndex with kStreet to choose the
  // scroll time.
  sceneIndex = index;
  if (index == kHall && addGuest) {
    addOneGuest();
  }
  if (index <= kHall) {
    VoUtils::hideAds();
  } else {
    Common::showAds(false);
  }
  // A view only passed through on the way to a floor gets no problems: a puddle or dirt placed
  // "out of view" there could land on the very floor about to be shown.
  if (!passingThrough) {
    updateProblemsForView(index);
  }
}

void P051::gotoWaiting(bool addGuest) { showHallAtOnce(addGuest, false); }

// The shifts are relative, so this expects the layers at their street position; a second call
// would move them again. For a street width of 900 the sky moves 300, the far layer 600, and the
// tree and scene layer 900.
void P051::showHallAtOnce(bool addGuest, bool passingThrough) {
  enterView(kHall, addGuest, passingThrough);
  showPopupMenu();
  if (uiLayer) uiLayer->showUILayer(false);
  shiftX(skyLayer, -kStreetWidth / 3.f);
  shiftX(farLayer, -kStreetWidth * 2.f / 3.f);
  shiftX(tree, -kStreetWidth);
  shiftX(sceneLayer, -kStreetWidth);
  if (sceneJson) sceneJson->setEnabled(true, true);
}

void P051::gotoRoom01() { gotoRoom(kSecondFloor); }

void P051::gotoRoom02() { gotoRoom(kThirdFloor); }

void P051::gotoRoom(int floor) {
  // The hall is passed first because its shifts bring the layers away from the street; only then
  // is the layout lowered to the floor.
  showHallAtOnce(false, true);
  changeSceneIndex(floor, true);
  floorTargetY = floorY(floor);
  if (sceneJson) sceneJson->setPositionY(floorTargetY);
}

// A positive room decides the view and is used up by the reset to -1. Otherwise the seat of the
// stored order decides: seats below kFirstSeatOfThirdFloor lead to the second floor, the rest to
// the third.
void P051::gotoOneRoomScene(int room) {
  if (room > 0) {
    if (room == kHall) {
      gotoWaiting(true);
    } else if (room == kSecondFloor) {
      gotoRoom01();
    } else if (room == kThirdFloor) {
      gotoRoom02();
    }
    GameSaveData::getInstance()->setRoomIdxIntoGame(-1);
    return;
  }
  if (GameSaveData::getInstance()->getEatIdxIntoGame() < kFirstSeatOfThirdFloor) {
    gotoRoom01();
  } else {
    gotoRoom02();
  }
}

void P051::autoMoveFloor(int index, bool useDuration, float duration) {
  if (!sceneJson) {
    return;
  }
  if (index != sceneIndex) {
    if (floorDragReleased) {
      Common::sound.play("P051:017");
      floorDragReleased = false;
    }
    updateGameStatesWhenScroll();
    // The target changes only for a new view; a spring-back moves to the old target, which is
    // where the layout rested before the drag.
    floorTargetY = floorY(index);
  } else {
    // A spring-back uses the release up too: a later change that no drag caused stays silent.
    floorDragReleased = false;
  }
  // The layout stays disabled during the move and is enabled again in the callback, after
  // sceneIndex has changed. Until then sceneIndex still names the old view.
  sceneJson->setEnabled(false, true);
  const float seconds = useDuration ? duration : kFloorMoveSeconds;
  sceneJson->runAction(engine::Sequence::create(
      engine::EaseSineOut::create(
          engine::MoveTo::create(seconds, Vec2(sceneJson->getPositionX(), floorTargetY))),
      engine::CallFunc::create([this, index] {
        // This runs after a spring-back too, so in the hall it asks for a guest again; addOneGuest
        // ignores that while one is on the way.
        changeSceneIndex(index, true);
        sceneJson->setEnabled(true, true);
      }),
      nullptr));
}

// ----- the drag of the floors -----

bool P051::onSceneTouchAble(engine::Node*, VoTouchEvent*) {
  if (sceneIndex == kStreet) {
    return false;
  }
  floorDragReleased = false;
  return true;
}

bool P051::onSceneWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  if (!GameSaveData::getInstance()->getP051SceneCanMove() || !event || !event->touch) {
    return false;
  }
  const float step = event->touch->getLocation().y - event->touch->getPreviousLocation().y;
  // Only the vertical finger movement counts, and it is clamped before it reaches the node.
  node->setPositionY(clampFloorDrag(sceneIndex, node->getPositionY() + step, floorBaseY));
  return false;
}

void P051::onSceneTouchEnded(engine::Node* node, VoTouchEvent* event) {
  if (!GameSaveData::getInstance()->getP051SceneCanMove()) {
    return;
  }
  floorDragReleased = true;
  // Without an event the drag counts as quick.
  const bool slow = event && event->elapsed >= kSlowDragMilliseconds;
  const float threshold = slow ? kSlowDragThreshold : kQuickDragThreshold;
  // The 0.5 is not used here: with useDuration false the move takes kFloorMoveSeconds.
  autoMoveFloor(floorAfterDrag(sceneIndex, node->getPositionY(), floorTargetY, threshold), false, 0.5f);
}
