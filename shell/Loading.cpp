/*
 * Carries the game from one scene to the next through an intermediate layer that does the heavy
 * work. gotoScene checks the request, silences the old scene and fades to the layer; once that
 * fade has ended, startLoading plays the screen's sound and leads to doLoading, which frees
 * caches, preloads and creates the target. Preload notifications are counted, and the target is
 * built when the count returns to zero. A file-wide pointer to the running layer blocks a second
 * switch, and only the layer's destruction clears it.
 */
#include "shell/Loading.h"

#include <string>

#include "document/VoLayerJson.h"
#include "document/VoLayerJsonPreload.h"
#include "document/VoSkeletonAnimation.h"
#include "document/VoSkeletonDataCache.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/TransitionFade.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/renderer/TextureCache.h"
#include "gameplay/Interaction.h"
#include "platform/KuToolbar.h"
#include "platform/VoUtils.h"
#include "shell/Common.h"
#include "shell/DishSteps.h"
#include "shell/EmptyScene.h"
#include "shell/GameSaveData.h"
#include "shell/PLoader.h"
#include "shell/SettingsKeys.h"
#include "shell/ZOrder.h"

bool g_isHomeGoTo = false;
bool g_isGoToHome = false;

namespace {

constexpr float kFadeSeconds = 0.8f;
constexpr float kSoundWaitSeconds = 2.f;
constexpr float kBeforeWorkSeconds = 0.1f;
// Counted from the start of doLoading, so it includes the 0.1 s wait before the work.
constexpr int64_t kLeastWorkMilliseconds = 500;
constexpr float kPlayableWidth = 1363.f;
constexpr int kSideBarZOrder = ZOrder::kOverPopups;
constexpr int kThingCount = 13;
// At 1.5 degrees a frame a thing is due every 18 frames. Thirteen of them take 351 degrees, so
// they all appear within one turn.
constexpr int kThingEveryDegrees = 27;
constexpr float kThingsDegreesPerFrame = 1.5f;
// Below this many finished dishes, mini-games and left scenes the cross-promotion is offered.
constexpr int kCrossPromotionBelow = 3;
// A count of 0 to 2 allows the cross-promotion and 3 or more the interstitial, so no count asks
// for both.
constexpr int kInterstitialAbove = 2;

// The layer of the switch under way; null when none runs.
Loading* s_switching = nullptr;

// The chosen chef: 1 the boy, 2 the girl, 0 before the choice. The layout and the sound are named
// by it, so anything else the store holds reads as no choice.
int chosenChef() { return engine::UserDefault::getInstance()->getIntegerForKey(SettingsKeys::kNpcSelected, 0, 0, 2); }

// Used for both halves of a switch, into the loading layer and into the target. The new scene owns
// the root from addChild on.
void replaceWithFade(engine::Node* root) {
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(root);
  engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(kFadeSeconds, scene));
}

}  // namespace

// Both refusals come before anything is silenced, so a refused call leaves the current scene and
// its sound as they were.
Loading* Loading::gotoScene(GameNumber number, void* data) {
  if (s_switching) {
    engine::log("Loading: switch to %d ignored, the switch to %d is under way", static_cast<int>(number),
                static_cast<int>(s_switching->target_));
    return nullptr;
  }
  if (!PLoader::getLoader(number)) {
    engine::log("Loading: scene %d is not registered, no switch", static_cast<int>(number));
    return nullptr;
  }
  VoUtils::stopBackgroundMusic();
  Common::sound.finishAllRecords();
  VoUtils::stopAllEffect();
  return gotoPhase(number, data, PHASE_LOAD_NEXT_SCENE);
}

// The back key goes off before the layer is built. If init fails, it must be switched on here,
// because the destructor does so only for the layer in s_switching, which is not set yet.
Loading* Loading::gotoPhase(GameNumber number, void* data, Phase phase) {
  KuToolbar::setBackKeyEnabled(false);
  Loading* layer = new Loading();
  layer->autorelease();
  if (!layer->initWithTarget(number, data, phase)) {
    KuToolbar::setBackKeyEnabled(true);
    return nullptr;
  }
  s_switching = layer;
  replaceWithFade(layer);
  return layer;
}

