/*
 * Turns particle, sheet and shape entries into XML property list text; the strings are built in
 * memory and handed back to the caller. Each writer fills one Plist from top to bottom, so the
 * nesting of the output follows the order of its open and close calls. A sprite sheet takes two
 * steps: layOut places the frames on the image, then sheet writes those positions out. The layout
 * points into the sheet entry's own frames, so that entry must outlive it and its frame list must
 * not change in between.
 */
#include "tools/pack/PlistWriter.h"

#include "tools/pack/ShelfPacker.h"

#include <algorithm>
#include <cstdio>

namespace pack {

namespace {

// A limit for wrapping rows only: a single frame wider than this still gets a place and widens the
// image.
constexpr int kSheetMaxWidth = 1024;
constexpr int kSheetGap = 2;
// Shape files measure in pixels; the physics world divides by this many pixels a metre.
constexpr double kPixelsPerMetre = 32.0;

// Goes byte by byte in one pass, so the ampersands it adds are not escaped again, and UTF-8 text
// passes through unchanged because its multi-byte sequences contain none of these characters.
std::string escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Six significant digits without trailing zeros: 0.5 gives "0.5", 90 gives "90", and 1234567 gives
// "1.23457e+06".
std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", v);
  return text;
}

// A property list written as it grows, with the indentation of the usual tools.
class Plist {
 public:
  Plist() {
    text_ =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTD/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
  }
  // The tag is written before the depth grows, so it lines up with its siblings and only its
  // content is indented.
  void open(const std::string& element) {
    line("<" + element + ">");
    ++depth_;
  }
  // Steps back out first so the closing tag lines up with its opening one. Needs an earlier open:
  // a negative depth would become a huge indentation count in line().
  void close(const std::string& element) {
    --depth_;
    line("</" + element + ">");
  }
  // Inside a dict a key must be followed by exactly one value: either one of the typed calls
  // below, which write both, or an opened dict or array.
  void key(const std::string& k) { line("<key>" + escape(k) + "</key>"); }
  void string(const std::string& k, const std::string& v) {
    key(k);
    line("<string>" + escape(v) + "</string>");
  }
  // For array elements, which have no key.
  void stringValue(const std::string& v) { line("<string>" + escape(v) + "</string>"); }
  void real(const std::string& k, double v) {
    key(k);
    line("<real>" + number(v) + "</real>");
  }
  void integer(const std::string& k, long v) {
    key(k);
    line("<integer>" + std::to_string(v) + "</integer>");
  }
  void boolean(const std::string& k, bool v) {
    key(k);
    line(v ? "<true/>" : "<false/>");
  }
  // Closes only the plist element itself; whatever was opened must already be closed.
  std::string finish() { return text_ + "</plist>\n"; }

