/*
 * Turns the manifest's indented lines into the typed entries of a PackEntries. Lines are first
 * nested by indentation into trees, then the parser walks one top-level tree at a time, picks a
 * handler by its first word and appends the finished entry to the caller's lists. Handlers read a
 * line through a Words cursor: positional words come first, then keys looked up in a table whose
 * lambdas fill the entry being built. Number ranges in paths and names multiply entries, nodes,
 * slots and frames, and the number travels down to replace "{}" in related words. The first
 * problem throws a ManifestError that carries the place of the offending line.
 */
#include "tools/pack/ManifestParser.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <functional>
#include <deque>
#include <map>
#include <memory>
#include <set>

namespace pack {

namespace {

// The largest side of anything the pack draws or lays out: every picture becomes a texture.
constexpr double kLargestSide = 4096;

// "{}" in a word becomes the number text of the name or path range the word belongs to.
std::string withNumber(std::string word, const std::string& number) {
  // The search resumes after the inserted number, so inserted text is not scanned again and the
  // loop ends. With number "07", "leaf{}_{}" becomes "leaf07_07"; with an empty number the braces
  // simply vanish.
  for (size_t at = word.find("{}"); at != std::string::npos; at = word.find("{}", at + number.size())) {
    word.replace(at, 2, number);
  }
  return word;
}

// A line with the lines indented under it.
struct LineTree {
  // Not owned. It points into the caller's line vector or into a copy held by the parser's
  // copies_, so that storage has to outlive the tree.
  const ManifestLine* line = nullptr;
  std::vector<LineTree> children;
};

// Collects the lines at one indentation and recurses for deeper ones. The index i is shared by
// reference across the recursion: a nested call advances it past its whole block and returns at
// the first shallower line, which the outer call then judges.
std::vector<LineTree> buildTrees(const std::vector<ManifestLine>& lines, size_t& i, int indent) {
  std::vector<LineTree> trees;
  while (i < lines.size() && lines[i].indent >= indent) {
    if (!trees.empty() && lines[i].indent > indent) {
      // A second deeper block under the same line means the indentation came back to a level that
      // was never opened. With indents 0, 4, 2 the inner call stops at the 2, and the outer call
      // finds that its line already has children, so it refuses the line.
      if (!trees.back().children.empty()) throw ManifestError(lines[i].place, "the indentation matches no line above");
      // The first child sets the indentation of its block, so no fixed step width is needed: one
      // block may indent by 2 and the next by 4, as long as the lines within each block agree.
      const int childIndent = lines[i].indent;
      trees.back().children = buildTrees(lines, i, childIndent);
      continue;
    }
    if (lines[i].indent != indent) throw ManifestError(lines[i].place, "the indentation matches no line above");
    trees.push_back(LineTree{&lines[i], {}});
    ++i;
  }
  return trees;
}

// Reads the words of one line after its leading positional words, as keys with values.
class Words {
 public:
  // Words before `first` are left to the caller. The rest are copied with "{}" already replaced,
  // so handlers never see the placeholder unless the number text itself holds it. The loop has to
  // use number_, because the parameter has been moved from by then.
  Words(const ManifestLine& line, size_t first, std::string number = {})
      : place_(line.place), number_(std::move(number)) {
    for (size_t i = first; i < line.words.size(); ++i) words_.push_back(withNumber(line.words[i], number_));
  }

  bool done() const { return at_ >= words_.size(); }
  // Has no bounds check, unlike next(), so ask done() first.
  const std::string& peek() const { return words_[at_]; }
  // Consumes one word. `what` names the expected value in the error raised when the line ends too
  // early, which is why handlers can ask for values without testing done() themselves.
  std::string next(const std::string& what) {
    if (done()) throw ManifestError(place_, "missing " + what);
    return words_[at_++];
  }
  const SourcePlace& place() const { return place_; }

  double number(const std::string& what) { return toNumber(next(what), what); }
  int integer(const std::string& what) {
    const std::string text = next(what);
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The end pointer refuses trailing text such as "12px", errno catches values too large for a
    // long, and the INT bounds matter where long is wider than int. After these tests the cast
    // below can't change the value.
    if (text.empty() || *end != '\0' || errno != 0 || value < INT_MIN || value > INT_MAX) {
      fail("\"" + text + "\" is not a whole number for " + what);
    }
    return static_cast<int>(value);
  }
  Point pair(const std::string& what, char separator = ',') { return toPair(next(what), what, separator); }
  // A size WxH, each side `smallest` to 4096; anything else (a side of 99999999999, of nan) is
  // refused here, before it becomes a whole number of pixels.
  Point size(const std::string& what, double smallest) {
    const std::string text = next(what);
    const Point size = toPair(text, what, 'x');
    // The accepted range is spelled out and then negated because a comparison with nan is false:
    // "nanx10" fails the inner test and is refused, whereas a test for "too small or too large"
    // would let it through. Fractions are accepted, so callers that need whole pixels cast
    // afterwards and drop the fraction.
    if (!(size.x >= smallest && size.y >= smallest && size.x <= kLargestSide && size.y <= kLargestSide)) {
      fail("\"" + text + "\" is not a size of " + std::to_string(static_cast<int>(smallest)) +
           " to 4096 pixels a side for " + what);
    }
    return size;
  }
  Rgb colour(const std::string& what) { return toColour(next(what), what); }

  // Takes the text as an argument instead of the next word, so that parts of a word, such as the
  // two halves of a pair or the seconds after an "@", go through the same check as whole words.
  double toNumber(const std::string& text, const std::string& what) const {
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || errno != 0) fail("\"" + text + "\" is not a number for " + what);
    return value;
  }
  // Cuts at the first separator, and both halves must be complete numbers. "3,4" gives 3 and 4;
  // "1,2,3" fails because "2,3" is not a number, and "5," fails because its second half is empty.
  Point toPair(const std::string& text, const std::string& what, char separator) const {
    const size_t cut = text.find(separator);
    if (cut == std::string::npos) {
      fail("\"" + text + "\" is not a pair A" + std::string(1, separator) + "B for " + what);
    }
    return Point{toNumber(text.substr(0, cut), what), toNumber(text.substr(cut + 1), what)};
  }
  Rgb toColour(std::string text, const std::string& what) const {
    if (!text.empty() && text[0] == '#') text.erase(0, 1);
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 16);
    // The length is measured after the optional "#" is gone, so "#ff8000" and "ff8000" both give
    // 0xff8000, while short forms such as "f80" are refused. The end test catches letters outside
    // the hex digits.
    if (text.size() != 6 || *end != '\0') fail("\"" + text + "\" is not a colour RRGGBB for " + what);
    return static_cast<Rgb>(value);
  }
  // Being noreturn, it lets the checks in this file stand as plain statements: the code after a
  // failed check is not reached, so it may rely on the condition that was tested.
  [[noreturn]] void fail(const std::string& message) const { throw ManifestError(place_, message); }

