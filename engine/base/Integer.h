#pragma once

#include <cstdint>

#include "engine/base/Ref.h"

namespace engine {

// A whole number carried as a reference-counted object, for the places that pass a Ref (posted
// notifications, user objects of nodes).
class Integer : public Ref {
 public:
  // A new autoreleased object holding the value.
  static Integer* create(int32_t value);

  explicit Integer(int32_t value) : value_(value) {}
  int32_t getValue() const { return value_; }

 private:
  int32_t value_;
};

}  // namespace engine
