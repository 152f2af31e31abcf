/*
 * Turns a parsed document entry into layout JSON text in one of two formats, and lists the files
 * its nodes name. Both writers first flatten the node tree, parents before children, into a list
 * that pairs nodes with action tags; timelines and frame animations then find their nodes by name
 * in that list. Format2 also reads the tags back by a running index while it writes the tree, so
 * that walk must keep the order in which the list was built. The Json alias keeps keys in
 * insertion order, so the order of assignments is the order of the output. Bad node names and
 * keyframes end in a ManifestError carrying the place of the entry that holds them.
 */
#include "tools/pack/DocumentWriter.h"

#include <climits>
#include <functional>
#include <map>

#include <nlohmann/json.hpp>

namespace pack {

namespace {

using Json = nlohmann::ordered_json;

// Action tags the pack gives nodes that the manifest gives none: far from the small numbers
// manifests write by hand.
constexpr int kFirstAutomaticActionTag = 10000;

// Maps a manifest kind to the ctype written for it. The lookup goes through at(), so a kind
// without an entry throws std::out_of_range instead of writing an empty ctype.
const std::map<std::string, std::string>& format2Words() {
  static const std::map<std::string, std::string> words = {
      {"layer", "PanelObjectData"},     {"node", "SingleNodeObjectData"},
      {"sprite", "SpriteObjectData"},   {"imageview", "ImageViewObjectData"},
      {"button", "ButtonObjectData"},   {"text", "TextObjectData"},
      {"bmtext", "TextBMFontObjectData"}, {"spine", "KuSpineObjectData"},
      {"scroll", "ScrollViewObjectData"}, {"list", "ListViewObjectData"},
      {"pageview", "PageViewObjectData"}, {"particle", "ParticleObjectData"},
      {"project", "ProjectNodeObjectData"}, {"map", "GameMapObjectData"},
  };
  return words;
}

// This format knows fewer kinds: node, imageview, particle, project and map have no word here, and
// Format1::nodeJson throws std::out_of_range for them. Note that a sprite becomes an ImageView in
// this table, but not in the one above.
const std::map<std::string, std::string>& format1Words() {
  static const std::map<std::string, std::string> words = {
      {"layer", "Panel"},      {"sprite", "ImageView"},  {"button", "Button"},
      {"text", "Label"},       {"bmtext", "LabelBMFont"}, {"spine", "KuSpineView"},
      {"scroll", "ScrollView"}, {"list", "ListView"},     {"pageview", "PageView"},
  };
  return words;
}

// Pictures, buttons and texts hang from their centre as the editor places them; containers
// from their corner.
Point defaultAnchor(const NodeEntry& node) {
  if (node.kind == "sprite" || node.kind == "imageview" || node.kind == "button" || node.kind == "text" ||
      node.kind == "bmtext" || node.kind == "spine" || node.kind == "particle") {
    return Point{0.5, 0.5};
  }
  // Reached by layer, node, scroll, list, pageview, project and map.
  return Point{0, 0};
}

Json pointJson(const Point& p) { return Json{{"X", p.x}, {"Y", p.y}}; }
// Same shape as pointJson but with the key names the format uses for factors; anchors are written
// with it as well as scales.
Json pairJson(const Point& p) { return Json{{"ScaleX", p.x}, {"ScaleY", p.y}}; }
// Splits a packed 0xRRGGBB value: 0x3366CC gives R 51, G 102, B 204.
Json colourJson(Rgb c) { return Json{{"R", (c >> 16) & 0xff}, {"G", (c >> 8) & 0xff}, {"B", c & 0xff}}; }
Json fileJson(const std::string& path) { return Json{{"Type", "Normal"}, {"Path", path}, {"Plist", ""}}; }

// Replaces the first occurrence of from, wherever it stands in the path, and returns the path
// unchanged when there is none. "a/hero.json" with ".json" and ".atlas" gives "a/hero.atlas".
std::string stemReplace(const std::string& path, const std::string& from, const std::string& to) {
  const size_t at = path.find(from);
  return at == std::string::npos ? path : path.substr(0, at) + to + path.substr(at + from.size());
}

// Every node with the action tag it carries in the document.
struct TaggedNode {
  // Points into the document's own node vectors, so the document must outlive the list and its
  // nodes must not be added to or moved meanwhile.
  const NodeEntry* node;
  int actionTag;
};

// Appends a node, then its whole subtree, then the next sibling. Format2::nodeJson depends on
// exactly this order.
void collect(const std::vector<NodeEntry>& nodes, std::vector<TaggedNode>& out) {
  for (const NodeEntry& node : nodes) {
    // The automatic tag is the base plus the node's index in the list, so untagged nodes A with
    // child B, then C, get 10000, 10001 and 10002. A node with its own tag still uses up its
    // index, so giving B a tag leaves C at 10002.
    const int automatic = kFirstAutomaticActionTag + static_cast<int>(out.size());
    out.push_back(TaggedNode{&node, node.actionTag.value_or(automatic)});
    collect(node.children, out);
  }
}

// Searches in list order, so when names repeat the first node in the parent-first walk wins. The
// place is that of the entry asking for the node, which lets the error point at the wrong
// reference rather than at the document.
const TaggedNode& findNode(const std::vector<TaggedNode>& nodes, const std::string& name, const SourcePlace& place) {
  for (const TaggedNode& tagged : nodes) {
    if (tagged.node->name == name) return tagged;
  }
  throw ManifestError(place, "the document has no node \"" + name + "\"");
}

// Writes one document as a tree of ObjectData nodes plus an optional timeline. Tree and timeline
// refer to the same node by its action tag, and both take that tag from tagged_.
class Format2 {
 public:
  explicit Format2(const DocumentEntry& doc) : doc_(doc) { collect(doc.nodes, tagged_); }

