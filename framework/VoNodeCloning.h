#pragma once

namespace engine {
class Node;
}  // namespace engine

class VoBase;

// The copy of a framework node: its node and mixin properties, its children, and a copy that
// stands in another parent looking the same on screen. VoBase is the only one of them (and lets
// this part read the state it copies); the host makes the copy itself through VoBase::clone.
class VoNodeCloning {
 public:
  VoNodeCloning(const VoNodeCloning&) = delete;
  VoNodeCloning& operator=(const VoNodeCloning&) = delete;

  // Copies node and mixin properties (callbacks and touch settings only with copyEvents).
  static void copyProperties(VoBase* source, VoBase* target, bool copyEvents);
  // Adds clones of the source's children to the target (plain sprites and colour layers only
  // with cloneOthers).
  static void cloneSubNodes(engine::Node* sourceNode, engine::Node* targetNode, bool copyEvents,
                            bool cloneOthers);
  // The z-order for cloneToNode that keeps this node's own local z-order.
  static constexpr int kKeepZOrder = -99999;
  // Clones this node into another parent so that it looks the same on screen; a zOrder of
  // kKeepZOrder keeps this node's local z-order.
  VoBase* cloneToNode(engine::Node* parent, int zOrder, bool copyEvents, bool cloneOthers);

 protected:
  ~VoNodeCloning() = default;

 private:
  // Only a VoBase is one: the copy is made by its host.
  VoNodeCloning() = default;
  friend class VoBase;
};
