// The background track: 24 bars at 96 beats a minute (exactly 60 s) of a warm progression in
// F on marimba, pad and plucked bass, with a melody from the ninth bar and light percussion.
// Everything is mixed around the loop, so the end flows into the start without a seam.
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "scene/content/instruments.h"
#include "scene/content/resourcePaths.h"
#include "scene/content/sounds.h"

namespace content {

namespace {

constexpr int kRate = kMusicRate;
constexpr float kBeat = 60.0f / 96.0f;
constexpr float kBar = 4.0f * kBeat;
constexpr float kEighth = kBeat / 2.0f;
constexpr int kBars = 24;
constexpr float kLoopSeconds = float(kBars) * kBar;

struct Chord {
  float bass;                  // MIDI note
  std::array<float, 4> tones;  // voiced around middle C
};

// Fmaj7 Am7 Bbmaj7 C7 | Dm7 Am7 Gm7 C7sus4, then back to Fmaj7.
constexpr std::array<Chord, 8> kChords = {{
    {41, {65, 69, 72, 76}},
    {45, {64, 67, 69, 72}},
    {46, {65, 69, 70, 74}},
    {48, {64, 67, 70, 72}},
    {38, {65, 69, 72, 74}},
    {45, {64, 67, 69, 72}},
    {43, {65, 67, 70, 74}},
    {48, {65, 67, 70, 72}},
}};

struct Note {
  int eighth;  // position in the bar
  float pitch;
};

// One melody note list per bar of the progression.
const std::array<std::vector<Note>, 8> kMelody = {{
    {{0, 69}, {3, 72}, {4, 76}, {6, 74}},
    {{0, 72}, {3, 76}, {4, 79}},
    {{0, 77}, {2, 74}, {4, 69}, {6, 70}},
    {{0, 72}, {4, 67}, {6, 70}},
    {{0, 69}, {3, 77}, {4, 76}, {6, 74}},
    {{0, 76}, {3, 72}, {4, 69}},
    {{0, 70}, {2, 74}, {4, 77}, {6, 76}},
    {{0, 79}, {3, 77}, {4, 72}},
}};

constexpr std::array<int, 8> kArpeggio = {0, 1, 2, 3, 2, 1, 2, 1};

enum class Voice { Pad, Marimba, Bell, Bass, Kick, Rim };

std::vector<float> render(Voice voice, float key) {
  switch (voice) {
    case Voice::Pad: {
      std::vector<float> hz;
      for (float t : kChords[size_t(key)].tones) hz.push_back(midiToHz(t - 12.0f));
      return pad(kRate, hz, kBar + 0.8f);
    }
    case Voice::Marimba:
      return marimba(kRate, midiToHz(key), 0.55f);
    case Voice::Bell:
      return bell(kRate, midiToHz(key));
    case Voice::Bass:
      return pluckedBass(kRate, midiToHz(key));
    case Voice::Kick:
      return softKick(kRate);
    case Voice::Rim:
      return knock(kRate, {1250.0f, {1.0f, 2.3f}, 0.03f, 0.4f, 3000.0f, 0.2f});
  }
  return {};
}

struct Song {
  Signal mix{kRate, kLoopSeconds};
  Rng rng{208};
  std::map<std::pair<Voice, float>, std::vector<float>> rendered;  // each note synthesised once

