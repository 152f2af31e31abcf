/*
 * Builds the frame shared by the game's scenes and runs their entry and exit. init measures the
 * playable area, makes the two UI layers and then the standard widgets; initSceneJson comes after
 * it, because it centres the document by winSize. Once the entrance transition ends, the clock,
 * analytics, banner and music start, each chosen by getGameNumber. A repeating check keeps the
 * banner's backdrop and the UI layers in step with the real banner. Buttons, feedback and
 * snapshots are one-line forwards to SceneButtons, SceneFeedback and SceneSnapshot, most of them
 * passing the scene itself.
 */
#include "shell/PBase.h"

#include <map>

#include "document/VoLayerJson.h"
#include "document/VoLayerJsonPreload.h"
#include "document/VoSkeletonDataCache.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/nodes/LayerColor.h"
#include "engine/platform/Log.h"
#include "platform/KuToolbar.h"
#include "platform/VoUtils.h"
#include "shell/Common.h"
#include "shell/DishSteps.h"
#include "shell/GameSaveData.h"
#include "shell/Loading.h"
#include "shell/SceneButtons.h"
#include "shell/SceneFeedback.h"
#include "shell/SceneSnapshot.h"

namespace {

using engine::Vec2;

// Size of the playable area on wide screens, in scene units. init centres it across the window and
// covers what is left on both sides.
constexpr float kPlayableWidth = 1363.f;
constexpr float kPlayableHeight = 768.f;
// The label of the entry event ("gameIn_" + label), kept with the scene's analytics key.
constexpr const char* kGameInLabel = "dish";
constexpr int kBackKeyAction = 16;

// The music of each game number that has one; every step of a dish plays its dish's music.
const char* musicOf(int number) {
  // Indexed by DishSteps::dishOf, counting from 0, so the order must follow the dish numbering. A
  // list shorter than kDishCount still compiles and ends in null entries, which playGameBgMusic
  // takes as no music.
  static const char* const kDishes[DishSteps::kDishCount] = {
      "BGM:p001_salad", "BGM:p002_steak", "BGM:p003_cod",   "BGM:p004_chicken", "BGM:p005_drink",
      "BGM:p006_pastry", "BGM:p007_liver", "BGM:p008_snail", "BGM:p009_soup",    "BGM:p010_Bread"};
  // A negative index means the number is no dish step; only then does the switch below decide.
  const int dish = DishSteps::dishOf(static_cast<GameNumber>(number));
  if (dish >= 0) return kDishes[dish];
  switch (number) {
    case 33: return "BGM:p011_repair";
    case 34: return "BGM:p012_arrangement";
    case 35: return "BGM:p013_hygiene";
    case 37: return "BGM:p021_score";
    case 40: return "BGM:p031_information";
    case 45: return "BGM:p051_scene";
    case 46: return "BGM:p053_menu";
    default: return nullptr;
  }
}

// The analytics key of the dish (or mini-game) a game number belongs to; "" for other scenes.
std::string dishKeyOf(int number) {
  // Same index as the music table, but the names can't be derived from it: index 4 is
  // "BGM:p005_drink" there and "p005_juice" here. Each entry must be filled, since a null one
  // can't be turned into the returned string.
  static const char* const kDishes[DishSteps::kDishCount] = {
      "p001_salad",    "p002_steak",    "p003_cod",   "p004_sauteedChicken", "p005_juice",
      "p006_napoleon", "p007_foieGras", "p008_snail", "p009_soup",           "p010_tart"};
  const int dish = DishSteps::dishOf(static_cast<GameNumber>(number));
  if (dish >= 0) return kDishes[dish];
  if (number == 33) return "p011_repair";
  if (number == 34) return "p012_arrangement";
  if (number == 35) return "p013_hygiene";
  // Scenes such as 45 and 46 have music but no key. The empty string makes setGameUmengIn and
  // setGameUmengBack send nothing for them.
  return std::string();
}

// Limits the entry event to one scene per dish: the later steps of a dish fail this test, so
// moving from step to step doesn't count as entering the dish again.
bool isFirstStepOrMiniGame(int number) {
  return DishSteps::isFirstStep(static_cast<GameNumber>(number)) || number == GAME_P011 || number == GAME_P012 ||
         number == GAME_P013;
}

}  // namespace

