#pragma once

#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "framework/VoLayer.h"

namespace engine {
class Node;
class ProgressTimer;
}  // namespace engine

class VoLayerJson;

// What the plain and the upright fill bars share: a layout document whose sprite "bar" becomes a
// progress timer filling from its left edge, the slide in and out, the moves of the timer and the
// completion report. State: 0 hidden, 1 shown, 2 complete.
class ProgressFillBar : public VoLayer {
 public:
  using Callback = std::function<void()>;

  ~ProgressFillBar() override;

  // Takes the owner and builds the bar from its document; false when the layer or the document
  // cannot be built.
  virtual bool initWithOwner(engine::Node* owner);

  void hideProgress();
  // The "progress" sub-layer back home, the timer at 0 % and the state hidden at once, without
  // callbacks.
  virtual void resetProgress();
  void setOnProgressComplete(const Callback& callback) { onComplete_ = callback; }

  // Stored for the scenes; nothing here reads them.
  void setParticleNode(engine::Node* node) { particleNode_ = node; }
  void setParticleOffset(const engine::Vec2& offset) { particleOffset_ = offset; }
  void setParticleName(const std::string& name) { particleName_ = name; }
  void setParticleInfo(engine::Node* node, const engine::Vec2& offset, const std::string& name);
  engine::Node* getParticleNode() const { return particleNode_.get(); }
  const engine::Vec2& getParticleOffset() const { return particleOffset_; }
  const std::string& getParticleName() const { return particleName_; }

  void initProgressJson();
  void initProgress();

  int getState() const { return state_; }
  bool isBusy() const { return busy_; }
  // The timer's percentage, 0 to 100.
  float getPercentage() const;
  VoLayerJson* getLayout() const { return layout_; }
  engine::ProgressTimer* getTimer() const { return timer_; }

 protected:
  ProgressFillBar(const char* documentFile, const char* name);

  // Slides in when hidden and idle; the tool sound follows 0.2 s later.
  void slideIn();
  // Runs a move of the timer to p (already clamped) lasting `duration`, eased or not, ending in the
  // completion check.
  void moveTimer(float p, float duration, bool eased);
  // The bar has reached 100 %: complete, and on-complete runs once until the bar leaves 100 %.
  void reachFull();
  // Runs at the last frame of "progressOut", before the bar counts as hidden.
  virtual void onSlidOut() {}

  const char* documentFile_;
  const char* name_;
  engine::Node* owner_ = nullptr;
  VoLayerJson* layout_ = nullptr;
  VoLayer* progress_ = nullptr;
  engine::ProgressTimer* timer_ = nullptr;
  int state_ = 0;
  bool busy_ = false;
  // Set when a completion has been reported; cleared when the bar goes below 100 % again, so two
  // moves to 100 close together or a refilled bar report one completion each time it fills.
  bool fullReported_ = false;
  engine::RefPtr<engine::Node> particleNode_;
  engine::Vec2 particleOffset_;
  std::string particleName_ = "barend";
  Callback onComplete_;
};