  std::string write() {
    Json root;
    root["ctype"] = "LayerObjectData";
    root["Name"] = "Layer";
    root["Size"] = pointJson(doc_.size);
    // One counter for the whole tree, passed by reference through the recursion, so the n-th node
    // written takes the n-th entry of tagged_.
    size_t index = 0;
    root["Children"] = children(doc_.nodes, index);
    Json content;
    content["ObjectData"] = root;
    // A null timeline means the document has nothing to play, and then both Animation and
    // AnimationList are left out. No range gets lost that way: timeline() throws when ranges exist
    // but the duration is below one frame.
    if (Json animation = timeline(); !animation.is_null()) {
      content["Animation"] = animation;
      Json list = Json::array();
      for (const RangeEntry& range : doc_.ranges) {
        list.push_back(Json{{"Name", range.name}, {"StartIndex", range.start}, {"EndIndex", range.end}});
      }
      content["AnimationList"] = list;
    }
    Json document;
    document["Name"] = doc_.path;
    document["Content"]["Content"] = content;
    // Indents by one space per level. The JSON library throws here if a string is not valid UTF-8.
    return document.dump(1) + "\n";
  }

 private:
  // Calls nodeJson for the siblings in order, and nodeJson calls back here for its children;
  // together they repeat the walk of collect.
  Json children(const std::vector<NodeEntry>& nodes, size_t& index) {
    Json list = Json::array();
    for (const NodeEntry& node : nodes) list.push_back(nodeJson(node, index));
    return list;
  }

