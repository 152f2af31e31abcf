#pragma once

#include "engine/base/Mat4.h"
#include "engine/nodes/Node.h"

namespace engine {

// A view and a projection for 3D content and for turning screen points back into the world.
// The view is set by lookAt (the node's 2D transform plays no part in it).
class Camera : public Node {
 public:
  enum class Type { PERSPECTIVE, ORTHOGRAPHIC };

  // Field of view (degrees, vertical), aspect ratio and clip distances.
  static Camera* createPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane);
  // A view of width x height from (0, 0), looking down -z; the clip distances are as GL's
  // orthographic projection takes them.
  static Camera* createOrthographic(float width, float height, float nearPlane, float farPlane);
  // The camera of what the director draws: its 2D projection over the design size (z from -1024 to
  // 1024, no view transform); null while no scene runs.
  static Camera* getDefaultCamera();

  bool initPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane);
  bool initOrthographic(float width, float height, float nearPlane, float farPlane);

  Type getType() const { return type_; }
  // Places the eye and points it at a target.
  void lookAt(const Vec3& eye, const Vec3& target, const Vec3& up = Vec3(0.f, 1.f, 0.f));
  const Mat4& getProjectionMatrix() const { return projection_; }
  Mat4 getViewProjectionMatrix() const { return projection_ * view_; }

  // Screen to world: `src` is a point of a viewport of the given size with y down (x, y) and a
  // depth z from 0 (near plane) to 1 (far plane); `dst` gets the world point.
  void unproject(const Size& viewport, const Vec3* src, Vec3* dst) const;
  Vec3 unproject(const Size& viewport, const Vec3& src) const;
  // World to screen (y down, depth 0..1): the inverse of unproject.
  Vec3 project(const Size& viewport, const Vec3& world) const;

 private:
  Type type_ = Type::PERSPECTIVE;
  Mat4 view_;
  Mat4 projection_;
};

}  // namespace engine
