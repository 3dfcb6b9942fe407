/*
 * Synthesises single notes and hits as vectors of samples. Most voices list their modes as
 * frequency, amplitude and decay and hand them to struck; knock layers a thump and a noise click
 * on top, while pad puts its own envelope over modes that barely decay. The kick runs its own
 * oscillator. No state is kept here between calls, but shaker advances the caller's Rng, so
 * successive hits differ.
 */
#include "scene/content/instruments.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "scene/content/shaping.h"

namespace content {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// Grows the target with zeros when the new voice is longer, so no layer's tail is cut.
void addInto(std::vector<float>& into, const std::vector<float>& voice, float gain) {
  if (into.size() < voice.size()) into.resize(voice.size());
  for (size_t i = 0; i < voice.size(); ++i) into[i] += gain * voice[i];
}

}  // namespace

std::vector<float> knock(int rate, const Knock& k) {
  std::vector<Mode> modes;
  float amplitude = 1.0f;
  // With a fundamental of 1250 Hz, ratios 1 and 2.3, decay 0.03 and brightness 0.4, the second
  // mode is 2875 Hz at amplitude 0.4 with a decay of 0.03 / 1.7 = 0.018 s.
  for (size_t i = 0; i < k.ratios.size(); ++i) {
    modes.push_back({k.fundamental * k.ratios[i], amplitude, k.decay / (1.0f + 0.7f * float(i))});
    amplitude *= k.brightness;
  }
  std::vector<float> out = struck(rate, modes, 0.0003f);
  if (k.thumpGain > 0) {
    const Mode thump{k.thumpHz, 1.0f, k.thumpDecay};
    addInto(out, struck(rate, {&thump, 1}, 0.001f), k.thumpGain);
  }
  Rng rng(k.seed);
  addInto(out, noiseBurst(rate, rng, Biquad::bandPass(rate, k.clickHz, 1.2f), 0.002f),
          k.clickGain * 4.0f);
  return out;
}

std::vector<float> marimba(int rate, float hz, float sustain) {
  // Low bars ring longer than high ones.
  const float ring = sustain * std::clamp(1.6f - hz / 900.0f, 0.35f, 1.4f);
  // The ring factor is 1.4 up to 180 Hz, about 1.11 at 440 Hz and 0.35 from 1125 Hz.
  const Mode modes[] = {
      {hz, 1.0f, ring}, {hz * 3.93f, 0.3f, ring * 0.2f}, {hz * 9.9f, 0.08f, ring * 0.06f}};
  return struck(rate, modes, 0.004f);
}

std::vector<float> bell(int rate, float hz) {
  const Mode modes[] = {{hz, 1.0f, 0.8f},
                        {hz * 2.0f, 0.35f, 0.5f},
                        {hz * 3.0f, 0.2f, 0.3f},
                        {hz * 4.16f, 0.12f, 0.18f},
                        {hz * 5.43f, 0.06f, 0.1f}};
  return struck(rate, modes, 0.002f);
}

std::vector<float> pluckedBass(int rate, float hz) {
  const Mode modes[] = {{hz, 1.0f, 0.9f},
                        {hz * 2.0f, 0.45f, 0.45f},
                        {hz * 3.0f, 0.2f, 0.25f},
                        {hz * 4.0f, 0.08f, 0.15f}};
  return struck(rate, modes, 0.01f, 2.5f);
}

std::vector<float> pad(int rate, std::span<const float> hz, float length) {
  // Three slightly detuned voices per note drift against each other: a slow, warm chorus.
  std::vector<Mode> voices;
  for (float f : hz) {
    // At 440 Hz the outer voices lie 1.32 Hz either side, which sets the speed of the beating. The
    // huge decay time leaves the fading to the swells below.
    for (float detune : {0.997f, 1.0f, 1.003f}) voices.push_back({f * detune, 1.0f, 1e4f});
  }
  std::vector<float> out = struck(rate, voices, 0.0f, length);
  const float swell = 0.6f;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = float(i) / float(rate);
    out[i] *=
        smoothstep(0.0f, swell, t) * smoothstep(length, length - swell, t) / float(voices.size());
  }
  return out;
}

std::vector<float> softKick(int rate) {
  std::vector<float> out(size_t(0.3f * float(rate)));
  float phase = 0.0f;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = float(i) / float(rate);
    // The pitch falls from 118 Hz towards 48 Hz. Adding up a phase step per sample keeps the wave
    // continuous while the frequency changes, and the 2 ms ramp below avoids a click at the start.
    phase += kTau * (48.0f + 70.0f * std::exp(-t / 0.03f)) / float(rate);
    out[i] = std::sin(phase) * std::exp(-t / 0.09f) * std::min(1.0f, t / 0.002f);
  }
  return out;
}

std::vector<float> shaker(int rate, Rng& rng) {
  std::vector<float> out = noiseBurst(rate, rng, Biquad::highPass(rate, 5000.0f, 0.8f), 0.025f);
  const size_t rise = size_t(0.008f * float(rate));
  for (size_t i = 0; i < std::min(rise, out.size()); ++i) out[i] *= float(i) / float(rise);
  return out;
}

}  // namespace content
