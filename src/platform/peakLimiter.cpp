#include "platform/peakLimiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {
constexpr float kFullScale = 32767.0f;
}

PeakLimiter::PeakLimiter(float makeup, float ceiling, float releaseSeconds, int sampleRate)
    : makeup_(makeup),
      ceiling_(ceiling),
      // The held peak falls to a third in `releaseSeconds`.
      release_(std::exp(-1.0f / std::max(1.0f, releaseSeconds * float(sampleRate)))) {}

float PeakLimiter::gain() const {
  return level_ > ceiling_ ? makeup_ * ceiling_ / level_ : makeup_;
}

void PeakLimiter::process(int16_t* samples, size_t frames, int channels) {
  for (size_t f = 0; f < frames; ++f) {
    int16_t* frame = samples + f * size_t(channels);
    int peak = 0;
    for (int c = 0; c < channels; ++c) peak = std::max(peak, std::abs(int(frame[c])));
    // Instant attack: the held peak is never below this frame's, so nothing passes the ceiling.
    level_ = std::max(float(peak) / kFullScale * makeup_, level_ * release_);
    const float g = gain();
    for (int c = 0; c < channels; ++c)
      frame[c] = int16_t(std::lround(std::clamp(float(frame[c]) * g, -kFullScale, kFullScale)));
  }
}

}  // namespace engine
