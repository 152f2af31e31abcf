#pragma once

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
  // The member read as a float, or the default when it is missing or no number.
  static float getFloat(const JsonItem* item, const char* key, float def);
  // The member's text (valid while the item lives), or the default when missing or no string.
  static const char* getString(const JsonItem* item, const char* key, const char* def);
  // The number of children of an array or object; 0 for anything else.
  static int childCount(const JsonItem* item);
};