  Json nodeJson(const NodeEntry& node, size_t& index) {
    // Must run once per node and before its children are written. Skipping a node or taking the
    // tag after the recursion would hand later nodes the tags of others, and timelines would then
    // move the wrong nodes.
    const int actionTag = tagged_[index++].actionTag;
    Json j;
    j["ctype"] = format2Words().at(node.kind);
    j["Name"] = node.name;
    j["ActionTag"] = actionTag;
    if (node.tag) j["Tag"] = *node.tag;
    // Position and anchor are written even when the manifest leaves them out, the anchor with the
    // default for the node's kind. The optional values below get a key only when set.
    j["Position"] = pointJson(node.position.value_or(Point{}));
    j["AnchorPoint"] = pairJson(node.anchor.value_or(defaultAnchor(node)));
    if (node.scale) j["Scale"] = pairJson(*node.scale);
    // The manifest gives one angle while the format has one per axis, so both take the same value.
    if (node.rotation) {
      j["RotationSkewX"] = *node.rotation;
      j["RotationSkewY"] = *node.rotation;
    }
    if (node.color) j["CColor"] = colourJson(*node.color);
    if (node.hidden) j["VisibleForFrame"] = false;
    if (node.alpha) j["Alpha"] = *node.alpha;
    if (!node.user.empty()) j["UserData"] = node.user;
    // Depends on the flag and not on the text, so a callback given as an empty name is still
    // written.
    if (node.hasCallback) j["CallBackName"] = node.callback;
    if (node.size) j["Size"] = pointJson(*node.size);
    if (node.editorOnly) j["EditorOnly"] = true;
    if (node.layoutOnly) j["LayoutOnly"] = true;
    if (node.flipX) j["FlipX"] = true;
    if (node.flipY) j["FlipY"] = true;
    if (node.clip) j["ClipAble"] = true;
    // The background's alpha counts only together with a background colour; without one, none of
    // the three keys appear.
    if (node.background) {
      j["ComboBoxIndex"] = 1;
      j["SingleColor"] = colourJson(*node.background);
      j["BackColorAlpha"] = node.backgroundAlpha;
    }
    const std::string& kind = node.kind;
    if (kind == "button") {
      if (!node.image.empty()) j["NormalFileData"] = fileJson(node.image);
      if (!node.pressed.empty()) j["PressedFileData"] = fileJson(node.pressed);
      if (!node.disabled.empty()) j["DisabledFileData"] = fileJson(node.disabled);
      if (node.hasText) j["ButtonText"] = node.text;
      if (node.fontSize) j["FontSize"] = *node.fontSize;
      if (!node.font.empty()) j["FontResource"] = fileJson(node.font);
    } else if (kind == "text") {
      // Size itself was written above for all kinds; a text needs this flag next to it.
      if (node.size) j["IsCustomSize"] = true;
      // Left, or an alignment not named here, writes no key.
      if (node.align == "center") j["HorizontalAlignmentType"] = "HT_Center";
      if (node.align == "right") j["HorizontalAlignmentType"] = "HT_Right";
      if (node.fontSize) j["FontSize"] = *node.fontSize;
      if (!node.font.empty()) j["FontResource"] = fileJson(node.font);
      if (node.hasText) j["LabelText"] = node.text;
    } else if (kind == "bmtext") {
      j["LabelBMFontFile_CNB"] = fileJson(node.file);
      if (node.hasText) j["LabelText"] = node.text;
    } else if (kind == "spine") {
      j["JsonFile"] = fileJson(node.file);
      if (!node.skin.empty()) j["Skin"] = node.skin;
      if (!node.animation.empty()) j["Animation"] = node.animation;
      j["AutoPlay"] = node.autoPlay;
      j["Loop"] = node.loop;
    } else if (kind == "scroll") {
      // Scroll views and lists use different key names for the same setting, hence two branches.
      j["ScrollDirectionType"] = node.vertical ? "Vertical" : "Horizontal";
    } else if (kind == "list" || kind == "pageview") {
      j["DirectionType"] = node.vertical ? "Vertical" : "Horizontal";
    } else if (kind == "particle" || kind == "project" || kind == "map") {
      j["FileData"] = fileJson(node.file);
    }
    // Stands apart from the chain because scroll, list and pageview have already taken a branch
    // there. None of these kinds writes FileData in the chain, so the picture never replaces the
    // file of a particle, project or map.
    if ((kind == "sprite" || kind == "imageview" || kind == "layer" || kind == "scroll" || kind == "list" ||
         kind == "pageview") && !node.image.empty()) {
      j["FileData"] = fileJson(node.image);
    }
    // A leaf gets no Children key, while the root in write() has one even when its list is empty.
    if (!node.children.empty()) j["Children"] = children(node.children, index);
    return j;
  }