 private:
  SourcePlace place_;
  std::string number_;
  std::vector<std::string> words_;
  // Index of the next unread word; it only moves forward, so a word can be looked at again with
  // peek() only before next() takes it.
  size_t at_ = 0;
};

// Tells an optional size from the first key of an image line. "64x48" passes; "x64", "64x" and
// "label" do not, and a second "x" fails as neither digit nor dot. It is a rough test: "1.2.3x4"
// passes here and is then refused with a proper message when Words::size reads the numbers.
bool isSize(const std::string& word) {
  const size_t x = word.find('x');
  if (x == std::string::npos || x == 0 || x + 1 == word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (i != x && !(std::isdigit(static_cast<unsigned char>(word[i])) || word[i] == '.')) return false;
  }
  return true;
}

// The handlers of a line's keys; a key not in the table is an error naming the keys it knows.
using KeyTable = std::map<std::string, std::function<void(Words&)>>;

// Each handler takes its own values from the same cursor, so whatever it leaves unread is treated
// as the next key. Keys may come in any order. A repeated key runs its handler again: a plain
// assignment keeps the last value, while a handler that appends, such as a document's "sheet",
// adds another item.
void readKeys(Words& words, const KeyTable& keys, const std::string& what) {
  while (!words.done()) {
    const std::string key = words.next("key");
    auto it = keys.find(key);
    if (it == keys.end()) {
      std::string known;
      for (const auto& [name, handler] : keys) known += (known.empty() ? "" : ", ") + name;
      words.fail("unknown word \"" + key + "\" for " + what + " (known: " + known + ")");
    }
    it->second(words);
  }
}

// The kind words of document nodes and the formats that have them.
struct NodeKind {
  bool format1;
  bool format2;
};
// The single table of node kinds, built on the first call and shared by the lookup, the format
// checks and the list of known kinds in the error text. A new kind has to be added here before
// documentLine accepts it.
const std::map<std::string, NodeKind>& nodeKinds() {
  static const std::map<std::string, NodeKind> kinds = {
      {"layer", {true, true}},     {"node", {false, true}},    {"sprite", {true, true}},
      {"imageview", {false, true}}, {"button", {true, true}},  {"text", {true, true}},
      {"bmtext", {true, true}},    {"spine", {true, true}},    {"scroll", {true, true}},
      {"list", {true, true}},      {"pageview", {true, true}}, {"particle", {false, true}},
      {"project", {false, true}},  {"map", {false, true}},
  };
  return kinds;
}

// The returned handlers hold a reference to the node, so the table must not be used after that
// node is gone or moved from. That is why nodes() builds a fresh table for each node. Handlers
// that take no value just set or clear a flag; the others read one word.
KeyTable nodeKeys(NodeEntry& node) {
  KeyTable keys = {
      {"pos", [&](Words& w) { node.position = w.pair("pos X,Y"); }},
      // A node may have no area (a layer that only holds others): its sides start at 0.
      {"size", [&](Words& w) { node.size = w.size("size WxH", 0); }},
      {"anchor", [&](Words& w) { node.anchor = w.pair("anchor X,Y"); }},
      {"scale",
       [&](Words& w) {
         // One number scales both axes and a pair sets them apart: "2" gives 2 and 2, "1,0.5"
         // gives 1 and 0.5. The word is taken once and then parsed as text, since a second next()
         // would swallow the following key.
         const std::string text = w.next("scale");
         node.scale = text.find(',') != std::string::npos ? w.toPair(text, "scale", ',')
                                                          : Point{w.toNumber(text, "scale"), w.toNumber(text, "scale")};
       }},
      {"rotation", [&](Words& w) { node.rotation = w.number("rotation"); }},
      {"tag", [&](Words& w) { node.tag = w.integer("tag"); }},
      {"action", [&](Words& w) { node.actionTag = w.integer("action"); }},
      {"z", [&](Words& w) { node.z = w.integer("z"); }},
      {"alpha", [&](Words& w) { node.alpha = w.integer("alpha"); }},
      {"color", [&](Words& w) { node.color = w.colour("color"); }},
      {"background", [&](Words& w) { node.background = w.colour("background"); }},
      {"backgroundalpha", [&](Words& w) { node.backgroundAlpha = w.integer("backgroundalpha"); }},
      {"hidden", [&](Words&) { node.hidden = true; }},
      {"clip", [&](Words&) { node.clip = true; }},
      {"editoronly", [&](Words&) { node.editorOnly = true; }},
      {"layoutonly", [&](Words&) { node.layoutOnly = true; }},
      {"flipx", [&](Words&) { node.flipX = true; }},
      {"flipy", [&](Words&) { node.flipY = true; }},
      {"vertical", [&](Words&) { node.vertical = true; }},
      {"once", [&](Words&) { node.loop = false; }},
      {"still", [&](Words&) { node.autoPlay = false; }},
      {"fontsize", [&](Words& w) { node.fontSize = w.integer("fontsize"); }},
      {"image", [&](Words& w) { node.image = w.next("image path"); }},
      {"pressed", [&](Words& w) { node.pressed = w.next("pressed image path"); }},
      {"disabled", [&](Words& w) { node.disabled = w.next("disabled image path"); }},
      {"text",
       [&](Words& w) {
         node.text = w.next("text");
         // Records that the key was written, independently of what the text holds, so a reader of
         // the node need not infer it from the string.
         node.hasText = true;
       }},
      {"font", [&](Words& w) { node.font = w.next("font path"); }},
      {"file", [&](Words& w) { node.file = w.next("file path"); }},
      {"skin", [&](Words& w) { node.skin = w.next("skin name"); }},
      {"play", [&](Words& w) { node.animation = w.next("animation name"); }},
      {"user", [&](Words& w) { node.user = w.next("user text"); }},
      {"callback",
       [&](Words& w) {
         node.callback = w.next("callback name");
         node.hasCallback = true;
       }},
      {"align",
       [&](Words& w) {
         node.align = w.next("alignment");
         if (node.align != "left" && node.align != "center" && node.align != "right") {
           w.fail("align takes left, center or right");
         }
       }},
  };
  return keys;
}

