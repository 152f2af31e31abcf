#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace engine {

// Parsed JSON that keeps members in file order, so that a lookup ignoring letter case can let the
// first matching member win the way the editors' files expect.
using OrderedJson = nlohmann::ordered_json;

// The first member of the object whose key matches without regard to letter case; null when
// there is none or the value is no object. Only reads: safe on several threads over one value.
const OrderedJson* findJsonMember(const OrderedJson& object, const char* key);

// A number as an int: floats truncated toward zero, anything beyond the int range saturated;
// nothing when the value is no number.
std::optional<int> jsonNumberAsInt(const OrderedJson& value);

// The text of a string value (valid while the value lives), or null when it is no string.
const std::string* jsonText(const OrderedJson& value);

}  // namespace engine
