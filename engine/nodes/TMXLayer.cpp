/*
 * Holds one grid of tile ids and draws it as textured quads, one batch per tile set. init stores
 * the cells and tile sets; the first draw calls buildQuads, which resolves each cell through
 * getTileGIDAt, tilesetFor and rectForGid and caches the result in quads_, with textures_ under
 * the same index. Later draws reuse those quads until updateColor marks them dirty, since the tint
 * is baked into the vertices. Rows count down from the top while positions count up from the
 * bottom, so conversions between cell and point flip y.
 */
#include "engine/nodes/TMXLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/SaturatingNumbers.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

// Needs gid >= firstGid without flag bits, otherwise the unsigned subtraction wraps; tilesetFor
// picks a set that satisfies this. With a 136-wide image, 32-point square tiles, spacing 2 and
// margin 1 there are (136 - 2 + 2) / 34 = 4 columns, so index 5 lies in column 1, row 1, at (35,
// 35).
Rect TMXTilesetInfo::rectForGid(uint32_t gid) const {
  const uint32_t index = gid - firstGid;
  const float stepX = tileSize.width + spacing, stepY = tileSize.height + spacing;
  // No spacing follows the last column, hence the added one; the minimum of 1 prevents a division
  // by zero below.
  const int columns = stepX > 0.f ? std::max(1, saturatingCast<int>(std::floor((imageSize.width - 2.f * margin + spacing) / stepX))) : 1;
  const float x = margin + static_cast<float>(index % columns) * stepX;
  const float y = margin + static_cast<float>(index / columns) * stepY;
  return Rect(x, y, tileSize.width, tileSize.height);
}

TMXLayer* TMXLayer::create(const std::string& name, const Size& layerSize, const Size& mapTileSize,
                           std::vector<uint32_t> gids, const std::vector<TMXTilesetInfo>& tilesets) {
  return createAutoreleasedWith<TMXLayer>(
      [&](TMXLayer* layer) { return layer->init(name, layerSize, mapTileSize, std::move(gids), tilesets); });
}

// Defined here, where Texture2D is a complete type, because the header only declares it and
// textures_ has to release its references.
TMXLayer::~TMXLayer() = default;

bool TMXLayer::init(const std::string& name, const Size& layerSize, const Size& mapTileSize,
                    std::vector<uint32_t> gids, const std::vector<TMXTilesetInfo>& tilesets) {
  if (!Node::init()) return false;
  const size_t cells = static_cast<size_t>(layerSize.width) * static_cast<size_t>(layerSize.height);
  // This equality lets getTileGIDAt index gids_ after checking only column and row.
  if (gids.size() != cells) return false;
  layerName_ = name;
  setName(name);
  layerSize_ = layerSize;
  mapTileSize_ = mapTileSize;
  gids_ = std::move(gids);
  tilesets_ = tilesets;
  setContentSize(Size(layerSize.width * mapTileSize.width, layerSize.height * mapTileSize.height));
  return true;
}

uint32_t TMXLayer::getTileGIDAt(const Vec2& tileCoordinate, uint32_t* flags) const {
  const int c = static_cast<int>(tileCoordinate.x), r = static_cast<int>(tileCoordinate.y);
  const int columns = static_cast<int>(layerSize_.width), rows = static_cast<int>(layerSize_.height);
  if (flags) *flags = 0;
  if (c < 0 || r < 0 || c >= columns || r >= rows) return 0;
  const uint32_t raw = gids_[static_cast<size_t>(r) * columns + c];
  if (flags) *flags = raw & FLIPPED_ALL;
  return raw & ~FLIPPED_ALL;
}

Vec2 TMXLayer::getPositionAt(const Vec2& tileCoordinate) const {
  return Vec2(tileCoordinate.x * mapTileSize_.width, (layerSize_.height - 1.f - tileCoordinate.y) * mapTileSize_.height);
}

// The inverse of getPositionAt, for any point within a cell: with 10 rows of height 32, y = 40
// gives floor(40 / 32) = 1 and row 10 - 1 - 1 = 8, whose lower edge is at 32.
Vec2 TMXLayer::getTileCoordinateAt(const Vec2& point) const {
  if (mapTileSize_.width <= 0.f || mapTileSize_.height <= 0.f) return Vec2(-1.f, -1.f);
  const float c = std::floor(point.x / mapTileSize_.width);
  const float r = layerSize_.height - 1.f - std::floor(point.y / mapTileSize_.height);
  if (c < 0.f || r < 0.f || c >= layerSize_.width || r >= layerSize_.height) return Vec2(-1.f, -1.f);
  return Vec2(c, r);
}

std::string TMXLayer::getProperty(const std::string& name) const {
  auto it = properties_.find(name);
  return it == properties_.end() ? std::string() : it->second;
}

