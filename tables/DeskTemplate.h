#pragma once

#include <string>

#include "tables/ConfigDataTemplate.h"

// One table cloth of the restaurant's table-cloth pop-up.
struct DeskTemplate {
  std::string key;  // "dt01" to "dt06"

  // Builds the table-cloth table for the current language name; cheap when it is current.
  static void InitData();
};
