#pragma once
// Vectors compared axis by axis, so a failure names the axis that is off.
#include <gtest/gtest.h>

#include "platform/maths.h"

namespace testing_support {

inline void expectVec(const engine::Vec3& actual, const engine::Vec3& expected, float tol = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

}  // namespace testing_support