  // A little variation in loudness keeps repeats from sounding mechanical.
  void add(const std::vector<float>& sound, float at, float gain) {
    mixIn(mix, sound, at < 0.0f ? at + kLoopSeconds : at, gain * (0.85f + 0.3f * rng.uniform()),
          true);
  }
  void play(Voice voice, float key, float at, float gain) {
    auto [it, fresh] = rendered.try_emplace({voice, key});
    if (fresh) it->second = render(voice, key);
    add(it->second, at, gain);
  }
};

void playHarmony(Song& song, int bar) {
  const Chord& chord = kChords[size_t(bar % 8)];
  const float start = float(bar) * kBar;
  song.play(Voice::Pad, float(bar % 8), start - 0.3f, 0.5f);
  // Quarter notes in the opening bars, eighths afterwards.
  const int step = bar < 8 ? 2 : 1;
  for (int e = 0; e < 8; e += step) {
    const float pitch = chord.tones[size_t(kArpeggio[size_t(e)])] + (e == 4 ? 12.0f : 0.0f);
    song.play(Voice::Marimba, pitch, start + float(e) * kEighth, 0.18f);
  }
}

void playBass(Song& song, int bar) {
  const float root = kChords[size_t(bar % 8)].bass, start = float(bar) * kBar;
  song.play(Voice::Bass, root, start, 0.45f);
  song.play(Voice::Bass, root + 7.0f, start + 2.0f * kBeat, 0.32f);
  if (bar >= 8) song.play(Voice::Bass, root + 12.0f, start + 7.0f * kEighth, 0.2f);
}

void playMelody(Song& song, int bar) {
  if (bar < 8) return;
  const float start = float(bar) * kBar;
  // The last section lifts the first half of the phrase an octave.
  const float lift = bar >= 16 && bar < 20 ? 12.0f : 0.0f;
  for (const Note& n : kMelody[size_t(bar % 8)]) {
    song.play(Voice::Bell, n.pitch + lift, start + float(n.eighth) * kEighth, 0.2f);
  }
}

void playPercussion(Song& song, int bar) {
  const float start = float(bar) * kBar;
  for (int e = 0; e < 8; ++e) {
    song.add(shaker(kRate, song.rng), start + float(e) * kEighth, e % 2 ? 0.05f : 0.025f);
  }
  if (bar < 8) return;
  song.play(Voice::Kick, 0, start, 0.5f);
  song.play(Voice::Kick, 0, start + 2.0f * kBeat, 0.35f);
  if (bar % 2) song.play(Voice::Rim, 0, start + 3.0f * kBeat, 0.12f);
}

// A small room: four damped combs in parallel, then two all-passes in turn, each run twice
// around the loop so the second lap starts with the tail of the first. A step per line.
void addComb(std::vector<float>& wet, const std::vector<float>& dry, size_t delay) {
  std::vector<float> line(delay, 0.0f);
  float damp = 0.0f;
  for (size_t lap = 0, k = 0; lap < 2; ++lap) {
    for (size_t i = 0; i < dry.size(); ++i, k = k + 1 == delay ? 0 : k + 1) {
      const float out = line[k];
      damp = out * 0.6f + damp * 0.4f;
      line[k] = dry[i] + damp * 0.8f;
      if (lap == 1) wet[i] += out * 0.25f;
    }
  }
}

void allPass(std::vector<float>& wet, size_t delay) {
  std::vector<float> line(delay, 0.0f);
  const std::vector<float> in = wet;
  for (size_t lap = 0, k = 0; lap < 2; ++lap) {
    for (size_t i = 0; i < in.size(); ++i, k = k + 1 == delay ? 0 : k + 1) {
      const float buffered = line[k];
      line[k] = in[i] + buffered * 0.5f;
      if (lap == 1) wet[i] = buffered - in[i] * 0.5f;
    }
  }
}

}  // namespace

Staged<engine::AudioClip> musicLoopSteps() {
  struct Work {
    Song song;
    std::vector<float> wet;
  };
  const StagedWork<Work> work;
  Staged<engine::AudioClip> out;
  for (int bar = 0; bar < kBars; ++bar)
    out.steps.push_back([work, bar] {
      playHarmony(work->song, bar);
      playBass(work->song, bar);
      playMelody(work->song, bar);
      playPercussion(work->song, bar);
      // The notes are mixed in: the reverb needs only the mix.
      if (bar + 1 == kBars) work->song.rendered.clear();
    });
  for (size_t delay : {557u, 593u, 641u, 677u})
    out.steps.push_back([work, delay] {
      work->wet.resize(work->song.mix.samples.size(), 0.0f);
      addComb(work->wet, work->song.mix.samples, delay);
    });
  for (size_t delay : {225u, 341u})
    out.steps.push_back([work, delay] { allPass(work->wet, delay); });
  out.finish = [work] {
    Signal& mix = work->song.mix;
    for (size_t i = 0; i < work->wet.size(); ++i) mix.samples[i] += 0.3f * work->wet[i];
    removeDc(mix);
    normalise(mix, 0.8f);
    engine::AudioClip clip = toClip(mix, paths::kMusic);
    work.drop();
    return clip;
  };
  return out;
}

engine::AudioClip silentMusicLoop() { return silentClip(kRate, kLoopSeconds, paths::kMusic); }

}  // namespace content
