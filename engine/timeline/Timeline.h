#pragma once

#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class ActionTimeline;
class Frame;
class Node;

// The keyframes of one property of one node, under an action tag.
class Timeline : public Ref {
 public:
  static Timeline* create();
  ~Timeline() override;

  // Keyframes are kept in the order added, which is expected to be ascending frame index.
  void addFrame(Frame* frame);
  void removeFrame(Frame* frame);
  const std::vector<Frame*>& getFrames() const { return frames_; }

  void setActionTag(int tag) { actionTag_ = tag; }
  int getActionTag() const { return actionTag_; }
  // Binds every keyframe to the node (not retained).
  void setNode(Node* node);
  Node* getNode() const { return node_; }
  void setActionTimeline(ActionTimeline* timeline) { actionTimeline_ = timeline; }
  ActionTimeline* getActionTimeline() const { return actionTimeline_; }

  // Shows frame f during play: keyframes passed over on the way that act when passed are
  // entered with their own index.
  void stepToFrame(int frameIndex);
  // Jumps to frame f (start, restart, pause): nothing is passed over, and the keyframe that
  // was already current is not entered again.
  void gotoFrame(int frameIndex);
  // A fresh copy with cloned keyframes, bound to nothing.
  Timeline* clone() const;

 private:
  // Takes a reference to a frame being added and ties it to this timeline and its node.
  void adopt(Frame* frame);
  // After the keyframes changed, the next step finds its segment from scratch.
  void forgetSegment();
  // Before the first keyframe the segment runs from frame 0 to it, on the first keyframe alone.
  void holdBeforeFirst();
  // The position of the last keyframe at or before frameIndex, walking forward from `position`.
  int lastReachedFrom(int position, int frameIndex) const;
  // Makes the segment start at the keyframe at `position` and end at the next one (or itself).
  void takeSegment(int position);
  void enter(Frame* from, Frame* to, int frameIndex);
  void applySegment(int frameIndex);

  std::vector<Frame*> frames_;
  int actionTag_ = 0;
  Node* node_ = nullptr;
  ActionTimeline* actionTimeline_ = nullptr;
  // The current segment [fromIndex_, toIndex_) and its keyframes; position of `from_` in frames_.
  Frame* from_ = nullptr;
  Frame* to_ = nullptr;
  int fromIndex_ = 0, toIndex_ = 0;
  int fromPosition_ = -1;
  bool beforeFirst_ = false;
};

}  // namespace engine
