/*
 * Builds a mesh from a flat vertex list, which it takes over, and computes the box once, since
 * nothing here changes the vertices later.
 */
#include "engine/three_d/Mesh.h"

#include "engine/renderer/Texture2D.h"

namespace engine {

Mesh* Mesh::create(const std::string& name, std::vector<Vertex> triangles) {
  auto* mesh = new Mesh();
  if (mesh->init(name, std::move(triangles))) {
    mesh->autorelease();
    return mesh;
  }
  delete mesh;
  return nullptr;
}

// Defined here, where Texture2D is a complete type, for the RefPtr member's sake.
Mesh::~Mesh() = default;

bool Mesh::init(const std::string& name, std::vector<Vertex> triangles) {
  if (triangles.empty() || triangles.size() % 3 != 0) return false;
  name_ = name;
  vertices_ = std::move(triangles);
  aabb_.reset();
  for (const Vertex& v : vertices_) aabb_.updateMinMax(v.position);
  return true;
}

void Mesh::setTexture(Texture2D* texture) { texture_ = texture; }

}  // namespace engine
