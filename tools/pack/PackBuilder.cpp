/*
 * Collects the entries of one or more manifests, settles which files they ask for, and writes
 * those files into a folder. Settling gives every output path one owner, fills in default image
 * names, expands the sound table and makes placeholder pictures for images that documents name.
 * Writing then goes through the settled entries kind by kind, draws only pictures whose inputs
 * changed, and removes files that nobody claimed. The claims link the two stages: they catch
 * duplicates while settling and decide what is stale after writing. The order is therefore
 * manifests first, then settle(), then write(), which refuses to run on an unsettled pack.
 */
#include "tools/pack/PackBuilder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>

#include "tables/SoundTemplate.h"
#include "tools/pack/DocumentWriter.h"
#include "tools/pack/FontWriter.h"
#include "tools/pack/ImagePainter.h"
#include "tools/pack/ManifestParser.h"
#include "tools/pack/PlistWriter.h"
#include "tools/pack/SilentSound.h"
#include "tools/pack/SkeletonWriter.h"

namespace pack {

namespace {

namespace fs = std::filesystem;

// Keeps the closing slash, so the result serves as a prefix: "ui/menu.json" gives "ui/", and a
// path without a slash gives an empty folder.
std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// "ui/hero.png" gives "hero"; a name without a dot comes back whole, because substr then gets npos
// as its length.
std::string stemOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return name.substr(0, name.rfind('.'));
}

// "fx/spark.plist" with ".png" gives "fx/spark.png"; a path without a dot just gets the extension
// added.
std::string withExtension(const std::string& path, const std::string& extension) {
  return path.substr(0, path.rfind('.')) + extension;
}

// The folders are made first because opening an ofstream does not create them; an earlier file at
// the path is replaced whole.
void writeFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  writeFile(path, std::string(bytes.begin(), bytes.end()));
}

// One filled picture of a page (atlas, sheet or font).
PaintBox boxAt(int x, int y, int width, int height, Rgb tint, const std::string& label) {
  PaintBox box;
  box.x = x;
  box.y = y;
  box.width = width;
  box.height = height;
  box.tint = tint;
  box.label = label;
  return box;
}

PaintBox boxFor(const ImageEntry& image) {
  PaintBox box;
  box.width = image.width;
  box.height = image.height;
  // A tint from the manifest wins; otherwise the path decides it, so the same path asks for the
  // same tint in each run.
  box.tint = image.tint.value_or(ImagePainter::tintFor(image.path));
  box.label = image.label.empty() ? stemOf(image.path) : image.label;
  box.shape = image.shape;
  box.ringWidth = image.ringWidth;
  return box;
}

// The pictures of the last generation with what they were made from, inside the pack's folder.
const char* const kIndexFile = ".pictures";

std::string hex(uint64_t v) {
  // Sixteen hex digits and the closing zero; padding keeps every signature the same length.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

// What a picture is made from, with the generator itself: a new generator draws every picture anew.
std::string pictureSignature(int width, int height, const std::vector<PaintBox>& boxes) {
  // Worked out once per process: the size and modification time of the running program, read
  // through /proc. If the link cannot be read, the fixed word "unknown" takes their place and only
  // the picture's own inputs tell signatures apart.
  static const std::string generator = [] {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) return std::string("unknown");
    const auto size = fs::file_size(self, error);
    const auto time = fs::last_write_time(self, error).time_since_epoch().count();
    return std::to_string(size) + "@" + std::to_string(time);
  }();
  std::string text = generator + "|" + std::to_string(width) + "x" + std::to_string(height);
  for (const PaintBox& box : boxes) {
    // Every box field that goes into the picture has to be in this text. A new PaintBox field left
    // out here would let an outdated picture count as unchanged.
    text += "|" + std::to_string(box.x) + "," + std::to_string(box.y) + "," + std::to_string(box.width) + "," +
            std::to_string(box.height) + "," + std::to_string(box.tint) + "," +
            std::to_string(static_cast<int>(box.shape)) + "," + std::to_string(box.ringWidth) + "," + box.label;
  }
  uint64_t hash = 1469598103934665603ull;
  // Each byte is mixed in by an xor and a multiplication, so the order of the boxes matters too.
  // The product wraps at 64 bits, which is well defined for an unsigned type.
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  return hex(hash);
}

// A missing index reads as an empty one, and then every picture is drawn. Each line holds
// signature, tab, path; the cut is at the first tab, which a hex signature cannot contain.
std::map<std::string, std::string> readIndex(const fs::path& path) {
  std::map<std::string, std::string> index;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const size_t tab = line.find('\t');
    if (tab != std::string::npos) index[line.substr(tab + 1)] = line.substr(0, tab);
  }
  return index;
}

