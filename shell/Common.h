#pragma once

#include <map>
#include <string>

#include "engine/base/Types.h"
#include "shell/GameNumber.h"
#include "shell/KuAudioControllerT.h"
#include "tables/SoundTemplate.h"

// Static helpers every scene shares; never instantiated. Holds, for now, the playable area of
// the screen: a centred 1363 x 768 area on wide screens.
class Common {
 public:
  Common() = delete;

  // Whether the window's long side over its short side exceeds the wide-screen threshold.
  static bool isWideScreenDevice();
  // The playable size: 1363 x 768 on a wide screen, else the director's visible size.
  static engine::Size getVisibleSize();
  // The playable area's origin: centred horizontally on a wide screen, else the director's.
  static engine::Vec2 getVisibleOrigin();

  // The scene's name ("P054", "test"); a number without one gives "P" and three digits.
  static std::string getGameName(GameNumber number);
  // The first number, in ascending order, named exactly so; otherwise the integer read from the
  // text after its first character, as atoi reads it.
  static GameNumber getGameNumber(const std::string& name);
  // Filled on the first name look-up and kept for the process.
  static std::map<GameNumber, std::string> s_gameNamesMap;

  // The game's one sound controller: every sound of every scene is played through it.
  static KuAudioControllerT<SoundTemplate> sound;
};
