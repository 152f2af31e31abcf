/*
 * Reads single members of parsed layout documents and falls back to the caller's default where a
 * value cannot be used. The typed getters go through member, which accepts a null item, so the
 * result of one lookup can be passed to the next without a check.
 */
#include "document/JsonLookup.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/platform/JsonMembers.h"

const JsonItem* JsonLookup::member(const JsonItem* item, const char* key) {
  if (!item || !key) return nullptr;
  return engine::findJsonMember(*item, key);
}

int JsonLookup::getInt(const JsonItem* item, const char* key, int def) {
  const JsonItem* v = member(item, key);
  return v ? engine::jsonNumberAsInt(*v).value_or(def) : def;
}

float JsonLookup::getFloat(const JsonItem* item, const char* key, float def) {
  const JsonItem* v = member(item, key);
  if (!v || !v->is_number()) return def;
  // Numbers past the float range (1e999 parses as infinity) would poison every transform.
  const double d = v->get<double>();
  // The range has to be checked before the cast, since converting a double beyond the float range
  // is undefined.
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return def;
  return static_cast<float>(d);
}

// The default is cut as well, so a default of 0.125 comes back as 0.12.
float JsonLookup::getCutFloat(const JsonItem* item, const char* key, float def) {
  return cutToTwoDecimals(getFloat(item, key, def));
}

float JsonLookup::cutToTwoDecimals(float v) {
  const float scaled = v * 100.f;
  // Truncating as a float keeps values beyond the integer range defined.
  if (!std::isfinite(scaled)) return v;
  return std::trunc(scaled) / 100.f;
}

// The limits apply to the default too: with 0..255, a default of 300 gives 255.
int JsonLookup::getClampedInt(const JsonItem* item, const char* key, int def, int lo, int hi) {
  return std::clamp(getInt(item, key, def), lo, hi);
}

const char* JsonLookup::getString(const JsonItem* item, const char* key, const char* def) {
  const JsonItem* v = member(item, key);
  const std::string* text = v ? engine::jsonText(*v) : nullptr;
  return text ? text->c_str() : def;
}

int JsonLookup::childCount(const JsonItem* item) {
  if (!item || !(item->is_array() || item->is_object())) return 0;
  return static_cast<int>(item->size());
}

uint8_t JsonLookup::getByte(const JsonItem* item, const char* key, uint8_t def) {
  // Clamping first keeps the cast from wrapping: 300 becomes 255, not 44.
  return static_cast<uint8_t>(getClampedInt(item, key, def, 0, 255));
}
