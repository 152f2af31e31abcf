/*
 * Lets the restaurant be left for one purpose at a time and stores what the next scene will read.
 * kind_ is the lock: enter and cook both take it through start before they store anything, and a
 * second request is ignored while it is held. enter asks for the switch at once and undoes its
 * changes if that is refused, while cook stores the order and asks after a short delay.
 */
#include "scenes/restaurant/RestaurantHandOver.h"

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
#include "shell/SettingsKeys.h"

RestaurantHandOver::RestaurantHandOver(P051& scene) : scene_(scene) {}

bool RestaurantHandOver::start(Kind kind) {
  if (kind_) {
    return false;
  }
  kind_ = kind;
  return true;
}

void RestaurantHandOver::enter(RestaurantEntry type) {
  // Once a scene was asked for, the entry taken is the one stored for it.
  if (kind_ || Loading::isSwitching()) {
    return;
  }
  // Handled before the lock is taken, since the pop-up opens inside the restaurant and nothing is
  // being left.
  if (type == RestaurantEntry::Gift) {
    scene_.decorations().openGiftLayer(false);
    return;
  }
  SceneExit exit = SceneExit::Home;
  // An entry that leads nowhere returns before the lock is taken, so the others keep working.
  if (!SceneFlow::exitOfEntry(type, &exit)) {
    return;
  }
  start(Kind::OtherScene);
  GameSaveData* save = GameSaveData::getInstance();
  engine::UserDefault* settings = engine::UserDefault::getInstance();
  // Read before storeFor overwrites them, as these are the values a refused switch puts back.
  const int roomBefore = save->getRoomIdxIntoGame();
  const std::string nodeBefore = save->getMiniGameNode();
  const bool roleUpdateBefore = settings->getBoolForKey(SettingsKeys::kIsRoleUpdate, false);

  storeFor(type, scene_.floors().view());
  if (SceneFlow::moveOn(GAME_P051, exit)) {
    return;
  }
  // Nothing is left for: the restaurant stays as it was and every entry works again.
  engine::log("P051: the switch to scene %d was refused; the restaurant stays",
              static_cast<int>(SceneFlow::targetOf(GAME_P051, exit)));
  save->setRoomIdxIntoGame(roomBefore);
  save->setMiniGameNode(nodeBefore);
  // storeFor clears this flag for the staff entry alone, and a flag that was already false needs
  // no restoring.
  if (type == RestaurantEntry::Staff && roleUpdateBefore) {
    settings->setBoolForKey(SettingsKeys::kIsRoleUpdate, true);
    settings->flush();
  }
  // Released last, once the stored values are back, so that active() turns false with everything
  // restored.
  kind_.reset();
}

void RestaurantHandOver::storeFor(RestaurantEntry type, int view) {
  GameSaveData* save = GameSaveData::getInstance();
  save->setRoomIdxIntoGame(view);
  switch (type) {
    case RestaurantEntry::Staff: {
      engine::UserDefault* settings = engine::UserDefault::getInstance();
      settings->setBoolForKey(SettingsKeys::kIsRoleUpdate, false);
      settings->flush();
      break;
    }
    case RestaurantEntry::Lamp:
      // The node name is built from the view: on the second floor the lamp is "light_near_f2" and
      // the puddle "f2_water", while dirt has one name for all views.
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
}

void RestaurantHandOver::cook(int dish, int seat) {
  // A second press on the button stops here, before the sound and before the stored order could
  // change.
  if (!start(Kind::Dish)) {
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
  // The food of an earlier dish is released and then taken out of the save, so the kitchen does
  // not begin with it.
  if (Food* food = dynamic_cast<Food*>(save->getFood())) {
    food->releaseFood();
    save->setFood(nullptr);
  }
  save->setPokedexPageIdx(-1);
  save->setScore(0);
  // An action of the scene: the switch is asked only while the scene still runs.
  scene_.delayExecute(P051::kHandOverSeconds, [dish] { SceneFlow::moveOn(GAME_P051, SceneExit::DishChosen, dish); });
}
