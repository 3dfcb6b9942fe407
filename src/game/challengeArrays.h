#pragma once
// The thirty challenge layouts: the target coins to pocket and the white coins to spare. A point
// (x, y) is the board spot (x, 3.6, y); y runs toward player 2's baseline.
#include <array>
#include <vector>

#include "platform/maths.h"

class challengeArrays {
 public:
  static constexpr int LEVELS = 30;
  static const std::array<std::vector<engine::Vec2>, LEVELS> normalPos;  // targets, 3 to 9
  static const std::array<std::vector<engine::Vec2>, LEVELS> enemyPos;   // white coins, 1 to 9
};
