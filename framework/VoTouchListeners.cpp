/*
 * Connects a node to the engine's touch dispatch: it creates the listeners, and their callbacks
 * forward every touch to the VoBase handlers. The usual path runs from autoAddTouchEventListener,
 * which turns the node's flags into a request, through addTouchEventListener, which fills in what
 * is missing, to removeTouchEventListener. The callbacks capture the host as a bare pointer, so
 * the listeners must leave the dispatcher before the host is destroyed.
 */
#include "framework/VoTouchListeners.h"

#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/EventListenerTouchAllAtOnce.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/nodes/Node.h"
#include "framework/VoBase.h"

namespace {

// Every listener set is the part of a VoBase (its constructor is open to VoBase alone).
VoBase& host(VoTouchListeners& listeners) { return static_cast<VoBase&>(listeners); }

// The event the Java bridge posts just before a full-screen advertisement covers the game.
constexpr const char* kAdStartedTouchEnd = "kuAdStartedTouchEnd";

engine::EventDispatcher* dispatcher() {
  return engine::Director::getInstance()->getEventDispatcher();
}

// A callback may remove the node (or its parent) and drop the last reference to it; the handler
// that called it still reads the node, so the node lives until the handler returns.
using NodeHold = const engine::RefPtr<engine::Node>;

}  // namespace

VoTouchListeners::VoTouchListeners() = default;
VoTouchListeners::~VoTouchListeners() = default;

// From a nonzero priority, the new number reaches held listeners at once. From 0 it is stored only
// while no touch listener is held, and otherwise the call is ignored. A listener the dispatcher
// has dropped still counts as held until addTouchEventListener or removeTouchEventListener clears
// the pointer.
void VoTouchListeners::setTouchPriority(int priority) {
  if (touchPriority_ != 0) {
    touchPriority_ = priority;
    if (oneByOneListener_) dispatcher()->setPriority(oneByOneListener_, priority);
    if (allAtOnceListener_) dispatcher()->setPriority(allAtOnceListener_, priority);
  } else if (!oneByOneListener_ && !allAtOnceListener_) {
    // A node that already listens in tree order keeps that order.
    touchPriority_ = priority;
  }
}

void VoTouchListeners::setTouchSwallowsTouches(bool swallow) {
  if (swallow != touchSwallowsTouches_ && oneByOneListener_) {
    oneByOneListener_->setSwallowTouches(swallow);
  }
  // Stored even without a listener, because addOneByOneListener reads it when it creates one.
  touchSwallowsTouches_ = swallow;
}

void VoTouchListeners::setAutoRegisterTouchEventListener(bool on, bool recursive) {
  autoRegisterTouchEventListener_ = on;
  if (!recursive) return;
  engine::Node* node = host(*this).nodeInstance();
  if (!node) return;
  for (engine::Node* child : node->getChildren()) {
    // A child that is not a VoBase is skipped together with everything below it.
    if (VoBase* base = VoBase::convertToVoBase(child)) {
      base->setAutoRegisterTouchEventListener(on, true);
    }
  }
}

// This only adds: a listener whose flags have since been turned off stays until
// removeTouchEventListener, and a flag turned on later needs another call.
void VoTouchListeners::autoAddTouchEventListener() {
  if (!autoRegisterTouchEventListener_) return;
  const VoBase& base = host(*this);
  addTouchEventListener(base.isClickAble() || base.isMoveAble(),
                        base.isZoomAble() || base.isRotateAble());
}

void VoTouchListeners::addTouchEventListener(bool oneByOne, bool allAtOnce) {
  engine::EventDispatcher* events = dispatcher();
  engine::Node* node = host(*this).nodeInstance();
  // A listener the dispatcher dropped on its own (the node's cleanup) is forgotten here too.
  if (oneByOneListener_ && !oneByOneListener_->isRegistered()) oneByOneListener_ = nullptr;
  if (allAtOnceListener_ && !allAtOnceListener_->isRegistered()) allAtOnceListener_ = nullptr;
  // A listener that is still registered is kept, so repeated calls do not deliver a touch twice.
  if (oneByOne && !oneByOneListener_) addOneByOneListener(events, node);
  if (allAtOnce && !allAtOnceListener_) addAllAtOnceListener(events, node);
}

