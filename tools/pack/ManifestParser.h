#pragma once

#include <string>
#include <vector>

#include "tools/pack/ManifestReader.h"
#include "tools/pack/PackEntries.h"

namespace pack {

// Turns manifest lines into pack entries, appending to `entries`; throws ManifestError at the
// first unknown word, missing value or malformed number, naming its file and line.
void parseManifest(const std::vector<ManifestLine>& lines, PackEntries& entries);

// Expands a name range: "leaf01..leaf06" or "leaf01..06" gives leaf01 to leaf06 with their
// number texts ("01" to "06"); any other name gives itself with an empty number. Throws
// ManifestError for a range that runs backwards or has no number.
std::vector<std::pair<std::string, std::string>> expandNameRange(const std::string& name,
                                                                 const SourcePlace& place);

}  // namespace pack
