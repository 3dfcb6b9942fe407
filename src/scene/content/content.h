#pragma once
// Every generated picture, sound and mesh, in one call. Pure and deterministic: it touches no
// shared state, so a loading screen may run it on a background thread and install the result
// later.
#include <functional>
#include <vector>

#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/scene.h"

namespace content {

struct GeneratedContent {
  std::vector<engine::Texture> textures;
  std::vector<engine::AudioClip> clips;
  std::vector<engine::NamedMesh> meshes;
};

// 3D textures and meshes, interface sprites, effects and music.
GeneratedContent generateAll();
// For a run that draws nothing: the sounds (their lengths time the game) and, without pixels,
// the pictures the rules hand out by name; no meshes.
GeneratedContent generateUndrawn();
// The same as either, in parts of a picture or a sound each (in the same order), for a loading
// screen to spread over frames. The largest are cut into several parts that share their work:
// a list of parts runs once, in order, on one thread at a time; it shares nothing else.
using ContentPart = std::function<GeneratedContent()>;
std::vector<ContentPart> contentParts(bool drawn);

// Registers everything in the scene under its resource path (replacing what was there).
void install(GeneratedContent&& content, engine::Scene& scene);
void install(const GeneratedContent& content, engine::Scene& scene);

}  // namespace content
