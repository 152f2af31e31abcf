/*
 * Enters six table cloths that consist of a key alone; a cloth is added by extending the list.
 */
#include "tables/DeskTemplate.h"

void DeskTemplate::InitData() {
  if (!ConfigDataTemplate<DeskTemplate>::beginBuild()) return;
  for (const char* key : {"dt01", "dt02", "dt03", "dt04", "dt05", "dt06"}) {
    auto record = std::make_unique<DeskTemplate>();
    record->key = key;
    ConfigDataTemplate<DeskTemplate>::insertRow(std::move(record));
  }
}
