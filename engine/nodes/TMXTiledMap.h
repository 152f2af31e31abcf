#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/nodes/Node.h"
#include "engine/nodes/TMXLayer.h"

namespace engine {

// An orthogonal tile map read from its XML file: tile sets with their images, and one child
// layer per tile layer, in file order, named after it. Layer data may be csv, tile elements or
// base64, plain or zlib- or gzip-compressed. Object groups and image layers are skipped; other
// orientations and compressions are refused.
class TMXTiledMap : public Node {
 public:
  // Null (logged) when the file is missing, malformed or of a kind not read here.
  static TMXTiledMap* create(const std::string& file);
  ~TMXTiledMap() override;

  // Map size in cells and the size of one cell in points.
  const Size& getMapSize() const { return mapSize_; }
  const Size& getTileSize() const { return tileSize_; }
  // The tile layer of that name, or null.
  TMXLayer* getLayer(const std::string& name) const;
  // The tile sets in file order.
  const std::vector<TMXTilesetInfo>& getTilesets() const { return tilesets_; }
  // A property of the map, or "".
  std::string getProperty(const std::string& name) const;

 private:
  bool initWithTMXFile(const std::string& file);

  Size mapSize_;
  Size tileSize_;
  std::vector<TMXTilesetInfo> tilesets_;
  std::unordered_map<std::string, std::string> properties_;
};

}  // namespace engine