// Accepts 0 to INT_MAX. It works on text already cut out of a larger word, such as the "10" of
// "10:50,60"; the Words argument only supplies the place for the error.
int parseFrame(const std::string& text, const Words& words, const std::string& what) {
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno != 0 || value < 0 || value > INT_MAX) {
    words.fail("\"" + text + "\" is not a frame number for " + what);
  }
  return static_cast<int>(value);
}

class Parser {
 public:
  // Keeps a reference, so the entries have to outlive the parser. Each handler appends its entry
  // as its last step: when one throws, the entries before it are already in the lists and the
  // failing one is not.
  explicit Parser(PackEntries& entries) : entries_(entries) {}

  // An entry whose path holds a number range, as in "game/p001/leaf{01..06}.png", stands for one
  // entry per number; "{}" in any of its words (and in the lines under it) becomes that number.
  void entry(const LineTree& tree) {
    const ManifestLine& line = *tree.line;
    if (line.words.size() < 2) return oneEntry(tree);
    const std::string& path = line.words[1];
    const size_t open = path.find('{');
    const size_t close = open == std::string::npos ? std::string::npos : path.find('}', open);
    // Braces without ".." between them are not a range, and a path without a closed pair isn't
    // either; such an entry is read once as it stands. A ".." found only after the closing brace
    // doesn't count.
    if (close == std::string::npos || path.find("..", open) > close) return oneEntry(tree);
    const std::string before = path.substr(0, open);
    const std::string after = path.substr(close + 1);
    for (const auto& [name, number] : expandNameRange(path.substr(open + 1, close - open - 1), line.place)) {
      // The whole tree is copied per number, with "{}" replaced in the nested lines before they
      // are read. So under a ranged entry, a "{}" on a node line takes the entry's number even if
      // the node has a name range of its own.
      copies_.push_back(substituted(tree, number));
      // The path is put together here, since its braces hold a range and not the plain "{}" that
      // substituted() replaces. For "game/p001/leaf{01..06}.png" the third copy gets
      // "game/p001/leaf" + "03" + ".png".
      copies_.back().line->words[1] = before + number + after;
      oneEntry(toTree(copies_.back()));
    }
  }

 private:
  // A copy of an entry's lines with "{}" replaced, kept alive while the pack is parsed.
  struct OwnedTree {
    // Held by pointer so that the line keeps its address while the owning tree is copied or moved
    // into a container; the trees made by toTree() keep raw pointers to it.
    std::shared_ptr<ManifestLine> line;
    std::vector<OwnedTree> children;
  };
  static OwnedTree substituted(const LineTree& tree, const std::string& number) {
    OwnedTree copy{std::make_shared<ManifestLine>(*tree.line), {}};
    for (std::string& word : copy.line->words) word = withNumber(word, number);
    for (const LineTree& child : tree.children) copy.children.push_back(substituted(child, number));
    return copy;
  }
  // Gives the copy the same shape as an ordinary tree, so the entry handlers need not know whether
  // their lines come from the manifest or from a range.
  static LineTree toTree(const OwnedTree& owned) {
    LineTree tree{owned.line.get(), {}};
    for (const OwnedTree& child : owned.children) tree.children.push_back(toTree(child));
    return tree;
  }
  std::deque<OwnedTree> copies_;

  void oneEntry(const LineTree& tree) {
    const ManifestLine& line = *tree.line;
    const std::string& kind = line.words[0];
    if (kind == "image") return image(tree);
    if (kind == "sound") return sound(tree);
    if (kind == "soundtable") return soundTable(tree);
    if (kind == "document") return document(tree);
    if (kind == "skeleton") return skeleton(tree);
    if (kind == "particle") return particle(tree);
    if (kind == "sheet") return sheet(tree);
    if (kind == "font") return font(tree);
    if (kind == "shapes") return shapes(tree);
    throw ManifestError(line.place, "unknown entry \"" + kind +
                                        "\" (known: image, sound, soundtable, document, skeleton, particle, "
                                        "sheet, font, shapes)");
  }

  // The entry's path, checked to stay inside the pack and to end in one of the extensions ("a|b").
  static std::string path(const ManifestLine& line, const std::string& extensions) {
    if (line.words.size() < 2) throw ManifestError(line.place, "missing the file path");
    const std::string& p = line.words[1];
    // Any ".." is refused, not just a parent folder. A range written without braces, as in
    // "leaf01..leaf06.png", therefore ends here with an error.
    if (p.front() == '/' || p.find("..") != std::string::npos || p.find('\\') != std::string::npos) {
      throw ManifestError(line.place, "\"" + p + "\" must be a relative path inside the pack");
    }
    bool matches = false;
    for (const std::string& ext : splitList(extensions, '|')) {
      // The path must be longer than the extension, so a bare ".png" doesn't count. The comparison
      // is case-sensitive: "a.PNG" does not match ".png".
      if (p.size() > ext.size() && p.compare(p.size() - ext.size(), ext.size(), ext) == 0) matches = true;
    }
    if (!matches) throw ManifestError(line.place, "\"" + p + "\" must end in " + extensions);
    return p;
  }
  // Called by handlers whose lines can't nest, so that indented lines are reported and not
  // silently dropped. The error points at the first child, which is the line to move or remove.
  static void noChildren(const LineTree& tree) {
    if (!tree.children.empty()) {
      throw ManifestError(tree.children.front().line->place, "this entry takes no indented lines");
    }
  }

  void image(const LineTree& tree) {
    noChildren(tree);
    ImageEntry image;
    image.place = tree.line->place;
    image.path = path(*tree.line, ".png|.jpg");
    Words words(*tree.line, 2);
    // The size is optional and recognised only directly after the path. Later on the line, "64x48"
    // would be read as a key and refused as unknown. Without a size, the entry keeps its default
    // width and height.
    if (!words.done() && isSize(words.peek())) {
      const Point size = words.size("size WxH", 1);
      image.width = static_cast<int>(size.x);
      image.height = static_cast<int>(size.y);
    }
    // The shape keys overwrite one another, so the last one on the line decides: "ring 6 disc"
    // ends as a disc, with the ring width still set to 6.
    readKeys(words,
             {{"color", [&](Words& w) { image.tint = w.colour("color"); }},
              {"ring",
               [&](Words& w) {
                 image.shape = ImageEntry::Shape::RING;
                 image.ringWidth = w.integer("ring width");
               }},
              {"disc", [&](Words&) { image.shape = ImageEntry::Shape::DISC; }},
              {"clear", [&](Words&) { image.shape = ImageEntry::Shape::CLEAR; }},
              {"label", [&](Words& w) { image.label = w.next("label text"); }}},
             "an image");
    checkImageSize(image.width, image.height, words);
    entries_.images.push_back(image);
  }

