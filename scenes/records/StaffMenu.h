#pragma once

#include "scenes/records/StaffBoard.h"

class P031;
class VoButton;
class VoTouchEvent;

namespace engine {
class Node;
}

// The staff room's menu at the left: one button for the wardrobe and one for the kitchen tools,
// each plain or highlighted while its board is open, with a pulsing badge while the chef in front
// has something new of that kind. A press opens, closes or switches the board (the board decides
// which); the menu takes no second press until the board stands.
class StaffMenu {
 public:
  explicit StaffMenu(P031& scene);

  // The frame at the left edge of the playable area, the four buttons and the badges.
  void initFrame();
  void onClothBtnClicked(engine::Node* node, VoTouchEvent* event);
  void onCookToolBtnClicked(engine::Node* node, VoTouchEvent* event);
  // Each kind's button plain, or highlighted for the board that is open.
  void showBoard(StaffBoard::BoardType open);
  void setItemBtnEnabled(bool enabled);
  bool isItemBtnEnabled() const { return isItemBtnEnabled_; }
  // The badges as the chef in front's flags of new clothes and new tools.
  void checkGotNewNode();

 private:
  // A press of a menu button: the kind's new flag is cleared and its badge hidden, then the board
  // moves.
  void press(StaffBoard::BoardType type);

  P031& scene_;
  VoButton* clothBtn = nullptr;
  VoButton* itemBtn = nullptr;
  VoButton* clothHighlightBtn = nullptr;
  VoButton* itemHighlightBtn = nullptr;
  bool isItemBtnEnabled_ = true;
};
