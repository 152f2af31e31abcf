// The game as the main job: makes the engine's view, launches the game's application and runs the
// frame loop. Headless by default (off-screen GL, frames of exactly 1/60 s on a settable clock, so
// every run is the same); in a window with --window when a display exists, on the real clock,
// with the mouse as a finger and Escape as the back key. Saves the frames asked for and exits 0.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventKeyboard.h"
#include "engine/core/GLView.h"
#include "engine/core/Graphics.h"
#include "engine/core/TouchInput.h"
#include "engine/platform/Clock.h"
#include "platform/ResourceFolders.h"
#include "shell/GameApplication.h"

namespace {

struct Screenshot {
  double atSeconds;
  std::string path;
  bool saved = false;
};

struct Settings {
  std::string resources;
  float width = 1363.f;
  float height = 768.f;
  double seconds = 16.0;
  bool window = false;
  std::vector<Screenshot> screenshots;
};

void usage(FILE* out, const char* program) {
  std::fprintf(out,
               "usage: %s [--resources DIR] [--size WxH] [--seconds S] [--screenshot S:FILE]... [--window]\n"
               "  --resources DIR     a resource folder ahead of the placeholder pack\n"
               "  --size WxH          the frame size in pixels (1363x768 by default)\n"
               "  --seconds S         how long to run, in game seconds (16 by default)\n"
               "  --screenshot S:FILE saves the frame shown at S seconds (PNG, or JPEG by extension)\n"
               "  --window            a window instead of off-screen frames, when a display exists\n",
               program);
}

bool parse(int argc, char** argv, Settings& settings) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--resources" && hasValue) {
      settings.resources = argv[++i];
    } else if (arg == "--size" && hasValue) {
      if (std::sscanf(argv[++i], "%fx%f", &settings.width, &settings.height) != 2 || settings.width < 1.f ||
          settings.height < 1.f) {
        return false;
      }
    } else if (arg == "--seconds" && hasValue) {
      settings.seconds = std::atof(argv[++i]);
    } else if (arg == "--screenshot" && hasValue) {
      const std::string value = argv[++i];
      const size_t colon = value.find(':');
      if (colon == std::string::npos || colon + 1 >= value.size()) {
        return false;
      }
      settings.screenshots.push_back({std::atof(value.substr(0, colon).c_str()), value.substr(colon + 1)});
    } else if (arg == "--window") {
      settings.window = true;
    } else {
      return false;
    }
  }
  return true;
}

bool hasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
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

void saveDue(std::vector<Screenshot>& screenshots, double elapsed) {
  for (Screenshot& shot : screenshots) {
    if (shot.saved || elapsed + 1e-9 < shot.atSeconds) {
      continue;
    }
    shot.saved = true;
    if (engine::Graphics::saveLastFrame(shot.path)) {
      std::printf("pomel: frame at %.2f s saved to %s\n", elapsed, shot.path.c_str());
    } else {
      std::fprintf(stderr, "pomel: no frame to save to %s\n", shot.path.c_str());
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    usage(stdout, argv[0]);
    return 0;
  }
  if (!parse(argc, argv, settings)) {
    usage(stderr, argv[0]);
    return 2;
  }
  const bool window = settings.window && hasDisplay();
  if (settings.window && !window) {
    std::fprintf(stderr, "pomel: no display, running off-screen\n");
  }
  if (!window) {
    engine::Clock::useManualTime(10000);
    // Sound still runs, unheard, so that its timings hold as on a device.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  ResourceFolders::use(settings.resources, POMEL_PACK_DIR, POMEL_RESOURCES_DIR);

  GameApplication app;
  app.initGLContextAttrs();
  engine::Director* director = engine::Director::getInstance();
  engine::GLView* view = engine::GLView::create("Pomel Game", engine::Size(settings.width, settings.height));
  director->setOpenGLView(view);
  if (!settings.screenshots.empty()) {
    engine::Graphics::setKeepLastFrame(window);
  }
  if (!engine::Graphics::start(view, window)) {
    std::fprintf(stderr, "pomel: no GL, frames are not drawn\n");
  }
  if (!app.applicationDidFinishLaunching()) {
    std::fprintf(stderr, "pomel: the game did not launch\n");
    return 1;
  }

  const double interval = director->getAnimationInterval();
  const int64_t start = engine::Clock::milliseconds();
  double elapsed = 0.0;
  while (elapsed < settings.seconds) {
    if (window) {
      if (!pumpWindowEvents()) {
        break;
      }
      director->mainLoop();
      SDL_Delay(static_cast<Uint32>(interval * 1000.0));
    } else {
      director->mainLoop(static_cast<float>(interval));
    }
    elapsed = static_cast<double>(engine::Clock::milliseconds() - start) / 1000.0;
    saveDue(settings.screenshots, elapsed);
    if (director->isEnded()) {
      break;
    }
  }
  saveDue(settings.screenshots, settings.seconds);
  std::printf("pomel: ran %.2f s in %llu frames\n", elapsed, static_cast<unsigned long long>(director->getTotalFrames()));
  return 0;
}
