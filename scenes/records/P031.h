#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "shell/PBase.h"

namespace engine {
class Label;
class ProgressTimer;
}  // namespace engine

class Chef;
class PopDialog;
class VoButton;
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
class P031 : public PBase {
 public:
  static constexpr const char* kDocument = "game/json/p031_information.json";
  // The clothes table has this many rows per chef; rows 1 to 3 are the defaults, not listed.
  static constexpr int kClothRows = 30;
  static constexpr int kToolRows = 18;
  // The lists hold entries that are no items: the clothes list one, the tools list five.
  static constexpr int kClothExtraEntries = 1;
  static constexpr int kToolExtraEntries = 5;
  // The first listed piece of clothing is number 4.
  static constexpr int kFirstClothNumber = 4;

  // What the board shows.
  enum BoardType : int { kNoBoard = 0, kClothBoard = 1, kToolBoard = 2 };

  // Where a touch on a piece of clothing is: held after the press, handed to the list, pulled out
  // (a copy follows the finger), or a level-locked piece pulled sideways, whose touch has ended.
  enum class ClothTouch { kIdle, kPressed, kScrolling, kDraggedOut, kLockedPull };

  static void asyncLoadSceneResource();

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

  // ----- the chefs -----
  void initNpc();
  int getNpcLevel() const;
  const char* getNpcSex() const;
  bool isBoy() const { return npcSelected == 1; }
  void exchangeNpc(bool toLeft);
  bool onNpcTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onNpcWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onNpcTouchEnded(engine::Node* node, VoTouchEvent* event);
  void onNpcClicked(engine::Node* node, VoTouchEvent* event);

  // ----- the wardrobe -----
  void updateClothData();
  void checkClothItem(VoLayer* item);
  bool onClothItemTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onClothItemWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onClothItemTouchEnded(engine::Node* node, VoTouchEvent* event);
  void onClothItemClicked(engine::Node* node, VoTouchEvent* event);
  void checkRestButtonEnable();
  void onResetButtonClicked(engine::Node* node, VoTouchEvent* event);

  // ----- the kitchen tools and their panel -----
  void updateCookToolData();
  void checkCookToolItem(VoLayer* item);
  bool onCookToolItemTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onCookToolItemWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onCookToolItemTouchEnded(engine::Node* node, VoTouchEvent* event);
  void onCookToolItemClicked(engine::Node* node, VoTouchEvent* event);
  void initDetailLayer();
  void updateDetailLayer(VoLayer* item);
  void detailLayerRunInAction();
  void detailLayerRunOutAction(bool easedOut);
  void onDetailCloseBtnClicked(engine::Node* node, VoTouchEvent* event);
  void onDetailOkBtnClicked(engine::Node* node, VoTouchEvent* event);
  void particleAndSelectedCookTool(VoLayer* item);
  void setScrollLayerEnable(bool enabled);
  void setUILayerEnable(bool enabled, bool apply);

  // ----- menu, board, level display and photo -----
  void initUILayer();
  void initFrame();
  void initBoardLayer();
  void onClothBtnClicked(engine::Node* node, VoTouchEvent* event);
  void onCookToolBtnClicked(engine::Node* node, VoTouchEvent* event);
  void onBoardCloseBtnClicked(engine::Node* node, VoTouchEvent* event);
  void onCameraBtnClicked(engine::Node* node, VoTouchEvent* event);
  void setItemBtnEnabled(bool enabled);
  void boardLayerRunInAction();
  void boardLayerRunOutAction();
  void frontBackLayerRunRightAction();
  void frontBackLayerRunLeftAction();
  void updateBoardLayerData();
  void updateCircle();
  void setScrollLayerStartY();
  void autoMoveScrollLayer();
  void checkGotNewNode();
  int getNpcExp() const;
  const char* getNpcName() const;

