#pragma once

#include <string>
#include <vector>

#include "engine/base/Types.h"

// Text helpers of the framework: padded numbers, replacing, prefix and suffix tests, splitting
// and the parsers of the texts that property lists store.
class VoStrings {
 public:
  // Appends the number padded to `digits` (0-9: zeros, 10 and more: spaces) to the text.
  static void stringAddInt(std::string& text, int number, int digits);
  // A copy of the text followed by the padded number.
  static std::string stringAddInt(const char* text, int number, int digits);

  // --- strings ---
  // Replaces the first occurrence in place; whether there was one.
  static bool replace(std::string& text, const std::string& from, const std::string& to);
  static std::string replace(const char* text, const std::string& from, const std::string& to);
  // Replaces every occurrence, scanning on after each replacement; returns true.
  static bool replaceAll(std::string& text, const std::string& from, const std::string& to);
  static std::string replaceAll(const char* text, const std::string& from, const std::string& to);
  // Whether the text starts with the prefix (an empty or null prefix always matches).
  static bool startWith(const std::string& text, const char* prefix);
  static bool startWith(const char* text, const char* prefix);
  // Whether the last occurrence of the suffix ends the text (an empty suffix always matches).
  static bool endWith(const std::string& text, const char* suffix);
  static bool endWith(const char* text, const char* suffix);
  static bool equals(const std::string& text, const char* other);
  static bool equals(const char* text, const char* other);
  // Appends the pieces of the text cut at any of the delimiter characters.
  static void split(const std::string& text, const char* delimiters,
                    std::vector<std::string>& parts);

  // --- parsers of "{x,y}", "r|g|b" and "1,2,3" ---
  static void parsePositionCString(const char* text, float& x, float& y);
  static void parsePositionString(const std::string& text, float& x, float& y);
  static engine::Color3B parseColorString(const std::string& text);
  static void parseIntString(const std::string& text, std::vector<int>& values);
};
