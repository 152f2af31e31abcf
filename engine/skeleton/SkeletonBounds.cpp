/*
 * Collects the world-space outlines of the bounding boxes attached to a skeleton's slots and
 * answers point queries against them. Queries see the pose of the last update, so it must run
 * again after the skeleton moves or swaps attachments. Below the count, equal positions in the box
 * and polygon lists belong together.
 */
#include "engine/skeleton/SkeletonBounds.h"

#include <algorithm>
#include <cfloat>

#include "engine/skeleton/Skeleton.h"

namespace engine::skel {

void SkeletonBounds::update(const Skeleton& skeleton, bool updateAabb) {
  boxes_.clear();
  count_ = 0;
  for (const Slot& slot : skeleton.getSlots()) {
    const Attachment* attachment = slot.getAttachment();
    if (!attachment || attachment->getType() != AttachmentType::BoundingBox) continue;
    const auto* box = static_cast<const BoundingBoxAttachment*>(attachment);
    // The polygon list never shrinks, to reuse its buffers; going from three boxes to one leaves
    // two stale polygons beyond the count.
    if (polygons_.size() <= count_) polygons_.emplace_back();
    std::vector<float>& polygon = polygons_[count_++];
    polygon.resize(box->vertices.size());
    box->computeWorldVertices(skeleton.x, skeleton.y, slot.bone, polygon.data());
    boxes_.push_back(box);
  }
  if (!updateAabb) return;
  float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
  for (size_t i = 0; i < count_; ++i) {
    const std::vector<float>& polygon = polygons_[i];
    for (size_t v = 0; v + 1 < polygon.size(); v += 2) {
      minX = std::min(minX, polygon[v]);
      maxX = std::max(maxX, polygon[v]);
      minY = std::min(minY, polygon[v + 1]);
      maxY = std::max(maxY, polygon[v + 1]);
    }
  }
  aabb_ = minX <= maxX ? Rect(minX, minY, maxX - minX, maxY - minY) : Rect::ZERO;
}

bool SkeletonBounds::polygonContainsPoint(const std::vector<float>& polygon, float x, float y) {
  const size_t n = polygon.size() / 2;
  if (n < 3) return false;
  bool inside = false;
  size_t prev = n - 1;
  for (size_t i = 0; i < n; prev = i++) {
    float yi = polygon[i * 2 + 1], yp = polygon[prev * 2 + 1];
    // The half-open test counts a corner shared by two edges once and skips horizontal edges,
    // which would divide by zero.
    if ((yi < y && yp >= y) || (yp < y && yi >= y)) {
      float xi = polygon[i * 2], xp = polygon[prev * 2];
      // Square (0,0), (4,0), (4,4), (0,4) with point (2,2): only the left edge, at x = 0, flips
      // the result, giving inside.
      if (xi + (y - yi) / (yp - yi) * (xp - xi) < x) inside = !inside;
    }
  }
  return inside;
}

const BoundingBoxAttachment* SkeletonBounds::containsPoint(float x, float y) const {
  for (size_t i = 0; i < count_; ++i)
    if (polygonContainsPoint(polygons_[i], x, y)) return boxes_[i];
  return nullptr;
}

const std::vector<float>* SkeletonBounds::getPolygon(const BoundingBoxAttachment* box) const {
  for (size_t i = 0; i < count_; ++i)
    if (boxes_[i] == box) return &polygons_[i];
  return nullptr;
}

}  // namespace engine::skel
