#include "engine/core/EventDispatcher.h"

#include <algorithm>
#include <deque>
#include <cstdint>
#include <functional>

#include "engine/base/RefPtr.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventKeyboard.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/EventListenerTouchAllAtOnce.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/EventTouch.h"
#include "engine/core/Touch.h"
#include "engine/nodes/Node.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

// One listener as the order of one dispatch sees it.
struct Entry {
  EventListener* listener;
  Node* node;
  float globalZ;
  int fixedPriority;
  // The node's place in the visit, as a key in Frame::keys (see buildVisitKey).
  size_t keyOffset;
  size_t keyLength;
};

// Scratch of one dispatch level; events dispatched from inside a listener use the next level,
// so a steady stream of events reuses the same buffers.
struct Frame {
  std::vector<Entry> oneByOne;
  std::vector<Entry> others;
  std::vector<Touch*> touches;
  std::vector<Touch*> unswallowed;
  std::vector<intptr_t> keys;
  std::vector<Node*> chain;
};

intptr_t indexInParent(const Node* child) {
  const auto& siblings = child->getParent()->getChildren();
  return std::find(siblings.begin(), siblings.end(), child) - siblings.begin();
}

// A key whose ascending order is the order of the visit: the root, then for each step down the
// child's index among its siblings as 2i+1, and last the node itself as 2n, n being its number
// of children of negative z, which the visit draws before it. Two keys differ at the latest
// where one of them ends, because a node's own element is even and a child's is odd.
void buildVisitKey(Frame& frame, Node* node, Entry& entry) {
  frame.chain.clear();
  for (Node* n = node; n; n = n->getParent()) frame.chain.push_back(n);
  // The visit sorts children lazily; sort now so the order matches the next drawing.
  for (Node* n : frame.chain) n->sortAllChildren();
  entry.keyOffset = frame.keys.size();
  // Separate trees are never drawn interleaved; any fixed order between them will do.
  frame.keys.push_back(reinterpret_cast<intptr_t>(frame.chain.back()));
  for (size_t i = frame.chain.size() - 1; i > 0; --i) {
    frame.keys.push_back(2 * indexInParent(frame.chain[i - 1]) + 1);
  }
  const auto& children = node->getChildren();
  const auto firstInFront = std::partition_point(
      children.begin(), children.end(), [](const Node* child) { return child->getLocalZOrder() < 0; });
  frame.keys.push_back(2 * static_cast<intptr_t>(firstInFront - children.begin()));
  entry.keyLength = frame.keys.size() - entry.keyOffset;
}

int group(const Entry& e) {
  if (e.node) return 1;
  return e.fixedPriority < 0 ? 0 : 2;
}

bool hears(const EventListener* listener) {
  if (!listener->isRegistered() || !listener->isEnabled() || listener->isPaused()) return false;
  const Node* node = listener->getAssociatedNode();
  return !node || node->isRunning();
}

}  // namespace

struct EventDispatcher::Registry {
  std::vector<EventListener*> oneByOne;
  std::vector<EventListener*> allAtOnce;
  std::vector<EventListener*> keyboard;
  std::unordered_map<std::string, std::vector<EventListener*>> custom;
  // Listeners by node, so removing a node's listeners needs no scan of all of them.
  std::unordered_map<const Node*, std::vector<EventListener*>> byNode;
  int depth = 0;
  // Removed while a dispatch was running; released when the outermost dispatch returns.
  std::vector<RefPtr<EventListener>> graveyard;
  // A deque, so that a nested dispatch growing it leaves the outer levels in place.
  std::deque<Frame> frames;

  std::vector<EventListener*>* listFor(EventListener* listener) {
    switch (listener->getType()) {
      case EventListener::Type::TOUCH_ONE_BY_ONE: return &oneByOne;
      case EventListener::Type::TOUCH_ALL_AT_ONCE: return &allAtOnce;
      case EventListener::Type::KEYBOARD: return &keyboard;
      case EventListener::Type::CUSTOM:
        return &custom[static_cast<EventListenerCustom*>(listener)->getEventName()];
    }
    return nullptr;
  }

  Frame& enter() {
    if (frames.size() <= static_cast<size_t>(depth)) frames.resize(depth + 1);
    return frames[depth++];
  }

