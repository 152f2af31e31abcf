/*
 * Fixes the paging list to vertical movement and computes scroll positions from item heights.
 */
#include "framework/VoVScrollLayer.h"

#include <algorithm>

VoVScrollLayer* VoVScrollLayer::create() { return engine::createAutoreleased<VoVScrollLayer>(); }

VoVScrollLayer::VoVScrollLayer() {
  horizontalMove_ = false;
  verticalMove_ = true;
}

bool VoVScrollLayer::isHScrollbox() { return false; }

float VoVScrollLayer::getItemScrollPosition(int index) {
  float sum = 0.f;
  const int end = std::min(index, getItemCount() - 1);
  // Heights 100 and 80 with spacing 10 give 200 for index 1, before scale and limit.
  for (int i = 0; i <= end; ++i) sum += getItem(i)->getHeight() + spacing_;
  return std::min(sum * getScaleY(), getMaxPosition());
}

