#pragma once

#include <memory>
#include <string>

#include "scenes/dishes/SeasoningTool.h"
#include "shell/ZOrder.h"

class VoLayer;
class VoSprite;

// A salt or pepper shaker: the board's layer "layer_<kind>" is the touch node, its bottle
// "bottle_<kind>" shows the equipped bottle, its "shadow" stays on the board while it is in hand.
// The bottle's "collision_pos" seasons; a pouring particle named after the kind runs at its
// "particle_pos", and a shaker gains only when it starts a new one: strokes while the particle of
// an earlier one still runs only put it back in place.
class SeasoningShaker : public SeasoningTool {
 public:
  // The pouring particle turns against the tipped bottle by this much.
  static constexpr float kParticleRotation = 120.f;
  static constexpr int kParticleZOrder = ZOrder::kAboveSiblings;

  // The shaker of the layer, its bottle showing the image (none: the document's); null (logged)
  // when the layer lacks its bottle or the bottle its working point.
  static std::unique_ptr<SeasoningShaker> create(SeasoningStage& stage, VoLayer* layer, const std::string& bottleImage,
                                                 SeasoningToolStyle style = SeasoningToolStyle::steakShaker());

  // "layer_salt" gives "bottle_salt"; the kind ("salt") names the particle and the mark.
  static std::string bottleName(const std::string& layerName);
  static std::string kindOf(const std::string& bottleName);

  // One stroke of the clone in hand at a world point that lies over the food.
  void doBottlePickle(const engine::Vec2& worldPoint, VoBase* clone, engine::Touch* touch);
  // The pouring particle "particles/<file>.plist" named `childName` at the offset of the particle
  // node, with the gain, the bottle's shake and the mark; only the move back to the offset while
  // one of that name still runs.
  void qePlayParticle(engine::Node* bottle, engine::Node* particleNode, const std::string& file,
                      const engine::Vec2& offset, const std::string& childName, const engine::Vec2& worldPoint,
                      float rotation, engine::Touch* touch);

 protected:
  SeasoningShaker(SeasoningStage& stage, VoLayer* layer, engine::Node* workingPoint, SeasoningToolStyle style);
  void lifted() override;
  void landed() override;
  void stroke(const engine::Vec2& worldPoint, VoBase* clone, engine::Touch* touch) override;

 private:
  void showShadow(bool shown);
};
