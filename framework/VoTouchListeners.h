#pragma once

#include "engine/base/RefPtr.h"

namespace engine {
class EventDispatcher;
class EventListenerCustom;
class EventListenerTouchAllAtOnce;
class EventListenerTouchOneByOne;
class Node;
}  // namespace engine

class VoBase;

// The engine listeners that bring a framework node its touches: one by one for taps and drags,
// all at once for two-finger gestures, and the advertisement's notice that ends a touch. VoBase
// is the only one of them: the listeners hand the touches to its handlers.
class VoTouchListeners {
 public:
  VoTouchListeners(const VoTouchListeners&) = delete;
  VoTouchListeners& operator=(const VoTouchListeners&) = delete;

  // Registers what the current flags need (click or move: one by one; zoom or rotate: all at once).
  virtual void autoAddTouchEventListener();
  // Creates and registers the listeners asked for that are still missing.
  virtual void addTouchEventListener(bool oneByOne, bool allAtOnce);
  virtual void removeTouchEventListener();

  // 0: listeners follow the node tree; other: a fixed listener priority.
  void setTouchPriority(int priority);
  int getTouchPriority() const { return touchPriority_; }
  void setTouchSwallowsTouches(bool swallow);
  bool isTouchSwallowsTouches() const { return touchSwallowsTouches_; }
  // Whether enter and exit register and remove the listeners; registers nothing by itself.
  void setAutoRegisterTouchEventListener(bool on, bool recursive = false);

 protected:
  ~VoTouchListeners();
  // A full-screen advertisement is about to cover the game.
  virtual void onAdStartedTouchEnd() = 0;

  bool touchSwallowsTouches_ = true;
  int touchPriority_ = 0;
  // Retained by the mixin as well as by the dispatcher, so that a dispatcher that dropped them
  // (a node's cleanup) leaves no dangling pointer here.
  engine::RefPtr<engine::EventListenerTouchOneByOne> oneByOneListener_;
  engine::RefPtr<engine::EventListenerTouchAllAtOnce> allAtOnceListener_;
  engine::RefPtr<engine::EventListenerCustom> adStartListener_;
  bool autoRegisterTouchEventListener_ = true;

 private:
  // Only a VoBase is one: the listeners call its handlers.
  VoTouchListeners();
  friend class VoBase;
  void addOneByOneListener(engine::EventDispatcher* events, engine::Node* node);
  void addAllAtOnceListener(engine::EventDispatcher* events, engine::Node* node);
};
