#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"

namespace engine {
class Node;
}

// Carries what one cooking step prepared into the next across the scene switch: either one node,
// kept alive by a reference of its own, or a list of picture names with their opacities. Main thread
// only.
class GameManager {
 public:
  // The one instance, made empty on first use.
  static GameManager* getInstance();
  // Deletes the instance, if any; a node still carried is left alive, as the process is ending.
  static void destroy();
  // Nothing to do: called at launch so that the instance exists from then on.
  void init();

  // Drops whatever is carried, then carries `node` (when not null) with one retain and gives it
  // `tag`. Carrying the node already held keeps it alive.
  void setReplaceNode(engine::Node* node, int tag);
  // The carried node, not retained for the caller; null when none.
  engine::Node* getReplaceNode() const;
  // Releases the carried node, if any, and empties both lists.
  void releaseReplace();

  // Drops whatever is carried (the opacities too), then carries a copy of the names.
  void setReplaceNodeNames(std::vector<std::string> names);
  std::vector<std::string> getReplaceNodeNames() const;
  // Carries a copy of the opacities; the node and the names stay as they are.
  void setReplaceNodeOpacitys(std::vector<float> opacities);
  std::vector<float> getReplaceNodeOpacitys() const;

  GameManager(const GameManager&) = delete;
  GameManager& operator=(const GameManager&) = delete;

 private:
  GameManager() = default;
  ~GameManager() = default;

  engine::RefPtr<engine::Node> replaceNode_;
  std::vector<std::string> replaceNodeNames_;
  std::vector<float> replaceNodeOpacitys_;
};
