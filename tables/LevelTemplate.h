#pragma once

#include <cstdint>
#include <string>

#include "tables/ConfigDataTemplate.h"

// One chef level and the experience it takes to leave it.
struct LevelTemplate {
  std::string key;  // "level01" to "level15"
  int32_t exp = 0;  // experience to reach the next level; -1 at the top level

  // Builds the chef-level table for the current language name; cheap when it is current.
  static void InitData();
};
