// The headless host until the game's shell exists: a small engine scene run for a number of
// frames, reporting what ran.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Clock.h"
#include "engine/core/Graphics.h"

namespace {

// Where to save the last frame (--screenshot); empty for none.
std::string g_screenshotPath;

// Draws for real: off-screen by default, in a window when a display is present.
void startGraphics(engine::GLView* view) {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool window = (x11 && *x11) || (wayland && *wayland);
  if (!g_screenshotPath.empty()) engine::Graphics::setKeepLastFrame(window);
  if (!engine::Graphics::start(view, window)) std::fprintf(stderr, "pomel: no GL, frames are not drawn\n");
}

class DemoApp : public engine::Application {
 public:
  bool applicationDidFinishLaunching() override {
    using namespace engine;
    Director* director = Director::getInstance();
    GLView* view = GLView::create("Pomel Game", Size(1920, 1080));
    view->setDesignResolutionSize(1363, 768, ResolutionPolicy::NO_BORDER);
    director->setOpenGLView(view);
    startGraphics(view);
    director->setAnimationInterval(1.0 / 60.0);

    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(40, 90, 160, 255)), -1);

    spinner_ = LayerColor::create(Color4B(250, 200, 40, 255), 120, 120);
    spinner_->setIgnoreAnchorPointForPosition(false);
    spinner_->setPosition(340, 384);
    spinner_->runAction(RepeatForever::create(RotateBy::create(1.f, 90.f)));
    scene->addChild(spinner_);

    mover_ = LayerColor::create(Color4B(230, 80, 80, 255), 80, 80);
    mover_->setPosition(600, 200);
    mover_->runAction(Sequence::create(EaseInOut::create(MoveBy::create(1.f, Vec2(300, 0)), 2.f),
                                       CallFunc::create([this] { ++sequencesDone_; }), nullptr));
    scene->addChild(mover_);

    fader_ = LayerColor::create(Color4B(255, 255, 255, 255), 200, 60);
    fader_->setPosition(900, 600);
    fader_->runAction(Spawn::create(FadeOut::create(1.5f), ScaleTo::create(1.5f, 0.5f), nullptr));
    scene->addChild(fader_);

    scene->schedule([this](float) { ++ticks_; }, 0.25f, "tick");
    director->runWithScene(scene);
    return true;
  }
  void applicationDidEnterBackground() override { engine::Director::getInstance()->stopAnimation(); }
  void applicationWillEnterForeground() override { engine::Director::getInstance()->startAnimation(); }

  void report() const {
    engine::Director* director = engine::Director::getInstance();
    std::printf("frames: %llu, clock: %lld ms\n",
                static_cast<unsigned long long>(director->getTotalFrames()),
                static_cast<long long>(engine::Clock::milliseconds()));
    std::printf("spinner rotation: %.1f degrees\n", spinner_->getRotation());
    std::printf("mover position: (%.1f, %.1f), sequences done: %d\n", mover_->getPositionX(),
                mover_->getPositionY(), sequencesDone_);
    std::printf("fader opacity: %d, scale: %.2f\n", fader_->getOpacity(), fader_->getScale());
    std::printf("quarter-second ticks: %d\n", ticks_);
  }

 private:
  engine::Node* spinner_ = nullptr;
  engine::Node* mover_ = nullptr;
  engine::Node* fader_ = nullptr;
  int sequencesDone_ = 0;
  int ticks_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  int frames = 120;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frames = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
      g_screenshotPath = argv[++i];
    } else if (std::strcmp(argv[i], "--help") == 0) {
      std::printf("usage: %s [--frames N] [--screenshot file.png]  (runs N frames of 1/60 s, 120 by default;\n"
                  "saves the last frame)\n", argv[0]);
      return 0;
    } else {
      std::fprintf(stderr, "usage: %s [--frames N] [--screenshot file.png]\n", argv[0]);
      return 2;
    }
  }
  if (frames < 0) frames = 0;
  // Frames of exactly one interval: the run is the same on every machine.
  engine::Clock::useManualTime(10000);
  DemoApp app;
  const int status = app.run(frames);
  if (status != 0) return status;
  app.report();
  if (!g_screenshotPath.empty()) {
    if (!engine::Graphics::saveLastFrame(g_screenshotPath)) {
      std::fprintf(stderr, "pomel: cannot save the last frame to %s\n", g_screenshotPath.c_str());
      return 1;
    }
    std::printf("last frame saved to %s\n", g_screenshotPath.c_str());
  }
  return 0;
}