  // Shared by images and sheet frames. It runs after the line is read, so it covers default sizes
  // as well as written ones.
  static void checkImageSize(double width, double height, const Words& words) {
    if (width < 1 || height < 1 || width > 4096 || height > 4096) {
      words.fail("an image is 1 to 4096 pixels a side");
    }
  }

  void sound(const LineTree& tree) {
    noChildren(tree);
    SoundEntry sound;
    sound.place = tree.line->place;
    sound.path = path(*tree.line, ".mp3|.wav");
    Words words(*tree.line, 2);
    // The length may be left out, in which case the entry's default is what the range check below
    // tests. Exactly 60 passes; 0 does not.
    if (!words.done()) sound.seconds = words.number("length in seconds");
    if (!words.done()) words.fail("a sound takes its path and its length in seconds");
    if (sound.seconds <= 0 || sound.seconds > 60) words.fail("a sound lasts more than 0 and at most 60 seconds");
    entries_.sounds.push_back(sound);
  }

  void soundTable(const LineTree& tree) {
    noChildren(tree);
    SoundEntry sound;
    sound.place = tree.line->place;
    sound.path = "";  // every file of the sound table
    // Reading starts at word 1, since this line has no path. The result goes into the same list as
    // the single sounds.
    Words words(*tree.line, 1);
    if (!words.done()) sound.seconds = words.number("length in seconds");
    if (!words.done()) words.fail("soundtable takes only the length in seconds");
    if (sound.seconds <= 0 || sound.seconds > 60) words.fail("a sound lasts more than 0 and at most 60 seconds");
    entries_.sounds.push_back(sound);
  }

  void document(const LineTree& tree) {
    DocumentEntry doc;
    doc.place = tree.line->place;
    doc.path = path(*tree.line, ".json");
    Words words(*tree.line, 2);
    readKeys(words,
             {{"format",
               [&](Words& w) {
                 doc.format = w.integer("format");
                 if (doc.format != 1 && doc.format != 2) w.fail("format is 1 or 2");
               }},
              {"size", [&](Words& w) { doc.size = w.size("size WxH", 0); }},
              {"duration", [&](Words& w) { doc.duration = w.integer("duration in frames"); }},
              {"speed", [&](Words& w) { doc.speed = w.number("speed"); }},
              {"sheet",
               [&](Words& w) {
                 const std::string list = w.next("sheet property list");
                 // The property list is taken in its own statement because the order in which
                 // function arguments are evaluated is unspecified; with both reads inside the
                 // call, list and image could swap.
                 doc.sheets.emplace_back(list, w.next("sheet image"));
               }}},
             "a document");
    // Tested after all keys are read, because "format" may follow "sheet" on the line. The
    // children come later still, since which node kinds and timeline lines they may use depends on
    // the format.
    if (!doc.sheets.empty() && doc.format != 1) words.fail("only format-1 documents list sprite sheets");
    for (const LineTree& child : tree.children) documentLine(child, doc, doc.nodes);
    entries_.documents.push_back(std::move(doc));
  }

  void documentLine(const LineTree& tree, DocumentEntry& doc, std::vector<NodeEntry>& siblings) {
    const ManifestLine& line = *tree.line;
    const std::string& word = line.words[0];
    if (word == "range" || word == "event" || word == "keys" || word == "animation") {
      // Compares addresses, not contents: the document's own node list marks the top level, while
      // a nested call passes some node's children. Passing a copy of the list would break this
      // test.
      if (&siblings != &doc.nodes) throw ManifestError(line.place, "\"" + word + "\" belongs directly under its document");
      // Goes before noChildren() because an animation keeps its frames on indented lines, while
      // range, event and keys are complete on one line.
      if (word == "animation") return frameAnimation(tree, doc);
      noChildren(tree);
      if (doc.format != 2) throw ManifestError(line.place, "\"" + word + "\" is for format-2 timelines; format 1 uses \"animation\"");
      if (word == "range") return range(line, doc);
      if (word == "event") return event(line, doc);
      return track(line, doc);
    }
    auto kind = nodeKinds().find(word);
    if (kind == nodeKinds().end()) {
      std::string known;
      for (const auto& [name, formats] : nodeKinds()) known += name + ", ";
      throw ManifestError(line.place, "unknown node kind \"" + word + "\" (known: " + known +
                                          "and range, event, keys, animation)");
    }
    if ((doc.format == 1 && !kind->second.format1) || (doc.format == 2 && !kind->second.format2)) {
      throw ManifestError(line.place, "format-" + std::to_string(doc.format) + " documents have no \"" + word + "\" node");
    }
    if (line.words.size() < 2) throw ManifestError(line.place, "missing the node's name");
    // A node directly under the document starts with no outer number, so "{}" in its words
    // vanishes unless its own name is a range.
    nodes(tree, doc, siblings, "");
  }

  void nodes(const LineTree& tree, DocumentEntry& doc, std::vector<NodeEntry>& siblings, const std::string& outerNumber) {
    const ManifestLine& line = *tree.line;
    // The outer number is filled in before the range is expanded, so a child named "eye{}" under
    // leaf03 becomes "eye03", and its name may still hold a range of its own.
    Words nameWords(line, 1, outerNumber);
    const std::string name = nameWords.next("name");
    const auto names = expandNameRange(name, line.place);
    int index = 0;
    for (const auto& [one, number] : names) {
      NodeEntry node;
      node.place = line.place;
      node.kind = line.words[0];
      node.name = one;
      // A ranged node uses its own number and hides the outer one; a node with a single name
      // passes the outer number on. Under leaf01..leaf03, a plain child and its children all see
      // 01, 02 or 03 in turn.
      const std::string numberText = number.empty() ? outerNumber : number;
      Words words(line, 2, numberText);
      std::optional<Point> step;
      KeyTable keys = nodeKeys(node);
      // Added here and not in nodeKeys() because a step makes sense only across the names of one
      // range. It is just stored at this point, so "pos" may come before or after it.
      keys["step"] = [&](Words& w) { step = w.pair("step X,Y"); };
      readKeys(words, keys, "a " + node.kind + " node");
      if (step) {
        if (names.size() < 2) words.fail("\"step\" needs a name range such as leaf01..leaf06");
        const Point start = node.position.value_or(Point{});
        // The offset follows the position in the range, not the number in the name. With "pos 10,0
        // step 20,5" on leaf05..leaf07 the nodes land at 10,0, then 30,5, then 50,10. Without
        // "pos" the start is a default Point.
        node.position = Point{start.x + step->x * index, start.y + step->y * index};
      }
      checkNode(node, doc, words);
      // Children of a ranged node take its number too, so "{}" in their words follows it.
      for (const LineTree& child : tree.children) {
        // These tests repeat those of documentLine() so that a fitting child can go straight to
        // nodes(), which is what hands down the number; documentLine() would begin again with an
        // empty one. The child lines are read anew for each name of the range.
        if (nodeKinds().count(child.line->words[0]) != 0 && child.line->words.size() >= 2 &&
            kindFits(child.line->words[0], doc)) {
          nodes(child, doc, node.children, numberText);
        } else {
          documentLine(child, doc, node.children);  // reports what does not belong here
        }
      }
      // The move comes last: the key table, the checks and the children's list all refer to the
      // local node until here.
      siblings.push_back(std::move(node));
      ++index;
    }
  }

