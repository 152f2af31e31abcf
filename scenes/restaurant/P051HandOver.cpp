// The one hand-over of a visit: the order taken to the kitchen, or the entry into another scene
// (the staff scene, a mini-game, the recipe book); and the gift pop-up the same entries open.

#include <string>

#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "platform/NumberedText.h"
#include "scenes/restaurant/P051.h"
#include "scenes/restaurant/RestaurantDecorations.h"
#include "scenes/restaurant/RestaurantFloors.h"
#include "scenes/restaurant/SeatRecord.h"
#include "shell/Common.h"
#include "shell/Food.h"
#include "shell/GameSaveData.h"
#include "shell/Loading.h"
#include "shell/SceneFlow.h"
#include "shell/SettingsKeys.h"

// ----- the other scenes -----

bool P051::startHandOver(HandOver kind) {
  if (handOver_) {
    return false;
  }
  handOver_ = kind;
  return true;
}

void P051::gotoOtherScene(RestaurantEntry type) {
  // Once a scene was asked for, the entry taken is the one stored for it.
  if (handOver_ || Loading::isSwitching()) {
    return;
  }
  if (type == RestaurantEntry::Gift) {
    decorations_->openGiftLayer(false);
    return;
  }
  SceneExit exit = SceneExit::Home;
  if (!SceneFlow::exitOfEntry(type, &exit)) {
    return;
  }
  startHandOver(HandOver::OtherScene);
  GameSaveData* save = GameSaveData::getInstance();
  engine::UserDefault* settings = engine::UserDefault::getInstance();
  const int roomBefore = save->getRoomIdxIntoGame();
  const std::string nodeBefore = save->getMiniGameNode();
  const bool roleUpdateBefore = settings->getBoolForKey(SettingsKeys::kIsRoleUpdate, false);

  const int view = floors_->view();
  save->setRoomIdxIntoGame(view);
  switch (type) {
    case RestaurantEntry::Staff:
      settings->setBoolForKey(SettingsKeys::kIsRoleUpdate, false);
      settings->flush();
      break;
    case RestaurantEntry::Lamp:
      save->setMiniGameNode(NumberedText::of("light_near_f%d", view));
      break;
    case RestaurantEntry::Puddle:
      save->setMiniGameNode(NumberedText::of("f%d_water", view));
      break;
    case RestaurantEntry::Dirt:
      save->setMiniGameNode("dirty");
      break;
    default:
      break;
  }
  if (SceneFlow::moveOn(GAME_P051, exit)) {
    return;
  }
  // Nothing is left for: the restaurant stays as it was and every entry works again.
  engine::log("P051: the switch to scene %d was refused; the restaurant stays",
              static_cast<int>(SceneFlow::targetOf(GAME_P051, exit)));
  save->setRoomIdxIntoGame(roomBefore);
  save->setMiniGameNode(nodeBefore);
  if (type == RestaurantEntry::Staff && roleUpdateBefore) {
    settings->setBoolForKey(SettingsKeys::kIsRoleUpdate, true);
    settings->flush();
  }
  handOver_.reset();
}

// ----- the order for the kitchen -----

void P051::playStep(int dish, int seat) {
  if (!startHandOver(HandOver::Dish)) {
    return;
  }
  Common::sound.play("Common:button");
  GameSaveData* save = GameSaveData::getInstance();
  save->setEatIdxIntoGame(seat);
  save->setFoodIdxIntoGame(dish);
  // The plate is cleared for the new dish, whose remains it will show.
  SeatRecord record = SeatRecord::read(seat);
  record.ateFood.clear();
  record.ateDish = dish;
  record.write(seat);
  if (Food* food = dynamic_cast<Food*>(save->getFood())) {
    food->releaseFood();
    save->setFood(nullptr);
  }
  save->setPokedexPageIdx(-1);
  save->setScore(0);
  // An action of the scene: the switch is asked only while the scene still runs.
  delayExecute(kHandOverSeconds, [dish] { SceneFlow::moveOn(GAME_P051, SceneExit::DishChosen, dish); });
}

void P051::onPopupMenuClick(engine::Node* node, VoTouchEvent* event) {
  if (handOver_) {
    return;
  }
  PBase::onPopupMenuClick(node, event);
}
