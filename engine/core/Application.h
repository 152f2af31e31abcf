#pragma once

#include "engine/core/GLView.h"

namespace engine {

// The game's application object: the host calls its hooks on launch, on going to the background
// and on coming back, and runs the frame loop. There is one per process.
class Application {
 public:
  Application();
  virtual ~Application();

  // The one application, or null before it was made.
  static Application* getInstance();

  // Asks for the GL context's bits; called before the view is made. The default keeps 8-bit
  // colour and alpha with a 24-bit depth and an 8-bit stencil buffer.
  virtual void initGLContextAttrs() {}
  // The game sets up its view and first scene; false stops the launch.
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;

  // Launches and runs `frames` frames (forever while negative, until the director ends). With a
  // manual clock each frame is one animation interval and nothing sleeps; with the real clock the
  // loop keeps to the animation interval. Returns 0, or 1 when the launch failed.
  int run(int frames = -1);

  // The host's side of the life-cycle: these call the hooks; coming back also posts the custom
  // event EVENT_COME_TO_FOREGROUND.
  void didEnterBackground();
  void willEnterForeground();
};

}  // namespace engine
