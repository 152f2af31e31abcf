#pragma once

#include <string>

// The sound controller's play record of one sound key.
struct ConParam {
  // What the tick does with the record (the stored number stays a plain int).
  static constexpr int kNew = 0;             // nothing asked of the tick yet
  static constexpr int kWaitingForDelay = 1;  // the sound starts when delayLeft runs out
  static constexpr int kTimeLimited = 2;      // the sound is stopped when timeLeft runs out
  static constexpr int kFinished = 3;         // the tick has nothing left to do


  int audioId = -1;           // audio id of the key's last started sound
  float timeLeft = 0.f;       // seconds before a time-limited sound is stopped
  float delayLeft = 0.f;      // seconds before a delayed sound starts
  std::string effectKey = "none";  // registry key of the file the last play chose
  bool paused = false;        // the tick leaves a paused record alone
  bool loop = true;           // loop flag of the last play
  int state = kNew;
  float volume = 1.f;         // volume of the last play
  bool audioLoops = false;    // the sound of audioId loops, so it would never end by itself
};
