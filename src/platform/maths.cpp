/*
 * Converts between rotations and Euler angles in the header's degree convention, and eases values
 * toward targets with a damped spring. The angle helpers rest on repeat: wrapDegrees, pingPong and
 * deltaAngle fold their input through it, and Euler extraction and angle damping build on those.
 * Nothing is kept between calls; the spring's speed lives in the caller's velocity argument, which
 * has to be passed back in on the next step.
 */
#include "platform/maths.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quat angleAxis(float degrees, const Vec3& axis) {
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

// The world axes are unit length already: normalizing them gives them back bit for bit.
Quat quatFromEuler(const Vec3& e) {
  // The rightmost factor acts first: roll, then pitch, then yaw. Another order gives a different
  // rotation and breaks eulerFromQuat as its inverse.
  return glm::angleAxis(glm::radians(e.y), kUp) * glm::angleAxis(glm::radians(e.x), kRight) *
         glm::angleAxis(glm::radians(e.z), kForward);
}

float wrapDegrees(float degrees) {
  float w = repeat(degrees, 360.0f);
  // For -0.000001 the sum in repeat rounds up to exactly 360, so the top end is folded to 0.
  return w >= 360.0f ? 0.0f : w;
}

Vec3 eulerFromQuat(const Quat& q) {
  const Vec3 f = forwardOf(q);
  const Vec3 r = rightOf(q);
  const Vec3 u = upOf(q);
  // Rounding can push the component just past 1, where asin gives NaN.
  const float sinPitch = std::clamp(-f.y, -1.0f, 1.0f);
  const float pitch = glm::degrees(std::asin(sinPitch));
  float yaw, roll;
  // Beyond this, about 89.7 degrees of pitch, f.x and f.z are too short to give a reliable
  // heading.
  if (std::abs(sinPitch) < 0.99999f) {
    yaw = glm::degrees(std::atan2(f.x, f.z));
    roll = glm::degrees(std::atan2(r.y, u.y));
  } else {
    // Looking straight up or down: yaw and roll share an axis; put it all in yaw.
    yaw = glm::degrees(std::atan2(-r.z, r.x));
    roll = 0.0f;
  }
  return {wrapDegrees(pitch), wrapDegrees(yaw), wrapDegrees(roll)};
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
  if (glm::dot(forward, forward) < 1e-12f) return Quat(1, 0, 0, 0);
  const Vec3 f = glm::normalize(forward);
  Vec3 r = glm::cross(up, f);
  // When up is parallel to forward the cross product vanishes, so another axis stands in: world
  // up, or world right if forward is itself near vertical.
  if (glm::dot(r, r) < 1e-12f) r = glm::cross(std::abs(f.y) < 0.9f ? kUp : kRight, f);
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  return glm::quat_cast(glm::mat3(r, u, f));
}

float angleBetween(const Vec3& a, const Vec3& b) {
  const float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-15f || lb < 1e-15f) return 0.0f;
  return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

// Floor, unlike fmod, keeps negative input positive: repeat(-30, 360) is -30 + 360 = 330.
float repeat(float t, float length) { return t - std::floor(t / length) * length; }

float pingPong(float t, float length) {
  // For t = 7 and length = 5, repeat gives 7, which is 2 from the peak, so the result is 3.
  return length - std::abs(repeat(t, 2.0f * length) - length);
}

float deltaAngle(float current, float target) {
  // From 350 to 10 the difference -340 folds to 20; from 10 to 350 it is 340, which becomes -20
  // below.
  float d = repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

namespace {
struct SpringStep {
  float omega, k;
};
// k approximates exp(-omega * dt) and stays within 0..1 for any dt >= 0, so a long frame cannot
// make the spring diverge.
SpringStep springStep(float smoothTime, float dt) {
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  return {omega, 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x)};
}
}  // namespace

float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  const auto [omega, k] = springStep(smoothTime, dt);
  float c = current - target;
  if (maxSpeed >= 0.0f) {
    const float maxChange = maxSpeed * smoothTime;
    c = std::clamp(c, -maxChange, maxChange);
  }
  // With a speed limit the spring heads for a target moved to within reach.
  const float reachable = current - c;
  const float m = (velocity + omega * c) * dt;
  velocity = (velocity - omega * m) * k;
  float result = reachable + (c + m) * k;
  // The two tests agree once the result has crossed the target: going from 0 to 10, a result of
  // 10.2 snaps to 10.
  if ((target - current > 0.0f) == (result > target)) {
    result = target;
    velocity = 0.0f;
  }
  return result;
}

Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  const auto [omega, k] = springStep(smoothTime, dt);
  Vec3 c = current - target;
  if (maxSpeed >= 0.0f) {
    const float maxChange = maxSpeed * smoothTime;
    const float len = glm::length(c);
    // Scaling the whole vector limits its length without changing its direction.
    if (len > maxChange) c *= maxChange / len;
  }
  const Vec3 reachable = current - c;
  const Vec3 m = (velocity + omega * c) * dt;
  velocity = (velocity - omega * m) * k;
  Vec3 result = reachable + (c + m) * k;
  if (glm::dot(target - current, result - target) > 0.0f) {
    result = target;
    velocity = Vec3(0.0f);
  }
  return result;
}

float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt,
                      float maxSpeed) {
  // The target is restated next to current, so 350 to 10 eases toward 370; the result is not
  // wrapped.
  return smoothDamp(current, current + deltaAngle(current, target), velocity, smoothTime, dt,
                    maxSpeed);
}

Vec3 settleEuler(const Vec3& e, Vec3& velocity, float smoothTime, float dt) {
  Vec3 out = e;
  for (int i = 0; i < 3; ++i) {
    // An angle of 350 climbs toward 360 instead of falling back through 180.
    if (out[i] > 0.0001f) out[i] = smoothDampAngle(out[i], 0.00001f, velocity[i], smoothTime, dt);
  }
  return out;
}

float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

Mat4 lerpMatrix(const Mat4& from, const Mat4& to, float t) {
  Mat4 out;
  for (int c = 0; c < 4; ++c) out[c] = from[c] + (to[c] - from[c]) * t;
  return out;
}

}  // namespace engine