  static bool kindFits(const std::string& word, const DocumentEntry& doc) {
    const NodeKind& kind = nodeKinds().at(word);
    return doc.format == 1 ? kind.format1 : kind.format2;
  }

  // Holds the rules that involve more than one key, or the key and the format, and so can't be
  // tested until the line is fully read. The place in the errors comes from the Words of that
  // line.
  static void checkNode(const NodeEntry& node, const DocumentEntry& doc, const Words& words) {
    if (node.z && doc.format == 2) {
      words.fail("format-2 children take z-orders 10, 20, ... in the order they are listed; \"z\" is for format 1");
    }
    if (node.kind == "spine" && node.file.empty()) words.fail("a spine node needs \"file\" naming its skeleton JSON");
    if ((node.kind == "particle" || node.kind == "project" || node.kind == "map" || node.kind == "bmtext") &&
        node.file.empty()) {
      words.fail("a " + node.kind + " node needs \"file\"");
    }
    if (node.alpha && (*node.alpha < 0 || *node.alpha > 255)) words.fail("alpha is 0 to 255");
  }

  void range(const ManifestLine& line, DocumentEntry& doc) {
    Words words(line, 1);
    RangeEntry range;
    range.place = line.place;
    range.name = words.next("range name");
    const std::string span = words.next("frames A..B");
    const size_t dots = span.find("..");
    if (dots == std::string::npos) words.fail("\"" + span + "\" is not a frame range A..B");
    // "0..30" gives 0 and 30. The cut is at the first "..", so "1..2..3" fails when "2..3" is
    // parsed as a frame. A range of a single frame, such as "5..5", is accepted.
    range.start = parseFrame(span.substr(0, dots), words, "the range start");
    range.end = parseFrame(span.substr(dots + 2), words, "the range end");
    if (range.end < range.start) words.fail("the range ends before it starts");
    if (!words.done()) words.fail("a range takes a name and frames A..B");
    doc.ranges.push_back(range);
  }

  void event(const ManifestLine& line, DocumentEntry& doc) {
    Words words(line, 1);
    EventEntry event;
    event.place = line.place;
    event.frame = parseFrame(words.next("frame"), words, "the event");
    event.name = words.next("event name");
    // The frame and the name are positional and required; "on" is the one key, and without it the
    // event's node keeps its default.
    readKeys(words, {{"on", [&](Words& w) { event.node = w.next("node name"); }}}, "an event");
    doc.events.push_back(event);
  }

  void track(const ManifestLine& line, DocumentEntry& doc) {
    static const std::set<std::string> properties = {"position", "scale", "rotation", "alpha",
                                                     "visible",  "zorder", "color", "texture", "inner"};
    Words words(line, 1);
    TrackEntry track;
    track.place = line.place;
    track.node = words.next("node name");
    track.property = words.next("property");
    if (properties.count(track.property) == 0) {
      words.fail("keys animate position, scale, rotation, alpha, visible, zorder, color, texture or inner");
    }
    while (!words.done()) {
      const std::string key = words.next("keyframe");
      const size_t colon = key.find(':');
      if (colon == std::string::npos) words.fail("\"" + key + "\" is not a keyframe FRAME:VALUE");
      // Only the frame is parsed. The value stays text, cut at the first colon, so "10:50,60" is
      // stored as frame 10 with "50,60", and a value may contain colons. Its form is not tested
      // against the property here, and the keys keep the order of the line.
      track.keys.emplace_back(parseFrame(key.substr(0, colon), words, "a keyframe"), key.substr(colon + 1));
    }
    if (track.keys.empty()) words.fail("keys need at least one FRAME:VALUE");
    doc.tracks.push_back(track);
  }

  void frameAnimation(const LineTree& tree, DocumentEntry& doc) {
    const ManifestLine& line = *tree.line;
    if (doc.format != 1) {
      throw ManifestError(line.place, "\"animation\" is for format-1 documents; format 2 uses \"range\" and \"keys\"");
    }
    Words words(line, 1);
    FrameAnimationEntry animation;
    animation.place = line.place;
    animation.name = words.next("animation name");
    readKeys(words,
             {{"loop", [&](Words&) { animation.loop = true; }},
              {"unit", [&](Words& w) { animation.unit = w.number("seconds per frame"); }}},
             "an animation");
    // Each indented line lists the frames of one node, so an animation over several nodes has
    // several lines. The loop index plays no part; nodes are kept in the order written.
    for (const LineTree& child : tree.children) {
      noChildren(child);
      const ManifestLine& frameLine = *child.line;
      if (frameLine.words[0] != "frames") throw ManifestError(frameLine.place, "an animation holds \"frames NODE F F:X,Y ...\" lines");
      Words frameWords(frameLine, 1);
      FrameAnimationEntry::NodeFrames frames;
      frames.place = frameLine.place;
      frames.node = frameWords.next("node name");
      while (!frameWords.done()) {
        const std::string key = frameWords.next("frame");
        // A frame may carry a position: "3" is stored without one and "3:10,20" with the point
        // 10,20. Plain and placed frames can be mixed on one line.
        const size_t colon = key.find(':');
        if (colon == std::string::npos) {
          frames.frames.emplace_back(parseFrame(key, frameWords, "a frame"), std::nullopt);
        } else {
          frames.frames.emplace_back(parseFrame(key.substr(0, colon), frameWords, "a frame"),
                                     frameWords.toPair(key.substr(colon + 1), "a frame position", ','));
        }
      }
      if (frames.frames.empty()) frameWords.fail("frames need at least one frame number");
      animation.nodes.push_back(frames);
    }
    if (animation.nodes.empty()) words.fail("an animation needs indented \"frames\" lines");
    doc.animations.push_back(animation);
  }

