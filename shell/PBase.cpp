#include "shell/PBase.h"

#include <map>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonDataCache.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/nodes/LayerColor.h"
#include "engine/platform/Log.h"
#include "platform/KuToolbar.h"
#include "platform/VoUtils.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/Loading.h"

namespace {

using engine::Vec2;

constexpr float kPlayableWidth = 1363.f;
constexpr float kPlayableHeight = 768.f;
// The label of the entry event ("gameIn_" + label), kept with the scene's analytics key.
constexpr const char* kGameInLabel = "dish";
constexpr int kBackKeyAction = 16;

struct Music {
  const char* key;
  int dishIndex;  // -1: none stored
};

// The music of each game number that has one, and the dish it cooks.
const Music* musicOf(int number) {
  static const Music kSalad{"BGM:p001_salad", 0}, kSteak{"BGM:p002_steak", 1}, kCod{"BGM:p003_cod", 2},
      kChicken{"BGM:p004_chicken", 3}, kDrink{"BGM:p005_drink", 4}, kPastry{"BGM:p006_pastry", 5},
      kLiver{"BGM:p007_liver", 6}, kSnail{"BGM:p008_snail", 7}, kSoup{"BGM:p009_soup", 8},
      kTart{"BGM:p010_Bread", 9}, kRepair{"BGM:p011_repair", -1}, kArrange{"BGM:p012_arrangement", -1},
      kHygiene{"BGM:p013_hygiene", -1}, kScore{"BGM:p021_score", -1}, kStaff{"BGM:p031_information", -1},
      kRestaurant{"BGM:p051_scene", -1}, kBook{"BGM:p053_menu", -1};
  if (number == 1) return &kSalad;
  if (number >= 2 && number <= 4) return &kSteak;
  if (number >= 5 && number <= 7) return &kCod;
  if (number == 8 || number == 9) return &kChicken;
  if (number >= 10 && number <= 13) return &kDrink;
  if (number >= 14 && number <= 16) return &kPastry;
  if (number >= 17 && number <= 20) return &kLiver;
  if (number >= 21 && number <= 24) return &kSnail;
  if (number >= 25 && number <= 28) return &kSoup;
  if (number >= 29 && number <= 31) return &kTart;
  switch (number) {
    case 33: return &kRepair;
    case 34: return &kArrange;
    case 35: return &kHygiene;
    case 37: return &kScore;
    case 40: return &kStaff;
    case 45: return &kRestaurant;
    case 46: return &kBook;
    default: return nullptr;
  }
}

// The analytics key of the dish (or mini-game) a game number belongs to; "" for other scenes.
std::string dishKeyOf(int number) {
  if (number == 1) return "p001_salad";
  if (number >= 2 && number <= 4) return "p002_steak";
  if (number >= 5 && number <= 7) return "p003_cod";
  if (number == 8 || number == 9) return "p004_sauteedChicken";
  if (number >= 10 && number <= 13) return "p005_juice";
  if (number >= 14 && number <= 16) return "p006_napoleon";
  if (number >= 17 && number <= 20) return "p007_foieGras";
  if (number >= 21 && number <= 24) return "p008_snail";
  if (number >= 25 && number <= 28) return "p009_soup";
  if (number >= 29 && number <= 31) return "p010_tart";
  if (number == 33) return "p011_repair";
  if (number == 34) return "p012_arrangement";
  if (number == 35) return "p013_hygiene";
  return std::string();
}

bool isFirstStepOrMiniGame(int number) {
  switch (number) {
    case 1: case 2: case 5: case 8: case 10: case 14: case 17: case 21: case 25: case 29:
    case 33: case 34: case 35:
      return true;
    default:
      return false;
  }
}

}  // namespace

PBase::PBase() = default;

PBase::~PBase() = default;

