#pragma once

#include "engine/base/RefPtr.h"

class Model;
class ThinkBubble;

namespace engine {
class Node;
}

// A character's one thought bubble: the seat bubble of a waiting guest, the wish of a seated
// one, the happy face of a guest that has eaten, the chef's face. Each new bubble replaces the
// one shown; the guests' bubbles stand at the marks of their layout document, and a tap on one
// goes to the model, which tells its owner.
class ModelBubbles {
 public:
  explicit ModelBubbles(Model& model);
  // Out of line: the bubble's type is complete only there.
  ~ModelBubbles();
  ModelBubbles(const ModelBubbles&) = delete;
  ModelBubbles& operator=(const ModelBubbles&) = delete;

  ThinkBubble* bubble() const { return bubble_.get(); }
  // Holds a bubble the model placed itself (not wired to the model's taps).
  void hold(ThinkBubble* bubble);
  void showStand();
  // The wish for the dish; none once the dish was served or the wish was silenced.
  void showSit(int wantedFood, int finishFood);
  void showHappy(bool visible);
  // The chef's face bubble on the figure, at the anchor's place, drawn at 1 / scale.
  void showFace(engine::Node* figure, engine::Node* anchor, float scale);
  void remove();
  // No more wish bubble, for a guest that leaves without a heart.
  void silenceWish() { wishSilenced_ = true; }

 private:
  // Replaces the bubble by a new one of the kind, wired to the model; null when none is made.
  ThinkBubble* make(int kind, float direction);
  // Places the bubble where the document's mark stands (its position and z-order, in its
  // parent); false, with a log line, without the mark.
  bool placeAtMark(ThinkBubble* bubble, const char* mark);

  Model& model_;
  engine::RefPtr<ThinkBubble> bubble_;
  bool wishSilenced_ = false;
};
