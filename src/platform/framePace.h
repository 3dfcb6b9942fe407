#pragma once
// How fast a live session draws: at the display's rate while something quick happens, at a
// steady 30 frames a second for slow animations, and not at all while nothing changes.
#include "platform/input.h"

namespace engine {

class Scene;

enum class FramePace {
  Display,  // input, a finger down, a scene loading, bodies moving, or the game asked for it
  Slow,     // anything else: a frame at most every kSlowFrameSeconds, if it shows change
};

inline constexpr double kSlowFrameSeconds = 1.0 / 30.0;
// While the picture stands still the loop still wakes this often (and at once for input), so
// game timers run on.
inline constexpr double kIdleFrameSeconds = 0.1;

FramePace paceOf(Scene& scene, const InputFrame& frame);

}  // namespace engine