void writeIndex(const fs::path& path, const std::map<std::string, std::string>& index) {
  std::string text;
  for (const auto& [file, signature] : index) text += signature + "\t" + file + "\n";
  writeFile(path, text);
}

// The frame names of a document's sprite sheets; every sheet it lists must be in the pack.
std::set<std::string> sheetFrames(const DocumentEntry& doc, const std::vector<SheetEntry>& sheets) {
  std::set<std::string> frames;
  for (const auto& [list, image] : doc.sheets) {
    // The document names its sheets relative to its own folder.
    const std::string folder = folderOf(doc.path);
    // Both paths must begin with the document's folder: for "ui/menu.json" that is "ui/". A
    // document at the top of the pack has an empty folder, which every path matches.
    if (list.compare(0, folder.size(), folder) != 0 || image.compare(0, folder.size(), folder) != 0) {
      throw ManifestError(doc.place, "a document's sheets lie in its own folder \"" + folder + "\"");
    }
    const SheetEntry* found = nullptr;
    for (const SheetEntry& sheet : sheets) {
      if (sheet.path == list) found = &sheet;
    }
    if (!found) throw ManifestError(doc.place, "the sheet \"" + list + "\" is in no manifest; add its sheet entry");
    // Compares against the settled image name, so settle() must have filled in the sheets' default
    // images before this runs.
    if (found->image != image) {
      throw ManifestError(doc.place, "the sheet \"" + list + "\" has the image \"" + found->image + "\"");
    }
    for (const SheetEntry::Frame& frame : found->frames) frames.insert(frame.name);
  }
  return frames;
}

}  // namespace

void PackBuilder::addManifest(const std::string& path) { parseManifest(readManifest(path), entries_); }

void PackBuilder::addManifestText(const std::string& text, const std::string& name) {
  parseManifest(readManifestText(text, name), entries_);
}

// emplace leaves an existing claim untouched, so the message can name the place that asked first.
// Paths are compared as plain text: two spellings of one file count as two.
void PackBuilder::claim(const std::string& path, const SourcePlace& place) {
  auto [it, added] = claims_.emplace(path, place);
  if (!added) throw ManifestError(place, "\"" + path + "\" is already asked for at " + it->second.text());
}

