#pragma once

#include <algorithm>
#include <vector>

#include "engine/nodes/FontAtlas.h"
#include "engine/nodes/Label.h"

namespace engine {

// The line layout of a label: places letters one after another on the current line and starts
// new lines, keeping the width of each line's ink.
struct Label::LinePen {
  FontAtlas* atlas;
  std::vector<Letter>& letters;
  std::vector<float> lineWidths;
  int line = 0;
  float pen = 0.f, width = 0.f;
  char32_t previous = 0;
  bool lineHasContent = false;

  LinePen(FontAtlas* fontAtlas, std::vector<Letter>& laidOut) : atlas(fontAtlas), letters(laidOut) {}

  const FontAtlas::Glyph* glyphOf(size_t k) const { return letters[k].glyph; }

  void newLine() {
    lineWidths.push_back(width);
    ++line;
    pen = width = 0.f;
    previous = 0;
    lineHasContent = false;
  }

  // Where a letter's ink would end if it came next on the line.
  float rightIfPlaced(size_t k, float atPen, char32_t before) const {
    const FontAtlas::Glyph* g = glyphOf(k);
    if (!g) return atPen;
    if (before) atPen += atlas->getKerning(before, letters[k].codePoint);
    return atPen + g->inkRight();
  }

  void place(size_t k) {
    Letter& letter = letters[k];
    letter.line = line;
    const FontAtlas::Glyph* g = glyphOf(k);
    if (!g) {
      letter.x = pen;
      return;
    }
    if (previous) pen += atlas->getKerning(previous, letter.codePoint);
    letter.x = pen;
    if (g->inkRight() > 0.f) width = std::max(width, pen + g->inkRight());
    pen += g->advance;
    previous = letter.codePoint;
  }

  void placeNewLine(size_t k) {
    letters[k].line = line;
    letters[k].x = pen;
    newLine();
  }

  void placeWord(size_t begin, size_t end) {
    for (size_t k = begin; k < end; ++k) {
      place(k);
      if (glyphOf(k)) lineHasContent = true;
    }
  }

  // Where the word's ink would end if it came next on the line.
  float wordRightIfPlaced(size_t begin, size_t end) const {
    float p = pen, right = 0.f;
    char32_t before = previous;
    for (size_t k = begin; k < end; ++k) {
      const FontAtlas::Glyph* g = glyphOf(k);
      if (!g) continue;
      right = std::max(right, rightIfPlaced(k, p, before));
      if (before) p += atlas->getKerning(before, letters[k].codePoint);
      p += g->advance;
      before = letters[k].codePoint;
    }
    return right;
  }

  // A word that does not fit starts a new line; one longer than the whole line breaks between
  // its letters.
  void placeWordWithin(size_t begin, size_t end, float maxWidth) {
    if (lineHasContent && wordRightIfPlaced(begin, end) > maxWidth) newLine();
    for (size_t k = begin; k < end; ++k) {
      const FontAtlas::Glyph* g = glyphOf(k);
      if (g && lineHasContent && g->inkRight() > 0.f && rightIfPlaced(k, pen, previous) > maxWidth) newLine();
      place(k);
      if (g) lineHasContent = true;
    }
  }
};

}  // namespace engine
