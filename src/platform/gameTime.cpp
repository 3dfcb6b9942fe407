/*
 * Advances both clocks: a 2 s stall at time scale 0.5 adds 2 s real but 0.16665 s game time.
 */
#include "platform/gameTime.h"

#include <algorithm>

namespace engine {

void GameTime::advance(double realDelta) {
  realDelta = std::max(0.0, realDelta);
  unscaledDelta_ = float(realDelta);
  unscaledTime_ += realDelta;
  const double step = std::min(realDelta, kMaxFrameStep) * timeScale_;
  deltaTime_ = float(step);
  time_ += step;
  ++frameCount_;
}

}  // namespace engine
