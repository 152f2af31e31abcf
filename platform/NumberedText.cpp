/*
 * Formats in two passes: the first measures the text, the second writes it into a string of that
 * size.
 */
#include "platform/NumberedText.h"

#include <cstdarg>
#include <cstdio>

std::string NumberedText::of(const char* pattern, ...) {
  if (!pattern) return {};
  va_list args;
  va_start(args, pattern);
  va_list measure;
  // A vsnprintf call uses up its argument list, so measuring works on a copy.
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, pattern, measure);
  va_end(measure);
  std::string text;
  if (length > 0) {
    text.resize(static_cast<size_t>(length));
    // The string's own terminator takes the last byte vsnprintf writes.
    std::vsnprintf(text.data(), text.size() + 1, pattern, args);
  }
  va_end(args);
  return text;
}
