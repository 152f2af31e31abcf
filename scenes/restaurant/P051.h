#pragma once

#include <memory>
#include <string>

#include "engine/base/Types.h"
#include "shell/PBase.h"

class ToolBarAndDialog;
class VoLayer;
class VoSkeletonAnimation;
class VoSprite;

namespace engine {
class Node;
}

// The restaurant, the hub of the game: every order starts and ends here. It opens on the street
// with the title and the start button (or straight in a room when the player comes back to one),
// scrolls once per visit from the street into the hall, and then moves between the hall and the
// two dining floors above it when the player drags the floors or a guest walks to its seat.
//
// The scene has no per-frame logic of its own; it runs from touches, the ends of action sequences
// and delays that are actions on the scene or on the node they concern, so nothing it asked for
// outlives it. The guests' road, the rewards and furniture, the problems and the chef plug into
// the hooks below; until they do, an arrival brings no guest.
class P051 : public PBase {
 public:
  // The views (eSceneIndex).
  static constexpr int kStreet = 0;
  static constexpr int kHall = 1;
  static constexpr int kSecondFloor = 2;
  static constexpr int kThirdFloor = 3;

  // The street lies left of the hall; the floors lie above it. A view is brought in by moving the
  // layers left by the street's width, or the layout root down by the floor's height.
  static constexpr float kStreetWidth = 1363.f;
  static constexpr float kFloorHeight = 832.f;
  // How far a drag may take the root past the hall (up) or the third floor (down).
  static constexpr float kDragOvershoot = 128.f;
  // Release thresholds of a floor drag, by how long the finger stayed down.
  static constexpr float kQuickDragThreshold = 50.f;
  static constexpr float kSlowDragThreshold = 320.f;
  static constexpr int64_t kSlowDragMilliseconds = 500;
  // A scroll between floors that a drag released.
  static constexpr float kFloorMoveSeconds = 0.3f;
  // The arrival that brings no guest scrolls at once and this long.
  static constexpr float kNoGuestScrollSeconds = 2.5f;

  static constexpr const char* kDocument = "game/json/p051_scene.json";

  static engine::Node* createSceneNode(void* data);
  static void asyncLoadSceneResource();

  // Where a released floor drag settles: the view, the root's y, its target y for the view and the
  // release threshold. Views other than 1 to 3 stay where they are.
  static int floorAfterDrag(int view, float rootY, float targetY, float threshold);
  // The root's y after a drag step in the view, with the stops above the hall and below the third
  // floor (none on the second floor).
  static float clampFloorDrag(int view, float rootY, float baseY);

  GameNumber getGameNumber() override;
  bool init() override;
  void initSceneJson(const char* file) override;
  void update(float dt) override;
  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  void onExit() override;
  void onSnapshotBefore() override;
  void onSnapshotAfter() override;

  // ----- views -----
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

  bool onSceneTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onSceneWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onSceneTouchEnded(engine::Node* node, VoTouchEvent* event);

  // ----- street view -----
  bool onStartButtonTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onStartButtonWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onStartButtonTouchEnded(engine::Node* node, VoTouchEvent* event);
  void onStartButtonClicked();
  void initFirstSceneItems();
  void showFirstSceneItems();
  // Sends the street's title and toolbar away; only while this visit shows the street.
  void FirstSceneAniOut();

  // The position of the layout node in its parent's space; (0, 0) for the empty name or a node
  // the document lacks.
  engine::Vec2 getNodePosition(const std::string& name);

  // ----- problem counters -----
  void updateGameStatesWhenScroll();
  void updateGameStatesWhenInit();

  // ----- guests -----
  // Asks for the next guest and starts its arrival; nothing while one is on the way.
  void addOneGuest();
  // The arrival; without a guest, only the scroll into the hall.
  void sceneLeftMove();

  // ----- members -----
  std::shared_ptr<ToolBarAndDialog> toolBar;
  VoSprite* moreButton = nullptr;
  VoSkeletonAnimation* actorSkeleton = nullptr;
  VoSkeletonAnimation* titleSkeleton = nullptr;
  int sceneIndex = kStreet;
  bool guestOnTheWay = false;
  VoSprite* startButton = nullptr;
  VoLayer* sceneLayer = nullptr;
  VoLayer* skyLayer = nullptr;
  VoLayer* farLayer = nullptr;
  VoSkeletonAnimation* vehicle = nullptr;
  VoSprite* tree = nullptr;
  int nextGuestNo = -2;
  int nextCarIdx = -1;
  float floorBaseY = 0.f;
  float floorTargetY = 0.f;
  VoSprite* f2Water = nullptr;
  VoSprite* f3Water = nullptr;
  VoSprite* dirt = nullptr;
  bool floorDragReleased = false;
  bool chefNotChosen = false;
  bool chefChanged = false;
  bool streetShown = false;
  VoSprite* portrait = nullptr;
  VoSprite* foodBoard = nullptr;

  // Set once the start button was pressed while the channel's more-games button showed; the
  // button is not built again for the rest of the process.
  static bool moreButtonUsed;

 protected:
  // Shows or takes away the lamp, the puddle and the dirt for the view just entered.
  virtual void updateProblemsForView(int view);

 private:
  // ----- building -----
  void initStartButton();
  void initSceneItems();
  void initMoreButton();
  void initAgeBadge();
  void initToolBarAndDialog();
  // Hooks of the rewards, furniture, head-up display, chef and guests.
  void initDesk();
  void initUILayer();
  void initSceneDynamicItems();
  void initScnenAnimatoins();
  void initChef(bool afterChoice);
  void initGuestByData();
  void resetPlateByData();
  void addFoodToGuest();
  void addUpgradeLayer();
  void addNewDecoItem();
  void changeChef();
  void openGiftLayer(bool cupFirst);
  void addHeart();

  // The layout node of that name, typed; a missing one is logged and gives null.
  engine::Node* findNode(const char* name) const;
  template <typename T>
  T* findAs(const char* name) const {
    engine::Node* node = findNode(name);
    T* typed = dynamic_cast<T*>(node);
    if (node && !typed) logWrongKind(name);
    return typed;
  }
  static void logWrongKind(const char* name);

  // The scroll from the street into the hall every arrival ends in.
  void scrollIntoHall(float delay, float duration, bool withGuest);
  void onHallScrollEnded(bool withGuest);
  // changeSceneIndex, with the problem step skipped for a view the scene only passes through.
  void enterView(int index, bool addGuest, bool passingThrough);
  // The hall at once, as gotoWaiting.
  void showHallAtOnce(bool addGuest, bool passingThrough);
  void gotoRoom(int floor);
  float floorY(int index) const;
};
