#pragma once

#include <atomic>

namespace engine {

// A reference-counted object. A new object holds one reference; `release` deletes it at zero.
// `autorelease` hands that reference to the pool drained at the end of the frame, which is
// what every `create` function does with the object it returns. The count is atomic because
// background threads take references to shared resources (textures, skeleton data) under
// their caches' locks while the main thread retains and releases the same objects.
class Ref {
 public:
  Ref() = default;
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref();

  // Adds one reference.
  void retain();
  // Drops one reference and deletes the object when none is left.
  void release();
  // Drops one reference when the current autorelease pool is drained; returns this.
  Ref* autorelease();
  // The number of references held now.
  unsigned int getReferenceCount() const { return referenceCount_.load(std::memory_order_acquire); }

 private:
  std::atomic<unsigned int> referenceCount_{1};
};

// A scheduled member function of a target: called with the time since its previous call.
using SEL_SCHEDULE = void (Ref::*)(float);
#define schedule_selector(_SELECTOR) static_cast<engine::SEL_SCHEDULE>(&_SELECTOR)

// Two-phase creation through any initialiser: allocate, run `initialise(object)`, autorelease;
// null when it fails. A lambda written in a class's `create` may call its protected initialisers.
template <typename T, typename Initialise>
T* createAutoreleasedWith(Initialise&& initialise) {
  T* object = new T();
  if (initialise(object)) {
    object->autorelease();
    return object;
  }
  delete object;
  return nullptr;
}

// Two-phase creation: allocate, run `init` with the arguments, autorelease; null when init fails.
template <typename T, typename... Args>
T* createAutoreleased(Args&&... args) {
  return createAutoreleasedWith<T>([&](T* object) { return object->init(static_cast<Args&&>(args)...); });
}

// Retains a new value before releasing the old one, so assigning the same object is safe.
template <typename T>
void assignRetained(T*& slot, T* value) {
  if (value) value->retain();
  if (slot) slot->release();
  slot = value;
}

}  // namespace engine
