/*
 * Builds a pop-up's content in two steps: createLayout loads a layout document and centres it in
 * the window, and hostLayout passes it to the dialog's init. Both log a failure under the caller's
 * owner name and leave it to the caller to give up.
 */
#include "scenes/restaurant/RestaurantPopup.h"

#include "document/VoLayerJson.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/platform/Log.h"
#include "shell/KuModalDialogEx.h"

VoLayerJson* RestaurantPopup::createLayout(const char* owner, const char* document) {
  VoLayerJson* layout = VoLayerJson::create(document);
  if (!layout) {
    engine::logPrint(engine::LogPriority::WARN, owner, "no layout document %s: the pop-up is not made", document);
    return nullptr;
  }
  const engine::Size window = engine::Director::getInstance()->getWinSize();
  layout->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  // With the flag off the position places the anchor, so the middle of the layer and not its
  // corner lands on the window's centre.
  layout->setIgnoreAnchorPointForPosition(false);
  layout->setPosition(window.width / 2.f, window.height / 2.f);
  return layout;
}

bool RestaurantPopup::hostLayout(KuModalDialogEx* dialog, VoLayerJson* layout, bool removeOnClose, const char* owner) {
  // Held while the dialog takes it in: if that fails the layout goes with this reference.
  engine::RefPtr<VoLayerJson> held(layout);
  if (dialog->init(layout, removeOnClose)) return true;
  engine::logPrint(engine::LogPriority::WARN, owner, "the dialog around %s cannot be made",
                   layout ? layout->getJsonFileName().c_str() : "no layout");
  return false;
}
