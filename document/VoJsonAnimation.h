#pragma once

#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"

// One named frame animation of a format-1 document: one retained engine action per animated node,
// replayed from its beginning on every play. The nodes are retained too, so that a node taken out
// of the layer since the document was read can never be reached through a stale pointer; such a
// node no longer plays.
class VoJsonAnimation {
 public:
  explicit VoJsonAnimation(bool loop);
  VoJsonAnimation(const VoJsonAnimation&) = delete;
  VoJsonAnimation& operator=(const VoJsonAnimation&) = delete;

  // Appends a node and its action (both retained); entry i of one belongs to entry i of the other.
  void addNodeAction(engine::Node* node, engine::Action* action);

  // Every node stops all its actions (stopAll) or its action of this tag, then runs it again.
  void playAnimation(bool stopAll);
  // Every node stops its action of this tag.
  void stopAnimation();
  // Whether any node runs an action with its action's tag.
  bool isAnimationPlaying() const;

  float getDuration() const { return duration_; }
  void setDuration(float seconds) { duration_ = seconds; }
  bool isLoop() const { return loop_; }
  const std::vector<engine::RefPtr<engine::Node>>& getNodes() const { return nodes_; }
  const std::vector<engine::RefPtr<engine::Action>>& getActions() const { return actions_; }

 private:
  std::vector<engine::RefPtr<engine::Node>> nodes_;
  std::vector<engine::RefPtr<engine::Action>> actions_;
  float duration_ = 0.f;
  bool loop_ = false;
};
