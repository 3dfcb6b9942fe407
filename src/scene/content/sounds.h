#pragma once
// Sound effects (44100 Hz mono) and the music loop (22050 Hz mono). Paths in resourcePaths.h.
#include <functional>
#include <vector>

#include "platform/audio.h"
#include "scene/content/staged.h"

namespace content {

inline constexpr int kEffectRate = 44100;
inline constexpr int kMusicRate = 22050;

engine::AudioClip strikeSound(int variant);   // 0..2: the striker's wooden knock
engine::AudioClip ballHitSound(int variant);  // 1 or 2: piece on piece
engine::AudioClip railHitSound();
engine::AudioClip pocketSound(int variant);  // 0..2: a piece dropping into the net
engine::AudioClip buttonClickSound();
engine::AudioClip winSound();
// One minute, its end joining its start; made a bar or a reverb line per step.
Staged<engine::AudioClip> musicLoopSteps();

std::vector<engine::AudioClip> soundEffects();                        // every effect above
std::vector<std::function<engine::AudioClip()>> soundEffectMakers();  // each making one of them

}  // namespace content
