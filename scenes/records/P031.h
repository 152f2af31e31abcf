#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Types.h"
#include "shell/PBase.h"

class PopDialog;
class StaffBoard;
class StaffChefs;
class StaffMenu;
class StaffToolList;
class StaffToolPanel;
class StaffWardrobe;
class VoLayer;
class VoScrollLayer;
class VoSprite;
class VoTouchEvent;

// The staff room: the restaurant's two chefs, one in front and one behind. A sideways drag on
// either chef or a tap on the one behind swaps them; a tap on the one in front turns it round.
// The menu at the left opens a board that slides down beside the chefs, who step aside: the front
// chef's name, level and experience bar over either the wardrobe (pieces dragged onto the chef or
// tapped to wear, tapped again to take off) or the kitchen tools (tapped to open a panel that
// equips them). Badges on the menu and marks on the items tell what is new; the camera takes the
// chef without the interface.
//
// The chef in front is stored at each swap and handed to the restaurant on entering; the worn
// pieces and the equipped tools are stored per chef as they change.
//
// The scene is made of parts it owns, each with its own nodes and state: the chefs, the menu, the
// board, the wardrobe, the tool list and the tool panel. The scene builds them in order and holds
// what they share: the layout, the interface layer with the camera, and the message dialog. The
// parts reach one another only through the scene.
class P031 : public PBase {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p031_information.json";

  ~P031() override;
  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  void onExit() override;
  void update(float dt) override;
  bool init() override;
  GameNumber getGameNumber() override { return GAME_P031; }
  void initSceneJson(const char* file) override;
  void onSnapshotBefore() override;
  void onSnapshotAfter() override;

  // ----- the parts -----
  StaffChefs& chefs() { return *chefs_; }
  StaffMenu& menu() { return *menu_; }
  StaffBoard& board() { return *board_; }
  StaffWardrobe& wardrobe() { return *wardrobe_; }
  StaffToolList& toolList() { return *toolList_; }
  StaffToolPanel& toolPanel() { return *toolPanel_; }
  const StaffChefs& chefs() const { return *chefs_; }
  const StaffMenu& menu() const { return *menu_; }
  const StaffBoard& board() const { return *board_; }
  const StaffWardrobe& wardrobe() const { return *wardrobe_; }
  const StaffToolList& toolList() const { return *toolList_; }
  const StaffToolPanel& toolPanel() const { return *toolPanel_; }

  // ----- what the parts share -----
  // The interface layer (menu, board, camera) takes touches again; only with apply.
  void setUILayerEnable(bool enabled, bool apply);
  // The dialog a level-locked piece of clothing answers with; null when it could not be built.
  PopDialog* getPopDialog() const { return popDialog; }
  // The items of a list in list order ("item01" on) with their 0-based places; the first stands
  // for `firstNumber` of its table. An item past the table's `lastNumber` is logged and left out,
  // so it never takes a touch.
  std::vector<std::pair<int, VoLayer*>> listItems(VoScrollLayer* list, int extraEntries, int firstNumber,
                                                  int lastNumber, const char* what) const;
  // A text of the message table ("" without its row), and the same with its first number filled in.
  static std::string messageText(const std::string& key);
  static std::string messageWith(const char* key, int number);
  static void setShown(engine::Node* node, bool shown);
  // A uniform draw in [0, 1) from the engine's one random source.
  static float randomUnit();

  void onCameraBtnClicked(engine::Node* node, VoTouchEvent* event);

 protected:
  P031();
  friend class PBase;

 private:
  void initUILayer();

  std::unique_ptr<StaffChefs> chefs_;
  std::unique_ptr<StaffMenu> menu_;
  std::unique_ptr<StaffBoard> board_;
  std::unique_ptr<StaffWardrobe> wardrobe_;
  std::unique_ptr<StaffToolList> toolList_;
  std::unique_ptr<StaffToolPanel> toolPanel_;

  VoLayer* uiLayer = nullptr;
  VoSprite* cameraBtn = nullptr;
  PopDialog* popDialog = nullptr;
};
