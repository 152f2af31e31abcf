/*
 * Prepares the tray and leaves the baking to oven_, which is driven by a settings record and two
 * callbacks. Set-up copies the carried bowl onto the tray, looks for the cheese in that copy and
 * hands cheese and face to the oven as raw and done food; the oven starts once the scene
 * transition has ended. When it reports its finish, ovenFinish() locks the scene and ends the dish
 * with the stored soup type.
 */
#include "scenes/dishes/P009_04.h"

#include <utility>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/platform/Log.h"
#include "framework/VoSprite.h"
#include "shell/GameManager.h"
#include "shell/GameSaveData.h"
#include "shell/ZOrder.h"

namespace {

const PBase::Registration<P009_04> s_loader(GAME_P009_04);

constexpr int kBakeSeconds = 5;
// The tray waits this far down, well below the oven, until it rises in.
constexpr float kTrayParkedY = -800.f;
constexpr int kBowlZOrder = ZOrder::kOverContent;
// The laid cheese shows almost at once on the copy.
constexpr float kCheeseSettleTimeScale = 50.f;
// The bowl sits flattened on the tray, a little lower.
constexpr float kBowlScaleX = 0.75f;
constexpr float kBowlScaleY = 0.4f;
constexpr float kBowlDrop = 20.f;
constexpr int kLastSoupType = 5;

}  // namespace

// The flags are static and outlive the step, so without this a second visit would start with the
// ticks of the first.
P009_04::P009_04() { g_bP009PlayTimeSound.fill(false); }

void P009_04::setUpStep() { initScenceData(); }

void P009_04::initScenceData() {
  engine::Node* thing = findNode("thing");
  tray_ = thing ? findChild(thing, kTray) : nullptr;
  engine::Node* lastLayer = tray_ ? findChild(tray_, "last_layer") : nullptr;
  // Has to run before the oven's settings are filled, because it sets cheese_, which decides
  // whether there is any raw food.
  copyCarriedBowl(lastLayer);
  if (lastLayer) {
    // Scaling the holder flattens the copied bowl together with everything laid on it.
    lastLayer->setScale(kBowlScaleX, kBowlScaleY);
    lastLayer->setPositionY(lastLayer->getPositionY() - kBowlDrop);
  }
  face_ = tray_ ? dynamic_cast<VoSprite*>(findChild(tray_, "face")) : nullptr;
  if (face_) {
    face_->setVisible(true);
    // Visible but fully transparent, so raising the opacity alone can bring the baked face
    // through.
    face_->setOpacity(0);
    face_->loadSpriteTexture(kFaceImage, false, true);
  }

  Oven::Settings settings;
  settings.bakeSeconds = kBakeSeconds;
  settings.tray = kTray;
  settings.tickFlags = &g_bP009PlayTimeSound;
  settings.style = OvenStyle::soupOven();
  // The cheese melts away and the baked face comes through; without a bowl only the face.
  if (cheese_) settings.rawFood.push_back(cheese_);
  if (face_) settings.doneFood.push_back(face_);
  settings.baked = [this] {
    if (backButton) backButton->setEnabled(false, true);
  };
  settings.ovenFinish = [this] { ovenFinish(); };
  oven_.setUp(this, std::move(settings));
  if (tray_) tray_->setPositionY(kTrayParkedY);
}

void P009_04::copyCarriedBowl(engine::Node* lastLayer) {
  GameManager* carried = GameManager::getInstance();
  auto* bowl = dynamic_cast<VoSprite*>(carried->getReplaceNode());
  if (!bowl || !lastLayer) {
    engine::log("P009_04: %s; the soup bakes without its bowl",
                bowl ? "no \"last_layer\" on the tray to put the bowl in" : "no bowl was carried from the toppings");
    // Whatever was carried is of no use here and must not outlive the dish.
    carried->releaseReplace();
    return;
  }
  // The copy is made before releaseReplace() lets the carried bowl go; from then on the step works
  // only with the copy.
  VoBase* copy = bowl->cloneToNode(lastLayer, kBowlZOrder, false, true);
  bowl_ = copy ? dynamic_cast<VoSprite*>(copy->nodeInstance()) : nullptr;
  if (bowl_) {
    bowl_->setPosition(engine::Vec2::ZERO);
    if (auto* cheese = findChildAs<VoSkeletonAnimation>(bowl_, "ani_chesse")) {
      // At 50 times the speed, a one-second animation is over in 0.02 seconds.
      cheese->setTimeScale(kCheeseSettleTimeScale);
      cheese->playAnimation("aniPut", false, 0);
      cheese_ = cheese;
    } else {
      engine::log("P009_04: the carried bowl has no cheese \"ani_chesse\"; only its face bakes");
    }
  } else {
    engine::log("P009_04: the carried bowl could not be copied; the soup bakes without it");
  }
  carried->releaseReplace();
}

void P009_04::onEnterTransitionDidFinish() {
  CookingStep::onEnterTransitionDidFinish();
  startGame();
}

void P009_04::startGame() { oven_.startGame(); }

void P009_04::ovenFinish() {
  hideBackButton();
  if (sceneJson) sceneJson->setEnabled(false, true);
  int type = GameSaveData::getInstance()->getP009FoodType();
  // Types 1 to 5 are recipes and 0 means none. A type of 6 is logged and becomes 0, so the dish
  // still ends normally.
  if (type < 0 || type > kLastSoupType) {
    engine::log("P009_04: soup type %d is none of the recipes; none is marked", type);
    type = 0;
  }
  endDish(tray_, FOOD_ONION_SOUP, type);
}
