/*
 * Builds a node tree from a TMX map file: a map node with one TMXLayer child for each tile layer
 * read. initWithTMXFile parses the XML, checks orientation and size, then runs readTilesets before
 * readLayers, because every layer receives the finished tile set list. readLayerGids turns the
 * supported encodings into one flat list of 32-bit cells, whose flip bits stay in place for
 * TMXLayer to split off. The reading functions log their reason and return false, and the first
 * refusal fails the whole map. Layers become children only after the last one has been read.
 */
#include "engine/nodes/TMXTiledMap.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <algorithm>
#include <cstring>

#include "engine/base/SaturatingNumbers.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Inflate.h"
#include "engine/platform/Log.h"
#include "engine/platform/PropertyList.h"
#include "engine/renderer/Image.h"

namespace engine {

namespace {

// The file named is the map, even when the trouble lies in a tile set's own file.
void warn(const std::string& file, const char* what) {
  logPrint(LogPriority::WARN, "engine", "Tile map: \"%s\" %s", file.c_str(), what);
}

std::string folderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A node without a properties element gives an empty map, since pugixml's null nodes have no
// children. When a name occurs twice, the later value wins.
std::unordered_map<std::string, std::string> propertiesOf(const pugi::xml_node& node) {
  std::unordered_map<std::string, std::string> out;
  for (pugi::xml_node p : node.child("properties").children("property"))
    out[p.attribute("name").as_string()] = p.attribute("value").as_string();
  return out;
}

// Reads a tile set element (inline or the root of an external file) with its image.
bool readTileset(const pugi::xml_node& node, uint32_t firstGid, const std::string& folder, const std::string& file,
                 TMXTilesetInfo& out) {
  // Comes from the map's own element even for an external set, as the numbering belongs to the
  // map.
  out.firstGid = firstGid;
  out.name = node.attribute("name").as_string();
  out.tileSize = Size(node.attribute("tilewidth").as_float(), node.attribute("tileheight").as_float());
  out.spacing = node.attribute("spacing").as_float(0.f);
  out.margin = node.attribute("margin").as_float(0.f);
  pugi::xml_node image = node.child("image");
  const std::string source = image.attribute("source").as_string();
  if (out.tileSize.width <= 0.f || out.tileSize.height <= 0.f || source.empty()) {
    warn(file, "has a tile set without tile size or image");
    return false;
  }
  FileUtils* fu = FileUtils::getInstance();
  out.imagePath = fu->fullPathForFilename(fu->isAbsolutePath(source) ? source : folder + source);
  int w = 0, h = 0;
  // The size is taken from the image file and not from the XML; rectForGid derives the number of
  // columns from it.
  if (out.imagePath.empty() || !Image::getImageSize(out.imagePath, w, h)) {
    warn(file, "names a tile set image that cannot be read");
    return false;
  }
  out.imageSize = Size(float(w), float(h));
  return true;
}

// The tile sets of the map, inline or in their own files, in file order.
bool readTilesets(const pugi::xml_node& root, const std::string& folder, const std::string& file,
                  std::vector<TMXTilesetInfo>& out) {
  FileUtils* fu = FileUtils::getInstance();
  for (pugi::xml_node ts : root.children("tileset")) {
    const uint32_t firstGid = ts.attribute("firstgid").as_uint(1);
    TMXTilesetInfo info;
    const std::string source = ts.attribute("source").as_string();
    if (!source.empty()) {
      const std::string tsxPath = fu->fullPathForFilename(fu->isAbsolutePath(source) ? source : folder + source);
      // The nodes belong to this document, so it has to stay alive until readTileset has copied
      // their values.
      pugi::xml_document tsx;
      const std::string tsxText = tsxPath.empty() ? std::string() : fu->getStringFromFile(tsxPath);
      if (tsxText.empty() || !tsx.load_buffer(tsxText.data(), tsxText.size()) || !tsx.child("tileset")) {
        warn(file, "names a tile set file that cannot be read");
        return false;
      }
      // Passes the external file's own folder: a map in "maps/" naming "sets/b.tsx" whose image is
      // "c.png" looks for "maps/sets/c.png".
      if (!readTileset(tsx.child("tileset"), firstGid, folderOf(tsxPath), file, info)) return false;
    } else if (!readTileset(ts, firstGid, folder, file, info)) {
      return false;
    }
    out.push_back(info);
  }
  return true;
}

// Separators are skipped in runs, so line breaks and a trailing comma add no cell; the caller
// compares the count. Cells use all 32 bits: 2147483649 is 0x80000001, tile 1 with the horizontal
// flip bit.
bool readCsvGids(const char* p, const std::string& file, std::vector<uint32_t>& gids) {
  while (*p) {
    while (*p && (*p == ',' || *p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
    if (!*p) break;
    char* end = nullptr;
    const unsigned long v = std::strtoul(p, &end, 10);
    // strtoul consumed nothing, so going on would loop at the same character.
    if (end == p) {
      warn(file, "has malformed layer data");
      return false;
    }
    gids.push_back(static_cast<uint32_t>(v));
    p = end;
  }
  return true;
}

// Base64 of 4-byte little-endian cells, inflated first when compressed.
bool readBase64Gids(const char* text, const std::string& compression, size_t cells, const std::string& file,
                    std::vector<uint32_t>& gids) {
  std::string decoded;
  if (!PropertyList::decodeBase64(text, decoded, PropertyList::Base64Mode::Lenient)) {
    warn(file, "has malformed layer data");
    return false;
  }
  std::vector<uint8_t> bytes(decoded.begin(), decoded.end());
  if (!compression.empty()) {
    // Each cell is 4 bytes: inflating stops past that, whatever the data claims.
    const size_t expected = cells * 4;
    // The output goes back into `bytes`, so the packed data moves out first and both paths share
    // the decoding below.
    std::vector<uint8_t> packed = std::move(bytes);
    if (!Inflate::decompress(packed.data(), packed.size(), bytes, expected)) {
      warn(file, "has compressed layer data that is damaged or inflates past width x height x 4 bytes");
      return false;
    }
    if (bytes.size() != expected) {
      warn(file, "has compressed layer data that inflates to less than width x height x 4 bytes");
      return false;
    }
  }
  if (bytes.size() % 4 != 0) {
    warn(file, "has malformed layer data");
    return false;
  }
  // The casts come before the shifts because a promoted int would overflow when a byte of 128 or
  // more moves by 24. Bytes 5, 0, 0, 128 give 0x80000005: tile 5, flipped horizontally.
  for (size_t i = 0; i + 3 < bytes.size(); i += 4)
    gids.push_back(uint32_t(bytes[i]) | uint32_t(bytes[i + 1]) << 8 | uint32_t(bytes[i + 2]) << 16 |
                   uint32_t(bytes[i + 3]) << 24);
  return true;
}

// The cells of a layer's data element in whichever encoding it uses; exactly `cells` of them.
bool readLayerGids(const pugi::xml_node& data, size_t cells, const std::string& file, std::vector<uint32_t>& gids) {
  const std::string encoding = data.attribute("encoding").as_string();
  const std::string compression = data.attribute("compression").as_string();
  gids.reserve(cells);
  // Compression is accepted only with base64, so compressed csv or tile elements are refused here,
  // before any decoding.
  if (!compression.empty() && (encoding != "base64" || (compression != "zlib" && compression != "gzip"))) {
    warn(file, "has layer data in an unknown compression");
    return false;
  }
  if (encoding == "csv") {
    if (!readCsvGids(data.child_value(), file, gids)) return false;
  } else if (encoding == "base64") {
    if (!readBase64Gids(data.child_value(), compression, cells, file, gids)) return false;
  } else if (encoding.empty()) {
    // One element per cell; a tile without a gid attribute counts as an empty cell, 0, and keeps
    // its place.
    for (pugi::xml_node tile : data.children("tile")) gids.push_back(tile.attribute("gid").as_uint(0));
  } else {
    warn(file, "has layer data in an unknown encoding");
    return false;
  }
  // Checked for each encoding. A layer without a data element fails here too: the null node has no
  // encoding and no tiles, so the count is 0. TMXLayer::init requires the same match.
  if (gids.size() != cells) {
    warn(file, "has a layer whose data does not fill the map");
    return false;
  }
  return true;
}

// The map's layers, each of the map's size, in the file's order; false at the first that is refused.
bool readLayers(const pugi::xml_node& root, const std::string& file, const Size& mapSize, const Size& tileSize,
                const std::vector<TMXTilesetInfo>& tilesets, std::vector<TMXLayer*>& layers) {
  const int width = static_cast<int>(mapSize.width), height = static_cast<int>(mapSize.height);
  const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
  for (pugi::xml_node layer : root.children("layer")) {
    const int lw = layer.attribute("width").as_int(width), lh = layer.attribute("height").as_int(height);
    if (lw != width || lh != height) {
      warn(file, "has a layer of another size than the map");
      return false;
    }
    std::vector<uint32_t> gids;
    if (!readLayerGids(layer.child("data"), cells, file, gids)) return false;
    // Moves the cells into the layer, while each layer gets its own copy of the tile sets.
    TMXLayer* node = TMXLayer::create(layer.attribute("name").as_string(), mapSize, tileSize, std::move(gids),
                                      tilesets);
    if (!node) {
      warn(file, "has a layer that cannot be built");
      return false;
    }
    node->setProperties(propertiesOf(layer));
    node->setOpacity(saturatingCast<uint8_t>(static_cast<double>(layer.attribute("opacity").as_float(1.f)) * 255.0));
    node->setVisible(layer.attribute("visible").as_int(1) != 0);
    // The file's y offset points down and the node's y up, hence the sign: offsety 16 lowers the
    // layer by 16.
    node->setPosition(layer.attribute("offsetx").as_float(0.f), -layer.attribute("offsety").as_float(0.f));
    layers.push_back(node);
  }
  return true;
}

}  // namespace

TMXTiledMap* TMXTiledMap::create(const std::string& file) {
  return createAutoreleasedWith<TMXTiledMap>([&](TMXTiledMap* map) { return map->initWithTMXFile(file); });
}

TMXTiledMap::~TMXTiledMap() = default;

bool TMXTiledMap::initWithTMXFile(const std::string& file) {
  if (!Node::init()) return false;
  FileUtils* fu = FileUtils::getInstance();
  const std::string full = file.empty() ? std::string() : fu->fullPathForFilename(file);
  if (full.empty()) {
    warn(file, "not found");
    return false;
  }
  const std::string text = fu->getStringFromFile(full);
  pugi::xml_document doc;
  if (text.empty() || !doc.load_buffer(text.data(), text.size())) {
    warn(file, "is not an XML document");
    return false;
  }
  pugi::xml_node root = doc.child("map");
  if (!root) {
    warn(file, "has no map element");
    return false;
  }
  if (std::strcmp(root.attribute("orientation").as_string("orthogonal"), "orthogonal") != 0) {
    warn(file, "is not an orthogonal map");
    return false;
  }
  const int width = root.attribute("width").as_int(), height = root.attribute("height").as_int();
  tileSize_ = Size(root.attribute("tilewidth").as_float(), root.attribute("tileheight").as_float());
  // The cap of 4096 keeps the cell count at or below 16777216, so the byte count, four times that,
  // fits in 32 bits, and both sides convert to float and back exactly.
  if (width <= 0 || height <= 0 || width > 4096 || height > 4096 || tileSize_.width <= 0.f ||
      tileSize_.height <= 0.f) {
    warn(file, "has no usable size");
    return false;
  }
  mapSize_ = Size(float(width), float(height));
  properties_ = propertiesOf(root);
  const std::string folder = folderOf(full);

  if (!readTilesets(root, folder, file, tilesets_)) return false;

  std::vector<TMXLayer*> layers;
  if (!readLayers(root, file, mapSize_, tileSize_, tilesets_, layers)) return false;
  setContentSize(Size(mapSize_.width * tileSize_.width, mapSize_.height * tileSize_.height));
  int z = 0;
  // Z-order follows the file: the first layer gets 0 and each later one a higher value.
  for (TMXLayer* node : layers) addChild(node, z++);
  return true;
}

// Children can be other nodes, hence the cast. Compares the name read from the file, which a later
// setName does not change, and returns the first match among the children, or null.
TMXLayer* TMXTiledMap::getLayer(const std::string& name) const {
  for (Node* child : children_)
    if (auto* layer = dynamic_cast<TMXLayer*>(child))
      if (layer->getLayerName() == name) return layer;
  return nullptr;
}

std::string TMXTiledMap::getProperty(const std::string& name) const {
  auto it = properties_.find(name);
  return it == properties_.end() ? std::string() : it->second;
}

}  // namespace engine
