#pragma once

#include "engine/base/Types.h"

class Chef;
class P031;
class SceneLookup;
class VoLayer;
class VoSprite;
class VoTouchEvent;

namespace engine {
class Node;
}

// The staff room's two chefs: the one in front, the one behind, the layers they stand on and
// their shadows. A sideways drag on either chef or a tap on the one behind swaps them; a tap on
// the one in front turns it round. The chef in front is the one the board, the wardrobe and the
// tools speak of; it is stored at each swap.
class StaffChefs {
 public:
  // Standing in their places, or changing places (the room takes no touch until they stand).
  enum class Stage { kStanding, kSwapping };

  explicit StaffChefs(P031& scene);

  // ----- building -----
  // The layers the chefs stand on and their shadows, from the layout.
  void initLayers(const SceneLookup& find);
  // The chef in front as stored; any stored value but the boy's counts as the girl.
  void readChoice();
  // Builds both chefs on their places and hands the one in front to the restaurant; false when
  // they could not be built.
  bool initNpc();

  // ----- the chef in front -----
  bool isBoy() const { return npcSelected == 1; }
  int getNpcLevel() const;
  const char* getNpcSex() const;
  int getNpcExp() const;
  // The picture of the chef's name.
  const char* getNpcName() const;

  // ----- swapping and turning -----
  void exchangeNpc(bool toLeft);
  bool onNpcTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onNpcWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onNpcTouchEnded(engine::Node* node, VoTouchEvent* event);
  void onNpcClicked(engine::Node* node, VoTouchEvent* event);

  // ----- stepping aside for the board -----
  void frontBackLayerRunRightAction();
  void frontBackLayerRunLeftAction();

  // ----- what the player sees -----
  Stage stage() const { return stage_; }
  Chef* front() const { return frontNpc; }
  Chef* back() const { return backNpc; }
  VoSprite* backShadow() const { return backShadow_; }

 private:
  // Lays the chef on its place node ("npc_front", "npc_back"), facing and idling as its role.
  void placeNpc(Chef* chef, engine::Node* place);
  void bindNpc(Chef* chef);
  // The chef whose figure the node is; null for any other node.
  Chef* npcOf(engine::Node* node) const;
  // Sends both chefs, each to the place the other held.
  void moveToOtherPlaces(bool toLeft);
  // The swap's second half: the roles change and the room takes touches again.
  void finishExchange();

  P031& scene_;
  Stage stage_ = Stage::kStanding;
  int npcSelected = 1;
  VoLayer* frontLayer = nullptr;
  VoLayer* backLayer = nullptr;
  VoLayer* changeLayer = nullptr;
  Chef* frontNpc = nullptr;
  Chef* backNpc = nullptr;
  engine::Node* npcFrontNode = nullptr;
  engine::Node* npcBackNode = nullptr;
  VoSprite* backShadow_ = nullptr;
  VoSprite* frontShadow = nullptr;
};
