#pragma once

#include <functional>
#include <vector>

#include "engine/base/Types.h"
#include "scenes/minigames/SideBoard.h"

class VoBase;

// The dressing of the table: a table cloth chosen off one side board (as often as wished), a plate
// laid on each of the two place settings off a second board, and knife, fork and spoon laid on
// both settings off an iron plate, three at a time. The scene says when each is offered.
class TableSetting {
 public:
  static constexpr int kBoardItems = SideBoard::kItems;
  static constexpr int kSettings = 2;

  explicit TableSetting(P012& scene);
  TableSetting(const TableSetting&) = delete;
  TableSetting& operator=(const TableSetting&) = delete;

  // The two boards parked off the right edge, the outlines of the settings hidden, and the iron
  // plate parked off the right with its tools dealt.
  void init(VoSprite* tableCloth, VoLayer* clothDirt);
  // The cloth board comes in, its list runs through its range, then it hints and takes touches.
  void offerCloths();
  // The cloth board goes; the plate board comes the same way and the plate outlines appear.
  void offerPlates();
  // The plates are accepted: their outlines are done with, the plate board goes and the iron plate
  // comes in with the cutlery outlines.
  void offerCutlery();
  // The iron plate goes out, its tools are dealt again and it comes back.
  void dealCutleryAgain();
  // The iron plate slides out; then `gone` runs.
  void takeOutIronPlate(const std::function<void()>& gone);

  // The outline that would take the piece where it stands now, or null.
  VoSprite* isTouchRightWare(VoBase* piece);
  // Whether every outline of the kind still in the list holds a piece.
  bool isPutCompleteWareTool(int kind) const;

  // ----- what the scene stores and the tests read -----
  int getClothNumber() const { return clothNumber_; }
  // The place setting (0 or 1), or null.
  engine::Node* getSetting(int s) const { return settings_[s]; }
  VoLayer* getClothBoard() const { return clothBoard_.getLayer(); }
  const std::vector<VoSprite*>& getClothItems() const { return clothBoard_.getItems(); }
  VoLayer* getPlateBoard() const { return plateBoard_.getLayer(); }
  const std::vector<VoSprite*>& getPlateItems() const { return plateBoard_.getItems(); }
  const std::vector<VoSprite*>& getOutlines() const { return outlines_; }
  VoLayer* getIronPlate() const { return ironPlate_; }
  const std::vector<VoSprite*>& getTools() const { return tools_; }

 private:
  void initSettings();
  void initIronPlate();

  // ----- the table cloth -----
  bool onTableClothTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onTableClothWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onTableClothTouchEnded(engine::Node* node, VoTouchEvent* event);
  void showTableCloth(int index);
  void hideTableClothSidebar(std::vector<VoSprite*> items, int index);
  void onPlayParticle2(engine::Node* node, const char* name, const engine::Vec2& position, const char* nodeName,
                       int zOrder);

  // ----- plates and cutlery -----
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
  void removeObjectFromList(VoSprite* outline);
  void removeTypeFromList(int kind);
  void removePlateFromList();

  P012& scene_;
  VoSprite* tableCloth_ = nullptr;
  VoLayer* clothDirt_ = nullptr;
  SideBoard clothBoard_;
  SideBoard plateBoard_;
  std::vector<VoSprite*> outlines_;
  engine::Node* settings_[kSettings] = {nullptr, nullptr};
  VoLayer* ironPlate_ = nullptr;
  std::vector<VoSprite*> tools_;
  std::vector<engine::Vec2> toolPlaces_;
  int clothNumber_ = 1;
};
