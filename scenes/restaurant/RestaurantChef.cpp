/*
 * Puts the chosen chef and its portrait into the restaurant, or prepares the choice while the
 * saved selection is negative. In that case build keeps the choice hidden, onVisitStarted records
 * that it is due, and showChoice opens it; its closing leads back into build and then brings the
 * guest, the menu and the display. With a saved selection, build may first place the chef of the
 * last visit, and swapIfChanged later puts the current one in its place.
 */
#include "scenes/restaurant/RestaurantChef.h"

#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "framework/VoSprite.h"
#include "scenes/restaurant/Chef.h"
#include "scenes/restaurant/P051.h"
#include "scenes/restaurant/P059.h"
#include "shell/GameSaveData.h"
#include "shell/SettingsKeys.h"
#include "shell/ZOrder.h"

namespace {

constexpr int kBoyChoice = 1;
constexpr int kChefChoiceZOrder = ZOrder::kFront;
constexpr const char* kBoyPortrait = "game/p051_scene/floor1/boy.png";
constexpr const char* kGirlPortrait = "game/p051_scene/floor1/girl.png";
// The sparkle of a chef that has just come, above its feet.
constexpr const char* kChefArrivalParticles[] = {"vary01", "vary02"};
const engine::Vec2 kChefArrivalOffset(0.f, 150.f);

int chosenChef(int fallback) { return GameSaveData::getInstance()->getNpcSelected(fallback); }

}  // namespace

RestaurantChef::RestaurantChef(P051& scene) : scene_(scene) {}

void RestaurantChef::build(bool afterChoice) {
  if (engine::Node* shadow = scene_.findNode("role_shadow")) shadow->setVisible(false);
  if (chosenChef(-1) < 0) {
    if (portrait_) portrait_->setVisible(false);
    // build may run again while nothing is chosen; the choice already made is kept instead of
    // adding a second one.
    if (choice_) return;
    choice_ = P059::create();
    if (!choice_) {
      engine::log("P051: the chef choice cannot be built; the visit has no chef");
      return;
    }
    choice_->setVisible(false);
    scene_.addChild(choice_, kChefChoiceZOrder);
    return;
  }
  GameSaveData* save = GameSaveData::getInstance();
  // Another scene may have switched the chef: the chef of the last visit shows first and is
  // swapped after the entrance.
  const int shown = save->getPreNpcSelectedIdx() >= 1 ? save->getPreNpcSelectedIdx() : chosenChef(kBoyChoice);
  // With a previous chef of 2 and a saved choice of 1, chef 2 is placed and this becomes true.
  // With a previous value of -1 the saved choice itself shows and this is false.
  changed_ = shown != chosenChef(kBoyChoice);
  // Cleared once read, so the remembered chef counts for one build only.
  save->setPreNpcSelectedIdx(-1);
  notChosen_ = false;
  if (engine::Node* shadow = scene_.findNode("role_shadow")) shadow->setVisible(true);

  chef_ = place(shown);
  showPortrait(shown);
  if (!chef_) return;
  if (engine::UserDefault::getInstance()->getBoolForKey(SettingsKeys::kIsRoleUpdate, false)) {
    chef_->showFaceBubble(scene_.findNode("role_think_sk"), chef_->getScale());
  }
  if (afterChoice) sparkle();
}

void RestaurantChef::onVisitStarted() { notChosen_ = chosenChef(-1) < 0; }

void RestaurantChef::swapIfChanged() {
  // changed_ is not tested here. The caller has to ask changedSinceLastVisit first, or an
  // unchanged chef is replaced by itself with a sparkle.
  if (chosenChef(-1) < 0) return;
  if (chef_) {
    chef_->removeFromParent();
    chef_ = nullptr;
  }
  const int choice = chosenChef(-1);
  chef_ = place(choice);
  showPortrait(choice);
  if (chef_) sparkle();
}

void RestaurantChef::sparkle() {
  // The particles are attached to chef_, so callers check first that there is one.
  for (const char* particle : kChefArrivalParticles) scene_.playParticle(chef_, particle, kChefArrivalOffset);
}

Chef* RestaurantChef::place(int choice) {
  Chef* made = Chef::create(choice == kBoyChoice ? Model::kBoyChef : Model::kGirlChef);
  if (!made) {
    engine::log("P051: the chef %d cannot be built; the counter stays empty", choice);
    return nullptr;
  }
  if (!P051::placeAt(made, scene_.findNode("role_pos"))) {
    engine::log("P051: the chef has no place (\"role_pos\"); the counter stays empty");
    return nullptr;
  }
  // The callback captures the scene alone, so a tap on the chef does not depend on this object.
  P051* scene = &scene_;
  made->setOwned(scene);
  made->setChefClickCallBack([scene](RestaurantEntry type) { scene->gotoOtherScene(type); });
  made->setToRight();
  made->playAniIdleFront();
  return made;
}

void RestaurantChef::showPortrait(int choice) {
  if (!portrait_) return;
  portrait_->loadSpriteTexture(choice == kBoyChoice ? kBoyPortrait : kGirlPortrait, false, true);
  portrait_->setVisible(true);
}

void RestaurantChef::showChoice() {
  // choice_ must exist here; choiceWaiting tells whether it does.
  choice_->setCloseMcCallBack([this] { onChoiceClosed(); });
  choice_->setVisible(true);
  choice_->show();
}

void RestaurantChef::onChoiceClosed() {
  if (choice_) choice_->setVisible(false);
  // The chef comes before the guest, since greetGuest and sayHello do nothing without one. If the
  // choice closes with nothing selected, build adds no chef, yet the guest and the display still
  // come.
  build(true);
  scene_.addOneGuest();
  scene_.showPopupMenu();
  scene_.showDisplay(true);
  sayHello();
}

void RestaurantChef::greetGuest(bool inHall) {
  if (!chef_) return;
  if (inHall) chef_->sayHiEffect();
  chef_->playHelloOnce();
}

void RestaurantChef::sayHello() {
  if (chef_) chef_->sayHelloEffect();
}