void PackBuilder::settle() {
  if (settled_) return;
  settled_ = true;
  PackEntries& e = entries_;

  // Sound table entries expand last, so a sound listed on its own keeps its own length.
  std::vector<SoundEntry> tables;
  std::vector<SoundEntry> sounds;
  // An entry with an empty path stands for the whole sound table; it is set aside here and must
  // not reach write(), which needs a path for each sound.
  for (const SoundEntry& sound : e.sounds) (sound.path.empty() ? tables : sounds).push_back(sound);
  e.sounds = sounds;
  if (tables.size() > 1) {
    throw ManifestError(tables[1].place, "the sound table is already asked for at " + tables[0].place.text());
  }

  for (const ImageEntry& image : e.images) claim(image.path, image.place);
  for (const SoundEntry& sound : e.sounds) claim(sound.path, sound.place);
  for (const DocumentEntry& doc : e.documents) claim(doc.path, doc.place);
  for (const SkeletonEntry& skeleton : e.skeletons) {
    // Built here only to learn the names of the atlas and its page; one skeleton entry claims
    // three files, the same three that write() produces.
    SkeletonWriter writer(skeleton);
    claim(skeleton.path, skeleton.place);
    claim(writer.atlasPath(), skeleton.place);
    claim(writer.pagePath(), skeleton.place);
  }
  for (ParticleEntry& particle : e.particles) {
    claim(particle.path, particle.place);
    // Without an image of its own, a particle list gets a 32 by 32 disc in its tint, named after
    // the list. The images were claimed further up, so this late addition has to claim its path
    // itself.
    if (particle.image.empty()) {
      particle.image = withExtension(particle.path, ".png");
      claim(particle.image, particle.place);
      ImageEntry dot;
      dot.place = particle.place;
      dot.path = particle.image;
      dot.width = dot.height = 32;
      dot.shape = ImageEntry::Shape::DISC;
      dot.tint = particle.tint;
      // A blank rather than an empty label: boxFor would replace an empty one with the file's
      // stem.
      dot.label = " ";
      e.images.push_back(dot);
    } else if (folderOf(particle.image) != folderOf(particle.path)) {
      // The emitter always takes its texture from its list's own folder.
      throw ManifestError(particle.place, "a particle image lies in the folder of its list");
    }
  }
  for (SheetEntry& sheet : e.sheets) {
    // The default is stored in the entry itself, since the document check below and write() both
    // read it from there.
    if (sheet.image.empty()) sheet.image = withExtension(sheet.path, ".png");
    claim(sheet.path, sheet.place);
    claim(sheet.image, sheet.place);
  }
  for (const FontEntry& font : e.fonts) {
    claim(font.path, font.place);
    claim(withExtension(font.path, ".png"), font.place);
  }
  for (const ShapeEntry& shape : e.shapes) claim(shape.path, shape.place);

  for (const SoundEntry& table : tables) {
    SoundTemplate::InitData();
    // The set drops files that several records share, which would otherwise be claimed twice, and
    // puts them in sorted order.
    std::set<std::string> files;
    for (const auto& [key, record] : ConfigDataTemplate<SoundTemplate>::mapdata) {
      for (const std::string& file : splitList(record->files, ':')) {
        if (!file.empty()) files.insert(file);
      }
    }
    for (const std::string& file : files) {
      if (claimed(file)) continue;
      // The copy carries the table's length and place over to each file, so a later clash is
      // reported at the table's own line.
      SoundEntry sound = table;
      sound.path = file;
      claim(file, table.place);
      e.sounds.push_back(sound);
    }
  }

  // Pictures a node names become plain placeholders of the node's size unless listed.
  for (const DocumentEntry& doc : e.documents) {
    // Runs after all listed entries have claimed their paths, so a placeholder is made only for a
    // picture nobody else provides.
    const std::set<std::string> frames = sheetFrames(doc, e.sheets);
    for (const FileReference& ref : DocumentWriter::references(doc)) {
      if (ref.image && !doc.sheets.empty()) {
        // With sprite sheets an older document's pictures are frame names of those sheets.
        if (!frames.count(ref.path)) {
          throw ManifestError(ref.place, "\"" + ref.path + "\" is a frame of none of the document's sheets");
        }
        continue;
      }
      // Also covers a picture named by several nodes: the first one sets the placeholder's size
      // and the others find it claimed.
      if (claimed(ref.path)) continue;
      if (!ref.image) {
        throw ManifestError(ref.place, "\"" + ref.path + "\" is in no manifest; add its entry");
      }
      ImageEntry image;
      image.place = ref.place;
      image.path = ref.path;
      // Clamped before it becomes whole pixels: the manifest allows a node no area.
      image.width = static_cast<int>(std::clamp(ref.size.x, 1.0, 4096.0));
      image.height = static_cast<int>(std::clamp(ref.size.y, 1.0, 4096.0));
      image.fromDocument = true;
      claim(image.path, image.place);
      e.images.push_back(image);
    }
  }
  for (const ParticleEntry& particle : e.particles) {
    // Checked after the documents, so a particle may also use a placeholder that was just made for
    // a document's node.
    if (!claimed(particle.image)) {
      throw ManifestError(particle.place, "\"" + particle.image + "\" is in no manifest; add its image entry");
    }
  }
  // Writing the documents once here reports nodes that timelines name but documents lack.
  for (const DocumentEntry& doc : e.documents) DocumentWriter::write(doc);
}

