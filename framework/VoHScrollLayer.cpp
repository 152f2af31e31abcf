/*
 * Turns an item index into a leftward scroll offset from item widths, spacing and scale.
 */
#include "framework/VoHScrollLayer.h"

#include <algorithm>

VoHScrollLayer* VoHScrollLayer::create() { return engine::createAutoreleased<VoHScrollLayer>(); }

VoHScrollLayer::VoHScrollLayer() = default;

bool VoHScrollLayer::isHScrollbox() { return true; }

float VoHScrollLayer::getItemScrollPosition(int index) {
  float sum = 0.f;
  const int end = std::min(index, getItemCount() - 1);
  for (int i = 0; i <= end; ++i) sum += getItem(i)->getWidth() + spacing_;
  // Widths 100 and 100, spacing 10, scale 1, index 1: -220, or the minimum if higher.
  return std::max(-sum * getScaleX(), getMinPosition());
}
