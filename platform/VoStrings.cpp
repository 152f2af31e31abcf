#include "platform/VoStrings.h"

#include <cstdio>
#include <cstring>

#include "engine/base/SaturatingNumbers.h"
#include "engine/platform/Log.h"

namespace {

// The padded form of a number: digits 0-9 pad with zeros, 10 and more with spaces, as the
// conversion "%0<digits>d" does. Sized by a first measuring pass, so no width can overflow.
std::string paddedNumber(int number, int digits) {
  char format[32];
  std::snprintf(format, sizeof format, "%%%02dd", digits);
  int length = std::snprintf(nullptr, 0, format, number);
  if (length <= 0) return std::string();
  std::string out(static_cast<size_t>(length) + 1, '\0');
  std::snprintf(out.data(), out.size(), format, number);
  out.resize(static_cast<size_t>(length));
  return out;
}

const char* orEmpty(const char* text) { return text ? text : ""; }

}  // namespace

void VoStrings::stringAddInt(std::string& text, int number, int digits) {
  text += paddedNumber(number, digits);
}

std::string VoStrings::stringAddInt(const char* text, int number, int digits) {
  std::string out = text ? text : "";
  stringAddInt(out, number, digits);
  return out;
}

// ----- strings -----

bool VoStrings::replace(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return false;
  const size_t at = text.find(from);
  if (at == std::string::npos) return false;
  text.replace(at, from.size(), to);
  return true;
}

std::string VoStrings::replace(const char* text, const std::string& from, const std::string& to) {
  std::string copy = orEmpty(text);
  replace(copy, from, to);
  return copy;
}

// Searching again from the start after every replacement, as the game expects ("aaa" with "aa"
// by "a" gives "a"), ends only because every replacement shortens the text. Any other
// replacement may rebuild what it removed from what surrounds it ("aab" with "ab" by "bbaa"),
// so then the search goes on after each inserted text and never into it; an empty searched text
// replaces nothing.
bool VoStrings::replaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return true;
  if (to.size() < from.size()) {
    while (replace(text, from, to)) {
    }
    return true;
  }
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return true;
}

std::string VoStrings::replaceAll(const char* text, const std::string& from, const std::string& to) {
  std::string copy = orEmpty(text);
  replaceAll(copy, from, to);
  return copy;
}

bool VoStrings::startWith(const std::string& text, const char* prefix) {
  if (!prefix) return true;
  return text.compare(0, std::strlen(prefix), prefix) == 0 && text.size() >= std::strlen(prefix);
}

bool VoStrings::startWith(const char* text, const char* prefix) {
  return startWith(std::string(orEmpty(text)), prefix);
}

bool VoStrings::endWith(const std::string& text, const char* suffix) {
  if (!suffix || !*suffix) return true;
  const size_t length = std::strlen(suffix);
  const size_t at = text.rfind(suffix);
  return at != std::string::npos && at + length == text.size();
}

bool VoStrings::endWith(const char* text, const char* suffix) {
  return endWith(std::string(orEmpty(text)), suffix);
}

bool VoStrings::equals(const std::string& text, const char* other) { return text == orEmpty(other); }

bool VoStrings::equals(const char* text, const char* other) {
  return std::strcmp(orEmpty(text), orEmpty(other)) == 0;
}

void VoStrings::split(const std::string& text, const char* delimiters, std::vector<std::string>& parts) {
  const std::string set = orEmpty(delimiters);
  if (set.empty()) {
    parts.push_back(text);
    return;
  }
  size_t position = 0;
  while (true) {
    const size_t at = text.find_first_of(set, position);
    if (at == std::string::npos) {
      parts.push_back(text.substr(position));
      return;
    }
    parts.push_back(text.substr(position, at - position));
    position = text.find_first_not_of(set, at);
    if (position == std::string::npos) return;
  }
}

// ----- parsers -----

void VoStrings::parsePositionCString(const char* text, float& x, float& y) {
  if (!text) return;
  parsePositionString(std::string(text), x, y);
}

void VoStrings::parsePositionString(const std::string& text, float& x, float& y) {
  const size_t comma = text.find(',');
  if (comma == std::string::npos) return;
  // The braces are skipped unread: whatever the first and the last characters are.
  x = static_cast<float>(std::atof(comma > 1 ? text.substr(1, comma - 1).c_str() : ""));
  const size_t end = text.size() - 1;
  y = static_cast<float>(std::atof(end > comma + 1 ? text.substr(comma + 1, end - comma - 1).c_str() : ""));
}

engine::Color3B VoStrings::parseColorString(const std::string& text) {
  const size_t first = text.find('|');
  const size_t second = first == std::string::npos ? std::string::npos : text.find('|', first + 1);
  if (second == std::string::npos) return engine::Color3B::BLACK;
  const int r = engine::parseIntSaturated(text.substr(0, first).c_str());
  const int g = engine::parseIntSaturated(text.substr(first + 1, second - first - 1).c_str());
  const int b = engine::parseIntSaturated(text.substr(second + 1).c_str());
  return engine::Color3B(static_cast<uint8_t>(r & 0xFF), static_cast<uint8_t>(g & 0xFF),
                         static_cast<uint8_t>(b & 0xFF));
}

void VoStrings::parseIntString(const std::string& text, std::vector<int>& values) {
  if (text.empty()) return;
  size_t start = 0;
  while (start < text.size()) {
    // Every field holds at least one character, so its ending comma is searched from its second.
    const size_t comma = text.find(',', start + 1);
    if (comma == std::string::npos) {
      values.push_back(engine::parseIntSaturated(text.substr(start).c_str()));
      return;
    }
    values.push_back(engine::parseIntSaturated(text.substr(start, comma - start).c_str()));
    start = comma + 1;
  }
}
