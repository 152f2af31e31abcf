#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::resource {

// The full path of a resource through the engine's search paths; "" when not found.
std::string fullPath(const std::string& name);
// The whole file, or empty when it cannot be read. Safe on any thread.
std::vector<uint8_t> readFile(const std::string& fullPath);
// The first bytes of a file (at most `count`), for header probes.
std::vector<uint8_t> readHead(const std::string& fullPath, size_t count);

}  // namespace engine::resource
