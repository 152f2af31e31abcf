/*
 * Brings the game up, follows it through pauses and tears its singletons down. Launch fixes the
 * design size and the search paths before the splash scene is made, then starts the platform
 * bridge, the session timer and the sounds for the more-game events, and makes the save data and
 * the step carrier last. Going to the background stamps the time; coming back measures the absence
 * and either resumes the session or begins another.
 */
#include "shell/GameApplication.h"

#include <cstring>

#include "engine/core/Director.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/GLView.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "platform/VoUtils.h"
#include "shell/Common.h"
#include "shell/GameManager.h"
#include "shell/GameSaveData.h"
#include "shell/Splash.h"
#include "tables/ConfigLanguageSetting.h"

namespace {
constexpr float kDesignWidth = 1363.f;
constexpr float kDesignHeight = 768.f;
constexpr int32_t kLanguageChinese = 1;
constexpr double kFrameInterval = 1.0 / 60.0;
}  // namespace

GameApplication::~GameApplication() {
  // A fade's end reaches the sound records and whatever its scene gave it: none runs after this.
  Common::sound.breakFades();
  GameSaveData::destroy();
  GameManager::destroy();
}

void GameApplication::initGLContextAttrs() {
  engine::GLContextAttrs attrs;
  attrs.redBits = attrs.greenBits = attrs.blueBits = attrs.alphaBits = 8;
  attrs.depthBits = 24;
  attrs.stencilBits = 8;
  engine::GLView::setGLContextAttrs(attrs);
}

void GameApplication::setupScreen() {
  engine::Director* director = engine::Director::getInstance();
  engine::GLView* view = director->getOpenGLView();
  // A view the director already has is kept, and only its resolution is set again.
  if (!view) {
    view = engine::GLView::create("Pomel Game", engine::Size(kDesignWidth, kDesignHeight));
    director->setOpenGLView(view);
  }
  director->setProjection(engine::Director::Projection::TWO_D);
  // The shape is judged on the screen itself, whatever design size the view had before.
  view->setDesignResolutionSize(view->getFrameSize().width, view->getFrameSize().height,
                                engine::ResolutionPolicy::EXACT_FIT);
  const engine::ResolutionPolicy policy = Common::isWideScreenDevice() ? engine::ResolutionPolicy::FIXED_HEIGHT
                                                                       : engine::ResolutionPolicy::NO_BORDER;
  view->setDesignResolutionSize(kDesignWidth, kDesignHeight, policy);
  // Comes after the last resolution change, so the factors belong to the final design size, not to
  // the frame-sized one used for judging the shape.
  Common::updateScaleFactors();
}

void GameApplication::setupLanguage() {
  ConfigLanguageSetting* language = ConfigLanguageSetting::instance();
  language->setCurLanguage(kLanguageChinese);
  // Read back rather than assumed: the Chinese folder joins the search paths only if the setting
  // took hold.
  if (language->getCurLanguage() == kLanguageChinese) {
    engine::FileUtils::getInstance()->addSearchPath("zh-cn/", true);
  }
}

void GameApplication::prepareLaunch() { Splash::prepareAhead(); }

void GameApplication::prepareLaunchSounds() { Splash::decodeSoundsAhead(); }

bool GameApplication::applicationDidFinishLaunching() {
  setupScreen();
  setupLanguage();
  engine::Director* director = engine::Director::getInstance();
  director->setDisplayStats(false);
  director->setAnimationInterval(kFrameInterval);
  // Comes after the screen and language set-up, so whatever the splash builds sees the final
  // design size and search paths.
  director->runWithScene(Splash::createScene());

  VoUtils::start();
  VoUtils::randomize();
  sessionTimer_.sessionStart();
  Common::loadCommonEffect();
#ifdef DEBUG_NO_ADS
  VoUtils::setAdsDisabled(true);
#endif

  VoUtils::setMoreGameEventCallbackEnabled();
  director->getEventDispatcher()->addCustomEventListener("kuMoreGameEvent", [](engine::EventCustom* event) {
    const char* text = static_cast<const char*>(event->getUserData());
    // An event without text is ignored, and a text other than the three below plays nothing.
    if (!text) {
      return;
    }
    if (std::strcmp(text, "show") == 0) {
      Common::sound.play("Common:popup");
    } else if (std::strcmp(text, "close") == 0) {
      Common::sound.play("Common:close");
    } else if (std::strcmp(text, "selected") == 0) {
      Common::sound.play("Common:button");
    }
  });
  engine::logPrint(engine::LogPriority::INFO, "VoUtils", "%s: %s", __func__, "-- APP TARGET Google --");

  // Both init bodies are empty; getInstance is what makes the objects here.
  GameSaveData::getInstance()->init();
  GameManager::getInstance()->init();
  return true;
}

void GameApplication::applicationDidEnterBackground() {
  engine::Director::getInstance()->stopAnimation();
  VoUtils::pauseSound3x();
  backgroundTime_ = VoUtils::millisecond();
}

void GameApplication::applicationWillEnterForeground() {
  engine::Director::getInstance()->startAnimation();
  VoUtils::resumeSound();
  const int64_t away = VoUtils::millisecond() - backgroundTime_;
  // An absence of 89999 ms resumes the session and leaves the session timer alone; exactly 90000
  // ms already starts a new one.
  if (away < kNewSessionMilliseconds) {
    engine::logPrint(engine::LogPriority::INFO, "VoUtils", "%s: %s %d", __func__, "session resume less than:",
                     static_cast<int>(kNewSessionMilliseconds));
    VoUtils::onAppResume(false);
    return;
  }
  engine::logPrint(engine::LogPriority::INFO, "VoUtils", "%s: %s", __func__, "new session");
  VoUtils::showChartboostOnAppResume(true, false, 1);
  sessionTimer_.sessionResume();
  VoUtils::onAppResume(true);
}
