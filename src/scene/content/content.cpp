/*
 * Turns the generators of pictures, meshes and sounds into a list of deferred parts, each
 * returning whatever it finished. Building the list mostly stores functions, and the work happens
 * when a part is called. The generate functions run the whole list at once and merge the results,
 * while a loading screen can call the parts itself. Either way the results reach the scene through
 * install, which files textures, clips and meshes in their separate stores.
 */
#include "scene/content/content.h"

#include <type_traits>

#include "scene/content/boardTextures.h"
#include "scene/content/pieceTextures.h"
#include "scene/content/raster.h"
#include "scene/content/resourcePaths.h"
#include "scene/content/roomTextures.h"
#include "scene/content/sounds.h"
#include "scene/content/sprites.h"
#include "scene/gameScene.h"

namespace content {

namespace {

using Parts = std::vector<ContentPart>;

void addTexture(Parts& out, std::function<engine::Texture()> make) {
  out.push_back([make = std::move(make)] { return GeneratedContent{{make()}, {}, {}}; });
}

// A part per step, the last one handing over what they made.
template <class T>
void addStaged(Parts& out, Staged<T> staged) {
  // Steps work through state they share with finish, so they must run in this order and before it.
  // Each returns empty content, which adds nothing when merged.
  for (std::function<void()>& step : staged.steps)
    out.push_back([step = std::move(step)] {
      step();
      return GeneratedContent{};
    });
  out.push_back([finish = std::move(staged.finish)] {
    GeneratedContent made;
    // Decided at compile time from T; a type other than Texture is taken for a clip.
    if constexpr (std::is_same_v<T, engine::Texture>)
      made.textures.push_back(finish());
    else
      made.clips.push_back(finish());
    return made;
  });
}

void addSceneTextures(Parts& out) {
  addStaged(out, paintedInBands(boardSurfacePicture()));
  addStaged(out, paintedInBands(framePicture()));
  addTexture(out, pocketNetTexture);
  for (Piece p : {Piece::White, Piece::Black, Piece::Queen})
    addTexture(out, [p] { return pieceTexture(p); });
  // The index is captured by value because the part runs after the loop has ended.
  for (int i = 0; i < paths::kStrikerCount; ++i) addTexture(out, [i] { return strikerTexture(i); });
  for (int i = 0; i < paths::kCueCount; ++i) addTexture(out, [i] { return cueTexture(i); });
  addTexture(out, shadowTexture);
  // These pictures are gone once the loop ends, long before the parts run, so the staged steps
  // must own whatever they need from them.
  for (const Picture& room :
       {room0FloorPicture(), room1FloorPicture(), room1RugPicture(), room1WallPicture()})
    addStaged(out, paintedInBands(room));
}

void addSprites(Parts& out) {
  for (int i = 0; i < paths::kGuiBallCount; ++i) addTexture(out, [i] { return guiBallSprite(i); });
  for (int i = 0; i < paths::kAvatarCount; ++i) addTexture(out, [i] { return avatarSprite(i); });
  addTexture(out, lockSprite);
  for (int i = 0; i < paths::kStrikerCount; ++i) addTexture(out, [i] { return strikerSprite(i); });
  for (int i = 0; i < paths::kGuideCount; ++i) addTexture(out, [i] { return guideSprite(i); });
  for (int i = 0; i < paths::kControlCount; ++i) addTexture(out, [i] { return controlSprite(i); });
  for (auto& make : uiShapeSpriteMakers()) addTexture(out, std::move(make));
}

void addClips(Parts& out, bool audible) {
  if (!audible) {
    // All the silent sounds come from a single part, with no stages for the music.
    out.push_back([] { return GeneratedContent{{}, silentSounds(), {}}; });
    return;
  }
  for (auto& make : soundEffectMakers())
    out.push_back([make = std::move(make)] { return GeneratedContent{{}, {make()}, {}}; });
  addStaged(out, musicLoopSteps());
}

// Without pixels, the pictures the rules hand out by name.
GeneratedContent namedPictures() {
  GeneratedContent out;
  const auto named = [&out](std::string path) {
    // The reference is used before the next emplace_back, which may move the vector's elements.
    // Only the path is set.
    engine::Texture& t = out.textures.emplace_back();
    t.path = std::move(path);
  };
  for (int i = 0; i < paths::kGuiBallCount; ++i) named(paths::guiBall(i));
  for (int i = 0; i < paths::kAvatarCount; ++i) named(paths::avatar(i));
  return out;
}

// Calls the parts strictly in list order, as staged ones need, and keeps that order in the merged
// lists. A list holding staged parts can't be joined twice, since its steps share their work.
GeneratedContent joined(const Parts& parts) {
  GeneratedContent all;
  for (const ContentPart& part : parts) {
    GeneratedContent c = part();
    for (engine::Texture& t : c.textures) all.textures.push_back(std::move(t));
    for (engine::AudioClip& a : c.clips) all.clips.push_back(std::move(a));
    for (engine::NamedMesh& m : c.meshes) all.meshes.push_back(std::move(m));
  }
  return all;
}

}  // namespace

std::vector<ContentPart> contentParts(bool drawn) {
  Parts out;
  if (drawn) {
    out.push_back([] {
      return GeneratedContent{{scene::guidePalette()}, {}, scene::generateMeshes()};
    });
    addSceneTextures(out);
    addSprites(out);
  } else {
    out.push_back(namedPictures);
  }
  // The one flag rules both: a run that draws nothing also gets silent sounds.
  addClips(out, drawn);
  return out;
}

GeneratedContent generateAll() { return joined(contentParts(true)); }

GeneratedContent generateUndrawn() { return joined(contentParts(false)); }

// Moves each item out, so the caller's content is left with emptied elements and should not be
// installed again.
void install(GeneratedContent&& content, engine::Scene& scene) {
  for (engine::Texture& t : content.textures) scene.textures().add(std::move(t));
  for (engine::AudioClip& c : content.clips) scene.clips().add(std::move(c));
  for (engine::NamedMesh& m : content.meshes) scene.meshes().add(std::move(m));
}

void install(const GeneratedContent& content, engine::Scene& scene) {
  // The explicit copy is an rvalue and so picks the moving overload; passing content itself would
  // call this function again without end.
  install(GeneratedContent(content), scene);
}

}  // namespace content