PBase::PBase() = default;

PBase::~PBase() = default;

// Runs after construction, through createScene, so the virtual calls in it already reach the
// scene's own overrides. The order matters: sizes first, then the UI layers, then the widgets that
// are placed by them.
bool PBase::init() {
  if (!VoLayer::init()) return false;
  showDishes();
  engine::Director* director = engine::Director::getInstance();
  winSize = director->getWinSize();
  // With a window 1663 wide, the origin is (1663 - 1363) / 2 = 150 and the playable area runs from
  // x = 150 to 1513.
  if (Common::isWideScreenDevice()) {
    visibleSize = engine::Size(kPlayableWidth, kPlayableHeight);
    visibleOrigin = Vec2((winSize.width - kPlayableWidth) * 0.5f, 0.f);
    // White bars over the strips beside the playable area, above everything else.
    for (int side = 0; side < 2; ++side) {
      // Each bar is as wide as the strip it covers. The left one is anchored at its lower left
      // corner and the right one at its lower right, so for a window of 1663 they cover 0 to 150
      // and 1513 to 1663.
      engine::LayerColor* bar =
          engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), visibleOrigin.x, winSize.height);
      bar->setIgnoreAnchorPointForPosition(false);
      bar->setAnchorPoint(side == 0 ? Vec2(0, 0) : Vec2(1, 0));
      bar->setPosition(side == 0 ? Vec2(0, 0) : Vec2(winSize.width, 0));
      addChild(bar, kSideBarZOrder);
    }
  } else {
    visibleSize = director->getVisibleSize();
    visibleOrigin = director->getVisibleOrigin();
  }
  // Taken after both branches, so it fits either kind of screen. The banner code reads its upper
  // and lower edges.
  visibleRect = engine::Rect(visibleOrigin, visibleSize);

  // The saved position is the layer's resting place. refreshAdBanner measures its slides from
  // there and returns the layer to it, so both layers must exist, with their positions saved,
  // before initAdsBanner runs.
  for (VoLayer** layer : {&uiTopLayer, &uiBottomLayer}) {
    *layer = VoLayer::create();
    (*layer)->saveCurrentPosition();
    addChild(*layer, kUiLayerZOrder);
  }
  // The base's own buttons come back on every scene.
  Loading::keepWhatBuildLoads([this] {
    initWin32ResetButton();

    const int number = getGameNumber();
    // Only these two scenes get the back key node, and createBackKey may return null, in which
    // case nothing is added.
    if (number == GAME_P051 || number == GAME_P054) {
      if (KuToolbar* backKey = KuToolbar::createBackKey([] { VoUtils::callaction_void(kBackKeyAction, ""); })) {
        addChild(backKey);
      }
    }
    // This call, initPopupMenu and initSnapshot are virtual. A scene's override therefore runs
    // inside PBase::init, while sceneJson is still null if the scene loads its document
    // afterwards.
    initAdsBanner();
    initPopupMenu();
    initSnapshot();
    initNextButton();
    initScore();
  });
  return true;
}

void PBase::onEnter() { VoLayer::onEnter(); }

void PBase::onEnterTransitionDidFinish() {
  VoLayer::onEnterTransitionDidFinish();
  // The clock starts when the transition has ended, so the getCost methods leave out building and
  // fading in.
  enterTime = VoUtils::millisecond();
  setGameUmengIn();
  showGameAds();
  playGameBgMusic();
  // Runs as an action of the scene, so it is dropped if the scene goes within the 0.1 s. It
  // doesn't carry kDelayCallTag, so stopping actions by that tag leaves it alone.
  runAction(engine::Sequence::create(engine::DelayTime::create(0.1f), engine::CallFunc::create([] {
                                       VoSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
                                       engine::Director::getInstance()->purgeCachedData();
                                     })));
}

