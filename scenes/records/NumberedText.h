#pragma once

#include <cstdio>
#include <string>

// The keys, picture paths and labels of the records scenes are printf patterns with one or two
// numbers ("p%03d", "game/p053_pokedex/food/p%03d_%d.png"); these fill them. The patterns are the
// code's own, never outside text.
class NumberedText {
 public:
  static std::string of(const char* pattern, int number) {
    char text[128];
    std::snprintf(text, sizeof text, pattern, number);
    return text;
  }
  static std::string of(const char* pattern, int first, int second) {
    char text[128];
    std::snprintf(text, sizeof text, pattern, first, second);
    return text;
  }
};