// Chooses the greatest firstGid not above the id, whatever the order of the sets: with sets from 1
// and 101, id 100 belongs to the first and 150 to the second. Null when every set starts above the
// id.
const TMXTilesetInfo* TMXLayer::tilesetFor(uint32_t gid) const {
  const TMXTilesetInfo* found = nullptr;
  for (const TMXTilesetInfo& t : tilesets_)
    if (t.firstGid <= gid && (!found || t.firstGid > found->firstGid)) found = &t;
  return found;
}

void TMXLayer::buildQuads() {
  quadsDirty_ = false;
  const size_t sets = tilesets_.size();
  if (textures_.size() != sets) textures_.assign(sets, nullptr);
  quads_.assign(sets, {});
  Color4B color(displayedColor_.r, displayedColor_.g, displayedColor_.b, displayedOpacity_);
  const int columns = static_cast<int>(layerSize_.width), rows = static_cast<int>(layerSize_.height);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      uint32_t flags = 0;
      const uint32_t gid = getTileGIDAt(Vec2(float(c), float(r)), &flags);
      if (gid == 0) continue;
      const TMXTilesetInfo* set = tilesetFor(gid);
      if (!set) continue;
      const size_t si = static_cast<size_t>(set - tilesets_.data());
      if (!textures_[si]) textures_[si] = TextureCache::getInstance()->addImage(set->imagePath);
      Texture2D* texture = textures_[si];
      if (!texture) continue;
      const bool premultiplied = texture->hasPremultipliedAlpha();
      // A premultiplied texture needs its tint scaled by the opacity as well: red 200 at opacity
      // 128 becomes 200 * 128 / 255 = 100.
      Color4B tint = color;
      if (premultiplied) {
        tint.r = static_cast<uint8_t>(tint.r * tint.a / 255);
        tint.g = static_cast<uint8_t>(tint.g * tint.a / 255);
        tint.b = static_cast<uint8_t>(tint.b * tint.a / 255);
      }
      const Rect rect = set->rectForGid(gid);
      const float tw = std::max(1.f, float(texture->getPixelsWide())), th = std::max(1.f, float(texture->getPixelsHigh()));
      // Texture corners: top-left, top-right, bottom-left, bottom-right of the tile picture.
      Vec2 uv[4] = {{rect.getMinX() / tw, rect.getMinY() / th}, {rect.getMaxX() / tw, rect.getMinY() / th},
                    {rect.getMinX() / tw, rect.getMaxY() / th}, {rect.getMaxX() / tw, rect.getMaxY() / th}};
      // The diagonal flip has to come first, because it transposes the picture and the order
      // changes the result: diagonal, then horizontal, is a quarter turn clockwise.
      if (flags & FLIPPED_DIAGONALLY) std::swap(uv[1], uv[2]);
      if (flags & FLIPPED_HORIZONTALLY) std::swap(uv[0], uv[1]), std::swap(uv[2], uv[3]);
      if (flags & FLIPPED_VERTICALLY) std::swap(uv[0], uv[2]), std::swap(uv[1], uv[3]);
      const Vec2 origin = getPositionAt(Vec2(float(c), float(r)));
      V3F_C4B_T2F_Quad q;
      q.bl.vertices = Vec3(origin.x, origin.y, 0.f);
      q.br.vertices = Vec3(origin.x + mapTileSize_.width, origin.y, 0.f);
      q.tl.vertices = Vec3(origin.x, origin.y + set->tileSize.height, 0.f);
      q.tr.vertices = Vec3(origin.x + mapTileSize_.width, origin.y + set->tileSize.height, 0.f);
      q.tl.u = uv[0].x, q.tl.v = uv[0].y;
      q.tr.u = uv[1].x, q.tr.v = uv[1].y;
      q.bl.u = uv[2].x, q.bl.v = uv[2].y;
      q.br.u = uv[3].x, q.br.v = uv[3].y;
      q.tl.colors = q.tr.colors = q.bl.colors = q.br.colors = tint;
      quads_[si].push_back(q);
    }
  }
}

void TMXLayer::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
  if (!renderer) return;
  if (quadsDirty_) buildQuads();
  GLProgramState* state =
      GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
  if (!state) return;
  // Grown before the loop, since the renderer is given the addresses of elements and a resize in
  // between could move them.
  if (commands_.size() < quads_.size()) commands_.resize(quads_.size());
  for (size_t i = 0; i < quads_.size(); ++i) {
    if (quads_[i].empty() || !textures_[i]) continue;
    const BlendFunc blend = textures_[i]->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED
                                                                   : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    commands_[i].init(globalZOrder_, textures_[i]->getName(), state, blend, quads_[i].data(), quads_[i].size(),
                      transform);
    renderer->addCommand(&commands_[i]);
  }
}

}  // namespace engine
