#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

// One finger on the screen: where it is now, where it was at the previous event and where it
// started, in design (world) coordinates, plus its position in the view in pixels (y down).
// Touches copy by value; a copy is a fresh object with its own reference count.
class Touch : public Ref {
 public:
  Touch() = default;
  Touch(const Touch& other);
  Touch& operator=(const Touch& other);

  // The id of the finger: the input slot it occupies (0 for the first finger down, and so on).
  int getID() const { return id_; }
  // Current location in design coordinates.
  Vec2 getLocation() const { return point_; }
  // Location at the previous event of this finger.
  Vec2 getPreviousLocation() const { return previousPoint_; }
  // Location where the finger went down.
  Vec2 getStartLocation() const { return startPoint_; }
  // Current location minus the previous location.
  Vec2 getDelta() const { return point_ - previousPoint_; }
  // Current location in view pixels (origin top-left, y down).
  Vec2 getLocationInView() const { return pointInView_; }

  // Starts the touch: location, previous and start location all become the given point.
  void setTouchInfo(int id, const Vec2& designPoint, const Vec2& viewPoint);
  // Moves the touch: the current location becomes the previous one.
  void moveTo(const Vec2& designPoint, const Vec2& viewPoint);

 private:
  int id_ = 0;
  Vec2 point_, previousPoint_, startPoint_;
  Vec2 pointInView_, previousPointInView_, startPointInView_;
};

}  // namespace engine