  // What the room shows, for the ones who watch it.
  int getBoardType() const { return boardType; }
  Chef* getFrontNpc() const { return frontNpc; }
  Chef* getBackNpc() const { return backNpc; }
  ClothTouch getClothTouch() const { return clothTouch; }
  int getDetailToolId() const { return detailToolId; }
  const std::vector<float>& getNewItemPosY() const { return newItemPosY; }
  engine::ProgressTimer* getExpBar() const { return expBar; }
  VoScrollLayer* getClothScroll() const { return clothScroll; }
  VoScrollLayer* getItemScroll() const { return itemScroll; }
  PopDialog* getPopDialog() const { return popDialog; }

 protected:
  P031() = default;
  friend class PBase;

 private:
  // The items of a list in list order ("item01" on) with their 0-based places; the first stands
  // for `firstNumber` of its table. An item past the table's `lastNumber` is logged and left out,
  // so it never takes a touch.
  std::vector<std::pair<int, VoLayer*>> listItems(VoScrollLayer* list, int extraEntries, int firstNumber,
                                                  int lastNumber, const char* what) const;
  std::vector<std::pair<int, VoLayer*>> clothItems() const;
  std::vector<std::pair<int, VoLayer*>> toolItems() const;
  // The list of the open board; null without a board.
  VoScrollLayer* openList() const;
  // Lays the chef on its place node ("npc_front", "npc_back"), facing and idling as its role.
  void placeNpc(Chef* chef, engine::Node* place);
  void bindNpc(Chef* chef);
  // The chef whose figure the node is; null for any other node.
  Chef* npcOf(engine::Node* node) const;
  // The swap's second half: the roles change and the room takes touches again.
  void finishExchange();
  // Ends a touch on a piece of clothing: the copies go, the piece is back at its place.
  void settleClothItem(VoLayer* item);
  void fitButtonText();
  // A text of the message table ("" without its row), and the same with its first number filled in.
  static std::string messageText(const std::string& key);
  static std::string messageWith(const char* key, int number);
  static void setShown(engine::Node* node, bool shown);
  // A uniform draw in [0, 1) from the engine's one random source.
  static float randomUnit();
  // A press of a menu button: opens its board, closes it, or switches from the other board.
  void pressMenu(BoardType type);

  int npcSelected = 1;
  VoLayer* frontLayer = nullptr;
  VoLayer* backLayer = nullptr;
  VoLayer* changeLayer = nullptr;
  Chef* frontNpc = nullptr;
  Chef* backNpc = nullptr;
  engine::Node* npcFrontNode = nullptr;
  engine::Node* npcBackNode = nullptr;
  ClothTouch clothTouch = ClothTouch::kIdle;
  VoLayer* uiLayer = nullptr;
  VoSprite* cameraBtn = nullptr;
  VoLayer* boardLayer = nullptr;
  engine::ProgressTimer* expBar = nullptr;
  int boardType = kNoBoard;
  VoButton* clothBtn = nullptr;
  VoButton* itemBtn = nullptr;
  VoButton* clothHighlightBtn = nullptr;
  VoButton* itemHighlightBtn = nullptr;
  VoScrollLayer* clothScroll = nullptr;
  VoScrollLayer* itemScroll = nullptr;
  VoLayer* detailLayer = nullptr;
  std::vector<float> newItemPosY;
  PopDialog* popDialog = nullptr;
  bool isItemBtnEnabled = true;
  int detailToolId = -1;
  engine::Node* scrollTouchArea = nullptr;
  VoButton* resetBtn = nullptr;
  VoButton* boardCloseBtn = nullptr;
  engine::Vec2 touchStartPos;
  bool isListScrolling = false;
  bool isDetailOut = true;
  VoSprite* backShadow = nullptr;
  VoSprite* frontShadow = nullptr;
  float buttonTextScale = -1.f;
  // While a piece is pulled out: the copy that follows the finger (in the layout) and the one
  // that keeps its place in the list.
  engine::RefPtr<engine::Node> clothFloating;
  engine::RefPtr<engine::Node> clothPlaceholder;
};
