#pragma once

#include <functional>

#include "engine/base/Types.h"

namespace engine {
class Node;
}  // namespace engine

class CookingStep;

// The slides of a step's things, with the slide sound: in to the place the document saved for
// them, or out to a point. A thing the document lacks (logged where it was looked up) is only
// waited for, on the step, so that the stages after it still come.
class StepSlides {
 public:
  StepSlides() = delete;

  static void in(CookingStep* step, engine::Node* node, float delay, float seconds, const std::function<void()>& end);
  static void out(CookingStep* step, engine::Node* node, const engine::Vec2& to, float delay, float seconds,
                  const std::function<void()>& end);
};
