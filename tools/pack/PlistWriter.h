#pragma once

#include <string>
#include <vector>

#include "tools/pack/PackEntries.h"

namespace pack {

// Where a sheet's frames sit on its image.
struct SheetLayout {
  struct Placed {
    const SheetEntry::Frame* frame;
    int x;
    int y;
  };
  int width = 0;
  int height = 0;
  std::vector<Placed> frames;
};

// Writes the XML property lists of the pack: particle lists, sprite sheets and shape files.
class PlistWriter {
 public:
  static std::string particles(const ParticleEntry& particle);
  static SheetLayout layOut(const SheetEntry& sheet);
  static std::string sheet(const SheetEntry& sheet, const SheetLayout& layout);
  static std::string shapes(const ShapeEntry& shapes);
};

}  // namespace pack
