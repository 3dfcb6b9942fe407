/*
 * Builds sounds by filling float buffers with struck modes or filtered noise, summing them into a
 * Signal and converting that to 16-bit samples. struck and noiseBurst each return a separate
 * voice, which mixIn adds at its start time. The finishing steps then edit the Signal in place,
 * and their order matters: removeDc after fadeEdges would shift the faded ends off zero, and
 * normalise sets the peak that toClip would otherwise clamp.
 */
#include "scene/content/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content {

namespace {

constexpr double kTau = 2.0 * std::numbers::pi;
constexpr float kSixtyDecibels = 6.91f;  // exp(-t / decay) is -60 dB at t = 6.91 decay

}  // namespace

// The shift by 40 keeps the top 24 bits, as many as a float holds exactly, so the result can be 0
// but stays below 1.
float Rng::uniform() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return float((state_ * 0x2545f4914f6cdd1dULL) >> 40) / float(1 << 24);
}

float Rng::symmetric() { return uniform() * 2.0f - 1.0f; }

std::vector<float> struck(int rate, std::span<const Mode> modes, float attack, float maxLength) {
  float longest = 0.0f;
  for (const Mode& m : modes) longest = std::max(longest, m.decay);
  // A longest decay of 0.5 s asks for about 3.46 s; no modes give an empty buffer.
  std::vector<float> out(size_t(std::min(maxLength, kSixtyDecibels * longest) * float(rate)));
  const double nyquist = 0.45 * rate;
  for (const Mode& m : modes) {
    // Modes above half the rate would alias; at 48000 Hz the cut is at 21600 Hz, a little below
    // that.
    if (m.frequency >= nyquist) continue;
    // A rotating phasor in double: cheaper than sin() per sample and drift-free over seconds.
    const double w = kTau * m.frequency / rate, c = std::cos(w), s = std::sin(w);
    const double fall = std::exp(-1.0 / (m.decay * rate));
    double x = 1.0, y = 0.0, a = m.amplitude;
    const size_t audible = std::min(out.size(), size_t(kSixtyDecibels * m.decay * float(rate)));
    for (size_t i = 0; i < audible; ++i) {
      out[i] += float(a * y);
      const double nx = x * c - y * s;
      y = x * s + y * c;
      x = nx;
      a *= fall;
    }
  }
  // With no attack the ramp is 0 samples, so the loop doesn't run and nothing is divided by zero.
  const size_t ramp = size_t(attack * float(rate));
  for (size_t i = 0; i < std::min(ramp, out.size()); ++i) out[i] *= float(i) / float(ramp);
  return out;
}

namespace {

struct Warped {
  double alpha, c;
};

Warped warped(int rate, float f, float q) {
  const double w = kTau * f / rate;
  return {std::sin(w) / (2.0 * q), std::cos(w)};
}

}  // namespace

Biquad::Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
    : b0_(float(b0 / a0)),
      b1_(float(b1 / a0)),
      b2_(float(b2 / a0)),
      a1_(float(a1 / a0)),
      a2_(float(a2 / a0)) {}

// The b terms sum to zero, so a constant input dies away.
Biquad Biquad::highPass(int rate, float f, float q) {
  const auto [alpha, c] = warped(rate, f, q);
  return {(1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha};
}

Biquad Biquad::bandPass(int rate, float f, float q) {
  const auto [alpha, c] = warped(rate, f, q);
  return {alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha};
}

float Biquad::operator()(float x) {
  const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  // Oldest first: x2_ must take x1_ before x1_ is overwritten, and likewise for y.
  x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
  return y;
}

// The filter is a copy, so the caller's keeps its history; rng is shared, so the next burst
// differs.
std::vector<float> noiseBurst(int rate, Rng& rng, Biquad filter, float decay) {
  std::vector<float> out(size_t(kSixtyDecibels * decay * float(rate)));
  const float fall = std::exp(-1.0f / (decay * float(rate)));
  float a = 1.0f;
  for (float& v : out) {
    v = filter(rng.symmetric()) * a;
    a *= fall;
  }
  return out;
}

// In 10 samples, a voice of 5 starting at 8 lands on 8, 9, 0, 1, 2 when wrapped.
void mixIn(Signal& into, const std::vector<float>& voice, float start, float gain, bool wrap) {
  const size_t n = into.samples.size(), first = into.index(start);
  for (size_t i = 0; i < voice.size(); ++i) {
    size_t at = first + i;
    if (at >= n) {
      if (!wrap) return;
      at %= n;
    }
    into.samples[at] += gain * voice[i];
  }
}

void fadeEdges(Signal& s, float fadeIn, float fadeOut) {
  const size_t n = s.samples.size();
  const size_t in = std::min(n, s.index(fadeIn)), out = std::min(n, s.index(fadeOut));
  for (size_t i = 0; i < in; ++i) s.samples[i] *= float(i) / float(in);
  for (size_t i = 0; i < out; ++i) s.samples[n - 1 - i] *= float(i) / float(out);
}

void removeDc(Signal& s) {
  if (s.samples.empty()) return;
  double sum = 0;
  for (float v : s.samples) sum += v;
  const float mean = float(sum / double(s.samples.size()));
  for (float& v : s.samples) v -= mean;
}

void normalise(Signal& s, float peak) {
  float top = 0;
  for (float v : s.samples) top = std::max(top, std::abs(v));
  // Silence has no peak to scale by.
  if (top <= 0) return;
  for (float& v : s.samples) v *= peak / top;
}

engine::AudioClip toClip(const Signal& s, std::string path) {
  engine::AudioClip clip;
  clip.path = std::move(path);
  clip.sampleRate = s.sampleRate;
  clip.channels = 1;
  clip.samples.reserve(s.samples.size());
  for (float v : s.samples) {
    // Clamping first keeps 1.2 at 32767 instead of overflowing int16_t.
    clip.samples.push_back(int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)));
  }
  return clip;
}

engine::AudioClip silentClip(int rate, float seconds, std::string path) {
  engine::AudioClip clip;
  clip.path = std::move(path);
  clip.sampleRate = rate;
  clip.samples.assign(Signal::length(rate, seconds), 0);
  return clip;
}

// Note 69 gives 440 Hz and every 12 notes double it: 81 gives 880 Hz.
float midiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

}  // namespace content
