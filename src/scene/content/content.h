#pragma once
// Every generated picture and sound, in one call. Pure and deterministic: it touches no shared
// state, so a loading screen may run it on a background thread and install the result later.
#include <vector>

#include "platform/audio.h"
#include "platform/graphics.h"

namespace content {

struct GeneratedContent {
  std::vector<engine::Texture> textures;
  std::vector<engine::AudioClip> clips;
};

std::vector<engine::Texture> generateTextures();  // 3D textures and interface sprites
std::vector<engine::AudioClip> generateClips();   // effects and music
GeneratedContent generateAll();
// For a run that draws nothing: the sounds (their lengths time the game) and, without pixels,
// the pictures the rules hand out by name.
GeneratedContent generateUndrawn();

// Registers everything under its resource path (replacing what was there).
void install(GeneratedContent&& content, engine::Textures& textures, engine::AudioClips& clips);
void install(const GeneratedContent& content, engine::Textures& textures,
             engine::AudioClips& clips);

}  // namespace content
