/*
 * Builds perspective and orthographic cameras and converts points between screen and world. The
 * init methods set only the projection and lookAt only the view; project and unproject multiply
 * the two afresh on each call, so a change to either takes effect at once.
 */
#include "engine/three_d/Camera.h"

#include "engine/core/Director.h"

namespace engine {

namespace {

// Two-phase creation for the two kinds of camera.
Camera* finishCreate(Camera* camera, bool ok) {
  if (ok) {
    camera->autorelease();
    return camera;
  }
  delete camera;
  return nullptr;
}

}  // namespace

Camera* Camera::createPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane) {
  auto* camera = new Camera();
  return finishCreate(camera, camera->initPerspective(fieldOfView, aspectRatio, nearPlane, farPlane));
}

Camera* Camera::createOrthographic(float width, float height, float nearPlane, float farPlane) {
  auto* camera = new Camera();
  return finishCreate(camera, camera->initOrthographic(width, height, nearPlane, farPlane));
}

Camera* Camera::getDefaultCamera() {
  Director* director = Director::getInstance();
  // Callers share this one object, which is never autoreleased, and each call overwrites its
  // projection.
  if (!director->getRunningScene()) return nullptr;
  // One camera for the process, refitted to the design size on every call (it may change).
  static Camera* camera = [] {
    auto* c = new Camera();
    c->init();
    return c;
  }();
  const Size design = director->getWinSize();
  camera->initOrthographic(design.width, design.height, -1024.f, 1024.f);
  return camera;
}

bool Camera::initPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane) {
  // Both init methods check before they assign, so a refused call leaves the earlier type and
  // projection in place.
  if (!Node::init() || aspectRatio <= 0.f || nearPlane <= 0.f || farPlane <= nearPlane) return false;
  type_ = Type::PERSPECTIVE;
  projection_ = Mat4::createPerspective(fieldOfView, aspectRatio, nearPlane, farPlane);
  return true;
}

bool Camera::initOrthographic(float width, float height, float nearPlane, float farPlane) {
  // Unlike a perspective, this accepts negative or reversed clip distances; only equal ones are
  // refused, as they leave no depth range.
  if (!Node::init() || width <= 0.f || height <= 0.f || farPlane == nearPlane) return false;
  type_ = Type::ORTHOGRAPHIC;
  projection_ = Mat4::createOrthographicOffCenter(0.f, width, 0.f, height, nearPlane, farPlane);
  return true;
}

void Camera::lookAt(const Vec3& eye, const Vec3& target, const Vec3& up) {
  view_ = Mat4::createLookAt(eye, target, up);
}

void Camera::unproject(const Size& viewport, const Vec3* src, Vec3* dst) const {
  if (!src || !dst) return;
  if (viewport.width <= 0.f || viewport.height <= 0.f) {
    *dst = Vec3();
    return;
  }
  // Maps to GL's -1..1 cube, flipping y: in an 800 x 600 viewport, (400, 150, 0.5) becomes (0,
  // 0.5, 0).
  const Vec4 ndc(2.f * src->x / viewport.width - 1.f, 1.f - 2.f * src->y / viewport.height, 2.f * src->z - 1.f, 1.f);
  const Vec4 world = getViewProjectionMatrix().getInversed().transformVector(ndc);
  // The perspective divide; a w of zero is replaced by 1 to avoid dividing by zero.
  const float w = world.w != 0.f ? world.w : 1.f;
  *dst = Vec3(world.x / w, world.y / w, world.z / w);
}

Vec3 Camera::unproject(const Size& viewport, const Vec3& src) const {
  Vec3 out;
  unproject(viewport, &src, &out);
  return out;
}

Vec3 Camera::project(const Size& viewport, const Vec3& world) const {
  const Vec4 clip = getViewProjectionMatrix().transformVector(Vec4(world.x, world.y, world.z, 1.f));
  const float w = clip.w != 0.f ? clip.w : 1.f;
  const Vec3 ndc(clip.x / w, clip.y / w, clip.z / w);
  // Undoes the mapping in unproject: (0, 0.5, 0) in 800 x 600 gives (400, 150, 0.5).
  return Vec3((ndc.x + 1.f) * 0.5f * viewport.width, (1.f - ndc.y) * 0.5f * viewport.height, (ndc.z + 1.f) * 0.5f);
}

}  // namespace engine
