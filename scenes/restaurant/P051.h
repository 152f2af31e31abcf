#pragma once

#include <array>
#include <memory>
#include <string>

#include "document/SceneLookup.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "scenes/restaurant/Model.h"
#include "scenes/restaurant/ModelOwner.h"
#include "shell/PBase.h"
#include "shell/ZOrder.h"
#include "tables/TransportTemplate.h"

class Chef;
class DeskPopLayer;
class GiftLayer;
class P059;
class ReadyLayer;
class SkeletonHelper;
class ToolBarAndDialog;
class UILayer;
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
// outlives it. Guests arrive one at a time, wait in the hall, sit at a table upstairs and order
// through the order card; the dish cooked elsewhere is served when the scene is entered again.
// The rewards and furniture, the problems and the chef plug into the hooks below.
//
// Leaving is one hand-over: from the cook button, or from the entry into another scene, until the
// scene is left nothing else in the restaurant starts (no other order, no other scene, no card
// closing, no popup menu), so what was stored for the next scene (the order for the kitchen, the
// view and the problem for a mini-game) is what the next scene gets.
class P051 : public PBase, public ModelOwner {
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
  // An arrival's scroll waits this long after the vehicle set off.
  static constexpr float kArrivalScrollDelay = 0.5f;
  // A guest that reached its wait spot asks for the next one this much later, if the hall still
  // shows then.
  static constexpr float kNextGuestSeconds = 5.f;
  // From the cook button to the switch to the dish.
  static constexpr float kHandOverSeconds = 0.3f;
  // The vehicle that is no vehicle (the guest walks in) and the one that stops on its own.
  static constexpr int kOnFoot = 5;
  static constexpr int kFlyingSaucer = 4;
  static constexpr int kSeats = 4;
  // Seats 0 and 1 are on the second floor, 2 and 3 on the third.
  static constexpr int kFirstSeatOfThirdFloor = 2;
  static int floorOfSeat(int seat) { return seat < kFirstSeatOfThirdFloor ? kSecondFloor : kThirdFloor; }
  static bool validSeat(int seat) { return seat >= 0 && seat < kSeats; }
  static constexpr int kWaitSpots = 2;
  static constexpr int kReadyLayerZOrder = ZOrder::kPopup;
  static constexpr const char* kVehicleFolder = "game/skeleton/p051_scene/";

  static constexpr const char* kDocument = "game/json/p051_scene.json";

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
  // The vehicle has stopped and the scroll has ended: the guest gets off and greets.
  void transportStop(Model* guest, bool fromStreet, bool walkedIn, bool isVehicle4);
  // The vehicle drives away.
  void transportOut();
  // The guest walks to its wait spot (none without one).
  void guestMoveToWating(Model* guest);
  // Serves the dish cooked elsewhere to the guest on the stored seat, at the entrance.
  void addFoodToGuest();
  void initGuestByData();
  void addWaitGuest(int guestNo, int waitIndex);
  void addEatGuest(int guestNo, int seat);
  // The plate layer of the seat (0 to 3); a missing one is logged and gives null.
  engine::Node* findPlateLayer(int seat) const;
  // Sets the seat's plate to "eating", "dirty" or "clean"; the plate layer, or null.
  engine::Node* updatePlateLayer(int seat, const std::string& state);

  // A tap on a dirty plate, as the props layer reports it: the seat's guest, when one still sits
  // there, is sent away and the seat becomes -1 (the plate stays dirty); other seats change nothing.
  void onCheckPlate(int& seat);

  // What the characters ask of the scene.
  void guestMoveToRoom(Model* guest) override;
  void guestLeave(Model* guest) override;
  void gotoFoodScene(Model* guest) override;
  void gotoOtherScene(int type) override;
  void guestEatDone(Model* guest) override;
  // Whether the restaurant can still earn hearts; a heart that cannot count is built hidden.
  bool canGetHeart() const;
  // The heart of a guest who has eaten, at its seat's heart place; a tap on it sends the guest off.
  void addHeart(Model* guest, bool jump);
  // What a guest that has eaten shows: its heart (jumping in with jump), its happy bubble and its
  // dirty plate.
  void showGuestHasEaten(Model* guest, bool jump);

  // ----- decorations -----
  // Builds the prop of that kind at the node from "game/skeleton/" + picture, in place of the one
  // held for the kind; other kinds do nothing.
  void addDynamicAnimations(engine::Node* node, const std::string& picture, const std::string& kind);
  // Gives the spot the picture of a decoration: a prop of its kind, or for kind "0" the sprite
  // shown with "game/p051_scene/<picture>.png".
  void decorateSpot(engine::Node* node, const std::string& picture, const std::string& kind);

  // ----- table cloths -----
  // Shows both floors' cloths; with changed, a new cloth for the floor in view replaces the old one.
  void updateDesk(bool changed, int cloth);
  bool onDeskTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onDeskWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onDeskTouchEnded(engine::Node* node, VoTouchEvent* event);
  void onDeskClicked();

