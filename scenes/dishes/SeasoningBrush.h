#pragma once

#include <memory>
#include <string>

#include "scenes/dishes/SeasoningTool.h"

class VoLayer;
class VoSprite;

// A wine or oil brush: inside the board's layer "layer_<kind>" the sprite "brush_<kind>" is the
// touch node and its child "collision_pos" the working point. Each counted stroke leaves a mark
// "f_<kind>" that settles with a small turn and fades to a trace.
class SeasoningBrush : public SeasoningTool {
 public:
  // The brush of the layer; null (logged) when the layer lacks its brush or the brush its working
  // point.
  static std::unique_ptr<SeasoningBrush> create(SeasoningStage& stage, VoLayer* layer,
                                                SeasoningToolStyle style = SeasoningToolStyle::steakBrush());

  // The brush of a tool sprite that holds its working point; null (logged) without one.
  static std::unique_ptr<SeasoningBrush> createOnTool(SeasoningStage& stage, VoSprite* tool, SeasoningToolStyle style);

  // "layer_wine" gives "brush_wine"; a brush's mark picture replaces "brush_" by "f_".
  static std::string brushName(const std::string& layerName);
  static std::string markName(const std::string& brushName);

  // One stroke of the clone in hand at a world point that lies over the food.
  void doBrushPickle(const engine::Vec2& worldPoint, VoBase* clone, engine::Touch* touch);

 protected:
  SeasoningBrush(SeasoningStage& stage, VoSprite* brush, engine::Node* workingPoint, SeasoningToolStyle style);
  void stroke(const engine::Vec2& worldPoint, VoBase* clone, engine::Touch* touch) override;
};
