#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "scenes/dishes/SeasoningTool.h"
#include "shell/ZOrder.h"

namespace engine {
class Node;
class Touch;
}  // namespace engine

class CookingStep;
class SeasoningStage;
class VoLayer;
class VoSkeletonAnimation;
struct VoTouchEvent;

// How a pump ware works in one scene: its tick, what a pump adds, the picture of its drops, and
// the sounds that stop when its nozzle leaves the food.
struct PumpWareStyle {
  // The skeleton that replaces the ware's placeholder sprite "sprite"; a ware without one has its
  // skeleton already, named with this prefix before the ware's name ("ani_lemon").
  std::string skeleton = "game/skeleton/p002_steak/ware/ware";
  std::string skeletonPrefix;
  // While it is held the scene runs a tick this often, as an action of this tag.
  float tickSeconds = 0.2f;
  int tickTag = 2501;
  // Whether it may be taken now (one tool of the board at a time), and who hears it taken and let go.
  std::function<bool()> mayTake;
  std::function<void(bool held)> onHeld;
  // Taken: swells to this much of its saved scale; dragged out: to this much, moving to the
  // finger in the time with the follow-the-finger tag. Unchased, it does not move on the lift and
  // follows from the finger's next move. With a scale tag both swells run with it, and a new hold
  // stops only a swell rather than all the ware does.
  float holdScale = 1.1f;
  float liftScale = 1.5f;
  float liftMoveSeconds = 0.2f;
  int liftMoveTag = SeasoningToolStyle::kToFingerTag;
  bool liftChased = true;
  int scaleTag = -1;
  std::string liftSound = "Common:saltcellar";
  // The copy that follows the finger lies at this depth of the layout; it idles (once or on a
  // loop) and, unless told otherwise, shows the ware's own picture and stream.
  int copyZOrder = ZOrder::kPopup;
  bool copyIdleLoops = false;
  bool copyShowsWare = true;
  // It leaves its board only with a drag (to the left, or any way) of these ratio, cross limit
  // and distance.
  bool dragOutLeftOnly = true;
  float dragOutRatio = 20.f;
  float dragOutCross = 50.f;
  float dragOutDistance = 10.f;
  // The press plays on this track of the copy's skeleton.
  int pressTrack = 0;
  // Each pump adds this, with no upper bound, and pours two drops of the picture (a format with
  // the ware's name, "seasoning05").
  float gain = 3.f;
  std::string dropFormat = "game/p004_chicken/Seasoning/%s.png";
  std::string pourSound = "P002:010";
  // Silenced whenever the nozzle is away from the food.
  std::vector<std::string> stopSoundsAway{"P010:007", "P002:010"};
  // Home again: move and scale times. A ware let go once the stage is full may stay where it is
  // (the step sends its copy off).
  float releaseSeconds = 0.1f;
  bool staysOutWhenFull = false;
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
  void lift(CookingStep* step, const engine::Vec2& finger);
  void press(VoSkeletonAnimation* copy);

  SeasoningStage& stage_;
  VoLayer* layer_;
  engine::RefPtr<engine::Node> node_;
  engine::RefPtr<engine::Node> underLayer_;
  std::string wareName_;
  // The name of its skeleton, and of the copy's.
  std::string skeletonName_;
  PumpWareStyle style_;
  engine::Touch* touch_ = nullptr;
  bool busy_ = false;
  bool ticking_ = false;
};
