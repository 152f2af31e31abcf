/*
 * Computes the eighteen kitchen tools from their running number; only the unlock levels are
 * tabulated.
 */
#include "tables/CookToolTemplate.h"

#include <cstdio>

namespace {

// Chef level that earns grades 2 and 3 of each kind, by kind.
const int32_t kUnlockLevels[6][2] = {{2, 9}, {3, 10}, {4, 12}, {6, 13}, {7, 14}, {8, 15}};

}  // namespace

void CookToolTemplate::InitData() {
  if (!ConfigDataTemplate<CookToolTemplate>::beginBuild()) return;
  for (int32_t n = 1; n <= 18; ++n) {
    auto record = std::make_unique<CookToolTemplate>();
    char key[8];
    std::snprintf(key, sizeof key, "ct%02d", n);
    record->key = key;
    record->kind = (n - 1) / 3 + 1;
    record->grade = (n - 1) % 3 + 1;
    // Grade 1 must skip the lookup, as its column would be -1. For n = 5, kind 2 and grade 2 read
    // row 1, column 0: level 3.
    record->unlockLevel = record->grade == 1 ? 0 : kUnlockLevels[record->kind - 1][record->grade - 2];
    ConfigDataTemplate<CookToolTemplate>::insertRow(std::move(record));
  }
}
