/*
 * Turns one skeleton entry into Spine JSON and the text of its atlas. The constructor does the
 * layout, giving each distinct picture name one region on a single page; the two text methods only
 * read, so they can be called in either order. The JSON is written from the entry and the atlas
 * from the regions, and the two meet through the attachment names. The writer keeps a reference to
 * the entry, which must therefore outlive it.
 */
#include "tools/pack/SkeletonWriter.h"

#include "tools/pack/ShelfPacker.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

namespace pack {

namespace {

using Json = nlohmann::ordered_json;

constexpr int kPageMaxWidth = 1024;
constexpr int kRegionGap = 2;

// Without a dot the whole path is kept and the extension appended; "a/hero.json" with ".atlas"
// gives "a/hero.atlas".
std::string replaceExtension(const std::string& path, const std::string& extension) {
  const size_t dot = path.rfind('.');
  return path.substr(0, dot) + extension;
}

std::string fileName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The region attachments a slot holds: its setup one and the others it can switch to.
std::vector<std::string> pictureNames(const SkeletonEntry::Slot& slot) {
  // The setup picture comes first, when there is one. Repeated names are not filtered here; the
  // constructor skips them and the JSON simply assigns the same key again.
  std::vector<std::string> names;
  if (!slot.attachment.empty()) names.push_back(slot.attachment);
  names.insert(names.end(), slot.others.begin(), slot.others.end());
  return names;
}

}  // namespace

SkeletonWriter::SkeletonWriter(const SkeletonEntry& skeleton)
    : skeleton_(skeleton),
      atlasPath_(replaceExtension(skeleton.path, ".atlas")),
      pagePath_(replaceExtension(skeleton.path, ".png")) {
  std::set<std::string> placed;
  std::vector<std::pair<int, int>> sizes;
  for (const SkeletonEntry::Slot& slot : skeleton.slots) {
    // Slots with only a bounding box have nothing to draw and take no room on the page.
    if (!slot.region) continue;
    for (const std::string& name : pictureNames(slot)) {
      // A name used by several slots gets one region, sized by the first slot that mentions it.
      if (!placed.insert(name).second) continue;
      // Pixels are whole, so a fraction is cut off here (64.5 becomes 64), while the JSON keeps
      // the size as given.
      const int w = static_cast<int>(slot.size.x);
      const int h = static_cast<int>(slot.size.y);
      regions_.push_back(AtlasRegion{name, 0, 0, w, h});
      sizes.emplace_back(w, h);
    }
  }
  const ShelfLayout layout = packOnShelves(sizes, kPageMaxWidth, kRegionGap);
  // Regions and sizes were appended in pairs, so the same index joins a region to its place.
  for (size_t i = 0; i < regions_.size(); ++i) {
    regions_[i].x = layout.places[i].x;
    regions_[i].y = layout.places[i].y;
  }
  pageWidth_ = layout.width;
  pageHeight_ = layout.height;
  // With no pictures the layout is 0 by 0; a small size keeps the page a real image.
  if (regions_.empty()) {
    pageWidth_ = 4;
    pageHeight_ = 4;
  }
}

std::string SkeletonWriter::skeletonJson() const {
  Json j;
  j["skeleton"] = Json{{"hash", "pack"},
                       {"spine", "3.1.08"},
                       {"width", skeleton_.size.x},
                       {"height", skeleton_.size.y}};
  Json bones = Json::array();
  // The root is always written first and is not taken from the entry. The other bones keep the
  // entry's order, so a parent has to be listed before its children for a Spine reader to find it.
  bones.push_back(Json{{"name", "root"}});
  for (const SkeletonEntry::Bone& bone : skeleton_.bones) {
    Json b{{"name", bone.name}, {"parent", bone.parent}};
    // Zero is the format's default for these values, so they are written only when they differ.
    if (bone.length != 0) b["length"] = bone.length;
    if (bone.position.x != 0) b["x"] = bone.position.x;
    if (bone.position.y != 0) b["y"] = bone.position.y;
    if (bone.rotation != 0) b["rotation"] = bone.rotation;
    bones.push_back(b);
  }
  j["bones"] = bones;
  Json slots = Json::array();
  // Slot order is also the drawing order in Spine: later slots are drawn over earlier ones.
  for (const SkeletonEntry::Slot& slot : skeleton_.slots) {
    Json s{{"name", slot.name}, {"bone", slot.bone}};
    if (!slot.attachment.empty()) s["attachment"] = slot.attachment;
    slots.push_back(s);
  }
  j["slots"] = slots;
  Json defaultSkin = Json::object();
  for (const SkeletonEntry::Slot& slot : skeleton_.slots) {
    if (!slot.region) continue;
    Json region{{"width", slot.size.x}, {"height", slot.size.y}};
    if (slot.position.x != 0) region["x"] = slot.position.x;
    if (slot.position.y != 0) region["y"] = slot.position.y;
    // All pictures of a slot share one size and offset, so switching between them does not move or
    // resize the slot.
    for (const std::string& name : pictureNames(slot)) defaultSkin[slot.name][name] = region;
  }
  for (const SkeletonEntry::Box& box : skeleton_.boxes) {
    Json vertices = Json::array();
    for (const Point& p : box.points) {
      // Vertices form one flat list: points (0,0) and (10,5) become 0, 0, 10, 5.
      vertices.push_back(p.x);
      vertices.push_back(p.y);
    }
    // Boxes share the slot's key space with its pictures and are written later, so a box with a
    // picture's name would replace it.
    defaultSkin[box.slot][box.name] = Json{{"type", "boundingbox"}, {"vertices", vertices}};
  }
  Json skins;
  skins["default"] = defaultSkin;
  // A named skin shows the same pictures; the game only needs it to exist and be selectable.
  for (const std::string& skin : skeleton_.skins) skins[skin] = defaultSkin;
  j["skins"] = skins;
  Json events = Json::object();
  for (const SkeletonEntry::Animation& animation : skeleton_.animations) {
    // Events are declared once at the top level, however many animations fire them; assigning by
    // name merges the repeats.
    for (const auto& [name, time] : animation.events) events[name] = Json::object();
  }
  if (!events.empty()) j["events"] = events;
  Json animations = Json::object();
  for (const SkeletonEntry::Animation& animation : skeleton_.animations) {
    // The root's rotation keys span the whole length, so the animation lasts exactly that long.
    Json a;
    a["bones"]["root"]["rotate"] =
        Json::array({Json{{"time", 0}, {"angle", 0}}, Json{{"time", animation.seconds}, {"angle", 0}}});
    if (!animation.events.empty()) {
      auto sorted = animation.events;
      // Keys must run forward in time. The sort works on a copy, as the entry is const, and being
      // stable it keeps events of the same time in their listed order.
      std::stable_sort(sorted.begin(), sorted.end(), [](const auto& l, const auto& r) { return l.second < r.second; });
      Json list = Json::array();
      for (const auto& [name, time] : sorted) list.push_back(Json{{"time", time}, {"name", name}});
      a["events"] = list;
    }
    auto shows = animation.shows;
    std::stable_sort(shows.begin(), shows.end(), [](const auto& l, const auto& r) { return l.time < r.time; });
    for (const SkeletonEntry::Show& show : shows) {
      // Appending to a missing key creates the array, so only slots that switch get a timeline.
      a["slots"][show.slot]["attachment"].push_back(Json{{"time", show.time}, {"name", show.attachment}});
    }
    if (!animation.slotKeys.empty()) {
      auto sorted = animation.slotKeys;
      std::stable_sort(sorted.begin(), sorted.end(), [](const auto& l, const auto& r) { return l.time < r.time; });
      // Stepped keys: a slot is either drawn or not, never half faded.
      for (const auto& key : sorted) {
        // The last two hex digits are the alpha: ff shows the slot, 00 hides it. This joins any
        // attachment timeline already under the same slot.
        a["slots"][key.slot]["color"].push_back(
            Json{{"time", key.time}, {"color", key.shown ? "ffffffff" : "ffffff00"}, {"curve", "stepped"}});
      }
    }
    animations[animation.name] = a;
  }
  j["animations"] = animations;
  return j.dump(1) + "\n";
}

std::string SkeletonWriter::atlasText() const {
  // The blank first line marks the start of a page in the atlas format, followed by the image's
  // name without its folder.
  std::string text = "\n" + fileName(pagePath_) + "\n";
  text += "size: " + std::to_string(pageWidth_) + "," + std::to_string(pageHeight_) + "\n";
  text += "format: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
  for (const AtlasRegion& region : regions_) {
    const std::string size = std::to_string(region.width) + ", " + std::to_string(region.height);
    text += region.name + "\n";
    text += "  rotate: false\n";
    text += "  xy: " + std::to_string(region.x) + ", " + std::to_string(region.y) + "\n";
    text += "  size: " + size + "\n";
    // The original size equals the packed size and the offset stays zero, because nothing is
    // trimmed.
    text += "  orig: " + size + "\n";
    text += "  offset: 0, 0\n";
    text += "  index: -1\n";
  }
  return text;
}

}  // namespace pack
