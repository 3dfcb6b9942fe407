/*
 * Counts the frames drawn and, at the first call after a period has run out, prints the averages
 * and starts the next period.
 */
#include "platform/frameStats.h"

#include <cstdio>
#include <ctime>

namespace engine {

FrameStats::FrameStats(std::ostream& out, double periodSeconds)
    : out_(out), period_(periodSeconds), periodCpu_(cpuSeconds()) {}

double FrameStats::cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void FrameStats::frame(bool drawn) {
  drawn_ += drawn ? 1 : 0;
  const Clock::time_point now = Clock::now();
  const double elapsed = std::chrono::duration<double>(now - periodStart_).count();
  // Reached for undrawn frames too, so a still picture keeps reporting; the real time elapsed, not
  // the nominal period, divides the totals.
  if (elapsed < period_) return;
  const double cpu = cpuSeconds();
  char line[160];
  std::snprintf(line, sizeof line, "%lld frames drawn in %.2f s (%.1f/s), CPU %.2f s (%.3f s/s)\n",
                drawn_, elapsed, double(drawn_) / elapsed, cpu - periodCpu_,
                (cpu - periodCpu_) / elapsed);
  out_ << line << std::flush;
  periodStart_ = now;
  periodCpu_ = cpu;
  drawn_ = 0;
}

}  // namespace engine
