#include "tools/pack/PackBuilder.h"

#include <algorithm>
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

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string stemOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return name.substr(0, name.rfind('.'));
}

std::string withExtension(const std::string& path, const std::string& extension) {
  return path.substr(0, path.rfind('.')) + extension;
}

void writeFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  writeFile(path, std::string(bytes.begin(), bytes.end()));
}

PaintBox boxFor(const ImageEntry& image) {
  PaintBox box;
  box.width = image.width;
  box.height = image.height;
  box.tint = image.tint.value_or(ImagePainter::tintFor(image.path));
  box.label = image.label.empty() ? stemOf(image.path) : image.label;
  box.shape = image.shape;
  box.ringWidth = image.ringWidth;
  return box;
}

}  // namespace

void PackBuilder::addManifest(const std::string& path) { parseManifest(readManifest(path), entries_); }

void PackBuilder::addManifestText(const std::string& text, const std::string& name) {
  parseManifest(readManifestText(text, name), entries_);
}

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
  for (const SoundEntry& sound : e.sounds) (sound.path.empty() ? tables : sounds).push_back(sound);
  e.sounds = sounds;

  for (const ImageEntry& image : e.images) claim(image.path, image.place);
  for (const SoundEntry& sound : e.sounds) claim(sound.path, sound.place);
  for (const DocumentEntry& doc : e.documents) claim(doc.path, doc.place);
  for (const SkeletonEntry& skeleton : e.skeletons) {
    SkeletonWriter writer(skeleton);
    claim(skeleton.path, skeleton.place);
    claim(writer.atlasPath(), skeleton.place);
    claim(writer.pagePath(), skeleton.place);
  }
  for (ParticleEntry& particle : e.particles) {
    claim(particle.path, particle.place);
    if (particle.image.empty()) {
      particle.image = withExtension(particle.path, ".png");
      claim(particle.image, particle.place);
      ImageEntry dot;
      dot.place = particle.place;
      dot.path = particle.image;
      dot.width = dot.height = 32;
      dot.shape = ImageEntry::Shape::DISC;
      dot.tint = particle.tint;
      dot.label = " ";
      e.images.push_back(dot);
    } else if (folderOf(particle.image) != folderOf(particle.path)) {
      // The emitter always takes its texture from its list's own folder.
      throw ManifestError(particle.place, "a particle image lies in the folder of its list");
    }
  }
  for (SheetEntry& sheet : e.sheets) {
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
    std::set<std::string> files;
    for (const auto& [key, record] : ConfigDataTemplate<SoundTemplate>::mapdata) {
      size_t start = 0;
      while (start <= record->files.size()) {
        size_t colon = record->files.find(':', start);
        if (colon == std::string::npos) colon = record->files.size();
        if (colon > start) files.insert(record->files.substr(start, colon - start));
        start = colon + 1;
      }
    }
    for (const std::string& file : files) {
      if (claimed(file)) continue;
      SoundEntry sound = table;
      sound.path = file;
      claim(file, table.place);
      e.sounds.push_back(sound);
    }
  }

  // Pictures a node names become plain placeholders of the node's size unless listed.
  for (const DocumentEntry& doc : e.documents) {
    for (const FileReference& ref : DocumentWriter::references(doc)) {
      if (claimed(ref.path)) continue;
      if (!ref.image) {
        throw ManifestError(ref.place, "\"" + ref.path + "\" is in no manifest; add its entry");
      }
      ImageEntry image;
      image.place = ref.place;
      image.path = ref.path;
      image.width = std::clamp(static_cast<int>(ref.size.x), 1, 4096);
      image.height = std::clamp(static_cast<int>(ref.size.y), 1, 4096);
      image.fromDocument = true;
      claim(image.path, image.place);
      e.images.push_back(image);
    }
  }
  for (const ParticleEntry& particle : e.particles) {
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

  for (const ImageEntry& image : entries_.images) {
    const std::vector<uint8_t> pixels = painter.paint(image.width, image.height, {boxFor(image)});
    if (!ImagePainter::save(target(image.path).string(), image.width, image.height, pixels)) {
      throw std::runtime_error("cannot write " + target(image.path).string());
    }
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
      PaintBox box;
      box.x = region.x;
      box.y = region.y;
      box.width = region.width;
      box.height = region.height;
      box.tint = ImagePainter::tintFor(skeleton.path + "/" + region.name);
      box.label = region.name;
      boxes.push_back(box);
    }
    const std::vector<uint8_t> page = painter.paint(writer.pageWidth(), writer.pageHeight(), boxes);
    if (!ImagePainter::save(target(writer.pagePath()).string(), writer.pageWidth(), writer.pageHeight(), page)) {
      throw std::runtime_error("cannot write " + target(writer.pagePath()).string());
    }
    ++summary.skeletons;
  }
  for (const ParticleEntry& particle : entries_.particles) {
    writeFile(target(particle.path), PlistWriter::particles(particle));
    ++summary.particles;
  }
  for (const SheetEntry& sheet : entries_.sheets) {
    const SheetLayout layout = PlistWriter::layOut(sheet);
    writeFile(target(sheet.path), PlistWriter::sheet(sheet, layout));
    std::vector<PaintBox> boxes;
    for (const SheetLayout::Placed& placed : layout.frames) {
      PaintBox box;
      box.x = placed.x;
      box.y = placed.y;
      box.width = placed.frame->width;
      box.height = placed.frame->height;
      box.tint = ImagePainter::tintFor(sheet.path + "/" + placed.frame->name);
      box.label = stemOf(placed.frame->name);
      boxes.push_back(box);
    }
    const std::vector<uint8_t> pixels = painter.paint(layout.width, layout.height, boxes);
    if (!ImagePainter::save(target(sheet.image).string(), layout.width, layout.height, pixels)) {
      throw std::runtime_error("cannot write " + target(sheet.image).string());
    }
    ++summary.sheets;
  }
  for (const FontEntry& font : entries_.fonts) {
    const FontLayout layout = FontWriter::layOut(font);
    writeFile(target(font.path), FontWriter::descriptor(font, layout, stemOf(font.path) + ".png"));
    std::vector<PaintBox> boxes;
    for (const FontLayout::Glyph& glyph : layout.glyphs) {
      PaintBox box;
      box.x = glyph.x;
      box.y = glyph.y;
      box.width = glyph.width;
      box.height = glyph.height;
      box.tint = 0xffffff;
      box.label = glyph.text;
      boxes.push_back(box);
    }
    const std::vector<uint8_t> pixels = painter.paint(layout.width, layout.height, boxes);
    const std::string page = withExtension(font.path, ".png");
    if (!ImagePainter::save(target(page).string(), layout.width, layout.height, pixels)) {
      throw std::runtime_error("cannot write " + target(page).string());
    }
    ++summary.fonts;
  }
  for (const ShapeEntry& shape : entries_.shapes) {
    writeFile(target(shape.path), PlistWriter::shapes(shape));
    ++summary.shapes;
  }

  // Whatever an earlier generation left that no manifest asks for now would hide a missing entry.
  std::vector<fs::path> stale;
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    if (!item.is_regular_file()) continue;
    const std::string relative = fs::relative(item.path(), root).generic_string();
    if (!claimed(relative)) stale.push_back(item.path());
  }
  for (const fs::path& path : stale) {
    fs::remove(path);
    ++summary.removed;
  }
  return summary;
}

}  // namespace pack
