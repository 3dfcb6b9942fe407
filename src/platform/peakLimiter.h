#pragma once
// Keeps a mix below full scale: the voices are mixed with headroom, then made up to their level
// again by a gain that drops at once on a peak that would pass the ceiling and recovers
// smoothly. Loud sounds that coincide are turned down together, never clipped.
#include <cstddef>
#include <cstdint>

namespace engine {

class PeakLimiter {
 public:
  // `makeup`: the gain that undoes the headroom; `ceiling`: the highest output, 0..1 of full
  // scale; `releaseSeconds`: how long the gain takes to recover most of the way.
  PeakLimiter(float makeup, float ceiling, float releaseSeconds, int sampleRate);

  // In place, interleaved frames of `channels` samples; the channels share one gain.
  void process(int16_t* samples, size_t frames, int channels);
  float gain() const;  // what the last frame was scaled by, makeup included

 private:
  float makeup_, ceiling_, release_;
  float level_ = 0.0f;  // the held peak, after makeup, 0..1 of full scale and beyond
};

}  // namespace engine
