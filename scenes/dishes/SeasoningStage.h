#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Types.h"

namespace engine {
class Node;
class Touch;
}  // namespace engine

class CookingStep;
class ProgressDefault;
class VoBase;
class VoSprite;

// What the seasoning tools of one stage work against and share: the hidden outline of the food
// with its grid of opaque and transparent cells, the layer that takes the marks, the progress and
// its bar, and the time and point of the last stroke, whichever tool made it. The step owns it and
// fills it in; the tools only read and advance it.
class SeasoningStage {
 public:
  // The last point before any stroke, far from every point of a food.
  static constexpr float kNoPoint = -999.f;
  // Strokes closer in time than this to the last one count for nothing, unless the settings say
  // otherwise.
  static constexpr int64_t kStrokeGapMilliseconds = 100;
  static constexpr float kFullProgress = 100.f;

  // The cell of a point of the target's space for a grid of columns x rows over `size`: the
  // column from the left plus columns times the row from the bottom. Only the number is checked:
  // -1 when it falls outside 0 .. columns x rows - 1, or the size is empty.
  static int cellOf(const engine::Vec2& point, const engine::Size& size, int columns, int rows);
  // Whether a stroke at `now` comes at least the gap after the last one.
  static bool isStrokeLateEnough(int64_t now, int64_t lastTime, int64_t gap = kStrokeGapMilliseconds);
  // Whether a stroke point lies at least `minDistance` from the last one.
  static bool isStrokeFarEnough(const engine::Vec2& point, const engine::Vec2& lastPoint, float minDistance);

  struct Settings {
    int columns = 8;
    int rows = 6;
    // An opaque cell a stroke lands on becomes 1 (seasoned).
    bool marksCells = false;
    // Whether the target is seen once its grid is read: a food picture stays, an outline hides.
    bool targetShown = false;
    // Marks take the value of this counter as their z-order and count it on; null: no z-order.
    int* markZOrder = nullptr;
    // The time a stroke must come after the last one.
    int64_t strokeGapMilliseconds = kStrokeGapMilliseconds;
    // Run after every gain (with the tool's node and touch): the step's check for the stage's end.
    std::function<void(engine::Node*, engine::Touch*)> onGain;
    // The finger hint that comes back while a tool rests and the stage is not full: from the board
    // to the food.
    VoBase* hintFrom = nullptr;
    VoBase* hintTo = nullptr;
    float hintDelay = 3.f;
    float hintPause = 3.f;
    int hintCount = 3;
    float hintSpeed = 500.f;
    // A round zone in place of the target's box and grid: strokes count less than `zoneRadius`
    // world points from the centre node, and the distance from the last stroke is measured in
    // world points. Without a centre node the target decides.
    engine::Node* zoneCentre = nullptr;
    float zoneRadius = 0.f;
    // A bounded gain adds only while the progress is below this; 0 bounds nothing.
    float gainBound = 0.f;
    // Run, instead of the hint, when a tool lands home with the stage full: the stage's end.
    std::function<void()> onFullLanding;
  };

  SeasoningStage() = default;
  SeasoningStage(const SeasoningStage&) = delete;
  SeasoningStage& operator=(const SeasoningStage&) = delete;

  // The step whose layout root takes the dragged tools and whose finger shows the hint.
  void setStep(CookingStep* step) { step_ = step; }
  CookingStep* getStep() const { return step_; }
  void setSettings(Settings settings) { settings_ = std::move(settings); }
  const Settings& getSettings() const { return settings_; }

  // The food's outline and its grid, refilled from its pixels (the target hidden then unless the
  // settings show it); empty without a target.
  void setTarget(VoSprite* target) { target_ = target; }
  VoSprite* getTarget() const { return target_; }
  void rebuildGrid();
  std::vector<int>& getCells() { return cells_; }
  // The cell under a world point; -1 outside the grid or without a target.
  int cellAtWorld(const engine::Vec2& worldPoint, engine::Vec2* inTarget = nullptr) const;
  // Where a tool strokes at all: a node of its own (a sheet the grid's outline lies on), or the
  // target itself when none is set.
  void setZone(engine::Node* zone) { zone_ = zone; }
  engine::Node* getZone() const { return zone_; }
  // Whether a world point lies in the round zone when the settings give one, else in the zone's
  // box (in the zone's parent's space).
  bool isOverTarget(const engine::Vec2& worldPoint) const;
  bool hasZone() const { return settings_.zoneCentre != nullptr; }
  // The finger hint's target from now on (a stage that moves on to another food).
  void setHintTo(VoBase* to) { settings_.hintTo = to; }

  void setMarkLayer(engine::Node* layer) { markLayer_ = layer; }
  engine::Node* getMarkLayer() const { return markLayer_; }
  void setBar(ProgressDefault* bar) { bar_ = bar; }

  float getProgress() const { return progress_; }
  void setProgress(float progress) { progress_ = progress; }
  bool isFull() const { return progress_ >= kFullProgress; }

  // The gates of a stroke at a world point, in order. The time gate first; then, with the point in
  // the target's space, the distance from the last point and the cell, which must be an opaque
  // cell of the grid. Passing both gives the point in the target's space. With a zone the place
  // gates are the distance from the last point in world points and the zone, and the point stays
  // a world point. A stroke refused by any gate changes nothing, not even the last time and point.
  bool passesTimeGate() const;
  bool passesPlaceGates(const engine::Vec2& worldPoint, float minDistance, engine::Vec2& inTarget);
  // A stroke that counted sets the last time (now) and point.
  void noteStroke(const engine::Vec2& inTarget);
  int64_t getLastTime() const { return lastTime_; }
  const engine::Vec2& getLastPoint() const { return lastPoint_; }

  // Adds to the progress (a bounded gain only below the settings' bound, or also at it when
  // asked), moves the bar to it and runs the step's check.
  void gain(float amount, engine::Node* node, engine::Touch* touch, bool bounded = true, bool atBoundToo = false);
  // Adds the image as a mark at the world point on the mark layer; null when either is missing.
  VoSprite* addMark(const std::string& image, const engine::Vec2& worldPoint);

  void stopHint();
  // The finger hint again, unless the stage is full.
  void hintAgain();

  // The stage is over: a tool that lands from now on stays off, and strokes count for nothing.
  void close() { closed_ = true; }
  bool isClosed() const { return closed_; }

 private:
  CookingStep* step_ = nullptr;
  Settings settings_;
  VoSprite* target_ = nullptr;
  engine::Node* zone_ = nullptr;
  engine::Node* markLayer_ = nullptr;
  ProgressDefault* bar_ = nullptr;
  std::vector<int> cells_;
  float progress_ = 0.f;
  int64_t lastTime_ = 0;
  engine::Vec2 lastPoint_{kNoPoint, kNoPoint};
  bool closed_ = false;
};
