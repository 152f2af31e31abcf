#include "scenes/restaurant/P051.h"

#include "document/VoLayerJson.h"
#include "document/VoLayerJsonPreload.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/platform/Log.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "platform/VoUtils.h"
#include "scenes/restaurant/Chef.h"
#include "scenes/restaurant/P051Manager.h"
#include "scenes/restaurant/SkeletonHelper.h"
#include "scenes/restaurant/ToolBarAndDialog.h"
#include "scenes/restaurant/UILayer.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/ZOrder.h"

namespace {

using engine::Vec2;

constexpr const char* kReadyDocument = "game/json/p022_ready.json";
constexpr int kMoreButtonZOrder = ZOrder::kOverPopups;
constexpr float kMoreButtonInset = 90.f;
constexpr int kMoreGamesAction = 7000;
constexpr float kAgeBadgeScale = 0.5f;
constexpr float kAgeBadgeInset = 50.f;
constexpr int kMenuBoardPictures = 10;
// Tags by which the problem props know their floor (the dirt stands in the hall).
constexpr int kDirtTag = 1;
constexpr int kSecondFloorWaterTag = 2;
constexpr int kThirdFloorWaterTag = 3;
// Every return from another scene counts this much towards the problems at once.
constexpr int kReturnCount = 3;

const PBase::Registration<P051> s_loader(GAME_P051);

}  // namespace

bool P051::moreButtonUsed = false;

void P051::asyncLoadSceneResource() {
  VoLayerJsonPreload::getInstance()->asyncPreload(kDocument, nullptr, {});
  VoLayerJsonPreload::getInstance()->asyncPreload(kReadyDocument, nullptr, {});
}

GameNumber P051::getGameNumber() { return GAME_P051; }

bool P051::init() {
  if (!PBase::init()) {
    return false;
  }
  nextCarIdx = -1;
  nextGuestNo = -2;
  guestOnTheWay = false;
  floorDragReleased = false;
  initSceneJson(kDocument);
  if (!sceneJson) {
    // Without its document the restaurant has no street, floors or start button to offer, so the
    // switch is told and shows its stand-in rather than a scene the player could never leave.
    engine::log("P051: the restaurant was not built, its layout document is missing");
    return false;
  }
  scheduleUpdate();
  return true;
}

void P051::update(float dt) { PBase::update(dt); }

void P051::initSceneJson(const char* file) {
  PBase::initSceneJson(file);
  if (!sceneJson) {
    return;
  }
  sceneIndex = kStreet;
  GameSaveData* save = GameSaveData::getInstance();
  save->setP051SceneCanMove(true);
  save->setP051TouchedOneItem(false);

  sceneJson->noClickMoveEffect();
  sceneJson->setOnTouchAble([this](engine::Node* node, VoTouchEvent* event) { return onSceneTouchAble(node, event); });
  sceneJson->setOnWillMoveTo(
      [this](engine::Node* node, VoTouchEvent* event) { return onSceneWillMoveTo(node, event); });
  sceneJson->setOnTouchEnded([this](engine::Node* node, VoTouchEvent* event) { onSceneTouchEnded(node, event); });
  skeletonHelper = SkeletonHelper::create();
  if (skeletonHelper) {
    sceneJson->addChild(skeletonHelper);
  } else {
    engine::log("P051: the props layer is missing; lamps, puddles, dirt, plates and hearts take no taps");
  }

  for (const char* icon : {"p011_f2_icon", "p011_f3_icon"}) {
    if (engine::Node* node = findNode(icon)) node->setVisible(false);
  }
  f2Water = findAs<VoSprite>("f2_water");
  f3Water = findAs<VoSprite>("f3_water");
  dirt = findAs<VoSprite>("dirty");
  if (f2Water) f2Water->setTag(kSecondFloorWaterTag);
  if (f3Water) f3Water->setTag(kThirdFloorWaterTag);
  if (dirt) dirt->setTag(kDirtTag);

  // The portrait and the menu board may be left out of a layout; their pictures are skipped then.
  if (engine::Node* board = findNode("boardLayer")) {
    portrait = dynamic_cast<VoSprite*>(board->getChildByName("protrait"));
    foodBoard = dynamic_cast<VoSprite*>(board->getChildByName("food_board"));
  }
  const int dish = VoUtils::randomInt(kMenuBoardPictures) + 1;
  if (foodBoard) {
    foodBoard->loadSpriteTexture(VoUtils::createFileName("game/p051_scene/food/p", dish, 3, ".png").c_str(), false,
                                 true);
  }

  initMoreButton();
  initAgeBadge();

  initStartButton();
  initSceneItems();
  initDesk();
  initUILayer();
  updateGameStatesWhenInit();
  initSceneDynamicItems();
  initScnenAnimatoins();
  initChef(false);
  initToolBarAndDialog();
  initFirstSceneItems();
  initGuestByData();
  resetPlateByData();
  P051Manager::initSomeGamePriority();
}

