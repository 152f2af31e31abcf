#pragma once

#include <array>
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

  // Litter states, kept in a piece's user tag.
  static constexpr int kLying = 0;
  static constexpr int kShaking = 1;
  static constexpr int kLoosened = 2;
  static constexpr int kTaken = 3;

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

 private:
  void initCleaner();
  void initLitter();
  void createItem(std::array<int, kLitterKinds>& counts, std::vector<engine::Vec2>& points);
  void onSomeAniComplete(int track, int loopCount, VoSkeletonAnimation* node);
  void dealSuckLitter();
  void doEndWorkToLitter(VoSprite* litter);
  void endRobotStage();
  void StepToPolishmachine();

  P013& scene_;
  VoSkeletonAnimation* robot_ = nullptr;
  engine::Node* corner1_ = nullptr;
  engine::Node* corner2_ = nullptr;
  engine::Rect startStrip_;
  std::vector<VoSprite*> litter_;
};
