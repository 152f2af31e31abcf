#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/pack/ManifestReader.h"
#include "tools/pack/PackEntries.h"

namespace pack {

class ImagePainter;

// What one generation wrote.
struct PackSummary {
  int images = 0;
  int sounds = 0;
  int documents = 0;
  int skeletons = 0;
  int particles = 0;
  int sheets = 0;
  int fonts = 0;
  int shapes = 0;
  int kept = 0;     // pictures left as the last generation made them, their inputs unchanged
  int removed = 0;  // files of an earlier generation that no manifest asks for any more
  int files() const { return images + sounds + documents + skeletons + particles + sheets + fonts + shapes; }
};

// The whole placeholder pack: reads the manifests, checks that every file is asked for once and
// that every file a document names is in the pack, and writes it all into one folder.
class PackBuilder {
 public:
  // Reads one manifest file; throws ManifestError.
  void addManifest(const std::string& path);
  // The same for manifest text in memory (`name` stands for the file in messages).
  void addManifestText(const std::string& text, const std::string& name);

  // Settles the pack: the sound table's files, the pictures documents name without an entry of
  // their own, and the checks. Throws ManifestError.
  void settle();

  // Writes every file under `folder` (made when missing) and removes files there that no entry
  // asks for. Throws std::runtime_error when a file cannot be written.
  PackSummary write(const std::string& folder, ImagePainter& painter) const;

  const PackEntries& entries() const { return entries_; }

 private:
  void claim(const std::string& path, const SourcePlace& place);
  bool claimed(const std::string& path) const { return claims_.count(path) != 0; }

  PackEntries entries_;
  std::map<std::string, SourcePlace> claims_;  // every file of the pack, with the line asking for it
  bool settled_ = false;
};

}  // namespace pack
