#pragma once
// The camera: a perspective lens on a scene object. Its projection can be replaced.
#include <optional>

#include "platform/component.h"
#include "platform/maths.h"

namespace engine {

struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

class Camera : public Behaviour<Camera> {
 public:
  float fieldOfView = 40.0f;  // vertical, degrees
  float nearPlane = 0.3f;
  float farPlane = 1000.0f;
  float aspect = 16.0f / 9.0f;  // width / height; the renderer keeps it in step with the screen

  // Maps view space (left-handed: x right, y up, z forward) to clip space, depth -1..1.
  Mat4 projectionMatrix() const;
  void setProjectionMatrix(const Mat4& m) { customProjection_ = m; }
  void resetProjectionMatrix() { customProjection_.reset(); }
  Mat4 perspectiveMatrix() const;  // the lens alone, ignoring any replacement
  // World to view space.
  Mat4 viewMatrix() const;
  // Through a pixel (origin bottom-left) of a screen of the given size.
  Ray screenPointToRay(const Vec2& pixel, const Vec2& screenSize) const;
  // Pixel position of a world point and its view depth.
  Vec3 worldToScreenPoint(const Vec3& world, const Vec2& screenSize) const;

  void onEnable() override;
  void onDisable() override;

 private:
  std::optional<Mat4> customProjection_;
};

}  // namespace engine
