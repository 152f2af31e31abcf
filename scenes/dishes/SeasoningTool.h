#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"

namespace engine {
class Node;
class Touch;
}  // namespace engine

class SeasoningStage;
class VoBase;
class VoSprite;
struct VoTouchEvent;

// How a seasoning tool feels in the hand: how it is taken, lifted on its first move, follows the
// finger, strokes and flies home. The steak's values are the defaults of steakShaker() and
// steakBrush(); a dish whose tools feel otherwise fills in its own.
struct SeasoningToolStyle {
  // The action tag of the short move that carries a picked-up tool, steak, ware or dish to the
  // finger.
  static constexpr int kToFingerTag = 20160802;

  // Taken: swells to holdScale times its saved scale (or to holdScale itself). With a tag of 0 or
  // more only the action of that tag stops first, and the swelling takes it.
  float holdScale = 1.1f;
  bool holdFromSaved = true;
  int holdTag = -1;
  // Whether the tool is switched off while it is in the hand, so that it cannot be taken twice;
  // a tool that stays on is only hidden behind its clone.
  bool disableWhileHeld = true;

  // First move: the sound, a scale (times the saved one, or itself), a move to the finger with
  // the tag (-1: none) and, for a tool that tips over, a turn. Before them the tool's actions stop
  // (with liftStopTag of 0 or more, only that tag's).
  std::string liftSound;
  int liftStopTag = -1;
  float liftScale = 1.f;
  bool liftFromSaved = true;
  float liftScaleSeconds = 0.1f;
  float liftMoveSeconds = 0.1f;
  int liftMoveTag = kToFingerTag;
  bool liftTurns = false;
  float liftRotation = -120.f;
  // 0: the turn is at once.
  float liftRotateSeconds = 0.2f;

  // Later moves: whether the framework moves the tool (true) or the tool's callback places it at
  // the finger itself after stopping its tagged move (false); and whether each move stops the
  // finger hint or only the taking does.
  bool frameworkMoves = false;
  bool stopHintOnEveryMove = true;
  // Whether a move judges the working point where the tool stood before it (false) or where the
  // move has just placed it (true; only for a tool that places itself).
  bool judgeAfterPlacing = false;

  // Strokes: the distance from the last stroke's point a stroke needs, what a counted stroke adds
  // to the progress, and whether the stroke's sound plays right after the time gate (unless it is
  // sounding) rather than once the stroke counts.
  float minDistance = 10.f;
  float gain = 6.f;
  bool soundBeforePlaceGates = false;
  // A tool that still adds when the progress stands exactly at the stage's bound.
  bool gainsAtBound = false;
  // A shaker whose pouring sound is not started again while it still sounds.
  bool pourSoundOnlyWhenSilent = false;
  // A brush's: the sound of a counted stroke, and the picture of its mark as a format taking the
  // tool's tag + 1 ("sauce%02d.png"); without one the mark is named after the tool.
  std::string strokeSound = "Common:spot";
  std::string markFormat;

  // Released: the times of the way home (move, scale, turn) and a scale to go back to instead of
  // the saved one (0: the saved one).
  float releaseMoveSeconds = 0.2f;
  float releaseScaleSeconds = 0.1f;
  float releaseRotateSeconds = 0.2f;
  float releaseScale = 0.f;
  // The way home: 1 eased in and out, 2 straight and even.
  int releaseMoveType = 1;
  // Whether the move home waits for the scale and the turn back to end (true) or runs beside them.
  bool releaseMoveAfterTurn = false;

  static SeasoningToolStyle steakShaker();
  static SeasoningToolStyle steakBrush();
  // A shaker over a wok: tipped and grown to 1.5 times in 0.1 s, home in 0.1 s, and each new pour
  // adds 6 (bounded by the stage).
  static SeasoningToolStyle wokShaker();
};

// A tool taken off a seasoning board and drawn over the food: at rest (on, at its saved place),
// in hand (off and hidden, a clone on the layout root following it) or flying home. While it moves
// over the stage's target its working point strokes; it always flies home when released. The
// touch node gets the tool's callbacks, which call back into this object: the step keeps the tool
// for as long as its scene lives.
class SeasoningTool {
 public:
  // The working point's name under a tool's part, and the folder of the marks it leaves.
  static constexpr const char* kWorkingPointName = "collision_pos";
  static constexpr const char* kMarkFolder = "game/p002_steak/seasoning/";

  // The layer's sprite named after it with the prefix, when that sprite has a working point, which
  // is returned; null (logged, naming what is missing) otherwise.
  static engine::Node* findWorkingPart(engine::Node* layer, const char* prefix, VoSprite*& part);

  virtual ~SeasoningTool();
  SeasoningTool(const SeasoningTool&) = delete;
  SeasoningTool& operator=(const SeasoningTool&) = delete;

  VoBase* getTouchNode() const { return touchNode_; }
  const SeasoningToolStyle& getStyle() const { return style_; }

  bool onTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onTouchEnded(engine::Node* node, VoTouchEvent* event);

 protected:
  // The touch node moves; the working point is a node under it whose world position strokes.
  SeasoningTool(SeasoningStage& stage, VoBase* touchNode, engine::Node* workingPoint, SeasoningToolStyle style);

  // What a tool adds to the shared lift and way home.
  virtual void lifted() {}
  virtual void landed() {}
  // One stroke at the world point, with the clone in hand.
  virtual void stroke(const engine::Vec2& worldPoint, VoBase* clone, engine::Touch* touch) = 0;
  // Whether the working point at the world point is over the food: the stage decides, unless the
  // tool has a reach of its own.
  virtual bool reaches(const engine::Vec2& worldPoint) const;

  SeasoningStage& stage_;
  VoBase* touchNode_;
  SeasoningToolStyle style_;

 private:
  void lift(const engine::Vec2& inParent);
  // Stops the move to the finger and stands the tool at the point of its parent's space.
  void place(const engine::Vec2& inParent);

  engine::RefPtr<engine::Node> node_;
  engine::RefPtr<engine::Node> workingPoint_;
};
