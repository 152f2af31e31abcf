#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/three_d/AABB.h"

namespace engine {

class Texture2D;

// One named part of a 3D model: a list of triangles (three vertices each) with normals and
// texture coordinates, its own texture and a visibility switch.
class Mesh : public Ref {
 public:
  struct Vertex {
    Vec3 position;
    Vec3 normal;
    float u = 0.f, v = 0.f;  // v = 0 at the top of the texture
  };

  // A mesh of the given triangles; null when there are none or the count is not a multiple of 3.
  static Mesh* create(const std::string& name, std::vector<Vertex> triangles);
  ~Mesh() override;
  bool init(const std::string& name, std::vector<Vertex> triangles);

  const std::string& getName() const { return name_; }
  const std::vector<Vertex>& getVertices() const { return vertices_; }
  size_t getTriangleCount() const { return vertices_.size() / 3; }
  // The box around the mesh's vertices, in the model's own space.
  const AABB& getAABB() const { return aabb_; }

  void setVisible(bool visible) { visible_ = visible; }
  bool isVisible() const { return visible_; }
  // The texture drawn on the mesh (retained); null draws it white.
  void setTexture(Texture2D* texture);
  Texture2D* getTexture() const { return texture_; }

 private:
  std::string name_;
  std::vector<Vertex> vertices_;
  AABB aabb_;
  bool visible_ = true;
  RefPtr<Texture2D> texture_;
};

}  // namespace engine
