#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <box2d/b2_world_callbacks.h>

#include "engine/base/Types.h"
#include "scenes/dishes/PlayStep.h"

class b2Body;
class Joystick;
class SimpleBox2d;
class VoCanvas;
class VoLayer;
class VoSkeletonAnimation;
class VoSprite;

// An angle in [0, 360) degrees that keeps its fraction.
float getRealDegree(float degrees);
// The same for radians.
float getRealRadians(float radians);
// Whether the first vector is shorter than the second.
bool CompareVec2Length(const engine::Vec2& a, const engine::Vec2& b);

// The cleaning of the restaurant's floor in three stages on one floor picture: a robot vacuum
// steered with an invisible joystick takes in the litter (it shakes a piece loose, then sucks it
// in); with two pieces left it drives off by the nearest edge and the carpet slides away; a floor
// polisher steered the same way rubs the stain off a canvas; and the worn floor tiles are renewed
// by dragging new ones off a side board onto their places. The last tile ends the game: 100
// points, the carpet back, and the restaurant. The scene is its physics world's contact listener,
// so a machine touching a wall stops dead instead of bouncing.
class P013 : public PlayStep, public b2ContactListener {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p013_hygiene.json";
  static constexpr int kLitterCount = 20;
  static constexpr int kLitterKinds = 10;
  static constexpr int kMostOfAKind = 3;
  // Pieces left on the floor when the robot's work is done.
  static constexpr int kLitterLeft = 2;
  static constexpr int kTiles = 5;
  // Tag of a scene's own short gesture: the shaking and suction of litter, the pick-up of a tile.
  static constexpr int kGestureTag = 2501;
  // The eraser measures the stain only after a touch this long, and is done below this share.
  static constexpr int64_t kCheckMilliseconds = 500;
  static constexpr float kStainDone = 0.05f;

  // Litter states, kept in a piece's user tag.
  static constexpr int kLying = 0;
  static constexpr int kShaking = 1;
  static constexpr int kLoosened = 2;
  static constexpr int kTaken = 3;

  enum class Stage { Entrance, Robot, RobotLeaving, Polisher, Tiles, Ending };

  static void asyncLoadSceneResource();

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
  // Whether the point lies in the triangle of the three corners, edges included, either winding.
  static bool isInSuctionTriangle(const engine::Vec2& point, const engine::Vec2& r, const engine::Vec2& a,
                                  const engine::Vec2& b);
  // The shortest of the moves off the left, right, bottom and top edges (ties in that order).
  static engine::Vec2 chooseExitMove(const engine::Vec2& robot, const engine::Vec2& playMax);
  // How many pixels of an RGBA picture have any byte set.
  static int countLeftPixels(const uint8_t* rgba, size_t bytes);

  // ----- what the tests read -----
  Stage getStage() const { return stage_; }
  int getPolishStage() const { return polishStage_; }
  Joystick* getJoystick() const { return joystick_; }
  VoSkeletonAnimation* getRobot() const { return robot_; }
  VoSkeletonAnimation* getPolisher() const { return polisher_; }
  VoSprite* getHintArrow() const { return hintArrow_; }
  VoSprite* getCarpet() const { return carpet_; }
  b2Body* getMachineBody() const { return machineBody_; }
  SimpleBox2d* getPhysicsWorld() const { return physics_.get(); }
  const std::vector<VoSprite*>& getLitter() const { return litter_; }
  const engine::Rect& getStartStrip() const { return startStrip_; }
  const engine::Rect& getPlayRect() const { return playRect_; }
  VoCanvas* getCanvas() const { return canvas_; }
  VoLayer* getSideBoard() const { return sideBoard_; }
  // The pieces still to be placed, each with its floor tile.
  const std::map<VoSprite*, std::pair<VoSprite*, VoSprite*>>& getPieceMap() const { return pieces_; }

 protected:
  const char* getLayoutDocument() const override { return kLayoutDocument; }
  void setUpStep() override { InitGame(); }

 private:
  void InitGame();

  // ----- robot and litter (P013Robot.cpp) -----
  void initCleaner();
  void initLitter();
  void createItem(std::array<int, kLitterKinds>& counts, std::vector<engine::Vec2>& points);
  void robotEntrance();
  void onSomeAniComplete(int track, int loopCount, VoSkeletonAnimation* node);
  void dealSuckLitter();
  void doEndWorkToLitter(VoSprite* litter);
  void endRobotStage();
  void StepToPolishmachine();

  // ----- polisher and stain (P013Polisher.cpp) -----
  void polisherComesIn();
  void initEraser();
  bool do_Erase_TouchaAble(VoTouchEvent* event);
  void do_Erase_Moving(VoTouchEvent* event);
  void do_Erase_TouchEnded(VoTouchEvent* event);
  void eraseOffsetFor(VoTouchEvent* event);
  void StepToPutTile();

  // ----- tiles (P013Tiles.cpp) -----
  void initTile();
  void showSideBoard();
  bool do_Tile_TouchaAble(engine::Node* node, VoTouchEvent* event);
  bool do_Tile_WillMoveTo(engine::Node* node, VoTouchEvent* event);
  void do_Tile_TouchEnded(engine::Node* node, VoTouchEvent* event);

  // ----- driving and ending (P013.cpp) -----
  void updateRobotLogic(float dt);
  void startDriving();
  void stopDriving();
  void destroyMachineBody();
  void pFinshGame();

  Stage stage_ = Stage::Entrance;
  int polishStage_ = 0;
  std::unique_ptr<SimpleBox2d> physics_;
  b2Body* machineBody_ = nullptr;
  bool driving_ = false;
  Joystick* joystick_ = nullptr;
  VoSkeletonAnimation* robot_ = nullptr;
  VoSkeletonAnimation* polisher_ = nullptr;
  VoSprite* hintArrow_ = nullptr;
  VoSprite* carpet_ = nullptr;
  VoSprite* stain_ = nullptr;
  engine::Node* corner1_ = nullptr;
  engine::Node* corner2_ = nullptr;
  engine::Rect playRect_;
  engine::Rect startStrip_;
  std::vector<VoSprite*> litter_;
  VoCanvas* canvas_ = nullptr;
  int64_t lastCheckTime_ = 0;
  VoLayer* sideBoard_ = nullptr;
  std::map<VoSprite*, std::pair<VoSprite*, VoSprite*>> pieces_;
};
