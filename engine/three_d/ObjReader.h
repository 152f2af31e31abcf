#pragma once

#include <string>
#include <vector>

#include "engine/three_d/Mesh.h"

namespace engine {

// Reads Wavefront OBJ text: positions, normals, texture coordinates and faces (polygons become
// fans of triangles), one part per named object or group. Materials are not read.
class ObjReader {
 public:
  struct Part {
    std::string name;
    std::vector<Mesh::Vertex> triangles;
  };

  // The parts with at least one face; false with `error` set when the text is malformed (a bad
  // number, an index out of range) or holds no face at all.
  static bool read(const std::string& text, std::vector<Part>& parts, std::string& error);
};

}  // namespace engine
