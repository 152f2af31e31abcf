/*
 * Reads the heart counter and level from the settings store and judges from them whether the level
 * is full. Nothing is cached, so each call sees what was last written there.
 */
#include "scenes/restaurant/HeartLevel.h"

#include <climits>

#include "engine/base/SaturatingNumbers.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "platform/VoUtils.h"
#include "shell/SettingsKeys.h"
#include "tables/UpgradeTemplate.h"

namespace {

constexpr int kFirstLevelTarget = 2;

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

}  // namespace

int HeartLevel::level(int fallback) { return settings()->getIntegerForKey(SettingsKeys::kHeartLevel, fallback, 0, kTopLevel); }

int HeartLevel::count() { return settings()->getIntegerForKey(SettingsKeys::kHeartCount, 0, 0, INT_MAX); }

int HeartLevel::placedLevel(const char* key) { return settings()->getIntegerForKey(key, 0, 0, kTopLevel); }

bool HeartLevel::canGetHeart() { return level() < kTopLevel; }

void HeartLevel::addHearts(int n) { settings()->setIntegerForKey(SettingsKeys::kHeartCount, engine::saturatingAdd(count(), n)); }

int HeartLevel::target(int level) {
  // A player at level 0 is therefore full with 2 hearts, without a table row.
  if (level < 1) return kFirstLevelTarget;
  if (level >= kTopLevel) return kNoTarget;
  const UpgradeTemplate* row = ConfigDataTemplate<UpgradeTemplate>::Find(VoUtils::stringAddInt("level", level, 2));
  if (!row) {
    engine::logPrint(engine::LogPriority::WARN, "HeartLevel", "heart level %d has no upgrade row: no target", level);
    return kNoTarget;
  }
  return row->heartsNeeded;
}

bool HeartLevel::isFull() {
  const int need = target(level());
  // kNoTarget has to be ruled out first: it is -1, and a count of 0 or more would pass the
  // comparison every time.
  return need != kNoTarget && count() >= need;
}
