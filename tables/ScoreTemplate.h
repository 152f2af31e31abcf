#pragma once

#include <cstdint>
#include <string>

#include "tables/ConfigDataTemplate.h"

// The four ascending point thresholds against which a finished dish is graded.
struct ScoreTemplate {
  std::string key;         // "p001" to "p010": the dish number
  int32_t threshold1 = 0;  // lowest; no grade uses it
  int32_t threshold2 = 0;  // below it: the lowest seal
  int32_t threshold3 = 0;  // at or above it: the second-best seal
  int32_t threshold4 = 0;  // at or above it: the best seal

  // Builds the score table for the current language name; cheap when it is current.
  static void InitData();
};
