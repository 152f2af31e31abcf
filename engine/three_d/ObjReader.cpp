#include "engine/three_d/ObjReader.h"

#include <cstdlib>
#include <sstream>

namespace engine {

namespace {

bool readFloats(std::istringstream& in, float* out, int count, int required) {
  for (int i = 0; i < count; ++i) {
    std::string word;
    if (!(in >> word)) return i >= required;
    char* end = nullptr;
    out[i] = std::strtof(word.c_str(), &end);
    if (end == word.c_str() || *end != '\0') return false;
  }
  return true;
}

// An index of a face corner: 1-based, or negative counting back from the last one read.
bool resolve(const std::string& word, size_t count, long& index) {
  if (word.empty()) {
    index = -1;
    return true;
  }
  char* end = nullptr;
  const long value = std::strtol(word.c_str(), &end, 10);
  if (end == word.c_str() || *end != '\0' || value == 0) return false;
  index = value > 0 ? value - 1 : static_cast<long>(count) + value;
  return index >= 0 && static_cast<size_t>(index) < count;
}

// What the file has listed so far, for the faces to index.
struct ObjLists {
  std::vector<Vec3> positions, normals;
  std::vector<std::pair<float, float>> texcoords;
};

// One corner of a face, "p", "p/t", "p//n" or "p/t/n"; null, or why it is refused.
const char* readCorner(const std::string& word, const ObjLists& lists, Mesh::Vertex& v) {
  std::string fields[3];
  size_t field = 0;
  for (char c : word) {
    if (c == '/') {
      if (++field > 2) return "bad face";
    } else {
      fields[field] += c;
    }
  }
  long p = -1, t = -1, n = -1;
  if (fields[0].empty() || !resolve(fields[0], lists.positions.size(), p) ||
      !resolve(fields[1], lists.texcoords.size(), t) || !resolve(fields[2], lists.normals.size(), n)) {
    return "bad face index";
  }
  v.position = lists.positions[static_cast<size_t>(p)];
  if (n >= 0) v.normal = lists.normals[static_cast<size_t>(n)];
  if (t >= 0) {
    v.u = lists.texcoords[static_cast<size_t>(t)].first;
    // Files count v from the bottom of the picture, textures from the top.
    v.v = 1.f - lists.texcoords[static_cast<size_t>(t)].second;
  }
  return nullptr;
}

// A face's corners as a fan of triangles added to `triangles`; null, or why it is refused.
const char* readFace(std::istringstream& in, const ObjLists& lists, std::vector<Mesh::Vertex>& triangles) {
  std::vector<Mesh::Vertex> corners;
  std::string word;
  while (in >> word) {
    Mesh::Vertex v;
    if (const char* why = readCorner(word, lists, v)) return why;
    corners.push_back(v);
  }
  if (corners.size() < 3) return "face with fewer than 3 corners";
  for (size_t i = 1; i + 1 < corners.size(); ++i) {
    triangles.push_back(corners[0]);
    triangles.push_back(corners[i]);
    triangles.push_back(corners[i + 1]);
  }
  return nullptr;
}

}  // namespace

bool ObjReader::read(const std::string& text, std::vector<Part>& parts, std::string& error) {
  parts.clear();
  ObjLists lists;
  Part current;
  const auto finish = [&] {
    if (!current.triangles.empty()) parts.push_back(std::move(current));
    current = Part();
  };

  std::istringstream lines(text);
  std::string line;
  int lineNumber = 0;
  while (std::getline(lines, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream in(line);
    std::string keyword;
    if (!(in >> keyword) || keyword[0] == '#') continue;
    const auto fail = [&](const char* what) {
      error = std::string(what) + " on line " + std::to_string(lineNumber);
      return false;
    };
    if (keyword == "v" || keyword == "vn") {
      float xyz[3] = {0, 0, 0};
      if (!readFloats(in, xyz, 3, 3)) return fail("bad vertex");
      (keyword == "v" ? lists.positions : lists.normals).push_back(Vec3(xyz[0], xyz[1], xyz[2]));
    } else if (keyword == "vt") {
      float uv[2] = {0, 0};
      if (!readFloats(in, uv, 2, 1)) return fail("bad texture coordinate");
      lists.texcoords.emplace_back(uv[0], uv[1]);
    } else if (keyword == "o" || keyword == "g") {
      std::string name;
      std::getline(in >> std::ws, name);
      // A name before any face renames the part; after faces it starts the next one.
      finish();
      current.name = name;
    } else if (keyword == "f") {
      if (const char* why = readFace(in, lists, current.triangles)) return fail(why);
    }
    // Materials, smoothing groups and the like are not needed.
  }
  finish();
  if (parts.empty()) {
    error = "no faces";
    return false;
  }
  return true;
}

}  // namespace engine
