/*
 * Replays node and action pairs kept in two parallel lists, where one index names one pair.
 * Stopping and the playing check find running actions by tag, so another action of the same tag on
 * the node counts as well.
 */
#include "document/VoJsonAnimation.h"

VoJsonAnimation::VoJsonAnimation(bool loop) : loop_(loop) {}

void VoJsonAnimation::addNodeAction(engine::Node* node, engine::Action* action) {
  // Refusing the whole pair when either half is null keeps both lists the same length.
  if (!node || !action) return;
  nodes_.emplace_back(node);
  actions_.emplace_back(action);
}

void VoJsonAnimation::playAnimation(bool stopAll) {
  for (size_t i = 0; i < nodes_.size(); ++i) {
    engine::Node* node = nodes_[i];
    engine::Action* action = actions_[i];
    if (!node->getParent()) continue;
    if (stopAll) {
      node->stopAllActions();
    } else {
      node->stopActionByTag(action->getTag());
      // Another action of the same tag may have been the one stopped; one action never runs twice.
      node->stopAction(action);
    }
    node->runAction(action);
  }
}

void VoJsonAnimation::stopAnimation() {
  for (size_t i = 0; i < nodes_.size(); ++i) nodes_[i]->stopActionByTag(actions_[i]->getTag());
}

bool VoJsonAnimation::isAnimationPlaying() const {
  for (size_t i = 0; i < nodes_.size(); ++i) {
    if (nodes_[i]->getActionByTag(actions_[i]->getTag())) return true;
  }
  return false;
}
