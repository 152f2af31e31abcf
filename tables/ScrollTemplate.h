#pragma once

#include <cstdint>
#include <string>

#include "tables/ConfigDataTemplate.h"

// What dragging an item out of the picker makes; other values make nothing.
enum DragoutType : int32_t {
  DRAGOUT_SPRITE = 0,    // a sprite of the item's picture
  DRAGOUT_SKELETON = 1,  // a skeleton animation of the item's file
};

// One item of the drag-out item picker.
struct ScrollTemplate {
  std::string key;       // group prefix and a two-digit number from 01 ("test01", "burntbulb_10")
  std::string iconFile;  // picture in the list (the cancel item always shows the cancel picture)
  std::string filePath;  // picture or skeleton of what a drag-out makes; empty: iconFile
  float scale = 0.0f;    // 1.0 in every row; nothing reads it
  bool cancelItem = false;  // the group's cancel item: never dragged, a tap cancels
  bool moveAble = false;    // the item can be dragged out of the list
  DragoutType type = DRAGOUT_SPRITE;

  // Builds the picker item table for the current language name; cheap when it is current.
  static void InitData();
};
