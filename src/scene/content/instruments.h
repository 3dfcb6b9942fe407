#pragma once
// Voices shared by the effects, the win fanfare and the music: each returns one note or hit.
#include <cstdint>
#include <span>
#include <vector>

#include "scene/content/synth.h"

namespace content {

// A struck wooden or plastic body: inharmonic modes, an optional low thump of what it sits on,
// and a band of noise for the contact itself.
struct Knock {
  float fundamental;
  std::vector<float> ratios;  // of the modes to the fundamental
  float decay;                // of the fundamental, seconds; higher modes die faster
  float brightness;           // amplitude ratio from one mode to the next
  float clickHz, clickGain;
  float thumpHz = 0, thumpGain = 0, thumpDecay = 0.08f;
  uint64_t seed = 1;
};

std::vector<float> knock(int rate, const Knock& k);

// Marimba bar: tuned partials 1, 4 and 10 with a soft mallet.
std::vector<float> marimba(int rate, float hz, float sustain = 1.0f);
// Bell-like mallet note: a brighter, longer-ringing bar.
std::vector<float> bell(int rate, float hz);
std::vector<float> pluckedBass(int rate, float hz);
// A chord held for `length` seconds with slow swells at both ends.
std::vector<float> pad(int rate, std::span<const float> hz, float length);
std::vector<float> softKick(int rate);
std::vector<float> shaker(int rate, Rng& rng);

}  // namespace content