  // "show SLOT@SECONDS" or "hide SLOT@SECONDS" of a skeleton's animation: a slot listed above,
  // within the animation's length.
  static SkeletonEntry::Animation::SlotKey slotKey(Words& words, const std::string& text,
                                                   const SkeletonEntry::Animation& animation,
                                                   const std::set<std::string>& slots, bool shown) {
    const size_t at = text.find('@');
    if (at == std::string::npos || at == 0) words.fail("\"" + text + "\" is not a SLOT@SECONDS");
    SkeletonEntry::Animation::SlotKey key;
    key.slot = text.substr(0, at);
    key.time = words.toNumber(text.substr(at + 1), "the key's time");
    key.shown = shown;
    if (!slots.count(key.slot)) words.fail("slot \"" + key.slot + "\" is not listed above");
    // Both ends count as inside: in an animation of 2 seconds, keys at 0 and at 2 are accepted.
    // The caller must have set animation.seconds before it gets here.
    if (key.time < 0 || key.time > animation.seconds) words.fail("the key lies outside its animation");
    return key;
  }

  void skeleton(const LineTree& tree) {
    SkeletonEntry skeleton;
    skeleton.place = tree.line->place;
    skeleton.path = path(*tree.line, ".json");
    Words words(*tree.line, 2);
    readKeys(words, {{"size", [&](Words& w) { skeleton.size = w.size("size WxH", 0); }}}, "a skeleton");
    // These sets hold the names seen so far and make the order of the lines matter: a bone, slot
    // or animation may refer only to what is listed above it. "root" is known from the start
    // without appearing in the bone list.
    std::set<std::string> bones = {"root"};
    std::set<std::string> slots;
    for (const LineTree& child : tree.children) {
      noChildren(child);
      const ManifestLine& line = *child.line;
      const std::string& word = line.words[0];
      Words w(line, 1);
      if (word == "bone") {
        SkeletonEntry::Bone bone;
        bone.name = w.next("bone name");
        bone.parent = "root";
        readKeys(w,
                 {{"parent", [&](Words& x) { bone.parent = x.next("parent bone"); }},
                  {"pos", [&](Words& x) { bone.position = x.pair("pos X,Y"); }},
                  {"rotation", [&](Words& x) { bone.rotation = x.number("rotation"); }},
                  {"length", [&](Words& x) { bone.length = x.number("length"); }}},
                 "a bone");
        if (bone.name == "root") w.fail("the root bone is always there; name the others");
        // The parent is looked up before the bone's own name is inserted, so a bone can't be its
        // own parent. As a result the bone list has parents ahead of their children and holds no
        // cycles.
        if (!bones.count(bone.parent)) w.fail("bone \"" + bone.parent + "\" is not listed above");
        if (!bones.insert(bone.name).second) w.fail("bone \"" + bone.name + "\" is listed twice");
        skeleton.bones.push_back(bone);
      } else if (word == "slot") {
        for (const auto& [name, number] : expandNameRange(w.next("slot name"), line.place)) {
          Words sw(line, 2, number);
          SkeletonEntry::Slot slot;
          slot.name = name;
          slot.bone = "root";
          // The picture shown defaults to the slot's own name, "attachment" renames it and "empty"
          // clears it; if both are written, the later one counts. In a name range each slot gets
          // its own default.
          slot.attachment = name;
          readKeys(sw,
                   {{"bone", [&](Words& x) { slot.bone = x.next("bone name"); }},
                    {"attachment", [&](Words& x) { slot.attachment = x.next("attachment name"); }},
                    {"empty", [&](Words&) { slot.attachment.clear(); }},
                    {"others",
                     [&](Words& x) {
                       for (const std::string& name : splitList(x.next("other attachments A,B,..."), ',')) {
                         if (name.empty()) x.fail("an empty name in the other attachments");
                         slot.others.push_back(name);
                       }
                     }},
                    {"size", [&](Words& x) { slot.size = x.size("size WxH", 0); }},
                    {"pos", [&](Words& x) { slot.position = x.pair("pos X,Y"); }}},
                   "a slot");
          if (!bones.count(slot.bone)) sw.fail("bone \"" + slot.bone + "\" is not listed above");
          if (!slots.insert(slot.name).second) sw.fail("slot \"" + slot.name + "\" is listed twice");
          // Narrower than the 0 to 4096 that the "size" key accepts, and applied to the default
          // size too. It sits outside the handler so that slots without a "size" are covered.
          if (slot.size.x < 1 || slot.size.y < 1 || slot.size.x > 1024 || slot.size.y > 1024) {
            sw.fail("a slot's picture is 1 to 1024 pixels a side");
          }
          skeleton.slots.push_back(slot);
        }
      } else if (word == "box") {
        SkeletonEntry::Box box;
        box.name = w.next("box name");
        box.slot = box.name;
        std::string bone = "root";
        // Points have no key in front of them, so readKeys() can't be used: every word that isn't
        // "slot" or "bone" must be a point. The keys may stand before, between or after the
        // points.
        while (!w.done()) {
          const std::string key = w.next("box point");
          if (key == "slot") {
            box.slot = w.next("slot name");
          } else if (key == "bone") {
            bone = w.next("bone name");
          } else {
            box.points.push_back(w.toPair(key, "a box point X,Y", ','));
          }
        }
        if (box.points.size() < 3) w.fail("a box needs at least three points X,Y");
        if (!bones.count(bone)) w.fail("bone \"" + bone + "\" is not listed above");
        // The insertion doubles as the question whether the slot exists. If it is new, a slot is
        // made for the box on the given bone, with region off; if it was listed above, the box
        // joins it and the slot keeps its own bone. Either way, a later "slot" line of that name
        // counts as a duplicate.
        if (slots.insert(box.slot).second) {
          SkeletonEntry::Slot slot;
          slot.name = box.slot;
          slot.bone = bone;
          slot.attachment = box.name;
          slot.region = false;
          skeleton.slots.push_back(slot);
        }
        skeleton.boxes.push_back(box);
      } else if (word == "skin") {
        skeleton.skins.push_back(w.next("skin name"));
        if (!w.done()) w.fail("a skin takes only its name");
      } else if (word == "animation") {
        for (const auto& [name, number] : expandNameRange(w.next("animation name"), line.place)) {
          Words aw(line, 2, number);
          SkeletonEntry::Animation animation;
          animation.name = name;
          // The length is positional and read before the keys, because the event, show and hide
          // handlers compare their times with it.
          animation.seconds = aw.number("length in seconds");
          if (animation.seconds <= 0) aw.fail("an animation lasts more than 0 seconds");
          readKeys(aw,
                   {{"event",
                     [&](Words& x) {
                       const std::string text = x.next("event NAME@SECONDS");
                       const size_t at = text.find('@');
                       if (at == std::string::npos || at == 0) x.fail("\"" + text + "\" is not an event NAME@SECONDS");
                       const double time = x.toNumber(text.substr(at + 1), "the event time");
                       if (time < 0 || time > animation.seconds) x.fail("the event lies outside its animation");
                       animation.events.emplace_back(text.substr(0, at), time);
                     }},
                    {"show",
                     [&](Words& x) {
                       const std::string text = x.next("show SLOT@SECONDS or show SLOT:ATTACHMENT@SECONDS");
                       if (text.find(':') == std::string::npos) {
                         animation.slotKeys.push_back(slotKey(x, text, animation, slots, true));
                         return;
                       }
                       const size_t colon = text.find(':');
                       const size_t at = text.find('@');
                       if (colon == 0 || at == std::string::npos || at < colon + 2) {
                         x.fail("\"" + text + "\" is not a show SLOT:ATTACHMENT@SECONDS");
                       }
                       SkeletonEntry::Show show;
                       show.slot = text.substr(0, colon);
                       show.attachment = text.substr(colon + 1, at - colon - 1);
                       show.time = x.toNumber(text.substr(at + 1), "the show time");
                       if (show.time < 0 || show.time > animation.seconds) x.fail("the show lies outside its animation");
                       // Searches the slot entries and not the name set, because the next check
                       // needs the slot's attachments: the one named must be its default or one of
                       // its "others".
                       const auto slot = std::find_if(skeleton.slots.begin(), skeleton.slots.end(),
                                                      [&](const SkeletonEntry::Slot& s) { return s.name == show.slot; });
                       if (slot == skeleton.slots.end()) x.fail("slot \"" + show.slot + "\" is not listed above");
                       if (slot->attachment != show.attachment &&
                           std::find(slot->others.begin(), slot->others.end(), show.attachment) == slot->others.end()) {
                         x.fail("slot \"" + show.slot + "\" holds no attachment \"" + show.attachment + "\"");
                       }
                       animation.shows.push_back(show);
                     }},
                    {"hide",
                     [&](Words& x) {
                       animation.slotKeys.push_back(slotKey(x, x.next("hide SLOT@SECONDS"), animation, slots, false));
                     }}},
                   "an animation");
          skeleton.animations.push_back(animation);
        }
      } else {
        w.fail("a skeleton holds bone, slot, box, skin and animation lines, not \"" + word + "\"");
      }
    }
    // A skeleton without any slot gets one named "body", as large as the skeleton. It is added
    // after the lines are read, so animation lines can't refer to it. A box that made its own slot
    // is enough to keep this from happening.
    if (skeleton.slots.empty()) {
      SkeletonEntry::Slot body;
      body.name = "body";
      body.bone = "root";
      body.attachment = "body";
      body.size = skeleton.size;
      skeleton.slots.push_back(body);
    }
    entries_.skeletons.push_back(std::move(skeleton));
  }

