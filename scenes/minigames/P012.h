#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Types.h"
#include "scenes/dishes/PlayStep.h"
#include "shell/ZOrder.h"

class b2Body;
class b2MouseJoint;
class SimpleBox2d;
class VoLayer;
class VoScrollLayer;
class VoSprite;

// Setting a table of the restaurant, in stages on one table: the two dirty plates are dragged
// into the ware box that comes down for them; the crumbs are wiped off the table with a cloth
// that a physics joint pulls after the finger, shoving the crumbs until they leave the screen; a
// new table cloth is chosen off a side board (as often as wished); a plate is laid on each of the
// two place settings off a second board; and knife, fork and spoon are laid on both settings off
// an iron plate, three at a time. The cloth and the plates are kept for the restaurant's floor and
// seats, and the game returns to the restaurant.
class P012 : public PlayStep {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p012_arrangement.json";
  static constexpr const char* kGroundFile = "game/box2d/p012_arrangement.plist";
  static constexpr const char* kGroundShape = "tablecloth01";
  static constexpr const char* kClothFile = "game/box2d/p012_vail.plist";
  static constexpr const char* kClothShape = "vail";
  static constexpr const char* kTableClothPicture = "game/p012_arrangement/tablecloth/tablecloth%02d.png";
  static constexpr int kCrumbNodes = 20;
  static constexpr int kCrumbsInPlay = 10;
  static constexpr int kDirtSpots = 3;
  static constexpr int kBoardItems = 6;
  static constexpr int kSettings = 2;
  // Collision filters (category and mask alike): the table, the crumbs, the wiping cloth. The
  // cloth passes through the table and pushes the crumbs, which also knock into each other.
  static constexpr int kGroundFilter = 1;
  static constexpr int kCrumbFilter = 17;
  static constexpr int kClothFilter = 16;
  // The cloth's pull after the finger: force per kilogram, spring frequency and damping ratio.
  static constexpr float kPullForcePerMass = 2000.f;
  static constexpr float kPullFrequency = 5.f;
  static constexpr float kPullDamping = 0.7f;
  // Tag of the lift of an item toward the finger, which must stop before the item follows it.
  static constexpr int kFollowTag = 20160802;
  // Z-order, on the layout root, of a board item's or a tool's clone while it is dragged.
  static constexpr int kHeldZOrder = ZOrder::kOverPopups;

  // The kind of a place-setting piece, the user tag of the outlines and of what is laid on them.
  enum WARE_TOOL_TYPE { kPlate = 0, kKnife = 1, kFork = 2, kSpoon = 3 };

  // The stages, in play order; `nextStep` moves from one to the next.
  enum class Stage { DirtyPlates = 0, Wiping = 1, TableCloth = 2, Plates = 3, FirstCutlery = 4, LastCutlery = 5, Ending = 6 };

  static void asyncLoadSceneResource();

  P012() = default;
  ~P012() override;

  GameNumber getGameNumber() override { return GAME_P012; }
  void onEnterTransitionDidFinish() override;
  void onNextButtonClick() override;
  void onExit() override;
  void update(float dt) override;

  // Ends the stage under way and begins the next (one step per call; nothing past the ending).
  void nextStep();
  // Stores the cloth last chosen for the floor and each setting's plate for its seat.
  void setPlateIndex();

  // ----- the rules, for the tests -----
  // The floor whose keys and seats the game uses: 2 for the second floor, 3 for any other.
  static int storedFloor(int floor);
  // The first seat of a floor's two settings: 0 on the second floor, 2 on any other.
  static int firstSeat(int floor);
  // The crumb's shape number (1 to 8) by its tag (0 to 19); 1 outside the table.
  static int crumbShape(int tag);
  // The dirty look's opacity with that many crumbs of the ten left.
  static int dirtyOpacity(int crumbsLeft);

  // ----- what the tests read -----
  Stage getStage() const { return stage_; }
  int getRoom() const { return room_; }
  int getClothNumber() const { return clothNumber_; }
  int getBoxedPlates() const { return boxedPlates_; }
  VoSprite* getWareBox() const { return wareBox_; }
  const std::vector<VoLayer*>& getDirtyPlates() const { return dirtyPlates_; }
  VoSprite* getTableCloth() const { return tableCloth_; }
  VoLayer* getClothDirt() const { return clothDirt_; }
  const std::vector<engine::Node*>& getDirtSpots() const { return dirtSpots_; }
  SimpleBox2d* getPhysicsWorld() const { return physics_.get(); }
  const std::vector<VoSprite*>& getCrumbs() const { return crumbs_; }
  VoLayer* getWipingCloth() const { return vail_; }
  engine::Node* getDirtyLook() const { return dirtyLook_; }
  b2MouseJoint* getClothJoint() const { return clothJoint_; }
  b2Body* getClothBody() const;
  bool isWipingDone() const { return wipingDone_; }
  VoLayer* getClothBoard() const { return clothBoard_; }
  const std::vector<VoSprite*>& getClothItems() const { return clothItems_; }
  VoLayer* getPlateBoard() const { return plateBoard_; }
  const std::vector<VoSprite*>& getPlateItems() const { return plateItems_; }
  const std::vector<VoSprite*>& getOutlines() const { return outlines_; }
  VoLayer* getIronPlate() const { return ironPlate_; }
  const std::vector<VoSprite*>& getTools() const { return tools_; }
  // The outline that would take the piece where it stands now, or null.
  VoSprite* isTouchRightWare(VoBase* piece);
  // Whether every outline of the kind still in the list holds a piece.
  bool isPutCompleteWareTool(int kind) const;

 protected:
  const char* getLayoutDocument() const override { return kLayoutDocument; }
  void setUpStep() override { initScenceData(); }

