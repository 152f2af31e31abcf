/*
 * Reads single members of a JSON object as numbers, texts, lists or colours without ever reporting
 * an error. The getters find the member first, then convert it, and a default stands in only for a
 * missing member. A number of the wrong kind becomes 0 instead, so callers that need valid input
 * must check the result.
 */
#include "engine/skeleton/SkeletonJsonValues.h"

#include <nlohmann/json.hpp>

#include "engine/skeleton/Attachment.h"

namespace engine::skel::skeleton_json {

namespace {

// The caller makes sure that i + 1 is inside the text. "7f" gives 7 * 16 + 15 = 127.
int hexPair(const std::string& s, size_t i) {
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  int hi = digit(s[i]), lo = digit(s[i + 1]);
  return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

// "ff000080" gives 1, 0, 0 and 128 / 255, about 0.5. A bad pair spoils only its own channel, while
// a wrong length spoils all four.
Color4F parseColor(const std::string& s) {
  if (s.size() != 8) return Color4F(-1.f, -1.f, -1.f, -1.f);
  float c[4];
  for (size_t k = 0; k < 4; ++k) {
    int v = hexPair(s, k * 2);
    c[k] = v < 0 ? -1.f : static_cast<float>(v) / 255.f;
  }
  return Color4F(c[0], c[1], c[2], c[3]);
}

}  // namespace

const Json* member(const Json& object, const char* key) { return findJsonMember(object, key); }

float toFloat(const Json& v) {
  if (v.is_number()) return static_cast<float>(v.get<double>());
  if (v.is_boolean()) return v.get<bool>() ? 1.f : 0.f;
  return 0.f;
}

int toInt(const Json& v) {
  if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
  return jsonNumberAsInt(v).value_or(0);
}

// For "scaleX": "2" this returns 0, not the default, because the member exists but is a string.
float getFloat(const Json& object, const char* key, float def) {
  const Json* v = member(object, key);
  return v ? toFloat(*v) : def;
}

int getInt(const Json& object, const char* key, int def) {
  const Json* v = member(object, key);
  return v ? toInt(*v) : def;
}

const std::string* getString(const Json& object, const char* key) {
  const Json* v = member(object, key);
  return v ? jsonText(*v) : nullptr;
}

std::string getString(const Json& object, const char* key, const std::string& def) {
  const std::string* s = getString(object, key);
  return s ? *s : def;
}

std::vector<float> getFloats(const Json& object, const char* key, float scale) {
  std::vector<float> out;
  const Json* v = member(object, key);
  if (!v || !v->is_array()) return out;
  out.reserve(v->size());
  for (const Json& item : *v) out.push_back(toFloat(item) * scale);
  return out;
}

std::vector<int> getInts(const Json& object, const char* key) {
  std::vector<int> out;
  const Json* v = member(object, key);
  if (!v || !v->is_array()) return out;
  out.reserve(v->size());
  // An unreadable item is kept as 0, so the items after it keep their positions.
  for (const Json& item : *v) out.push_back(toInt(item));
  return out;
}

Color4F getColor(const Json& object, const char* key) {
  const std::string* s = getString(object, key);
  return s ? parseColor(*s) : Color4F(1.f, 1.f, 1.f, 1.f);
}

bool isMesh(const Attachment* a) {
  return a && a->getType() != AttachmentType::Region && a->getType() != AttachmentType::BoundingBox;
}

}  // namespace engine::skel::skeleton_json