  void particle(const LineTree& tree) {
    noChildren(tree);
    ParticleEntry particle;
    particle.place = tree.line->place;
    particle.path = path(*tree.line, ".plist");
    Words words(*tree.line, 2);
    readKeys(words,
             {{"image", [&](Words& w) { particle.image = w.next("image path"); }},
              {"count", [&](Words& w) { particle.count = w.integer("particle count"); }},
              {"life", [&](Words& w) { particle.life = w.number("life in seconds"); }},
              {"duration", [&](Words& w) { particle.duration = w.number("duration in seconds"); }},
              {"color", [&](Words& w) { particle.tint = w.colour("color"); }}},
             "a particle list");
    // Checked after the keys, so the limits hold for the entry's defaults as well as for written
    // values.
    if (particle.count < 1 || particle.count > 2000) words.fail("a particle list holds 1 to 2000 particles");
    if (particle.life <= 0) words.fail("a particle lives more than 0 seconds");
    entries_.particles.push_back(particle);
  }

  void sheet(const LineTree& tree) {
    SheetEntry sheet;
    sheet.place = tree.line->place;
    sheet.path = path(*tree.line, ".plist");
    Words words(*tree.line, 2);
    readKeys(words, {{"image", [&](Words& w) { sheet.image = w.next("image path"); }}}, "a sheet");
    for (const LineTree& child : tree.children) {
      noChildren(child);
      const ManifestLine& line = *child.line;
      if (line.words[0] != "frame") throw ManifestError(line.place, "a sheet holds \"frame NAME [WxH]\" lines");
      Words w(line, 1);
      // A ranged line such as "frame leaf01..leaf03 64x32" adds three frames of the same size. The
      // name is read by w; the rest is read again by fw for each name, with that name's number
      // filled in.
      for (const auto& [name, number] : expandNameRange(w.next("frame name"), line.place)) {
        Words fw(line, 2, number);
        SheetEntry::Frame frame;
        frame.name = name;
        // Whatever follows the name is taken as the size, so a stray word is reported as a bad
        // size. A frame without one keeps its default size, which checkImageSize() still tests.
        if (!fw.done()) {
          const Point size = fw.size("size WxH", 1);
          frame.width = static_cast<int>(size.x);
          frame.height = static_cast<int>(size.y);
        }
        if (!fw.done()) fw.fail("a frame takes its name and its size WxH");
        checkImageSize(frame.width, frame.height, fw);
        sheet.frames.push_back(frame);
      }
    }
    if (sheet.frames.empty()) words.fail("a sheet needs indented \"frame\" lines");
    entries_.sheets.push_back(std::move(sheet));
  }

