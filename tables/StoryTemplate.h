#pragma once

#include <cstdint>
#include <string>

#include "tables/ConfigDataTemplate.h"

// One line of a special guest's dialogue with the chefs.
struct StoryTemplate {
  std::string key;      // story "-" phase ":" line ("14-1:1"); lines count from 1 without gaps
  int32_t speaker = 0;  // a guest's number (1 to 7, 10), -1 both chefs, 8 the girl, 9 the boy
  std::string voice;    // sound key of the spoken line; empty on a few lines
  std::string text;     // the line in the current language; may hold line breaks

  // Builds the dialogue table for the current language name; cheap when it is current.
  static void InitData();
};
