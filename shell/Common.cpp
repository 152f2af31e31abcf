#include "shell/Common.h"

#include "engine/core/Director.h"

namespace {
// Compared in single precision, strictly greater.
constexpr float kWideScreenRatio = 1.8277777f;
constexpr float kPlayableWidth = 1363.f;
constexpr float kPlayableHeight = 768.f;
}  // namespace

KuAudioControllerT<SoundTemplate> Common::sound;

bool Common::isWideScreenDevice() {
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  if (win.width <= 0.f || win.height <= 0.f) {
    return false;
  }
  if (win.width > win.height) {
    return win.width / win.height > kWideScreenRatio;
  }
  return win.height / win.width > kWideScreenRatio;
}

engine::Size Common::getVisibleSize() {
  if (isWideScreenDevice()) {
    return engine::Size(kPlayableWidth, kPlayableHeight);
  }
  return engine::Director::getInstance()->getVisibleSize();
}

engine::Vec2 Common::getVisibleOrigin() {
  if (isWideScreenDevice()) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    return engine::Vec2((win.width - kPlayableWidth) * 0.5f, 0.f);
  }
  return engine::Director::getInstance()->getVisibleOrigin();
}