void PBase::onExit() {
  GameSaveData::getInstance()->setPreGameNumber(getGameNumber());
  VoLayer::onExit();
  // showGameAds returns without hiding anything for the scenes it leaves out, so a banner still up
  // at this point could stay over one of them.
  VoUtils::hideAds();
}

namespace {
// One string for all scenes, made on first use. It belongs to no scene, which is why it can still
// be read when createScene has returned null.
std::string& lastUnbuilt() {
  static std::string document;
  return document;
}
}  // namespace

// Returns a reference to the shared string, so its text changes with the next failure or with
// forgetUnbuiltDocument; copy it to keep it.
const std::string& PBase::lastUnbuiltDocument() { return lastUnbuilt(); }

// A later document that builds well doesn't clear the shared string, only the scene's own
// unbuiltDocument_. Call this before building if the answer must concern that build alone.
void PBase::forgetUnbuiltDocument() { lastUnbuilt().clear(); }

void PBase::preloadLayoutDocument(const char* file) {
  VoLayerJsonPreload::getInstance()->asyncPreload(file, nullptr, {});
}

void PBase::initSceneJson(const char* file) {
  // sceneJson is set only by a successful build, so a failed call can be followed by another try,
  // while a call after success changes nothing.
  if (sceneJson) return;
  g_isHomeGoTo = false;
  sceneJson = VoLayerJson::create(file);
  if (!sceneJson) {
    // A null name is stored as "(null)", because a std::string can't be made from a null pointer
    // and an empty text would read as no failure.
    unbuiltDocument_ = file ? file : "(null)";
    lastUnbuilt() = unbuiltDocument_;
    engine::logPrint(engine::LogPriority::DEBUG, "VoUtils", "%s: %s", "PBase::initSceneJson",
                     (std::string("no layout document ") + (file ? file : "(null)")).c_str());
    return;
  }
  unbuiltDocument_.clear();
  // Centred in the window, not in visibleRect. On wide screens both centres have the same x: for a
  // window of 1663, 150 + 1363 / 2 = 831.5 = 1663 / 2.
  sceneJson->setIgnoreAnchorPointForPosition(false);
  sceneJson->setAnchorPoint(Vec2(0.5f, 0.5f));
  sceneJson->setPosition(Vec2(winSize.width / 2.f, winSize.height / 2.f));
  addChild(sceneJson, kSceneJsonZOrder);
}

// An empty function is ignored, and a negative wait counts as 0. The tag is set only if an action
// was really started.
void PBase::delayExecute(float seconds, const std::function<void()>& function) {
  if (!function) return;
  if (engine::Action* call = runActionDelay(seconds > 0.f ? seconds : 0.f, function)) call->setTag(kDelayCallTag);
}

// ----- music, banner, analytics, timers -----

void PBase::playGameBgMusic() {
  const GameNumber number = getGameNumber();
  const char* music = musicOf(number);
  // A scene without music leaves the current music as it is. This return also skips the dish
  // record below, so a dish needs its entry in musicOf to be recorded.
  if (!music) return;
  Common::sound.playBackgroundMusic(music, -1.f);
  // A dish step also records the dish it cooks.
  const int dish = DishSteps::dishOf(number);
  if (dish >= 0) GameSaveData::getInstance()->setFoodIdxIntoGame(dish);
}

void PBase::showGameAds() {
  const int number = getGameNumber();
  if (number == GAME_P054 || number == GAME_P051 || number == GAME_P005_04) return;
  // The argument picks the side: false asks for the bottom, as in changeAdsBottom, and true for
  // the top, as in changeAdsTop.
  Common::showAds(false);
}

