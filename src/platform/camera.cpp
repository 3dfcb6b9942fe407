/*
 * Derives view and projection matrices from the lens fields and the transform on every call, then
 * runs them forwards to place world points on screen or inverted to turn pixels into rays.
 */
#include "platform/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/gameObject.h"
#include "platform/scene.h"

namespace engine {

Mat4 Camera::perspectiveMatrix() const {
  // Left-handed view space looking along +z.
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearPlane, farPlane);
}

Mat4 Camera::projectionMatrix() const {
  return customProjection_ ? *customProjection_ : perspectiveMatrix();
}

Mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  // Scale is left out, so a scaled object does not distort the view.
  const Mat4 world = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(world);
}

Ray Camera::screenPointToRay(const Vec2& pixel, const Vec2& screenSize) const {
  const Vec2 ndc = pixel / screenSize * 2.0f - 1.0f;
  const Mat4 inv = glm::inverse(projectionMatrix() * viewMatrix());
  Vec4 nearP = inv * Vec4(ndc, -1.0f, 1.0f);
  Vec4 farP = inv * Vec4(ndc, 1.0f, 1.0f);
  // The ray starts on the near plane, not at the camera's position.
  const Vec3 a = Vec3(nearP) / nearP.w;
  const Vec3 b = Vec3(farP) / farP.w;
  return {a, glm::normalize(b - a)};
}

Vec3 Camera::worldToScreenPoint(const Vec3& world, const Vec2& screenSize) const {
  const Vec4 view = viewMatrix() * Vec4(world, 1.0f);
  const Vec4 clip = projectionMatrix() * view;
  // With the perspective lens, w is the view depth: points behind the camera come out mirrored,
  // recognisable by the negative z returned.
  const Vec2 ndc = Vec2(clip) / clip.w;
  return Vec3((ndc + 1.0f) * 0.5f * screenSize, view.z);
}

void Camera::onEnable() {
  if (!scene().mainCamera()) scene().setMainCamera(this);
}

void Camera::onDisable() {
  if (scene().mainCamera() == this) scene().setMainCamera(nullptr);
}

}  // namespace engine