 private:
  void line(const std::string& text) { text_ += std::string(depth_ * 4, ' ') + text + "\n"; }
  std::string text_;
  int depth_ = 0;
};

std::string pointText(double x, double y) { return "{" + number(x) + "," + number(y) + "}"; }

std::string fileName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string PlistWriter::particles(const ParticleEntry& particle) {
  Plist p;
  p.open("dict");
  // Picks one colour byte and scales it to 0..1: a tint of 0xff8000 gives red 1, green 0.501961
  // and blue 0 in the text.
  auto channel = [&](int shift) { return ((particle.tint >> shift) & 0xff) / 255.0; };
  p.integer("maxParticles", particle.count);
  p.real("angle", 90);
  p.real("angleVariance", 30);
  p.real("duration", particle.duration);
  p.integer("blendFuncSource", 770);
  p.integer("blendFuncDestination", 771);
  p.real("startColorRed", channel(16));
  p.real("startColorGreen", channel(8));
  p.real("startColorBlue", channel(0));
  p.real("startColorAlpha", 1);
  // The finish colour repeats the start colour and only alpha falls to 0, so particles fade out
  // without changing hue.
  p.real("finishColorRed", channel(16));
  p.real("finishColorGreen", channel(8));
  p.real("finishColorBlue", channel(0));
  p.real("finishColorAlpha", 0);
  p.real("startParticleSize", 24);
  p.real("startParticleSizeVariance", 8);
  p.real("finishParticleSize", 8);
  p.real("sourcePositionVariancex", 10);
  p.real("sourcePositionVariancey", 10);
  p.integer("emitterType", 0);
  p.real("gravityx", 0);
  p.real("gravityy", -120);
  p.real("speed", 90);
  p.real("speedVariance", 30);
  p.real("particleLifespan", particle.life);
  // The spread grows with the life: a life of 2 gives 0.5.
  p.real("particleLifespanVariance", particle.life * 0.25);
  // Only the file name is written, without its folder. The image must be filled in by now, since
  // an empty one gives an empty name.
  p.string("textureFileName", fileName(particle.image));
  p.integer("yCoordFlipped", 1);
  p.close("dict");
  return p.finish();
}

SheetLayout PlistWriter::layOut(const SheetEntry& sheet) {
  std::vector<std::pair<int, int>> sizes;
  for (const SheetEntry::Frame& frame : sheet.frames) sizes.emplace_back(frame.width, frame.height);
  const ShelfLayout shelves = packOnShelves(sizes, kSheetMaxWidth, kSheetGap);
  SheetLayout layout;
  layout.width = shelves.width;
  layout.height = shelves.height;
  for (size_t i = 0; i < sheet.frames.size(); ++i) {
    // Places come back in the order of the sizes, so index i means the same frame in both lists.
    // The address taken here is that of the caller's frame, not of a copy.
    layout.frames.push_back(SheetLayout::Placed{&sheet.frames[i], shelves.places[i].x, shelves.places[i].y});
  }
  return layout;
}

std::string PlistWriter::sheet(const SheetEntry& sheet, const SheetLayout& layout) {
  Plist p;
  p.open("dict");
  p.key("frames");
  p.open("dict");
  for (const SheetLayout::Placed& placed : layout.frames) {
    const SheetEntry::Frame& f = *placed.frame;
    // Frames are keyed by name, so names have to be unique within a sheet.
    p.key(f.name);
    p.open("dict");
    // Gives "{{x,y},{w,h}}": the second of two 64x64 frames reads "{{66,0},{64,64}}", 64 pixels
    // plus the gap of 2.
    p.string("frame", "{" + pointText(placed.x, placed.y) + "," + pointText(f.width, f.height) + "}");
    p.string("offset", "{0,0}");
    p.boolean("rotated", false);
    // Frames are stored untrimmed, so the colour rectangle starts at zero and the source size
    // equals the frame size.
    p.string("sourceColorRect", "{{0,0}," + pointText(f.width, f.height) + "}");
    p.string("sourceSize", pointText(f.width, f.height));
    p.close("dict");
  }
  p.close("dict");
  p.key("metadata");
  p.open("dict");
  p.integer("format", 2);
  p.string("realTextureFileName", fileName(sheet.image));
  p.string("size", pointText(layout.width, layout.height));
  p.string("textureFileName", fileName(sheet.image));
  p.close("dict");
  p.close("dict");
  return p.finish();
}

std::string PlistWriter::shapes(const ShapeEntry& shapes) {
  Plist p;
  p.open("dict");
  p.key("bodies");
  p.open("dict");
  for (const ShapeEntry::Body& body : shapes.bodies) {
    p.key(body.name);
    p.open("dict");
    p.string("anchorpoint", pointText(body.anchor.x, body.anchor.y));
    p.key("fixtures");
    p.open("array");
    for (const ShapeEntry::Fixture& fixture : body.fixtures) {
      p.open("dict");
      p.real("density", 2);
      p.real("friction", 0.5);
      p.real("restitution", 0);
      p.integer("filter_categoryBits", 1);
      p.integer("filter_groupIndex", 0);
      p.integer("filter_maskBits", 65535);
      p.boolean("isSensor", false);
      p.string("userdataCbValue", "");
      if (fixture.circle) {
        p.string("fixture_type", "CIRCLE");
        p.key("circle");
        p.open("dict");
        // A circle keeps its centre as its first point, so the list must not be empty here.
        p.string("position", pointText(fixture.points[0].x, fixture.points[0].y));
        p.real("radius", fixture.radius);
        p.close("dict");
      } else {
        p.string("fixture_type", "POLYGON");
        p.key("polygons");
        p.open("array");
        // The outer array lists polygons and the inner one holds the vertices of a single polygon;
        // each fixture writes just one.
        p.open("array");
        for (const Point& point : fixture.points) p.stringValue(pointText(point.x, point.y));
        p.close("array");
        p.close("array");
      }
      p.close("dict");
    }
    p.close("array");
    p.close("dict");
  }
  p.close("dict");
  p.key("metadata");
  p.open("dict");
  p.integer("format", 1);
  // Points and radii above are written unscaled, in pixels; the reader needs this ratio to convert
  // them.
  p.real("ptm_ratio", kPixelsPerMetre);
  p.close("dict");
  p.close("dict");
  return p.finish();
}

}  // namespace pack
