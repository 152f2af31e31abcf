/*
 * Fills rows in one pass, in the order given and without sorting, so places match sizes by index.
 */
#include "tools/pack/ShelfPacker.h"

#include <algorithm>

namespace pack {

ShelfLayout packOnShelves(const std::vector<std::pair<int, int>>& sizes, int maxWidth, int gap) {
  ShelfLayout layout;
  int x = 0;
  int y = 0;
  int rowHeight = 0;
  for (const auto& [w, h] : sizes) {
    // Testing x > 0 keeps an oversized rectangle from leaving an empty row before it.
    if (x > 0 && x + w > maxWidth) {
      x = 0;
      y += rowHeight + gap;
      rowHeight = 0;
    }
    layout.places.push_back(ShelfLayout::Place{x, y});
    layout.width = std::max(layout.width, x + w);
    rowHeight = std::max(rowHeight, h);
    x += w + gap;
  }
  layout.height = y + rowHeight;
  return layout;
}

}  // namespace pack
