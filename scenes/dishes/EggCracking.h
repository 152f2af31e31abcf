#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine {
class Node;
}  // namespace engine

class CookingStep;
class VoSkeletonAnimation;
struct VoTouchEvent;

// Which eggs a step cracks and how they move: the nodes they start from and pass on their way into
// the bowl, and how the egg in hand feels. The snail's three eggs are snailEggs(); a step that
// cracks eggs otherwise adds its own constructor.
struct EggCrackingTable {
  // The egg skeletons by name, in order: an egg's tag is its place in the list. Its shadow is the
  // node of the same place ("": none).
  std::vector<std::string> eggs;
  std::vector<std::string> shadows;
  // Whether an egg can be taken only while no other is on its way into the bowl.
  bool oneAtATime = true;
  // Taking an egg: its sound (played only when not sounding, if asked), the move that brings it
  // to the finger plus the offset, with its tag, and whether the egg is raised above everything
  // while held.
  bool grabSoundUnlessPlaying = false;
  engine::Vec2 pickUpOffset{-20.f, 20.f};
  int toFingerTag = 20160802;
  bool raiseWhileHeld = true;
  // Dragging: the egg stands at the finger plus this.
  engine::Vec2 dragOffset{-20.f, 20.f};
  // The finger inside this node drops the egg.
  std::string dropArea = "touchLayer";
  // Let go elsewhere: whether the egg's actions stop before it flies home, and whether it goes
  // back to its own depth there.
  bool stopActionsBeforeFlyBack = true;
  bool restoreDepthAfterFlyBack = true;
  // The layer the egg moves into for its way to the bowl, just above the bowl ("": it stays in its
  // own parent at its own depth).
  std::string stageLayer = "thing";
  // The point where the egg knocks on the rim (its position and turn), the point over the bowl
  // where it cracks open (taken through the parent of `crackPointSpace`, its own parent when
  // empty), the bowl it drops into just under the bowl's cover (a node anywhere in the document),
  // and its resting place in the bowl (a name numbered by the egg's tag + 1 when
  // `landingNumbered`).
  std::string knockPoint = "eggside_pos";
  std::string crackPoint = "egg_pos";
  std::string crackPointSpace;
  std::string bowl = "bowl_side_back";
  std::string bowlCover = "bowl_side_cover";
  std::string landingPoint = "egg_pos_%02d";
  bool landingNumbered = true;
  // Whether the pour waits as long as the knock before it starts (else it follows the knock).
  bool pourWaitsForKnock = true;

  // The snail's second step: three eggs from the egg tray into the bowl of garnish.
  static EggCrackingTable snailEggs();
  // The tart's first step: one egg off its plate into the bowl of flour and sugar; it stays in its
  // own parent and depth until it drops into the bowl, and its pour follows the knock at once.
  static EggCrackingTable tartEgg();
};

// Cracking eggs into a bowl: the player drags an egg onto the drop area above the bowl; the egg
// then runs its way on its own: it swings to the bowl's rim and knocks (it cracks), moves over the
// bowl and turns upright, drops under the bowl's front cover while it pours out, and slides to its
// resting place in the bowl, where it stays. An egg let go elsewhere flies back to its place.
//
// The step owns it for as long as its scene lives, sets it up from its set-up routine and is told
// when an egg flew back and when one has landed.
class EggCracking {
 public:
  struct Hooks {
    // After an egg let go elsewhere is back in its place.
    std::function<void(VoSkeletonAnimation*)> returned;
    // After an egg has come to rest in the bowl.
    std::function<void(VoSkeletonAnimation*)> landed;
  };

  EggCracking() = default;
  EggCracking(const EggCracking&) = delete;
  EggCracking& operator=(const EggCracking&) = delete;

  // Looks up the eggs and the nodes of their way (each missing one logged and left out) and gives
  // every egg its tag and callbacks. False when the document has no egg.
  bool setUp(CookingStep* step, EggCrackingTable table, Hooks hooks);

  bool onEggTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onEggWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onEggTouchEnded(engine::Node* node, VoTouchEvent* event);
  // The egg's way from where it was dropped into the bowl.
  void putEggToBowl(VoSkeletonAnimation* egg);

  // ----- what the step and a test read -----
  const std::vector<VoSkeletonAnimation*>& getEggs() const { return eggs_; }
  bool canTakeEgg() const { return canTake_; }
  // Whether the egg of the index has landed.
  bool isEggDone(size_t index) const { return index < done_.size() && done_[index]; }
  // Whether every egg has landed.
  bool isEveryEggDone() const;
  engine::Node* getShadow(size_t index) const { return index < shadows_.size() ? shadows_[index] : nullptr; }
  engine::Node* getDropArea() const { return dropArea_; }
  engine::Node* getKnockPoint() const { return knockPoint_; }
  engine::Node* getCrackPoint() const { return crackPoint_; }
  engine::Node* getBowl() const { return bowl_; }
  engine::Node* getBowlCover() const { return bowlCover_; }
  // The resting place of the egg of the index in the bowl, null without one.
  engine::Node* landingPointOf(size_t index) const { return index < landing_.size() ? landing_[index] : nullptr; }

 private:
  size_t indexOf(engine::Node* egg) const;
  void flyBack(VoSkeletonAnimation* egg);

  CookingStep* step_ = nullptr;
  EggCrackingTable table_;
  Hooks hooks_;
  std::vector<VoSkeletonAnimation*> eggs_;
  std::vector<engine::Node*> shadows_;
  std::vector<engine::Node*> landing_;
  // The landed eggs, by index: a mark of the step's own, so no egg has to hold on to itself.
  std::vector<bool> done_;
  bool canTake_ = true;
  engine::Node* dropArea_ = nullptr;
  engine::Node* stage_ = nullptr;
  engine::Node* knockPoint_ = nullptr;
  engine::Node* crackPoint_ = nullptr;
  engine::Node* crackSpace_ = nullptr;
  engine::Node* bowl_ = nullptr;
  engine::Node* bowlCover_ = nullptr;
};
