#pragma once

#include <memory>
#include <string>

#include "document/SceneLookup.h"
#include "engine/base/Types.h"
#include "scenes/restaurant/ModelOwner.h"
#include "shell/PBase.h"
#include "shell/ZOrder.h"

class Chef;
class GuestRoad;
class Model;
class P059;
class RestaurantChef;
class RestaurantDecorations;
class RestaurantFloors;
class RestaurantHandOver;
class RestaurantPlates;
class RestaurantProblems;
class RestaurantStreet;
class SkeletonHelper;
class TableCloths;
class ToolBarAndDialog;
class UILayer;
class VoSprite;

namespace engine {
class Node;
}

// The restaurant, the hub of the game: every order starts and ends here. It opens on the street
// with the title and the start button (or straight in a room when the player comes back to one),
// scrolls once per visit from the street into the hall, and then moves between the hall and the
// two dining floors above it when the player drags the floors or a guest walks to its seat.
//
// The scene is made of parts it owns, each with its own nodes and state: the street and its
// vehicles, the floors and the view, the guests' road, the decorations and gifts, the table
// cloths, the problems, the plates, the chef at the counter and the one hand-over of the visit.
// The scene builds them in order, routes the touches the characters report to them and holds
// what they share: the layout, the props layer and the head-up display. The parts reach one
// another only through the scene.
//
// The scene has no per-frame logic of its own; it runs from touches, the ends of action sequences
// and delays that are actions on the scene or on the node they concern, so nothing it asked for
// outlives it.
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

  static constexpr const char* kLayoutDocument = "game/json/p051_scene.json";

  // Set once the start button was pressed while the channel's more-games button showed; the
  // button is not built again for the rest of the process.
  static bool moreButtonUsed;

  P051();
  ~P051() override;

  static void asyncLoadSceneResource();

  // Places the node at the layout node (position, z-order and scale in its parent); false without
  // one.
  static bool placeAt(engine::Node* model, engine::Node* node);

  GameNumber getGameNumber() override;
  bool init() override;
  void initSceneJson(const char* file) override;
  void update(float dt) override;
  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  void onExit() override;
  void onSnapshotBefore() override;
  void onSnapshotAfter() override;

  // ----- the parts -----
  RestaurantStreet& street() { return *street_; }
  RestaurantFloors& floors() { return *floors_; }
  GuestRoad& road() { return *road_; }
  RestaurantDecorations& decorations() { return *decorations_; }
  TableCloths& cloths() { return *cloths_; }
  RestaurantProblems& problems() { return *problems_; }
  RestaurantPlates& plates() { return *plates_; }
  const RestaurantStreet& street() const { return *street_; }
  const RestaurantFloors& floors() const { return *floors_; }
  const GuestRoad& road() const { return *road_; }
  const RestaurantDecorations& decorations() const { return *decorations_; }
  const TableCloths& cloths() const { return *cloths_; }
  const RestaurantProblems& problems() const { return *problems_; }
  const RestaurantPlates& plates() const { return *plates_; }

  // ----- what the parts share -----
  // The layout node of that name, typed; a missing one is logged and gives null.
  engine::Node* findNode(const char* name) const;
  template <typename T>
  T* findAs(const char* name) const { return lookup().nodeAs<T>(name); }
  // The position of the layout node in its parent's space; (0, 0) for the empty name or a node
  // the document lacks.
  engine::Vec2 getNodePosition(const std::string& name);
  // The props layer: lamps, puddles, dirt, plates, hearts and the decorations that move; null when
  // it could not be built.
  SkeletonHelper* props() const { return skeletonHelper; }
  ToolBarAndDialog* toolBar() const { return toolBar_.get(); }
  // Whether the start was pressed before any chef was ever chosen: no guest comes then.
  bool chefNotChosen() const;
  // The start button was pressed: the visit begins.
  void onVisitStarted();
  // The scroll from the street into the hall ended (with the arrival it belonged to).
  void onHallScrollEnded(bool withGuest);
  // The head-up display comes in (sliding in with animate) and its gift item shows again.
  void showDisplay(bool animate);
  void showGiftItem();
  // Asks for the next guest and starts its arrival; nothing while one is on the way.
  void addOneGuest();
  // A tap on a dirty plate, as the props layer reports it (see GuestRoad::onCheckPlate).
  void onCheckPlate(int& seat);
  // Whether the restaurant can still earn hearts; a heart that cannot count is built hidden.
  bool canGetHeart() const;
  // Shows or takes away the lamp, the puddle and the dirt for the view just entered.
  virtual void updateProblemsForView(int view);
  // The chef greets an arriving guest; the hall tells whether it also says hi.
  virtual void chefGreetsGuest(bool inHall);
  // The head-up display takes the heart a leaving guest leaves behind.
  virtual void heartToDisplay(engine::Node* heart);

  // ----- what the characters ask of the scene -----
  void guestMoveToRoom(Model* guest) override;
  void guestLeave(Model* guest) override;
  void gotoFoodScene(Model* guest) override;
  void gotoOtherScene(RestaurantEntry type) override;
  void guestEatDone(Model* guest) override;

  // ----- the hand-over -----
  // The cook button of the order card: the order is stored and the dish's first step asked for.
  void playStep(int dish, int seat);
  // Whether a dish was started or another scene asked for: from then on the scene only waits to be
  // left.
  bool isHandingOver() const;
  void onPopupMenuClick(engine::Node* node, VoTouchEvent* event) override;

  // ----- what the player sees of the chef and the head-up display -----
  Chef* chef() const;
  P059* chefChoice() const;
  VoSprite* portrait() const;
  VoSprite* menuBoard() const { return foodBoard_; }
  UILayer* display() const { return uiLayer_; }

 private:
  // ----- building -----
  void initAgeBadge();
  void initMenuBoard();
  void initToolBarAndDialog();
  void initUILayer();
  void initScnenAnimatoins();
  // The pop-up of the new clothes and kitchen tools the chef earned, when there are any.
  void addUpgradeLayer();

  SceneLookup lookup() const;

  std::unique_ptr<RestaurantStreet> street_;
  std::unique_ptr<RestaurantFloors> floors_;
  std::unique_ptr<GuestRoad> road_;
  std::unique_ptr<RestaurantDecorations> decorations_;
  std::unique_ptr<TableCloths> cloths_;
  std::unique_ptr<RestaurantProblems> problems_;
  std::unique_ptr<RestaurantPlates> plates_;
  std::unique_ptr<RestaurantChef> chef_;
  std::unique_ptr<RestaurantHandOver> handOver_;

  std::shared_ptr<ToolBarAndDialog> toolBar_;
  SkeletonHelper* skeletonHelper = nullptr;
  // The head-up display, once the scene builds one.
  UILayer* uiLayer_ = nullptr;
  VoSprite* foodBoard_ = nullptr;
};