 private:
  void initScenceData();
  engine::Vec2 middleOfScreen() const;
  // The hint finger from a node to the middle of the screen.
  void hintFrom(engine::Node* node, float delay);
  void hintDirtyPlateToBox(float delay);
  void startUpdates();
  void stopUpdates();
  void finishGame();

  // ----- dirty plates (P012.cpp) -----
  void initDirtyPlates();
  bool onDirtyWareTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onDirtyWareWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onDirtyWareTouchEnded(engine::Node* node, VoTouchEvent* event);
  void moveDirtyWareToBox(VoLayer* plate);
  void removeDirtyFromList(VoLayer* plate);
  void moveInRecyclingBox(float delay, engine::CallFunc* action);
  void moveOutRecyclingBox(int number, engine::CallFunc* action);

  // ----- side boards (P012.cpp) -----
  void moveInSidebarLayer(VoLayer* layer, engine::CallFunc* action);
  void moveOutSidebarLayer(VoLayer* layer, engine::CallFunc* action);
  // The board comes in with its list at the far end, the list runs through its range, then ready.
  void offerBoard(VoLayer* board, VoScrollLayer* list, const std::function<void()>& ready);

  // ----- particles and lists (P012.cpp) -----
  void onPlayParticle(engine::Node* node, float scale, const char* name, const engine::Vec2& position,
                      const char* nodeName, int zOrder);
  void onPlayParticle2(engine::Node* node, const char* name, const engine::Vec2& position, const char* nodeName,
                       int zOrder);
  void removeNodeFromList(std::vector<VoSprite*>& list, VoSprite* sprite);
  void removeObjectFromList(VoSprite* outline);
  void removeTypeFromList(int kind);
  void removePlateFromList();

  // ----- wiping (P012Wiping.cpp) -----
  void initWiping();
  void moveInVail(float delay, engine::CallFunc* action);
  void startVailTip();
  bool onVailTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onVailWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onVailTouchEnded(engine::Node* node, VoTouchEvent* event);
  void makeClothBody(engine::Touch* touch);
  void destroyClothBody();
  void destroyBody(VoSprite* crumb);
  void clearScreenOutNode();
  void showDirtyVail();
  void hideVail();

  // ----- table cloth, plates and cutlery (P012Setting.cpp) -----
  // A side board parked off the right edge, its list and its six items (cloths, or plates).
  VoLayer* initBoard(const char* name, VoScrollLayer*& list, std::vector<VoSprite*>& items, bool plates);
  void initSettings();
  void placeBoard(VoLayer* board);
  // A move of a board item: out of its list by a drag to the left (a cloth swells, a plate takes
  // its own size), then after the finger. Whether it follows the finger, so its mark is due.
  bool moveBoardItem(VoSprite* item, VoTouchEvent* event, bool cloth);
  // A board item is taken: no hint, no mark, off and swelling a little.
  void holdBoardItem(engine::Node* node);
  // It flies back into its list, and the hint from its board comes again.
  void sendBoardItemBack(VoSprite* item, VoScrollLayer* list, VoLayer* board);
  // Its drop is used: back in its place at once, letting go of its clone.
  void putBackInList(VoSprite* item);
  void resumeList(VoScrollLayer* list);
  // A hidden item fades in again and takes touches when it is shown.
  void offerAgain(VoSprite* item);
  bool onTableClothTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onTableClothWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onTableClothTouchEnded(engine::Node* node, VoTouchEvent* event);
  void showTableCloth(int index);
  void hideTableClothSidebar(std::vector<VoSprite*> items, int index);
  bool onWareTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onWareWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onWareTouchEnded(engine::Node* node, VoTouchEvent* event);
  // The dropped copy flies onto the outline and stays in its setting; the outline fades out. With
  // `replaces`, a plate laid there before goes (else the burst of a first plate plays).
  void layPiece(engine::Node* copy, VoSprite* outline, bool replaces, const std::function<void()>& laid);
  bool onOtherWareTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onOtherWareWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onOtherWareTouchEnded(engine::Node* node, VoTouchEvent* event);
  void showWareTip(int kind);
  void randomWareToolPos();
  void bringInIronPlate(float delay);
  void takeOutIronPlate(const std::function<void()>& gone);

  Stage stage_ = Stage::DirtyPlates;
  // The floor the restaurant sent: 2 or 3 (anything else plays as 3).
  int room_ = 3;
  VoSprite* floor_ = nullptr;
  VoSprite* wareBox_ = nullptr;
  std::vector<VoLayer*> dirtyPlates_;
  int boxedPlates_ = 0;
  VoLayer* clothDirt_ = nullptr;
  std::vector<engine::Node*> dirtSpots_;
  VoSprite* tableCloth_ = nullptr;
  std::unique_ptr<SimpleBox2d> physics_;
  std::vector<VoSprite*> crumbs_;
  VoLayer* vail_ = nullptr;
  b2MouseJoint* clothJoint_ = nullptr;
  engine::Node* dirtyLook_ = nullptr;
  bool bodyMade_ = false;
  bool wipingDone_ = false;
  bool ending_ = false;
  VoLayer* clothBoard_ = nullptr;
  VoScrollLayer* clothList_ = nullptr;
  std::vector<VoSprite*> clothItems_;
  VoLayer* plateBoard_ = nullptr;
  VoScrollLayer* plateList_ = nullptr;
  std::vector<VoSprite*> plateItems_;
  std::vector<VoSprite*> outlines_;
  engine::Node* settings_[kSettings] = {nullptr, nullptr};
  VoLayer* ironPlate_ = nullptr;
  std::vector<VoSprite*> tools_;
  std::vector<engine::Vec2> toolPlaces_;
  int clothNumber_ = 1;
};