void VoTouchListeners::addOneByOneListener(engine::EventDispatcher* events, engine::Node* node) {
  VoBase* base = &host(*this);
  auto* listener = engine::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(touchSwallowsTouches_);
  listener->onTouchBegan = [base](engine::Touch* t, engine::Event* e) {
    NodeHold hold(base->nodeInstance());
    return base->touchBegan(t, e);
  };
  listener->onTouchMoved = [base](engine::Touch* t, engine::Event* e) {
    NodeHold hold(base->nodeInstance());
    base->touchMoved(t, e);
  };
  listener->onTouchEnded = [base](engine::Touch* t, engine::Event* e) {
    NodeHold hold(base->nodeInstance());
    base->touchEnded(t, e);
  };
  listener->onTouchCancelled = [base](engine::Touch* t, engine::Event* e) {
    NodeHold hold(base->nodeInstance());
    base->touchCancelled(t, e);
  };
  // Tree order needs a node to take its place from, so a host without one is registered by number
  // instead.
  if (touchPriority_ != 0 || !node) {
    events->addEventListenerWithFixedPriority(listener, touchPriority_);
  } else {
    events->addEventListenerWithSceneGraphPriority(listener, node);
  }
  oneByOneListener_ = listener;

  // An ad listener can remain from an earlier registration whose touch listener was dropped. It is
  // taken out first, or one ad event would call onAdStartedTouchEnd twice.
  if (adStartListener_) events->removeEventListener(adStartListener_);
  adStartListener_ = events->addCustomEventListener(
      kAdStartedTouchEnd, [this](engine::EventCustom*) { onAdStartedTouchEnd(); });
}

// The ad listener is set up with the one-by-one listener alone; this function leaves it as it is.
void VoTouchListeners::addAllAtOnceListener(engine::EventDispatcher* events, engine::Node* node) {
  VoBase* base = &host(*this);
  auto* listener = engine::EventListenerTouchAllAtOnce::create();
  using Touches = std::vector<engine::Touch*>;
  listener->onTouchesBegan = [base](const Touches& t, engine::Event* e) {
    NodeHold hold(base->nodeInstance());
    base->touchesBegan(t, e);
  };
  listener->onTouchesMoved = [base](const Touches& t, engine::Event* e) {
    NodeHold hold(base->nodeInstance());
    base->touchesMoved(t, e);
  };
  listener->onTouchesEnded = [base](const Touches& t, engine::Event* e) {
    NodeHold hold(base->nodeInstance());
    base->touchesEnded(t, e);
  };
  listener->onTouchesCancelled = [base](const Touches& t, engine::Event* e) {
    NodeHold hold(base->nodeInstance());
    base->touchesCancelled(t, e);
  };
  if (touchPriority_ != 0 || !node) {
    events->addEventListenerWithFixedPriority(listener, touchPriority_);
  } else {
    events->addEventListenerWithSceneGraphPriority(listener, node);
  }
  allAtOnceListener_ = listener;
}

void VoTouchListeners::removeTouchEventListener() {
  // peekInstance may give null, for example at shutdown; the listeners are then only forgotten,
  // with no dispatcher to remove them from.
  engine::Director* director = engine::Director::peekInstance();
  engine::EventDispatcher* events = director ? director->getEventDispatcher() : nullptr;
  // The parameter is a reference so that the field itself is cleared, and `auto` lets one lambda
  // serve three pointer types. A second removal finds null and does nothing.
  auto drop = [events](auto& listener) {
    if (!listener) return;
    if (events && listener->isRegistered()) events->removeEventListener(listener);
    listener = nullptr;
  };
  drop(adStartListener_);
  drop(oneByOneListener_);
  drop(allAtOnceListener_);
}
