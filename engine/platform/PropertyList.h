#pragma once

#include <cstddef>
#include <string>

#include "engine/base/Value.h"

namespace engine {

// XML property lists: dict, array, string, integer, real, true, false, date (kept as its text)
// and data (base64, decoded into a string of bytes). Bad input gives an empty result and one log
// line naming the source; nothing is read past the given buffer.
class PropertyList {
 public:
  // The root dictionary of a property list text; `source` names it in log lines.
  static ValueMap parseDictionary(const char* data, size_t size, const std::string& source);
  // The root array of a property list text.
  static ValueVector parseArray(const char* data, size_t size, const std::string& source);
  // A dictionary as property-list XML text (keys sorted so the output is stable).
  static std::string serialize(const ValueMap& map);
  // Decodes base64, skipping whitespace; false on any other character or a bad length.
  static bool decodeBase64(const std::string& text, std::string& out);
};

}  // namespace engine
