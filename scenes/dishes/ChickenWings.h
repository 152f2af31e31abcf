#pragma once

#include <functional>
#include <vector>

#include "engine/nodes/Node.h"

class CookingStep;
class VoLayer;
class VoSprite;
struct VoTouchEvent;

// The chicken's wings on their plate: after the stirring the plate rises into view and the player
// carries the wings one at a time into the wok, a circle blinking where they go; once the last is
// in, the plate goes. The step owns it for as long as its scene lives.
class ChickenWings {
 public:
  // How near the glow a wing must be let go, in world points.
  static constexpr float kWingRadius = 150.f;

  struct Hooks {
    // The finger hint from a node to the wok after a delay, pausing between loops.
    std::function<void(engine::Node* from, float delay, float pause)> hint;
    // The last wing is in and the plate has gone (or there was none).
    std::function<void()> allIn;
  };

  // Looks up the plate's layer, the plate, the drop circle and the wings "leg01".. (counted to the
  // first number the document lacks), all held back until the stirring is done.
  void setUp(CookingStep* step, Hooks hooks);
  // The wok the wings go into: its glow and the node that carries what is in it.
  void setWok(VoSprite* glow, engine::Node* attach);
  // The place the plate rises to, where the spatula also rests.
  const engine::Vec2& getRestPoint() const { return restPoint_; }
  // The stirring is done: the plate rises after `delay`.
  void bringIn(float delay);

  bool onChickenWingTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onChickenWingMoveTo(engine::Node* node, VoTouchEvent* event);
  void onChickenWingTouchEnded(engine::Node* node, VoTouchEvent* event);

  VoLayer* getLegLayer() const { return legLayer_; }
  VoSprite* getPlate() const { return plate_; }
  const std::vector<VoSprite*>& getWings() const { return wings_; }
  bool isWingGateOpen() const { return wingGate_; }

 private:
  void wingPutInWok(VoSprite* wing);
  void allWingsIn();
  void hint();

  CookingStep* step_ = nullptr;
  Hooks hooks_;
  VoSprite* glow_ = nullptr;
  engine::Node* attachNode_ = nullptr;
  VoLayer* legLayer_ = nullptr;
  VoSprite* plate_ = nullptr;
  VoSprite* dropHint_ = nullptr;
  std::vector<VoSprite*> wings_;
  engine::Vec2 restPoint_;
  bool wingGate_ = true;
};
