#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "scenes/dishes/SeasoningStage.h"
#include "scenes/dishes/SeasoningTool.h"
#include "shell/ZOrder.h"

namespace engine {
class Node;
}  // namespace engine

class CookingStep;
class ProgressDefault;
class VoBase;
class VoSprite;

// How the bottles of one scene pour: the feel in the hand, how near the target the spout must be,
// the spot they leave and how the spots are counted. The snail's values are snailBottles(); a dish
// whose bottles pour otherwise fills in its own.
struct SeasoningBottleStyle {
  // Taking, lifting, following the finger and the way home.
  SeasoningToolStyle tool;
  // The spout pours while it is at most this far from the target node's position (in the target's
  // parent's space).
  float pourRadius = 150.f;
  // The spot's picture: a format taking the bottle's index + 1 ("seasoning%02d_spot.png"), or,
  // named by the bottle, one taking the bottle's node name followed by "_spot" ("%s.png").
  std::string spotFormat;
  bool spotNamedByBottle = false;
  // Whether "Common:spot" sounds before the cell is judged (so a refused spot sounds too).
  bool soundBeforeCell = false;
  // Whether a cell takes one spot only, and only inside the grid node's shape.
  bool onePerCell = false;
  // Whether the point is taken times the grid node's scale and cut by its box's size (true) or
  // taken in the grid node's own space and cut by its content size (false).
  bool cellInScaledBox = false;
  // Spots stack from this z-order on the target, one up each; below 0 they take the default one.
  int firstSpotZOrder = ZOrder::SeasoningBottles::kFirstSpot;
  // A spot lands at this scale (or at a random tenth from 0.6 to 1.0) and settles at this opacity
  // (or at a random one from 128 to 255).
  float spotStartScale = 0.6f;
  bool randomStartScale = false;
  uint8_t spotEndOpacity = 127;
  bool randomEndOpacity = false;
  // The total grows only while it is below the cap, and a bottle's count only while the total
  // after its spot is below it; 0: no cap, both grow with every spot.
  float countCap = 0.f;
  // While the total is at most this the bar follows it; each spot past it asks for the next
  // button instead. 0: the bottles never ask for it.
  float nextButtonPast = 100.f;
  // Told the index of every bottle a finger takes, before it is lifted.
  std::function<void(int)> onTaken;

  static SeasoningBottleStyle snailBottles();
};

// The seasoning bottles of a side board and the pump bubbles they lay: a bottle in hand pours one
// spot for every move of the finger while its spout ("spot_pos") is near the target, whatever the
// distance moved. Spots land on the target node, turn, grow and fade to their end opacity, and stay.
// The spots are counted in total and per bottle; the total drives the step's bar. The step owns
// this and keeps it for as long as its scene lives.
class SeasoningBottles {
 public:
  // The grid over the grid node.
  static constexpr int kColumns = 40;
  static constexpr int kRows = 40;
  // The spout's node under each bottle.
  static constexpr const char* kSpoutName = "spot_pos";
  static constexpr const char* kSpotSound = "Common:spot";

  // The cell of a point of the grid node's space over a grid node of that size: the column plus
  // 40 times the row, each cut toward zero, -1 when the number is no index of the grid. Columns
  // are not bounded on their own: a point right of the grid node falls in the next row up.
  static int cellOf(const engine::Vec2& inGrid, const engine::Size& gridSize);
  // The bottle the most spots came from, a lower index winning a tie; 0 for none.
  static int mostUsed(const std::vector<int>& counts);

  SeasoningBottles(CookingStep* step, SeasoningBottleStyle style);
  ~SeasoningBottles();
  SeasoningBottles(const SeasoningBottles&) = delete;
  SeasoningBottles& operator=(const SeasoningBottles&) = delete;

  // The node the spots land on and around whose position the spout pours, and the node whose
  // picture's pixels make the grid (hidden once read). A missing one is logged; no spot lands then.
  void setTarget(engine::Node* target, engine::Node* gridNode);
  void setBar(ProgressDefault* bar) { bar_ = bar; }
  // The finger hint that comes back whenever a bottle has landed: from the board to the food.
  void setHint(VoBase* from, VoBase* to, float delay, float pause, int strokes, float speed);
  // Makes the sprite a bottle counted under the index (0 .. the bottles' number - 1); false
  // (logged) when it has no spout.
  bool addBottle(VoSprite* bottle, int index);

  // One spot at the world point from the bottle of the index, with the picture; the new total.
  float addPumpBubble(engine::Node* bottle, int index, const engine::Vec2& worldPoint, const std::string& texture);
  // The picture of the bottle's spots.
  std::string spotTextureOf(engine::Node* bottle, int index) const;

  float getTotal() const { return total_; }
  const std::vector<int>& getCounts() const { return counts_; }
  const std::vector<int>& getCells() const { return cells_; }
  int getNextSpotZOrder() const { return nextZOrder_; }
  const SeasoningBottleStyle& getStyle() const { return style_; }
  // The bottles as the board holds them (null where one was left out).
  const std::vector<VoSprite*>& getBottles() const { return bottles_; }

  // The step moves on: a bottle that lands from now on stays off and hints nothing.
  void close() { stage_.close(); }

 private:
  class Bottle;
  friend class Bottle;

  // A spout over the target: the spot, then the bar or the next button.
  void pour(engine::Node* bottle, int index, const engine::Vec2& spout);

  CookingStep* step_;
  SeasoningBottleStyle style_;
  // The tools' shared ground: the step, the hint and the close.
  SeasoningStage stage_;
  engine::Node* target_ = nullptr;
  engine::Node* gridNode_ = nullptr;
  ProgressDefault* bar_ = nullptr;
  std::vector<int> cells_;
  std::vector<int> counts_;
  std::vector<VoSprite*> bottles_;
  std::vector<std::unique_ptr<Bottle>> tools_;
  float total_ = 0.f;
  int nextZOrder_ = 0;
};