  Frame& current() { return frames[static_cast<size_t>(depth - 1)]; }

  void leave() {
    if (--depth > 0) return;
    // Releasing may destroy nodes that remove further listeners; those go at once now.
    while (!graveyard.empty()) {
      std::vector<RefPtr<EventListener>> dead;
      dead.swap(graveyard);
    }
  }
};

namespace {

// Fills `out` with the listeners that may hear the event, in the order they hear it.
void collect(const std::vector<EventListener*>& listeners, std::vector<Entry>& out, Frame& frame) {
  out.clear();
  frame.keys.clear();
  for (EventListener* listener : listeners) {
    if (!hears(listener)) continue;
    Node* node = listener->getAssociatedNode();
    Entry entry{listener, node, 0.f, listener->getFixedPriority(), 0, 0};
    if (node) {
      entry.globalZ = node->getGlobalZOrder();
      buildVisitKey(frame, node, entry);
    }
    out.push_back(entry);
  }
  const intptr_t* keys = frame.keys.data();
  auto comesFirst = [keys](const Entry& a, const Entry& b) {
    const int ga = group(a), gb = group(b);
    if (ga != gb) return ga < gb;
    if (ga == 1) {
      if (a.globalZ != b.globalZ) return a.globalZ > b.globalZ;
      // Visited later means drawn on top, which hears first.
      return std::lexicographical_compare(keys + b.keyOffset, keys + b.keyOffset + b.keyLength,
                                          keys + a.keyOffset, keys + a.keyOffset + a.keyLength);
    }
    return a.fixedPriority < b.fixedPriority;
  };
  // The lists are in order of registration, which the stable sort keeps among equals.
  std::stable_sort(out.begin(), out.end(), comesFirst);
}

}  // namespace

EventDispatcher::EventDispatcher() : registry_(new Registry()) {}

EventDispatcher::~EventDispatcher() {
  removeAllEventListeners();
  delete registry_;
}

