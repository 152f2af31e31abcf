#include "shell/GameManager.h"

#include <utility>

#include "engine/nodes/Node.h"
#include "engine/platform/Log.h"

namespace {
GameManager* instance = nullptr;
}

GameManager* GameManager::getInstance() {
  if (!instance) instance = new GameManager();
  return instance;
}

void GameManager::destroy() {
  delete instance;
  instance = nullptr;
}

void GameManager::init() {}

void GameManager::setReplaceNode(engine::Node* node, int tag) {
  // The new node is held before the old one goes: when a step hands over the node that is
  // already carried and its scene is gone, the carrier's reference is the only one left.
  const engine::RefPtr<engine::Node> held(node);
  releaseReplace();
  if (!node) return;
  replaceNode_ = node;
  node->setTag(tag);
}

engine::Node* GameManager::getReplaceNode() const { return replaceNode_; }

void GameManager::releaseReplace() {
  if (replaceNode_) {
    engine::log("!!!!!!!!!!!!!!!!!!!GameSaveData::releaseReplace count = %d",
                static_cast<int>(replaceNode_->getReferenceCount()));
    replaceNode_ = nullptr;
  }
  replaceNodeNames_.clear();
  replaceNodeOpacitys_.clear();
}

void GameManager::setReplaceNodeNames(std::vector<std::string> names) {
  releaseReplace();
  replaceNodeNames_ = std::move(names);
}

std::vector<std::string> GameManager::getReplaceNodeNames() const { return replaceNodeNames_; }

void GameManager::setReplaceNodeOpacitys(std::vector<float> opacities) {
  replaceNodeOpacitys_ = std::move(opacities);
}

std::vector<float> GameManager::getReplaceNodeOpacitys() const { return replaceNodeOpacitys_; }
