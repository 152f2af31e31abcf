#pragma once

#include "framework/VoScrollLayer.h"

// A paging list that lays its items out from the top down and scrolls vertically.
class VoVScrollLayer : public VoScrollLayer {
 public:
  // A new autoreleased list; null when initialisation fails.
  static VoVScrollLayer* create();
  VoVScrollLayer();

  bool isHScrollbox() override;
  float getItemScrollPosition(int index) override;
};
