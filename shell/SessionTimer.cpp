/*
 * Sends session data a short while after the game starts or resumes. sessionStart and
 * sessionResume each put a single delayed callback on the engine's scheduler, and the callbacks do
 * the work unless the store is the excluded one. Both share sendSessionData; only the start adds
 * the call for the start-up advertisement.
 */
#include "shell/SessionTimer.h"

#include <string>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/nodes/Node.h"
#include "platform/VoUtils.h"
#include "tables/CommonTemplate.h"
#include "tables/ConfigDataTemplate.h"

namespace {
constexpr float kSessionDelaySeconds = 2.f;
constexpr const char* kStoreWithoutMoreGames = "Huawei_InTouch";
constexpr const char* kStoreDetailsLink = "market://details?id=";
constexpr const char* kPackageName = "com.pomel.restaurant";
}  // namespace

SessionTimer::~SessionTimer() {
  // The scheduler holds a plain pointer to this object, so a callback still waiting out its two
  // seconds would otherwise run on a destroyed timer. With no director there is nothing to
  // unschedule.
  if (engine::Director* director = engine::Director::peekInstance()) {
    director->getScheduler()->unscheduleAllForTarget(this);
  }
}

void SessionTimer::sessionStart() {
  // Interval 0 and repeat 0 with a delay of 2 make it fire once, about two seconds after the call.
  engine::Director::getInstance()->getScheduler()->schedule(
      static_cast<engine::SEL_SCHEDULE>(&SessionTimer::onSessionStartTimer), this, 0.f, 0, kSessionDelaySeconds,
      false);
}

void SessionTimer::sessionResume() {
  engine::Director::getInstance()->getScheduler()->schedule(
      static_cast<engine::SEL_SCHEDULE>(&SessionTimer::onSessionResumeTimer), this, 0.f, 0, kSessionDelaySeconds,
      false);
}

void SessionTimer::onSessionStartTimer(float) {
  if (VoUtils::getPlatformStoreName() == kStoreWithoutMoreGames) {
    return;
  }
  sendSessionData();
  // The gate is told to skip: the game shows no interstitial at start-up.
  VoUtils::showChartboostOnAppStartup(true, true, true, 1);
}

void SessionTimer::onSessionResumeTimer(float) {
  if (VoUtils::getPlatformStoreName() == kStoreWithoutMoreGames) {
    return;
  }
  sendSessionData();
}

void SessionTimer::sendSessionData() {
  const CommonTemplate* appId = ConfigDataTemplate<CommonTemplate>::Find("Google:THIS_APP_ID");
  // A missing table row sends an empty id rather than skipping the update.
  VoUtils::updateMoreGameData("", true, appId ? appId->value.c_str() : "");
  const std::string link = std::string(kStoreDetailsLink) + VoUtils::getFullPackageName(kPackageName);
  VoUtils::checkRatingOnStartup(nullptr, "", link.c_str(), false);
}
