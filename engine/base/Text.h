#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What every reader and the label layout take for a space: the ASCII blanks, and the
// ideographic space that CJK text puts between words.
inline bool isSpace(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\f' || c == U'\v' || c == 0x3000;
}
inline bool isSpace(char c) { return isSpace(static_cast<char32_t>(static_cast<unsigned char>(c))); }

// The text without the spaces at either end.
inline std::string trimSpaces(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && isSpace(text[begin])) ++begin;
  while (end > begin && isSpace(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

// Appends the pieces of the text between the separators, empty pieces included (an empty text
// gives one empty piece).
inline void splitAt(std::string_view text, char separator, std::vector<std::string>& out) {
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      out.emplace_back(text.substr(start));
      return;
    }
    out.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
}

}  // namespace engine
