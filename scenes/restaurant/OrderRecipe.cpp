/*
 * Turns a dish number into the contents of one side of the order card. Filling starts with the
 * picture, then looks up the recipe row that the texts, step strip and name fitting depend on.
 * Missing nodes are passed over one by one, so an incomplete layout still shows the rest. The
 * price takes a detour through the save data, and the name's first measured scale stays in the
 * object between fills.
 */
#include "scenes/restaurant/OrderRecipe.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "document/SceneLookup.h"
#include "document/VoLayerJson.h"
#include "engine/nodes/Label.h"
#include "engine/platform/Log.h"
#include "framework/VoSprite.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "shell/GameSaveData.h"
#include "tables/CookBookTemplate.h"
#include "tables/MessageTemplate.h"

namespace {

constexpr const char* kScene = "ReadyLayer";
constexpr int kFirstStepStrip = 4;
constexpr int kLastStepStrip = 6;
// U+FFE5, the full-width yuan sign.
constexpr const char* kPriceFormat = "\xEF\xBF\xA5 %d.00";

std::string text(const std::string& key) {
  const MessageTemplate* row = ConfigDataTemplate<MessageTemplate>::Find(key);
  if (!row) engine::log("%s: no text \"%s\"; it shows empty", kScene, key.c_str());
  return row ? row->text : std::string();
}

// A null node or one that is no label fails the cast and is ignored, so callers pass lookup
// results straight in.
void setLabel(engine::Node* node, const std::string& value) {
  if (auto* label = dynamic_cast<engine::Label*>(node)) label->setString(value);
}

}  // namespace

engine::Node* OrderRecipe::sideChild(VoLayerJson* document, engine::Node* side, const char* part, const char* name) {
  const SceneLookup find(kScene, document);
  engine::Node* holder = side ? find.child(side, part) : nullptr;
  return holder ? find.child(holder, name) : nullptr;
}

float OrderRecipe::fittedNameScale(float baseScale, const engine::Size& content, const engine::Size& box) {
  if (box.width <= 0.f || box.height <= 0.f) {
    return baseScale;
  }
  // Both ratios compare the scaled text with the box, and the larger overflow decides. At base
  // scale 1, a 300 by 40 text in a 200 by 50 box gives 1.5 and 0.8, so the result is 1 / 1.5,
  // about 0.67. A text that fits keeps its base scale and is not enlarged.
  const float s = content.width * baseScale / box.width;
  const float u = content.height * baseScale / box.height;
  if (s >= u && s > 1.f) return baseScale / s;
  if (u > s && u > 1.f) return baseScale / u;
  return baseScale;
}

void OrderRecipe::fill(VoLayerJson* document, engine::Node* side, int dish) {
  if (auto* food = dynamic_cast<VoSprite*>(sideChild(document, side, "bookLayer", "food"))) {
    // Dishes count from 0 but files and recipe rows from 1: dish 0 uses p001.png and row cb01.
    food->loadSpriteTexture(NumberedText::of("game/p022_ready/food/p%03d.png", dish + 1), false, true);
  }
  const CookBookTemplate* row = ConfigDataTemplate<CookBookTemplate>::Find(NumberedText::of("cb%02d", dish + 1));
  if (!row) {
    engine::log("%s: no recipe row for dish %d; the card shows no texts or steps", kScene, dish);
    return;
  }
  fillTexts(document, side, *row, dish);
  fillSteps(document, side, *row, dish);
  // Must follow fillTexts, because it measures the name that was just set.
  fitName(document, side);
}

void OrderRecipe::fillTexts(VoLayerJson* document, engine::Node* side, const CookBookTemplate& row, int dish) const {
  setLabel(sideChild(document, side, "textLayer", "name"), text(row.nameKey));
  setLabel(sideChild(document, side, "textLayer", "type"), text(row.typeKey));
  setLabel(sideChild(document, side, "textLayer", "cook"), text(row.titleKey));
  setLabel(sideChild(document, side, "textLayer", "price"), price(dish, row.prices));
}

void OrderRecipe::fillSteps(VoLayerJson* document, engine::Node* side, const CookBookTemplate& row, int dish) const {
  const SceneLookup find(kScene, document);
  engine::Node* shownStrip = nullptr;
  for (int steps = kFirstStepStrip; steps <= kLastStepStrip; ++steps) {
    engine::Node* strip = find.child(side, NumberedText::of("%dstepLayer", steps).c_str());
    if (!strip) continue;
    // Each strip found is hidden first, so a strip left from an earlier dish with another step
    // count does not stay on the card.
    strip->setVisible(false);
    if (steps == row.stepCount) shownStrip = strip;
  }
  if (!shownStrip) {
    engine::log("%s: no step strip for %d steps; the card shows no steps", kScene, row.stepCount);
    return;
  }
  shownStrip->setVisible(true);
  const std::string caption = text(row.stepKey);
  for (int i = 1; i <= row.stepCount; ++i) {
    if (auto* picture = dynamic_cast<VoSprite*>(find.child(shownStrip, NumberedText::of("step%d", i).c_str()))) {
      picture->loadSpriteTexture(NumberedText::of("game/p022_ready/step/p%03d_%02d.png", dish + 1, i), false, true);
    }
    // Each step starts from a fresh copy of the caption, since the replacement uses up the "%d"
    // placeholder.
    std::string numbered = caption;
    VoUtils::replace(numbered, "%d", std::to_string(i));
    setLabel(find.child(shownStrip, NumberedText::of("step%d_txt", i).c_str()), numbered);
  }
}

void OrderRecipe::fitName(VoLayerJson* document, engine::Node* side) {
  const SceneLookup find(kScene, document);
  auto* name = dynamic_cast<engine::Label*>(sideChild(document, side, "textLayer", "name"));
  engine::Node* limit = find.node("name_limited");
  if (!name || !limit) {
    return;
  }
  // Measured only once: after a long name the label carries a shrunken scale, and taking that as
  // the base would make names smaller from fill to fill.
  if (nameBaseScale_ == kNameScaleUnmeasured) nameBaseScale_ = name->getScale();
  name->setScale(nameBaseScale_);
  name->setScale(fittedNameScale(nameBaseScale_, name->getContentSize(), limit->getContentSize()));
}

std::string OrderRecipe::price(int dish, const std::string& options) const {
  GameSaveData* save = GameSaveData::getInstance();
  GameSaveData::IntList prices = save->getFoodPrices();
  const bool known = dish >= 0 && dish < static_cast<int>(prices.size());
  int price = known ? prices[dish] : -1;
  // A kept price below 1 counts as not drawn yet.
  if (price < 1) {
    std::vector<std::string> pieces;
    GameSaveData::split(options, ":", pieces);
    const std::string& drawn = pieces[VoUtils::randomInt(static_cast<int>(pieces.size()))];
    // strtol sets errno on overflow but does not clear it on success, so an old error must be
    // removed first. The end pointer rejects "12a" and an empty piece.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(drawn.c_str(), &end, 10);
    if (end == drawn.c_str() || *end != '\0' || errno != 0 || value < 1 || value > 1000000) {
      // A price the guest cannot pay is not remembered: the next order draws again.
      engine::log("%s: the price option \"%s\" of dish %d is no price", kScene, drawn.c_str(), dish);
      price = 0;
    } else {
      price = static_cast<int>(value);
      // A dish outside the saved list still gets a price to show, but there is no slot to keep it
      // in.
      if (known) {
        prices[dish] = price;
        save->setFoodPrices(prices);
      }
    }
  }
  return NumberedText::of(kPriceFormat, price);
}
