#include "shell/Splash.h"

#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "platform/VoUtils.h"
#include "shell/Common.h"
#include "shell/EmptyScene.h"
#include "shell/P054.h"

namespace {
// Tells the platform the game has come up (it may take its own splash away).
constexpr int kActionSplashDone = 14;
}  // namespace

engine::Scene* Splash::createScene() {
  engine::Scene* scene = engine::Scene::create();
  Splash* splash = new Splash();
  if (splash->init()) {
    splash->autorelease();
    scene->addChild(splash);
  } else {
    delete splash;
  }
  return scene;
}

Splash::~Splash() = default;

bool Splash::init() {
  if (!engine::Layer::init()) {
    return false;
  }
  startTime_ = VoUtils::millisecond();
  return true;
}

void Splash::onEnterTransitionDidFinish() {
  engine::Layer::onEnterTransitionDidFinish();
  Common::loadCommonEffect();
  P054::preloadEffect();
  scheduleOnce(static_cast<engine::SEL_SCHEDULE>(&Splash::createNextScene), 0.f);
}

void Splash::createNextScene(float) {
  if (nextScene_) {
    return;
  }
  engine::Scene* scene = engine::Scene::create();
  // A story that cannot be built gives its stand-in page, which leads on to the restaurant.
  if (engine::Node* story = EmptyScene::createOrStandIn(&PBase::createSceneNode<P054>, GAME_P054, nullptr)) {
    scene->addChild(story);
  }
  nextScene_ = scene;
  const int64_t rest = startTime_ + kLeastShownMilliseconds - VoUtils::millisecond();
  if (rest <= 0) {
    showNextScene(0.f);
    return;
  }
  scheduleOnce(static_cast<engine::SEL_SCHEDULE>(&Splash::showNextScene), static_cast<float>(rest) / 1000.f);
}

void Splash::showNextScene(float) {
  const engine::RefPtr<engine::Scene> next = std::move(nextScene_);
  if (!next) {
    return;
  }
  engine::Director::getInstance()->replaceScene(next);
  VoUtils::callaction_void(kActionSplashDone, "");
}
