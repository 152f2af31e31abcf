#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/RenderTypes.h"

namespace engine {

class Texture2D;

// A tile set of an orthogonal map: tiles of one size cut from one image, numbered from firstGid.
struct TMXTilesetInfo {
  std::string name;
  uint32_t firstGid = 1;
  Size tileSize;
  float spacing = 0.f;
  float margin = 0.f;
  std::string imagePath;  // full path
  Size imageSize;
  // The tile's rectangle in the image (points from its top-left).
  Rect rectForGid(uint32_t gid) const;
};

// One tile layer of an orthogonal map: a grid of global tile ids drawn as quads of their tile
// sets' images. Cell (0, 0) is the top-left one.
class TMXLayer : public Node {
 public:
  // The flag bits of a global id; the rest is the id.
  static constexpr uint32_t FLIPPED_HORIZONTALLY = 0x80000000u;
  static constexpr uint32_t FLIPPED_VERTICALLY = 0x40000000u;
  static constexpr uint32_t FLIPPED_DIAGONALLY = 0x20000000u;
  static constexpr uint32_t FLIPPED_ALL = 0xE0000000u;

  // A layer of `layerSize` cells with row-major ids from the top-left, drawn from the tile sets.
  static TMXLayer* create(const std::string& name, const Size& layerSize, const Size& mapTileSize,
                          std::vector<uint32_t> gids, const std::vector<TMXTilesetInfo>& tilesets);
  ~TMXLayer() override;

  // The layer's name in the file, its size in cells and the size of one cell in points.
  const std::string& getLayerName() const { return layerName_; }
  // The id at a cell (column, row from the top), without flag bits; 0 for an empty or outside cell.
  uint32_t getTileGIDAt(const Vec2& tileCoordinate, uint32_t* flags = nullptr) const;
  // The lower-left corner of a cell in the layer's own space.
  Vec2 getPositionAt(const Vec2& tileCoordinate) const;
  // The cell under a point of the layer's own space, or (-1, -1) outside.
  Vec2 getTileCoordinateAt(const Vec2& point) const;
  // The layer's properties from the file.
  void setProperties(std::unordered_map<std::string, std::string> properties) { properties_ = std::move(properties); }
  // A property of the layer, or "".
  std::string getProperty(const std::string& name) const;

  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

 protected:
  void updateColor() override { quadsDirty_ = true; }

 private:
  bool init(const std::string& name, const Size& layerSize, const Size& mapTileSize, std::vector<uint32_t> gids,
            const std::vector<TMXTilesetInfo>& tilesets);
  const TMXTilesetInfo* tilesetFor(uint32_t gid) const;
  void buildQuads();

  std::string layerName_;
  Size layerSize_;
  Size mapTileSize_;
  std::vector<uint32_t> gids_;
  std::vector<TMXTilesetInfo> tilesets_;
  std::unordered_map<std::string, std::string> properties_;
  bool quadsDirty_ = true;
  // Quads by tile set, with the set's texture.
  std::vector<std::vector<V3F_C4B_T2F_Quad>> quads_;
  std::vector<RefPtr<Texture2D>> textures_;
  std::vector<QuadCommand> commands_;
};

}  // namespace engine
