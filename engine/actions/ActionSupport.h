#pragma once

// Helpers shared by the action sources; not part of the engine's public interface.

namespace engine {
namespace actionsupport {

// The last phase of a `create`: the initialised action autoreleased, or null (and deleted) when
// its init failed.
template <typename T>
T* finishCreate(T* action, bool initialised) {
  if (!initialised) {
    delete action;
    return nullptr;
  }
  action->autorelease();
  return action;
}

}  // namespace actionsupport
}  // namespace engine
