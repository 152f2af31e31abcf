#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>

// A parsed layout document: members keep their document order so that a lookup that ignores
// letter case can let the first matching member win.
using JsonItem = nlohmann::ordered_json;

// Member lookups of layout documents. Keys are compared without regard to letter case and the
// first matching member wins. Only reads: safe on several threads over shared parsed items.
class JsonLookup {
 public:
  // The first member of the object whose key matches, or null (also for a null or non-object item).
  static const JsonItem* member(const JsonItem* item, const char* key);
  // The member read as a 32-bit integer (floats are truncated), or the default when it is
  // missing or no number.
  static int getInt(const JsonItem* item, const char* key, int def);
  // The member read as a float, or the default when it is missing, no number or no finite float.
  static float getFloat(const JsonItem* item, const char* key, float def);
  // getFloat cut to two decimals (see cutToTwoDecimals).
  static float getCutFloat(const JsonItem* item, const char* key, float def);
  // Documents store coordinates with editor noise: keep two decimals, truncated toward zero, with
  // the product taken in single precision (10.567 -> 10.56, -10.567 -> -10.56).
  static float cutToTwoDecimals(float v);
  // The member read as an integer clamped to lo..hi, or the default when missing or no number.
  static int getClampedInt(const JsonItem* item, const char* key, int def, int lo, int hi);
  // A colour part or an opacity: the member clamped to 0..255, or the default when missing.
  static uint8_t getByte(const JsonItem* item, const char* key, uint8_t def);
  // The member's text (valid while the item lives), or the default when missing or no string.
  static const char* getString(const JsonItem* item, const char* key, const char* def);
  // The number of children of an array or object; 0 for anything else.
  static int childCount(const JsonItem* item);
};
