/*
 * Puts the dish held in the save data on a seat's plate and counts the bites taken from it.
 * serve() starts a meal and must come before its bites, because it resets the count; bite() then
 * looks the held dish up afresh and passes it the new count. No pointer to the dish is kept
 * between the calls.
 */
#include "scenes/restaurant/ModelMeal.h"

#include <string>

#include "document/VoSkeletonAnimation.h"
#include "engine/platform/Log.h"
#include "gameplay/GameUtils.h"
#include "platform/VoUtils.h"
#include "shell/Food.h"
#include "shell/GameSaveData.h"
#include "shell/ZOrder.h"

namespace {

void logMeal(int modelNO, const char* what, const std::string& name) {
  engine::logPrint(engine::LogPriority::WARN, "Model", "model %d: %s %s", modelNO, what, name.c_str());
}

Food* heldDish() { return dynamic_cast<Food*>(GameSaveData::getInstance()->getFood()); }

}  // namespace

void ModelMeal::serve(engine::Node* plateLayer, int modelNO, int seat) {
  // The defaults are set before the early returns, so a guest without a dish still gets a
  // countable meal that starts at 0.
  biteCount_ = 0;
  eatKind_ = 1;
  eatCount_ = 3;
  Food* food = heldDish();
  if (!food) {
    logMeal(modelNO, "is served, but no dish is held;", "nothing shown");
    return;
  }
  eatKind_ = food->getEatIndex();
  eatCount_ = food->getEatCount();
  if (!plateLayer) {
    logMeal(modelNO, "is served without a plate layer;", "the dish is not shown");
    return;
  }
  // Food tag 7 looks for the anchor "p007".
  const std::string anchorName = VoUtils::stringAddInt("p", food->getFoodTag(), 3);
  engine::Node* anchor = plateLayer->getChildByName(anchorName);
  engine::Node* plate = plateLayer->getChildByName("plate");
  engine::Node* dish = anchor && anchor->getParent() ? food->getP051Food(seat) : nullptr;
  if (!dish) {
    logMeal(modelNO, "cannot show its dish at the plate anchor", anchorName);
  } else {
    // A node can have one parent, so the dish leaves its old one before addChild().
    if (dish->getParent()) dish->removeFromParentAndCleanup(false);
    dish->setPosition(anchor->getPosition());
    dish->setName("showFood");
    anchor->getParent()->addChild(dish, anchor->getLocalZOrder());
  }
  if (food->needHidePlate() && plate) plate->setVisible(false);
  if (dish) GameUtils::onPlayParticle(dish, "hit", engine::Vec2::ZERO, "xxx", 0);
  if (plate) GameUtils::playParticle(plate, "particles/food.plist", engine::Vec2::ZERO, ZOrder::kOverPopups, true);
}

void ModelMeal::bite(VoSkeletonAnimation* overlay) {
  // The count goes up first, so the first bite passes 1; it also goes up when no dish is held.
  ++biteCount_;
  if (Food* food = heldDish()) food->eatFood(biteCount_, overlay);
}
