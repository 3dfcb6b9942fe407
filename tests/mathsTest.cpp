/*
 * Checks the engine's rotation and easing helpers against tables of known answers. The first tests
 * fix what an Euler angle means by the axes it produces, and the later ones build on that when
 * they convert rotations back or compare angles the short way round. The easing tests work from
 * one hand-computed step and reuse its fraction for vectors, angles and speed limits. Velocity is
 * passed by reference and rewritten by each call, so a case has to start with its own value.
 */
#include <gtest/gtest.h>

#include "platform/maths.h"
#include "support/vectors.h"

using namespace engine;

namespace {
// Tighter than the shared default: these are exact constructions.
void expectVec(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
  // The qualified name is needed, since a bare expectVec would find this function and call itself
  // without end.
  testing_support::expectVec(a, b, tol);
}

}  // namespace

TEST(Maths, EulerAxesFollowTheWorldConventions) {
  // h is the sine and cosine of 45 degrees. For {45, 90, 0} the pitch first gives the forward (0,
  // -h, h), then the yaw carries +z to +x and makes it (h, -h, 0).
  const float h = std::sqrt(0.5f);
  struct Case {
    Vec3 euler, forward, right, up;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  // yaw 90 faces +x
      {{0, 180, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
      {{90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},  // positive pitch looks down
      {{30, 0, 0}, {0, -0.5f, 0.8660254f}, {1, 0, 0}, {0, 0.8660254f, 0.5f}},
      {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},    // roll turns right toward up
      {{45, 90, 0}, {h, -h, 0}, {0, 0, -1}, {h, h, 0}},  // yaw applied after pitch
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    const Quat q = quatFromEuler(c.euler);
    expectVec(forwardOf(q), c.forward);
    expectVec(rightOf(q), c.right);
    expectVec(upOf(q), c.up);
  }
}

TEST(Maths, EulerReadBackLiesIn0To360) {
  struct Case {
    Vec3 in, out;
  } cases[] = {
      {{-30, -90, 0}, {330, 270, 0}},  {{10, 20, 30}, {10, 20, 30}}, {{0, 360, 0}, {0, 0, 0}},
      {{0, -0.5f, 0}, {0, 359.5f, 0}}, {{-89, 45, 0}, {271, 45, 0}}, {{0, 725, -10}, {0, 5, 350}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
    const Vec3 e = eulerFromQuat(quatFromEuler(c.in));
    // The range is half open: 0 is allowed and 360 is not, so a full turn has to read as 0.
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f);
      EXPECT_LT(e[i], 360.0f);
    }
    // Compare as angles: 359.9999 and 0 are the same reading.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(deltaAngle(e[i], c.out[i]), 0.0f, 2e-3f) << i;
  }
}

TEST(Maths, LookRotationAndAngles) {
  expectVec(eulerFromQuat(lookRotation({1, 0, 0})), {0, 90, 0}, 1e-3f);
  expectVec(forwardOf(lookRotation({0, -1, 1})), glm::normalize(Vec3(0, -1, 1)));
  // The direction need not have unit length; 3 along x works like 1.
  expectVec(upOf(lookRotation({3, 0, 0})), {0, 1, 0});
  // Straight down has no unique up; any valid rotation with that forward will do.
  expectVec(forwardOf(lookRotation({0, -2, 0})), {0, -1, 0});

  struct Case {
    Vec3 a, b;
    float degrees;
  } cases[] = {
      {{1, 0, 0}, {1, 0, 0}, 0},  {{1, 0, 0}, {0, 0, 1}, 90}, {{1, 0, 0}, {-2, 0, 0}, 180},
      {{1, 0, 0}, {1, 1, 0}, 45}, {{0, 0, 0}, {1, 0, 0}, 0},  {{0, 0, 1}, {0, 0, -1e-3f}, 180},
  };
  // Length plays no part: a vector of 0.001 still gives 180. A zero vector has no direction and
  // gives 0.
  for (const auto& c : cases) EXPECT_NEAR(angleBetween(c.a, c.b), c.degrees, 1e-3f);
}

TEST(Maths, RepeatPingPongAndDeltaAngle) {
  struct Case {
    float t, length, pingPong;
  } pp[] = {{0, 2, 0}, {1, 2, 1}, {2, 2, 2},  {3, 2, 1},
            {4, 2, 0}, {5, 2, 1}, {-1, 2, 1}, {9.5f, 2, 1.5f}};
  // The wave repeats every twice the length. With length 2, 9.5 leaves 1.5 after two periods of 4,
  // while 3 is on the way back and gives 4 - 3 = 1.
  for (const auto& c : pp) EXPECT_NEAR(pingPong(c.t, c.length), c.pingPong, 1e-5f) << c.t;

  struct DA {
    float from, to, delta;
  } da[] = {{350, 10, 20},  {10, 350, -20}, {0, 180, 180},
            {0, 181, -179}, {720, 30, 30},  {-90, 90, 180}};
  // Results lie above -180 and up to 180 inclusive: a half turn stays 180, and 181 becomes -179.
  for (const auto& c : da)
    EXPECT_NEAR(deltaAngle(c.from, c.to), c.delta, 1e-4f) << c.from << "->" << c.to;
}

// Hand-computed with T = 1, dt = 0.1: omega = 2, x = 0.2, k = 1 / 1.22108 = 0.818947.
TEST(Maths, SmoothDampMatchesHandComputedValues) {
  struct Case {
    const char* what;
    float current, target, velocity, maxSpeed, result, velocityAfter;
  } cases[] = {
      {"from rest", 0, 10, 0, kNoMaxSpeed, 0.172636f, 3.275790f},
      {"speed limit moves the target within reach", 0, 10, 0, 2, 0.034527f, 0.655158f},
      {"downward", 10, 0, 0, kNoMaxSpeed, 9.827364f, -3.275790f},
      {"overshoot snaps and stops", 9.99f, 10, 50, kNoMaxSpeed, 10, 0},
      {"at the target", 5, 5, 0, kNoMaxSpeed, 5, 0},
  };
  // From rest the offset is -10 and the velocity term 2 * -10 * 0.1 = -2, so the result is 10 - 12
  // * 0.818947 = 0.172636. A top speed of 2 over T = 1 limits the offset to 2, which gives a fifth
  // of that step.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    float v = c.velocity;
    EXPECT_NEAR(smoothDamp(c.current, c.target, v, 1.0f, 0.1f, c.maxSpeed), c.result, 1e-4f);
    EXPECT_NEAR(v, c.velocityAfter, 1e-4f);
  }
  // A smooth time of 0 is treated as 0.0001: all but arrived after one step.
  float v = 0;
  EXPECT_NEAR(smoothDamp(0.0f, 1.0f, v, 0.0f, 0.02f), 1.0f, 1e-4f);
}

TEST(Maths, SmoothDampVectorAndAngle) {
  Vec3 v(0.0f);
  expectVec(smoothDamp(Vec3(0), Vec3(10, 0, 0), v, 1.0f, 0.1f), {0.172636f, 0, 0});
  expectVec(v, {3.275790f, 0, 0});

  // The limit applies to the length of the change, not per axis.
  v = Vec3(0.0f);
  // The offset of length 50 is cut to 5 * 1 = 5, so the step is 5 * 0.0172636 = 0.086318. The
  // ratio 30 / 40 = 0.75 shows that the direction is kept.
  const Vec3 r = smoothDamp(Vec3(0), Vec3(30, 40, 0), v, 1.0f, 0.1f, 5.0f);
  EXPECT_NEAR(glm::length(r), 0.086318f, 1e-4f);
  EXPECT_NEAR(r.x / r.y, 0.75f, 1e-4f);

  // With 0.01 to go, a speed of 50 would carry past the target, so the step must end on it with
  // the velocity cleared.
  v = Vec3(50, 0, 0);
  expectVec(smoothDamp(Vec3(9.99f, 0, 0), Vec3(10, 0, 0), v, 1.0f, 0.1f), {10, 0, 0});
  expectVec(v, {0, 0, 0});

  // 350 -> 10 goes the short way, through 360.
  float av = 0;
  // The way is 20 degrees, and 20 * 0.0172636 = 0.345273 is added to 350. The result is not
  // wrapped.
  EXPECT_NEAR(smoothDampAngle(350.0f, 10.0f, av, 1.0f, 0.1f), 350.345273f, 1e-3f);
  EXPECT_NEAR(av, 6.551580f, 1e-3f);
}

TEST(Maths, SettleEulerEasesOnlyAnglesAboveTheThreshold) {
  Vec3 vel(0.0f);
  const Vec3 out = settleEuler({20.0f, 0.00005f, 350.0f}, vel, 1.0f, 0.1f);
  // 20 -> 0.00001 by smooth-damp-angle; 350 goes up through 360; the tiny one stays.
  float v0 = 0, v2 = 0;
  EXPECT_NEAR(out.x, smoothDampAngle(20.0f, 0.00001f, v0, 1.0f, 0.1f), 1e-5f);
  EXPECT_NEAR(out.x, 19.6547f, 1e-3f);
  EXPECT_FLOAT_EQ(out.y, 0.00005f);
  EXPECT_NEAR(out.z, smoothDampAngle(350.0f, 0.00001f, v2, 1.0f, 0.1f), 1e-4f);
  EXPECT_GT(out.z, 350.0f);
  // An angle that is left alone must leave its velocity alone too, while x is falling and so has a
  // negative one.
  EXPECT_FLOAT_EQ(vel.y, 0.0f);
  EXPECT_LT(vel.x, 0.0f);
}
