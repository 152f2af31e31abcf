#include "scenes/dishes/P006_02.h"

#include <vector>

#include "document/VoLayerJson.h"

namespace {

constexpr const char* kTray = "plate_snail";
constexpr int kBakeSeconds = 5;
// After the bake: the door opens this long after the ding, and the pastry leaves this long after
// the door has opened (and the layout is off this long before the next step).
constexpr float kOpenAfterBake = 1.f;
constexpr float kFinishAfterOpen = 1.f;
constexpr float kLeaveAfterFinish = 2.f;

const PBase::Registration<P006_02> s_loader(GAME_P006_02);

}  // namespace

P006_02::P006_02() { g_bP006PlayTimeSound.fill(false); }

void P006_02::setUpStep() { initScenceData(); }

void P006_02::initScenceData() {
  Oven::Settings settings;
  settings.bakeSeconds = kBakeSeconds;
  settings.tray = kTray;
  settings.tickFlags = &g_bP006PlayTimeSound;
  if (engine::Node* thing = findNode("thing")) {
    if (engine::Node* tray = findChild(thing, kTray)) {
      if (engine::Node* raw = findChild(tray, "Sprite_01")) settings.rawFood.push_back(raw);
      if (engine::Node* done = findChild(tray, "Sprite_02")) settings.doneFood.push_back(done);
    }
  }
  settings.baked = [this] {
    delayExecute(kOpenAfterBake, [this] {
      const float open = oven_.openCover();
      setScore();
      delayExecute(open + kFinishAfterOpen, [this] { ovenFinish(); });
    });
  };
  oven_.setUp(this, std::move(settings));
}

void P006_02::onEnterTransitionDidFinish() {
  CookingStep::onEnterTransitionDidFinish();
  oven_.startGame();
}

void P006_02::setScore() { oven_.setScore(); }

void P006_02::ovenFinish() {
  if (sceneJson) sceneJson->setEnabled(false, true);
  handOverAfter(kLeaveAfterFinish);
}
