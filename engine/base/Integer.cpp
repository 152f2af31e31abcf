/*
 * Allocates number objects and hands their first reference to the autorelease pool.
 */
#include "engine/base/Integer.h"

namespace engine {

Integer* Integer::create(int32_t value) {
  auto* object = new Integer(value);
  object->autorelease();
  return object;
}

}  // namespace engine
