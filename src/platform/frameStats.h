#pragma once
// What `--timings` prints while the game runs: every few seconds the frames drawn and the CPU
// time of the whole process (every thread, the rasteriser's too) per second of real time.
#include <chrono>
#include <ostream>

namespace engine {

class FrameStats {
 public:
  explicit FrameStats(std::ostream& out, double periodSeconds = 5.0);
  // After each frame of the loop.
  void frame(bool drawn);

 private:
  using Clock = std::chrono::steady_clock;
  static double cpuSeconds();

  std::ostream& out_;
  double period_;
  Clock::time_point periodStart_ = Clock::now();
  double periodCpu_;
  long long drawn_ = 0;
};

}  // namespace engine
