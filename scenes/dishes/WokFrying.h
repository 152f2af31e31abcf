#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Types.h"
#include "scenes/dishes/WokBottle.h"
#include "scenes/dishes/WokBurner.h"
#include "scenes/dishes/WokStrokes.h"
#include "shell/PBase.h"

class VoBase;
class WokWorld;

// How one step's wok is laid out and how it feels: the nodes it works on, the ground of its
// physics, the distances from the glow, the strokes, the sounds and the spatula's hints. The
// snail's garnish is snailGarnish(); a step that fries otherwise adds its own constructor.
struct WokFryingTable {
  // How the bottle and the spatula come and follow the finger. Slide: in after a pause with the
  // slide's own sound, brought to the finger by a short move, their grab sounds always played.
  // Snap: in at once on an eased move with their arrival sounds, put where the finger is before
  // the wok is tested, their grab sounds played only while silent.
  enum class ToolMotion { Slide, Snap };

  // The node hidden at set-up and popped in by the intro.
  std::string introNode = "wok";
  // The bottle stands one above this node, the spatula three above.
  std::string toolDepthNode = "wokoilanimation";
  // The pieces lie in this node.
  std::string pieceContainer = "thing";
  // The physics ground: the named shape placed at "wok", or, with a ring radius above 0, a ring
  // of edges of that radius around the glow.
  std::string groundShapeFile = "game/box2d/pot_oil.plist";
  std::string groundShape = "pot_oil";
  float groundRingRadius = 0.f;
  // Distances from the glow's centre, in points: where the bottle pours, where food may be
  // dropped (the step tests it), and inside which the blade's travel counts.
  float oilDropRadius = 220.f;
  float foodDropRadius = 162.f;
  float strokeRadius = 220.f;
  // Travel that makes one stroke, and the strokes that finish the frying.
  float strokeLength = 600.f;
  int strokesToFinish = 11;
  // Every this many counted strokes the wok smokes, with this sound.
  int smokeEvery = 3;
  std::string smokeSound = "P008:sfx_01";
  std::string bottleTakeSound = "Common:take";
  // The stove: without switch pictures "button_off" gives way to "button_on" when touched and
  // the burner stays on; with them "button_off" is the one switch, tapped, showing these
  // pictures, and the step turns it off again at its end (switchFire).
  std::string switchOnPicture;
  std::string switchOffPicture;
  ToolMotion toolMotion = ToolMotion::Slide;
  // The bottle's sound of its own as it comes (empty: only the slide's); it parks 400 above the
  // window's height or above the playable area's top.
  std::string bottleArrivalSound;
  bool parkBottleAbovePlayable = false;
  // The spatula: hidden until it comes (or shown below the screen), parked 400 below the
  // window's bottom or below the playable area's; the sound of its own as it comes (empty: only
  // the slide's), and its shake's delay after it arrives and after it flew back, and pause.
  bool hideSpatulaAtSetUp = true;
  // The spatula stands three above the depth node, or where its document puts it.
  bool raiseSpatula = true;
  bool parkSpatulaBelowPlayable = false;
  std::string spatulaArrivalSound = "Common:itemIn";
  float spatulaArrivalTipDelay = 3.f;
  float spatulaReturnTipDelay = 3.f;
  float spatulaTipPause = 3.f;

  // The snail's first step: garnish fried in the wok on the burner.
  static WokFryingTable snailGarnish();
  // The onion soup's second step: chopped onion fried in a wok whose ground is a ring of walls
  // around the glow, everything measured 190 points from it.
  static WokFryingTable soupOnion();
  // The chicken's frying: one tapped switch, tools that snap to the finger, and strokes that the
  // step counts itself as it turns its pieces.
  static WokFryingTable chickenFrying();

  bool hasOneSwitch() const { return !switchOnPicture.empty(); }
};

// Frying in a wok on a burner: the player switches the burner on (it stays on), drags the oil
// bottle over the wok, where it pours and the oil sizzles, the step drops its food in, where each
// piece becomes a body of the wok's physics world, and then stirs with the spatula, whose blade
// pushes the pieces about on a mouse joint. A stroke counts when the blade has travelled far
// enough inside the wok and touches a piece; each count browns every piece a share further and
// every few a puff of smoke rises; the last one ends the drag. The time from the first counted
// stroke to the last gives the grade.
//
// The step owns it for as long as its scene lives, sets it up from its set-up routine, starts the
// intro when its entrance has finished, steps it every frame and is told when the oil is in and
// when the frying is over.
class WokFrying {
 public:
  // The tag of every piece in the wok.
  static constexpr int kPieceTag = 20160711;
  // Where the mechanic stands.
  enum class Phase { Intro, Burner, Bottle, Pouring, Food, Frying, Finished };

  // What the step is told. `poured` gets the length of the oil's start, after which it sizzles.
  // With `stroke` set, the step counts the strokes itself: it is told of every move of the held
  // spatula (before the spatula follows the finger) and says whether the frying is over.
  struct Hooks {
    std::function<void(float)> poured;
    std::function<void()> fried;
    std::function<bool(engine::Touch*)> stroke;
  };

  // The frying's grading, which the soup's rules share.
  static SCORE_TYPE gradeOf(float seconds) { return WokStrokes::gradeOf(seconds); }
  static float secondsBetween(int64_t start, int64_t end) { return WokStrokes::secondsBetween(start, end); }