PackSummary PackBuilder::write(const std::string& folder, ImagePainter& painter) const {
  if (!settled_) throw std::logic_error("settle the pack before writing it");
  const fs::path root(folder);
  fs::create_directories(root);
  PackSummary summary;
  auto target = [&](const std::string& path) { return root / path; };

  // Pictures are the slow part; one whose inputs have not changed since the last generation by
  // this very generator is kept as it is.
  const fs::path indexPath = root / kIndexFile;
  const std::map<std::string, std::string> previous = readIndex(indexPath);
  std::map<std::string, std::string> index;
  auto picture = [&](const std::string& path, int width, int height, const std::vector<PaintBox>& boxes) {
    const std::string signature = pictureSignature(width, height, boxes);
    auto known = previous.find(path);
    // Drawn when the path is new to the index, its signature differs, or the file has gone from
    // the folder; the last test matters because the index alone cannot tell that a picture was
    // deleted.
    if (known == previous.end() || known->second != signature || !fs::exists(target(path))) {
      const std::vector<uint8_t> pixels = painter.paint(width, height, boxes);
      if (!ImagePainter::save(target(path).string(), width, height, pixels)) {
        throw std::runtime_error("cannot write " + target(path).string());
      }
    } else {
      ++summary.kept;
    }
    // Recorded for kept pictures as well, because the new index replaces the old one entirely; one
    // left out would be drawn again next time.
    index[path] = signature;
  };

  for (const ImageEntry& image : entries_.images) {
    picture(image.path, image.width, image.height, {boxFor(image)});
    ++summary.images;
  }
  for (const SoundEntry& sound : entries_.sounds) {
    writeFile(target(sound.path), SilentSound::forPath(sound.path, sound.seconds));
    ++summary.sounds;
  }
  for (const DocumentEntry& doc : entries_.documents) {
    writeFile(target(doc.path), DocumentWriter::write(doc));
    ++summary.documents;
  }
  for (const SkeletonEntry& skeleton : entries_.skeletons) {
    SkeletonWriter writer(skeleton);
    writeFile(target(skeleton.path), writer.skeletonJson());
    writeFile(target(writer.atlasPath()), writer.atlasText());
    std::vector<PaintBox> boxes;
    for (const AtlasRegion& region : writer.regions()) {
      // The tint key joins the skeleton's path and the region's name, so regions of the same name
      // in two skeletons have different keys.
      boxes.push_back(boxAt(region.x, region.y, region.width, region.height,
                            ImagePainter::tintFor(skeleton.path + "/" + region.name), region.name));
    }
    picture(writer.pagePath(), writer.pageWidth(), writer.pageHeight(), boxes);
    ++summary.skeletons;
  }
  for (const ParticleEntry& particle : entries_.particles) {
    writeFile(target(particle.path), PlistWriter::particles(particle));
    ++summary.particles;
  }
  for (const SheetEntry& sheet : entries_.sheets) {
    // One layout feeds both the sheet's list and its picture, so the frame positions in the two
    // agree. The font below works the same way.
    const SheetLayout layout = PlistWriter::layOut(sheet);
    writeFile(target(sheet.path), PlistWriter::sheet(sheet, layout));
    std::vector<PaintBox> boxes;
    for (const SheetLayout::Placed& placed : layout.frames) {
      boxes.push_back(boxAt(placed.x, placed.y, placed.frame->width, placed.frame->height,
                            ImagePainter::tintFor(sheet.path + "/" + placed.frame->name), stemOf(placed.frame->name)));
    }
    picture(sheet.image, layout.width, layout.height, boxes);
    ++summary.sheets;
  }
  for (const FontEntry& font : entries_.fonts) {
    const FontLayout layout = FontWriter::layOut(font);
    // The descriptor gets the bare picture name without a folder, while the picture itself is
    // written beside it under the full path.
    writeFile(target(font.path), FontWriter::descriptor(font, layout, stemOf(font.path) + ".png"));
    std::vector<PaintBox> boxes;
    for (const FontLayout::Glyph& glyph : layout.glyphs) {
      boxes.push_back(boxAt(glyph.x, glyph.y, glyph.width, glyph.height, 0xffffff, glyph.text));
    }
    picture(withExtension(font.path, ".png"), layout.width, layout.height, boxes);
    ++summary.fonts;
  }
  for (const ShapeEntry& shape : entries_.shapes) {
    writeFile(target(shape.path), PlistWriter::shapes(shape));
    ++summary.shapes;
  }

  // Whatever an earlier generation left that no manifest asks for now would hide a missing entry.
  std::vector<fs::path> stale;
  // The iterator's paths all start with the root as given, so cutting it off is enough.
  std::string rootPrefix = root.generic_string();
  // With the root "out", the prefix must be "out/", or "out/ui/a.png" would be cut to "/ui/a.png",
  // match no claim and be removed as stale.
  if (rootPrefix.back() != '/') rootPrefix += '/';
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    if (!item.is_regular_file()) continue;
    const std::string relative = item.path().generic_string().substr(rootPrefix.size());
    // Only collected here and removed afterwards, so the folder tree does not change under the
    // iterator. No manifest claims the index file, so it needs its own exception.
    if (!claimed(relative) && relative != kIndexFile) stale.push_back(item.path());
  }
  for (const fs::path& path : stale) {
    fs::remove(path);
    ++summary.removed;
    // Folders the removed files leave empty go too, up to the pack's own folder.
    std::error_code error;
    // Climbs one folder at a time and stops at the first that still holds something. Of two stale
    // files in one folder, the first leaves the folder standing and the second takes it away.
    for (fs::path folder = path.parent_path(); folder != root && fs::is_empty(folder, error) && !error;
         folder = folder.parent_path()) {
      fs::remove(folder, error);
    }
  }
  // Comes last, so a run that throws earlier leaves the previous index in place.
  writeIndex(indexPath, index);
  return summary;
}

}  // namespace pack