  // Builds the Animation object, or returns null when there is no duration and nothing to animate.
  // Checks run first, then events grouped by node, then the tracks in manifest order.
  Json timeline() {
    int duration = doc_.duration.value_or(0);
    // Without a given duration, the last frame mentioned anywhere decides: a range ending at 30,
    // an event at 45 and a key at 40 give 45.
    if (!doc_.duration) {
      for (const RangeEntry& range : doc_.ranges) duration = std::max(duration, range.end);
      for (const EventEntry& event : doc_.events) duration = std::max(duration, event.frame);
      for (const TrackEntry& track : doc_.tracks) {
        for (const auto& key : track.keys) duration = std::max(duration, key.first);
      }
    }
    // Also catches a given duration of zero or less. It is an error only when ranges, events or
    // tracks need the timeline; otherwise the document simply has none.
    if (duration < 1) {
      if (!doc_.ranges.empty() || !doc_.events.empty() || !doc_.tracks.empty()) {
        throw ManifestError(doc_.place, "the timeline needs a duration of at least one frame");
      }
      // Converts to a JSON null, which write() tests for.
      return nullptr;
    }
    // Can fail only with a duration from the manifest, since a derived one is at least as large as
    // the end of the latest range.
    for (const RangeEntry& range : doc_.ranges) {
      if (range.end > duration) throw ManifestError(range.place, "the range ends after the timeline's duration");
    }
    Json timelines = Json::array();
    // Frame events of one node share one track, in frame order as the editor writes them.
    std::map<int, std::vector<const EventEntry*>> events;
    for (const EventEntry& event : doc_.events) {
      // An event that names no node goes to the first node of the document, or to tag 0 when the
      // document has no nodes.
      int tag = 0;
      if (!event.node.empty()) {
        tag = findNode(tagged_, event.node, event.place).actionTag;
      } else if (!tagged_.empty()) {
        tag = tagged_.front().actionTag;
      }
      events[tag].push_back(&event);
    }
    for (auto& [tag, list] : events) {
      // Stable, so events on the same frame keep their manifest order: a at 10, b at 5, c at 10
      // become b, a, c.
      std::stable_sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->frame < b->frame; });
      Json frames = Json::array();
      for (const EventEntry* event : list) {
        frames.push_back(Json{{"FrameIndex", event->frame}, {"Tween", false}, {"Value", event->name}});
      }
      timelines.push_back(Json{{"ActionTag", tag}, {"Property", "FrameEvent"}, {"Frames", frames}});
    }
    // Tracks are not merged as events are: two manifest tracks for the same node and property stay
    // two timelines.
    for (const TrackEntry& track : doc_.tracks) timelines.push_back(trackJson(track));
    if (timelines.empty()) {
      // A timeline without tracks never plays, so its ranges would never reach their last frame.
      timelines.push_back(Json{{"ActionTag", 0}, {"Property", "FrameEvent"}, {"Frames", Json::array()}});
    }
    return Json{{"Duration", duration}, {"Speed", doc_.speed}, {"Timelines", timelines}};
  }

