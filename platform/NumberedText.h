#pragma once

#include <string>

// The game names its keys, pictures, nodes and labels by printf patterns with numbers in them
// ("p%03d", "game/p053_pokedex/food/p%03d_%d.png", "deskCloth%02d"); this fills one in. The
// patterns are the code's own, never outside text, and the compiler checks each one against its
// arguments. The text is as long as the pattern makes it.
class NumberedText {
 public:
  static std::string of(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
};
