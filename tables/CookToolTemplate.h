#pragma once

#include <cstdint>
#include <string>

#include "tables/ConfigDataTemplate.h"

// One kitchen tool: its kind, grade and the chef level that earns it.
struct CookToolTemplate {
  std::string key;          // "ct01" to "ct18"; the three grades of one kind are consecutive
  int32_t kind = 0;         // 1 plate, 2 spatula, 3 cruet, 4 cutting board, 5 oil dispenser, 6 knife
  int32_t grade = 0;        // 1 to 3
  int32_t unlockLevel = 0;  // 0 for grade 1, which every chef owns from the start

  // Builds the kitchen-tool table for the current language name; cheap when it is current.
  static void InitData();
};
