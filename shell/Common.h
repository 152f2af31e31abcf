#pragma once

#include "engine/base/Types.h"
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

  // The game's one sound controller: every sound of every scene is played through it.
  static KuAudioControllerT<SoundTemplate> sound;
};
