// The one hand-over of a visit: the order taken to the kitchen, or the entry into another scene
// (the staff scene, a mini-game, the recipe book); and the gift pop-up the same entries open.

#include <string>

#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "platform/NumberedText.h"
#include "scenes/restaurant/P051.h"
#include "scenes/restaurant/P051Manager.h"
#include "scenes/restaurant/RestaurantDecorations.h"
#include "scenes/restaurant/RestaurantFloors.h"
#include "scenes/restaurant/SeatRecord.h"
#include "shell/Common.h"
#include "shell/Food.h"
#include "shell/GameSaveData.h"
#include "shell/Loading.h"
#include "shell/SettingsKeys.h"

namespace {

// The numbers the chef, the head-up display and the props pass to gotoOtherScene.
constexpr int kStaffEntry = 1;
constexpr int kLampEntry = 2;
constexpr int kPuddleEntry = 3;
constexpr int kDirtEntry = 4;
constexpr int kRecipeBookEntry = 5;
constexpr int kGiftEntry = 6;

GameNumber sceneOfEntry(int type) {
  switch (type) {
    case kStaffEntry:
      return GAME_P031;
    case kLampEntry:
      return GAME_P011;
    case kPuddleEntry:
      return GAME_P012;
    case kDirtEntry:
      return GAME_P013;
    case kRecipeBookEntry:
      return GAME_P053;
    default:
      return GAME_NONE;
  }
}

}  // namespace

// ----- the other scenes -----

bool P051::startHandOver(HandOver kind) {
  if (handOver_) {
    return false;
  }
  handOver_ = kind;
  return true;
}

void P051::gotoOtherScene(int type) {
  // Once a scene was asked for, the entry taken is the one stored for it.
  if (handOver_ || Loading::isSwitching()) {
    return;
  }
  if (type == kGiftEntry) {
    decorations_->openGiftLayer(false);
    return;
  }
  const GameNumber target = sceneOfEntry(type);
  if (target == GAME_NONE) {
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
    case kStaffEntry:
      settings->setBoolForKey(SettingsKeys::kIsRoleUpdate, false);
      settings->flush();
      break;
    case kLampEntry:
      save->setMiniGameNode(NumberedText::of("light_near_f%d", view));
      break;
    case kPuddleEntry:
      save->setMiniGameNode(NumberedText::of("f%d_water", view));
      break;
    case kDirtEntry:
      save->setMiniGameNode("dirty");
      break;
    default:
      break;
  }
  if (Loading::gotoScene(target, nullptr)) {
    return;
  }
  // Nothing is left for: the restaurant stays as it was and every entry works again.
  engine::log("P051: the switch to scene %d was refused; the restaurant stays", static_cast<int>(target));
  save->setRoomIdxIntoGame(roomBefore);
  save->setMiniGameNode(nodeBefore);
  if (type == kStaffEntry && roleUpdateBefore) {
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
  delayExecute(kHandOverSeconds, [dish] {
    Loading::gotoScene(static_cast<GameNumber>(P051Manager::getGameNumberByFoodIdx(dish)), nullptr);
  });
}

void P051::onPopupMenuClick(engine::Node* node, VoTouchEvent* event) {
  if (handOver_) {
    return;
  }
  PBase::onPopupMenuClick(node, event);
}
