#pragma once

#include <vector>

#include "engine/base/Types.h"
#include "scenes/dishes/PlayStep.h"
#include "scenes/minigames/TableSetting.h"
#include "scenes/minigames/TableWiping.h"
#include "shell/ZOrder.h"

class VoLayer;
class VoSprite;

// Setting a table of the restaurant, in stages on one table: the two dirty plates are dragged
// into the ware box that comes down for them; the crumbs are wiped off the table (`TableWiping`);
// a new table cloth is chosen, a plate laid on each of the two place settings and the cutlery on
// both (`TableSetting`). The cloth and the plates are kept for the restaurant's floor and seats,
// and the game returns to the restaurant. The scene holds the dirty plates and says which stage
// comes next.
class P012 : public PlayStep {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p012_arrangement.json";
  static constexpr const char* kTableClothPicture = "game/p012_arrangement/tablecloth/tablecloth%02d.png";
  static constexpr int kDirtSpots = 3;
  // Tag of the lift of an item toward the finger, which must stop before the item follows it.
  static constexpr int kFollowTag = 20160802;
  // Z-order, on the layout root, of a board item's or a tool's clone while it is dragged.
  static constexpr int kHeldZOrder = ZOrder::kOverPopups;

  // The kind of a place-setting piece, the user tag of the outlines and of what is laid on them.
  enum WARE_TOOL_TYPE { kPlate = 0, kKnife = 1, kFork = 2, kSpoon = 3 };

  // The stages, in play order; `nextStep` moves from one to the next.
  enum class Stage { DirtyPlates = 0, Wiping = 1, TableCloth = 2, Plates = 3, FirstCutlery = 4, LastCutlery = 5, Ending = 6 };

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
  // The hint finger from a node to the middle of the screen.
  void hintFrom(engine::Node* node, float delay);

  // ----- the rules, for the tests -----
  // The floor whose keys and seats the game uses: 2 for the second floor, 3 for any other.
  static int storedFloor(int floor);
  // The first seat of a floor's two settings: 0 on the second floor, 2 on any other.
  static int firstSeat(int floor);

  // ----- what the tests read -----
  Stage getStage() const { return stage_; }
  int getRoom() const { return room_; }
  int getBoxedPlates() const { return boxedPlates_; }
  VoSprite* getWareBox() const { return wareBox_; }
  const std::vector<VoLayer*>& getDirtyPlates() const { return dirtyPlates_; }
  VoSprite* getTableCloth() const { return tableCloth_; }
  VoLayer* getClothDirt() const { return clothDirt_; }
  const std::vector<engine::Node*>& getDirtSpots() const { return dirtSpots_; }
  const TableWiping& wiping() const { return wiping_; }
  const TableSetting& setting() const { return setting_; }

 protected:
  void setUpStep() override { initScenceData(); }

 private:
  void initScenceData();
  void initDirtSpots();
  void initTableCloth();
  engine::Vec2 middleOfScreen() const;
  void hintDirtyPlateToBox(float delay);
  void startUpdates();
  void stopUpdates();
  void finishGame();

  // ----- dirty plates -----
  void initDirtyPlates();
  bool onDirtyWareTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onDirtyWareWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onDirtyWareTouchEnded(engine::Node* node, VoTouchEvent* event);
  void moveDirtyWareToBox(VoLayer* plate);
  void removeDirtyFromList(VoLayer* plate);
  void moveInRecyclingBox(float delay, engine::CallFunc* action);
  void moveOutRecyclingBox(int number, engine::CallFunc* action);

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
  bool ending_ = false;
  TableWiping wiping_{*this};
  TableSetting setting_{*this};
};
