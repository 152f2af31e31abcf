/*
 * Turns manifest text into numbered lines of words. A file is read whole into memory and handed to
 * the in-memory reader, which splits each raw line from left to right: indentation first, then
 * words. A line left without words is dropped only after it has been counted, so places keep the
 * numbering of the file.
 */
#include "tools/pack/ManifestReader.h"

#include <fstream>
#include <sstream>

namespace pack {

namespace {

ManifestLine splitLine(const std::string& raw, const SourcePlace& place) {
  ManifestLine line;
  line.place = place;
  size_t i = 0;
  while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t')) {
    line.indent += raw[i] == '\t' ? 2 : 1;
    ++i;
  }
  while (i < raw.size()) {
    const char c = raw[i];
    // The file is opened in binary mode, so a line ending in "\r\n" still carries its "\r" here;
    // it counts as a blank.
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // Only a "#" where a word would start opens a comment: a#b stays one word.
    if (c == '#') break;
    std::string word;
    if (c == '"') {
      ++i;
      bool closed = false;
      while (i < raw.size()) {
        char d = raw[i++];
        // A backslash takes the next character as it is, so "\n" in quotes gives a plain n.
        if (d == '\\' && i < raw.size()) {
          word += raw[i++];
        } else if (d == '"') {
          closed = true;
          break;
        } else {
          word += d;
        }
      }
      if (!closed) throw ManifestError(place, "a quoted word is not closed");
    } else {
      while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t' && raw[i] != '\r') word += raw[i++];
    }
    // An empty pair of quotes still adds a word, an empty one, so its line is kept.
    line.words.push_back(word);
  }
  return line;
}

}  // namespace

std::vector<std::string> splitList(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t cut = text.find(separator, start);
    // The last part runs to the end of the text; "a,,b" gives three parts and an empty text gives
    // one empty part.
    parts.push_back(text.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
    if (cut == std::string::npos) return parts;
    start = cut + 1;
  }
}

std::vector<ManifestLine> readManifestText(const std::string& text, const std::string& name) {
  std::vector<ManifestLine> lines;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    ManifestLine line = splitLine(raw, SourcePlace{name, number});
    if (!line.words.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<ManifestLine> readManifest(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ManifestError(SourcePlace{path, 0}, "cannot read the manifest");
  std::stringstream text;
  text << in.rdbuf();
  return readManifestText(text.str(), path);
}

}  // namespace pack
