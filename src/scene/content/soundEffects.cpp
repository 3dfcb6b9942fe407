// Contact, pocket, interface and fanfare sounds, all modal: wood and plastic ring in
// inharmonic modes that die within tens of milliseconds, started by a short noise burst.
#include <array>
#include <functional>
#include <string>

#include "scene/content/instruments.h"
#include "scene/content/resourcePaths.h"
#include "scene/content/shaping.h"
#include "scene/content/sounds.h"

namespace content {

namespace {

constexpr int kRate = kEffectRate;

// A sound of `seconds`, mixed by `play` into silence of that length, then finished.
struct Effect {
  std::string path;
  float seconds, peak;
  std::function<void(Signal&)> play;
};

engine::AudioClip made(const Effect& e) {
  Signal s(kRate, e.seconds);
  e.play(s);
  removeDc(s);
  fadeEdges(s, 0.0005f, 0.02f);
  normalise(s, e.peak);
  return toClip(s, e.path);
}

std::function<void(Signal&)> oneKnock(const Knock& k) {
  return [k](Signal& s) { mixIn(s, knock(kRate, k), 0.0f, 1.0f); };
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

Effect strikeSound(int variant) {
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
  return {paths::strikeSound(variant), 0.4f, 0.85f, oneKnock(k)};
}

Effect ballHitSound(int variant) {
  const Knock first{1900.0f, {1.0f, 1.47f, 2.09f, 2.83f}, 0.022f, 0.55f, 5200.0f, 0.6f};
  Knock second{2450.0f, {1.0f, 1.62f, 2.31f, 3.4f}, 0.016f, 0.5f, 4200.0f, 0.8f};
  second.seed = 7;  // a different grain of click noise too
  return {variant == 1 ? paths::kBallHit1 : paths::kBallHit2, 0.15f, 0.8f,
          oneKnock(variant == 1 ? first : second)};
}

Effect railHitSound() {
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
  return {paths::kRailHit, 0.45f, 0.8f, oneKnock(k)};
}

Effect pocketSound(int variant) {
  return {paths::pocketSound(variant), 0.8f, 0.75f, [variant](Signal& s) {
            Rng rng(uint64_t(200 + variant));
            const float v = float(variant);
            // The rim of the hole, the net taking the piece, the piece settling at the bottom.
            mixIn(
                s,
                knock(kRate, {900.0f + 110.0f * v, {1.0f, 1.5f, 2.2f}, 0.02f, 0.5f, 3500.0f, 0.4f}),
                0.0f, 0.6f);
            addNetRustle(s, rng, 0.03f);
            const Knock settle{180.0f + 20.0f * v, {1.0f, 1.9f}, 0.05f, 0.4f, 1200.0f, 0.2f};
            mixIn(s, knock(kRate, settle), 0.18f + 0.04f * v, 0.7f);
            mixIn(s, knock(kRate, settle), 0.27f + 0.05f * v, 0.25f);
          }};
}

Effect buttonClickSound() {
  const Knock k{1600.0f, {1.0f, 2.1f, 3.3f}, 0.012f, 0.45f, 6000.0f, 0.5f};
  return {paths::kButtonClick, 0.08f, 0.6f, oneKnock(k)};
}

Effect winSound() {
  return {paths::kWin, 2.4f, 0.8f, [](Signal& s) {
            const float rising[] = {72, 76, 79, 84};  // C E G C, then the chord rings
            for (int i = 0; i < 4; ++i)
              mixIn(s, bell(kRate, midiToHz(rising[i])), 0.12f * float(i), 0.5f);
            for (float note : {60.0f, 67.0f, 72.0f, 76.0f, 79.0f, 84.0f})
              mixIn(s, marimba(kRate, midiToHz(note), 1.4f), 0.55f, 0.35f);
            for (float note : {88.0f, 91.0f, 96.0f})
              mixIn(s, bell(kRate, midiToHz(note)), 0.62f, 0.12f);
          }};
}

std::vector<Effect> effects() {
  std::vector<Effect> all;
  for (int i = 0; i < paths::kStrikeSoundCount; ++i) all.push_back(strikeSound(i));
  all.push_back(ballHitSound(1));
  all.push_back(ballHitSound(2));
  all.push_back(railHitSound());
  for (int i = 0; i < paths::kPocketSoundCount; ++i) all.push_back(pocketSound(i));
  all.push_back(buttonClickSound());
  all.push_back(winSound());
  return all;
}

}  // namespace

std::vector<std::function<engine::AudioClip()>> soundEffectMakers() {
  std::vector<std::function<engine::AudioClip()>> makers;
  for (Effect& e : effects()) makers.push_back([e = std::move(e)] { return made(e); });
  return makers;
}

std::vector<engine::AudioClip> soundEffects() {
  std::vector<engine::AudioClip> clips;
  for (const Effect& e : effects()) clips.push_back(made(e));
  return clips;
}

std::vector<engine::AudioClip> silentSounds() {
  std::vector<engine::AudioClip> clips;
  for (const Effect& e : effects()) clips.push_back(silentClip(kRate, e.seconds, e.path));
  clips.push_back(silentMusicLoop());
  return clips;
}

}  // namespace content
