#pragma once

#include <string>

#include "tables/ConfigDataTemplate.h"

// One application constant handed to platform services (store links, advertising units, mails).
struct CommonTemplate {
  std::string key;    // the store platform "Google", a colon and the constant's name
  std::string value;  // UTF-8

  // Builds the constants table for the current language name; cheap when it is current.
  static void InitData();
};