namespace {

bool canRegister(EventListener* listener, const char* how) {
  if (!listener) {
    logPrint(LogPriority::WARN, "engine", "%s: no listener given", how);
    return false;
  }
  if (listener->isRegistered()) {
    logPrint(LogPriority::WARN, "engine", "%s: the listener is registered already", how);
    return false;
  }
  if (!listener->checkAvailable()) {
    logPrint(LogPriority::WARN, "engine", "%s: the listener has no callback to call", how);
    return false;
  }
  return true;
}

}  // namespace

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
  if (!canRegister(listener, "addEventListenerWithSceneGraphPriority")) return;
  if (!node) {
    logPrint(LogPriority::WARN, "engine", "addEventListenerWithSceneGraphPriority: no node given");
    return;
  }
  listener->node_ = node;
  listener->fixedPriority_ = 0;
  listener->paused_ = false;
  listener->registered_ = true;
  listener->retain();
  registry_->listFor(listener)->push_back(listener);
  registry_->byNode[node].push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
  if (!canRegister(listener, "addEventListenerWithFixedPriority")) return;
  if (fixedPriority == 0) {
    logPrint(LogPriority::WARN, "engine",
             "addEventListenerWithFixedPriority: priority 0 belongs to the node tree; "
             "the listener hears after the nodes");
  }
  listener->node_ = nullptr;
  listener->fixedPriority_ = fixedPriority;
  listener->paused_ = false;
  listener->registered_ = true;
  listener->retain();
  registry_->listFor(listener)->push_back(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(
    const std::string& eventName, const std::function<void(EventCustom*)>& callback) {
  EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
  addEventListenerWithFixedPriority(listener, 1);
  return listener->isRegistered() ? listener : nullptr;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
  if (!listener || !listener->isRegistered()) return;
  std::vector<EventListener*>* list = registry_->listFor(listener);
  list->erase(std::remove(list->begin(), list->end(), listener), list->end());
  if (listener->getType() == EventListener::Type::CUSTOM && list->empty()) {
    registry_->custom.erase(static_cast<EventListenerCustom*>(listener)->getEventName());
  }
  if (Node* node = listener->node_) {
    auto it = registry_->byNode.find(node);
    if (it != registry_->byNode.end()) {
      auto& own = it->second;
      own.erase(std::remove(own.begin(), own.end(), listener), own.end());
      if (own.empty()) registry_->byNode.erase(it);
    }
  }
  listener->registered_ = false;
  if (listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE) {
    static_cast<EventListenerTouchOneByOne*>(listener)->claimedTouches_.clear();
  }
  // The registration's reference goes now, or once no dispatch walks the lists any more.
  RefPtr<EventListener> registration = RefPtr<EventListener>::adopt(listener);
  if (registry_->depth > 0) registry_->graveyard.push_back(std::move(registration));
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
  if (!target) return;
  auto it = registry_->byNode.find(target);
  if (it != registry_->byNode.end()) {
    removeAll(it->second);
  }
  if (recursive) {
    for (Node* child : target->getChildren()) removeEventListenersForTarget(child, true);
  }
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
  auto it = registry_->custom.find(eventName);
  if (it == registry_->custom.end()) return;
  removeAll(it->second);
}

void EventDispatcher::removeAllEventListeners() {
  std::vector<EventListener*> all;
  all.insert(all.end(), registry_->oneByOne.begin(), registry_->oneByOne.end());
  all.insert(all.end(), registry_->allAtOnce.begin(), registry_->allAtOnce.end());
  all.insert(all.end(), registry_->keyboard.begin(), registry_->keyboard.end());
  for (auto& [name, listeners] : registry_->custom) {
    all.insert(all.end(), listeners.begin(), listeners.end());
  }
  removeAll(all);
}

void EventDispatcher::removeAll(std::vector<EventListener*> listeners) {
  // Releasing one listener may destroy a node whose destructor removes others of the list:
  // hold them all until the list is done.
  const std::vector<RefPtr<EventListener>> held(listeners.begin(), listeners.end());
  for (EventListener* listener : listeners) removeEventListener(listener);
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
  setPausedForTarget(target, recursive, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
  setPausedForTarget(target, recursive, false);
}

void EventDispatcher::setPausedForTarget(Node* target, bool recursive, bool paused) {
  if (!target) return;
  auto it = registry_->byNode.find(target);
  if (it != registry_->byNode.end()) {
    for (EventListener* listener : it->second) listener->paused_ = paused;
  }
  if (recursive) {
    for (Node* child : target->getChildren()) setPausedForTarget(child, true, paused);
  }
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
  if (!listener || !listener->isRegistered()) return;
  if (listener->node_) {
    logPrint(LogPriority::WARN, "engine",
             "setPriority: a node's listener keeps the node tree's order");
    return;
  }
  listener->fixedPriority_ = fixedPriority;
}

namespace {

void callTouch(EventListenerTouchOneByOne* listener, EventTouch::EventCode code, Touch* touch,
               Event* event) {
  switch (code) {
    case EventTouch::EventCode::MOVED:
      if (listener->onTouchMoved) listener->onTouchMoved(touch, event);
      break;
    case EventTouch::EventCode::ENDED:
      if (listener->onTouchEnded) listener->onTouchEnded(touch, event);
      break;
    case EventTouch::EventCode::CANCELLED:
      if (listener->onTouchCancelled) listener->onTouchCancelled(touch, event);
      break;
    case EventTouch::EventCode::BEGAN:
      break;
  }
}

void callTouches(EventListenerTouchAllAtOnce* listener, EventTouch::EventCode code,
                 const std::vector<Touch*>& touches, Event* event) {
  switch (code) {
    case EventTouch::EventCode::BEGAN:
      if (listener->onTouchesBegan) listener->onTouchesBegan(touches, event);
      break;
    case EventTouch::EventCode::MOVED:
      if (listener->onTouchesMoved) listener->onTouchesMoved(touches, event);
      break;
    case EventTouch::EventCode::ENDED:
      if (listener->onTouchesEnded) listener->onTouchesEnded(touches, event);
      break;
    case EventTouch::EventCode::CANCELLED:
      if (listener->onTouchesCancelled) listener->onTouchesCancelled(touches, event);
      break;
  }
}

}  // namespace

void EventDispatcher::dropClaims(const std::vector<EventListener*>& listeners,
                                 const std::vector<Touch*>& touches) {
  for (EventListener* listener : listeners) {
    auto* oneByOne = static_cast<EventListenerTouchOneByOne*>(listener);
    for (Touch* touch : touches) {
      if (touch) oneByOne->unclaim(touch->getID());
    }
  }
}

void EventDispatcher::dispatchEvent(Event* event) {
  if (!enabled_ || !event) return;
  retain();  // a listener may drop the last other reference to this dispatcher
  registry_->enter();
  event->stopped_ = false;
  switch (event->getType()) {
    case Event::Type::TOUCH: dispatchTouch(static_cast<EventTouch*>(event)); break;
    case Event::Type::KEYBOARD: dispatchKeyboard(static_cast<EventKeyboard*>(event)); break;
    case Event::Type::CUSTOM: dispatchCustom(static_cast<EventCustom*>(event)); break;
  }
  event->currentTarget_ = nullptr;
  registry_->leave();
  release();
}

void EventDispatcher::dispatchTouch(EventTouch* event) {
  Frame& frame = registry_->current();
  const EventTouch::EventCode code = event->getEventCode();
  const bool finishing = code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED;
  collect(registry_->oneByOne, frame.oneByOne, frame);
  collect(registry_->allAtOnce, frame.others, frame);
  // The event's list is copied: a listener may change the event while it is delivered.
  frame.touches.assign(event->getTouches().begin(), event->getTouches().end());
  const std::vector<Touch*>& touches = frame.touches;
  frame.unswallowed.clear();
  if (code == EventTouch::EventCode::BEGAN) dropClaims(registry_->oneByOne, touches);

  for (Touch* touch : touches) {
    if (!touch || event->isStopped()) break;
    const int id = touch->getID();
    bool swallowed = false;
    for (const Entry& entry : frame.oneByOne) {
      auto* listener = static_cast<EventListenerTouchOneByOne*>(entry.listener);
      if (!hears(listener)) continue;
      event->currentTarget_ = entry.node;
      if (code == EventTouch::EventCode::BEGAN) {
        if (listener->onTouchBegan(touch, event)) {
          if (listener->isRegistered()) listener->claim(id);
          swallowed = listener->isSwallowTouches();
        }
      } else if (listener->hasClaimed(id)) {
        callTouch(listener, code, touch, event);
        swallowed = listener->isSwallowTouches();
      }
      if (event->isStopped() || swallowed) break;
    }
    if (!swallowed) frame.unswallowed.push_back(touch);
  }

  // A finished touch is nobody's any more, also for listeners that could not hear its end.
  if (finishing) dropClaims(registry_->oneByOne, touches);

  if (event->isStopped() || frame.unswallowed.empty()) return;
  for (const Entry& entry : frame.others) {
    if (!hears(entry.listener)) continue;
    event->currentTarget_ = entry.node;
    callTouches(static_cast<EventListenerTouchAllAtOnce*>(entry.listener), code, frame.unswallowed, event);
    if (event->isStopped()) break;
  }
}

void EventDispatcher::dispatchKeyboard(EventKeyboard* event) {
  Frame& frame = registry_->current();
  collect(registry_->keyboard, frame.others, frame);
  for (const Entry& entry : frame.others) {
    if (!hears(entry.listener)) continue;
    auto* listener = static_cast<EventListenerKeyboard*>(entry.listener);
    event->currentTarget_ = entry.node;
    const auto& callback = event->isPressed() ? listener->onKeyPressed : listener->onKeyReleased;
    if (callback) callback(event->getKeyCode(), event);
    if (event->isStopped()) break;
  }
}

void EventDispatcher::dispatchCustom(EventCustom* event) {
  auto it = registry_->custom.find(event->getEventName());
  if (it == registry_->custom.end()) return;
  Frame& frame = registry_->current();
  collect(it->second, frame.others, frame);
  for (const Entry& entry : frame.others) {
    if (!hears(entry.listener)) continue;
    event->currentTarget_ = entry.node;
    static_cast<EventListenerCustom*>(entry.listener)->onCustomEvent(event);
    if (event->isStopped()) break;
  }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
  EventCustom event(eventName);
  event.setUserData(userData);
  dispatchEvent(&event);
}

}  // namespace engine