bool PBase::init() {
  if (!VoLayer::init()) return false;
  showDishes();
  engine::Director* director = engine::Director::getInstance();
  winSize = director->getWinSize();
  if (Common::isWideScreenDevice()) {
    visibleSize = engine::Size(kPlayableWidth, kPlayableHeight);
    visibleOrigin = Vec2((winSize.width - kPlayableWidth) * 0.5f, 0.f);
    // White bars over the strips beside the playable area, above everything else.
    for (int side = 0; side < 2; ++side) {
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
  visibleRect = engine::Rect(visibleOrigin, visibleSize);

  for (VoLayer** layer : {&uiTopLayer, &uiBottomLayer}) {
    *layer = VoLayer::create();
    (*layer)->saveCurrentPosition();
    addChild(*layer, kUiLayerZOrder);
  }
  initWin32ResetButton();

  const int number = getGameNumber();
  if (number == GAME_P051 || number == GAME_P054) {
    if (KuToolbar* backKey = KuToolbar::createBackKey([] { VoUtils::callaction_void(kBackKeyAction, ""); })) {
      addChild(backKey);
    }
  }
  initAdsBanner();
  initPopupMenu();
  initSnapshot();
  initNextButton();
  initScore();
  return true;
}

void PBase::onEnter() { VoLayer::onEnter(); }

void PBase::onEnterTransitionDidFinish() {
  VoLayer::onEnterTransitionDidFinish();
  enterTime = VoUtils::millisecond();
  setGameUmengIn();
  showGameAds();
  playGameBgMusic();
  runAction(engine::Sequence::create(engine::DelayTime::create(0.1f), engine::CallFunc::create([] {
                                       VoSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
                                       engine::Director::getInstance()->purgeCachedData();
                                     })));
}

void PBase::onExit() {
  GameSaveData::getInstance()->setPreGameNumber(getGameNumber());
  VoLayer::onExit();
  VoUtils::hideAds();
}

void PBase::initSceneJson(const char* file) {
  if (sceneJson) return;
  g_isHomeGoTo = false;
  sceneJson = VoLayerJson::create(file);
  if (!sceneJson) {
    engine::logPrint(engine::LogPriority::DEBUG, "VoUtils", "%s: %s", "PBase::initSceneJson",
                     (std::string("no layout document ") + (file ? file : "(null)")).c_str());
    return;
  }
  sceneJson->setIgnoreAnchorPointForPosition(false);
  sceneJson->setAnchorPoint(Vec2(0.5f, 0.5f));
  sceneJson->setPosition(Vec2(winSize.width / 2.f, winSize.height / 2.f));
  addChild(sceneJson, kSceneJsonZOrder);
}

void PBase::delayExecute(float seconds, const std::function<void()>& function) {
  if (!function) return;
  if (engine::Action* call = runActionDelay(seconds > 0.f ? seconds : 0.f, function)) call->setTag(kDelayCallTag);
}

// ----- music, banner, analytics, timers -----

void PBase::playGameBgMusic() {
  const Music* music = musicOf(getGameNumber());
  if (!music) return;
  Common::sound.playBackgroundMusic(music->key, -1.f);
  if (music->dishIndex >= 0) GameSaveData::getInstance()->setFoodIdxIntoGame(music->dishIndex);
}

void PBase::showGameAds() {
  const int number = getGameNumber();
  if (number == GAME_P054 || number == GAME_P051 || number == GAME_P005_04) return;
  Common::showAds(false);
}

void PBase::initAdsBanner() {
  if (adsBannerBack) return;
  const float h = Common::getAdsSize().height;
  const std::string store = VoUtils::getPlatformStoreName();
  const engine::Color4B color = store == "Oppo" || store == "HUAWEI_GAME" ? engine::Color4B(0, 0, 0, 0)
                                                                          : engine::Color4B(110, 110, 110, 125);
  adsBannerBack = engine::LayerColor::create(color, winSize.width, h);
  adsBannerBack->setIgnoreAnchorPointForPosition(false);
  adsBannerBack->setAnchorPoint(Vec2(0, 1));
  adsBannerBack->setPosition(Vec2(0, visibleRect.getMaxY() + h + 5.f));
  addChild(adsBannerBack, kAdsBannerZOrder);
  adsBannerShown = false;
  refreshAdBanner(0.f);
  engine::Action* check = engine::RepeatForever::create(engine::Sequence::create(
      engine::DelayTime::create(0.2f), engine::CallFunc::create([this] { refreshAdBanner(0.2f); })));
  check->setTag(kBannerCheckTag);
  adsBannerBack->runAction(check);
}

void PBase::refreshAdBanner(float duration) {
  if (!adsBannerBack) return;
  const bool onScreen = VoUtils::isAdsReallyVisible();
  const bool top = VoUtils::getAdsLastPosY() == -1;
  const float h = adsBannerBack->getContentSize().height;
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
      adsBannerBack->setPosition(hiddenTop);
      moveTo(adsBannerBack, Vec2(0, visibleRect.getMaxY()));
      moveTo(uiTopLayer, uiTopLayer->getSavedPosition() - Vec2(0, h + 10.f));
    } else {
      adsBannerBack->setPosition(hiddenBottom);
      moveTo(adsBannerBack, Vec2(0, visibleRect.getMinY() + h));
      moveTo(uiBottomLayer, uiBottomLayer->getSavedPosition() + Vec2(0, h + 10.f));
    }
  } else if (!onScreen && adsBannerShown) {
    adsBannerShown = false;
    moveTo(adsBannerBack, top ? hiddenTop : hiddenBottom);
    VoLayer* layer = top ? uiTopLayer : uiBottomLayer;
    moveTo(layer, layer->getSavedPosition());
  }
}

void PBase::changeAdsTop() {
  if (VoUtils::getAdsLastPosY() == -1) return;
  VoUtils::hideAds();
  refreshAdBanner(0.f);
  Common::showAds(true);
  refreshAdBanner(0.f);
}

void PBase::changeAdsBottom() {
  if (VoUtils::getAdsLastPosY() != -1) return;
  VoUtils::hideAds();
  refreshAdBanner(0.f);
  Common::showAds(false);
  refreshAdBanner(0.f);
}

int64_t PBase::getCostMillisecond() { return VoUtils::millisecond() - enterTime; }
float PBase::getCostSecond() { return static_cast<float>(getCostMillisecond()) / 1000.f; }
float PBase::getCostMinute() { return getCostSecond() / 60.f; }

std::string PBase::getGameName() { return Common::getGameName(getGameNumber()); }

bool PBase::isGameP001ToP013() {
  const int number = getGameNumber();
  return (number >= 1 && number <= 31) || (number >= 33 && number <= 35);
}

std::string PBase::getGameInKey() {
  const int number = getGameNumber();
  return isFirstStepOrMiniGame(number) ? dishKeyOf(number) : std::string();
}

std::string PBase::getGameBackKey() { return dishKeyOf(getGameNumber()); }

void PBase::setGameUmengIn() {
  const std::string key = getGameInKey();
  if (key.empty()) return;
  // The label goes with the key: a finished mini-game sends its own event under the same label.
  GameSaveData::getInstance()->setGameUmengName(key);
  GameSaveData::getInstance()->setGameUmengLabel(kGameInLabel);
  VoUtils::umengEvent1((std::string("gameIn_") + kGameInLabel).c_str(), key.c_str());
}

void PBase::setGameUmengBack() {
  const std::string key = getGameBackKey();
  if (key.empty()) return;
  VoUtils::umengEvent1("gameBack_dish", key.c_str());
}

void PBase::showDishes() {}
