#pragma once

#include "framework/VoScrollLayer.h"

// A paging list that lays its items out left to right and scrolls horizontally.
class VoHScrollLayer : public VoScrollLayer {
 public:
  // A new autoreleased list; null when initialisation fails.
  static VoHScrollLayer* create();
  VoHScrollLayer();

  bool isHScrollbox() override;
  float getItemScrollPosition(int index) override;
};
