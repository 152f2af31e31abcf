#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::skel {

// Reads a whole text file the way every skeleton reader does (search paths apply); false when
// the file is missing or cannot be read.
bool readSkeletonTextFile(const std::string& path, std::string& out);
// Reads the first bytes of a file (image headers); empty when it cannot be read.
std::vector<uint8_t> readFileHead(const std::string& path, size_t count);
// The pixel size written in a PNG or JPEG header; false for anything else.
bool imageSizeFromHeader(const std::vector<uint8_t>& head, int& width, int& height);

}  // namespace engine::skel
