#include "scenes/restaurant/HeartLevel.h"

#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "platform/VoUtils.h"
#include "shell/SettingsKeys.h"
#include "tables/UpgradeTemplate.h"

namespace {

constexpr int kFirstLevelTarget = 2;

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

}  // namespace

int HeartLevel::level() { return settings()->getIntegerForKey(SettingsKeys::kHeartLevel, 0); }

int HeartLevel::count() { return settings()->getIntegerForKey(SettingsKeys::kHeartCount, 0); }

bool HeartLevel::canGetHeart() { return level() < kTopLevel; }

void HeartLevel::addHearts(int n) { settings()->setIntegerForKey(SettingsKeys::kHeartCount, count() + n); }

int HeartLevel::target(int level) {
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
  return need != kNoTarget && count() >= need;
}
