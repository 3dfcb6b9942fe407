#pragma once
// Start-up figures for --timings: from the process start to the first frame on screen and to
// the scene after the loading screen, the longest frame while loading, the worker's time.
#include <chrono>
#include <optional>

namespace engine {

class Scene;

class StartupTimings {
 public:
  using Clock = std::chrono::steady_clock;
  explicit StartupTimings(Clock::time_point processStart) : start_(processStart) {}

  // After each frame has been shown and ended; prints the figures once the first frame of
  // the loaded scene has been shown.
  void frameDone(const Scene& scene);

 private:
  double msSince(Clock::time_point t) const;
  Clock::time_point start_, last_;
  std::optional<double> firstFrameMs_, activeMs_;
  double longestLoadingMs_ = 0.0;
  long long loadingFrames_ = 0;
  bool printed_ = false;
};

}  // namespace engine
