#pragma once

#include <cstdint>
#include <string>

#include "tables/ConfigDataTemplate.h"

// The recipe card of one dish: the text keys of its name, course and captions, and its prices.
struct CookBookTemplate {
  std::string key;       // "cb01" to "cb10": the dish index plus one
  std::string nameKey;   // text key of the dish name ("p022:food01")
  std::string typeKey;   // text key of the course ("p022:type01" to "p022:type05")
  std::string titleKey;  // text key of the step-area title
  int32_t stepCount = 0; // 4, 5 or 6 pictured steps
  std::string stepKey;   // text key of a step caption; its "%d" takes the step number
  std::string prices;    // possible prices, decimal integers joined by ':'

  // Builds the recipe-card table for the current language name; cheap when it is current.
  static void InitData();
};