void PBase::initAdsBanner() {
  // Only the first call builds the backdrop; a second one would add another backdrop with its own
  // repeating check.
  if (adsBannerBack) return;
  const float h = Common::getAdsSize().height;
  const std::string store = VoUtils::getPlatformStoreName();
  // For these two stores the backdrop is fully transparent, yet it is still made and moved, so the
  // UI layers make room for the banner there too.
  const engine::Color4B color = store == "Oppo" || store == "HUAWEI_GAME" ? engine::Color4B(0, 0, 0, 0)
                                                                          : engine::Color4B(110, 110, 110, 125);
  adsBannerBack = engine::LayerColor::create(color, winSize.width, h);
  adsBannerBack->setIgnoreAnchorPointForPosition(false);
  // The position is that of the upper left corner. With the area's top at 768 and a height of 100,
  // y = 873 puts the lower edge at 773, 5 units out of view.
  adsBannerBack->setAnchorPoint(Vec2(0, 1));
  adsBannerBack->setPosition(Vec2(0, visibleRect.getMaxY() + h + 5.f));
  addChild(adsBannerBack, kAdsBannerZOrder);
  // Starting from false makes a banner that is already up count as a change, so the refresh with
  // duration 0 makes room for it at once.
  adsBannerShown = false;
  refreshAdBanner(0.f);
  // Looks at the banner's state every 0.2 s, with slides of the same length. The action belongs to
  // the backdrop and ends with it. Its tag must differ from kBannerMoveTag, or the first slide of
  // the backdrop would stop the check.
  engine::Action* check = engine::RepeatForever::create(engine::Sequence::create(
      engine::DelayTime::create(0.2f), engine::CallFunc::create([this] { refreshAdBanner(0.2f); })));
  check->setTag(kBannerCheckTag);
  adsBannerBack->runAction(check);
}

// Acts only when the banner's visibility differs from adsBannerShown, so repeated calls are
// harmless. A banner that changes sides while it stays visible isn't noticed; changeAdsTop and
// changeAdsBottom therefore hide it first. A last position of -1 is read as the top.
void PBase::refreshAdBanner(float duration) {
  if (!adsBannerBack) return;
  const bool onScreen = VoUtils::isAdsReallyVisible();
  const bool top = VoUtils::getAdsLastPosY() == -1;
  const float h = adsBannerBack->getContentSize().height;
  // Stops the slide still running on the node before starting the next, so two moves never pull it
  // to different places.
  auto moveTo = [duration](engine::Node* node, const Vec2& to) {
    node->stopActionByTag(kBannerMoveTag);
    engine::Action* move = engine::MoveTo::create(duration, to);
    move->setTag(kBannerMoveTag);
    node->runAction(move);
  };
  const Vec2 hiddenTop(0, visibleRect.getMaxY() + h + 5.f);
  const Vec2 hiddenBottom(0, visibleRect.getMinY() - 5.f);
  if (onScreen && !adsBannerShown) {
    adsBannerShown = true;
    if (top) {
      // The backdrop may still be parked at the other edge, so it is first put just outside the
      // one it has to slide in from.
      adsBannerBack->setPosition(hiddenTop);
      moveTo(adsBannerBack, Vec2(0, visibleRect.getMaxY()));
      // The target is counted from the saved position, not the current one, so repeated shows
      // don't add up. A backdrop 100 high moves the buttons down by 110.
      moveTo(uiTopLayer, uiTopLayer->getSavedPosition() - Vec2(0, h + 10.f));
    } else {
      adsBannerBack->setPosition(hiddenBottom);
      moveTo(adsBannerBack, Vec2(0, visibleRect.getMinY() + h));
      moveTo(uiBottomLayer, uiBottomLayer->getSavedPosition() + Vec2(0, h + 10.f));
    }
  } else if (!onScreen && adsBannerShown) {
    adsBannerShown = false;
    // The side is read again here, not remembered from when the banner came up. The position must
    // still name the old side at this moment, or the wrong layer would be sent back.
    moveTo(adsBannerBack, top ? hiddenTop : hiddenBottom);
    VoLayer* layer = top ? uiTopLayer : uiBottomLayer;
    moveTo(layer, layer->getSavedPosition());
  }
}

// The order matters: the refresh after hiding returns the bottom layer while the last position
// still names the bottom, and only then is the banner asked for at the top. If it isn't visible at
// once, the last refresh does nothing and the repeating check catches it later.
void PBase::changeAdsTop() {
  if (VoUtils::getAdsLastPosY() == -1) return;
  VoUtils::hideAds();
  refreshAdBanner(0.f);
  Common::showAds(true);
  refreshAdBanner(0.f);
}

