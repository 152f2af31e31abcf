/*
 * Assembles the restaurant scene and passes calls between its parts. Pictures and skeleton data
 * are requested ahead, then init loads the layout and initSceneJson sets up the parts on top of it
 * in a fixed order. Popups, gifts and other news wait until the enter transition has finished.
 * After that most methods only forward to the part in charge, while onHallScrollEnded decides what
 * appears when the hall is reached.
 */
#include "scenes/restaurant/P051.h"

#include "document/VoLayerJson.h"
#include "document/VoLayerJsonPreload.h"
#include "document/VoSkeletonDataCache.h"
#include "engine/platform/Log.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "platform/VoUtils.h"
#include "scenes/restaurant/Chef.h"
#include "scenes/restaurant/DeskPopLayer.h"
#include "scenes/restaurant/GuestRoad.h"
#include "scenes/restaurant/HeartLevel.h"
#include "scenes/restaurant/Model.h"
#include "scenes/restaurant/P051Manager.h"
#include "scenes/restaurant/P059.h"
#include "scenes/restaurant/RestaurantChef.h"
#include "scenes/restaurant/RestaurantDecorations.h"
#include "scenes/restaurant/RestaurantFloors.h"
#include "scenes/restaurant/RestaurantHandOver.h"
#include "scenes/restaurant/RestaurantPlates.h"
#include "scenes/restaurant/RestaurantProblems.h"
#include "scenes/restaurant/RestaurantStreet.h"
#include "scenes/restaurant/SkeletonHelper.h"
#include "scenes/restaurant/TableCloths.h"
#include "scenes/restaurant/ToolBarAndDialog.h"
#include "scenes/restaurant/UILayer.h"
#include "scenes/restaurant/UpGradeLayer.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/Loading.h"
#include "shell/ZOrder.h"

namespace {

using engine::Vec2;

constexpr const char* kReadyDocument = "game/json/p022_ready.json";
constexpr float kAgeBadgeScale = 0.5f;
constexpr float kAgeBadgeInset = 50.f;
constexpr int kMenuBoardPictures = 10;

const PBase::Registration<P051> s_loader(GAME_P051);

}  // namespace

bool P051::moreButtonUsed = false;

// The parts receive a reference to a scene that is still being constructed and has no layout yet,
// so their nodes can only be made later, through the build and init calls in initSceneJson.
P051::P051()
    : street_(std::make_unique<RestaurantStreet>(*this)),
      floors_(std::make_unique<RestaurantFloors>(*this)),
      road_(std::make_unique<GuestRoad>(*this)),
      decorations_(std::make_unique<RestaurantDecorations>(*this)),
      cloths_(std::make_unique<TableCloths>(*this)),
      problems_(std::make_unique<RestaurantProblems>(*this)),
      plates_(std::make_unique<RestaurantPlates>(*this)),
      chef_(std::make_unique<RestaurantChef>(*this)),
      handOver_(std::make_unique<RestaurantHandOver>(*this)) {}

// Defined here because the header only forward-declares the parts, and unique_ptr needs their
// complete types to delete them.
P051::~P051() = default;

void P051::asyncLoadSceneResource() {
  VoLayerJsonPreload::getInstance()->asyncPreload(kReadyDocument, nullptr, {});
  // The create also builds these layers and the chef's figure and the chef choice's heads in
  // code: their pictures would otherwise be decoded, and the chef's skeleton read, on the main
  // thread during the create.
  for (const char* document : {UILayer::kDocument, DeskPopLayer::kDocument, P059::kDocument})
    VoLayerJsonPreload::getInstance()->asyncPreload(document, nullptr, {});
  const std::string chef = Model::kChefSkeleton;
  VoSkeletonDataCache::getInstance()->addSkeletonDataAsync((chef + ".json").c_str(), (chef + ".atlas").c_str(),
                                                           nullptr, {});
}

// The model becomes a sibling of the layout node, which is why the copied position and scale mean
// the same for both. The checks come first, so a false result leaves the model untouched.
bool P051::placeAt(engine::Node* model, engine::Node* node) {
  if (!model || !node || !node->getParent()) {
    return false;
  }
  model->setPosition(node->getPosition());
  model->setScale(node->getScale());
  node->getParent()->addChild(model, node->getLocalZOrder());
  return true;
}

GameNumber P051::getGameNumber() { return GAME_P051; }

bool P051::init() {
  if (!PBase::init()) {
    return false;
  }
  initSceneJson(getLayoutDocument());
  if (!sceneJson) {
    // Without its document the restaurant has no street, floors or start button to offer, so the
    // switch is told and shows its stand-in rather than a scene the player could never leave.
    engine::log("P051: the restaurant was not built, its layout document is missing");
    return false;
  }
  // The scene's own update only forwards, but PBase::update gets its frames through this
  // scheduling.
  scheduleUpdate();
  return true;
}

void P051::update(float dt) { PBase::update(dt); }