  // Turns one manifest track into a timeline, reading the key's text according to the track's
  // property. Bad text throws with the track's place and, in most messages, the text itself.
  Json trackJson(const TrackEntry& track) {
    const int tag = findNode(tagged_, track.node, track.place).actionTag;
    // A new property needs an entry here and a branch in the chain below. Without the entry at()
    // throws after the keys are read; without the branch its frames would carry an index but no
    // value.
    static const std::map<std::string, std::string> properties = {
        {"position", "Position"}, {"scale", "Scale"},   {"rotation", "RotationSkew"}, {"alpha", "Alpha"},
        {"visible", "VisibleForFrame"}, {"zorder", "ZOrder"}, {"color", "CColor"}, {"texture", "FileData"},
        {"inner", "ActionValue"}};
    Json frames = Json::array();
    // Starts below zero so that frame 0 is accepted as the first key. Equal frames are refused as
    // well as falling ones: 0, 10, 10 throws at the third key.
    int previous = -1;
    for (const auto& [frame, value] : track.keys) {
      if (frame <= previous) throw ManifestError(track.place, "keyframes go in rising frame order");
      previous = frame;
      // Tweening is the default; the branches for visible, texture and inner turn it off, because
      // those values have nothing in between.
      Json f{{"FrameIndex", frame}, {"Tween", true}};
      // The whole text must be used up: "12px" stops at the p and throws. Empty text needs its own
      // test, because strtod then leaves end on the terminator and the second test would pass.
      auto number = [&](const std::string& text) {
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        if (text.empty() || *end != '\0') {
          throw ManifestError(track.place, "\"" + text + "\" is not a number in a " + track.property + " keyframe");
        }
        return v;
      };
      auto whole = [&](const std::string& text) {
        const double v = number(text);
        // Checked before the cast, as converting a double outside int's range is undefined.
        // Written as a negated condition so that NaN, for which both comparisons are false, is
        // refused too.
        if (!(v >= INT_MIN && v <= INT_MAX)) {
          throw ManifestError(track.place, "\"" + text + "\" is not a whole number in a " + track.property + " keyframe");
        }
        return static_cast<int>(v);
      };
      // Reads "10,20" as X 10 and Y 20. With same set, a single number serves both axes, so a
      // scale of "2" means 2,2; a position of "2" throws. "1,2,3" also throws, since "2,3" is not
      // a number.
      auto pair = [&](const std::string& text, bool same) {
        const size_t comma = text.find(',');
        if (comma == std::string::npos) {
          if (!same) throw ManifestError(track.place, "\"" + text + "\" is not X,Y in a " + track.property + " keyframe");
          const double v = number(text);
          return Point{v, v};
        }
        return Point{number(text.substr(0, comma)), number(text.substr(comma + 1))};
      };
      const std::string& p = track.property;
      if (p == "position") {
        const Point v = pair(value, false);
        f["X"] = v.x;
        f["Y"] = v.y;
      } else if (p == "scale" || p == "rotation") {
        const Point v = pair(value, true);
        f["X"] = v.x;
        f["Y"] = v.y;
      } else if (p == "alpha" || p == "zorder") {
        f["Value"] = whole(value);
      } else if (p == "visible") {
        if (value != "true" && value != "false" && value != "1" && value != "0") {
          throw ManifestError(track.place, "a visible keyframe is true or false");
        }
        // Accepts 1 and 0 as other spellings of true and false; the check above has already
        // refused anything else.
        f["Value"] = value == "true" || value == "1";
        f["Tween"] = false;
      } else if (p == "color") {
        char* end = nullptr;
        const unsigned long c = std::strtoul(value.c_str(), &end, 16);
        // FF8000 gives R 255, G 128, B 0. The length test refuses short forms such as FFF, and the
        // end test refuses a text like 12G456, where parsing stops at the G.
        if (value.size() != 6 || *end != '\0') throw ManifestError(track.place, "a color keyframe is RRGGBB");
        f["Color"] = colourJson(static_cast<Rgb>(c));
      } else if (p == "texture") {
        f["TextureFile"] = fileJson(value);
        f["Tween"] = false;
      } else if (p == "inner") {
        // A nested document's own timeline: "loop" or "once", each with ":RANGE" for one range,
        // or "frame:N" to show one frame.
        const size_t colon = value.find(':');
        // "loop:idle" splits into loop and idle. Without a colon find returns npos, so how takes
        // the whole text and what stays empty.
        const std::string how = value.substr(0, colon);
        const std::string what = colon == std::string::npos ? "" : value.substr(colon + 1);
        if (how == "loop" || how == "once") {
          f["InnerActionType"] = how == "loop" ? "LoopAction" : "NoLoopAction";
          // No name is written for a bare "loop", nor for "loop:" with nothing after the colon.
          if (!what.empty()) f["CurrentAniamtionName"] = what;
        } else if (how == "frame" && !what.empty()) {
          f["InnerActionType"] = "SingleFrame";
          f["SingleFrameIndex"] = whole(what);
        } else {
          throw ManifestError(track.place, "an inner keyframe is loop, loop:RANGE, once, once:RANGE or frame:N");
        }
        f["Tween"] = false;
      }
      frames.push_back(f);
    }
    return Json{{"ActionTag", tag}, {"Property", properties.at(track.property)}, {"Frames", frames}};
  }

  // A reference, not a copy; the entry must stay alive for as long as the writer is used.
  const DocumentEntry& doc_;
  // Filled once in the constructor. The tree walk reads it by index, events and tracks search it
  // by name.
  std::vector<TaggedNode> tagged_;
};

// Writes one document as a widgetTree with frame animations. The nodes of the tree carry no action
// tag here, so tagged_ serves only animationJson.
class Format1 {
 public:
  explicit Format1(const DocumentEntry& doc) : doc_(doc) { collect(doc.nodes, tagged_); }

  std::string write() {
    Json document;
    Json textures = Json::array();
    Json images = Json::array();
    // Keeps the trailing slash: "ui/main/a.json" gives "ui/main/". For a path without a slash,
    // npos + 1 wraps to 0 and the folder is empty, which leaves the sheet paths whole.
    const std::string folder = doc_.path.substr(0, doc_.path.rfind('/') + 1);
    // With the folder "ui/main/", "ui/main/icons.plist" is listed as "icons.plist"; a path outside
    // the folder keeps its full form. Both arrays grow together, so the entries at one index
    // belong to the same sheet.
    for (const auto& [list, image] : doc_.sheets) {
      // Sheets are listed relative to the document's folder.
      textures.push_back(list.compare(0, folder.size(), folder) == 0 ? list.substr(folder.size()) : list);
      images.push_back(image.compare(0, folder.size(), folder) == 0 ? image.substr(folder.size()) : image);
    }
    document["textures"] = textures;
    document["texturesPng"] = images;
    Json root;
    root["classname"] = "Panel";
    root["name"] = "Panel";
    root["options"] = Json{{"classname", "Panel"}, {"name", "Panel"}, {"width", doc_.size.x},
                           {"height", doc_.size.y}, {"anchorPointX", 0}, {"anchorPointY", 0}};
    Json list = Json::array();
    for (const NodeEntry& node : doc_.nodes) list.push_back(nodeJson(node));
    root["children"] = list;
    document["widgetTree"] = root;
    Json actions = Json::array();
    for (const FrameAnimationEntry& animation : doc_.animations) actions.push_back(animationJson(animation));
    // Written even when there are no animations, with an empty actionlist.
    document["animation"] = Json{{"actionlist", actions}};
    return document.dump(1) + "\n";
  }

