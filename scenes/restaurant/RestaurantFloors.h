#pragma once

#include <cstdint>

class P051;
class VoTouchEvent;

namespace engine {
class Node;
}

// The restaurant's views and the way between them: which view shows (the street, the hall, the
// second or the third floor), the hall and the floors entered at once or by a scroll of the layout
// root, and the drag of the floors with a finger. Entering a view asks the scene for what comes
// with it (a guest in the hall, the banner, the problems of the view).
class RestaurantFloors {
 public:
  explicit RestaurantFloors(P051& scene);

  // Takes the root's y at build time as the hall's.
  void build(float hallY);

  // The view shown (P051::kStreet to P051::kThirdFloor).
  int view() const { return sceneIndex_; }
  // The root's y while the hall shows.
  float hallY() const { return floorBaseY_; }

  // Where a released floor drag settles: the view, the root's y, its target y for the view and the
  // release threshold. Views other than 1 to 3 stay where they are.
  static int floorAfterDrag(int view, float rootY, float targetY, float threshold);
  // The root's y after a drag step in the view, with the stops above the hall and below the third
  // floor (none on the second floor).
  static float clampFloorDrag(int view, float rootY, float baseY);

  // Enters the view: a guest is asked for on entering the hall with addGuest; the banner follows.
  void changeSceneIndex(int index, bool addGuest);
  // The hall at once, without the scroll.
  void gotoWaiting(bool addGuest);
  // The second or the third floor at once, passing through the hall.
  void gotoRoom01();
  void gotoRoom02();
  // The room a visit starts in: 1 to 3 that view, 0 or less the floor of the seat being served.
  void gotoOneRoomScene(int room);
  // Scrolls the root to the floor (1 to 3) over the duration, or 0.3 s without useDuration; the
  // same floor springs back.
  void autoMoveFloor(int index, bool useDuration, float duration);

  // The drag of the floors, installed on the layout root.
  bool onSceneTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onSceneWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onSceneTouchEnded(engine::Node* node, VoTouchEvent* event);

 private:
  // Where a finger on the floors is: a release that moves the floors has its own sound.
  enum class Drag { Idle, Held, Released };

  // changeSceneIndex, with the problem step skipped for a view the scene only passes through.
  void enterView(int index, bool addGuest, bool passingThrough);
  void showHallAtOnce(bool addGuest, bool passingThrough);
  void gotoRoom(int floor);
  float floorY(int index) const;

  P051& scene_;
  int sceneIndex_;
  float floorBaseY_ = 0.f;
  float floorTargetY_ = 0.f;
  Drag drag_ = Drag::Idle;
};
