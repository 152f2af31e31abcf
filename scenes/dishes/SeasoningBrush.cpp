/*
 * Lets a brush in hand season the food stroke by stroke. A stroke passes the stage's time gate and
 * then its place gates, after which it adds to the progress, leaves a mark that settles and fades,
 * and is noted as the one the next stroke is measured against. The stage holds the progress, the
 * grid and the last stroke, so brushes working on the same stage share them.
 */
#include "scenes/dishes/SeasoningBrush.h"

#include <utility>

#include "engine/actions/ActionInterval.h"
#include "engine/platform/Log.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/GameUtils.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/SeasoningStage.h"
#include "shell/Common.h"

namespace {

constexpr const char* kBrushPrefix = "brush_";
constexpr const char* kMarkPrefix = "f_";
// A fresh mark lies a little small and see-through at a random turn, settles within 10 degrees of
// it at full size, then fades to a trace.
constexpr float kMarkStartScale = 0.8f;
// Opacities run to 255: a mark starts at 60 percent and ends at 20.
constexpr uint8_t kMarkStartOpacity = 153;
constexpr uint8_t kMarkTraceOpacity = 51;
constexpr float kMarkSettleSeconds = 1.f;
constexpr float kMarkFadeSeconds = 2.f;

}  // namespace

std::string SeasoningBrush::brushName(const std::string& layerName) {
  return CookingStep::derivedName(layerName, kBrushPrefix);
}

std::string SeasoningBrush::markName(const std::string& brushName) {
  std::string name = brushName;
  VoUtils::replace(name, kBrushPrefix, kMarkPrefix);
  return name;
}

// findWorkingPart() hands back the brush sprite through its last argument as well as the working
// point. The constructor is protected, so std::make_unique cannot reach it and the object is made
// with new.
std::unique_ptr<SeasoningBrush> SeasoningBrush::create(SeasoningStage& stage, VoLayer* layer, SeasoningToolStyle style) {
  VoSprite* sprite = nullptr;
  engine::Node* point = findWorkingPart(layer, kBrushPrefix, sprite);
  if (!point) return nullptr;
  return std::unique_ptr<SeasoningBrush>(new SeasoningBrush(stage, sprite, point, std::move(style)));
}

std::unique_ptr<SeasoningBrush> SeasoningBrush::createOnTool(SeasoningStage& stage, VoSprite* tool,
                                                            SeasoningToolStyle style) {
  engine::Node* point = tool ? tool->getChildByName(kWorkingPointName) : nullptr;
  if (!point) {
    engine::log("SeasoningBrush: \"%s\" has no \"%s\"; that tool is left out", tool ? tool->getName().c_str() : "?",
                kWorkingPointName);
    return nullptr;
  }
  return std::unique_ptr<SeasoningBrush>(new SeasoningBrush(stage, tool, point, std::move(style)));
}

SeasoningBrush::SeasoningBrush(SeasoningStage& stage, VoSprite* brush, engine::Node* workingPoint,
                               SeasoningToolStyle style)
    : SeasoningTool(stage, brush, workingPoint, std::move(style)) {}

void SeasoningBrush::stroke(const engine::Vec2& worldPoint, VoBase* clone, engine::Touch* touch) {
  doBrushPickle(worldPoint, clone, touch);
}

void SeasoningBrush::doBrushPickle(const engine::Vec2& worldPoint, VoBase* clone, engine::Touch* touch) {
  // The time gate comes first because the place gates may already mark a cell; a stroke that comes
  // too soon must leave the grid alone.
  if (!clone || !stage_.passesTimeGate()) return;
  const char* sound = style_.strokeSound.c_str();
  // Sounded here, a stroke that the place gates refuse is heard too, though never one the time
  // gate has stopped.
  if (style_.soundBeforePlaceGates) GameUtils::playSound(sound);
  engine::Vec2 inTarget;
  if (!stage_.passesPlaceGates(worldPoint, style_.minDistance, inTarget)) return;
  if (!style_.soundBeforePlaceGates) GameUtils::playSound(sound);
  stage_.gain(style_.gain, touchNode_->nodeInstance(), touch, true, style_.gainsAtBound);
  // Without a format the clone's name chooses the picture: "brush_wine" gives "f_wine.png" in the
  // mark folder. With one, the tag of the board's tool plus 1 is filled in, so tag 0 asks for
  // number 1.
  const std::string image =
      style_.markFormat.empty()
          ? kMarkFolder + markName(clone->nodeInstance()->getName()) + ".png"
          : NumberedText::of(style_.markFormat.c_str(), touchNode_->nodeInstance()->getTag() + 1);
  if (VoSprite* mark = stage_.addMark(image, worldPoint)) {
    const float rotation = 180.f - static_cast<float>(VoUtils::randomInt(360));
    mark->setScale(kMarkStartScale);
    mark->setOpacity(kMarkStartOpacity);
    mark->setRotation(rotation);
    // A draw of 200 above makes the rotation -20; a draw of 15 here settles it at -25.
    const float settled = rotation + 10.f - static_cast<float>(VoUtils::randomInt(20));
    mark->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::RotateTo::create(kMarkSettleSeconds, settled),
                              engine::ScaleTo::create(kMarkSettleSeconds, 1.f), nullptr),
        engine::FadeTo::create(kMarkFadeSeconds, kMarkTraceOpacity), nullptr));
  }
  // Only a stroke that passed the gates is noted, so a refused one does not put off the next. A
  // missing mark picture makes no difference to this.
  stage_.noteStroke(inTarget);
}
