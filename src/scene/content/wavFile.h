#pragma once
// 16-bit PCM WAV files of clips, for listening to what the game generates.
#include <string>

#include "platform/audio.h"

namespace content {

bool writeWav(const std::string& path, const engine::AudioClip& clip);

}  // namespace content
