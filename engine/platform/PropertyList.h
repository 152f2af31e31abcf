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
  // How much of a text decodeBase64 takes for base64.
  enum class Base64Mode {
    // Whitespace is skipped; any other character, padding inside the text or a bad length fails.
    Strict,
    // The text ends at the first '=', only the blanks XML allows are skipped and a last lone
    // digit is dropped: how tile map layers have always been read.
    Lenient,
  };
  // Decodes base64 into a string of bytes; false when the text is not base64 in that mode.
  static bool decodeBase64(const std::string& text, std::string& out, Base64Mode mode = Base64Mode::Strict);
};

}  // namespace engine
