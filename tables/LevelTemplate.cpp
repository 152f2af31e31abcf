#include "tables/LevelTemplate.h"

#include <cstdio>
#include <iterator>

namespace {

// Experience by chef level 1 to 15; the top level has no next level.
const int32_t kExperience[] = {150, 200, 250, 300, 340, 380, 420, 460,
                               500, 550, 600, 700, 850, 1000, -1};

}  // namespace

void LevelTemplate::InitData() {
  if (!ConfigDataTemplate<LevelTemplate>::beginBuild()) return;
  for (size_t i = 0; i < std::size(kExperience); ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "level%02zu", i + 1);
    auto record = std::make_unique<LevelTemplate>();
    record->key = key;
    record->exp = kExperience[i];
    ConfigDataTemplate<LevelTemplate>::insertRow(std::move(record));
  }
}
