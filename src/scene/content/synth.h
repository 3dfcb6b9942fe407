#pragma once
// A small offline synthesiser: decaying modes, filtered noise, mixing (optionally wrapping
// around, for loops) and the finishing steps that turn a float signal into a clip.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace content {

// xorshift64*: the same sequence on every platform, unlike the standard distributions.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed * 0x9e3779b97f4a7c15ULL + 1) {}
  float uniform();    // 0..1
  float symmetric();  // -1..1

 private:
  uint64_t state_;
};

struct Signal {
  int sampleRate;
  std::vector<float> samples;
  Signal(int rate, float seconds) : sampleRate(rate), samples(length(rate, seconds)) {}
  size_t index(float seconds) const { return size_t(seconds * float(sampleRate) + 0.5f); }
  static size_t length(int rate, float seconds) { return size_t(seconds * float(rate)); }
};

// One mode of a struck body: amplitude * exp(-t / decay) * sin(2 pi f t).
struct Mode {
  float frequency, amplitude, decay;
};

// The modes summed, with an attack ramp of `attack` seconds; as long as the longest decay
// needs to fall below -60 dB (or `maxLength`).
std::vector<float> struck(int rate, std::span<const Mode> modes, float attack,
                          float maxLength = 8.0f);

// RBJ biquad.
class Biquad {
 public:
  static Biquad highPass(int rate, float frequency, float q = 0.707f);
  static Biquad bandPass(int rate, float frequency, float q);
  float operator()(float x);

 private:
  Biquad(double b0, double b1, double b2, double a0, double a1, double a2);
  float b0_, b1_, b2_, a1_, a2_;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// White noise through `filter`, decaying with time constant `decay` until it is below -60 dB.
std::vector<float> noiseBurst(int rate, Rng& rng, Biquad filter, float decay);

// Adds gain * voice at `start` seconds. Wrapping sends what passes the end to the start, so a
// loop's tails ring into its beginning; otherwise it is cut.
void mixIn(Signal& into, const std::vector<float>& voice, float start, float gain,
           bool wrap = false);

void fadeEdges(Signal& s, float fadeIn, float fadeOut);
void removeDc(Signal& s);
void normalise(Signal& s, float peak);
engine::AudioClip toClip(const Signal& s, std::string path);
// As long as a Signal(rate, seconds) made into a clip, all silence.
engine::AudioClip silentClip(int rate, float seconds, std::string path);

float midiToHz(float note);

}  // namespace content
