#include "scene/content/content.h"

#include "scene/content/boardTextures.h"
#include "scene/content/pieceTextures.h"
#include "scene/content/resourcePaths.h"
#include "scene/content/roomTextures.h"
#include "scene/content/sounds.h"
#include "scene/content/sprites.h"

namespace content {

namespace {

void addSceneTextures(std::vector<engine::Texture>& out) {
  out.push_back(boardSurfaceTexture());
  out.push_back(frameTexture());
  out.push_back(pocketNetTexture());
  for (Piece p : {Piece::White, Piece::Black, Piece::Queen}) out.push_back(pieceTexture(p));
  for (int i = 0; i < paths::kStrikerCount; ++i) out.push_back(strikerTexture(i));
  for (int i = 0; i < paths::kCueCount; ++i) out.push_back(cueTexture(i));
  out.push_back(shadowTexture());
  out.push_back(room0FloorTexture());
  out.push_back(room1FloorTexture());
  out.push_back(room1RugTexture());
  out.push_back(room1WallTexture());
}

void addSprites(std::vector<engine::Texture>& out) {
  for (int i = 0; i < paths::kGuiBallCount; ++i) out.push_back(guiBallSprite(i));
  for (int i = 0; i < paths::kAvatarCount; ++i) out.push_back(avatarSprite(i));
  out.push_back(lockSprite());
  for (int i = 0; i < paths::kStrikerCount; ++i) out.push_back(strikerSprite(i));
  for (int i = 0; i < paths::kGuideCount; ++i) out.push_back(guideSprite(i));
  for (int i = 0; i < paths::kControlCount; ++i) out.push_back(controlSprite(i));
  for (engine::Texture& t : uiShapeSprites()) out.push_back(std::move(t));
}

}  // namespace

std::vector<engine::Texture> generateTextures() {
  std::vector<engine::Texture> out;
  addSceneTextures(out);
  addSprites(out);
  return out;
}

std::vector<engine::AudioClip> generateClips() {
  std::vector<engine::AudioClip> out = soundEffects();
  out.push_back(musicLoop());
  return out;
}

GeneratedContent generateAll() { return {generateTextures(), generateClips()}; }

GeneratedContent generateUndrawn() {
  GeneratedContent out{{}, generateClips()};
  const auto named = [&out](std::string path) {
    engine::Texture& t = out.textures.emplace_back();
    t.path = std::move(path);
  };
  for (int i = 0; i < paths::kGuiBallCount; ++i) named(paths::guiBall(i));
  for (int i = 0; i < paths::kAvatarCount; ++i) named(paths::avatar(i));
  return out;
}

void install(GeneratedContent&& content, engine::Textures& textures, engine::AudioClips& clips) {
  for (engine::Texture& t : content.textures) textures.add(std::move(t));
  for (engine::AudioClip& c : content.clips) clips.add(std::move(c));
}

void install(const GeneratedContent& content, engine::Textures& textures,
             engine::AudioClips& clips) {
  install(GeneratedContent(content), textures, clips);
}

}  // namespace content