  WokFrying();
  ~WokFrying();
  WokFrying(const WokFrying&) = delete;
  WokFrying& operator=(const WokFrying&) = delete;

  // Looks up the wok's nodes (each missing one logged and left out), hides the wok and the oil,
  // sets up the burner, the physics world, the bottle and the spatula with their callbacks.
  // False when the document has no piece container.
  bool setUp(CookingStep* step, WokFryingTable table, Hooks hooks);
  // The burner's and the wok's hint arrows, hidden; the step makes them last of its set-up.
  void makeArrows();

  // The wok pops in; then the burner can be switched on.
  void playIntroAnimation();
  // Steps the physics world; the held blade never turns.
  void update(float dt);

  // ----- burner -----
  // The one switch of a table with switch pictures goes off again.
  void switchFire() { burner_.switchFire(); }
  // ----- oil -----
  // The bottle is over the wok: it pours, once.
  void putOilInWok();
  // ----- pieces -----
  // The step's food is in: from here the spatula may come.
  void setFoodStage() { phase_ = Phase::Food; }
  // A sprite already in the piece container becomes a piece: movable, tagged, grown in from
  // nothing just above the oil, with the overlay picture (none for an empty name) as its cooked
  // look, and a body of the named shape pushed off at random. False without a world or a body.
  bool addPiece(VoSprite* piece, const std::string& overlayFile, const std::string& shapeFile,
                const std::string& shapeName);
  // A puff of smoke at the glow, with its sound, just above the spatula.
  void playSmokeAtGlow();
  // ----- spatula -----
  void moveInTruner();
  bool onTrunerTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onTrunerWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onTrunerTouchEnded(engine::Node* node, VoTouchEvent* event);
  // Whether the blade point's box meets the box of any piece.
  bool isNodeCollisionFood();
  // Every overlay fades to the share of the count.
  void setFoodToGoodByTimes(int count);
  // Every overlay fades in 0.2 s to an eighth of full for each stroke counted so far.
  void setFoodToHalf();
  // Every piece shows its cooked picture: its own file with "_normal" read as "_good".
  void setFoodToGood();
  void playTrunerSmoke(int count);
  // Shows the grade at the oil and adds its points.
  void setGameScore();

  // ----- what the step and a test read (null when the document lacks it) -----
  const WokFryingTable& getTable() const { return table_; }
  Phase getPhase() const { return phase_; }
  engine::Node* getPieceContainer() const { return container_; }
  VoSprite* getWok() const { return wok_; }
  engine::Node* getIntroNode() const { return introNode_; }
  VoSkeletonAnimation* getWokOil() const { return wokOil_; }
  VoSprite* getGlow() const { return glow_; }
  const WokBurner& getBurner() const { return burner_; }
  VoSprite* getButtonOn() const { return burner_.getButtonOn(); }
  // With one switch, the switch.
  VoSprite* getButtonOff() const { return burner_.getButtonOff(); }
  const WokBottle& getOilBottle() const { return bottle_; }
  VoLayer* getBottleLayer() const { return bottle_.getBottleLayer(); }
  VoSkeletonAnimation* getBottle() const { return bottle_.getBottle(); }
  VoSprite* getSpatula() const { return spatula_; }
  VoBase* getBladePoint() const { return bladePoint_; }
  WokWorld* getWokWorld() const { return world_.get(); }
  TipArrowSprite* getButtonArrow() const { return burner_.getArrow(); }
  TipArrowSprite* getWokArrow() const { return bottle_.getWokArrow(); }
  const WokStrokes& getStrokes() const { return strokes_; }
  float getStrokeDistance() const { return strokes_.getDistance(); }
  int getStrokeCount() const { return strokes_.getCount(); }
  bool isFinished() const { return strokes_.isFinished(); }
  int64_t getStartTime() const { return strokes_.getStartTime(); }
  int64_t getEndTime() const { return strokes_.getEndTime(); }
  // The oil's world position: where labels show and hints end.
  engine::Vec2 oilWorldPosition() const;
  // The glow's local z-order reference for tools: the depth node's.
  int toolDepth() const;

 private:
  void setUpSpatula();
  // The burner is lit: the glow comes and so does the bottle.
  void lightUp();
  bool snaps() const { return table_.toolMotion == WokFryingTable::ToolMotion::Snap; }
  void endFrying(engine::Touch* touch);
  void shakeSpatula(float delay);
  // The particle on the layout at the world point, just above the spatula, with its sound.
  void playParticleAt(const char* file, const engine::Vec2& worldPoint);
  void countStroke(engine::Touch* touch);

  CookingStep* step_ = nullptr;
  WokFryingTable table_;
  Hooks hooks_;
  Phase phase_ = Phase::Intro;
  WokBurner burner_;
  WokBottle bottle_;

  engine::Node* container_ = nullptr;
  VoSprite* wok_ = nullptr;
  engine::Node* introNode_ = nullptr;
  engine::Node* toolDepthNode_ = nullptr;
  VoSkeletonAnimation* wokOil_ = nullptr;
  VoSprite* glow_ = nullptr;
  VoSprite* spatula_ = nullptr;
  VoBase* bladePoint_ = nullptr;
  std::unique_ptr<WokWorld> world_;
  WokStrokes strokes_;
};