 private:
  // Collects the node's properties in an options object, then wraps it with the class name and the
  // children. The class name appears both inside and outside the options.
  Json nodeJson(const NodeEntry& node) {
    const std::string& classname = format1Words().at(node.kind);
    Json o;
    o["classname"] = classname;
    o["name"] = node.name;
    const Point position = node.position.value_or(Point{});
    o["x"] = position.x;
    o["y"] = position.y;
    const Point anchor = node.anchor.value_or(defaultAnchor(node));
    o["anchorPointX"] = anchor.x;
    o["anchorPointY"] = anchor.y;
    // A size from the manifest must come with ignoreSize off; without a size none of the three
    // keys is written.
    if (node.size) {
      o["ignoreSize"] = false;
      o["width"] = node.size->x;
      o["height"] = node.size->y;
    }
    if (node.scale) {
      o["scaleX"] = node.scale->x;
      o["scaleY"] = node.scale->y;
    }
    if (node.rotation) o["rotation"] = *node.rotation;
    if (node.tag) o["tag"] = *node.tag;
    if (node.z) o["ZOrder"] = *node.z;
    if (node.hidden) o["visible"] = false;
    if (node.alpha) o["opacity"] = *node.alpha;
    if (node.color) {
      o["colorR"] = (*node.color >> 16) & 0xff;
      o["colorG"] = (*node.color >> 8) & 0xff;
      o["colorB"] = *node.color & 0xff;
    }
    if (node.flipX) o["flipX"] = true;
    if (node.flipY) o["flipY"] = true;
    const std::string& kind = node.kind;
    // Clipping has one key for layers and another, set further down, for scroll, list and
    // pageview. Other kinds write none.
    if (kind == "layer" && node.clip) o["clipAble"] = true;
    if (kind == "sprite" && !node.image.empty()) o["fileNameData"] = Json{{"path", node.image}};
    if (kind == "button") {
      if (!node.image.empty()) o["normalData"] = Json{{"path", node.image}};
      if (!node.pressed.empty()) o["pressedData"] = Json{{"path", node.pressed}};
      if (!node.disabled.empty()) o["disabledData"] = Json{{"path", node.disabled}};
      if (node.hasText) o["text"] = node.text;
      if (!node.font.empty()) o["fontName"] = node.font;
      if (node.fontSize) o["fontSize"] = *node.fontSize;
    }
    if (kind == "text") {
      if (node.hasText) o["text"] = node.text;
      if (!node.font.empty()) o["fontName"] = node.font;
      if (node.fontSize) o["fontSize"] = *node.fontSize;
      // Center, or no alignment, leaves the key out.
      if (node.align == "left") o["hAlignment"] = 0;
      if (node.align == "right") o["hAlignment"] = 2;
      // For a text the size is written twice: as the widget's width and height above and as the
      // text area here.
      if (node.size) {
        o["areaWidth"] = node.size->x;
        o["areaHeight"] = node.size->y;
      }
    }
    if (kind == "bmtext") {
      o["fileNameData"] = Json{{"path", node.file}};
      if (node.hasText) o["text"] = node.text;
    }
    if (kind == "spine") {
      // The atlas is expected beside the skeleton under the same name: "spine/hero.json" leads to
      // "spine/hero.atlas".
      Json custom{{"JsonFile", node.file}, {"AtlasFile", stemReplace(node.file, ".json", ".atlas")}};
      if (!node.skin.empty()) custom["Skin"] = node.skin;
      if (!node.animation.empty()) custom["Animation"] = node.animation;
      custom["AniLoop"] = node.loop;
      // The custom settings go in as a string that itself holds JSON, not as a nested object, so a
      // reader has to parse that string separately.
      o["customProperty"] = custom.dump();
    }
    if (kind == "scroll" || kind == "list" || kind == "pageview") {
      o["direction"] = node.vertical ? 1 : 2;
      if (node.clip) o["editorClipAble"] = true;
    }
    Json j;
    j["classname"] = classname;
    j["options"] = o;
    // Unlike in Format2, a leaf also gets a children array, an empty one.
    Json list = Json::array();
    for (const NodeEntry& child : node.children) list.push_back(nodeJson(child));
    j["children"] = list;
    return j;
  }

