// The game as the main job: makes the engine's view, launches the game's application and runs the
// frame loop. Headless by default: off-screen GL, frames of exactly 1/60 s on a settable clock, a
// fixed calendar (so a fixed random seed), and before each frame the background workers finish
// what they hold, so that every headless run of the same command shows the same frames. In a
// window with --window when a display exists, on the real clock, paced to 60 frames a second,
// with the mouse as a finger and Escape as the back key, until it is closed. The run ends early when
// the game ends itself (the back key on the street) or at an interrupt, at the next frame. Saves the
// frames asked for; exits 0, or 2 for an argument it refuses, or 1 when the game did not launch or a
// frame asked for was not saved.
#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "HostOptions.h"
#include "document/VoLayerJsonPreload.h"
#include "engine/core/Director.h"
#include "engine/core/EventKeyboard.h"
#include "engine/core/FramePacer.h"
#include "engine/core/GLView.h"
#include "engine/core/Graphics.h"
#include "engine/core/TouchInput.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/renderer/GLContext.h"
#include "engine/renderer/TextureCache.h"
#include "platform/ResourceFolders.h"
#include "shell/GameApplication.h"
#include "shell/PBase.h"

namespace {

// The window's title, as the game names its view.
constexpr const char* kTitle = "Pomel Game";

// The calendar of a headless run, 2026-01-01 00:00 UTC: the game's random seed comes from it.
constexpr int64_t kHeadlessCalendarSeconds = 1767225600;

volatile std::sig_atomic_t g_interrupted = 0;

void onInterrupt(int) { g_interrupted = 1; }

// An interrupt or a termination ends the run at the next frame, as closing the window does, so the
// frames asked for so far are reported and the settings written.
void catchInterrupts() {
  // SDL would turn them into a quit event, which only a window's event queue carries.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction action {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

// The back key pressed and released as Escape would be.
void pressBackKey() {
  engine::TouchInput::dispatchKey(engine::EventKeyboard::KeyCode::KEY_BACK, true);
  engine::TouchInput::dispatchKey(engine::EventKeyboard::KeyCode::KEY_BACK, false);
}

// Presses the back key for the times that have come.
void pressDue(std::vector<HostBackKey>& backKeys, double elapsed) {
  for (HostBackKey& key : backKeys) {
    if (key.done || elapsed + 1e-9 < key.atSeconds) continue;
    key.done = true;
    pressBackKey();
  }
}

int refuse(const std::string& error, const char* program) {
  std::fprintf(stderr, "pomel: %s\n%s", error.c_str(), HostOptions::usage(program).c_str());
  return 2;
}

// The mouse is finger 0 while a button is held; Escape is the back key. False when the window
// was closed.
bool pumpWindowEvents() {
  SDL_Event event;
  bool open = true;
  while (SDL_PollEvent(&event)) {
    const intptr_t finger = 0;
    float x = 0.f;
    float y = 0.f;
    switch (event.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_MOUSEBUTTONDOWN:
        x = static_cast<float>(event.button.x);
        y = static_cast<float>(event.button.y);
        engine::TouchInput::touchesBegin(1, &finger, &x, &y);
        break;
      case SDL_MOUSEMOTION:
        if (event.motion.state & SDL_BUTTON_LMASK) {
          x = static_cast<float>(event.motion.x);
          y = static_cast<float>(event.motion.y);
          engine::TouchInput::touchesMove(1, &finger, &x, &y);
        }
        break;
      case SDL_MOUSEBUTTONUP:
        x = static_cast<float>(event.button.x);
        y = static_cast<float>(event.button.y);
        engine::TouchInput::touchesEnd(1, &finger, &x, &y);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (event.key.keysym.sym == SDLK_ESCAPE && !event.key.repeat) {
          engine::TouchInput::dispatchKey(engine::EventKeyboard::KeyCode::KEY_BACK, event.type == SDL_KEYDOWN);
        }
        break;
      default:
        break;
    }
  }
  return open;
}

// Saves the frames whose time has come; false when one of them could not be saved.
bool saveDue(std::vector<HostScreenshot>& screenshots, double elapsed) {
  bool allSaved = true;
  for (HostScreenshot& shot : screenshots) {
    if (shot.done || elapsed + 1e-9 < shot.atSeconds) {
      continue;
    }
    shot.done = true;
    if (!engine::Graphics::hasLastFrame()) {
      std::fprintf(stderr, "pomel: --screenshot %s: no frame to save, none was drawn\n", shot.argument.c_str());
      allSaved = false;
    } else if (engine::Graphics::saveLastFrame(shot.path)) {
      std::printf("pomel: frame at %.2f s saved to %s\n", elapsed, shot.path.c_str());
      // Out at once, so that a script driving the window can wait for the frame.
      std::fflush(stdout);
    } else {
      std::fprintf(stderr, "pomel: --screenshot %s: could not write %s\n", shot.argument.c_str(), shot.path.c_str());
      allSaved = false;
    }
  }
  return allSaved;
}

// The frames the run ended before; false when there was one.
bool reportMissed(const std::vector<HostScreenshot>& screenshots, double elapsed) {
  bool none = true;
  for (const HostScreenshot& shot : screenshots) {
    if (shot.done) continue;
    std::fprintf(stderr, "pomel: --screenshot %s: not saved, the run ended at %.2f s\n", shot.argument.c_str(),
                 elapsed);
    none = false;
  }
  return none;
}

// Everything before the game's application exists: the clock and calendar, the resource folders,
// the threads and the GL driver, the sounds, and the frame size held against the GL's largest.
// False, with `error` set, when the frame size is refused.
bool prepareHost(const HostOptions& options, bool window, std::string& error) {
  if (!window) {
    engine::Clock::useManualTime(10000);
    engine::Clock::useFixedCalendar(kHeadlessCalendarSeconds);
    // Sound still runs, unheard, so that its timings hold as on a device.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }

  ResourceFolders::use(options.resources, POMEL_PACK_DIR, POMEL_RESOURCES_DIR);
  // The first frame's reading overlaps loading the GL driver, the longest step of starting. Its
  // threads start first: one started while the driver loads waits for the loading.
  GameApplication::prepareLaunch();
  if (!window) {
    engine::GLContext::prepareHeadless(options.width, options.height);
  }
  // The sounds open the settings store. A frame larger than the game's own size may yet be
  // refused: then the GL is asked first, so that a refused run touches no stored file.
  const bool mayBeRefused = options.width > HostOptions::kDefaultWidth || options.height > HostOptions::kDefaultHeight;
  if (!mayBeRefused) {
    GameApplication::prepareLaunchSounds();
  }

  // Checked before any buffer of that size is made: some drivers write past their own memory
  // when asked for a larger one instead of refusing it.
  int largestSide = engine::Graphics::largestFrameSide(window, kTitle);
  if (largestSide <= 0) {
    largestSide = HostOptions::kLargestSideWithoutGL;
  }
  if (!options.checkFrameSize(largestSide, error)) {
    return false;
  }
  if (mayBeRefused) {
    GameApplication::prepareLaunchSounds();
  }
  return true;
}

// The frame loop, until the run's end, the window's closing, an interrupt or the game's own end;
// false when a frame asked for was not saved.
bool runFrames(HostOptions& options, bool window, engine::Director* director) {
  const double seconds = options.runSeconds(window);
  const double interval = director->getAnimationInterval();
  const int64_t start = engine::Clock::milliseconds();
  engine::FramePacer pacer(interval);
  double elapsed = 0.0;
  bool saved = true;
  while (elapsed < seconds && !g_interrupted) {
    if (window) {
      if (!pumpWindowEvents()) {
        break;
      }
      director->mainLoop();
    } else {
      // The workers run on real time and the frames on the settable clock: a result taken one
      // frame later would end the loading one frame later. With every result in before each
      // frame, they are taken on the same frames in every run; the clock waits meanwhile.
      VoLayerJsonPreload::getInstance()->waitUntilIdle();
      engine::TextureCache::getInstance()->waitUntilIdle();
      director->mainLoop(static_cast<float>(interval));
    }
    pacer.frameDone(window);
    elapsed = static_cast<double>(engine::Clock::milliseconds() - start) / 1000.0;
    saved = saveDue(options.screenshots, elapsed) && saved;
    pressDue(options.backKeys, elapsed);
    if (director->isEnded()) {
      break;
    }
  }
  engine::logRepeatSummary();
  saved = reportMissed(options.screenshots, elapsed) && saved;
  std::printf("pomel: ran %.2f s in %llu frames; %s\n", elapsed, static_cast<unsigned long long>(pacer.frames()),
              pacer.summary().c_str());
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  HostOptions options;
  std::string error;
  if (!options.parse(argc - 1, argv + 1, error)) {
    return refuse(error, argv[0]);
  }
  if (options.help) {
    std::fputs(HostOptions::usage(argv[0]).c_str(), stdout);
    return 0;
  }
  catchInterrupts();
  DEBUG_APP = options.debugMenu;
  // A newcomer's log: what was loaded, missing or failed, each once.
  engine::setLogRepeats(options.verbose);
  const bool window = options.window && engine::GLContext::hasDisplay();
  if (options.window && !window) {
    std::fprintf(stderr, "pomel: no display, running off-screen\n");
  }
  if (!prepareHost(options, window, error)) {
    return refuse(error, argv[0]);
  }

  GameApplication app;
  app.initGLContextAttrs();
  engine::Director* director = engine::Director::getInstance();
  engine::GLView* view = engine::GLView::create(
      kTitle, engine::Size(static_cast<float>(options.width), static_cast<float>(options.height)));
  director->setOpenGLView(view);
  if (!options.screenshots.empty()) {
    engine::Graphics::setKeepLastFrame(window);
  }
  if (!engine::Graphics::start(view, window)) {
    std::fprintf(stderr, "pomel: no GL, frames are not drawn\n");
  }
  if (!app.applicationDidFinishLaunching()) {
    std::fprintf(stderr, "pomel: the game did not launch\n");
    return 1;
  }
  return runFrames(options, window, director) ? 0 : 1;
}