// The mirror of changeAdsTop, with the same need for a refresh between hiding and showing.
void PBase::changeAdsBottom() {
  if (VoUtils::getAdsLastPosY() != -1) return;
  VoUtils::hideAds();
  refreshAdBanner(0.f);
  Common::showAds(false);
  refreshAdBanner(0.f);
}

// enterTime is 0 until the entrance has finished, so an earlier call returns the clock's plain
// reading. Afterwards 1500 ms gives 1.5 from getCostSecond and 0.025 from getCostMinute.
int64_t PBase::getCostMillisecond() { return VoUtils::millisecond() - enterTime; }
float PBase::getCostSecond() { return static_cast<float>(getCostMillisecond()) / 1000.f; }
float PBase::getCostMinute() { return getCostSecond() / 60.f; }

std::string PBase::getGameName() { return Common::getGameName(getGameNumber()); }

// The ranges are written out here and don't come from DishSteps, so a change of the numbering must
// be made here as well. 32 lies between them and is left out.
bool PBase::isGameP001ToP013() {
  const int number = getGameNumber();
  return (number >= 1 && number <= 31) || (number >= 33 && number <= 35);
}

// Empty for the later steps of a dish, where getGameBackKey still returns the dish's key.
std::string PBase::getGameInKey() {
  const int number = getGameNumber();
  return isFirstStepOrMiniGame(number) ? dishKeyOf(number) : std::string();
}

std::string PBase::getGameBackKey() { return dishKeyOf(getGameNumber()); }

// A later step of a dish returns early and leaves the stored name and label as the first step set
// them. For the first salad step the event is "gameIn_dish" with the key "p001_salad".
void PBase::setGameUmengIn() {
  const std::string key = getGameInKey();
  if (key.empty()) return;
  // The label goes with the key: a finished mini-game sends its own event under the same label.
  GameSaveData::getInstance()->setGameUmengName(key);
  GameSaveData::getInstance()->setGameUmengLabel(kGameInLabel);
  VoUtils::umengEvent1((std::string("gameIn_") + kGameInLabel).c_str(), key.c_str());
}

// Uses the back key, so leaving a dish can be reported from any of its steps, not just from the
// first.
void PBase::setGameUmengBack() {
  const std::string key = getGameBackKey();
  if (key.empty()) return;
  VoUtils::umengEvent1("gameBack_dish", key.c_str());
}

void PBase::showDishes() {}

// ----- standard buttons and popup menu: SceneButtons -----