  // Expands the short manifest form, in which frames give at most a position, into frames that
  // hold the node's full state. Rotation, scale and opacity come from the node and are the same in
  // all its frames.
  Json animationJson(const FrameAnimationEntry& animation) {
    Json nodes = Json::array();
    for (const auto& frames : animation.nodes) {
      const TaggedNode& tagged = findNode(tagged_, frames.node, frames.place);
      const Point own = tagged.node->position.value_or(Point{});
      // A node without a scale must be written as 1,1 here; likewise missing rotation becomes 0
      // and missing alpha 255 below.
      const Point scale = tagged.node->scale.value_or(Point{1, 1});
      Json list = Json::array();
      int previous = -1;
      for (const auto& [id, position] : frames.frames) {
        if (id <= previous) throw ManifestError(frames.place, "frames go in rising order");
        previous = id;
        // A frame without a position puts the node back at its own place, not at that of the frame
        // before. With the node at 10,20 and frame 0 at 30,20, an empty frame 5 gives 10,20.
        const Point p = position.value_or(own);
        list.push_back(Json{{"frameid", id},
                            {"positionx", p.x},
                            {"positiony", p.y},
                            {"rotation", tagged.node->rotation.value_or(0)},
                            {"scalex", scale.x},
                            {"scaley", scale.y},
                            {"opacity", tagged.node->alpha.value_or(255)},
                            {"tweenType", 0}});
      }
      nodes.push_back(Json{{"name", frames.node}, {"ActionTag", tagged.actionTag}, {"actionframelist", list}});
    }
    return Json{{"name", animation.name}, {"loop", animation.loop}, {"unittime", animation.unit},
                {"actionnodelist", nodes}};
  }

  const DocumentEntry& doc_;
  std::vector<TaggedNode> tagged_;
};

// Lists a node's pictures, then its other file, then those of its children. Repeated paths are
// kept, so the caller can see each place that names one.
void gather(const std::vector<NodeEntry>& nodes, std::vector<FileReference>& out) {
  for (const NodeEntry& node : nodes) {
    // A button's normal, pressed and disabled pictures share the node's size; 64 by 64 stands in
    // when the node has none.
    const Point size = node.size.value_or(Point{64, 64});
    auto picture = [&](const std::string& path) {
      if (!path.empty()) out.push_back(FileReference{node.place, path, true, size});
    };
    picture(node.image);
    picture(node.pressed);
    picture(node.disabled);
    // Marked as not a picture, so it is never one the pack may make on its own.
    if (!node.file.empty()) out.push_back(FileReference{node.place, node.file, false, size});
    gather(node.children, out);
  }
}

}  // namespace

std::string DocumentWriter::write(const DocumentEntry& document) {
  // Any format number other than 1 is written as format 2.
  if (document.format == 1) return Format1(document).write();
  return Format2(document).write();
}

std::vector<FileReference> DocumentWriter::references(const DocumentEntry& document) {
  std::vector<FileReference> out;
  gather(document.nodes, out);
  std::vector<TaggedNode> tagged;
  // Only the name lookup is needed here; the tags are not used.
  collect(document.nodes, tagged);
  for (const TrackEntry& track : document.tracks) {
    if (track.property != "texture") continue;
    // Throws ManifestError when a texture track names a node the document lacks, just as write()
    // does.
    const NodeEntry& node = *findNode(tagged, track.node, track.place).node;
    for (const auto& [frame, path] : track.keys) {
      // The place is the track's, where the path stands, but the size comes from the node that
      // will show the picture.
      out.push_back(FileReference{track.place, path, true, node.size.value_or(Point{64, 64})});
    }
  }
  return out;
}

}  // namespace pack
