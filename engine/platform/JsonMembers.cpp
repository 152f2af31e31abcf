/*
 * Looks up and converts parsed JSON values without changing them, answering a wrong type with null
 * or nothing instead of an exception.
 */
#include "engine/platform/JsonMembers.h"

#include <strings.h>

#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/base/SaturatingNumbers.h"

namespace engine {

const OrderedJson* findJsonMember(const OrderedJson& object, const char* key) {
  if (!object.is_object()) return nullptr;
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (strcasecmp(it.key().c_str(), key) == 0) return &it.value();
  }
  return nullptr;
}

std::optional<int> jsonNumberAsInt(const OrderedJson& value) {
  if (value.is_number_float()) return saturatingCast<int>(value.get<double>());
  // This must come before the signed test, which also accepts unsigned numbers: read as int64_t, a
  // value above its maximum would turn negative and saturate the wrong way.
  if (value.is_number_unsigned()) return saturatingCast<int>(value.get<uint64_t>());
  if (value.is_number_integer()) return saturatingCast<int>(value.get<int64_t>());
  return std::nullopt;
}

const std::string* jsonText(const OrderedJson& value) {
  return value.is_string() ? value.get_ptr<const std::string*>() : nullptr;
}

}  // namespace engine
