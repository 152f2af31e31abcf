#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Types.h"
#include "engine/nodes/Node.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/RenderTypes.h"

// A node of coloured 3D lines drawn with depth testing: the debug drawing of a 3D sprite's
// touch box. Its GL objects are made again when the app comes back to the foreground.
class DrawNode3D : public engine::Node {
 public:
  // One vertex as uploaded: a position and a colour of four bytes (16 bytes).
  struct Vertex {
    engine::Vec3 position;
    engine::Color4B color;
  };

  // An empty line node; null when its GL objects cannot be set up.
  static DrawNode3D* create();
  ~DrawNode3D() override;

  bool init() override;

  // Adds a line (colour components from 0 to 1).
  void drawLine(const engine::Vec3& from, const engine::Vec3& to, const engine::Color4F& color);
  // Adds the 12 edges of a box from its 8 corners, in the corner order of engine::AABB.
  void drawCube(const engine::Vec3* corners, const engine::Color4F& color);
  // Forgets every line.
  void clear();

  const engine::BlendFunc& getBlendFunc() const { return blendFunc_; }
  void setBlendFunc(const engine::BlendFunc& blend) { blendFunc_ = blend; }

  // Makes room for n more vertices: the capacity doubles when n is below it, else grows by n.
  void ensureCapacity(int n);
  int getCapacity() const { return capacity_; }
  int getVertexCount() const { return count_; }
  const std::vector<Vertex>& getVertices() const { return buffer_; }

  void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;

 private:
  // The buffer and its attribute layout; run at creation and on coming back to the foreground.
  bool setupGL();
  void onDraw(const engine::Mat4& transform, uint32_t flags);

  uint32_t vbo_ = 0;
  int capacity_ = 0;
  int count_ = 0;
  std::vector<Vertex> buffer_;
  engine::BlendFunc blendFunc_ = engine::BlendFunc::ALPHA_PREMULTIPLIED;
  engine::CustomCommand customCommand_;
  engine::Mat4 drawTransform_;
  bool dirty_ = false;
  bool listening_ = false;
};