void P051::initMoreButton() {
  if (VoUtils::getPomelChannel() != "OPPO" || moreButtonUsed) {
    return;
  }
  moreButton = VoSprite::create("button/more.png", true);
  if (!moreButton) {
    return;
  }
  moreButton->setPosition(visibleRect.getMaxX() - kMoreButtonInset, visibleRect.getMaxY() - kMoreButtonInset);
  moreButton->setOnClick([](engine::Node*, VoTouchEvent*) { VoUtils::callaction_void(kMoreGamesAction, ""); });
  addChild(moreButton, kMoreButtonZOrder);
}

void P051::initAgeBadge() {
  VoSprite* badge = VoSprite::create("button/uiButton_age008.png", true);
  if (!badge) {
    return;
  }
  badge->setScale(kAgeBadgeScale);
  badge->setPosition(visibleRect.getMaxX() - kAgeBadgeInset, visibleRect.getMidY());
  addChild(badge, kAgeBadgeZOrder);
}

void P051::initSceneItems() {
  sceneLayer = findAs<VoLayer>("sceneLayer");
  skyLayer = findAs<VoLayer>("skyLayer");
  farLayer = findAs<VoLayer>("farLayer");
  tree = findAs<VoSprite>("tree");
  vehicle = findAs<VoSkeletonAnimation>("car01");
  if (vehicle) vehicle->saveCurrentScale();
  floorBaseY = sceneJson->getPositionY();
  floorTargetY = floorBaseY;
}

void P051::initToolBarAndDialog() {
  VoLayer* titleLayer = findAs<VoLayer>("titleLayer");
  if (titleLayer && sceneLayer) {
    titleLayer->followNode(sceneLayer, Vec2::ZERO, true, true);
  }
  toolBar = ToolBarAndDialog::create(titleLayer);
  toolBar->initToolbar();
  toolBar->restoreToolBarPosition();
}

// ----- hooks of the rewards, furniture, head-up display, chef and guests -----

void P051::chefGreetsGuest(bool inHall) {
  if (!chef) return;
  if (inHall) chef->sayHiEffect();
  chef->playHelloOnce();
}
void P051::heartToDisplay(engine::Node* heart) {
  if (uiLayer) uiLayer->heartMove(heart);
}

// ----- life cycle -----

void P051::onEnter() { PBase::onEnter(); }

void P051::onEnterTransitionDidFinish() {
  PBase::onEnterTransitionDidFinish();
  addFoodToGuest();
  addUpgradeLayer();
  if (streetShown) {
    Common::showHuaweiSignInButton();
    showFirstSceneItems();
  }
  addNewDecoItem();
  if (chefChanged) {
    delayExecute(0.2f, [this] { changeChef(); });
  }
  GameSaveData* save = GameSaveData::getInstance();
  if (save->getMaxLvInP053()) {
    save->setMaxLvInP053(false);
    delayExecute(1.f, [this] { openGiftLayer(true); });
  }
  if (save->getIsMiniGameDone()) {
    save->setIsMiniGameDone(false);
    addHeart();
  }
}

void P051::onExit() {
  PBase::onExit();
  VoUtils::hideMoreGameButton();
}

void P051::onSnapshotBefore() {
  PBase::onSnapshotBefore();
  // The head-up display stays out of the photo.
  if (uiLayer) uiLayer->setVisible(false);
}

void P051::onSnapshotAfter() {
  PBase::onSnapshotAfter();
  if (uiLayer) uiLayer->setVisible(true);
}

// ----- lookups -----

SceneLookup P051::lookup() const { return SceneLookup("P051", sceneJson); }

engine::Node* P051::findNode(const char* name) const { return lookup().node(name); }

engine::Vec2 P051::getNodePosition(const std::string& name) {
  if (name.empty()) {
    return Vec2::ZERO;
  }
  engine::Node* node = findNode(name.c_str());
  return node ? node->getPosition() : Vec2::ZERO;
}

// ----- problem counters -----

void P051::updateGameStatesWhenScroll() {
  P051Manager::addP020Hide(1);
  P051Manager::addP020Show(1);
  P051Manager::addP012Hide(1);
  P051Manager::addP012Show(1);
  P051Manager::addP013Hide(1);
  P051Manager::addP013Show(1);
}

void P051::updateGameStatesWhenInit() {
  GameSaveData* save = GameSaveData::getInstance();
  const int previous = save->getPreGameNumber();
  if (previous < 0) {
    return;
  }
  P051Manager::addP020Hide(kReturnCount);
  P051Manager::addP012Hide(kReturnCount);
  P051Manager::addP013Hide(kReturnCount);
  // The family of the mini-game just played counts nothing towards showing again; a finished one
  // takes its problem away.
  // Games 33, 34 and 35 are the lamp repair, the table arrangement and the cleaning.
  const bool done = save->getIsMiniGameDone();
  if (previous == GAME_P011) {
    if (done) P051Manager::setP020ShowIdx(-1);
  } else {
    P051Manager::addP020Show(kReturnCount);
  }
  if (previous == GAME_P012) {
    if (done) P051Manager::setP012ShowIdx(-1);
  } else {
    P051Manager::addP012Show(kReturnCount);
  }
  if (previous == GAME_P013) {
    if (done) P051Manager::setP013ShowIdx(-1);
  } else {
    P051Manager::addP013Show(kReturnCount);
  }
}
