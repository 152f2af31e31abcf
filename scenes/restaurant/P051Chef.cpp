// The restaurant's chef, its choice on the first visit, the head-up display and the pop-up of the
// new clothes and kitchen tools the chef earned.

#include "engine/platform/Log.h"
#include "shell/Common.h"
#include "engine/platform/UserDefault.h"
#include "framework/VoSprite.h"
#include "scenes/restaurant/Chef.h"
#include "scenes/restaurant/P051.h"
#include "scenes/restaurant/P059.h"
#include "scenes/restaurant/RestaurantDecorations.h"
#include "scenes/restaurant/UpGradeLayer.h"
#include "scenes/restaurant/UILayer.h"
#include "shell/GameSaveData.h"
#include "shell/SettingsKeys.h"
#include "shell/ZOrder.h"

namespace {

// Any other choice number means the girl, in placeChef and showPortrait alike: 2 gives her figure
// and portrait, and so would 0.
constexpr int kBoyChoice = 1;
constexpr int kUILayerZOrder = 100;
constexpr int kChefChoiceZOrder = ZOrder::kFront;
constexpr int kPopupZOrder = ZOrder::kPopup;
constexpr const char* kBoyPortrait = "game/p051_scene/floor1/boy.png";
constexpr const char* kGirlPortrait = "game/p051_scene/floor1/girl.png";
// The sparkle of a chef that has just come, above its feet.
constexpr const char* kChefArrivalParticles[] = {"vary01", "vary02"};
const engine::Vec2 kChefArrivalOffset(0.f, 150.f);

// Callers pass -1 to test whether a choice exists at all, and kBoyChoice where a usable number is
// needed.
int chosenChef(int fallback) { return GameSaveData::getInstance()->getNpcSelected(fallback); }

}  // namespace

// Taps on the display go to gotoOtherScene, the same entry the chef's taps use. If the display
// cannot be built, uiLayer_ stays null, so code that uses it later has to test it.
void P051::initUILayer() {
  uiLayer_ = UILayer::create();
  if (!uiLayer_) {
    engine::log("P051: the head-up display cannot be built; the restaurant runs without it");
    return;
  }
  uiLayer_->setItemClickCallBack([this](RestaurantEntry item) { gotoOtherScene(item); });
  uiLayer_->setHeartUpgradeCallBack([this] {
    uiLayer_->hideGiftItem();
    decorations_->popGiftLayerByLevelUp();
  });
  addChild(uiLayer_, kUILayerZOrder);
}

// Has two outcomes. Without a stored choice it only prepares the hidden P059 choice; with one it
// places the chef and the portrait. The first visit therefore runs it twice, the second time from
// onChefChoiceClosed.
void P051::initChef(bool afterChoice) {
  if (engine::Node* shadow = findNode("role_shadow")) shadow->setVisible(false);
  if (chosenChef(-1) < 0) {
    if (portrait_) portrait_->setVisible(false);
    // A repeated call before the choice is made keeps the choice already built instead of stacking
    // a second one.
    if (chefChoice_) return;
    chefChoice_ = P059::create();
    if (!chefChoice_) {
      engine::log("P051: the chef choice cannot be built; the visit has no chef");
      return;
    }
    // The choice stays hidden until showChefChoice gives it its close callback and shows it.
    chefChoice_->setVisible(false);
    addChild(chefChoice_, kChefChoiceZOrder);
    return;
  }
  GameSaveData* save = GameSaveData::getInstance();
  // Another scene may have switched the chef: the chef of the last visit shows first and is
  // swapped after the entrance.
  const int shown = save->getPreNpcSelectedIdx() >= 1 ? save->getPreNpcSelectedIdx() : chosenChef(kBoyChoice);
  // With a previous chef of 2 and a stored choice of 1, shown is 2 and this becomes true; with no
  // previous chef both sides are equal and it is false.
  chefChanged_ = shown != chosenChef(kBoyChoice);
  // The previous chef counts for one visit only; left in place, it would be shown first again at
  // the next build.
  save->setPreNpcSelectedIdx(-1);
  chefNotChosen_ = false;
  if (engine::Node* shadow = findNode("role_shadow")) shadow->setVisible(true);

  chef_ = placeChef(shown);
  showPortrait(shown);
  if (!chef_) return;
  if (engine::UserDefault::getInstance()->getBoolForKey(SettingsKeys::kIsRoleUpdate, false)) {
    chef_->showFaceBubble(findNode("role_think_sk"), chef_->getScale());
  }
  if (afterChoice) {
    for (const char* particle : kChefArrivalParticles) playParticle(chef_, particle, kChefArrivalOffset);
  }
}

// Removes the old figure before placing the chosen one, so two chefs never stand at the counter.
// If the new one cannot be placed, chef_ stays null while the portrait already shows the new
// choice.
void P051::changeChef() {
  if (chosenChef(-1) < 0) return;
  if (chef_) {
    chef_->removeFromParent();
    chef_ = nullptr;
  }
  const int choice = chosenChef(-1);
  chef_ = placeChef(choice);
  showPortrait(choice);
  if (!chef_) return;
  for (const char* particle : kChefArrivalParticles) playParticle(chef_, particle, kChefArrivalOffset);
}

// Returns null unless the figure was both built and attached at "role_pos"; owner, callback and
// pose are set only after that.
Chef* P051::placeChef(int choice) {
  Chef* made = Chef::create(choice == kBoyChoice ? Model::kBoyChef : Model::kGirlChef);
  if (!made) {
    engine::log("P051: the chef %d cannot be built; the counter stays empty", choice);
    return nullptr;
  }
  if (!placeAt(made, findNode("role_pos"))) {
    engine::log("P051: the chef has no place (\"role_pos\"); the counter stays empty");
    return nullptr;
  }
  made->setOwned(this);
  made->setChefClickCallBack([this](RestaurantEntry type) { gotoOtherScene(type); });
  made->setToRight();
  made->playAniIdleFront();
  return made;
}

void P051::showPortrait(int choice) {
  if (!portrait_) return;
  portrait_->loadSpriteTexture(choice == kBoyChoice ? kBoyPortrait : kGirlPortrait, false, true);
  portrait_->setVisible(true);
}

void P051::showChefChoice() {
  chefChoice_->setCloseMcCallBack([this] { onChefChoiceClosed(); });
  chefChoice_->setVisible(true);
  chefChoice_->show();
}

// initChef comes first because it clears the mark that no chef is chosen; with the mark still set,
// addOneGuest would bring nobody.
void P051::onChefChoiceClosed() {
  if (chefChoice_) chefChoice_->setVisible(false);
  initChef(true);
  addOneGuest();
  showPopupMenu();
  showDisplay(true);
  if (chef_) chef_->sayHelloEffect();
}

// ----- new clothes and kitchen tools -----

void P051::addUpgradeLayer() {
  GameSaveData* save = GameSaveData::getInstance();
  // One filled list is enough for the pop-up; with both empty the method ends before the sound.
  if (save->getGotCloths().empty() && save->getGotCookTools().empty()) return;
  Common::sound.play("Dazer:level");
  UpGradeLayer* popup = UpGradeLayer::create();
  if (!popup) {
    engine::log("P051: the pop-up of the new clothes and kitchen tools cannot be built; it is not shown");
    return;
  }
  addChild(popup, kPopupZOrder);
  popup->show();
}
