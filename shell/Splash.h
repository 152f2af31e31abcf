#pragma once

#include <cstdint>

#include "engine/base/RefPtr.h"
#include "engine/nodes/Layer.h"

namespace engine {
class Scene;
}

// The first scene the application runs. It shows nothing of its own: it registers the common and
// the story's sounds, builds the opening story directly (no loading screen) and hands over to it
// no sooner than three seconds after it started.
class Splash : public engine::Layer {
 public:
  static constexpr int64_t kLeastShownMilliseconds = 3000;

  // A scene holding an initialised splash (an empty scene should the splash fail).
  static engine::Scene* createScene();

  ~Splash() override;
  bool init() override;
  void onEnterTransitionDidFinish() override;

  int64_t getStartTime() const { return startTime_; }

 private:
  void createNextScene(float elapsed);
  void showNextScene(float elapsed);

  int64_t startTime_ = 0;
  engine::RefPtr<engine::Scene> nextScene_;
};
