#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "scenes/dishes/SeasoningTool.h"

namespace engine {
class Node;
class Touch;
}  // namespace engine

class SeasoningStage;
class VoLayer;
class VoSkeletonAnimation;
struct VoTouchEvent;

// How a pump ware works in one scene: its tick, what a pump adds, the picture of its drops, and
// the sounds that stop when its nozzle leaves the food.
struct PumpWareStyle {
  // The skeleton that replaces the ware's placeholder sprite "sprite".
  std::string skeleton = "game/skeleton/p002_steak/ware/ware";
  // While it is held the scene runs a tick this often, as an action of this tag.
  float tickSeconds = 0.2f;
  int tickTag = 2501;
  // Taken: swells to this much of its saved scale; dragged out: to this much, moving to the
  // finger in the time with the follow-the-finger tag.
  float holdScale = 1.1f;
  float liftScale = 1.5f;
  float liftMoveSeconds = 0.2f;
  int liftMoveTag = SeasoningToolStyle::kToFingerTag;
  // It leaves its board only with a drag to the left (ratio, cross limit, distance).
  float dragOutRatio = 20.f;
  float dragOutCross = 50.f;
  float dragOutDistance = 10.f;
  // Each pump adds this, with no upper bound, and pours two drops of the picture (a format with
  // the ware's name, "seasoning05").
  float gain = 3.f;
  std::string dropFormat = "game/p004_chicken/Seasoning/%s.png";
  std::string pourSound = "P002:010";
  // Silenced whenever the nozzle is away from the food.
  std::vector<std::string> stopSoundsAway{"P010:007", "P002:010"};
  // Home again: move and scale times.
  float releaseSeconds = 0.1f;
};

// A pump ware on a seasoning board: a layer with a placeholder sprite "sprite" (replaced by the
// ware skeleton showing the ware's own picture), a nozzle "collision_pos" and a "shadow". It is
// taken on the placeholder's box, stays on its board until it is dragged out to the left (a copy
// on the layout then follows it), and while its nozzle is over the stage's food it presses
// ("aniUse"), then pumps on every tick ("aniUseidle"), each pump adding to the stage's progress
// and leaving drops on its mark layer and the under layer. Away from the food it lets go
// ("aniUseback"). Released, it flies home. The step keeps it for as long as its scene lives.
class PumpWare {
 public:
  // The ware of the layer; null (logged) when the layer or its skeleton is missing.
  static std::unique_ptr<PumpWare> create(SeasoningStage& stage, VoLayer* layer, engine::Node* underLayer,
                                          PumpWareStyle style = {});
  ~PumpWare();
  PumpWare(const PumpWare&) = delete;
  PumpWare& operator=(const PumpWare&) = delete;

  // The layer's name without its first six letters ("layer_seasoning05" gives "seasoning05").
  static std::string wareNameOf(const std::string& layerName);

  VoLayer* getLayer() const { return layer_; }
  const std::string& getWareName() const { return wareName_; }
  // Whether the ware in hand is pressing before it pumps.
  bool isPumpBusy() const { return busy_; }
  // The skeleton of the copy in hand, null while none is out.
  VoSkeletonAnimation* copySkeleton() const;

  bool onWareTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onWareWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onWareTouchEnded(engine::Node* node, VoTouchEvent* event);
  // One tick of the ware in hand.
  void pumpTick();
  // One pump at a world point, with the touch in progress.
  void doPump(const engine::Vec2& point, engine::Touch* touch);
  void addPumpBubble(const engine::Vec2& point, const std::string& picture);

 private:
  PumpWare(SeasoningStage& stage, VoLayer* layer, engine::Node* underLayer, std::string wareName,
           PumpWareStyle style);
  void letGo(VoSkeletonAnimation* skeleton);
  void showShadow(bool shown);
  void stopTick();

  SeasoningStage& stage_;
  VoLayer* layer_;
  engine::RefPtr<engine::Node> node_;
  engine::RefPtr<engine::Node> underLayer_;
  std::string wareName_;
  PumpWareStyle style_;
  engine::Touch* touch_ = nullptr;
  bool busy_ = false;
  bool ticking_ = false;
};
