#pragma once

#include <string>

#include "tables/ConfigDataTemplate.h"

// One row of the sound table: the files a sound key plays and how it plays them.
struct SoundTemplate {
  std::string key;       // group ":" name, as the table holds it ("Common:button")
  std::string files;     // sound file paths joined by ':'
  std::string mode;      // "Order", "NoRepetitionRandom" or anything else for plain random
  float volume = 0.0f;   // 0 to 1
  float timeLimit = 0.0f;  // seconds until a started sound is stopped; 0 plays it to its end
  float delay = 0.0f;    // seconds between the request and the start
  bool loop = false;
  std::string blockers;  // keys joined by ','; while one of them sounds this key is refused

  // Builds the sound table for the current language name; cheap when it is current.
  static void InitData();
};

// Returns whether the sound table holds exactly this key; builds the table when needed and
// inserts nothing.
bool hasSoundKey(const std::string& key);
