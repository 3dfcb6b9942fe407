// Contact, pocket, interface and fanfare sounds, all modal: wood and plastic ring in
// inharmonic modes that die within tens of milliseconds, started by a short noise burst.
#include <array>

#include "scene/content/instruments.h"
#include "scene/content/resourcePaths.h"
#include "scene/content/shaping.h"
#include "scene/content/sounds.h"

namespace content {

namespace {

constexpr int kRate = kEffectRate;

engine::AudioClip finished(Signal s, float peak, const std::string& path) {
  removeDc(s);
  fadeEdges(s, 0.0005f, 0.02f);
  normalise(s, peak);
  return toClip(s, path);
}

Signal oneKnock(const Knock& k, float length) {
  Signal s(kRate, length);
  mixIn(s, knock(kRate, k), 0.0f, 1.0f);
  return s;
}

// Cords of the net rubbing and snapping tight around the piece: noise in grains of about
// 10 ms, with a few tiny clicks.
void addNetRustle(Signal& s, Rng& rng, float start) {
  std::vector<float> rustle = noiseBurst(kRate, rng, Biquad::bandPass(kRate, 1500.0f, 1.0f), 0.08f);
  const size_t grain = size_t(0.01f * kRate);
  float from = 0.0f, to = rng.uniform();
  for (size_t i = 0; i < rustle.size(); ++i) {
    if (i % grain == 0) from = to, to = rng.uniform();
    const float t = float(i % grain) / float(grain);
    rustle[i] *= smoothstep(0.0f, 0.02f * kRate, float(i)) * (from + (to - from) * t);
  }
  mixIn(s, rustle, start, 0.45f);
  for (int i = 0; i < 8; ++i) {
    const Knock snap{3000.0f + 2500.0f * rng.uniform(), {1.0f, 1.7f}, 0.004f, 0.5f, 6000.0f, 0.3f};
    mixIn(s, knock(kRate, snap), start + 0.3f * rng.uniform(), 0.15f * rng.uniform());
  }
}

}  // namespace

engine::AudioClip strikeSound(int variant) {
  const std::array<float, 3> pitch = {640.0f, 720.0f, 575.0f};
  const Knock k{.fundamental = pitch.at(size_t(variant)),
                .ratios = {1.0f, 1.58f, 2.24f, 2.92f, 3.6f},
                .decay = 0.05f,
                .brightness = 0.6f,
                .clickHz = 3200.0f,
                .clickGain = 0.5f,
                .thumpHz = 130.0f + 15.0f * float(variant),  // the board under it
                .thumpGain = 0.45f,
                .thumpDecay = 0.07f,
                .seed = uint64_t(100 + variant)};
  return finished(oneKnock(k, 0.4f), 0.85f, paths::strikeSound(variant));
}

engine::AudioClip ballHitSound(int variant) {
  const Knock first{1900.0f, {1.0f, 1.47f, 2.09f, 2.83f}, 0.022f, 0.55f, 5200.0f, 0.6f};
  Knock second{2450.0f, {1.0f, 1.62f, 2.31f, 3.4f}, 0.016f, 0.5f, 4200.0f, 0.8f};
  second.seed = 7;  // a different grain of click noise too
  return finished(oneKnock(variant == 1 ? first : second, 0.15f), 0.8f,
                  variant == 1 ? paths::kBallHit1 : paths::kBallHit2);
}

engine::AudioClip railHitSound() {
  const Knock k{.fundamental = 190.0f,
                .ratios = {1.0f, 1.7f, 2.6f, 3.9f},
                .decay = 0.07f,
                .brightness = 0.5f,
                .clickHz = 900.0f,
                .clickGain = 0.4f,
                .thumpHz = 95.0f,  // the frame's hollow
                .thumpGain = 0.8f,
                .thumpDecay = 0.1f,
                .seed = 3};
  return finished(oneKnock(k, 0.45f), 0.8f, paths::kRailHit);
}

engine::AudioClip pocketSound(int variant) {
  Rng rng(uint64_t(200 + variant));
  Signal s(kRate, 0.8f);
  const float v = float(variant);
  // The rim of the hole, the net taking the piece, the piece settling at the bottom.
  mixIn(s, knock(kRate, {900.0f + 110.0f * v, {1.0f, 1.5f, 2.2f}, 0.02f, 0.5f, 3500.0f, 0.4f}),
        0.0f, 0.6f);
  addNetRustle(s, rng, 0.03f);
  const Knock settle{180.0f + 20.0f * v, {1.0f, 1.9f}, 0.05f, 0.4f, 1200.0f, 0.2f};
  mixIn(s, knock(kRate, settle), 0.18f + 0.04f * v, 0.7f);
  mixIn(s, knock(kRate, settle), 0.27f + 0.05f * v, 0.25f);
  return finished(s, 0.75f, paths::pocketSound(variant));
}

engine::AudioClip buttonClickSound() {
  const Knock k{1600.0f, {1.0f, 2.1f, 3.3f}, 0.012f, 0.45f, 6000.0f, 0.5f};
  return finished(oneKnock(k, 0.08f), 0.6f, paths::kButtonClick);
}

engine::AudioClip winSound() {
  Signal s(kRate, 2.4f);
  const float rising[] = {72, 76, 79, 84};  // C E G C, then the chord rings
  for (int i = 0; i < 4; ++i) mixIn(s, bell(kRate, midiToHz(rising[i])), 0.12f * float(i), 0.5f);
  for (float note : {60.0f, 67.0f, 72.0f, 76.0f, 79.0f, 84.0f}) {
    mixIn(s, marimba(kRate, midiToHz(note), 1.4f), 0.55f, 0.35f);
  }
  for (float note : {88.0f, 91.0f, 96.0f}) mixIn(s, bell(kRate, midiToHz(note)), 0.62f, 0.12f);
  return finished(s, 0.8f, paths::kWin);
}

std::vector<std::function<engine::AudioClip()>> soundEffectMakers() {
  std::vector<std::function<engine::AudioClip()>> makers;
  for (int i = 0; i < paths::kStrikeSoundCount; ++i)
    makers.push_back([i] { return strikeSound(i); });
  makers.push_back([] { return ballHitSound(1); });
  makers.push_back([] { return ballHitSound(2); });
  makers.push_back(railHitSound);
  for (int i = 0; i < paths::kPocketSoundCount; ++i)
    makers.push_back([i] { return pocketSound(i); });
  makers.push_back(buttonClickSound);
  makers.push_back(winSound);
  return makers;
}

std::vector<engine::AudioClip> soundEffects() {
  std::vector<engine::AudioClip> clips;
  for (const auto& make : soundEffectMakers()) clips.push_back(make());
  return clips;
}

}  // namespace content
