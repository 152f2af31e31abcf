#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"

namespace engine {
class Node;
}  // namespace engine

class VoBase;

// Where a framework node stands, turns and how large it is, read in another node's space, and
// the following of another node every frame. A part of VoBase only, which reaches it as its own
// calls.
class VoNodeSpaces {
 public:
  VoNodeSpaces(const VoNodeSpaces&) = delete;
  VoNodeSpaces& operator=(const VoNodeSpaces&) = delete;

  // ----- following -----
  // Follows the node every frame (its position plus the offset, optionally its scale and
  // rotation); null stops. The followed node is retained while followed.
  void followNode(engine::Node* node, const engine::Vec2& offset = engine::Vec2::ZERO,
                  bool followScale = false, bool followRotation = false);
  engine::Node* getFollowingNode() const { return followingNode_; }

  // ----- spaces -----
  engine::Vec2 getPositionWorld() const;
  void setPositionWorld(const engine::Vec2& point);
  engine::Vec2 getPositionInNode(engine::Node* node) const;
  // Where this node must stand (in its parent) to cover the other.
  engine::Vec2 getPositionFromNode(engine::Node* other) const;
  void setPositionFromNode(engine::Node* other);
  engine::Vec2 getScaleFromNode(engine::Node* other) const;
  engine::Vec2 getScaleInNode(engine::Node* node) const;
  float getRotationFromNode(engine::Node* other) const;
  engine::Vec2 getRotationFromNodeXY(engine::Node* other) const;
  float getRotationInNode(engine::Node* node) const;
  engine::Vec2 getRotationInNodeXY(engine::Node* node) const;

 protected:
  ~VoNodeSpaces();
  // The following ends with the node: the per-frame call must be gone before the node is.
  void stopFollowing();
  void updateFollow();

  engine::RefPtr<engine::Node> followingNode_;  // while followed
  engine::Vec2 followOffset_;
  bool followScale_ = false;
  bool followRotation_ = false;

 private:
  // Only a VoBase is one: its calls reach the node through it.
  VoNodeSpaces();
  friend class VoBase;
  engine::Node* hostNode() const;
  bool following_ = false;
};
