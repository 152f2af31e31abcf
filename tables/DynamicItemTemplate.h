#pragma once

#include <string>

#include "tables/ConfigDataTemplate.h"

// One restaurant decoration: where the restaurant keeps its level and which upgrade row places it.
struct DynamicItemTemplate {
  std::string key;         // "dItem01" to "dItem19"
  std::string showKey;     // int key of the settings store holding the decoration's level (absent: 0)
  std::string upgradeKey;  // restaurant-upgrade row ("level%02d") that first places it

  // Builds the decoration table for the current language name; cheap when it is current.
  static void InitData();
};
