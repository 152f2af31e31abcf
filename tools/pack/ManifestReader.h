#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace pack {

// Where a manifest line came from, for messages that name the file and line.
struct SourcePlace {
  std::string file;
  int line = 0;
  std::string text() const { return file + ":" + std::to_string(line); }
};

// A fault in a manifest; the generator stops at the first one and the build fails with it.
class ManifestError : public std::runtime_error {
 public:
  ManifestError(const SourcePlace& place, const std::string& message)
      : std::runtime_error(place.text() + ": " + message) {}
};

// One meaningful manifest line: its indentation (in spaces, a tab counting as two) and its words.
// A word in double quotes may hold spaces; "\"" and "\\" escape inside it.
struct ManifestLine {
  SourcePlace place;
  int indent = 0;
  std::vector<std::string> words;
};

// Splits a list at a separator ("a,b,c"); empty parts stay, so callers can refuse them.
std::vector<std::string> splitList(const std::string& text, char separator);

// Reads a manifest file into its lines, dropping blank lines and "#" comments; throws
// ManifestError for a file that cannot be read or a quote left open.
std::vector<ManifestLine> readManifest(const std::string& path);

// The same for manifest text already in memory (the name is used in messages).
std::vector<ManifestLine> readManifestText(const std::string& text, const std::string& name);

}  // namespace pack
