#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Event;
class EventCustom;
class EventListener;
class EventListenerCustom;
class Node;

// Delivers touch, keyboard and custom events to listeners.
// A listener with scene-graph priority belongs to a node: it hears events only while the node is
// running and not paused, front-most node first (the reverse of drawing order). Fixed-priority
// listeners hear events by ascending priority: negative ones before the scene graph, positive after.
class EventDispatcher : public Ref {
 public:
  EventDispatcher();
  ~EventDispatcher() override;

  // The dispatcher retains the listener until it is removed.
  void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
  // Fixed priority must not be 0 (0 is the scene graph's).
  void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
  EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                              const std::function<void(EventCustom*)>& callback);
  void removeEventListener(EventListener* listener);
  void removeEventListenersForTarget(Node* target, bool recursive = false);
  void removeCustomEventListeners(const std::string& eventName);
  void removeAllEventListeners();
  void pauseEventListenersForTarget(Node* target, bool recursive = false);
  void resumeEventListenersForTarget(Node* target, bool recursive = false);
  void setPriority(EventListener* listener, int fixedPriority);
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

  void dispatchEvent(Event* event);
  void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

 private:
  struct Registry;
  Registry* registry_ = nullptr;
  bool enabled_ = true;
};

}  // namespace engine
