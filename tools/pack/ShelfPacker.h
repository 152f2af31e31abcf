#pragma once

#include <vector>

namespace pack {

// Where rectangles sit on one page: left to right in rows, a new row when the next one would
// pass the page's width. Atlas pages, sheets and font pages are laid out this way.
struct ShelfLayout {
  struct Place {
    int x;
    int y;
  };
  int width = 0;
  int height = 0;
  std::vector<Place> places;  // one per rectangle, in the order given
};

// Lays out rectangles of the given sizes (width, height) with a gap between neighbours.
ShelfLayout packOnShelves(const std::vector<std::pair<int, int>>& sizes, int maxWidth, int gap);

}  // namespace pack
