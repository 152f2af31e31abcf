#pragma once

#include <vector>

namespace engine {

class Ref;

// Holds the references handed over by `Ref::autorelease` until the end of the frame.
class AutoreleasePool {
 public:
  static AutoreleasePool* getInstance();

  // Takes over one reference of the object.
  void addObject(Ref* object);
  // Releases every object added so far (objects released during the drain go into the next one).
  void clear();
  // Whether the object has a pending release in this pool.
  bool contains(const Ref* object) const;
  size_t size() const { return objects_.size(); }

 private:
  std::vector<Ref*> objects_;
  std::vector<Ref*> draining_;
};

}  // namespace engine