void PBase::initBackButton() { SceneButtons::initBackButton(*this); }
void PBase::hideBackButton() { SceneButtons::hideBackButton(*this); }
void PBase::onBackButtonClick(engine::Node* arg0, VoTouchEvent* arg1) {
  SceneButtons::onBackButtonClick(*this, arg0, arg1);
}
// The base does nothing on a confirmed back; what follows is up to the scene that overrides it.
void PBase::onBackYesClick(engine::Node*, VoTouchEvent*) {}
void PBase::onBackNoClick(engine::Node* arg0, VoTouchEvent* arg1) { SceneButtons::onBackNoClick(*this, arg0, arg1); }
void PBase::initNextButton() { SceneButtons::initNextButton(*this); }
void PBase::showNextButton() { SceneButtons::showNextButton(*this); }
void PBase::hideNextButton() { SceneButtons::hideNextButton(*this); }
void PBase::onNextButtonClick() { SceneButtons::onNextButtonClick(*this); }
void PBase::playNextTip(float delay) { SceneButtons::playNextTip(*this, delay); }
void PBase::stopNextTip() { SceneButtons::stopNextTip(*this); }
void PBase::addNextButtonTip() { SceneButtons::addNextButtonTip(*this); }
void PBase::removeNextButtonTip() { SceneButtons::removeNextButtonTip(*this); }
void PBase::updateNextButtonPosition(const engine::Vec2& offset) {
  SceneButtons::updateNextButtonPosition(*this, offset);
}
bool PBase::onNextButtonTouchAble(engine::Node* arg0, VoTouchEvent* arg1) {
  return SceneButtons::onNextButtonTouchAble(*this, arg0, arg1);
}
bool PBase::onNextButtonWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  return SceneButtons::onNextButtonWillMoveTo(*this, node, event);
}
void PBase::onNextButtonTouchEnded(engine::Node* node, VoTouchEvent* event) {
  SceneButtons::onNextButtonTouchEnded(*this, node, event);
}
void PBase::initPopupMenu() { SceneButtons::initPopupMenu(*this); }
void PBase::onPopupMenuClick(engine::Node* node, VoTouchEvent* arg1) {
  SceneButtons::onPopupMenuClick(*this, node, arg1);
}
void PBase::showPopupMenu() { SceneButtons::showPopupMenu(*this); }
void PBase::hidePopupMenu(engine::CallFunc* end) { SceneButtons::hidePopupMenu(*this, end); }
void PBase::setPopupMenuEnable(bool enabled) { SceneButtons::setPopupMenuEnable(*this, enabled); }
void PBase::setPopupMenuVisible(bool visible) { SceneButtons::setPopupMenuVisible(*this, visible); }
void PBase::initOnlySnapshotMenu() { SceneButtons::initOnlySnapshotMenu(*this); }
void PBase::showPopupMenu2() { SceneButtons::showPopupMenu2(*this); }
void PBase::hidePopupMenu2(engine::CallFunc* end) { SceneButtons::hidePopupMenu2(*this, end); }
void PBase::setPopupMenu2Enable(bool enabled) { SceneButtons::setPopupMenu2Enable(*this, enabled); }
void PBase::initPhotoButton(const engine::Vec2& position) { SceneButtons::initPhotoButton(*this, position); }
void PBase::showPhotoButton() { SceneButtons::showPhotoButton(*this); }
void PBase::hidePhotoButton() { SceneButtons::hidePhotoButton(*this); }
void PBase::onClickPhotoButton(engine::Node* arg0, VoTouchEvent* arg1) {
  SceneButtons::onClickPhotoButton(*this, arg0, arg1);
}
void PBase::initWin32ResetButton() { SceneButtons::initWin32ResetButton(*this); }
void PBase::initTestGameButton() { SceneButtons::initTestGameButton(*this); }
void PBase::onClickTestGameButton(engine::Node* node, VoTouchEvent* arg1) {
  SceneButtons::onClickTestGameButton(*this, node, arg1);
}

// ----- grade labels, particles, finger hint, pop-in queue, side boards: SceneFeedback -----

