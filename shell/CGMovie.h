#pragma once

#include "engine/nodes/Layer.h"

namespace engine {
class Scene;
}

// Plays the intro video through the platform on black, then goes to the salad. The game does not
// create it; it is kept for a build that opens with the video.
class CGMovie : public engine::Layer {
 public:
  // A scene holding an initialised movie layer (an empty scene should it fail).
  static engine::Scene* createScene();

  ~CGMovie() override;
  bool init() override;
  void onEnterTransitionDidFinish() override;

  void playCGMovie();
  void gotoNextScene();
};
