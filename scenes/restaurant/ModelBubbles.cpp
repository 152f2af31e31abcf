/*
 * Makes, places and removes the single thought bubble of a character. The show methods build a
 * bubble through make(), which first drops the old one and wires taps to
 * Model::onThinkBubbleClicked(); guest bubbles then go to a mark of the layout document, the face
 * bubble onto the figure. When creation or the mark fails, no bubble is left.
 */
#include "scenes/restaurant/ModelBubbles.h"

#include <string>

#include "document/VoLayerJson.h"
#include "engine/platform/Log.h"
#include "scenes/restaurant/Model.h"
#include "scenes/restaurant/ThinkBubble.h"

namespace {

void logBubble(int modelNO, const char* what, const char* name) {
  engine::logPrint(engine::LogPriority::WARN, "Model", "model %d: %s %s", modelNO, what, name);
}

}  // namespace

ModelBubbles::ModelBubbles(Model& model) : model_(model) {}

ModelBubbles::~ModelBubbles() = default;

void ModelBubbles::hold(ThinkBubble* bubble) { bubble_ = bubble; }

ThinkBubble* ModelBubbles::make(int kind, float direction) {
  remove();
  ThinkBubble* bubble = ThinkBubble::create(kind, direction);
  if (!bubble) return nullptr;
  Model* model = &model_;
  bubble->setOnThinkBubbleClickCallBack(
      [model](engine::Node* node, VoTouchEvent* event) { model->onThinkBubbleClicked(node, event); });
  bubble_ = bubble;
  return bubble;
}

// On failure remove() lets go of the bubble, so the caller must not use its pointer after a false
// result; showHappy() tests the result for that reason.
bool ModelBubbles::placeAtMark(ThinkBubble* bubble, const char* mark) {
  VoLayerJson* document = model_.getLayoutDoc();
  engine::Node* node = document ? document->getSubNode(mark) : nullptr;
  if (!node || !node->getParent()) {
    logBubble(model_.getModelNO(), "has no bubble mark", mark);
    remove();
    return false;
  }
  bubble->setPosition(node->getPosition());
  node->getParent()->addChild(bubble, node->getLocalZOrder());
  return true;
}

void ModelBubbles::showStand() {
  ThinkBubble* bubble = make(ThinkBubble::kSeat, 1.f);
  if (!bubble) return;
  bubble->setScale(1.f);
  placeAtMark(bubble, "bubble_stand_pos");
}

void ModelBubbles::showSit(int wantedFood, int finishFood) {
  // Removing first lets a call with nothing to show clear the old wish. Wish 4 with nothing served
  // (-1) shows dish 4; once finishFood is 4, no bubble follows.
  remove();
  if (wantedFood < 0 || finishFood >= 0 || wishSilenced_) return;
  if (ThinkBubble* bubble = make(wantedFood, -1.f)) placeAtMark(bubble, "bubble_sit_pos");
}

void ModelBubbles::showHappy(bool visible) {
  ThinkBubble* bubble = make(ThinkBubble::kHappyFace, -1.f);
  if (bubble && placeAtMark(bubble, "bubble_sit_pos")) bubble->setVisible(visible);
}

void ModelBubbles::showFace(engine::Node* figure, engine::Node* anchor, float scale) {
  if (!anchor || !figure) {
    remove();
    logBubble(model_.getModelNO(), "gets no face bubble:", anchor ? "no figure" : "no anchor");
    return;
  }
  ThinkBubble* bubble = make(ThinkBubble::kChefFace, 1.f);
  if (!bubble) return;
  const engine::Vec2 world = anchor->getParent() ? anchor->getParent()->convertToWorldSpace(anchor->getPosition())
                                                 : anchor->getPosition();
  bubble->setPosition(figure->convertToNodeSpace(world));
  // At scale 0.5 the bubble is set to 2, which cancels a figure drawn at half size; 0 skips the
  // division.
  if (scale != 0.f) bubble->setScale(1.f / scale);
  figure->addChild(bubble);
}

void ModelBubbles::remove() {
  if (!bubble_) return;
  bubble_->removeFromParentAndCleanup(true);
  bubble_ = nullptr;
}
