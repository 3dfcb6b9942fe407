#pragma once
// World conventions: left-handed, y up. Seen by a camera looking along +z, +x is right.
// Euler angles are degrees (pitch x, yaw y, roll z), composed q = yaw * pitch * roll:
// positive yaw turns +z toward +x, positive pitch tilts the forward axis down.
// Vector components follow glm's formulas unchanged; only the renderer converts handedness.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};

Quat quatFromEuler(const Vec3& eulerDegrees);
// Euler angles of q, each in [0, 360).
Vec3 eulerFromQuat(const Quat& q);
Quat angleAxis(float degrees, const Vec3& axis);

inline Vec3 forwardOf(const Quat& q) { return q * kForward; }
inline Vec3 rightOf(const Quat& q) { return q * kRight; }
inline Vec3 upOf(const Quat& q) { return q * kUp; }

// Rotation whose forward axis is `forward` and whose up axis leans toward `up`.
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);
// Unsigned angle in degrees, 0..180; 0 when either vector is zero.
float angleBetween(const Vec3& a, const Vec3& b);

// Positive remainder: t - floor(t / length) * length, in [0, length).
float repeat(float t, float length);
// Triangle wave rising from 0 to length and back, period 2 * length.
float pingPong(float t, float length);
// Shortest signed difference from `current` to `target`, in -180..180 degrees.
float deltaAngle(float current, float target);
float wrapDegrees(float degrees);  // into [0, 360)

inline constexpr float kNoMaxSpeed = -1.0f;

// Critically damped spring toward `target`; `velocity` is kept by the caller between calls.
// A negative maxSpeed means no limit. Never overshoots: a result past the target snaps to it.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed = kNoMaxSpeed);
Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed = kNoMaxSpeed);
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt,
                      float maxSpeed = kNoMaxSpeed);
// Each local Euler angle above 0.0001 eases toward zero; the others stay. Returns new angles.
Vec3 settleEuler(const Vec3& eulerDegrees, Vec3& velocity, float smoothTime, float dt);

float lerp(float a, float b, float t);                       // t clamped to 0..1
Mat4 lerpMatrix(const Mat4& from, const Mat4& to, float t);  // element-wise, t unclamped

}  // namespace engine
