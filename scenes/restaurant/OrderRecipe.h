#pragma once

#include <string>

#include "engine/base/Types.h"

struct CookBookTemplate;
class VoLayerJson;

namespace engine {
class Node;
}

// What the order card shows of the dish: its picture, name, course and cooking title, the price
// the guest pays and the recipe's steps on the strip of their number. The price is drawn once per
// dish from the recipe's options and kept in the save data; the name shrinks to fit its box.
class OrderRecipe {
 public:
  // The named child of the side's part of the card; null, logged, when missing.
  static engine::Node* sideChild(VoLayerJson* document, engine::Node* side, const char* part, const char* name);
  // The dish name's scale that fits the label's content into the box, from its base scale.
  static float fittedNameScale(float baseScale, const engine::Size& content, const engine::Size& box);

  // Fills the shown side of the card for the dish (0 to 9); a dish without a recipe row shows its
  // picture only.
  void fill(VoLayerJson* document, engine::Node* side, int dish);
  // The price text of the dish, drawn from the options when none is kept yet.
  std::string price(int dish, const std::string& options) const;

 private:
  // The name's base scale before the first fill has measured it.
  static constexpr float kNameScaleUnmeasured = -233.f;

  void fillTexts(VoLayerJson* document, engine::Node* side, const CookBookTemplate& row, int dish) const;
  void fillSteps(VoLayerJson* document, engine::Node* side, const CookBookTemplate& row, int dish) const;
  void fitName(VoLayerJson* document, engine::Node* side);

  float nameBaseScale_ = kNameScaleUnmeasured;
};
