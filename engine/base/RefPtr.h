#pragma once

#include <cstddef>
#include <utility>

namespace engine {

// A held reference to a reference-counted object: it retains what it is given and releases it
// when it lets go (reassigned, reset or destroyed), so a member that keeps an object alive says
// so in its type instead of a comment and a release in the destructor. It converts to the plain
// pointer, which is what the engine's calls take.
template <typename T>
class RefPtr {
 public:
  // Constant-initialised when empty, so a held reference at namespace scope is ready before any
  // other file's initialisation can reach it.
  constexpr RefPtr() = default;
  constexpr RefPtr(std::nullptr_t) {}
  // Retains the object: the caller keeps its own reference (an autoreleased one from `create`).
  RefPtr(T* object) : object_(object) {
    if (object_) object_->retain();
  }
  RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
  RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  template <typename U>
  RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
  ~RefPtr() {
    if (object_) object_->release();
  }

  // Takes over a reference the caller owns (one from `new`) without adding another.
  static RefPtr adopt(T* object) {
    RefPtr held;
    held.object_ = object;
    return held;
  }

  RefPtr& operator=(const RefPtr& other) {
    reset(other.object_);
    return *this;
  }
  RefPtr& operator=(RefPtr&& other) noexcept {
    if (this != &other) {
      T* old = std::exchange(object_, std::exchange(other.object_, nullptr));
      if (old) old->release();
    }
    return *this;
  }
  RefPtr& operator=(T* object) {
    reset(object);
    return *this;
  }
  RefPtr& operator=(std::nullptr_t) {
    reset();
    return *this;
  }

  // Retains the new object before releasing the old one, so holding the same object again is safe,
  // and releases only after the member changed, so a destructor that reaches back sees the new one.
  void reset(T* object = nullptr) {
    if (object) object->retain();
    T* old = std::exchange(object_, object);
    if (old) old->release();
  }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  operator T*() const { return object_; }

 private:
  T* object_ = nullptr;
};

}  // namespace engine
