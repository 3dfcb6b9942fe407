#pragma once
// Sound effects (44100 Hz mono) and the music loop (22050 Hz mono). Paths in resourcePaths.h.
#include <functional>
#include <vector>

#include "platform/audio.h"
#include "scene/content/staged.h"

namespace content {

inline constexpr int kEffectRate = 44100;
inline constexpr int kMusicRate = 22050;

// One minute, its end joining its start; made a bar or a reverb line per step.
Staged<engine::AudioClip> musicLoopSteps();
engine::AudioClip silentMusicLoop();  // as long as the loop, all silence

// The contact, pocket, interface and fanfare sounds (paths in resourcePaths.h).
std::vector<engine::AudioClip> soundEffects();
std::vector<std::function<engine::AudioClip()>> soundEffectMakers();  // each making one of them
// Every sound and the music loop as long as they are, all silence: for a game that plays
// none, whose rules are timed by their lengths.
std::vector<engine::AudioClip> silentSounds();

}  // namespace content
