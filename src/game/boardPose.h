#pragma once
// Where the striker and every piece are: what an undo puts back and a replay shows frame by frame.
#include <array>

#include "platform/maths.h"

struct BodyPose {
  bool active = false;
  engine::Vec3 position{0.0f};
  engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct BoardPose {
  std::array<BodyPose, 19> pieces{};  // by piece index
  BodyPose striker;
};
