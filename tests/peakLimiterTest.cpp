#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/peakLimiter.h"

namespace {

constexpr int kRate = 44100;
constexpr float kMakeup = 2.0f, kCeiling = 0.9f;

// Stereo frames of a sine at `amplitude` of full scale (before the makeup gain).
std::vector<int16_t> tone(float amplitude, int frames) {
  std::vector<int16_t> s;
  for (int f = 0; f < frames; ++f) {
    const auto v = int16_t(std::lround(amplitude * 32767.0f * std::sin(0.07f * float(f))));
    s.insert(s.end(), {v, v});
  }
  return s;
}

int peakOf(const std::vector<int16_t>& s) {
  int peak = 0;
  for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
  return peak;
}

TEST(PeakLimiter, QuietMixesComeBackAtTheirLevelAndLoudOnesStayBelowTheCeiling) {
  engine::PeakLimiter limiter(kMakeup, kCeiling, 0.15f, kRate);
  std::vector<int16_t> quiet = tone(0.2f, 2000);
  const std::vector<int16_t> in = quiet;
  limiter.process(quiet.data(), 2000, 2);
  for (size_t i = 0; i < in.size(); ++i) EXPECT_NEAR(quiet[i], in[i] * kMakeup, 1.0) << i;

  // Three loud hits at once: at the mixer's half level they sum close to full scale.
  std::vector<int16_t> hit = tone(0.49f, 4000);
  limiter.process(hit.data(), 4000, 2);
  EXPECT_LE(peakOf(hit), int(kCeiling * 32767.0f) + 1);
  EXPECT_GT(peakOf(hit), int(0.8f * 32767.0f)) << "limited, not silenced";
  EXPECT_LT(limiter.gain(), kMakeup);
}

TEST(PeakLimiter, TheGainRecoversAfterThePeakHasPassed) {
  engine::PeakLimiter limiter(kMakeup, kCeiling, 0.15f, kRate);
  std::vector<int16_t> hit = tone(0.49f, 1000);
  limiter.process(hit.data(), 1000, 2);
  const float during = limiter.gain();
  std::vector<int16_t> tail = tone(0.05f, kRate);  // a second of quiet
  limiter.process(tail.data(), size_t(kRate), 2);
  EXPECT_LT(during, 0.95f * kMakeup);
  EXPECT_FLOAT_EQ(limiter.gain(), kMakeup);
}

}  // namespace
