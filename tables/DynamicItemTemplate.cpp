/*
 * Derives the nineteen decoration records from their number, with no row table.
 */
#include "tables/DynamicItemTemplate.h"

#include <cstdio>

void DynamicItemTemplate::InitData() {
  if (!ConfigDataTemplate<DynamicItemTemplate>::beginBuild()) return;
  for (int n = 1; n <= 19; ++n) {
    // The last two decorations are placed by later upgrade rows, in swapped order.
    const int upgrade = n == 18 ? 21 : n == 19 ? 20 : n;
    // Sixteen bytes hold the longest name, "showLevel19", and its terminator. For n = 18 the three
    // keys are "dItem18", "showLevel18" and "level21".
    char key[16], showKey[16], upgradeKey[16];
    std::snprintf(key, sizeof key, "dItem%02d", n);
    std::snprintf(showKey, sizeof showKey, "showLevel%02d", n);
    std::snprintf(upgradeKey, sizeof upgradeKey, "level%02d", upgrade);
    auto record = std::make_unique<DynamicItemTemplate>();
    record->key = key;
    record->showKey = showKey;
    record->upgradeKey = upgradeKey;
    ConfigDataTemplate<DynamicItemTemplate>::insertRow(std::move(record));
  }
}