// The white flag is only read here; startLoading clears it, so asking for the type has no side
// effect.
Loading::LoadingType Loading::getLoadingType(GameNumber number) {
  if (DishSteps::isFirstStep(number)) return LOADING_COOKING;
  // The later steps, the tart's unbuilt fourth number and the dish result.
  if (DishSteps::dishOf(number) >= 0 || number == GAME_P010_04 || number == GAME_P021) return LOADING_WHITE;
  return GameSaveData::getInstance()->getLoadingP051NeedWhite() ? LOADING_WHITE : LOADING_CHARACTER;
}

bool Loading::isSwitching() { return s_switching != nullptr; }

Loading* Loading::current() { return s_switching; }

Loading::~Loading() {
  // A screen that goes before its delay has shown the new scene still drops it.
  nextRoot_ = nullptr;
  // The switch ends here and not in showNextScene, so gotoScene still refuses calls during the
  // fade into the target. The comparison keeps a layer that failed to initialise from ending
  // another one's switch.
  if (s_switching == this) {
    s_switching = nullptr;
    // A screen taken away before it showed its scene must not leave the back key dead.
    KuToolbar::setBackKeyEnabled(true);
  }
}

bool Loading::initWithTarget(GameNumber number, void* data, Phase phase) {
  if (!VoLayer::init()) {
    return false;
  }
  target_ = number;
  data_ = data;
  phase_ = phase;
  startTime_ = 0;
  // The type must be known before addLayout, which chooses the screen by it.
  type_ = getLoadingType(number);

  const engine::Size win = engine::Director::getInstance()->getWinSize();
  setClickAble(true);
  noClickMoveEffect();
  setTouchSwallowsTouches(true);
  setCustomizeTouchRect(engine::Rect(0.f, 0.f, win.width, win.height), false);

  keepWhatBuildLoads([this] { addLayout(); });
  if (Common::isWideScreenDevice()) {
    addSideBars();
  }
  return true;
}

// The build must do its loading before it returns, as keeping ends right after it.
void Loading::keepWhatBuildLoads(const std::function<void()>& build) {
  engine::TextureCache* textures = engine::TextureCache::getInstance();
  VoSkeletonDataCache* skeletons = VoSkeletonDataCache::getInstance();
  textures->beginKeepingFiles();
  skeletons->beginKeepingFiles();
  build();
  skeletons->endKeepingFiles();
  textures->endKeepingFiles();
}

void Loading::addLayout() {
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  switch (type_) {
    case LOADING_COOKING:
      layout_ = VoLayerJson::create("game/json/loading_cooking.json");
      if (layout_) {
        // Without this the anchor would not count for the position; with it the layout stands on
        // the bottom edge, centred. A layout that cannot be created leaves the screen empty, but
        // the loading goes on.
        layout_->setIgnoreAnchorPointForPosition(false);
        layout_->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        layout_->setPosition(win.width / 2.f, 0.f);
        addChild(layout_);
      }
      break;
    case LOADING_WHITE:
      whiteLayer_ = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), win.width, win.height);
      addChild(whiteLayer_);
      break;
    case LOADING_CHARACTER:
      addCharacterLayout();
      break;
  }
}

void Loading::addCharacterLayout() {
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  const int chef = chosenChef();
  // The layout number is the chef's opposite: chef 1 gets layout 2 and chef 2 gets layout 1. No
  // choice counts as chef 1, here as for the sound in startLoading.
  const int layoutNumber = chef == 0 ? 2 : 3 - chef;
  layout_ = VoLayerJson::create(VoUtils::createFileName("game/json/loading", layoutNumber, 2, ".json").c_str());
  if (!layout_) {
    return;
  }
  layout_->setIgnoreAnchorPointForPosition(false);
  layout_->setAnchorPoint(engine::Vec2(0.5f, 0.f));
  layout_->setPosition(win.width / 2.f, 0.f);
  thingsLayer_ = layout_->getSubLayer("ThingsLayer");
  flower_ = layout_->getSubSkeleton("flower");
  if (flower_) {
    flower_->setVisible(true);
  }
  for (int i = 0; i < kThingCount; ++i) {
    engine::Node* thing =
        thingsLayer_ ? thingsLayer_->getChildByName(VoUtils::stringAddInt("things_", i, 2)) : nullptr;
    if (thing) {
      thing->setVisible(false);
    }
    // A missing thing is stored as null, so that the index stays equal to the number in the name.
    // thingsLayer_ is only set when this loop runs, so update, which checks it, finds all thirteen
    // entries.
    things_.push_back(thing);
  }
  addChild(layout_);
}

