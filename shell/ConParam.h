#pragma once

#include <string>

// The sound controller's play record of one sound key.
struct ConParam {
  int audioId = -1;           // audio id of the key's last started sound
  float timeLeft = 0.f;       // seconds before a time-limited sound is stopped
  float delayLeft = 0.f;      // seconds before a delayed sound starts
  std::string effectKey = "none";  // registry key of the file the last play chose
  bool paused = false;        // the tick leaves a paused record alone
  bool loop = true;           // loop flag of the last play
  int state = 0;              // 0 new, 1 waiting for its delay, 2 time-limited, 3 finished
  float volume = 1.f;         // volume of the last play
  bool audioLoops = false;    // the sound of audioId loops, so it would never end by itself
};
