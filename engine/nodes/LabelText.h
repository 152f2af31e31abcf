#pragma once

#include <string>
#include <vector>

namespace engine {

// A label's text: the UTF-8 it was given, its code points, and which code point each UTF-16 unit
// belongs to (a label's indices and lengths count UTF-16 units).
class LabelText {
 public:
  // Decodes the text; a malformed sequence becomes U+FFFD so indices stay in step.
  void assign(const std::string& utf8);
  const std::string& utf8() const { return utf8_; }
  const std::vector<char32_t>& codePoints() const { return codePoints_; }
  int utf16Length() const { return static_cast<int>(utf16ToLetter_.size()); }
  // The code point a UTF-16 unit belongs to; -1 out of range and for the second half of a
  // surrogate pair.
  int letterAt(int utf16Index) const;
  bool hasCJK() const;
  // A word from `begin`: a run of letters without spaces, or a single CJK character (or any
  // single character when lines may break anywhere).
  size_t wordEnd(size_t begin, bool breakAnywhere) const;

 private:
  std::string utf8_;
  std::vector<char32_t> codePoints_;
  std::vector<int> utf16ToLetter_;
};

}  // namespace engine
