#pragma once

#include <array>
#include <map>
#include <vector>

#include "engine/base/Types.h"

class P013;
class VoSkeletonAnimation;
class VoSprite;
namespace engine {
class Node;
}

// The cleaning's first stage: twenty pieces of litter on the floor and the robot vacuum that
// drives in, is steered over them (a piece inside its suction triangle shakes loose, then flies
// in) and, with two pieces left, drives off by the nearest edge while the carpet slides away.
class CleaningRobot {
 public:
  static constexpr int kLitterCount = 20;
  static constexpr int kLitterKinds = 10;
  static constexpr int kMostOfAKind = 3;
  // Pieces left on the floor when the robot's work is done.
  static constexpr int kLitterLeft = 2;

  // Where a piece of litter stands: on the floor, shaking loose in the suction, loose (taken in
  // if it stays in the suction, lying again if not), and taken in or gone with the stage's end.
  enum class LitterState { Lying, Shaking, Loosened, Taken };

  explicit CleaningRobot(P013& scene);
  CleaningRobot(const CleaningRobot&) = delete;
  CleaningRobot& operator=(const CleaningRobot&) = delete;

  // ----- the rules -----
  // Whether the point lies in the triangle of the three corners, edges included, either winding.
  static bool isInSuctionTriangle(const engine::Vec2& point, const engine::Vec2& r, const engine::Vec2& a,
                                  const engine::Vec2& b);
  // The shortest of the moves off the left, right, bottom and top edges (ties in that order).
  static engine::Vec2 chooseExitMove(const engine::Vec2& robot, const engine::Vec2& playMax);

  // The robot and its suction corners, the strip it starts on kept free, and the litter around.
  void init();
  // It drives up to the carpet's edge and turns; its first animation's end starts the stage.
  void robotEntrance();
  // One frame of the robot stage: the robot keeps its facing, takes in litter, the arrow follows.
  void followFrame();

  // ----- what the tests read -----
  VoSkeletonAnimation* getRobot() const { return robot_; }
  const std::vector<VoSprite*>& getLitter() const { return litter_; }
  const engine::Rect& getStartStrip() const { return startStrip_; }
  // A piece no longer on the floor (or never of the litter) reads as taken.
  LitterState getLitterState(const VoSprite* piece) const;

 private:
  void initCleaner();
  void initLitter();
  void createItem(std::array<int, kLitterKinds>& counts, std::vector<engine::Vec2>& points);
  void onSomeAniComplete(int track, int loopCount, VoSkeletonAnimation* node);
  void dealSuckLitter();
  void doEndWorkToLitter(VoSprite* litter);
  void endRobotStage();
  void StepToPolishmachine();
  // Only a piece still on the floor changes state.
  void setLitterState(const VoSprite* piece, LitterState state);
  // The piece leaves the floor: out of the list and the table.
  void takeOffFloor(VoSprite* piece);

  P013& scene_;
  VoSkeletonAnimation* robot_ = nullptr;
  engine::Node* corner1_ = nullptr;
  engine::Node* corner2_ = nullptr;
  engine::Rect startStrip_;
  // The pieces on the floor, in the order they were laid, and the state of each; a piece leaves
  // both before it is removed, so no key outlives its piece.
  std::vector<VoSprite*> litter_;
  std::map<const VoSprite*, LitterState> litterStates_;
};