  void font(const LineTree& tree) {
    noChildren(tree);
    FontEntry font;
    font.place = tree.line->place;
    font.path = path(*tree.line, ".fnt");
    Words words(*tree.line, 2);
    readKeys(words,
             {{"size", [&](Words& w) { font.size = w.integer("font size"); }},
              {"chars", [&](Words& w) { font.characters = w.next("characters"); }}},
             "a font");
    // Both limits are included, and the test also applies when the line gives no size.
    if (font.size < 4 || font.size > 200) words.fail("a font size is 4 to 200");
    entries_.fonts.push_back(font);
  }

  void shapes(const LineTree& tree) {
    ShapeEntry shapes;
    shapes.place = tree.line->place;
    shapes.path = path(*tree.line, ".plist");
    Words words(*tree.line, 2);
    if (!words.done()) words.fail("a shape file takes only its path; bodies follow indented");
    // Two levels of lines follow: bodies under the file, and polygons or circles under each body.
    // Both levels must have at least one line, so an empty body or an empty file is an error.
    for (const LineTree& bodyTree : tree.children) {
      const ManifestLine& line = *bodyTree.line;
      if (line.words[0] != "body") throw ManifestError(line.place, "a shape file holds \"body NAME\" lines");
      Words w(line, 1);
      ShapeEntry::Body body;
      body.place = line.place;
      body.name = w.next("body name");
      readKeys(w, {{"anchor", [&](Words& x) { body.anchor = x.pair("anchor X,Y"); }}}, "a body");
      for (const LineTree& fixtureTree : bodyTree.children) {
        noChildren(fixtureTree);
        const ManifestLine& fixtureLine = *fixtureTree.line;
        Words f(fixtureLine, 1);
        ShapeEntry::Fixture fixture;
        if (fixtureLine.words[0] == "polygon") {
          while (!f.done()) fixture.points.push_back(f.pair("a polygon point X,Y"));
          if (fixture.points.size() < 3 || fixture.points.size() > 8) f.fail("a polygon has 3 to 8 points");
        } else if (fixtureLine.words[0] == "circle") {
          fixture.circle = true;
          // The centre is stored as the single point of the fixture, so how points is read depends
          // on the circle flag: a centre with a radius, or the 3 to 8 corners of a polygon.
          fixture.points.push_back(f.pair("the centre X,Y"));
          fixture.radius = f.number("the radius");
          if (fixture.radius <= 0) f.fail("a circle's radius is more than 0");
          if (!f.done()) f.fail("a circle takes its centre and its radius");
        } else {
          f.fail("a body holds \"polygon X,Y X,Y X,Y ...\" and \"circle X,Y R\" lines");
        }
        body.fixtures.push_back(fixture);
      }
      if (body.fixtures.empty()) w.fail("a body needs indented polygon or circle lines");
      shapes.bodies.push_back(std::move(body));
    }
    if (shapes.bodies.empty()) words.fail("a shape file needs indented \"body\" lines");
    entries_.shapes.push_back(std::move(shapes));
  }

  PackEntries& entries_;
};

}  // namespace

// Returns pairs of the full name and its number text. The number is kept apart because callers use
// it to fill "{}" in the words that belong to the name.
std::vector<std::pair<std::string, std::string>> expandNameRange(const std::string& name, const SourcePlace& place) {
  const size_t dots = name.find("..");
  // A plain name comes back as one pair with an empty number, so callers can loop the same way in
  // both cases; nodes() reads the empty number as "no range here".
  if (dots == std::string::npos) return {{name, ""}};
  const std::string first = name.substr(0, dots);
  std::string last = name.substr(dots + 2);
  // Walks back over the trailing digits: for "leaf01" it stops at 4, which gives the prefix "leaf"
  // and the number "01". Digits earlier in the name stay in the prefix.
  size_t digits = first.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(first[digits - 1]))) --digits;
  const std::string prefix = first.substr(0, digits);
  const std::string firstNumber = first.substr(digits);
  if (firstNumber.empty()) throw ManifestError(place, "\"" + name + "\": a name range ends in a number, as in leaf01..leaf06");
  // The second end may repeat the prefix or leave it out: "leaf01..leaf06" and "leaf01..06" mean
  // the same. A different prefix, as in "leaf01..tree06", is refused in the next branch.
  if (last.compare(0, prefix.size(), prefix) == 0 && last.size() > prefix.size() &&
      !std::isdigit(static_cast<unsigned char>(last[0]))) {
    last = last.substr(prefix.size());
  } else if (!last.empty() && !std::isdigit(static_cast<unsigned char>(last[0]))) {
    throw ManifestError(place, "\"" + name + "\": both ends of a name range share their prefix");
  }
  for (char c : last) {
    if (!std::isdigit(static_cast<unsigned char>(c))) throw ManifestError(place, "\"" + name + "\" is not a name range");
  }
  // Nine digits at most, so that both ends are ints.
  if (firstNumber.size() > 9 || last.size() > 9 || last.empty()) {
    throw ManifestError(place, "\"" + name + "\": a name range runs between two numbers of at most nine digits");
  }
  const int from = std::stoi(firstNumber);
  const int to = std::stoi(last);
  if (to < from) throw ManifestError(place, "\"" + name + "\": the name range runs backwards");
  // Both ends are included, so a difference of 999 is exactly 1000 names: 1..1000 passes and
  // 0..1000 does not. Equal ends give a single name.
  if (to - from > 999) throw ManifestError(place, "\"" + name + "\": a name range holds at most 1000 names");
  const size_t width = firstNumber.size();
  std::vector<std::pair<std::string, std::string>> names;
  for (int n = from; n <= to; ++n) {
    std::string number = std::to_string(n);
    // The width of the first number sets the padding: "08..11" gives 08, 09, 10, 11, while "8..11"
    // gives 8, 9, 10, 11. A number that outgrows the width is written in full.
    if (number.size() < width) number.insert(0, width - number.size(), '0');
    names.emplace_back(prefix + number, number);
  }
  return names;
}

// Appends to entries without clearing what they hold. The trees point into lines, which must stay
// unchanged during the call. An empty list adds nothing.
void parseManifest(const std::vector<ManifestLine>& lines, PackEntries& entries) {
  size_t i = 0;
  if (!lines.empty() && lines[0].indent != 0) throw ManifestError(lines[0].place, "the first entry is not indented");
  // The trees are built completely before any entry is read, so an indentation error anywhere in
  // the manifest is reported before the lists are touched.
  const std::vector<LineTree> trees = buildTrees(lines, i, 0);
  Parser parser(entries);
  for (const LineTree& tree : trees) parser.entry(tree);
}

}  // namespace pack
