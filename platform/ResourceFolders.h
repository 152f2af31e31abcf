#pragma once

#include <string>
#include <vector>

// Where the game looks for its files. The game ships without art or sound: a placeholder pack
// written at build time (POMEL_PACK_DIR) stands in for them, and a real resource folder, when
// one is given, goes ahead of it so that its files win wherever both have one.
class ResourceFolders {
 public:
  // The search order: the real folder (skipped when empty), the pack, then the fixed resources
  // every build has (skipped when empty), each ending in '/'.
  static std::vector<std::string> searchOrder(const std::string& realFolder, const std::string& packFolder,
                                              const std::string& fixedFolder);
  // Makes that order the engine's search paths, replacing the ones it had.
  static void use(const std::string& realFolder, const std::string& packFolder, const std::string& fixedFolder);
};
