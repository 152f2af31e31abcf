#pragma once

#include <string>
#include <vector>

#include "tools/pack/PackEntries.h"

namespace pack {

// A file a document node names, with the node's line and the size its picture should have.
struct FileReference {
  SourcePlace place;
  std::string path;
  bool image = false;  // a picture the pack may make on its own when no entry lists it
  Point size{64, 64};
};

// Writes layout documents in the two formats the game reads.
class DocumentWriter {
 public:
  // The document's JSON text; throws ManifestError for a timeline or animation that names a node
  // the document does not have.
  static std::string write(const DocumentEntry& document);
  // Every file the document's nodes name (pictures, skeletons, particle lists, nested documents,
  // tile maps, fonts), in document order.
  static std::vector<FileReference> references(const DocumentEntry& document);
};

}  // namespace pack
