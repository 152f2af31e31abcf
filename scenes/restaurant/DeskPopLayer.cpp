/*
 * Shows a popup of cloth icons, hands the number of the chosen one to the onSelected_ callback and
 * closes. Setup tags each icon with its number and leaves the popup hidden until it is shown for a
 * floor. The choice is made by the touch handlers, not the click: a press clears moved_ and notes
 * its position, a move of kMoveLimit or more cancels it, and a release without a cancel selects.
 */
#include "scenes/restaurant/DeskPopLayer.h"

#include <new>

#include "document/SceneLookup.h"
#include "document/VoLayerJson.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/nodes/LayerColor.h"
#include "engine/platform/Log.h"
#include "framework/TouchBinder.h"
#include "framework/VoButton.h"
#include "framework/VoLayer.h"
#include "framework/VoTouchEvent.h"
#include "platform/VoUtils.h"
#include "scenes/restaurant/RestaurantPopup.h"

namespace {

constexpr const char* kTag = "DeskPopLayer";
constexpr int kShowPop = 3;
constexpr float kPressSeconds = 0.1f;
constexpr float kPressedScale = 0.9f;

// Stops the earlier press action first, so a release within the 0.1 seconds does not leave two
// scalings pulling at the same node.
void runPressScale(engine::Node* node, float scale) {
  node->stopActionByTag(DeskPopLayer::kPressTag);
  auto* press = engine::ScaleTo::create(kPressSeconds, scale);
  press->setTag(DeskPopLayer::kPressTag);
  node->runAction(press);
}

}  // namespace

DeskPopLayer* DeskPopLayer::create() { return RestaurantPopup::create(new (std::nothrow) DeskPopLayer()); }

bool DeskPopLayer::init() {
  if (!initLayerJson()) return false;
  if (!RestaurantPopup::hostLayout(this, layout_, false, kTag)) {
    // Cleared so that the member does not keep pointing at a layout that was not hosted.
    layout_ = nullptr;
    return false;
  }
  setVisible(false);
  return true;
}

bool DeskPopLayer::initLayerJson() {
  layout_ = RestaurantPopup::createLayout(kTag, getLayoutDocument());
  if (!layout_) return false;
  layout_->setCascadeOpacityEnabled(true);

  const SceneLookup find(kTag, layout_);
  if (VoButton* exit = find.button("close")) {
    exit->setOnClick([this](engine::Node* node, VoTouchEvent* event) { onExitButtonClicked(node, event); });
  }
  for (int i = 1; i <= kCloths; ++i) {
    VoLayer* cloth = find.layer(VoUtils::createFileName("icon", i, 2, "Layer").c_str());
    // A missing icon is skipped and the others keep their own numbers.
    if (!cloth) continue;
    // The release handler passes this tag to the callback, so it must stay the icon's number.
    cloth->setTag(i);
    // Taken before any press shrinks the icon, as this is the scale a release returns to.
    cloth->saveCurrentScale();
    cloth->noClickMoveEffect();
    TouchBinder::bind(cloth, this, &DeskPopLayer::onDeskItemTouchAble, &DeskPopLayer::onDeskItemWillMoveTo,
                      &DeskPopLayer::onDeskItemTouchEnded);
    cloth->setOnClick([this](engine::Node* n, VoTouchEvent* e) { onDeskItemClicked(n, e); });
    if (engine::Node* marker = find.child(cloth, "pos")) marker->setVisible(false);
  }
  return true;
}

void DeskPopLayer::showDeskPopLayer(int floor) {
  floor_ = floor;
  show();
}

void DeskPopLayer::show() {
  if (engine::LayerColor* mask = getMaskLayer()) mask->setVisible(false);
  KuModalDialogEx::show(kShowPop);
}

void DeskPopLayer::close(int) { KuModalDialogEx::close(kShowPop); }

bool DeskPopLayer::hideDeskPopLayer() {
  close(-1);
  soundEnabled = true;
  return true;
}

void DeskPopLayer::onExitButtonClicked(engine::Node*, VoTouchEvent*) { hideDeskPopLayer(); }

bool DeskPopLayer::onDeskItemTouchAble(engine::Node* node, VoTouchEvent* event) {
  if (!node) return false;
  moved_ = false;
  if (event && event->touch) touchStart_ = event->touch->getLocation();
  runPressScale(node, kPressedScale);
  return true;
}

bool DeskPopLayer::onDeskItemWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  if (!event || !event->touch) return false;
  if (event->touch->getLocation().distance(touchStart_) >= kMoveLimit) {
    // Set before the touch is ended, so an end handled during that call already counts as
    // cancelled.
    moved_ = true;
    if (auto* cloth = dynamic_cast<VoBase*>(node)) cloth->endThisTouch(event->touch);
  }
  // The cloths never follow the finger.
  return false;
}

void DeskPopLayer::onDeskItemTouchEnded(engine::Node* node, VoTouchEvent*) {
  auto* cloth = dynamic_cast<VoBase*>(node);
  if (!cloth) return;
  // Runs ahead of the moved_ test so that a cancelled press also regains its size.
  runPressScale(node, cloth->getSavedScaleX());
  if (moved_) return;
  // The callback runs while the popup is still open; closing follows.
  if (onSelected_) onSelected_(node->getTag());
  hideDeskPopLayer();
}

// Left empty because the release has already made the choice; acting here too would report it
// twice.
void DeskPopLayer::onDeskItemClicked(engine::Node*, VoTouchEvent*) {}
