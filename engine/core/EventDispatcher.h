#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Event;
class EventCustom;
class EventKeyboard;
class EventListener;
class EventListenerCustom;
class EventTouch;
class Node;
class Touch;

// Delivers touch, keyboard and custom events to listeners.
// A listener with scene-graph priority belongs to a node: it hears events only while the node is
// running and not paused, front-most node first (the reverse of drawing order). Fixed-priority
// listeners hear events by ascending priority: negative ones before the scene graph, positive after.
// Front-most means: a higher global z-order first; then the reverse of the visit, so a child of
// z >= 0 before its parent, the parent before its children of negative z, and among siblings
// the higher z, and among equal z the later added, first. The order is taken from the tree at
// each dispatch, so adding, removing and reordering nodes needs no notice. Listeners of one node
// keep the order in which they were added. A node's listeners are heard even when the node is
// invisible: whoever needs to ignore hidden nodes checks visibility itself.
class EventDispatcher : public Ref {
 public:
  EventDispatcher();
  ~EventDispatcher() override;

  // The dispatcher retains the listener until it is removed.
  void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
  // Lower priorities hear first; negative ones before the node tree, positive ones after. 0
  // belongs to the node tree: such a listener is logged and heard right after the nodes.
  void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
  // Adds a fixed-priority (1) listener of the named custom event; the dispatcher holds it.
  EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                              const std::function<void(EventCustom*)>& callback);
  // Removal also works while an event is being delivered; the listener is not called again.
  void removeEventListener(EventListener* listener);
  // Removes the node's listeners (and those of its descendants when recursive).
  void removeEventListenersForTarget(Node* target, bool recursive = false);
  // Removes every listener of the named custom event, a node's ones too.
  void removeCustomEventListeners(const std::string& eventName);
  void removeAllEventListeners();
  // A paused node's listeners stay registered but hear nothing until resumed.
  void pauseEventListenersForTarget(Node* target, bool recursive = false);
  void resumeEventListenersForTarget(Node* target, bool recursive = false);
  // Changes the priority of a fixed-priority listener; a node's listener keeps the tree's order.
  void setPriority(EventListener* listener, int fixedPriority);
  // A disabled dispatcher delivers nothing.
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

  // Delivers the event now. Listeners added while an event is being delivered hear from the next
  // event on; listeners removed meanwhile are not called again and are released afterwards.
  //
  // Touches: the one-by-one listeners come first, touch by touch, in listener order; a touch
  // claimed by a swallowing listener stops there. Then the all-at-once listeners hear the touches
  // of the event that no one swallowed, together. So a second finger reaches a node's
  // all-at-once listener while its one-by-one listener holds the first finger, unless a
  // swallowing one-by-one listener takes the second finger too.
  void dispatchEvent(Event* event);
  // Delivers a custom event of that name carrying the pointer.
  void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

 private:
  struct Registry;
  void removeAll(std::vector<EventListener*> listeners);
  void setPausedForTarget(Node* target, bool recursive, bool paused);
  static void dropClaims(const std::vector<EventListener*>& listeners,
                         const std::vector<Touch*>& touches);
  // The deliveries of dispatchEvent, one per event type, on the dispatch level it entered.
  void dispatchTouch(EventTouch* event);
  void dispatchKeyboard(EventKeyboard* event);
  void dispatchCustom(EventCustom* event);
  Registry* registry_ = nullptr;
  bool enabled_ = true;
};

}  // namespace engine
