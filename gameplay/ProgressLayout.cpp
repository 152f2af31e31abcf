/*
 * Helpers shared by the progress bars: one builds and places the layout document, the other plays
 * its slides and makes sure the end callback is run even when there is nothing to play.
 */
#include "gameplay/ProgressLayout.h"

#include "document/VoActionTimeline.h"
#include "document/VoLayerJson.h"
#include "engine/core/Director.h"
#include "engine/platform/Log.h"
#include "shell/Common.h"

VoLayerJson* addProgressLayout(VoLayer* bar, const char* file, const char* who) {
  VoLayerJson* layout = VoLayerJson::create(file);
  if (!layout) {
    engine::logPrint(engine::LogPriority::DEBUG, "VoUtils", "%s: cannot build the document %s", who, file);
    return nullptr;
  }
  const engine::Size window = engine::Director::getInstance()->getWinSize();
  // The anchor must count for positioning, or the layout's corner would sit at the window's
  // centre. A 1000 by 600 window puts its middle at (500, 300).
  layout->setIgnoreAnchorPointForPosition(false);
  layout->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  layout->setPosition(engine::Vec2(window.width / 2, window.height / 2));
  layout->setScale(TO_SCALE_HEIGHT);
  bar->addChild(layout, 0);
  return layout;
}

void playProgressSlide(VoLayerJson* layout, const char* name, const std::function<void()>& onEnd) {
  VoActionTimeline* timeline = layout->playAnimation(name, false, false, nullptr, nullptr);
  if (!timeline) {
    // Here onEnd runs before this function returns, so callers must set their flags first.
    if (onEnd) onEnd();
    return;
  }
  if (onEnd) timeline->setLastFrameCallFunc(onEnd);
}
