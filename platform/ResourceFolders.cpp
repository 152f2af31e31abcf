/*
 * Builds the engine's search path list from up to three folders, in the order given, leaving out
 * empty ones.
 */
#include "platform/ResourceFolders.h"

#include "engine/platform/FileUtils.h"

std::vector<std::string> ResourceFolders::searchOrder(const std::string& realFolder, const std::string& packFolder,
                                                      const std::string& fixedFolder) {
  std::vector<std::string> order;
  for (const std::string& folder : {realFolder, packFolder, fixedFolder}) {
    if (folder.empty()) continue;
    // "art" becomes "art/" and "art/" stays as it is; back() relies on the empty check above.
    order.push_back(folder.back() == '/' ? folder : folder + "/");
  }
  return order;
}

void ResourceFolders::use(const std::string& realFolder, const std::string& packFolder,
                          const std::string& fixedFolder) {
  engine::FileUtils::getInstance()->setSearchPaths(searchOrder(realFolder, packFolder, fixedFolder));
}
