#pragma once

#include <string>

#include "tables/ConfigDataTemplate.h"

// How one kind of vehicle brings a guest to the restaurant and takes it away.
struct TransportTemplate {
  std::string key;           // "trans01" to "trans05"
  float arriveTime = 0.0f;   // seconds from the start node to the stop node
  float leaveTime = 0.0f;    // seconds from the stop node to the go node; -1: never drives away
  float scrollTime = 0.0f;   // seconds of the restaurant's scroll while the vehicle arrives
  std::string startPos;      // layout node names
  std::string stopPos;
  std::string goPos;         // empty for a vehicle that never leaves
  std::string driveSound;    // sound keys; an empty key plays nothing
  std::string stopSound;
  std::string stopSound2;
  std::string skeleton;      // under "game/skeleton/p051_scene/"; empty for a vehicle without a body

  // Builds the vehicle table for the current language name; cheap when it is current.
  static void InitData();
};
