/*
 * Decodes a label's UTF-8 into code points and maps every UTF-16 unit to one of them. Both tables
 * are rebuilt together on assignment, and the lookups only read them. Layout can thus walk code
 * points while callers keep addressing letters by UTF-16 index.
 */
#include "engine/nodes/LabelText.h"

#include <algorithm>

#include "engine/base/Text.h"
#include "engine/nodes/FontFreeType.h"

namespace engine {

namespace {

// UTF-8 to code points, a malformed sequence as U+FFFD.
void decodeUtf8(const std::string& s, std::vector<char32_t>& out) {
  out.clear();
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char c = p[i];
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= n || (p[i + k] & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      // Only one byte is skipped, so the bytes after a bad lead are decoded afresh: E4 B8 41 gives
      // U+FFFD, U+FFFD, 'A'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
}

}  // namespace

void LabelText::assign(const std::string& utf8) {
  utf8_ = utf8;
  decodeUtf8(utf8_, codePoints_);
  utf16ToLetter_.clear();
  for (size_t i = 0; i < codePoints_.size(); ++i) {
    utf16ToLetter_.push_back(static_cast<int>(i));
    // A code point above U+FFFF takes two UTF-16 units; the second gets -1. 'a', U+1F600, 'b' map
    // to {0, 1, -1, 2}.
    if (codePoints_[i] >= 0x10000) utf16ToLetter_.push_back(-1);
  }
}

int LabelText::letterAt(int utf16Index) const {
  if (utf16Index < 0 || utf16Index >= static_cast<int>(utf16ToLetter_.size())) return -1;
  return utf16ToLetter_[utf16Index];
}

bool LabelText::hasCJK() const {
  return std::any_of(codePoints_.begin(), codePoints_.end(), [](char32_t c) { return FontFreeType::isCJK(c); });
}

size_t LabelText::wordEnd(size_t begin, bool breakAnywhere) const {
  const size_t n = codePoints_.size();
  // The end starts past `begin`, so a caller stepping by words always advances, even on a space.
  // `begin` must be a valid index.
  size_t end = begin + 1;
  if (!breakAnywhere && !FontFreeType::isCJK(codePoints_[begin]))
    while (end < n && codePoints_[end] != U'\n' && !isSpace(codePoints_[end]) &&
           !FontFreeType::isCJK(codePoints_[end]))
      ++end;
  return end;
}

}  // namespace engine
