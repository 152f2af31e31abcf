#include "shell/Splash.h"

#include <string>
#include <vector>

#include "document/VoLayerJsonPreload.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/renderer/ResourceFiles.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "platform/VoUtils.h"
#include "shell/Common.h"
#include "shell/EmptyScene.h"
#include "shell/P054.h"

namespace {
// Tells the platform the game has come up (it may take its own splash away).
constexpr int kActionSplashDone = 14;

// The full paths of the pictures prepareAhead had decoded, until the story's build is done.
std::vector<std::string>& picturesAhead() {
  static std::vector<std::string> files;
  return files;
}
}  // namespace

void Splash::prepareAhead() {
  std::vector<std::string> pictures = P054::buildPictures();
  // Their textures are looked up by full path once made; one that resolves elsewhere by then
  // is simply not found, and let go.
  std::vector<std::string>& ahead = picturesAhead();
  for (const std::string& picture : pictures) {
    const std::string full = engine::resource::fullPath(picture);
    if (!full.empty()) ahead.push_back(full);
  }
  engine::TextureCache::getInstance();
  VoLayerJsonPreload::getInstance()->decodePicturesAhead(pictures);
  engine::AudioEngine::open();
}

void Splash::decodeSoundsAhead() {
  Common::decodeCommonEffectAhead();
  P054::decodeEffectAhead();
}

void Splash::takePicturesAhead() {
  if (picturesAhead().empty()) return;
  VoLayerJsonPreload::getInstance()->waitUntilIdle();
  engine::TextureCache::getInstance()->processAsyncResults();
}

void Splash::releasePicturesAhead() {
  engine::TextureCache* cache = engine::TextureCache::getInstance();
  for (const std::string& full : picturesAhead()) {
    engine::Texture2D* texture = cache->getTextureForKey(full);
    if (texture && texture->getReferenceCount() == 1) cache->removeTexture(texture);
  }
  picturesAhead().clear();
}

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
  takePicturesAhead();
  engine::Scene* scene = engine::Scene::create();
  // A story that cannot be built gives its stand-in page, which leads on to the restaurant.
  if (engine::Node* story = EmptyScene::createOrStandIn(&PBase::createSceneNode<P054>, GAME_P054, nullptr)) {
    scene->addChild(story);
  }
  nextScene_ = scene;
  releasePicturesAhead();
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
