/*
 * Keeps the finger's position history in design and view coordinates side by side: setTouchInfo
 * sets every entry to one point, and moveTo shifts both histories by one step.
 */
#include "engine/core/Touch.h"

namespace engine {

Touch::Touch(const Touch& other) : Ref() { *this = other; }

Touch& Touch::operator=(const Touch& other) {
  // Only the finger's data is copied; the reference count belongs to each object.
  id_ = other.id_;
  point_ = other.point_;
  previousPoint_ = other.previousPoint_;
  startPoint_ = other.startPoint_;
  pointInView_ = other.pointInView_;
  previousPointInView_ = other.previousPointInView_;
  startPointInView_ = other.startPointInView_;
  return *this;
}

void Touch::setTouchInfo(int id, const Vec2& designPoint, const Vec2& viewPoint) {
  id_ = id;
  point_ = previousPoint_ = startPoint_ = designPoint;
  pointInView_ = previousPointInView_ = startPointInView_ = viewPoint;
}

void Touch::moveTo(const Vec2& designPoint, const Vec2& viewPoint) {
  // Saved before point_ is overwritten: after a move from (10, 10) to (15, 10), getDelta gives (5,
  // 0).
  previousPoint_ = point_;
  previousPointInView_ = pointInView_;
  point_ = designPoint;
  pointInView_ = viewPoint;
}

}  // namespace engine
