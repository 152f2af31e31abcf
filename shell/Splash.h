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
  // Starts, before the launch, the reading the splash's first frame does: the story's pictures
  // are decoded on the preloader's workers, and the sound device is opened. The splash's build
  // of the story then only makes the textures; a picture decoded ahead that the build did not
  // use is let go after it. Optional: without it the build reads everything itself.
  static void prepareAhead();
  // Decodes the common and the story's sounds here, before the launch and the splash register
  // them (nothing is registered now). Optional, as prepareAhead.
  static void decodeSoundsAhead();

  ~Splash() override;
  bool init() override;
  void onEnterTransitionDidFinish() override;

  int64_t getStartTime() const { return startTime_; }

 private:
  void createNextScene(float elapsed);
  // Makes the textures of the pictures decoded ahead, once their decoding has finished.
  static void takePicturesAhead();
  // Lets go of the pictures decoded ahead that the story's build did not use.
  static void releasePicturesAhead();
  void showNextScene(float elapsed);

  int64_t startTime_ = 0;
  engine::RefPtr<engine::Scene> nextScene_;
};
