#pragma once

#include <vector>

class P031;
class VoButton;
class VoLayer;
class VoScrollLayer;
class VoSprite;
class VoTouchEvent;

namespace engine {
class Node;
class ProgressTimer;
}  // namespace engine

// The board that slides down beside the chefs: the front chef's name, level and experience bar
// over the open list (the wardrobe's or the tools'). It waits above the screen while no board is
// open; a menu press brings it in with its list, takes it away, or takes it away and brings it
// back with the other list. The open list first stands part-way down and glides back to its
// start, or, when some items are new, glides so that the first new one stands in view.
class StaffBoard {
 public:
  // What the board shows.
  enum class BoardType { kNoBoard, kClothBoard, kToolBoard };

  explicit StaffBoard(P031& scene);

  // The board parked above the screen, its close button and the experience bar.
  void initBoardLayer();
  // A press of the menu button of that kind: opens its board, closes it, or switches from the
  // other board.
  void pressMenu(BoardType type);
  void onBoardCloseBtnClicked(engine::Node* node, VoTouchEvent* event);
  void boardLayerRunInAction();
  void boardLayerRunOutAction();
  // The name, level, bar and the open list filled again.
  void updateBoardLayerData();
  // Refreshes every item of the open list without binding its handlers again.
  void updateCircle();
  void setScrollLayerStartY();
  void autoMoveScrollLayer();
  // A new item stands at this height of its list; the list glides to the first one noted.
  void noteNewItem(float y) { newItemPosY.push_back(y); }
  // The close button takes presses (not while the tool panel is in).
  void setScrollLayerEnable(bool enabled);

  // ----- what the player sees -----
  BoardType boardType() const { return boardType_; }
  VoLayer* layer() const { return boardLayer; }
  engine::ProgressTimer* expBar() const { return expBar_; }
  // Where the lists take touches.
  engine::Node* scrollTouchArea() const { return scrollTouchArea_; }
  const std::vector<float>& getNewItemPosY() const { return newItemPosY; }

 private:
  void updateLevel();
  // The list of the open board; null without a board.
  VoScrollLayer* openList() const;

  P031& scene_;
  BoardType boardType_ = BoardType::kNoBoard;
  VoLayer* boardLayer = nullptr;
  engine::ProgressTimer* expBar_ = nullptr;
  VoButton* boardCloseBtn = nullptr;
  engine::Node* scrollTouchArea_ = nullptr;
  std::vector<float> newItemPosY;
};
