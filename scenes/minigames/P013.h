#pragma once

#include <cstdint>
#include <memory>

#include <box2d/b2_world_callbacks.h>

#include "engine/base/Types.h"
#include "scenes/dishes/PlayStep.h"
#include "scenes/minigames/CleaningRobot.h"
#include "scenes/minigames/FloorPolisher.h"
#include "scenes/minigames/FloorTiles.h"

class b2Body;
class Joystick;
class SimpleBox2d;
class VoSkeletonAnimation;
class VoSprite;

// An angle in [0, 360) degrees that keeps its fraction.
float getRealDegree(float degrees);
// The same for radians.
float getRealRadians(float radians);
// Whether the first vector is shorter than the second.
bool CompareVec2Length(const engine::Vec2& a, const engine::Vec2& b);

// The cleaning of the restaurant's floor in three stages on one floor picture: a robot vacuum
// steered with an invisible joystick takes in the litter (`CleaningRobot`); a floor polisher
// steered the same way rubs the stain off (`FloorPolisher`); and the worn floor tiles are renewed
// off a side board (`FloorTiles`). The last tile ends the game: 100 points, the carpet back, and
// the restaurant. The scene holds what the stages share: the stick, the physics world with the
// body of the machine being driven, the hint arrow and the carpet. It is its world's contact
// listener, so a machine touching a wall stops dead instead of bouncing.
class P013 : public PlayStep, public b2ContactListener {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p013_hygiene.json";
  // Tag of a scene's own short gesture: the shaking and suction of litter, the pick-up of a tile.
  static constexpr int kGestureTag = 2501;
  // The scale of the machines and of their hint arrow.
  static constexpr float kMachineScale = 0.7f;

  enum class Stage { Entrance, Robot, RobotLeaving, Polisher, Tiles, Ending };
  // Which machine the stick drives: the robot until the polisher starts, then the polisher for
  // good (an ending before the polisher leaves it at the robot).
  enum class PolishStage { Robot = 0, Polisher = 1 };

  P013() = default;
  ~P013() override;

  GameNumber getGameNumber() override { return GAME_P013; }
  void onEnterTransitionDidFinish() override;
  void onNextButtonClick() override;
  void onExit() override;
  void update(float dt) override;
  void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

  // ----- the rules, for the tests -----
  // The turn a machine is given towards the push: the angle difference (radians, the short way
  // round) and its factor, by the signed difference in degrees: above 100 turns at 4 times it,
  // above 10 at 5 times, anything else (every clockwise turn) at 6 times; no push: 0 and 1.
  struct Turn {
    float diff;
    float factor;
  };
  static Turn steeringTurn(const engine::Vec2& push, float bodyAngle);

  // ----- what the stages share -----
  // The stage moves on from `from` to `to`; false, and no change, when it is not at `from`.
  bool moveStage(Stage from, Stage to);
  // The robot's stage begins on a new physics world of the play area; false (logged) without one.
  bool openWorld();
  // The circle body of the machine now driven, tied to its node; null without a world.
  b2Body* addMachineBody(VoBase* machine, float radius, float angle);
  // The stick takes the machine, and the world steps each frame.
  void startMachine();
  // The world stops, the machine's body goes and the stick lets go.
  void stopMachine();
  // The polisher drives from now on.
  void startPolishing();
  void bringInPolisher();
  void bringInTiles();
  void pFinshGame();

  // ----- what the stages and the tests read -----
  Stage getStage() const { return stage_; }
  int getPolishStage() const { return static_cast<int>(polishStage_); }
  Joystick* getJoystick() const { return joystick_; }
  VoSprite* getHintArrow() const { return hintArrow_; }
  VoSprite* getCarpet() const { return carpet_; }
  b2Body* getMachineBody() const { return machineBody_; }
  SimpleBox2d* getPhysicsWorld() const { return physics_.get(); }
  const engine::Rect& getPlayRect() const { return playRect_; }
  const CleaningRobot& robot() const { return robot_; }
  const FloorPolisher& polisher() const { return polisher_; }
  const FloorTiles& tiles() const { return tiles_; }

 protected:
  void setUpStep() override { InitGame(); }

 private:
  void InitGame();
  void initJoystick();
  void initHintArrow();
  void updateRobotLogic(float dt);
  void startDriving();
  void stopDriving();
  void destroyMachineBody();

  Stage stage_ = Stage::Entrance;
  PolishStage polishStage_ = PolishStage::Robot;
  std::unique_ptr<SimpleBox2d> physics_;
  b2Body* machineBody_ = nullptr;
  bool driving_ = false;
  Joystick* joystick_ = nullptr;
  VoSprite* hintArrow_ = nullptr;
  VoSprite* carpet_ = nullptr;
  engine::Rect playRect_;
  CleaningRobot robot_{*this};
  FloorPolisher polisher_{*this};
  FloorTiles tiles_{*this};
};
