#include "scene/content/content.h"

#include "scene/content/boardTextures.h"
#include "scene/content/pieceTextures.h"
#include "scene/content/resourcePaths.h"
#include "scene/content/roomTextures.h"
#include "scene/content/sounds.h"
#include "scene/content/sprites.h"

namespace content {

namespace {

using Parts = std::vector<ContentPart>;

void addTexture(Parts& out, std::function<engine::Texture()> make) {
  out.push_back([make = std::move(make)] { return GeneratedContent{{make()}, {}}; });
}

void addSceneTextures(Parts& out) {
  addTexture(out, boardSurfaceTexture);
  addTexture(out, frameTexture);
  addTexture(out, pocketNetTexture);
  for (Piece p : {Piece::White, Piece::Black, Piece::Queen})
    addTexture(out, [p] { return pieceTexture(p); });
  for (int i = 0; i < paths::kStrikerCount; ++i) addTexture(out, [i] { return strikerTexture(i); });
  for (int i = 0; i < paths::kCueCount; ++i) addTexture(out, [i] { return cueTexture(i); });
  addTexture(out, shadowTexture);
  addTexture(out, room0FloorTexture);
  addTexture(out, room1FloorTexture);
  addTexture(out, room1RugTexture);
  addTexture(out, room1WallTexture);
}

void addSprites(Parts& out) {
  for (int i = 0; i < paths::kGuiBallCount; ++i) addTexture(out, [i] { return guiBallSprite(i); });
  for (int i = 0; i < paths::kAvatarCount; ++i) addTexture(out, [i] { return avatarSprite(i); });
  addTexture(out, lockSprite);
  for (int i = 0; i < paths::kStrikerCount; ++i) addTexture(out, [i] { return strikerSprite(i); });
  for (int i = 0; i < paths::kGuideCount; ++i) addTexture(out, [i] { return guideSprite(i); });
  for (int i = 0; i < paths::kControlCount; ++i) addTexture(out, [i] { return controlSprite(i); });
  out.push_back([] { return GeneratedContent{uiShapeSprites(), {}}; });
}

void addClips(Parts& out) {
  for (auto& make : soundEffectMakers())
    out.push_back([make = std::move(make)] { return GeneratedContent{{}, {make()}}; });
  out.push_back([] { return GeneratedContent{{}, {musicLoop()}}; });
}

// Without pixels, the pictures the rules hand out by name.
GeneratedContent namedPictures() {
  GeneratedContent out;
  const auto named = [&out](std::string path) {
    engine::Texture& t = out.textures.emplace_back();
    t.path = std::move(path);
  };
  for (int i = 0; i < paths::kGuiBallCount; ++i) named(paths::guiBall(i));
  for (int i = 0; i < paths::kAvatarCount; ++i) named(paths::avatar(i));
  return out;
}

GeneratedContent joined(const Parts& parts) {
  GeneratedContent all;
  for (const ContentPart& part : parts) {
    GeneratedContent c = part();
    for (engine::Texture& t : c.textures) all.textures.push_back(std::move(t));
    for (engine::AudioClip& a : c.clips) all.clips.push_back(std::move(a));
  }
  return all;
}

}  // namespace

std::vector<ContentPart> contentParts(bool drawn) {
  Parts out;
  if (drawn) {
    addSceneTextures(out);
    addSprites(out);
  } else {
    out.push_back(namedPictures);
  }
  addClips(out);
  return out;
}

GeneratedContent generateAll() { return joined(contentParts(true)); }

GeneratedContent generateUndrawn() { return joined(contentParts(false)); }

void install(GeneratedContent&& content, engine::Textures& textures, engine::AudioClips& clips) {
  for (engine::Texture& t : content.textures) textures.add(std::move(t));
  for (engine::AudioClip& c : content.clips) clips.add(std::move(c));
}

void install(const GeneratedContent& content, engine::Textures& textures,
             engine::AudioClips& clips) {
  install(GeneratedContent(content), textures, clips);
}

}  // namespace content