  // Whether a dish was started or another scene asked for: from then on the scene only waits to be
  // left.
  bool isHandingOver() const { return handingOver; }
  void onPopupMenuClick(engine::Node* node, VoTouchEvent* event) override;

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
  std::array<Model*, kSeats> seatGuests{};
  TransportTemplate transport;
  ReadyLayer* readyLayer = nullptr;
  // The props layer: lamps, puddles, dirt, plates, hearts and the decorations that move.
  SkeletonHelper* skeletonHelper = nullptr;
  // The chef at the counter, once the scene places one.
  Chef* chef = nullptr;
  // The head-up display, once the scene builds one.
  UILayer* uiLayer = nullptr;
  // The chef choice, waiting hidden while no chef was ever chosen.
  P059* chefChoice = nullptr;
  // The level gift pop-up, made at its first opening and reused for the visit.
  GiftLayer* giftLayer = nullptr;
  // The decoration props, one per kind; each is rebuilt in place when a gift changes it.
  VoSkeletonAnimation* boardProp = nullptr;
  VoSkeletonAnimation* balloonProp = nullptr;
  VoSkeletonAnimation* plantF2 = nullptr;
  VoSkeletonAnimation* plantF3 = nullptr;
  VoSkeletonAnimation* lightF2 = nullptr;
  VoSkeletonAnimation* lightF3 = nullptr;
  // The table-cloth picker and the two floors' cloths.
  DeskPopLayer* deskPopLayer = nullptr;
  VoSprite* f2Cloth = nullptr;
  VoSprite* f3Cloth = nullptr;
  engine::Vec2 deskTouchStart;
  bool deskTouchMoved = false;
  bool handingOver = false;

  // Set once the start button was pressed while the channel's more-games button showed; the
  // button is not built again for the rest of the process.
  static bool moreButtonUsed;

 protected:
  // Shows or takes away the lamp, the puddle and the dirt for the view just entered.
  virtual void updateProblemsForView(int view);
  // The chef greets an arriving guest; the hall tells whether it also says hi.
  virtual void chefGreetsGuest(bool inHall);
  // The head-up display takes the heart a leaving guest leaves behind.
  virtual void heartToDisplay(engine::Node* heart);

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
  void resetPlateByData();
  void addUpgradeLayer();
  void addNewDecoItem();
  void changeChef();
  // The chef of the choice (1 the boy, any other the girl) at "role_pos", tapped into the other
  // scenes; null, logged, when it cannot be built or placed.
  Chef* placeChef(int choice);
  void showPortrait(int choice);
  // The end of the first scroll while no chef is chosen: the choice, then the chef and the guest.
  void showChefChoice();
  void onChefChoiceClosed();
  void openGiftLayer(bool cupFirst);
  void popGiftLayerByLevelUp();
  // The gift handed over: its row's spot remembers the level that decorated it.
  void onGiftFly(engine::Node* icon);
  void onGiftChosen(engine::Node* icon);
  void addHeart();
  // Takes the one hand-over of the visit; false when it was already taken.
  bool startHandOver();
  // The lamp, its repair icon and the puddle of floor 2 or 3; a missing one is logged and gives null.
  VoSkeletonAnimation* lampOf(int floor) const;
  VoSprite* lampIconOf(int floor) const;
  VoSprite* puddleOf(int floor) const;

  // The layout node of that name, typed; a missing one is logged and gives null.
  SceneLookup lookup() const;
  engine::Node* findNode(const char* name) const;
  template <typename T>
  T* findAs(const char* name) const { return lookup().nodeAs<T>(name); }

  // The scroll from the street into the hall every arrival ends in.
  void scrollIntoHall(float delay, float duration, bool withGuest);
  void onHallScrollEnded(bool withGuest);
  // The arrival's own parts.
  bool startArrival(int guestNo, int vehicleNo, float& scrollSeconds);
  void driveVehicleIn(int vehicleNo);
  void onVehicleReachedStop(int vehicleNo);
  // "aniStop" once when the vehicle has it, else every animation stops.
  void stopVehicle(bool stopSoundsFirst);
  void playStopSounds();
  // The guest got off: it walks to its wait spot.
  void onGuestGreeted(Model* guest);
  // Seated: the guest's wish.
  void orderAtSeat(Model* guest, int seat);
  // The cook button of the order card: the order is stored and the dish's first step asked for.
  void playStep(Model* guest, int dish, int seat);
  // The node of a road, a wait spot or a seat; null, logged, when the layout lacks it.
  engine::Node* waitSpotNode(int waitIndex) const;
  engine::Node* seatNode(int seat) const;
  // Places the model at the node (position, z-order and scale in its parent); false without one.
  bool placeAt(Model* model, engine::Node* node);
  // changeSceneIndex, with the problem step skipped for a view the scene only passes through.
  void enterView(int index, bool addGuest, bool passingThrough);
  // The hall at once, as gotoWaiting.
  void showHallAtOnce(bool addGuest, bool passingThrough);
  void gotoRoom(int floor);
  float floorY(int index) const;

  // The guest of the arrival under way; held until it has reached the hall.
  engine::RefPtr<Model> arrivingGuest_;
};