void Loading::addSideBars() {
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  // A window 1563 wide leaves 200 beyond the playable width, so each bar is 100 wide.
  const float width = (win.width - kPlayableWidth) / 2.f;
  engine::LayerColor* left = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), width, win.height);
  left->setPosition(0.f, 0.f);
  addChild(left, kSideBarZOrder);
  engine::LayerColor* right = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), width, win.height);
  right->setPosition(win.width - width, 0.f);
  addChild(right, kSideBarZOrder);
}

void Loading::onEnter() { VoLayer::onEnter(); }

void Loading::onEnterTransitionDidFinish() {
  VoLayer::onEnterTransitionDidFinish();
  if (VoUtils::isNetworkAvailable() && GameSaveData::getInstance()->getIntoGameCount() < kCrossPromotionBelow &&
      type_ != LOADING_WHITE && !g_isHomeGoTo && !g_isGoToHome) {
    VoUtils::showPomelCrossInterstitial();
  }
  // The work starts only after the fade, which would otherwise stall while the resources load.
  startLoading();
}

void Loading::startLoading() {
  GameSaveData* save = GameSaveData::getInstance();
  if (save->getIntoGameCount() > kInterstitialAbove) {
    // The count starts again even when the way home withholds the interstitial.
    save->setIntoGameCount(0);
    if (!g_isGoToHome) {
      Common::showChartBoost(0, true, false);
    }
  }
  switch (type_) {
    case LOADING_COOKING:
      Common::sound.play("loading:003");
      // Gives the sound and the picture two seconds before the work begins; the white screen has
      // neither and starts at once.
      runActionDelay(kSoundWaitSeconds, [this] { doLoading(); });
      break;
    case LOADING_WHITE:
      if (save->getLoadingP051NeedWhite()) {
        // The flag serves one switch: it has already chosen this screen's type, and left set it
        // would turn the next character screen white too.
        save->setLoadingP051NeedWhite(false);
      }
      doLoading();
      break;
    case LOADING_CHARACTER: {
      const int chef = chosenChef();
      Common::sound.play(VoUtils::stringAddInt("loading:", chef == 0 ? 1 : chef, 3));
      // Scheduled for this type alone, as the others have no things to turn.
      scheduleUpdate();
      if (flower_) {
        flower_->playAnimation("aniAction", false, 0);
      }
      runActionDelay(kSoundWaitSeconds, [this] { doLoading(); });
      break;
    }
  }
}

void Loading::update(float) {
  if (!thingsLayer_) {
    return;
  }
  thingsLayer_->setRotation(thingsLayer_->getRotation() + kThingsDegreesPerFrame);
  const int degrees = static_cast<int>(thingsLayer_->getRotation());
  // Rotation moves in steps of 1.5, so from 0 each multiple of 27 is met by exactly one frame:
  // 27.0 matches, 28.5 becomes 28 and does not. With a step below 1 the same multiple could match
  // twice and show two things.
  if (degrees % kThingEveryDegrees == 0 && nextThing_ < kThingCount) {
    Interaction::show(things_[nextThing_], static_cast<KuAniTypeShow>(3), 0.f, 1.f, 0.1f, nullptr, nullptr);
    ++nextThing_;
  }
}

void Loading::doLoading() {
  // Taken before the short wait, which lets the screen be drawn before the work blocks the thread.
  startTime_ = VoUtils::millisecond();
  runAction(engine::Sequence::create(engine::DelayTime::create(kBeforeWorkSeconds),
                                     engine::CallFunc::create([this] {
                                       // Releasing comes first, so the old scene's unused data
                                       // does not fill memory beside the new, and so the sounds
                                       // loaded last are not cleared again.
                                       releaseResources();
                                       loadNextSceneResources();
                                       loadNextSceneSound();
                                     }),
                                     nullptr));
}

