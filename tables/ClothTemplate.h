#pragma once

#include <cstdint>
#include <string>

#include "tables/ConfigDataTemplate.h"

// One garment of one chef: which part it dresses, its outfit and how the chef earns it.
struct ClothTemplate {
  std::string key;       // "boy:" or "girl:" and the garment number "%03d", 001 to 030
  std::string part;      // "hat", "cloth" or "shoe"
  std::string suitName;  // the outfit, used in the chef's attachment names
  std::string picture;   // wardrobe picture under "game/p031_information/cloth/"; empty for the default outfit
  int32_t unlockType = 0;   // 0 owned from the start, 1 earned at unlockLevel
  int32_t unlockLevel = 0;  // chef level that earns it; 0 when owned from the start

  // Builds the clothes table for the current language name; cheap when it is current.
  static void InitData();
};
