#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/pack/ManifestReader.h"

namespace pack {

struct Point {
  double x = 0;
  double y = 0;
};

// An RGB colour, 0xRRGGBB.
using Rgb = uint32_t;

// A placeholder picture: a tinted rectangle with its name on it, and where the game reads
// pixels, a shape that leaves parts of it transparent.
struct ImageEntry {
  enum class Shape { FILL, RING, DISC, CLEAR };
  SourcePlace place;
  std::string path;
  int width = 64;
  int height = 64;
  std::optional<Rgb> tint;  // none: a colour of its own, derived from the path
  Shape shape = Shape::FILL;
  int ringWidth = 4;        // opaque border of a ring, in pixels
  std::string label;        // empty: the file name without folder and extension
  bool fromDocument = false;  // named by a node, not listed on its own
};

struct SoundEntry {
  SourcePlace place;
  std::string path;
  double seconds = 0.5;
};

// One node of a layout document with the properties the manifest gave it.
struct NodeEntry {
  SourcePlace place;
  std::string kind;  // the manifest's kind word ("layer", "sprite", ...)
  std::string name;
  std::optional<Point> position;
  std::optional<Point> size;
  std::optional<Point> anchor;
  std::optional<Point> scale;
  std::optional<double> rotation;
  std::optional<int> tag;
  std::optional<int> actionTag;
  std::optional<int> z;
  std::optional<int> alpha;
  std::optional<Rgb> color;
  std::optional<Rgb> background;
  int backgroundAlpha = 255;
  bool hidden = false;
  bool clip = false;
  bool editorOnly = false;
  bool layoutOnly = false;
  bool flipX = false;
  bool flipY = false;
  bool vertical = false;
  bool loop = true;
  bool autoPlay = true;
  std::optional<int> fontSize;
  std::string image;     // the node's own picture (a button's normal one)
  std::string pressed;
  std::string disabled;
  std::string text;
  bool hasText = false;
  std::string font;
  std::string file;      // nested document, particle list, tile map, bitmap font or skeleton
  std::string skin;
  std::string animation;
  std::string user;
  std::string callback;
  bool hasCallback = false;
  std::string align;     // text: "left", "center" or "right"
  std::vector<NodeEntry> children;
};

// Keyframes of one node's property in a document timeline.
struct TrackEntry {
  SourcePlace place;
  std::string node;
  std::string property;  // position, scale, rotation, alpha, visible, zorder, color
  std::vector<std::pair<int, std::string>> keys;  // frame, value text
};

struct RangeEntry {
  SourcePlace place;
  std::string name;
  int start = 0;
  int end = 0;
};

struct EventEntry {
  SourcePlace place;
  int frame = 0;
  std::string name;
  std::string node;  // empty: the document's first node
};

// A named animation of an older document: per node, the frames it passes.
struct FrameAnimationEntry {
  SourcePlace place;
  std::string name;
  bool loop = false;
  double unit = 0.1;
  struct NodeFrames {
    SourcePlace place;
    std::string node;
    std::vector<std::pair<int, std::optional<Point>>> frames;  // frame id, position (none: the node's)
  };
  std::vector<NodeFrames> nodes;
};

struct DocumentEntry {
  SourcePlace place;
  std::string path;
  int format = 2;
  Point size{1363, 768};
  std::optional<int> duration;
  double speed = 1.0;
  std::vector<std::pair<std::string, std::string>> sheets;  // property list, image
  std::vector<NodeEntry> nodes;  // the root's children
  std::vector<RangeEntry> ranges;
  std::vector<EventEntry> events;
  std::vector<TrackEntry> tracks;
  std::vector<FrameAnimationEntry> animations;
};

struct SkeletonEntry {
  SourcePlace place;
  std::string path;  // the skeleton JSON; the atlas and page image share its stem
  Point size{128, 128};
  struct Bone {
    std::string name;
    std::string parent;
    Point position;
    double rotation = 0;
    double length = 0;
  };
  struct Slot {
    std::string name;
    std::string bone;
    std::string attachment;  // the slot's setup attachment; empty for none
    Point size{64, 64};
    Point position;
    bool region = true;  // false: the slot holds a bounding box only
    std::vector<std::string> others;  // more pictures the slot can be switched to, of the same size
  };
  struct Box {
    std::string name;
    std::string slot;
    std::vector<Point> points;
  };
  // A slot that takes another attachment at a time of an animation, and keeps it to the end.
  struct Show {
    std::string slot;
    std::string attachment;
    double time = 0;
  };
  struct Animation {
    std::string name;
    double seconds = 1.0;
    std::vector<std::pair<std::string, double>> events;
    std::vector<Show> shows;
    // A slot shown (true) or hidden (false) from that time on, by its colour's alpha.
    struct SlotKey {
      std::string slot;
      double time = 0;
      bool shown = true;
    };
    std::vector<SlotKey> slotKeys;
  };
  std::vector<Bone> bones;
  std::vector<Slot> slots;
  std::vector<Box> boxes;
  std::vector<std::string> skins;
  std::vector<Animation> animations;
};

// A particle list the engine's particle system reads.
struct ParticleEntry {
  SourcePlace place;
  std::string path;
  std::string image;  // empty: a small disc beside the list
  int count = 30;
  double life = 1.0;
  double duration = -1;  // -1: emits forever
  Rgb tint = 0xffffff;
};

// A sprite sheet: a property list and its image, holding named frames.
struct SheetEntry {
  SourcePlace place;
  std::string path;
  std::string image;  // empty: the list's path with ".png"
  struct Frame {
    std::string name;
    int width = 64;
    int height = 64;
  };
  std::vector<Frame> frames;
};

// A bitmap font: a text descriptor and its page image.
struct FontEntry {
  SourcePlace place;
  std::string path;
  int size = 32;
  std::string characters;  // UTF-8; empty: printable ASCII
};

// A physics shape file: bodies of polygons and circles.
struct ShapeEntry {
  SourcePlace place;
  std::string path;
  struct Fixture {
    bool circle = false;
    std::vector<Point> points;  // polygon vertices, or the centre of a circle
    double radius = 0;
  };
  struct Body {
    SourcePlace place;
    std::string name;
    Point anchor{0.5, 0.5};
    std::vector<Fixture> fixtures;
  };
  std::vector<Body> bodies;
};

// Everything the manifests ask for, by kind.
struct PackEntries {
  std::vector<ImageEntry> images;
  std::vector<SoundEntry> sounds;
  std::vector<DocumentEntry> documents;
  std::vector<SkeletonEntry> skeletons;
  std::vector<ParticleEntry> particles;
  std::vector<SheetEntry> sheets;
  std::vector<FontEntry> fonts;
  std::vector<ShapeEntry> shapes;
};

}  // namespace pack