void Loading::releaseResources() {
  VoSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
  VoUtils::releaseLastScreenShot();
  engine::Director::getInstance()->purgeCachedData();
  // The empty list spares no sound, which is why loadNextSceneSound has to follow.
  Common::sound.clearAllExcept(std::vector<std::string>());
}

void Loading::loadNextSceneResources() {
  PLoader* loader = PLoader::getLoader(target_);
  PLoader::AsyncLoadSceneSelector preload = loader ? loader->getAsyncLoadSceneSelector() : nullptr;
  if (!preload) {
    createAndShowNextScene();
    return;
  }
  preloadCount_ = 0;
  engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
  // The listeners must be in place before the preload call, or requests announced during it would
  // go uncounted.
  startListener_ = dispatcher->addCustomEventListener(VoLayerJsonPreload::kStartNotification,
                                                      [this](engine::EventCustom*) { onPreloadStarted(); });
  completeListener_ = dispatcher->addCustomEventListener(VoLayerJsonPreload::kCompleteNotification,
                                                         [this](engine::EventCustom*) { onPreloadCompleted(); });
  // If the first of two documents completes during the call, the count goes from 1 back to 0
  // before the second is requested. The flag keeps that zero from creating the target too early.
  preloading_ = true;
  preload();
  preloading_ = false;
  // Waiting goes by this screen's own count, so that a preload function asking for nothing while
  // the preloader still works on earlier requests does not wait for ever.
  if (preloadCount_ > 0) {
    return;
  }
  createAndShowNextScene();
}

void Loading::onPreloadStarted() {
  if (!created_) {
    ++preloadCount_;
  }
}

void Loading::onPreloadCompleted() {
  // Completions of requests made before the wait began would take the count below zero.
  if (created_ || preloadCount_ == 0) {
    return;
  }
  --preloadCount_;
  if (preloadCount_ == 0 && !preloading_) {
    createAndShowNextScene();
  }
}

void Loading::loadNextSceneSound() { Common::loadCommonEffect(); }

engine::Node* Loading::createNextSceneNode() {
  PLoader* loader = PLoader::getLoader(target_);
  PLoader::CreateSceneSelector create = loader ? loader->getCreateSceneSelector() : nullptr;
  // A scene that could not be built still ends the switch in a page that leads on, with the
  // back key on again.
  return EmptyScene::createOrStandIn(create, target_, data_);
}

void Loading::createAndShowNextScene() {
  if (created_) {
    return;
  }
  // Set before the build, so that notifications sent while the target is being made cannot lead
  // back in here.
  created_ = true;
  removePreloadListeners();
  // Until the root joins a scene, this reference is what keeps it alive through the remaining
  // wait.
  nextRoot_ = createNextSceneNode();
  const int64_t elapsed = VoUtils::millisecond() - startTime_;
  if (elapsed >= kLeastWorkMilliseconds) {
    showNextScene(nextRoot_);
    return;
  }
  // Work that took 320 ms leaves 0.18 s to wait, so a quick load does not make the screen flash
  // by.
  const float rest = static_cast<float>(kLeastWorkMilliseconds - elapsed) / 1000.f;
  runAction(engine::Sequence::create(engine::DelayTime::create(rest),
                                     engine::CallFunc::create([this] { showNextScene(nextRoot_); }), nullptr));
}

void Loading::showNextScene(engine::Node* root) {
  if (!root) {
    return;
  }
  KuToolbar::setBackKeyEnabled(true);
  replaceWithFade(root);
  // The held reference is dropped only after the new scene has taken the root; the other way round
  // the root could be freed first.
  if (root == nextRoot_) {
    nextRoot_ = nullptr;
  }
}

void Loading::onExit() {
  VoLayer::onExit();
  // The listeners capture this layer, so they must not outlive its time on stage. Removing them
  // twice does no harm, as the pointers are cleared.
  removePreloadListeners();
}

void Loading::removePreloadListeners() {
  engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
  if (startListener_) {
    dispatcher->removeEventListener(startListener_);
    startListener_ = nullptr;
  }
  if (completeListener_) {
    dispatcher->removeEventListener(completeListener_);
    completeListener_ = nullptr;
  }
}
