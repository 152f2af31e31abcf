#pragma once

#include "engine/timeline/Frame.h"

// The keyframe that starts the timeline of a nested document when the play head reaches it.
class VoInnerActionFrame : public engine::InnerActionFrame {
 public:
  // An empty autoreleased keyframe.
  static VoInnerActionFrame* create();
  ~VoInnerActionFrame() override = default;

  // Runs a clone of the nested document's timeline on it, limited to the outer timeline's rest.
  void onEnter(engine::Frame* next, int currentFrameIndex) override;
  // A fresh copy, bound to no node.
  engine::Frame* clone() override;
};
