#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "framework/VoLayer.h"
#include "scenes/restaurant/LampProps.h"
#include "scenes/restaurant/PlateProps.h"
#include "scenes/restaurant/SpillProps.h"
#include "shell/GameSaveData.h"
#include "shell/SceneFlow.h"
#include "shell/ZOrder.h"

class VoSkeletonAnimation;
class VoSprite;
class VoTouchEvent;

namespace engine {
class Node;
}

// The restaurant's props: the skeletons built beside placeholders of the layout (the heart a guest
// drops, the board, the balloon, the two plants, the lamps of floors 2 and 3 with their far twins)
// and the touch handling of nodes the layout already holds (the puddles, the dirt, the four plate
// layers). Taps that lead elsewhere (a broken lamp, a puddle, the dirt, a heart, a dirty plate) go
// to the scene through the callbacks.
//
// Every prop takes part in the restaurant's one-touch interlock: while one prop holds a touch no
// other item takes one and the floors do not scroll; a finger that drifts 20 points leaves the prop
// untouched and the gesture to the floors. A prop's state lives on the prop node (its user string
// selects its tap). The lamps, the puddles and the dirt, and the plates are parts of the layer of
// their own; it keeps the decorations that only play (the board, the balloon, the plants) and the
// hearts itself.
class SkeletonHelper : public VoLayer {
 public:
  using KindCallback = std::function<void(RestaurantEntry)>;
  using NodeCallback = std::function<void(engine::Node*)>;
  using SeatCallback = PlateProps::SeatCallback;

  // The kinds the problem callbacks report.
  static constexpr RestaurantEntry kBrokenLight = RestaurantEntry::Lamp;
  static constexpr RestaurantEntry kPuddle = RestaurantEntry::Puddle;
  static constexpr RestaurantEntry kDirt = RestaurantEntry::Dirt;
  static constexpr int kPlateCount = GameSaveData::kPlateCount;
  // Plants and lamps stand this far in front of their placeholders.
  static constexpr int kFrontZOrder = ZOrder::SkeletonHelper::kFront;
  // A lamp takes no second tap for this long.
  static constexpr float kLightLockSeconds = 0.3f;
  static constexpr const char* kHeartSkeleton = "game/skeleton/UI/heartdrop/heartdrop";

  // Null, with a log line, when the layer cannot be set up.
  static SkeletonHelper* create();

  void setLightClickCallBack(KindCallback callback) { lightClick_ = std::move(callback); }
  void setDeskWaterClickCallBack(KindCallback callback) { waterClick_ = std::move(callback); }
  void setDirtyClickCallBack(KindCallback callback) { dirtyClick_ = std::move(callback); }
  void setHeartClickCallBack(NodeCallback callback) { heartClick_ = std::move(callback); }
  // Called with the seat of a tapped dirty plate; setting it to -1 keeps the plate dirty.
  void setCheckPlateCallBack(SeatCallback callback) { plates_.setCheckPlateCallBack(std::move(callback)); }

  // ----- prop builders: each is added to the placeholder's parent at its place; null, with a log
  // line, when the placeholder or the skeleton is missing -----
  VoSkeletonAnimation* getHeart(engine::Node* placeholder, bool jump);
  VoSkeletonAnimation* getBoard(engine::Node* placeholder, const char* file);
  VoSkeletonAnimation* getBalloon(engine::Node* placeholder, const char* file);
  // Floors 2 and 3 only.
  VoSkeletonAnimation* getPlant(engine::Node* placeholder, int floor, const char* file);
  // The near lamp; its far twin stands at the far placeholder.
  VoSkeletonAnimation* getLight(engine::Node* placeholder, engine::Node* farPlaceholder, int floor, VoSprite* icon,
                                const char* file);
  // The far twin of a lamp this layer built, or null.
  VoSkeletonAnimation* getFarLight(VoSkeletonAnimation* light) const { return lamps_.farTwin(light); }
  // Takes a lamp and its far twin out of the scene, before the lamp is built again.
  void removeLight(VoSkeletonAnimation* light) { lamps_.remove(light); }

  // ----- layout nodes -----
  void updateDeskWater(VoSprite* sprite, int floor) { spills_.prepareWater(sprite, floor); }
  void updateDirty(VoSprite* sprite, int floor) { spills_.prepareDirt(sprite, floor); }
  void updatePlate(VoLayer* layer, int seat) { plates_.prepare(layer, seat); }

  // ----- problems, shown as the scene changes floors -----
  void oneLightBroken(VoSkeletonAnimation* light, VoSprite* icon) { lamps_.breakLamp(light, icon); }
  void oneLightOn(VoSkeletonAnimation* light, VoSprite* icon) { lamps_.mend(light, icon); }
  void oneDeskShowWater(VoSprite* sprite) { spills_.showWater(sprite); }
  void oneDeskShowWaterIcon(VoSprite* sprite) { spills_.showWaterIcon(sprite); }
  void oneDeskHideWater(VoSprite* sprite) { spills_.hideWater(sprite); }
  void oneDirtyShowDirty(VoSprite* sprite) { spills_.showDirt(sprite); }
  void oneDirtyShowDirtyIcon(VoSprite* sprite) { spills_.showDirtIcon(sprite); }
  void oneDirtyHideDirty(VoSprite* sprite) { spills_.hideDirt(sprite); }

  // Whether the point, in the skeleton's node space, lies in the bounding box of the slot.
  static bool isInOneBox(VoSkeletonAnimation* skeleton, const engine::Vec2& point, const char* slot);

  // ----- touch handlers -----
  bool onSkeletonTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onSkeletonWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onSkeletonTouchEnded(engine::Node* node, VoTouchEvent* event);
  bool onSpriteTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onSpriteWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onSpriteTouchEnded(engine::Node* node, VoTouchEvent* event);
  bool onLayerTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onLayerWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onLayerTouchEnded(engine::Node* node, VoTouchEvent* event);

  // ----- taps -----
  void onHeartClicked(VoSkeletonAnimation* heart);
  void onBoardClicked(VoSkeletonAnimation* board);
  void onBalloonClicked(VoSkeletonAnimation* balloon, const engine::Vec2& world);
  void onPlantClicked(VoSkeletonAnimation* plant);
  void onLightClicked(VoSkeletonAnimation* light);

  // Which balloon box (0 to 5) is playing.
  bool isBoxBusy(int box) const { return box >= 0 && box < 6 && boxBusy_[box] != 0; }

 private:
  // The interlock shared by every prop: taken on touch-able, given back at once after a drift,
  // 0.1 s after a tap (as an action on the prop).
  bool beginPropTouch(VoTouchEvent* event);
  bool movePropTouch(engine::Node* node, VoTouchEvent* event);
  // Whether the touch was a tap; gives the interlock back either way.
  bool endPropTouch(engine::Node* node);

  // The skeleton of a prop, named, beside its placeholder and taking part in the interlock.
  VoSkeletonAnimation* buildProp(engine::Node* placeholder, const char* file, int zOrderOffset,
                                 const std::string& name);

  // Balloon boxes in the order a touch tests them, and whether each one plays.
  std::array<int, 6> boxOrder_{1, 3, 4, 2, 5, 0};
  std::array<int, 6> boxBusy_{};
  bool moved_ = false;
  engine::Vec2 touchStart_;
  KindCallback lightClick_;
  KindCallback waterClick_;
  KindCallback dirtyClick_;
  NodeCallback heartClick_;
  LampProps lamps_;
  SpillProps spills_{*this};
  PlateProps plates_{*this};
};