void PBase::initScore() { SceneFeedback::initScore(*this); }
void PBase::showScore(SCORE_TYPE type, const engine::Vec2& position, engine::CallFunc* end) {
  SceneFeedback::showScore(*this, type, position, end);
}
// The scene isn't passed on, so the burst depends on the node given. The step, end and finish
// bursts do pass the scene.
ParticleSystemQuadEx* PBase::playParticle(engine::Node* node, const char* name, const engine::Vec2& offset) {
  return SceneFeedback::playParticle(node, name, offset);
}
ParticleSystemQuadEx* PBase::playStepParticle(engine::Node* node, const engine::Vec2& offset) {
  return SceneFeedback::playStepParticle(*this, node, offset);
}
ParticleSystemQuadEx* PBase::playEndParticle(engine::Node* node, const engine::Vec2& offset) {
  return SceneFeedback::playEndParticle(*this, node, offset);
}
ParticleSystemQuadEx* PBase::playFinishParticle(engine::Node* node, const engine::Vec2& offset) {
  return SceneFeedback::playFinishParticle(*this, node, offset);
}
ParticleSystemQuadEx* PBase::playSmallStepParticle1(engine::Node* node, const engine::Vec2& offset, bool sound) {
  return SceneFeedback::playSmallStepParticle1(node, offset, sound);
}
ParticleSystemQuadEx* PBase::playSmallStepParticle2(engine::Node* node, const engine::Vec2& offset) {
  return SceneFeedback::playSmallStepParticle2(node, offset);
}
// The overloads with a leading delay return nothing, since the burst doesn't exist yet when they
// return.
void PBase::playParticle(float delay, engine::Node* node, const char* name, const engine::Vec2& offset) {
  SceneFeedback::playParticle(delay, node, name, offset);
}
void PBase::playStepParticle(float delay, engine::Node* node, const engine::Vec2& offset) {
  SceneFeedback::playStepParticle(*this, delay, node, offset);
}
void PBase::playEndParticle(float delay, engine::Node* node, const engine::Vec2& offset) {
  SceneFeedback::playEndParticle(*this, delay, node, offset);
}
void PBase::playFinishParticle(float delay, engine::Node* node, const engine::Vec2& arg2) {
  SceneFeedback::playFinishParticle(*this, delay, node, arg2);
}
// Takes no sound flag, unlike the immediate version.
void PBase::playSmallStepParticle1(float delay, engine::Node* node, const engine::Vec2& offset) {
  SceneFeedback::playSmallStepParticle1(delay, node, offset);
}
void PBase::playSmallStepParticle2(float delay, engine::Node* node, const engine::Vec2& offset) {
  SceneFeedback::playSmallStepParticle2(delay, node, offset);
}
void PBase::initFingerTip() { SceneFeedback::initFingerTip(*this); }
void PBase::playFingerTip(const engine::Vec2& from, const engine::Vec2& to, float delay, float pause, bool loop,
                          int count, float speed) {
  SceneFeedback::playFingerTip(*this, from, to, delay, pause, loop, count, speed);
}
void PBase::playFingerTipRound(const engine::Vec2& from, const engine::Vec2& to, float delay, float pause, bool loop,
                               int count, float speed) {
  SceneFeedback::playFingerTipRound(*this, from, to, delay, pause, loop, count, speed);
}
void PBase::stopFingerTip() { SceneFeedback::stopFingerTip(*this); }
void PBase::pushPopNodeToList(engine::Node* node, int order) { SceneFeedback::pushPopNodeToList(*this, node, order); }
void PBase::showPopNode(const std::function<void()>& callback) { SceneFeedback::showPopNode(*this, callback); }
void PBase::showPopIn1(VoSprite* sprite, float delay, engine::CallFunc* end) {
  SceneFeedback::showPopIn1(sprite, delay, end);
}
void PBase::initBoardLayer(VoLayer* board) { SceneFeedback::initBoardLayer(*this, board); }
void PBase::moveBoardLayerIn(VoLayer* board, float delay, float duration, engine::CallFunc* end) {
  SceneFeedback::moveBoardLayerIn(*this, board, delay, duration, end);
}
void PBase::moveBoardLayerOut(VoLayer* board, float delay, float duration, engine::CallFunc* end) {
  SceneFeedback::moveBoardLayerOut(*this, board, delay, duration, end);
}
void PBase::MadeScrollToLimitPosition(VoScrollLayer* list, engine::CallFunc* end, float duration) {
  SceneFeedback::MadeScrollToLimitPosition(list, end, duration);
}

// ----- photo and information dialog: SceneSnapshot -----

void PBase::initSnapshot() { SceneSnapshot::initSnapshot(*this); }
void PBase::showSnapshot(const char* picture) { SceneSnapshot::showSnapshot(*this, picture); }
void PBase::onSnapshotBefore() { SceneSnapshot::onSnapshotBefore(*this); }
// An empty hook for scenes to override; onSnapshotBefore and onSnapshotClosed do have work in the
// base, so an override of those should keep the base call if it wants that work done.
void PBase::onSnapshotAfter() {}
void PBase::onSnapshotClosed() { SceneSnapshot::onSnapshotClosed(*this); }
void PBase::onSnapshotClick(engine::Node* node, VoTouchEvent* arg1) {
  SceneSnapshot::onSnapshotClick(*this, node, arg1);
}
void PBase::showInfoDialog() { SceneSnapshot::showInfoDialog(*this); }
// Static and independent of any scene object, so code outside the scenes can open the dialog too.
// A scene that wants its own behaviour overrides showInfoDialog instead.
void PBase::openInfoDialog() { SceneSnapshot::openInfoDialog(); }
void PBase::onInfoDialogClick(engine::Node* node, VoTouchEvent* arg1) { SceneSnapshot::onInfoDialogClick(node, arg1); }
