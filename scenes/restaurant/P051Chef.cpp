// The restaurant's chef, its choice on the first visit and the head-up display.

#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "framework/VoSprite.h"
#include "scenes/restaurant/Chef.h"
#include "scenes/restaurant/P051.h"
#include "scenes/restaurant/P059.h"
#include "scenes/restaurant/UILayer.h"
#include "shell/GameSaveData.h"
#include "shell/SettingsKeys.h"
#include "shell/ZOrder.h"

namespace {

constexpr int kBoyChoice = 1;
constexpr int kUILayerZOrder = 100;
constexpr int kChefChoiceZOrder = ZOrder::kFront;
constexpr const char* kBoyPortrait = "game/p051_scene/floor1/boy.png";
constexpr const char* kGirlPortrait = "game/p051_scene/floor1/girl.png";
// The sparkle of a chef that has just come, above its feet.
constexpr const char* kChefArrivalParticles[] = {"vary01", "vary02"};
const engine::Vec2 kChefArrivalOffset(0.f, 150.f);

int chosenChef(int fallback) { return GameSaveData::getInstance()->getNpcSelected(fallback); }

}  // namespace

void P051::initUILayer() {
  uiLayer = UILayer::create();
  if (!uiLayer) {
    engine::log("P051: the head-up display cannot be built; the restaurant runs without it");
    return;
  }
  uiLayer->setItemClickCallBack([this](int item) { gotoOtherScene(item); });
  uiLayer->setHeartUpgradeCallBack([this] {
    uiLayer->hideGiftItem();
    popGiftLayerByLevelUp();
  });
  addChild(uiLayer, kUILayerZOrder);
}

void P051::initChef(bool afterChoice) {
  if (engine::Node* shadow = findNode("role_shadow")) shadow->setVisible(false);
  if (chosenChef(-1) < 0) {
    if (portrait) portrait->setVisible(false);
    if (chefChoice) return;
    chefChoice = P059::create();
    if (!chefChoice) {
      engine::log("P051: the chef choice cannot be built; the visit has no chef");
      return;
    }
    chefChoice->setVisible(false);
    addChild(chefChoice, kChefChoiceZOrder);
    return;
  }
  GameSaveData* save = GameSaveData::getInstance();
  // Another scene may have switched the chef: the chef of the last visit shows first and is
  // swapped after the entrance.
  const int shown = save->getPreNpcSelectedIdx() >= 1 ? save->getPreNpcSelectedIdx() : chosenChef(kBoyChoice);
  chefChanged = shown != chosenChef(kBoyChoice);
  save->setPreNpcSelectedIdx(-1);
  chefNotChosen = false;
  if (engine::Node* shadow = findNode("role_shadow")) shadow->setVisible(true);

  chef = placeChef(shown);
  showPortrait(shown);
  if (!chef) return;
  if (engine::UserDefault::getInstance()->getBoolForKey(SettingsKeys::kIsRoleUpdate, false)) {
    chef->showFaceBubble(findNode("role_think_sk"), chef->getScale());
  }
  if (afterChoice) {
    for (const char* particle : kChefArrivalParticles) playParticle(chef, particle, kChefArrivalOffset);
  }
}

void P051::changeChef() {
  if (chosenChef(-1) < 0) return;
  if (chef) {
    chef->removeFromParent();
    chef = nullptr;
  }
  const int choice = chosenChef(-1);
  chef = placeChef(choice);
  showPortrait(choice);
  if (!chef) return;
  for (const char* particle : kChefArrivalParticles) playParticle(chef, particle, kChefArrivalOffset);
}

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
  made->setChefClickCallBack([this](int type) { gotoOtherScene(type); });
  made->setToRight();
  made->playAniIdleFront();
  return made;
}

void P051::showPortrait(int choice) {
  if (!portrait) return;
  portrait->loadSpriteTexture(choice == kBoyChoice ? kBoyPortrait : kGirlPortrait, false, true);
  portrait->setVisible(true);
}

void P051::showChefChoice() {
  chefChoice->setCloseMcCallBack([this] { onChefChoiceClosed(); });
  chefChoice->setVisible(true);
  chefChoice->show();
}

void P051::onChefChoiceClosed() {
  if (chefChoice) chefChoice->setVisible(false);
  initChef(true);
  addOneGuest();
  showPopupMenu();
  if (uiLayer) uiLayer->showUILayer(true);
  if (chef) chef->sayHelloEffect();
}
