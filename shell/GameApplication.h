#pragma once

#include <cstdint>

#include "engine/core/Application.h"
#include "shell/SessionTimer.h"

// The game's application object: the engine hands control to the game through it. Launch sets
// up the screen, the language and the frame rate, runs the splash, starts the platform bridge
// and the session, and makes the save data; going away and coming back pause and resume the
// frame loop and the sounds, and a long absence starts a new session.
class GameApplication : public engine::Application {
 public:
  // Away this long or longer, coming back starts a new session.
  static constexpr int64_t kNewSessionMilliseconds = 90000;

  GameApplication() = default;
  ~GameApplication() override;

  void initGLContextAttrs() override;
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;

  // Launch's screen set-up: the GL view (made when the director has none), the 2D projection,
  // the design resolution with the policy for the screen's shape, and the scale factors.
  static void setupScreen();
  // Launch's language: Chinese on every launch, its folder first among the search paths.
  static void setupLanguage();
  // Starts, before launch, the reading the first frame does, so that a host overlaps it with
  // making its GL context: the splash's story's pictures are decoded on the preloader's
  // workers, and the threads it needs (the workers', the sound device's) are running when it
  // returns. Launch and the first frame then do the same as without it, only sooner. Once the
  // resource folders are set; it touches no stored file.
  static void prepareLaunch();
  // Decodes the sounds launch and the splash register, here (opening the settings store, for
  // the sound table's language). After prepareLaunch; optional as it is.
  static void prepareLaunchSounds();

  SessionTimer& getSessionTimer() { return sessionTimer_; }

 private:
  int64_t backgroundTime_ = 0;
  SessionTimer sessionTimer_;
};