// The base call comes first because the steps below work on sceneJson. Keep the order when adding
// a step: the later ones use what earlier ones made, such as the props layer and the street's
// scene layer.
void P051::initSceneJson(const char* file) {
  PBase::initSceneJson(file);
  if (!sceneJson) {
    return;
  }
  GameSaveData* save = GameSaveData::getInstance();
  // These flags live in the save data, which outlasts the scene, so each build sets them anew
  // instead of inheriting the last visit's values.
  save->setP051SceneCanMove(true);
  save->setP051TouchedOneItem(false);

  sceneJson->noClickMoveEffect();
  RestaurantFloors* floors = floors_.get();
  // Touches on the layout root go directly to the floors part, which handles the whole drag from
  // touch to release.
  TouchBinder::bind(sceneJson, floors, &RestaurantFloors::onSceneTouchAble, &RestaurantFloors::onSceneWillMoveTo,
                    &RestaurantFloors::onSceneTouchEnded);
  // props() returns null until this point, so the layer is created before the problems and plates
  // set up their props.
  skeletonHelper = SkeletonHelper::create();
  if (skeletonHelper) {
    sceneJson->addChild(skeletonHelper);
  } else {
    engine::log("P051: the props layer is missing; lamps, puddles, dirt, plates and hearts take no taps");
  }
  problems_->build();
  initMenuBoard();
  street_->initMoreButton();
  initAgeBadge();

  street_->initStartButton();
  street_->initSceneItems();
  // Hands over the root's present height; changing floors moves this same root by multiples of
  // kFloorHeight.
  floors_->build(sceneJson->getPositionY());
  cloths_->initDesk();
  initUILayer();
  problems_->updateGameStatesWhenInit();
  decorations_->initSceneDynamicItems();
  initScnenAnimatoins();
  chef_->build(false);
  initToolBarAndDialog();
  street_->initFirstSceneItems();
  road_->initGuestByData();
  plates_->resetPlateByData();
  P051Manager::initSomeGamePriority();
}

void P051::initMenuBoard() {
  // The portrait and the menu board may be left out of a layout; their pictures are skipped then.
  if (engine::Node* board = findNode("boardLayer")) {
    // "protrait" is the document's own spelling of the portrait.
    chef_->setPortrait(lookup().childAs<VoSprite>(board, "protrait"));
    foodBoard_ = lookup().childAs<VoSprite>(board, "food_board");
  }
  // The draw counts from 0 and the pictures from 1, so a draw of 2 asks for picture 3.
  const int dish = VoUtils::randomInt(kMenuBoardPictures) + 1;
  if (foodBoard_) {
    foodBoard_->loadSpriteTexture(VoUtils::createFileName("game/p051_scene/food/p", dish, 3, ".png").c_str(), false,
                                  true);
  }
}

void P051::initUILayer() {
  uiLayer_ = UILayer::create();
  if (!uiLayer_) {
    engine::log("P051: the head-up display cannot be built; the restaurant runs without it");
    return;
  }
  uiLayer_->setItemClickCallBack([this](RestaurantEntry item) { gotoOtherScene(item); });
  // The callback uses uiLayer_ without a check because it is only installed on a display that was
  // built.
  uiLayer_->setHeartUpgradeCallBack([this] {
    uiLayer_->hideGiftItem();
    decorations_->popGiftLayerByLevelUp();
  });
  // A child of the scene and not of the layout root, so the display stays put while the floors
  // scroll.
  addChild(uiLayer_, ZOrder::P051::kUILayer);
}

