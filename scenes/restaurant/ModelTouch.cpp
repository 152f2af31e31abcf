/*
 * Turns a touch on a character's figure into a tap or a drift. onTouchAble() takes the
 * restaurant's touch lock, onWillMoveTo() reports movement to it, and onTouchEnded() releases it
 * before acting on a tap: the bubble comes first, then the chef callback.
 */
#include "scenes/restaurant/ModelTouch.h"

#include "engine/base/RefPtr.h"
#include "framework/TouchBinder.h"
#include "scenes/restaurant/Model.h"
#include "scenes/restaurant/RestaurantTouchLock.h"

void ModelTouch::bind(VoBase* figure) {
  TouchBinder::bind(figure, this, &ModelTouch::onTouchAble, &ModelTouch::onWillMoveTo, &ModelTouch::onTouchEnded);
}

bool ModelTouch::onTouchAble(engine::Node*, VoTouchEvent* event) {
  return RestaurantTouchLock::takeFor(event, touchMoved_, touchStart_);
}

bool ModelTouch::onWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  RestaurantTouchLock::endOnDrift(node, event, touchMoved_, touchStart_);
  return false;
}

void ModelTouch::onTouchEnded(engine::Node* node, VoTouchEvent*) {
  // The owner may remove the model, and with it this part, from inside the calls below.
  engine::RefPtr<Model> keep(&model_);
  if (touchMoved_) {
    RestaurantTouchLock::release();
    return;
  }
  RestaurantTouchLock::releaseAfterTap(node);
  VoBase* figure = VoBase::convertToVoBase(node);
  if (model_.getBubble()) model_.skeletonClicked();
  if (chefClickCallBack_) {
    if (figure) figure->setEnabled(false, true);
    // A copy is called, so the callback may replace or clear chefClickCallBack_ while it runs.
    const std::function<void(RestaurantEntry)> callback = chefClickCallBack_;
    callback(RestaurantEntry::Staff);
  }
}
