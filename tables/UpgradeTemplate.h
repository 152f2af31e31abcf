#pragma once

#include <cstdint>
#include <string>

#include "tables/ConfigDataTemplate.h"

// The decoration a restaurant level brings, where its gift lands and the hearts of the next level.
// The ':'-separated lists hold one entry per node.
struct UpgradeTemplate {
  std::string key;          // "level01" to "level23": the restaurant level
  std::string nodes;        // restaurant layout nodes the decoration changes
  std::string newPictures;  // the look once the level is reached (or an animated prop's resource)
  std::string oldPictures;  // the look before; empty when the nodes stay hidden until then
  std::string propKinds;    // one of the kProp kinds below per node
  float giftOffsetX = 0.0f; // where the gift lands, from the first node's position
  float giftOffsetY = 0.0f;
  int32_t floor = 0;        // restaurant floor 1 to 3 holding the decoration
  std::string placementKey; // settings-store key of the decoration's place
  int32_t heartsNeeded = 0; // hearts this level needs to reach the next one
  std::string giftKind;     // "item01" or "item02"

  // The entries of propKinds: a node whose picture is swapped, or the animated prop built there.
  static constexpr const char* kPropPicture = "0";
  static constexpr const char* kPropBalloon = "1";
  static constexpr const char* kPropPlantSecondFloor = "22";
  static constexpr const char* kPropPlantThirdFloor = "23";
  static constexpr const char* kPropBoard = "3";
  static constexpr const char* kPropLampSecondFloor = "42";
  static constexpr const char* kPropLampThirdFloor = "43";

  // Builds the upgrade table for the current language name; cheap when it is current.
  static void InitData();
};