void P051::addUpgradeLayer() {
  GameSaveData* save = GameSaveData::getInstance();
  // With neither new clothes nor new tools there is no sound and no popup. The lists are only read
  // here, not emptied.
  if (save->getGotCloths().empty() && save->getGotCookTools().empty()) return;
  Common::sound.play("Dazer:level");
  UpGradeLayer* popup = UpGradeLayer::create();
  if (!popup) {
    engine::log("P051: the pop-up of the new clothes and kitchen tools cannot be built; it is not shown");
    return;
  }
  addChild(popup, ZOrder::kPopup);
  popup->show();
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

void P051::initToolBarAndDialog() {
  VoLayer* titleLayer = findAs<VoLayer>("titleLayer");
  // Needs the street's scene layer to exist already; otherwise the title does not follow the
  // street when it scrolls.
  if (titleLayer && street_->sceneLayer()) {
    titleLayer->followNode(street_->sceneLayer(), Vec2::ZERO, true, true);
  }
  toolBar_ = ToolBarAndDialog::create(titleLayer);
  toolBar_->initToolbar();
  toolBar_->restoreToolBarPosition();
}

void P051::initScnenAnimatoins() {
  // The plates first, then the problems: the props layer wires its taps in that order.
  plates_->initPlates();
  problems_->initProblemProps();
}

// ----- life cycle -----

void P051::onEnter() { PBase::onEnter(); }

// Runs on each finished entry, not once per scene object, so what must happen only once is guarded
// by a flag that is cleared on reading.
void P051::onEnterTransitionDidFinish() {
  PBase::onEnterTransitionDidFinish();
  road_->addFoodToGuest();
  addUpgradeLayer();
  if (street_->streetShown()) {
    Common::showHuaweiSignInButton();
    street_->showFirstSceneItems();
  }
  decorations_->addNewDecoItem();
  if (chef_->changedSinceLastVisit()) {
    delayExecute(0.2f, [this] { chef_->swapIfChanged(); });
  }
  GameSaveData* save = GameSaveData::getInstance();
  if (save->getMaxLvInP053()) {
    // Cleared before the delayed call is queued, so another entry does not open the gift layer a
    // second time for the same event.
    save->setMaxLvInP053(false);
    delayExecute(1.f, [this] { decorations_->openGiftLayer(true); });
  }
  if (save->getIsMiniGameDone()) {
    save->setIsMiniGameDone(false);
    problems_->addHeart();
  }
}

void P051::onExit() {
  PBase::onExit();
  VoUtils::hideMoreGameButton();
}

// Forms a pair with onSnapshotAfter, which makes the display visible again; one without the other
// would leave it hidden.
void P051::onSnapshotBefore() {
  PBase::onSnapshotBefore();
  // The head-up display stays out of the photo.
  if (uiLayer_) uiLayer_->setVisible(false);
}

void P051::onSnapshotAfter() {
  PBase::onSnapshotAfter();
  if (uiLayer_) uiLayer_->setVisible(true);
}

// ----- what the parts share -----

SceneLookup P051::lookup() const { return SceneLookup("P051", sceneJson); }

engine::Node* P051::findNode(const char* name) const { return lookup().node(name); }

engine::Vec2 P051::getNodePosition(const std::string& name) {
  // An empty name returns before the lookup, which would log a missing node. The caller cannot
  // tell a missing node from one that stands at the origin.
  if (name.empty()) {
    return Vec2::ZERO;
  }
  engine::Node* node = findNode(name.c_str());
  return node ? node->getPosition() : Vec2::ZERO;
}

// The global is cleared last, so the chef part still sees its earlier value while it handles the
// start.
void P051::onVisitStarted() {
  chef_->onVisitStarted();
  g_isGoToHome = false;
}

bool P051::chefNotChosen() const { return chef_->notChosen(); }

void P051::onHallScrollEnded(bool withGuest) {
  // Read before changeSceneIndex replaces the view, because the guests' road needs to know at the
  // end where the scroll began.
  const bool fromStreet = floors_->view() == kStreet;
  if (fromStreet) {
    floors_->changeSceneIndex(kHall, true);
    // A waiting chef choice takes precedence: the menu, the display and the greeting are left out.
    // Otherwise the menu and display come in, and the chef says hello only if no guest arrived
    // with the scroll.
    if (chef_->choiceWaiting()) {
      chef_->showChoice();
    } else {
      showPopupMenu();
      showDisplay(true);
      if (!withGuest) chef_->sayHello();
    }
  }
  // Reached on every path, with or without a guest, so the layout takes touches again however the
  // scroll ended.
  sceneJson->setEnabled(true, true);
  if (withGuest) {
    road_->onHallReached(fromStreet);
  }
}

// The display may have failed to build, so this and the other calls to it do nothing when it is
// null.
void P051::showDisplay(bool animate) {
  if (uiLayer_) uiLayer_->showUILayer(animate);
}

void P051::showGiftItem() {
  if (uiLayer_) uiLayer_->showGiftItem();
}

void P051::addOneGuest() { road_->addOneGuest(); }

// The seat is passed on by reference, so a change made by the guests' road reaches the props layer
// that reported the tap.
void P051::onCheckPlate(int& seat) { road_->onCheckPlate(seat); }

bool P051::canGetHeart() const { return HeartLevel::canGetHeart(); }

void P051::updateProblemsForView(int view) { problems_->updateProblemsForView(view); }

void P051::chefGreetsGuest(bool inHall) { chef_->greetGuest(inHall); }

void P051::heartToDisplay(engine::Node* heart) {
  if (uiLayer_) uiLayer_->heartMove(heart);
}

// ----- what the characters ask of the scene -----

void P051::guestMoveToRoom(Model* guest) { road_->guestMoveToRoom(guest); }

void P051::guestLeave(Model* guest) { road_->guestLeave(guest); }

void P051::gotoFoodScene(Model* guest) { road_->gotoFoodScene(guest); }

void P051::guestEatDone(Model* guest) { road_->guestEatDone(guest); }

// Taps on the display and requests from characters both pass through here, so the hand-over part
// is the one place that starts a change of scene.
void P051::gotoOtherScene(RestaurantEntry type) { handOver_->enter(type); }

// ----- the hand-over -----

void P051::playStep(int dish, int seat) { handOver_->cook(dish, seat); }

bool P051::isHandingOver() const { return handOver_->active(); }

// A click during a hand-over is dropped, not kept for later; PBase does not get to see it.
void P051::onPopupMenuClick(engine::Node* node, VoTouchEvent* event) {
  if (handOver_->active()) {
    return;
  }
  PBase::onPopupMenuClick(node, event);
}

// ----- what the player sees of the chef -----

Chef* P051::chef() const { return chef_->chef(); }

P059* P051::chefChoice() const { return chef_->choice(); }

VoSprite* P051::portrait() const { return chef_->portrait(); }
