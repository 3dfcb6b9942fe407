/*
 * Each call to frameDone() advances a sequence that never goes back: the first call records the
 * time to the first frame, later ones measure loading frames until the loader is idle, and the
 * next one prints the figures and ends the work.
 */
#include "platform/startupTimings.h"

#include <algorithm>
#include <cstdio>

#include "platform/scene.h"

namespace engine {

double StartupTimings::msSince(Clock::time_point t) const {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

void StartupTimings::frameDone(const Scene& scene) {
  if (printed_) return;
  // last_ holds no real time before the first call, so firstFrameMs_ being empty stands for "no
  // earlier frame to measure from".
  const double frameMs = firstFrameMs_ ? msSince(last_) : 0.0;
  last_ = Clock::now();
  if (!firstFrameMs_) {
    firstFrameMs_ = msSince(start_);
    return;
  }
  if (!activeMs_) {
    // Frames up to and with the change of scene are the loading screen's.
    longestLoadingMs_ = std::max(longestLoadingMs_, frameMs);
    ++loadingFrames_;
    if (!scene.loader().loading()) activeMs_ = msSince(start_);
    return;
  }
  printed_ = true;
  std::printf("start to first frame on screen     %8.1f ms\n", *firstFrameMs_);
  std::printf("start to %-25s %8.1f ms\n", (scene.loader().activeScene() + " active").c_str(),
              *activeMs_);
  std::printf("longest loading frame              %8.1f ms  (of %lld)\n", longestLoadingMs_,
              loadingFrames_);
  std::printf("first frame after it               %8.1f ms\n", frameMs);
  std::printf("background build (worker thread)   %8.1f ms\n",
              scene.loader().workerSeconds() * 1e3);
  std::fflush(stdout);
}

}  // namespace engine
