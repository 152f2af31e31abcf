#pragma once

#include "scenes/restaurant/RestaurantPopup.h"

namespace restaurant_test {

// A widget or pop-up of the restaurant built from a layout document that is not there.
template <typename T>
class OnMissingDocument : public T {
 public:
  static constexpr const char* kDocument = "game/json/no_such_document.json";
  static T* create() { return RestaurantPopup::create<T>(new OnMissingDocument()); }

 protected:
  const char* getLayoutDocument() const override { return kDocument; }
};

}  // namespace restaurant_test
